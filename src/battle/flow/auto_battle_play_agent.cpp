/*
 * Plays the card setup of a battle round for the player, as a component on the battle screen's
 * object. FixedUpdate starts one AutoBattle routine when a new round is waiting and its cards are
 * dealt; the routine then combines, places, upgrades and arranges cards step by step. Commands
 * that need an answer go through Request, which raises isCardCommnadWait and suspends until a
 * packet hook lowers it, so one command is answered before the next is sent. A change to the Play
 * state stops the run wherever it is.
 */
#include "battle/flow/auto_battle_play_agent.h"

#include <algorithm>

#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_handler_support.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/card_phase_hooks.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "scene/scene_change_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using TBL::E_CARDTYPE;

constexpr double kStartDelay = 1.5, kStepPause = 0.5, kEndDelay = 1;

BattleUI* Screen() { return BattleManager::Exists() ? BattleManager::Instance()->battleUI.get() : nullptr; }

bool Holds(const Slot* slot) { return slot && slot->m_CardInfo.IsValid(); }
bool Holds(const Slot* slot, E_CARDTYPE type) { return Holds(slot) && slot->m_CardInfo.m_eCardType == type; }

bool HasRoomForCharacter() {
  // With no check installed, room is assumed.
  return !CardPhaseHooks::CheckArrangement || CardPhaseHooks::CheckArrangement();
}

// Line 1 is nearest the own edge; co-op boards are shallower.
int32_t LineOfClass(int32_t classType, bool coop) {
  switch (classType) {
    case 1: return coop ? 2 : 3;
    case 3: return coop ? 2 : 4;
    case 4:
    case 6: return coop ? 1 : 2;
    default: return 1;
  }
}

}  // namespace

void AutoBattlePlayAgent::AddTo(BattleUI& screen) {
  if (!Of(screen)) screen.GetObject().AddComponent<AutoBattlePlayAgent>();
  // The mark is set even when the agent was already there, and RemoveFrom does not take it back.
  if (BattleManager::Exists()) BattleManager::Instance()->UsedAutoBattle = true;
}

void AutoBattlePlayAgent::RemoveFrom(BattleUI& screen) {
  AutoBattlePlayAgent* agent = Of(screen);
  if (!agent) return;
  // The running routine is stopped and a dragged card let go while the agent still exists.
  agent->ResetAutoProcess();
  engine::World::Current().Destroy(agent);
}

AutoBattlePlayAgent* AutoBattlePlayAgent::Of(BattleUI& screen) {
  AutoBattlePlayAgent* agent = screen.GetObject().GetComponent<AutoBattlePlayAgent>();
  // An agent already marked for destruction counts as gone, so AddTo right after RemoveFrom
  // attaches a new one instead of relying on the dying one.
  return agent && !agent->IsDestroying() ? agent : nullptr;
}

void AutoBattlePlayAgent::Start() {
  HookAnswers();
  IsReverseUser = NetworkManager::Instance()->BattleLocationType == NT::BattleLocationType_North;
  const BattleUI* screen = Screen();
  const int32_t total = screen ? screen->TotalWorldSlotCount : 0;
  const int32_t mine = screen ? screen->MyWorldSlotCount : 0;
  // The start is the cell at the player's own edge and the end is the farthest own cell. With 30
  // cells, 15 of them own, the north side runs from 29 down to 15 and the other side from 0 up to
  // 14.
  MyWorldSlotStartIndex = IsReverseUser ? total - 1 : 0;
  MyWorldSlotEndIndex = IsReverseUser ? total - mine : mine - 1;
  UsedUtilCardList.clear();
}

void AutoBattlePlayAgent::HookAnswers() {
  using BM = BattleManager;
  using battle_handlers::ForwardTo;
  using Answer = void (AutoBattlePlayAgent::*)(const ReceivedMessage&);
  // A reply that comes after the agent has gone runs the packet handler's own handler only.
  const auto hook = [self = GetHandle<AutoBattlePlayAgent>()](PacketId id, FunctionPtr own, Answer answer) {
    // The regular handler is passed along with the agent's answer, so the battle keeps receiving
    // these replies while the agent listens too.
    PacketHandler::Instance().SetAddPacketFunc(static_cast<int16_t>(id), std::move(own),
                                               [self, answer](const ReceivedMessage& message) {
                                                 if (AutoBattlePlayAgent* agent = self.get()) (agent->*answer)(message);
                                               });
  };
  hook(MessageTraits<NT::S2C_Battle_Zone_Card_Swap>::id, ForwardTo(&BM::RecvCardSwap),
       &AutoBattlePlayAgent::OnRecvBattleZoneCardSwap);
  hook(MessageTraits<NT::S2C_Battle_Zone_Card_Combine>::id, ForwardTo(&BM::RecvCardCombine),
       &AutoBattlePlayAgent::OnRecvBattleZoneCardCombine);
  hook(MessageTraits<NT::S2C_Battle_Zone_Card_AddSupport>::id, ForwardTo(&BM::RecvCardAddSupport),
       &AutoBattlePlayAgent::OnRecvBattleZoneCardAddSupport);
  hook(MessageTraits<NT::S2C_Battle_Zone_Change_State>::id, &BattleZoneHandlers::OnRecvBattleZoneChangeState,
       &AutoBattlePlayAgent::OnRecvBattleZoneChangeState);
  hook(MessageTraits<NT::S2C_Battle_Zone_Placement_UtilCard>::id, ForwardTo(&BM::RecvBattleZonePlacementUtilResult),
       &AutoBattlePlayAgent::OnRecvBattleZonePlacementUtilResult);
}

void AutoBattlePlayAgent::FixedUpdate() {
  if (!BattleManager::Exists()) return;
  const BattleManager& bm = *BattleManager::Instance();
  // The run starts only while the battle waits, the deck has arrived and its draw effect is over,
  // since the hand is read soon after. The round comparison allows one run per round, even if that
  // run was cut short.
  if (bm.m_eCurrentBattleState != NT::BattleGameState_Wait || !bm.m_bRecvRandomCardDeck ||
      !bm.m_bDrawCardEffectComplete || round == bm.m_iBattleRound || auto_.IsRunning() || bm.CompleteAutoProcess)
    return;
  auto_ = StartRoutine(AutoBattle());
}

void AutoBattlePlayAgent::ResetAutoProcess() {
  StopAllRoutines();
  auto_ = {};
  // While a scene is loading the drag manager is left alone.
  if (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading()) return;
  if (CardDragManager* drag = CardDragManager::Instance()) drag->ReleaseCard(false);
}

void AutoBattlePlayAgent::OnRecvBattleZoneCardSwap(const ReceivedMessage& message) {
  auto swap = battle_handlers::Read<NT::S2C_Battle_Zone_Card_Swap>(message);
  if (!swap) return;
  // A swap reply does more than release the wait: during ArrangementPosition it also keeps that
  // method's two lists in step with the board. Outside it the lists are normally empty optionals
  // and only the flag changes.
  const int32_t from = (*swap)->SrcCardSlotIndex(), to = (*swap)->DestCardSlotIndex();
  if (PositionCompleteList) PositionCompleteList->push_back(to);
  if (PositionList) {
    auto& list = *PositionList;
    // Both entries are looked up before either is written. Moving 7 to 12 turns {12, 7, 3} into
    // {7, 12, 3}; writing the first before searching for the second could find the entry just
    // changed and undo it.
    const auto src = std::find(list.begin(), list.end(), from);
    const auto dest = std::find(list.begin(), list.end(), to);
    if (src != list.end()) *src = to;
    if (dest != list.end()) *dest = from;
  }
  isCardCommnadWait = false;
}

// For these three answers the arrival alone matters: the steps read the slots again instead of the
// message.
void AutoBattlePlayAgent::OnRecvBattleZoneCardCombine(const ReceivedMessage&) { isCardCommnadWait = false; }
void AutoBattlePlayAgent::OnRecvBattleZoneCardAddSupport(const ReceivedMessage&) { isCardCommnadWait = false; }
void AutoBattlePlayAgent::OnRecvBattleZonePlacementUtilResult(const ReceivedMessage&) { isCardCommnadWait = false; }

void AutoBattlePlayAgent::OnRecvBattleZoneChangeState(const ReceivedMessage& message) {
  auto change = battle_handlers::Read<NT::S2C_Battle_Zone_Change_State>(message);
  // Only the change to Play ends the run, and only if one is active; other states leave the
  // routine waiting.
  if (!change || (*change)->State() != NT::BattleGameState_Play || !auto_.IsRunning()) return;
  // The wait flag stays: every request sets it again right before it waits.
  StopAllRoutines();
  auto_ = {};
}

std::vector<int32_t> AutoBattlePlayAgent::OwnCells() const {
  std::vector<int32_t> cells;
  // Cells are listed from the player's own edge outwards on both sides, so the north side counts
  // down: 29, 28, 27 and so on. FirstOwnCell therefore prefers cells near the own edge.
  const int32_t d = IsReverseUser ? -1 : 1;
  for (int32_t c = MyWorldSlotStartIndex; d > 0 ? c <= MyWorldSlotEndIndex : c >= MyWorldSlotEndIndex; c += d)
    cells.push_back(c);
  return cells;
}

Slot* AutoBattlePlayAgent::Hand(int32_t index) const {
  // An index outside the hand gives null, which Holds accepts, so callers can test both at once.
  if (index < 0 || static_cast<size_t>(index) >= AutoSlot.size()) return nullptr;
  return AutoSlot[static_cast<size_t>(index)].get();
}

Slot* AutoBattlePlayAgent::Board(int32_t cell) const {
  BattleUI* screen = Screen();
  if (!screen || cell < 0 || static_cast<size_t>(cell) >= screen->UIWorldSlotList.size()) return nullptr;
  return screen->UIWorldSlotList[static_cast<size_t>(cell)].get();
}

Slot* AutoBattlePlayAgent::FirstOwnCell(const std::function<bool(const Slot&)>& pick) const {
  // A cell in the range is offered to the filter only if its slot exists and belongs to the
  // player.
  for (int32_t cell : OwnCells())
    if (Slot* slot = Board(cell); slot && slot->IsMyBattleSlot() && pick(*slot)) return slot;
  return nullptr;
}

Slot* AutoBattlePlayAgent::LaterCombinableHand(int32_t index) const {
  const Slot* from = Hand(index);
  if (!Holds(from)) return nullptr;
  // The search starts behind the given index, so each pair of hand cards is looked at once per
  // pass.
  for (int32_t j = index + 1; static_cast<size_t>(j) < AutoSlot.size(); ++j)
    if (Slot* other = Hand(j); Holds(other) && from->m_CardInfo.IsEnableCombine(&other->m_CardInfo)) return other;
  return nullptr;
}

int32_t AutoBattlePlayAgent::CheckIndex(int32_t slotIndex) const {
  // Moves a wanted cell aside when an earlier card has already settled there. It tries one step
  // outwards, one step back, then two steps outwards: on the south side, with 7 and 8 settled, a
  // wish for 7 becomes 6, and with 6 settled as well it becomes 9.
  if (!PositionCompleteList || PositionCompleteList->empty()) return slotIndex;
  const auto settled = [this](int32_t c) {
    return std::find(PositionCompleteList->begin(), PositionCompleteList->end(), c) != PositionCompleteList->end();
  };
  if (!settled(slotIndex)) return slotIndex;
  const int32_t d = IsReverseUser ? -1 : 1;
  for (int32_t next : {slotIndex + d, slotIndex - d, slotIndex + 2 * d})
    if (!settled(next)) return next;
  return slotIndex - 2 * d;
}

int32_t AutoBattlePlayAgent::WantedCell(int32_t line, int32_t columns, int32_t totalCells) const {
  const int32_t fromOwnEdge = (line - 1) * columns + columns / 2;
  return IsReverseUser ? totalCells - 1 - fromOwnEdge : fromOwnEdge;
}

engine::Routine AutoBattlePlayAgent::WaitCommand() {
  while (true) {
    // The flag is sampled before the frame passes, so once the answer has come one further frame
    // goes by before the caller continues and reads the slots.
    const bool waiting = isCardCommnadWait;
    co_await engine::NextFrame();
    if (!waiting) co_return;
  }
}

engine::Routine AutoBattlePlayAgent::Request(std::function<void()> send) {
  // The flag must go up before sending; raised afterwards, it could overwrite an answer that
  // arrived during the call, and the routine would wait for one that had already come.
  isCardCommnadWait = true;
  send();
  // isUpdateCard asks the repeating loops for another pass, while IsProcessAutoPlay asks
  // AutoBattle for a pause after the step.
  isUpdateCard = IsProcessAutoPlay = true;
  co_await WaitCommand();
}

engine::Routine AutoBattlePlayAgent::AutoBattle() {
  // Taking the round first is what keeps FixedUpdate from starting a second run in it, should this
  // one be stopped halfway.
  round = BattleManager::Instance()->m_iBattleRound;
  if (BattleUI* screen = Screen()) AutoSlot = screen->UISlotList;
  co_await engine::Seconds(kStartDelay);

  using Step = engine::Routine (AutoBattlePlayAgent::*)();
  // The order matters: combining frees slots before cards are placed, stronger cards replace
  // weaker ones next, and only then is the final set arranged.
  for (Step step : {&AutoBattlePlayAgent::Combine, &AutoBattlePlayAgent::Combine, &AutoBattlePlayAgent::EmptySwap,
                    &AutoBattlePlayAgent::HighGradeSwap, &AutoBattlePlayAgent::ArrangementPosition,
                    &AutoBattlePlayAgent::ProcessUtilCard}) {
    // Cleared before each step, so a step that sent nothing adds no pause.
    IsProcessAutoPlay = false;
    co_await (this->*step)();
    if (IsProcessAutoPlay) co_await engine::Seconds(kStepPause);
  }
  const BattleRoundType type = BattleManager::Exists() ? BattleManager::Instance()->m_eCurrentRoundType : BattleRoundType::Normal;
  // Support cards other than upgrades are spent only in Hard and Boss rounds. The flag tested
  // below still belongs to the util step, so a util card played there is followed by two pauses,
  // one second in all.
  if (type == BattleRoundType::Hard || type == BattleRoundType::Boss) {
    if (IsProcessAutoPlay) co_await engine::Seconds(kStepPause);
    IsProcessAutoPlay = false;
    co_await SupportCard();
  }
  co_await engine::Seconds(kEndDelay);

  if (BattleUI* screen = Screen()) screen->SetToggleCardSetupTimerSkip();
  ResetAutoProcess();  // this routine is stopped too, but runs to its end from here
  if (BattleManager::Exists()) BattleManager::Instance()->CompleteAutoProcess = true;
}

engine::Routine AutoBattlePlayAgent::Combine() {
  const auto hand = static_cast<int32_t>(AutoSlot.size());
  do {
    // Each loop repeats until a full pass sends no request, because a merged card may now match
    // one that the pass had already gone by.
    isUpdateCard = false;
    for (int32_t i = 0; i < hand; ++i) co_await CombinCard(i);
  } while (isUpdateCard);
  do {
    isUpdateCard = false;
    for (int32_t cell : OwnCells()) co_await CombinBattleSlotCard(cell, MyWorldSlotEndIndex);
  } while (isUpdateCard);
  do {
    isUpdateCard = false;
    for (int32_t i = 0; i < hand; ++i) co_await CombineSupportCard(i);
  } while (isUpdateCard);
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::CombinCard(int32_t index) {
  CardDragManager* drag = CardDragManager::Instance();
  Slot* h = Hand(index);
  if (drag && Holds(h)) {
    // Support cards skip the board here; their upgrades are handled by CombineSupportCard. They
    // can still merge with a later card in the hand.
    if (h->m_CardInfo.m_eCardType != E_CARDTYPE::Support) {
      Slot* onBoard = FirstOwnCell([h](const Slot& s) { return h->m_CardInfo.IsEnableCombine(&s.m_CardInfo); });
      if (onBoard) co_await Request([drag, h, onBoard] { drag->Combine(h, onBoard); });
      // The request above may have used up this card, so the slot is fetched again, and
      // LaterCombinableHand finds nothing if it is now empty.
      h = Hand(index);
    }
    if (Slot* later = LaterCombinableHand(index))
      co_await Request([drag, h, later] { drag->Combine(h, later); });
  }
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::CombinBattleSlotCard(int32_t index, int32_t EndIndex) {
  CardDragManager* drag = CardDragManager::Instance();
  Slot* from = Board(index);
  if (drag && Holds(from) && from->IsMyBattleSlot()) {
    const int32_t d = IsReverseUser ? -1 : 1;
    for (int32_t cell = index + d; d > 0 ? cell <= EndIndex : cell >= EndIndex; cell += d) {
      Slot* onto = Board(cell);
      if (!Holds(onto) || !onto->IsMyBattleSlot() || !from->m_CardInfo.IsEnableCombine(&onto->m_CardInfo)) continue;
      co_await Request([drag, from, onto] { drag->Combine(from, onto); });
      // One merge per call: the card has left this slot, so going on would compare an empty one.
      break;
    }
  }
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::CombineSupportCard(int32_t index) {
  CardDragManager* drag = CardDragManager::Instance();
  Slot* support = Hand(index);
  auto row = Holds(support, E_CARDTYPE::Support) ? TBL::CARDDATA_TABLE::FindById(support->m_CardInfo.m_iCardID)
                                                 : TBL::CARDDATA_TABLE::RowPtr{};
  // Only character upgrades are used here; UseSupportCard takes the other kinds. An upgrade goes
  // to the first hand character of its own grade, or failing that to the board.
  if (drag && row && row->SupportType == TBL::E_SUPPORTTYPE::CharacterUpgrade) {
    for (int32_t j = 0; static_cast<size_t>(j) < AutoSlot.size(); ++j) {
      Slot* target = Hand(j);
      if (j == index || !Holds(target, E_CARDTYPE::Character) ||
          target->m_CardInfo.m_iCardGrade != support->m_CardInfo.m_iCardGrade)
        continue;
      co_await Request([drag, support, target] { drag->SupportCombine(support, target); });
      break;
    }
    // An added card has left the hand slot by now, and its grade reads 0.
    const int32_t grade = support->m_CardInfo.m_iCardGrade;
    Slot* onBoard = FirstOwnCell([grade](const Slot& s) { return Holds(&s) && s.m_CardInfo.m_iCardGrade == grade; });
    if (onBoard) co_await Request([drag, support, onBoard] { drag->SupportCombine(support, onBoard); });
  }
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::EmptySwap() {
  for (int32_t i = 0; static_cast<size_t>(i) < AutoSlot.size(); ++i) {
    // Room is checked again before each card, because the previous swap may have filled the last
    // place.
    if (!HasRoomForCharacter()) co_return;
    co_await SwapCard(i);
  }
}

engine::Routine AutoBattlePlayAgent::SwapCard(int32_t index) {
  CardDragManager* drag = CardDragManager::Instance();
  Slot* h = Hand(index);
  if (drag && Holds(h, E_CARDTYPE::Character))
    if (Slot* empty = FirstOwnCell([](const Slot& s) { return !Holds(&s); }))
      co_await Request([drag, h, empty] { drag->SwapCard(h, empty); });
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::HighGradeSwap() {
  do {
    isUpdateCard = false;
    for (int32_t i = 0; static_cast<size_t>(i) < AutoSlot.size(); ++i) {
      CardDragManager* drag = CardDragManager::Instance();
      Slot* h = Hand(i);
      if (drag && Holds(h, E_CARDTYPE::Character)) {
        const int32_t grade = h->m_CardInfo.m_iCardGrade;
        // The grade must be strictly lower. If equal grades qualified, two such cards would trade
        // places in every pass and the outer loop would not end.
        if (Slot* weaker = FirstOwnCell([grade](const Slot& s) { return Holds(&s) && s.m_CardInfo.m_iCardGrade < grade; }))
          co_await Request([drag, h, weaker] { drag->SwapCard(h, weaker); });
      }
      co_await engine::NextFrame();
    }
  } while (isUpdateCard);
}

engine::Routine AutoBattlePlayAgent::ArrangementPosition() {
  // Starting with fresh lists also drops entries left by a run that was stopped in the middle of
  // arranging. Cards are handled from the highest grade down, so the strongest get their wanted
  // cells and later ones give way through CheckIndex.
  PositionCompleteList.emplace();
  std::vector<Slot*> collected;
  for (int32_t cell : OwnCells())
    if (Slot* slot = Board(cell)) {
      // The cell is noted in the slot so that it can still be read after the slots have been
      // sorted by grade.
      slot->index = cell;
      if (Holds(slot) && slot->IsMyBattleSlot()) collected.push_back(slot);
    }
  co_await engine::NextFrame();
  // Equal grades keep the scan order, so that a setup places the same way every time.
  std::stable_sort(collected.begin(), collected.end(),
                   [](const Slot* a, const Slot* b) { return a->m_CardInfo.m_iCardGrade > b->m_CardInfo.m_iCardGrade; });
  co_await engine::NextFrame();
  PositionList.emplace();
  for (const Slot* slot : collected) PositionList->push_back(slot->index);
  co_await engine::NextFrame();

  isUpdateCard = false;
  const auto zone = NetworkManager::Instance()->BattleZoneType;
  const bool coop = zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
  const BattleUI* screen = Screen();
  const int32_t total = screen ? screen->TotalWorldSlotCount : 0;
  const int32_t columns = GridManager::Instance()->Columns();
  // The loop goes by index and reads the cell anew each turn, since swap replies rewrite entries
  // while the routine is suspended. A card pushed aside by an earlier swap is thus found at its
  // new cell.
  for (size_t k = 0; k < PositionList->size(); ++k) {
    const int32_t cell = (*PositionList)[k];
    Slot* from = Board(cell);
    const auto row = from ? TBL::CARDDATA_TABLE::FindById(from->m_CardInfo.m_iCardID) : TBL::CARDDATA_TABLE::RowPtr{};
    const int32_t line = LineOfClass(row ? row->CardClassType : 0, coop);
    const int32_t wanted = CheckIndex(WantedCell(line, columns, total));
    isCardCommnadWait = true;
    if (wanted == cell) {
      // A card already in place causes no swap and so no reply; its cell has to be settled by
      // hand. For moved cards the reply adds the cell.
      PositionCompleteList->push_back(wanted);
      co_await engine::NextFrame();
      continue;
    }
    CardDragManager* drag = CardDragManager::Instance();
    Slot* onto = Board(wanted);
    co_await Request([drag, from, onto] {
      if (drag) drag->SwapCard(from, onto);
    });
  }
  // Without the lists, later swap replies go back to releasing the wait only.
  PositionList.reset();
  PositionCompleteList.reset();
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::ProcessUtilCard() {
  // Cleared for each run, so every util card ID is played at most once per run, even if the hand
  // holds two copies.
  UsedUtilCardList.clear();
  isUpdateCard = false;
  for (int32_t i = 0; static_cast<size_t>(i) < AutoSlot.size(); ++i) co_await UseUtilCard(i);
}

engine::Routine AutoBattlePlayAgent::UseUtilCard(int32_t index) {
  Slot* util = Hand(index);
  if (Holds(util, E_CARDTYPE::Util)) {
    const int32_t id = util->m_CardInfo.m_iCardID;
    const bool used = std::find(UsedUtilCardList.begin(), UsedUtilCardList.end(), id) != UsedUtilCardList.end();
    if (!used && TBL::CARDDATA_TABLE::FindById(id)) {
      UsedUtilCardList.push_back(id);
      const int32_t slotIndex = util->SlotIndex;
      co_await Request([slotIndex] {
        NetworkManager::Instance()->SendBattleZonePlacementUtil(NT::CardSlotType_Deck, slotIndex, kUtilPositionIndex);
      });
    }
  }
  co_await engine::NextFrame();
}

engine::Routine AutoBattlePlayAgent::SupportCard() {
  isUpdateCard = false;
  const BattleUI* screen = Screen();
  // With nothing on the board there is no target to draw, and the range drawn in UseSupportCard
  // would be empty.
  if (!screen || screen->GetArrangement() == 0) co_return;
  for (int32_t i = 0; static_cast<size_t>(i) < AutoSlot.size(); ++i) co_await UseSupportCard(i);
}

engine::Routine AutoBattlePlayAgent::UseSupportCard(int32_t index) {
  CardDragManager* drag = CardDragManager::Instance();
  Slot* support = Hand(index);
  auto row = Holds(support, E_CARDTYPE::Support) ? TBL::CARDDATA_TABLE::FindById(support->m_CardInfo.m_iCardID)
                                                 : TBL::CARDDATA_TABLE::RowPtr{};
  const BattleUI* screen = Screen();
  if (drag && row && screen && row->SupportType != TBL::E_SUPPORTTYPE::CharacterUpgrade) {
    const int32_t count = screen->GetArrangement();
    // The fight's own stream, so the pick follows the battle's seed.
    engine::RandomStream* stream =
        stream_ ? stream_ : BattleManager::Exists() ? &BattleManager::Instance()->BattleRandom() : nullptr;
    int32_t n = stream ? stream->Range(1, count + 1) : engine::Random::Range(1, count + 1);
    // Counts down over the occupied own cells and picks the one that brings n to 0: with n = 3
    // that is the third card. Holds is tested first so that empty cells do not use up the count.
    Slot* target = FirstOwnCell([&n](const Slot& s) { return Holds(&s) && --n == 0; });
    if (target) co_await Request([drag, support, target] { drag->SupportCombine(support, target); });
  }
  co_await engine::NextFrame();
}

}  // namespace tavoril
