#include "maze_road_job.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "battle_watch.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "lobby/maze/maze_item.h"
#include "scene/scene_change_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace client {

namespace {

using tavoril::BattleManager;
using tavoril::SceneChangeManager;

// The sample theme's first stage: the one the maze script's player has cleared before, so that
// its battle offers automatic play.
constexpr int32_t kStage = 10001;
constexpr const char* kMazeButton = "LobbyUI/PanelHolder/Pages/Viewport/Content/Page2/MazeBtn";
constexpr const char* kMazeModeButton = "LobbyUI/PanelHolder/ModeUI/MazeModeButton";
const std::string kStageEntry = fmt::format("MazeUI/ScrollView/Viewport/Content/MazeItem{}", kStage);
const std::string kStageEnter = kStageEntry + "/MoveSubImage/EnterBtn";
// The lobby's own start-up (its screens, their fade-in and music) runs this long before the job
// taps in it, or ends.
constexpr double kLobbyStartSeconds = 5;
constexpr double kLingerSeconds = kLobbyStartSeconds;
// The dissolve into the maze screen, and an unfolded stage's motion with the list's scroll to it,
// are over well within this.
constexpr double kSettleSeconds = 1.5;

const tavoril::MazeItem* StageEntry() {
  const engine::Object* entry = engine::ui::EventSystem::FindByPath(kStageEntry);
  return entry && entry->ActiveInHierarchy() ? entry->GetComponent<tavoril::MazeItem>() : nullptr;
}

bool Cleared(const std::vector<int32_t>& cleared) {
  return std::find(cleared.begin(), cleared.end(), kStage) != cleared.end();
}

}  // namespace

std::optional<MazeRoadJob::Counters> MazeRoadJob::Read() {
  if (!tavoril::UserInfoManager::IsInstancing()) return std::nullopt;
  const auto& user = *tavoril::UserInfoManager::Instance();
  return Counters{user.Gold(), user.GetUserTicketItemCount(tavoril::UserItemType::PVETicket), user.MazeClearList};
}

bool MazeRoadJob::Look(engine::World& world, std::deque<std::string>& taps) {
  const double now = world.Time().time;
  const bool inLobby = IsActive(world, SceneChangeManager::SceneName_Lobby);
  if (inLobby && !inBattle_) {
    if (lobbyAt_ < 0) {
      lobbyAt_ = now;
      before_ = Read();
    }
    if (now - lobbyAt_ >= kLobbyStartSeconds) LookAtTheMaze(now, taps);
  }
  if (IsActive(world, SceneChangeManager::SceneName_Battle)) inBattle_ = true;
  if (BattleManager::Exists()) LookAtTheBattle(world, taps);
  if (LingeredInLobby(inBattle_, inLobby, now, kLingerSeconds, back_, backAt_)) {
    after_ = Read();
    return true;
  }
  return false;
}

// The mode panel's maze button, the stage's entry once the maze screen shows it, and its enter
// button once the entry has unfolded.
void MazeRoadJob::LookAtTheMaze(double now, std::deque<std::string>& taps) {
  if (!mazeTapped_) {
    mazeTapped_ = true;
    taps.push_back(kMazeButton);
    taps.push_back(kMazeModeButton);
  }
  const tavoril::MazeItem* entry = StageEntry();
  if (!entry) return;
  if (shownAt_ < 0) shownAt_ = now;
  if (!stageTapped_ && now - shownAt_ >= kSettleSeconds) {
    stageTapped_ = true;
    taps.push_back(kStageEntry);
  }
  const bool unfolded = entry->toggle && entry->toggle->IsOn();
  if (unfolded && unfoldedAt_ < 0) unfoldedAt_ = now;
  if (unfolded && !enterTapped_ && now - unfoldedAt_ >= kSettleSeconds) {
    enterTapped_ = true;
    taps.push_back(kStageEnter);
  }
}

// Automatic play switched on once its button can be tapped, each state change logged, and the
// result popup's close.
void MazeRoadJob::LookAtTheBattle(engine::World& world, std::deque<std::string>& taps) {
  const BattleManager& battle = *BattleManager::Instance();
  tavoril::BattleUI* ui = battle.battleUI.get();
  if (ui && ui->AutoButton && !autoTapped_) {
    autoTapped_ = true;
    taps.push_back(ui->AutoButton->GetObject().Path());
  }
  if (ui && ui->IsAutoPlay() != autoOn_) {
    autoOn_ = ui->IsAutoPlay();
    engine::log::Info("automatic play {}", autoOn_ ? "on" : "off");
  }
  LogBattleStateChange(world.Time().time, state_, round_);
  // The maze's result popup, wherever the screen put it.
  const auto* popup = ui && ui->UICanvaseSafeArea
                          ? ui->UICanvaseSafeArea->GetComponentInChildren<tavoril::BattleResultPopup>()
                          : nullptr;
  if (popup && !closeTapped_) {
    closeTapped_ = true;
    taps.push_back(popup->GetObject().Path() + "/CloseBtn");
    // The outcome as the popup shows it: the maze's clear or failure mark.
    const auto shown = [](const auto& image) { return image && image->GetObject().ActiveInHierarchy(); };
    outcome_ = shown(popup->MazeWin) ? "cleared" : shown(popup->MazeLose) ? "failed" : "no outcome shown";
  }
}

std::string MazeRoadJob::WhereItStands(const engine::World& world) const {
  std::string where = WhereTheBattleStands(world, "maze");
  if (BattleManager::Exists()) {
    if (const auto* ui = BattleManager::Instance()->battleUI.get(); ui && !ui->IsAutoPlay()) where += ", automatic play off";
  } else if (!inBattle_) {
    where += enterTapped_ ? ", stage entered, no battle yet" : StageEntry() ? ", at the maze screen" : ", no battle yet";
  }
  return where;
}

void MazeRoadJob::Finish() const {
  auto text = [](const std::optional<Counters>& c) {
    return c ? fmt::format("gold {}, maze tickets {}, cleared stages [{}]", c->gold, c->tickets,
                           fmt::join(c->cleared, ", "))
             : std::string("unknown");
  };
  const bool cleared = after_ && Cleared(after_->cleared);
  engine::log::Info("job maze: {}; stage {} {}; before: {}; after: {}", outcome_, kStage,
                    cleared ? "marked cleared" : "not marked cleared", text(before_), text(after_));
}

}  // namespace client
