#include "battle_road_job.h"

#include <fmt/format.h>

#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_result_popup.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_dump.h"
#include "protocol/enums_generated.h"
#include "scene/scene_change_manager.h"
#include "user/user_info_manager.h"

namespace client {

namespace {

namespace NT = NetworkTavoril;
using tavoril::BattleManager;
using tavoril::SceneChangeManager;

constexpr const char* kBattleButton = "LobbyUI/PanelHolder/Pages/Viewport/Content/Page2/PVPBtn";
// The lobby's own start-up (its screens, their fade-in and music) runs this long before the job
// taps in it, or ends.
constexpr double kLobbyStartSeconds = 5;
constexpr double kLingerSeconds = kLobbyStartSeconds;

bool IsActive(const engine::World& world, std::string_view scene) {
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

}  // namespace

bool BattleRoadJob::Runs(std::string_view job) { return job == "match"; }

BattleRoadJob::BattleRoadJob(std::string job) : job_(std::move(job)) {}

std::optional<BattleRoadJob::Counters> BattleRoadJob::Read() {
  if (!tavoril::UserInfoManager::IsInstancing()) return std::nullopt;
  const auto& user = *tavoril::UserInfoManager::Instance();
  return Counters{user.Gold(), user.Trophy(), user.EXP()};
}

bool BattleRoadJob::Look(engine::World& world, std::deque<std::string>& taps) {
  const double now = world.Time().time;
  const bool inLobby = IsActive(world, SceneChangeManager::SceneName_Lobby);
  if (inLobby && !inBattle_ && lobbyAt_ < 0) {
    lobbyAt_ = now;
    before_ = Read();
  }
  if (inLobby && !inBattle_ && !battleTapped_ && now - lobbyAt_ >= kLobbyStartSeconds) {
    battleTapped_ = true;
    taps.push_back(kBattleButton);
  }
  if (IsActive(world, SceneChangeManager::SceneName_Battle)) inBattle_ = true;
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
    const int state = battle.m_eCurrentBattleState;
    const int round = battle.GetCurrnetRound();
    if (state != state_ || round != round_) {
      state_ = state;
      round_ = round;
      // The fighters on the board show whether the round's entries and deaths were played.
      const auto [red, blue] = battle.GetLiveCharacterCount();
      engine::log::Info("battle state {}, round {}, at {:.3f} s of game time; {} on the board, {} red and {} blue alive",
                        NT::EnumNameBattleGameState(battle.m_eCurrentBattleState), round, now,
                        battle.GetBattleCharacterList().size(), red, blue);
    }
    // The result popup's own close, wherever the popup's canvas put it.
    if (const engine::Object* popup = battle.resultPopup.get(); popup && !closeTapped_) {
      closeTapped_ = true;
      taps.push_back(popup->Path() + "/CloseBtn");
      // The outcome as the popup shows it: the player's win or loss mark.
      const auto shown = [](const auto& image) { return image && image->GetObject().ActiveInHierarchy(); };
      if (const auto* result = popup->GetComponent<tavoril::BattleResultPopup>())
        outcome_ = shown(result->MyWin) ? "won" : shown(result->MyLose) ? "lost" : "no outcome shown";
    }
  }
  if (inBattle_ && inLobby && !back_) {
    back_ = true;
    backAt_ = now;
  }
  if (back_ && now - backAt_ >= kLingerSeconds) {
    after_ = Read();
    return true;
  }
  return false;
}

std::string BattleRoadJob::WhereItStands(const engine::World& world) const {
  const auto* active = world.ActiveScene();
  std::string where = fmt::format("job {}, scene {}", job_, active ? active->Name() : std::string("none"));
  if (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading()) where += ", a scene change loading";
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
    where += fmt::format(", battle state {}, round {}", NT::EnumNameBattleGameState(battle.m_eCurrentBattleState),
                         battle.GetCurrnetRound());
  } else if (!inBattle_) {
    where += ", no battle yet";
  }
  return where;
}

void BattleRoadJob::Finish() const {
  auto text = [](const std::optional<Counters>& c) {
    return c ? fmt::format("gold {}, trophies {}, EXP {}", c->gold, c->trophies, c->exp) : std::string("unknown");
  };
  engine::log::Info("job {}: {}; before: {}; after: {}", job_, outcome_, text(before_), text(after_));
  engine::log::Info("lobby:\n{}", engine::ui::DumpVisibleTree());
}

}  // namespace client
