/*
 * Drives a matched battle as a step machine advanced by one Look per frame. Look never waits: each
 * call compares the world with flags and timestamps kept from earlier calls, and either queues
 * node paths in `taps`, for the caller to click later, or sends pointer events itself for the card
 * drag. The lobby steps run until the battle scene has been seen, the battle steps while a
 * BattleManager exists, and the linger check ends the job. Finish then reports the counters read
 * on first sight of the lobby and after the linger.
 */
#include "battle_road_job.h"

#include <fmt/format.h>

#include <iterator>
#include <tuple>

#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "battle_watch.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/rect_transform.h"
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

// The cells the player's card goes to, round by round, on the player's half of the board.
constexpr int kPlacementCells[] = {7, 12};

engine::Vec2 Centre(engine::Object& o) {
  const engine::ui::RectTransform& rect = engine::ui::RectOf(o);
  return engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

// Whether a finger at the node's centre would reach the node (or a part of it).
bool Reachable(engine::Object& o) {
  // The raycast may hit a child graphic of the node, so the walk goes up the parents. A hit on
  // something lying over the node never meets `&o` and gives false.
  for (engine::Object* hit = engine::ui::EventSystem::Raycast(Centre(o)); hit; hit = hit->Parent())
    if (hit == &o) return true;
  return false;
}

// A missing gauge reads as -1, outside the range of real readings, which WatchGauges takes as "no
// reading".
float Fill(const engine::Handle<engine::ui::Image>& gauge) { return gauge ? gauge->FillAmount() : -1; }

}  // namespace

bool BattleRoadJob::Runs(std::string_view job) { return job == "match"; }

BattleRoadJob::BattleRoadJob(std::string job) : job_(std::move(job)) {}

std::optional<BattleRoadJob::Counters> BattleRoadJob::Read() {
  // Without a user manager there are no counters, and Finish prints "unknown" for them instead of
  // zeros.
  if (!tavoril::UserInfoManager::IsInstancing()) return std::nullopt;
  const auto& user = *tavoril::UserInfoManager::Instance();
  return Counters{user.Gold(), user.Trophy(), user.EXP()};
}

bool BattleRoadJob::Look(engine::World& world, std::deque<std::string>& taps) {
  const double now = world.Time().time;
  const bool inLobby = IsActive(world, SceneChangeManager::SceneName_Lobby);
  // A negative `lobbyAt_` means the lobby has not been seen yet, so the start time and the
  // counters are taken once, before any battle can change them.
  if (inLobby && !inBattle_ && lobbyAt_ < 0) {
    lobbyAt_ = now;
    before_ = Read();
  }
  // Seen first at 12.0 s, the lobby gets its tap on the first frame at or after 17.0 s.
  // `battleTapped_` keeps later frames from queueing it again.
  if (inLobby && !inBattle_ && !battleTapped_ && now - lobbyAt_ >= kLobbyStartSeconds) {
    battleTapped_ = true;
    taps.push_back(kBattleButton);
  }
  // Never reset: back in the lobby it keeps the steps above from starting another match, and it
  // lets the linger begin.
  if (IsActive(world, SceneChangeManager::SceneName_Battle)) inBattle_ = true;
  LogBattleStateChange(now, state_, round_);
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
    PlaceCard(taps);
    WatchGauges();
    // The result popup's own close, wherever the popup's canvas put it.
    if (const engine::Object* popup = battle.resultPopup.get(); popup && !closeTapped_) {
      // The popup stays up for more than one frame, so the flag is set at once; the close is
      // queued and the outcome read a single time.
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

void BattleRoadJob::PlaceCard(std::deque<std::string>& taps) {
  namespace eui = engine::ui;
  // A drag under way goes on before any check of the battle's state, so a press is always followed
  // by its release even if the card phase ends meanwhile. The five points play as press at a,
  // three moves, then release at b, one event per call.
  if (!dragMoves_.empty()) {
    const engine::Vec2 next = dragMoves_.front();
    dragMoves_.erase(dragMoves_.begin());
    if (!dragPressed_) {
      eui::EventSystem::QueuePointerDown(next);
      dragPressed_ = true;
    } else if (dragMoves_.empty()) {
      eui::EventSystem::QueuePointerUp(next);
      dragPressed_ = false;
    } else {
      eui::EventSystem::QueuePointerMove(next);
    }
    return;
  }
  BattleManager& battle = *BattleManager::Instance();
  tavoril::BattleUI* ui = battle.battleUI.get();
  const int round = battle.GetCurrnetRound();
  if (!ui || battle.m_eCurrentBattleState != NT::BattleGameState_Wait || !battle.m_bDrawCardEffectComplete) return;
  // The round is marked when the drag starts, so this branch is reached only after the release. A
  // negative `placingCell_` means the card was already confirmed and the skip queued; until then
  // each frame checks the cell again, and no second drag starts in the same round.
  if (placedRound_ == round) {
    // Dropped: the cell shows the card once the server's answer has been applied.
    if (placingCell_ < 0) return;
    const tavoril::Slot* cell = ui->UIWorldSlotList[static_cast<size_t>(placingCell_)].get();
    if (!cell || cell->m_CardInfo.m_iCardID != placingCard_) return;
    engine::log::Info("card placed: {} from hand slot {} onto cell {}", placingCard_, placingSlot_, placingCell_);
    placingCell_ = -1;
    if (eui::Button* skip = ui->TimerSkipButton.get()) taps.push_back(skip->GetObject().Path());
    return;
  }
  // Round 1 uses cell 7 and round 2 cell 12; from round 3 on no card is dragged and no skip is
  // tapped.
  if (round < 1 || round > static_cast<int>(std::size(kPlacementCells))) return;
  const int cellIndex = kPlacementCells[round - 1];
  if (static_cast<size_t>(cellIndex) >= ui->UIWorldSlotList.size()) return;
  tavoril::Slot* cell = ui->UIWorldSlotList[static_cast<size_t>(cellIndex)].get();
  // The cell must be the player's, empty and not covered. Returning here leaves `placedRound_` as
  // it was, so the next frame tries again.
  if (!cell || !cell->IsMyBattleSlot() || cell->m_CardInfo.IsValid() || !Reachable(cell->GetObject())) return;
  for (auto& handle : ui->UISlotList) {
    tavoril::Slot* hand = handle.get();
    if (!hand || !hand->m_CardInfo.IsValid() || !hand->GetObject().ActiveInHierarchy() || !Reachable(hand->GetObject()))
      continue;
    // Takes the first usable hand slot and remembers what the confirmation above compares: the
    // cell to look at and the card ID expected there.
    placedRound_ = round;
    placingSlot_ = hand->SlotIndex;
    placingCell_ = cellIndex;
    placingCard_ = hand->m_CardInfo.m_iCardID;
    const engine::Vec2 a = Centre(hand->GetObject()), b = Centre(cell->GetObject());
    engine::log::Info("drag {} -> {}", hand->GetObject().Path(), cell->GetObject().Path());
    // The pointer goes to the card in this frame and presses in the next. The end point b stands
    // twice in the list because the last entry is the release: the pointer first arrives over the
    // cell, then lets go there.
    eui::EventSystem::QueuePointerMove(a);
    dragMoves_ = {a, {a.x + 15, a.y + 15}, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, b};
    return;
  }
}

void BattleRoadJob::WatchGauges() {
  const tavoril::BattleUI* ui = BattleManager::Instance()->battleUI.get();
  if (!ui) return;
  for (auto [gauge, last, whose] : {std::tuple{&ui->MyEnergyGauge, &myGauge_, "my"},
                                    std::tuple{&ui->EnemyEnergyGauge, &enemyGauge_, "the enemy's"}}) {
    const float now = Fill(*gauge);
    // Both readings must be real: 0.8 then 0.6 logs a fall to 0.600, while a rise, or a gauge that
    // has just appeared or gone, is only stored.
    if (*last >= 0 && now >= 0 && now < *last)
      engine::log::Info("{} energy gauge falls to {:.3f}", whose, now);
    *last = now;
  }
}

std::string BattleRoadJob::WhereItStands(const engine::World& world) const {
  std::string where = WhereTheBattleStands(world, job_);
  // Once the battle scene has been seen the note is dropped, so a stall after the battle does not
  // read as one before it.
  if (!BattleManager::Exists() && !inBattle_) where += ", no battle yet";
  return where;
}

void BattleRoadJob::Finish() const {
  auto text = [](const std::optional<Counters>& c) {
    return c ? fmt::format("gold {}, trophies {}, EXP {}", c->gold, c->trophies, c->exp) : std::string("unknown");
  };
  engine::log::Info("job {}: {}; before: {}; after: {}", job_, outcome_, text(before_), text(after_));
}

}  // namespace client
