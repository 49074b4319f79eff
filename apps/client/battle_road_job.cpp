#include "battle_road_job.h"

#include <fmt/format.h>

#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_result_popup.h"
#include "battle_watch.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_dump.h"
#include "scene/scene_change_manager.h"
#include "user/user_info_manager.h"

namespace client {

namespace {

using tavoril::BattleManager;
using tavoril::SceneChangeManager;

constexpr const char* kBattleButton = "LobbyUI/PanelHolder/Pages/Viewport/Content/Page2/PVPBtn";
// The lobby's own start-up (its screens, their fade-in and music) runs this long before the job
// taps in it, or ends.
constexpr double kLobbyStartSeconds = 5;
constexpr double kLingerSeconds = kLobbyStartSeconds;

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
  LogBattleStateChange(now, state_, round_);
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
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
  if (LingeredInLobby(inBattle_, inLobby, now, kLingerSeconds, back_, backAt_)) {
    after_ = Read();
    return true;
  }
  return false;
}

std::string BattleRoadJob::WhereItStands(const engine::World& world) const {
  std::string where = WhereTheBattleStands(world, job_);
  if (!BattleManager::Exists() && !inBattle_) where += ", no battle yet";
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
