// The maze tutorial, the first battle a new player sees: three scripted rounds on map 1 against
// monster 4009000, fought by the client alone. The script deals fixed hands, guides every card
// to its cell, creates the characters itself, sets the battle state directly and lets the battle's
// local AI fight each round. Only the progress bit is reported to the server.
#include <fmt/format.h>

#include <string>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/fight/battle_ai_process.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "engine/core/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "scene/scene_change_manager.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
namespace eui = engine::ui;
using Stat = CharacterStat;

// Both the cast tables and ShowMonsterFaces use this card, so the faces shown before a fight match
// the characters that replace them.
constexpr int32_t kMonster = 4009000;
constexpr int32_t kMazeMap = 1;
// Own characters that must be alive for the perfect banner: the full five that kOwn fields in
// rounds 2 and 3.
constexpr int32_t kPerfectAlive = 5;

// What the tutorial keeps out of sight, under the battle screen's safe-area root.
constexpr const char* kHiddenPaths[] = {"Top/RoundRewardBG", "Top/BattleTime", "Panel/ButtonGrid/Giveup",
                                        "Panel/ButtonGrid/Auto", "Bottom/SoulPointButton"};

// Each round's cast: cell, battle id, card, grade. Round 3 has round 2's, the 1009000 combined.
const std::vector<TutorialBattleUI::Fighter> kRoundOneMonsters = {{22, 0, kMonster, 1}};
// Battle ids may repeat from round to round, since EndRound releases every character before the
// next cast is created.
const std::vector<TutorialBattleUI::Fighter> kRoundOneOwn = {{17, 1, 1006000, 1}};
const std::vector<TutorialBattleUI::Fighter> kMonsters = {
    {20, 0, kMonster, 1}, {21, 1, kMonster, 1}, {22, 2, kMonster, 1}, {23, 3, kMonster, 1}, {24, 4, kMonster, 1}};
// Characters are made from this table, not from the cards lying on the board, so a change to the
// dealt cards or the guided drags must be repeated here. Cells 15, 16, 18 and 19 match
// kRoundTwoPlacements; cell 17 was filled in round 1.
const std::vector<TutorialBattleUI::Fighter> kOwn = {
    {15, 5, 1006000, 1}, {16, 6, 1009000, 1}, {17, 7, 1006000, 1}, {18, 8, 1003000, 1}, {19, 9, 1014000, 1}};
// Round 2's guided placements before the support lesson: hand slot, cell.
constexpr std::pair<int32_t, int32_t> kRoundTwoPlacements[] = {{0, 15}, {1, 16}, {2, 18}, {3, 19}};

// Null when no battle manager exists. Routines must ask again after each co_await and not keep the
// pointer.
BattleManager* Battle() { return BattleManager::Exists() ? BattleManager::Instance() : nullptr; }

void SetShown(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

// An unset anchor gives the point {0, 0}.
engine::Vec2 ScreenPointOf(const engine::Handle<engine::Object>& anchor, const engine::Camera* camera) {
  return anchor ? eui::WorldToScreenPoint(camera, anchor->Position()) : engine::Vec2{};
}

}  // namespace

// Brings the battle screen into its tutorial form and starts the first step. battleui must be set
// before the call, which Start sees to; without a screen it logs and no step begins.
void TutorialBattleUI::StartMaze() {
  BattleUI* screen = battleui.get();
  if (!screen) {
    engine::log::Warn("tutorial: no battle screen for the maze");
    return;
  }
  GridManager::Instance()->InitializeMapData(kMazeMap, false);
  EmptyText();
  // NextStep chooses the routine by the step it leaves, so None is what makes the call at the end
  // start Step_1.
  curTutorialStep = eTutorialMaze::None;
  Show(UITargetTingImage, false);
  Show(DozozBox, false);
  if (auto* on = screen->CardCreateOn.get()) SetShown(on->GetObject().Parent(), false);
  if (auto* icon = screen->RoundType.get()) icon->GetObject().SetActive(false);
  if (engine::Object* area = screen->UICanvaseSafeArea.get())
    for (const char* path : kHiddenPaths) {
      if (engine::Object* o = area->Find(path))
        o->SetActive(false);
      else
        engine::log::Warn("tutorial: the battle screen has no {}", path);
    }
  screen->RefreshMySoulPointFixedValue(0);
  if (auto* text = screen->RoundText.get()) text->SetText("1 ROUND");
  GateInput(nullptr, nullptr);  // no card moves until a guided drag allows it
  // TutorialAgent::CombineAllowed reports this flag; it stays off until Step_2 reaches the support
  // lesson.
  Combine = false;
  NextStep();
}

// The switch tests the step being left, not the one entered: leaving Step_1 sets curTutorialStep
// to Step_2 and starts Step_2(). The addition needs consecutive enumerators. Step_1 and Step_2
// call this as their last act, so the routines follow one another; Step_3 does not, and ends the
// maze itself.
void TutorialBattleUI::NextStep() {
  const eTutorialMaze previous = curTutorialStep;
  curTutorialStep = static_cast<eTutorialMaze>(static_cast<int32_t>(previous) + 1);
  switch (previous) {
    case eTutorialMaze::None:
      StartRoutine(Step_1());
      break;
    case eTutorialMaze::Step_1:
      StartRoutine(Step_2());
      break;
    case eTutorialMaze::Step_2:
      // Already true when Step_2 ran to its end; both combining drags of Step_3 depend on it.
      Combine = true;
      StartRoutine(Step_3());
      break;
    default:
      break;
  }
}

// The number is padded to four digits to form the text key: 7 gives Tutorial_Info0007 and 21 gives
// Tutorial_Info0021.
engine::Routine TutorialBattleUI::Say(int32_t number) {
  return TouchCheckTweener(Speak(fmt::format("Tutorial_Info{:04}", number)));
}

// FingerTargetAndDrag is left out because DragCard and DeleteDrag switch it off themselves.
void TutorialBattleUI::HideGuides() {
  Show(FingerTouch, false);
  Show(UITargetTingImage, false);
  Show(UITargetTingImage_sub, false);
}

void TutorialBattleUI::ShowMonsterFaces(int32_t round) {
  for (const Fighter& m : round == 1 ? kRoundOneMonsters : kMonsters)
    if (Slot* slot = SlotOf(true, m.cell)) {
      slot->SetCardInfo(kMonster, 1, 1, TBL::E_CARDTYPE::Monster);
      slot->RefreshCard(false);
      // PlaceFighters hides the face when the characters appear, so it has to be switched on again
      // for the next round.
      if (Card* face = slot->card.get()) face->GetObject().SetActive(true);
    }
}

// Fills the named hand slots and returns one sequence in which the held cards' moves and the new
// cards' flights run together. A missing slot is skipped, and a sequence comes back even when
// nothing was dealt, so callers need no null test. A card still in a named slot would be
// overwritten; the draws below therefore name slots that are unused or already emptied by a guided
// drag.
std::shared_ptr<engine::anim::Sequence> TutorialBattleUI::Deal(std::initializer_list<Dealt> cards, bool refreshHand) {
  auto sequence = engine::anim::NewSequence();
  sequence->SetAutoKill(true);
  CardDragManager* drag = CardDragManager::Instance();
  eui::GridLayoutGroup* grid = drag ? drag->gridLayoutGroup.get() : nullptr;
  if (grid)
    for (engine::Object* child : grid->GetObject().Children())
      if (Slot* held = child->GetComponent<Slot>()) sequence->Join(held->StayPos());
  BattleUI* screen = battleui.get();
  const engine::Camera* camera = screen && screen->UICanvas ? screen->UICanvas->worldCamera.get() : nullptr;
  const engine::Vec2 start = screen ? ScreenPointOf(screen->wait_, camera) : engine::Vec2{};
  const float end = screen ? ScreenPointOf(screen->waitEnd, camera).x : 0;
  for (const Dealt& dealt : cards) {
    Slot* slot = SlotOf(false, dealt.handSlot);
    if (!slot) continue;
    slot->SetCardInfo(dealt.cardId, 1, 1, dealt.type);
    slot->RefreshCard(false);  // also back into the hand grid
    // The point lies k quarters of the way from wait_ to waitEnd in x, while y stays that of
    // wait_. With x running from 100 to 500, k of 1, 2 and 3 gives 200, 300 and 400.
    sequence->Join(slot->CreateCard(start.x + dealt.k * (end - start.x) / 4, start.y));
  }
  if (refreshHand && drag) drag->UpdateCard();
  return sequence;
}

// Step_1 has slot 2 dragged to cell 17; slots 0 and 1 stay in the hand for round 2.
std::shared_ptr<engine::anim::Sequence> TutorialBattleUI::CardDraw_1() {
  using enum TBL::E_CARDTYPE;
  return Deal({{0, 1006000, Character, 1}, {1, 1009000, Character, 2}, {2, 1006000, Character, 3}}, true);
}

// Slot 2 is free after round 1's drag. With slots 0 and 1 left over, the hand now has the four
// fighters of kRoundTwoPlacements and, in slot 4, the support for cell 17.
std::shared_ptr<engine::anim::Sequence> TutorialBattleUI::CardDraw_2() {
  using enum TBL::E_CARDTYPE;
  return Deal({{2, 1003000, Character, 1}, {3, 1014000, Character, 2}, {4, 2001000, Support, 3}}, true);
}

// Slot 0 repeats the 1009000 on cell 16, and slots 1 and 2 hold equal supports, so each lesson has
// its pair.
std::shared_ptr<engine::anim::Sequence> TutorialBattleUI::CardDraw_3() {
  using enum TBL::E_CARDTYPE;
  return Deal({{0, 1009000, Character, 1}, {1, 2004000, Support, 2}, {2, 2004000, Support, 3}}, false);
}

// Slot 0 was emptied by the drag to cell 16; Step_3 then has the player delete this card from the
// same slot.
std::shared_ptr<engine::anim::Sequence> TutorialBattleUI::CardDraw_4() {
  return Deal({{0, 1009000, TBL::E_CARDTYPE::Character, 2}}, false);
}

// Creates one fighter and prepares its side, AI, battle data, health and skill points before
// moving it to its cell. cardSlot serves only own fighters, as the source of their support cards,
// and may be null. Without a battle nothing happens; a failed creation is logged and the round
// goes on without that fighter.
void TutorialBattleUI::CreateCharacter(int32_t positionIndex, int32_t CharacterBattleID, int32_t cardID, int32_t Grade,
                                       int32_t Level, bool IsMonster, Slot* cardSlot) {
  BattleManager* battle = Battle();
  if (!battle) return;
  const auto at = GridManager::Instance()->GetBattleZoneCellPosition(positionIndex);
  BattleCharacter* c = battle->CreateCharacter(CharacterBattleID, cardID, Grade, Level);
  if (!c) {
    engine::log::Warn("tutorial: no character {} for card {} on cell {}", CharacterBattleID, cardID, positionIndex);
    return;
  }
  c->Enemy = IsMonster;
  c->TeamType = IsMonster ? NT::BattleTeamType_Blue : NT::BattleTeamType_Red;
  c->BattleAllianceType = IsMonster ? AllianceType::Enemy : AllianceType::Mine;
  c->CurrentGridIndex = positionIndex;
  if (!IsMonster) battle->ApplyUserMasterySkillToCharacterStat(c);
  if (!c->BattleAIProcess()) c->SetBattleAIProcess(std::make_unique<BattleAIProcess>());
  c->SetActivePVEAIProcess(true, cardID, Grade, Level, 1.0f);
  c->InitializeBattleData();
  auto takeSkillPoints = [c] {
    c->MaxSP = static_cast<int32_t>(c->GetCharacterStatValue(Stat::MaxSP));
    c->SP = static_cast<int32_t>(c->GetCharacterStatValue(Stat::StartSP));
    c->RefreshCharacterSP(c->SP, c->MaxSP);
    c->UpdateAttackSpeed();
  };
  if (IsMonster) {
    c->GetObject().SetActive(true);
    c->GetObject().SetRotation(engine::Quat::Euler(0, 180, 0));
    // The tutorial's monster fights at half its health.
    c->MaxHP = c->HP = static_cast<int32_t>(0.5f * c->GetCharacterStatValue(Stat::MaxHP));
    // Current and maximum health are cut together, so the monster still starts at full health: a
    // MaxHP stat of 1001 gives 500 of 500, the fraction being dropped.
    c->RefreshCharacterHP(c->HP, c->MaxHP, 0);
    takeSkillPoints();
  } else {
    // Refilled from the slot alone. The cast tables list no supports, so this is how the card
    // dropped in Step_2 reaches the fighter on cell 17.
    c->SupportCards.clear();
    if (cardSlot && cardSlot->SupportCard)
      for (const auto& [id, support] : *cardSlot->SupportCard)
        c->SupportCards.emplace_back(id, support.m_iCardGrade, support.m_iCardLevel, TBL::E_CARDTYPE::Support);
    c->MaxHP = c->HP = static_cast<int32_t>(c->GetCharacterStatValue(Stat::MaxHP));
    c->RefreshCharacterHP(c->HP, c->MaxHP, 0);
    takeSkillPoints();
    c->SetApplySupportCard();
  }
  // Without a position for the cell, the character stays where it was created.
  if (at) c->GetObject().SetPosition(*at);
  battle->PlaySummonEffect(*c);
}

// Swaps the cards on the board for characters. The slot panel is hidden here and shown again by
// EndRound. Monster slots are cleared, but own slots keep their cards because later lessons build
// on them: Step_2 drops a support on cell 17 and Step_3 a second 1009000 on cell 16.
void TutorialBattleUI::PlaceFighters(int32_t round) {
  BattleUI* screen = battleui.get();
  if (!screen) return;
  SetShown(screen->UIWorldSlotPanel.get(), false);
  const std::vector<Fighter>& monsters = round == 1 ? kRoundOneMonsters : kMonsters;
  for (const Fighter& m : monsters) CreateCharacter(m.cell, m.battleId, m.cardId, m.grade, 1, true, nullptr);
  for (const Fighter& m : monsters)
    if (Slot* slot = SlotOf(true, m.cell)) {
      slot->m_CardInfo.Reset();
      if (Card* face = slot->card.get()) face->GetObject().SetActive(false);
    }
  // A copy, so that round 3 can raise a grade without changing the table; index 1 is the 1009000
  // on cell 16.
  std::vector<Fighter> own = round == 1 ? kRoundOneOwn : kOwn;
  if (round == 3) own[1].grade = 2;  // combined in this round's lesson
  for (const Fighter& f : own) CreateCharacter(f.cell, f.battleId, f.cardId, f.grade, 1, false, SlotOf(true, f.cell));
}

// Runs one round from placing the fighters to the end of its banner. An early return ends only
// this routine: the awaiting step carries on, so what follows the call there must look the battle
// up again, as EndRound does.
engine::Routine TutorialBattleUI::Fight(int32_t round) {
  PlaceFighters(round);
  BattleUI* screen = battleui.get();
  BattleManager* battle = Battle();
  if (!screen || !battle) co_return;
  screen->PlayRoundFightEffect();
  co_await engine::Seconds(1);
  // Looked up again after each wait: the battle may have gone with its scene.
  if (!StartFight()) co_return;
  // Whoever wins, the round goes on to its banner: the lesson does not depend on the fight.
  co_await engine::Until([] {
    BattleManager* m = Battle();
    return !m || m->CheckBattleRoundResult() != NT::BattleResultType_None;
  });
  BattleManager* manager = Battle();
  if (!manager || !battleui) co_return;

  if (auto* avatar = battleui->myAni.get()) avatar->SetTrigger("NormalRound_Win");
  // With five fielded, four survivors already mean the plain victory banner. Round 1 fields a
  // single character and cannot be perfect.
  const bool perfect = round > 1 && manager->GetMyLiveCharacterCount() >= kPerfectAlive;
  battleui->PlayBattleRoundResultEffect(perfect ? RoundResultType::Perfect : RoundResultType::Victory);
  if (perfect) {
    // One second here and four after the effect, so both branches hold for five seconds before the
    // step clears up.
    co_await engine::Seconds(1);
    if (BattleManager* m = Battle()) m->PlayPerfectWinEffect();
    co_await engine::Seconds(4);
  } else {
    co_await engine::Seconds(5);
  }
}

// Starts the fight by setting the play state and the PVE AI flags by hand. False means the battle
// is gone, and Fight then stops.
bool TutorialBattleUI::StartFight() {
  BattleManager* battle = Battle();
  if (!battle) return false;
  battle->m_eCurrentBattleState = NT::BattleGameState_Play;
  battle->m_bEnablePVEAIProcess = true;
  battle->m_bEnablePVEAIProcessRoundEnd = false;
  return true;
}

// Lets a step speak while the cards fly and then wait for the draw. Next is cleared before the
// callback is attached, or the value left by an earlier draw would let that wait pass at once.
void TutorialBattleUI::SetNextOnComplete(const std::shared_ptr<engine::anim::Sequence>& draw) {
  Next = false;
  // The callback keeps a handle, not this, because the overlay may be destroyed before the draw
  // completes.
  const engine::Handle<TutorialBattleUI> self = GetHandle<TutorialBattleUI>();
  draw->OnComplete([self] {
    if (auto* o = self.get()) o->Next = true;
  });
}

// Shows the button StartMaze hid, with finger and highlight on it, and reduces a click to setting
// bClickAction, which Step_3 waits for. CardCreateOn is a child of the button, so showing it and
// listening are done on its parent.
void TutorialBattleUI::ArmCardCreateButton() {
  BattleUI* screen = battleui.get();
  if (!screen || !screen->CardCreateOn) return;
  engine::Object& on = screen->CardCreateOn->GetObject();
  if (auto* finger = FingerTouch.get(); finger && screen->UICanvaseSafeArea) {
    const engine::Vec3 at = screen->UICanvaseSafeArea->InverseTransformPoint(on.Position());
    eui::RectOf(*finger).SetAnchoredPosition({at.x, at.y});
    finger->GetTransform().localRotation = engine::Quat::Euler(0, 0, -85);
    finger->SetActive(true);
  }
  if (auto* highlight = UITargetTingImage.get()) LayHighlightOver(*highlight, on);
  engine::Object* button = on.Parent();
  if (!button) return;
  button->SetActive(true);
  if (auto* b = button->GetComponent<eui::Button>()) {
    // Otherwise the button's own handlers would run beside the script, which deals the card itself
    // through CardDraw_4.
    b->onClick.RemoveAllListeners();
    const engine::Handle<TutorialBattleUI> self = GetHandle<TutorialBattleUI>();
    b->onClick.AddListener([self] {
      if (auto* o = self.get()) o->bClickAction = true;
    });
  }
}

// Clears the fight and brings the board back for the next lesson. Cards stay in their slots but
// lose their supports, so round 2's support does not return in round 3. Step_3 does without this
// call, since it leaves for the lobby.
void TutorialBattleUI::EndRound(bool clearUsedUtilCards) {
  BattleManager* battle = Battle();
  BattleUI* screen = battleui.get();
  if (!battle || !screen) return;
  battle->m_eCurrentBattleState = NT::BattleGameState_Wait;
  battle->ReleaseAllCharacter();
  SetShown(screen->UIWorldSlotPanel.get(), true);
  if (clearUsedUtilCards) screen->ClearUsedUtilCard();
  for (const auto& handle : screen->UIWorldSlotList) {
    Slot* slot = handle.get();
    // Empty slots are passed over, so the reload effect appears only where a card lies.
    if (!slot || !slot->m_CardInfo.IsValid()) continue;
    slot->SupportCard.reset();
    if (ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(battle->CardReloadEffectName, 0))
      effect->GetObject().SetPosition(slot->GetObject().Position());
  }
}

// Round 1 teaches a single placement: the card dealt to hand slot 2 goes to cell 17, where
// kRoundOneOwn expects a 1006000.
engine::Routine TutorialBattleUI::Step_1() {
  co_await engine::Seconds(5);
  if (BattleManager* battle = Battle()) battle->m_bDrawCardEffectComplete = true;
  ShowMonsterFaces(1);
  co_await Say(1);
  co_await Say(2);
  co_await Say(3);
  SetNextOnComplete(CardDraw_1());
  // Message and draw run side by side; the wait below holds the drag back until the cards have
  // landed, even if the text is finished sooner.
  co_await Say(4);
  co_await engine::Until([this] { return Next; });
  co_await DragCard(false, 2, true, 17);
  HideGuides();
  Show(DozozBox, false);
  EmptyText();
  co_await engine::Seconds(1);
  co_await Fight(1);
  EndRound(true);
  NextStep();
}

// Round 2 fills the four free cells one guided drag at a time, then puts a support on the fighter
// already at cell 17.
engine::Routine TutorialBattleUI::Step_2() {
  if (auto* text = battleui ? battleui->RoundText.get() : nullptr) text->SetText("2 ROUND");
  co_await engine::Seconds(1);
  ShowMonsterFaces(2);
  co_await engine::Seconds(1);
  SetNextOnComplete(CardDraw_2());
  Show(DozozBox, true);
  co_await Say(5);
  co_await engine::Until([this] { return Next; });
  for (auto [hand, cell] : kRoundTwoPlacements) {
    // DragCard leaves the highlight on its target showing, so it is cleared before the next drag.
    HideGuides();
    co_await DragCard(false, hand, true, cell);
  }
  HideGuides();
  EmptyText();
  co_await Say(6);
  // Allowed only now: the four earlier drags went to free cells, while this card is dropped onto
  // another.
  Combine = true;
  co_await DragCard(false, 4, true, 17);
  HideGuides();
  Show(DozozBox, false);
  co_await engine::Seconds(1);
  co_await Fight(2);
  EndRound(false);
  EmptyText();
  NextStep();
}

// Round 3 teaches combining, creating and deleting, and the order matters: the drag to cell 16
// empties hand slot 0, CardDraw_4 fills it, and DeleteDrag empties it again.
engine::Routine TutorialBattleUI::Step_3() {
  if (auto* text = battleui ? battleui->RoundText.get() : nullptr) text->SetText("3 ROUND");
  co_await engine::Seconds(1);
  // Soul points follow the script: 100 for the create lesson, 0 once its card is dealt, 18 after
  // the delete.
  if (BattleUI* screen = battleui.get()) screen->RefreshMySoulPointFixedValue(100);
  ShowMonsterFaces(3);
  co_await engine::Seconds(1);
  // This draw is not tied to Next; the fixed two seconds below must cover it.
  CardDraw_3();
  co_await engine::Seconds(2);
  Show(DozozBox, true);
  co_await Say(7);
  co_await DragCard(false, 0, true, 16);  // the second 1009000 combines with the one on the board
  HideGuides();
  EmptyText();
  co_await Say(8);
  co_await DragCard(false, 2, false, 1);  // the two supports combine
  HideGuides();
  EmptyText();
  co_await Say(9);

  // Creating a card with soul points: the button alone, its own listeners set aside.
  ArmCardCreateButton();
  // Cleared before the routine first suspends, so an earlier tap cannot pass for the click and no
  // real click is lost.
  bClickAction = false;
  co_await engine::Until([this] { return bClickAction; });
  Show(FingerTouch, false);
  Show(UITargetTingImage, false);
  CardDraw_4();
  if (BattleUI* screen = battleui.get()) screen->RefreshMySoulPointFixedValue(0);
  co_await engine::Seconds(2);
  EmptyText();
  co_await Say(10);
  co_await DeleteDrag(false, 0);
  if (BattleUI* screen = battleui.get()) screen->RefreshMySoulPointFixedValue(18);
  EmptyText();
  Show(DozozBox, false);
  co_await engine::Seconds(1);
  co_await Fight(3);

  if (BattleManager* battle = Battle()) battle->m_eCurrentBattleState = NT::BattleGameState_Wait;
  // Recorded before the last message, so leaving at the popup does not lose the progress. Start
  // reads the same bit to choose between the maze and the bot battle.
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::MazeEnd);
  Show(ResultPopup, true);
  Show(DozozBox, true);
  EmptyText();
  // The create click raised this flag; left up, it could end the wait below without a new click.
  bClickAction = false;
  co_await Say(11);
  co_await engine::Until([this] { return bClickAction; });
  SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Lobby));
  // StartMazeTutorial refuses to open an overlay while this handle is live, so it is dropped. Find
  // makes no agent just for that.
  if (TutorialAgent* agent = TutorialAgent::Find()) agent->tutorialBattleUI.reset();
}

// The skip is recorded even when no scene change follows. StartMaze moves the step off None as it
// starts the lessons, so None outside the bot battle means they never began.
void TutorialBattleUI::OnClickTutorialSkip() {
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::SkipTutorial);
  // The bot battle has no maze step, and staying in it would leave only the panel on the screen.
  if (botBattle_ || curTutorialStep != eTutorialMaze::None)
    SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Lobby));
  if (TutorialAgent* agent = TutorialAgent::Find()) agent->tutorialBattleUI.reset();
}

engine::Routine TutorialBattleUI::Step_4() { co_await engine::NextFrame(); }
engine::Routine TutorialBattleUI::Step_5() { co_await engine::NextFrame(); }
engine::Routine TutorialBattleUI::Step_6() { co_await engine::NextFrame(); }
engine::Routine TutorialBattleUI::Step_7() { co_await engine::NextFrame(); }

// Waits for the soul gauge to fill, then speaks and points at it. The gauge size must be above 0,
// or 0 points of 0 would count as full and bring the hint too early; with a size of 100, 99 points
// keep waiting and 100 pass.
engine::Routine TutorialBattleUI::CheckSoulPoint() {
  co_await engine::Until([] {
    BattleManager* battle = Battle();
    const BattleUserInfo* me = battle ? battle->GetMyBattleUserInfo() : nullptr;
    return me && battle->SPGaugePoint > 0 && me->SoulPoint >= battle->SPGaugePoint;
  });
  co_await Say(21);
  if (BattleUI* screen = battleui.get(); screen && screen->MySoulPointGauge && screen->UICanvas)
    if (auto* highlight = UITargetTingImage.get())
      LayHighlightOnButton(*highlight, screen->MySoulPointGauge->GetObject(), screen->UICanvas->GetObject());
}

}  // namespace tavoril
