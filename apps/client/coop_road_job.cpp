/*
 * Walks the cooperation road one look at a time: LookAtLobby serves the frames before the battle
 * scene, LookAtBattle those with a BattleManager, and the linger check closes the job. Each step
 * has a flag or a negative timestamp that makes it happen once, and a step whose screen or popup
 * is not up yet just returns and is tried on the next frame. Taps are only queued here; the caller
 * clicks them once their nodes can take input, so a path may be queued before its node shows.
 */
#include "coop_road_job.h"

#include <fmt/format.h>

#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "battle_watch.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "lobby/lobby_screens.h"
#include "scene/scene_change_manager.h"
#include "user/user_info_manager.h"

namespace client {

namespace {

using tavoril::BattleManager;
using tavoril::SceneChangeManager;

constexpr const char* kModeButton = "LobbyUI/PanelHolder/Pages/Viewport/Content/Page2/MazeBtn";
constexpr const char* kCoopModeButton = "LobbyUI/PanelHolder/ModeUI/CoopModeButton";
// The lobby's own start-up (its screens, their fade-in and music) runs this long before the job
// taps in it, or ends.
constexpr double kLobbyStartSeconds = 5;
constexpr double kLingerSeconds = kLobbyStartSeconds;
// The cooperation screen fades in under a cover that takes taps this long.
constexpr double kScreenFadeSeconds = 2;

bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }

// Covers handles to components, where the handle may be empty; the overload above takes the node
// itself.
template <typename T>
bool Shown(const engine::Handle<T>& component) {
  return component && component->GetObject().ActiveInHierarchy();
}

tavoril::CooperationUI* CooperationScreen() {
  tavoril::CooperationUI* screen = tavoril::LobbyScreens::Instance().CooperationModeUI.get();
  // A screen that exists but is inactive counts as absent, so the fade's timing starts when it is
  // really shown and not when it is created.
  return screen && screen->GetObject().ActiveInHierarchy() ? screen : nullptr;
}

}  // namespace

std::optional<CoopRoadJob::Counters> CoopRoadJob::Read() {
  if (!tavoril::UserInfoManager::IsInstancing()) return std::nullopt;
  const auto& user = *tavoril::UserInfoManager::Instance();
  return Counters{user.Gold(), user.EXP(), user.GetUserTicketItemCount(tavoril::UserItemType::CoopTicket),
                  user.CurrentCooperationClearedRound};
}

void CoopRoadJob::LookAtLobby(double now, std::deque<std::string>& taps) {
  // The counters are read on the first lobby look, before the job has tapped anything there.
  if (lobbyAt_ < 0) {
    lobbyAt_ = now;
    before_ = Read();
  }
  if (!modeTapped_ && now - lobbyAt_ >= kLobbyStartSeconds) {
    modeTapped_ = true;
    // Both paths go in together: the second waits in the queue until its button can be tapped,
    // which needs no further step here.
    taps.push_back(kModeButton);
    taps.push_back(kCoopModeButton);
  }
  tavoril::CooperationUI* screen = CooperationScreen();
  if (!screen) return;
  if (screenAt_ < 0) {
    screenAt_ = now;
    engine::log::Info("cooperation screen at {:.3f} s of game time", now);
  }
  // Counted from the first sight of the screen: shown at 20.0 s, the join tap is queued from 22.0
  // s on, when the cover is gone.
  if (!joinTapped_ && now - screenAt_ >= kScreenFadeSeconds) {
    joinTapped_ = true;
    taps.push_back(screen->GetObject().Path() + "/JoinPlayBtn");
  }
  const tavoril::FriendlyMatchingPopup* popup = screen->CooperationFriendlyMatchingPopup.get();
  if (!popup || !popup->GetObject().ActiveInHierarchy()) return;
  if (!createTapped_) {
    createTapped_ = true;
    taps.push_back(popup->GetObject().Path() + "/Window/MatchSelect/CreateBtn");
  }
  // The number's text can still be empty when the room panel opens, so the look repeats until
  // there is text. A filled `room_` then stops the logging and tells WhereItStands that the room
  // was reached.
  if (room_.empty() && Shown(popup->CreateMatchRoom.get()) && popup->RoomNumer &&
      !popup->RoomNumer->GetText().empty()) {
    room_ = popup->RoomNumer->GetText();
    engine::log::Info("room {} shown at {:.3f} s of game time", room_, now);
  }
}

void CoopRoadJob::LookAtBattle(engine::World& world, double now, std::deque<std::string>& taps) {
  // The monsters count as blue; the player's and the partner's fighters as red.
  const int state = state_;
  // This call overwrites `state_`, so the copy above must be taken first; without it the
  // comparison below could never see a change.
  LogBattleStateChange(now, state_, round_);
  // The rounds' gold as the battle screen counts it, a moment after each round's last monster
  // fell.
  const BattleManager& battle = *BattleManager::Instance();
  // Tied to the state alone: a new round number without a new state prints no gold.
  if (state_ != state && battle.battleUI && battle.battleUI->RoundReward_GoldText)
    engine::log::Info("round gold shown: {}", battle.battleUI->RoundReward_GoldText->GetText());
  // The result popup's own close, wherever the popup's canvas put it.
  const auto* result = world.FindObjectOfType<tavoril::BattleResultPopup>();
  // The popup may be found while still hidden. Nothing is latched until it shows, so its marks are
  // not read too early.
  if (!result || closeTapped_ || !Shown(&result->GetObject())) return;
  closeTapped_ = true;
  taps.push_back(result->GetObject().Path() + "/CloseBtn");
  // The outcome as the cooperation panel shows it: the clear mark, or the last round reached.
  const std::string rounds = result->COOP_RoundText ? result->COOP_RoundText->GetText() : std::string("?");
  // The clear mark is tested first and wins if both are shown. With the round text "7" this gives
  // "cleared, round 7" or "ended in round 7"; a missing text gives "?".
  outcome_ = Shown(result->COOP_Clear)       ? "cleared, round " + rounds
             : Shown(result->COOP_LastRound) ? "ended in round " + rounds
                                             : std::string("no outcome shown");
}

bool CoopRoadJob::Look(engine::World& world, std::deque<std::string>& taps) {
  const double now = world.Time().time;
  const bool inLobby = IsActive(world, SceneChangeManager::SceneName_Lobby);
  // Closed for good once the battle scene has been seen, so the return to the lobby neither
  // rereads `before_` nor opens the mode panel again.
  if (inLobby && !inBattle_) LookAtLobby(now, taps);
  if (IsActive(world, SceneChangeManager::SceneName_Battle)) inBattle_ = true;
  // LookAtBattle dereferences the manager's instance unchecked and relies on this test.
  if (BattleManager::Exists()) LookAtBattle(world, now, taps);
  if (LingeredInLobby(inBattle_, inLobby, now, kLingerSeconds, back_, backAt_)) {
    after_ = Read();
    return true;
  }
  return false;
}

std::string CoopRoadJob::WhereItStands(const engine::World& world) const {
  std::string where = WhereTheBattleStands(world, "coop");
  // Names the first step not yet reached, in road order. With the cooperation screen seen but no
  // number read, the line ends in ", no room yet".
  if (!BattleManager::Exists() && !inBattle_) {
    where += screenAt_ < 0 ? ", no cooperation screen yet"
             : room_.empty() ? ", no room yet"
                             : ", room " + room_ + ", no battle yet";
  }
  return where;
}

// Counters that could not be read print as "unknown", so they are not mistaken for zeros.
void CoopRoadJob::Finish() const {
  auto text = [](const std::optional<Counters>& c) {
    return c ? fmt::format("gold {}, EXP {}, cooperation tickets {}, best round {}", c->gold, c->exp, c->tickets,
                           c->bestRound)
             : std::string("unknown");
  };
  engine::log::Info("job coop: {}; before: {}; after: {}", outcome_, text(before_), text(after_));
}

}  // namespace client
