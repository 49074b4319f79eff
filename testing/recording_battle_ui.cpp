/*
 * Stands in for the battle screen: it builds a bare tree of slots, markers and avatars, and writes
 * down the calls made on it. Showing a banner stores the virtual time at which it ends; the
 * matching check, called by the battle's code, hides it once that time has come and sends the
 * request that some banners owe the server. The skip and Auto buttons act on the network manager
 * and the card setup agent, so a battle can run through this screen without its real effects.
 */
#include "testing/recording_battle_ui.h"

#include <memory>

#include "battle/flow/auto_battle_play_agent.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "engine/core/world.h"
#include "engine/ui/builders.h"
#include "net/network_manager.h"

namespace tavoril {

namespace {
std::shared_ptr<const engine::anim::AnimatorController> AvatarController() {
  using engine::anim::AnimatorParameterType;
  // Built on first use and then shared by both avatars and by later screens, which is possible
  // because it is const.
  static const auto controller = [] {
    engine::anim::AnimatorController c{{}, {engine::anim::AnimatorState("Idle", 1).Looping()}, {}};
    for (const char* trigger : {"Create", "Delete", "MatchRound_Win", "MatchRound_lose", "NormalRound_Win",
                                "NormalRound_lose", "Game_Win", "Game_lose"})
      c.parameters.emplace_back(trigger, AnimatorParameterType::Trigger);
    return std::make_shared<const engine::anim::AnimatorController>(std::move(c));
  }();
  return controller;
}

}  // namespace

// Hand slots, board slots and markers are appended in index order, so a position in each list is
// also the slot or cell number.
void RecordingBattleUI::Awake() {
  namespace ui = engine::ui;
  engine::Object* root = &GetObject();
  auto& canvas = ui::MakeCanvas(root, "UICanvas");
  UICanvas = canvas.GetHandle<ui::Canvas>();
  engine::Object* safeArea = ui::MakeStretchedPanel(&canvas.GetObject(), "SafeArea");
  UICanvaseSafeArea = safeArea->GetHandle();
  RoundText = ui::MakeText(safeArea, "RoundText").GetHandle<ui::Text>();
  EnemyCardCountText = ui::MakeText(safeArea, "EnemyCardCountText").GetHandle<ui::Text>();
  // Only the first entry spells out its pair type; the braced ones after it take the same type.
  for (auto [field, name] : {std::pair{&start, "start"}, {&wait_, "wait"}, {&waitEnd, "waitEnd"},
                             {&bonusWait, "bonusWait"}, {&TouchBlock, "TouchBlock"}})
    *field = ui::MakePanel(safeArea, name)->GetHandle();

  engine::Object* hand = ui::MakePanel(safeArea, "HandSlots");
  for (int i = 0; i < kHandSlots; ++i) {
    auto* slot = ui::MakePanel(hand, fmt::format("Slot_{}", i))->AddComponent<Slot>();
    slot->SlotIndex = i;
    UISlotList.push_back(slot->GetHandle<Slot>());
  }
  engine::Object* board = ui::MakePanel(safeArea, "UIWorldSlotPanel");
  UIWorldSlotPanel = board->GetHandle();
  // One pivot for each line of the board: 40 slots in columns of 5 make 8 lines.
  for (int line = 0; line < kBoardSlots / kBoardColumns; ++line)
    EffectPosPivotList.push_back(ui::MakePanel(board, fmt::format("EffectPivot_{}", line))->GetHandle());
  for (int cell = 0; cell < kBoardSlots; ++cell) {
    auto* slot = ui::MakePanel(board, fmt::format("WorldSlot_{}", cell))->AddComponent<Slot>();
    slot->SlotIndex = cell;
    slot->IsBattleSlot = true;
    slot->lineIndex = cell / kBoardColumns;
    slot->BattleSlotType = cell < kBoardSlots / 2 ? WorldSlotType::Mine : WorldSlotType::Enemy;
    UIWorldSlotList.push_back(slot->GetHandle<Slot>());
    auto* marker = ui::MakePanel(board, fmt::format("SkillChecker_{}", cell))->AddComponent<tavoril::SkillChecker>();
    SkillCheckerList.push_back(marker->GetHandle<tavoril::SkillChecker>());
  }
  TotalWorldSlotCount = kBoardSlots;
  MyWorldSlotCount = kBoardSlots / 2;

  for (auto [field, animator, name] : {std::tuple{&UserDozoz, &myAni, "UserDozoz"}, {&EnemyDozoz, &enemyAni, "EnemyDozoz"}}) {
    engine::Object* avatar = engine::Object::Create(name, root);
    *field = avatar->GetHandle();
    auto* a = avatar->AddComponent<engine::anim::Animator>();
    a->SetController(AvatarController());
    *animator = a->GetHandle<engine::anim::Animator>();
  }
}

// Returns copies, so the result stays valid when more calls are recorded or ClearCalls runs.
std::vector<RecordingBattleUI::Call> RecordingBattleUI::CallsOf(std::string_view name) const {
  std::vector<Call> out;
  for (auto& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

double RecordingBattleUI::Now() { return engine::Time().time; }

// Showing a banner again moves its end to `seconds` from now.
void RecordingBattleUI::Show(Banner banner, float seconds) { bannerEnds_[banner] = engine::Time().time + seconds; }

// A banner past its end still counts as showing until it is checked. Shown at 10 s for 3 s, it
// survives a check at 12.9 s and goes at the first one from 13 s on. The small tolerance keeps
// rounding in the summed frame times from costing an extra frame.
void RecordingBattleUI::Check(Banner banner) {
  if (!Showing(banner) || engine::Time().time + 1e-9 < bannerEnds_[banner]) return;
  // Hidden before the request goes out, so later checks return early and the request is sent once
  // per showing.
  bannerEnds_[banner] = -1;
  if (banner == VersusPVP || banner == VersusPVE || banner == VersusCOOP)
    NetworkManager::Instance()->SendBattleZoneLoadComplete();
  else if (banner == RoundFight)
    NetworkManager::Instance()->SendBattleZoneCharacterLoadComplete();
}

void RecordingBattleUI::PlayVersusEffect_PVP(const std::string& myName, const std::string& myGuildName,
                                             int32_t myClass, const std::string& enemyName,
                                             const std::string& enemyGuildName, int32_t enemyClass) {
  Note("PlayVersusEffect_PVP", myName, myGuildName, myClass, enemyName, enemyGuildName, enemyClass);
  // A repeated call is recorded but doesn't push back the end of an intro already running, and
  // with it the load-complete request.
  if (!Showing(VersusPVP)) Show(VersusPVP, kVersusSeconds);
}

void RecordingBattleUI::PlayVersusEffect_COOP(const std::string& myName, const std::string& myGuildName,
                                              int32_t myClass, const std::string& partnerName,
                                              const std::string& partnerGuildName, int32_t partnerClass) {
  Note("PlayVersusEffect_COOP", myName, myGuildName, myClass, partnerName, partnerGuildName, partnerClass);
  if (!Showing(VersusCOOP)) Show(VersusCOOP, kVersusSeconds);
}

void RecordingBattleUI::PlayVersusEffect_PVE() {
  Note("PlayVersusEffect_PVE");
  if (!Showing(VersusPVE)) Show(VersusPVE, kVersusSeconds);
}

// Unlike the versus intros, the round banners start their time afresh on every call.
void RecordingBattleUI::StartNormalRound() {
  Note("StartNormalRound");
  Show(NormalRound, kRoundSeconds);
}

void RecordingBattleUI::StartBattleRound() {
  Note("StartBattleRound");
  Show(BattleRound, kRoundSeconds);
}

void RecordingBattleUI::PlayRoundFightEffect() {
  Note("PlayRoundFightEffect");
  Show(RoundFight, kFightSeconds);
  // As the real screen does, the fight takes any dragged card back and clears the previews.
  if (auto* drag = CardDragManager::Instance()) {
    drag->ReleaseCard(false);
    drag->DisplayCheckerRemove();
    drag->ResetCardUIEffect(true);
  }
}

void RecordingBattleUI::PlayBattleRoundResultEffect(RoundResultType result) {
  Note("PlayBattleRoundResultEffect", static_cast<int32_t>(result));
  Show(RoundResult, kRoundResultSeconds);
}

// The wait is the routine's own and touches no banner, so whoever awaits it resumes after the two
// seconds without any check.
engine::Routine RecordingBattleUI::PlayBattleEndEffect() {
  Note("PlayBattleEndEffect");
  co_await engine::Seconds(kBattleEndSeconds);
}

engine::Handle<engine::Object> RecordingBattleUI::ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> info,
                                                                        engine::Object* parent) {
  // The kind has to be read before the record is moved into shownResult. Anything that isn't a
  // maze record, a null one included, is noted as "pvp".
  Note("ShowBattleResultPopup", dynamic_cast<const BattleMazeResultInfo*>(info.get()) ? "maze" : "pvp",
       parent ? parent->Path() : std::string());
  shownResult = std::move(info);
  return engine::Object::Create("BattleResultPopup", parent ? parent : &GetObject())->GetHandle();
}

// Counts only valid character cards on the player's half: two characters and a support there give
// 2. Handles whose slot is gone are skipped.
int32_t RecordingBattleUI::GetArrangement() const {
  if (!countsBoard) return arrangement;
  int32_t n = 0;
  for (const auto& handle : UIWorldSlotList) {
    const Slot* slot = handle.get();
    n += slot && slot->BattleSlotType == WorldSlotType::Mine && slot->m_CardInfo.IsValid() &&
         slot->m_CardInfo.m_eCardType == TBL::E_CARDTYPE::Character;
  }
  return n;
}

void RecordingBattleUI::ShowTimer(bool show) {
  IsShowTimer = show;
  Note("ShowTimer", show);
}

// Only stores the wish; the request to the server is sent by the toggle below.
void RecordingBattleUI::SetSkipButtonInfo(bool wantSkip) {
  m_bWantSkip = wantSkip;
  Note("SetSkipButtonInfo", wantSkip);
}

void RecordingBattleUI::ShowCardInfoTooltip(int32_t cardId, int32_t grade, const std::vector<int32_t>& supportCardIds,
                                            float verticalPosition) {
  tooltipShown_ = true;
  Note("ShowCardInfoTooltip", cardId, grade, supportCardIds, verticalPosition);
}

void RecordingBattleUI::CloseCardInfoTooltip() {
  tooltipShown_ = false;
  Note("CloseCardInfoTooltip");
}

// Until the card draw effect is complete, a press is recorded but neither flips the wish nor sends
// anything.
void RecordingBattleUI::SetToggleCardSetupTimerSkip() {
  Note("SetToggleCardSetupTimerSkip");
  if (!BattleManager::Exists() || !BattleManager::Instance()->m_bDrawCardEffectComplete) return;
  m_bWantSkip = !m_bWantSkip;
  NetworkManager::Instance()->SendBattleZoneSkipWaitTime(m_bWantSkip);
}

void RecordingBattleUI::OnClickAutoButton() {
  // Flipped first, so the record and the choice below both use the new state.
  Auto = !Auto;
  Note("OnClickAutoButton", Auto);
  if (Auto)
    AutoBattlePlayAgent::AddTo(*this);
  else
    AutoBattlePlayAgent::RemoveFrom(*this);
}

// The call is recorded in every case, but it reaches the agent only while the button is shown,
// Auto is on and an agent is present.
void RecordingBattleUI::ResetAutoProcess() {
  Note("ResetAutoProcess");
  if (!autoButtonShown_ || !Auto) return;
  if (AutoBattlePlayAgent* agent = AutoBattlePlayAgent::Of(*this)) agent->ResetAutoProcess();
}

}  // namespace tavoril
