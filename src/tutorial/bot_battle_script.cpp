// The tutorial battle against the bot, with the agent in the server's place: it queues the state
// changes a server would send, deals cards from the player's deck, fields the bot's pieces,
// creates every character for the client-run fight and takes the bot's energy at each round end
// until it runs out. The player's energy is never touched, so the battle cannot be lost.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/battle_character.h"
#include "battle/field/fight/battle_ai_process.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_state_command_info.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "tutorial/tutorial_agent.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The name and class go to the versus intro in StartWait; the player's side is shown with the same
// class number, so the intro does not depend on the player's real class.
constexpr const char* kBotName = "튜토리얼봇";
constexpr int32_t kBotClass = 1;
constexpr int32_t kFirstDealCharacters = 3;  // then one card of any kind
constexpr int32_t kFirstDealEnemyCards = 4;
constexpr int32_t kRoundDealCards = 3;
// RoundStart uses the piece number as an index into EnemyPos and EnemyList, so a higher cap needs
// at least that many entries in both.
constexpr int32_t kMaxBotPieces = 4;
// From this round on the bot fields as many pieces as the player, not one fewer.
constexpr int32_t kFullBotRound = 4;
// kFirstRoundDelay counts from the end of loading and includes kIntroDelay, so it must not be the
// smaller of the two. With these values the intro plays at 0.5 s, the first deal comes at 3 s and
// RoundWait takes over at 13 s.
constexpr float kIntroDelay = 0.5f, kFirstRoundDelay = 3, kFirstCardPhaseDelay = 10, kCardPhaseDelay = 4;
constexpr float kSwapSettle = 0.3f;

// Round and wait time stay 0 for the states that start no card phase; only the two Wait calls, in
// StartWait and RoundEndEffect, pass them.
void QueueState(BattleManager& bm, NT::BattleGameState state, int32_t round = 0, int32_t waitTime = 0) {
  auto info = std::make_unique<BattleStateCommandInfo>(state, false);
  info->m_iCurrentRound = round;
  info->m_iWaitTime = waitTime;
  bm.AddBattleStateCommandInfo(std::move(info));
}

// The k-th card goes to the k-th slot, or is lost (-1) when the slots have run out. A deal with
// no card still comes as a draw, so that the card phase runs.
void QueueDeal(BattleManager& bm, int32_t round, const std::vector<CardInfo>& cards,
               const std::vector<int32_t>& slots, int32_t enemyDeckCount) {
  // A deal travels as a second Wait command, queued after the one that carries the round number
  // and the card time.
  auto info = std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Wait, false);
  info->m_iEnemyDeckSlotCardCount = enemyDeckCount;
  info->m_RandomCardInfo = std::make_unique<RandomBattleCard>();
  std::string dealt;
  // With three cards and free slots {1, 3}, the cards get slots 1, 3 and -1, and the log calls the
  // last one lost.
  for (size_t k = 0; k < cards.size(); ++k) {
    CardInfo card = cards[k];
    card.ServerSlotIndex = k < slots.size() ? slots[k] : -1;
    info->AddRandomCard(&card, false);
    if (!dealt.empty()) dealt += ", ";
    dealt += card.ServerSlotIndex < 0 ? fmt::format("{} lost", card.m_iCardID)
                                      : fmt::format("{} to hand {}", card.m_iCardID, card.ServerSlotIndex);
  }
  engine::log::Info("bot battle: round {} deal: {}", round, dealt.empty() ? "nothing" : dealt);
  bm.AddBattleStateCommandInfo(std::move(info));
}

// Asks IsInstancing first, so that a missing scene manager counts as "not loading" and the battle
// can begin.
bool SceneLoading() {
  return SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading();
}

int32_t MyUAID() { return NetworkManager::Instance()->AccountUID; }

// RoundWait calls this right before RoundStart, so a card still held by the player is let go
// before the board is counted.
void ReleaseDraggedCard() {
  if (CardDragManager* drag = CardDragManager::Instance()) drag->ReleaseCard(false);
}

// Waits until a routine started on another host has ended (at once when it could not start).
engine::Routine Finished(engine::RoutineHandle routine) {
  while (routine.IsRunning()) co_await engine::NextFrame();
}

// The cast cuts the fraction off: a stat of 99.9 becomes 99.
int32_t StatValue(const BattleCharacter& c, CharacterStat stat) {
  return static_cast<int32_t>(c.GetCharacterStatValue(stat));
}

}  // namespace

// Gives null once the battle is gone or being destroyed. The pointer holds only until the next
// co_await, which is why the routines ask again after their waits instead of keeping it.
BattleManager* TutorialAgent::Battle() const {
  BattleManager* bm = battle_.get();
  return bm && !bm->IsDestroying() ? bm : nullptr;
}

// Stops the agent's routines first, or one left from an earlier battle would go on queueing states
// into this one. The round stays 0 until StartWait has queued round 1.
void TutorialAgent::StartPVPTutorial() {
  StopAllRoutines();
  battle_ = engine::HandleOf(BattleManager::Instance());
  CurRound = 0;
  StartRoutine(StartWait());
}

// Draws from the player's current deck and puts nothing aside, so the same card can come up
// several times in one deal. Entries with an id of 0 or less are passed over.
std::optional<CardInfo> TutorialAgent::RandomCard(bool Character) {
  std::vector<const CardDataInfo*> deck;
  if (auto cards = UserInfoManager::Instance()->GetCurDeckCardList())
    for (const auto& card : *cards)
      if (card && card->CardID > 0) deck.push_back(card.get());
  // Callers leave a missing card out, so an empty deck gives a shorter or empty deal and the round
  // still runs.
  if (deck.empty()) {
    engine::log::Warn("bot battle: the current deck holds no card to deal");
    return std::nullopt;
  }
  std::vector<const CardDataInfo*> pool;
  if (Character)
    std::ranges::copy_if(deck, std::back_inserter(pool),
                         [](const CardDataInfo* c) { return c->CardType == TBL::E_CARDTYPE::Character; });
  // The pool is empty either because any card was asked for or because the deck has no Character
  // card; both cases draw from the whole deck.
  if (pool.empty()) {
    if (Character)
      engine::log::Warn("bot battle: the current deck holds no Character card; any card is dealt");
    pool = std::move(deck);
  }
  // The index must stay below the pool size, so this relies on Range leaving out its upper bound:
  // a pool of 5 needs 0 to 4.
  const CardDataInfo& pick =
      *pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  // The level is that of the deck entry, so a card levelled up by the player is dealt at its new
  // level.
  return CardInfo(pick.CardID, 1, pick.Level, pick.CardType);
}

// Opens the battle once: intro, round 1, first deal, then RoundWait. Later rounds are opened by
// RoundEndEffect.
engine::Routine TutorialAgent::StartWait() {
  while (SceneLoading()) co_await engine::NextFrame();
  co_await engine::Seconds(kIntroDelay);
  BattleManager* bm = Battle();
  if (!bm) co_return;
  // Without the battle screen only the intro is left out; the round is queued all the same.
  if (BattleUI* ui = bm->battleUI.get()) {
    const BattleUserInfo* me = bm->GetMyBattleUserInfo();
    ui->PlayVersusEffect_PVP(me ? me->NickName : std::string(), "", kBotClass, kBotName, "", kBotClass);
  }
  // The intro delay has already passed, so 3 - 0.5 = 2.5 seconds remain.
  co_await engine::Seconds(kFirstRoundDelay - kIntroDelay);
  if (!(bm = Battle())) co_return;
  QueueState(*bm, NT::BattleGameState_Wait, 1, kCardPhaseSeconds);
  CurRound = 1;
  std::vector<CardInfo> cards;
  // The loop runs four times: k = 0, 1 and 2 ask for Character cards, k = 3 for any card. This
  // gives the player something to field in round 1.
  for (int32_t k = 0; k <= kFirstDealCharacters; ++k)
    if (auto card = RandomCard(k < kFirstDealCharacters)) cards.push_back(*card);
  // The slots are fixed because the hand is taken to be empty in round 1; later deals look for the
  // free ones.
  QueueDeal(*bm, CurRound, cards, {0, 1, 2, 3}, kFirstDealEnemyCards);
  // RoundWait reads a WaitTime of 0 or less as the end of the card phase, so the queued Wait state
  // needs time to be taken up before the polling starts.
  co_await engine::Seconds(kFirstCardPhaseDelay);
  if (Battle()) co_await RoundWait();
}

// Polls once a frame until the card time runs out or a skip is asked for, and ends quietly when
// the battle is gone. RoundStart is started as a routine of its own, not awaited, so the waiting
// routine and its caller end here.
engine::Routine TutorialAgent::RoundWait() {
  while (BattleManager* bm = Battle()) {
    if (skip) {
      // Cleared before the round starts, so one skip ends one card phase.
      skip = false;
      ReleaseDraggedCard();
      StartRoutine(RoundStart());
      co_return;
    }
    if (bm->WaitTime <= 0) {
      ReleaseDraggedCard();
      StartRoutine(RoundStart());
      // A skip set during the two calls above must not carry over and cut the next card phase
      // short.
      skip = false;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// Turns the board into a fight: clears the bot's old cards, makes sure the player has a piece if
// possible, fields the bot, creates both sides' characters and only then queues Play. Without a
// battle screen it does nothing, as the slots are the only record of the board.
engine::Routine TutorialAgent::RoundStart() {
  BattleManager* bm = Battle();
  BattleUI* ui = bm ? bm->battleUI.get() : nullptr;
  if (!ui) co_return;
  int32_t mine = 0;
  for (const auto& handle : ui->UIWorldSlotList)
    if (Slot* slot = handle.get()) {
      // Empties the slots of the bot's cards from the last round, since the new number of pieces
      // may be smaller and would leave old ones standing.
      if (slot->IsEnemyBattleSlot()) slot->m_CardInfo.m_iCardID = -1;
      if (slot->IsMyBattleSlot() && slot->m_CardInfo.IsValid()) ++mine;
    }
  // One piece is the answer for a player with no piece or a single one; only two or more change
  // it.
  int32_t pieces = 1;
  // An empty board gets the first Character card of the hand, moved to the first board slot. If
  // there is none, the fight starts with the bot's piece alone.
  if (mine == 0) {
    Slot* hand = nullptr;
    for (const auto& handle : ui->UISlotList)
      if (Slot* slot = handle.get();
          slot && slot->m_CardInfo.IsValid() && slot->m_CardInfo.m_eCardType == TBL::E_CARDTYPE::Character) {
        hand = slot;
        break;
      }
    Slot* board = ui->UIWorldSlotList.empty() ? nullptr : ui->UIWorldSlotList.front().get();
    CardDragManager* drag = CardDragManager::Instance();
    if (hand && board && drag) {
      drag->SwapCard(hand, board);
      co_await engine::Seconds(kSwapSettle);
      // The battle or its screen may have gone during the wait, so both pointers are fetched again
      // before the slots are used.
      if (!(bm = Battle()) || !(ui = bm->battleUI.get())) co_return;
    } else {
      engine::log::Info("bot battle: round {}: no Character card to put on the empty board", CurRound);
    }
  } else if (mine >= 2) {
    // Three player pieces give 3 - 1 = 2 bot pieces in round 2 but 3 in round 4; six pieces in
    // round 5 are capped at 4.
    pieces = std::min(mine - (CurRound < kFullBotRound ? 1 : 0), kMaxBotPieces);
  }
  // One counter serves both sides, so ids do not repeat within a round: two bot pieces take 0 and
  // 1 and the player's begin at 2. A bot piece whose cell has no slot uses up no id.
  int32_t battleID = 0;
  for (int32_t i = 0; i < pieces; ++i) {
    Slot* slot = nullptr;
    // The cast turns a negative cell into a huge number, so the one bounds check catches it as
    // well.
    if (const auto cell = static_cast<size_t>(EnemyPos[static_cast<size_t>(i)]);
        cell < ui->UIWorldSlotList.size())
      slot = ui->UIWorldSlotList[cell].get();
    if (!slot) continue;
    // The card must be in the slot before CreateCharacter, which reads card, cell and side from
    // the slot.
    slot->m_CardInfo = CardInfo(EnemyList[static_cast<size_t>(i)], 1, 1, TBL::E_CARDTYPE::Character);
    slot->RefreshCard(false);
    CreateCharacter(battleID++, *slot);
  }
  // Reads the board after the swap above, so a card placed for the player is fielded too.
  for (const auto& handle : ui->UIWorldSlotList)
    if (Slot* slot = handle.get(); slot && slot->IsMyBattleSlot() && slot->m_CardInfo.IsValid())
      CreateCharacter(battleID++, *slot);
  QueueState(*bm, NT::BattleGameState_Play);
  bm->m_bEnablePVEAIProcess = true;
}

// Builds one fighter from the card in a slot; the slot's side decides team, strength and facing.
// Side and cell are set before the battle data is initialized, HP and SP after it.
void TutorialAgent::CreateCharacter(int32_t battleID, Slot& cardSlot) {
  BattleManager* bm = Battle();
  if (!bm) return;
  const CardInfo card = cardSlot.m_CardInfo;
  const int32_t cell = cardSlot.SlotIndex;
  const bool bot = cardSlot.IsEnemyBattleSlot();
  const char* side = bot ? "bot" : "player";
  const std::optional<engine::Vec3> at = GridManager::Instance()->GetBattleZoneCellPosition(cell);
  BattleCharacter* c = bm->CreateCharacter(battleID, card.m_iCardID, card.m_iCardGrade, card.m_iCardLevel);
  // Nothing is created for this card and the round goes on without it; its battle id stays spent.
  if (!c) {
    engine::log::Warn("bot battle: round {} {} card {} on cell {} makes no character", CurRound, side,
                      card.m_iCardID, cell);
    return;
  }
  c->Enemy = bot;
  c->TeamType = bot ? NT::BattleTeamType_Blue : NT::BattleTeamType_Red;
  c->BattleAllianceType = bot ? AllianceType::Enemy : AllianceType::Mine;
  c->CurrentGridIndex = cell;
  c->InitializeBattleData();
  c->SetTarget(nullptr, false);
  // The client runs this fight: every character decides for itself.
  if (!c->BattleAIProcess()) c->SetBattleAIProcess(std::make_unique<BattleAIProcess>());
  if (bot) {
    // The bot's attack is scaled by kBotAttackFactor, while the player's pieces get a plain 1.0
    // below.
    c->SetActivePVEAIProcess(true, card.m_iCardID, card.m_iCardGrade, card.m_iCardLevel, kBotAttackFactor);
    c->GetObject().SetActive(true);
    c->GetObject().SetRotation(engine::Quat::Euler(0, 180, 0));
    // The factor is applied before the cast, so the fraction is cut only once: a factor of 0.5 on
    // 101 would give 50.
    c->MaxHP = c->HP =
        static_cast<int32_t>(kBotHealthFactor * c->GetCharacterStatValue(CharacterStat::MaxHP));
  } else {
    // Cleared because the loop below appends: support cards already on the character would
    // otherwise count again.
    c->SupportCards.clear();
    c->SetActivePVEAIProcess(true, card.m_iCardID, card.m_iCardGrade, card.m_iCardLevel, 1.0f);
    if (cardSlot.SupportCard)
      for (const auto& [id, support] : *cardSlot.SupportCard)
        c->SupportCards.emplace_back(support.m_iCardID, support.m_iCardGrade, support.m_iCardLevel,
                                     TBL::E_CARDTYPE::Support);
    c->MaxHP = c->HP = StatValue(*c, CharacterStat::MaxHP);
  }
  c->RefreshCharacterHP(c->HP, c->MaxHP, 0);
  c->MaxSP = StatValue(*c, CharacterStat::MaxSP);
  c->SP = StatValue(*c, CharacterStat::StartSP);
  c->RefreshCharacterSP(c->SP, c->MaxSP);
  c->UpdateAttackSpeed();
  // Runs after the support list, HP and SP are filled in, so the hook finds a complete character.
  // Bot pieces carry no support cards.
  if (!bot && bm->hooks.SetApplySupportCard) bm->hooks.SetApplySupportCard(*c);
  // A cell without a known position leaves the character where it was created.
  if (at) c->GetObject().SetPosition(*at);
  bm->PlaySummonEffect(*c);
  engine::log::Info("bot battle: round {} {} places {} on cell {} as character {}", CurRound, side,
                    card.m_iCardID, cell, battleID);
}

// Takes the bot's energy at once and leaves the show to RoundEndEffect. The result type is only
// logged and passed on: the damage is the same whether the player won or lost the round.
void TutorialAgent::RoundEnd(NT::BattleResultType resultType, bool perfectWin) {
  BattleManager* bm = Battle();
  if (!bm) return;
  if (perfectWin) ++PerfectWin;
  if (BattleUI* ui = bm->battleUI.get())
    for (const auto& handle : ui->UIWorldSlotList)
      if (Slot* slot = handle.get()) {
        // Support cards last one round; the cards on the board stay.
        slot->SupportCard.reset();
        slot->RefreshCard(false);
      }
  // Rounds 3, 6, 9 and so on are battle rounds, the ones where soul charges add damage.
  const bool battleRound = CurRound % 3 == 0;
  const BattleUserInfo* me = bm->GetMyBattleUserInfo();
  const int32_t charged = me ? me->ChargedSoulPoint : 0;
  // Two charges add twice kDamagePerCharge in a battle round and nothing in another. The charges
  // must be read here, before RoundEndEffect sets them to 0.
  const int32_t damage = battleRound ? kBattleRoundDamage + kDamagePerCharge * charged : kRoundDamage;
  BattleUserInfo* enemy = bm->GetAnotherBattleUserInfo();
  // Energy may drop below 0, so the end of the battle is tested with "0 or less".
  if (enemy) enemy->Energy -= damage;
  engine::log::Info("bot battle: round {} over, {}{}: the bot takes {}{}, energy {}/{}", CurRound,
                    NT::EnumNameBattleResultType(resultType), perfectWin ? " (perfect)" : "", damage,
                    battleRound ? fmt::format(" with {} charges", charged) : "", enemy ? enemy->Energy : 0,
                    enemy ? enemy->MaxEnergy : 0);
  StartRoutine(RoundEndEffect(resultType, damage, battleRound));
}

// Shows the round's result, pays the soul points, then either ends the battle or opens the next
// round. The damage comes as an argument because the charges it was worked out from are cleared
// here.
engine::Routine TutorialAgent::RoundEndEffect(NT::BattleResultType resultType, int32_t damage,
                                              bool battleRound) {
  co_await engine::Seconds(1);
  BattleManager* bm = Battle();
  if (!bm) co_return;
  // Charges are spent only in a battle round, so one made in round 2 is kept for round 3. In other
  // rounds the effect gets 0.
  int32_t charged = 0;
  if (BattleUserInfo* me = bm->GetMyBattleUserInfo(); me && battleRound) {
    charged = me->ChargedSoulPoint;
    me->ChargedSoulPoint = 0;
  }
  // The effect runs on the battle manager, so the agent watches its handle until it has ended.
  co_await Finished(
      bm->StartRoutine(bm->ResultEffect(resultType, battleRound, 0, charged, damage, 0, battleRound)));
  co_await engine::Seconds(2);
  if (!(bm = Battle())) co_return;
  QueueState(*bm, NT::BattleGameState_RoundEnd);
  bm->AddBattleUserSoulPoint(MyUAID(), bm->SPGaugePoint, false);
  if (const BattleUserInfo* me = bm->GetMyBattleUserInfo())
    engine::log::Info("bot battle: round {} gives the player {} soul points, now {}", CurRound,
                      bm->SPGaugePoint, me->SoulPoint);
  co_await engine::Seconds(1);
  if (!(bm = Battle())) co_return;
  const BattleUserInfo* enemy = bm->GetAnotherBattleUserInfo();
  // A missing opponent counts as beaten, which keeps the tutorial from going on without an end.
  if (!enemy || enemy->Energy <= 0) {
    QueueState(*bm, NT::BattleGameState_Result);
    if (BattleUI* ui = bm->battleUI.get()) co_await Finished(ui->StartRoutine(ui->PlayBattleEndEffect()));
    if (Battle()) ShowWin();
    co_return;
  }
  // Raised only after the check for the end, so the logs above and in ShowWin name the round just
  // fought.
  ++CurRound;
  QueueState(*bm, NT::BattleGameState_Wait, CurRound, kCardPhaseSeconds);
  // Collects at most three free hand slots. With one free slot, the first card is dealt to it and
  // the other two are lost.
  std::vector<int32_t> empty;
  if (BattleUI* ui = bm->battleUI.get())
    for (const auto& handle : ui->UISlotList)
      if (Slot* slot = handle.get(); slot && !slot->m_CardInfo.IsValid() && empty.size() < kRoundDealCards)
        empty.push_back(slot->SlotIndex);
  std::vector<CardInfo> cards;
  for (int32_t k = 0; k < kRoundDealCards; ++k)
    if (auto card = RandomCard(false)) cards.push_back(*card);
  QueueDeal(*bm, CurRound, cards, empty, 0);
  TutorialBattleUI* overlay = tutorialBattleUI.get();
  if (CurRound == 2 && overlay) {
    // Held until the player has charged a soul point in the hint.
    bm->SetEnabled(false);
    overlay->StartRoutine(overlay->PVPSoulPoint());
  }
  // The battle is not held for this hint: its card time runs on while the player reads.
  if (CurRound == 3 && overlay) overlay->StartRoutine(overlay->PVP3Round());
  co_await engine::Seconds(kCardPhaseDelay);
  if (Battle()) co_await RoundWait();
}

// Shows the win and records the tutorial step. Without a battle screen the popup is left out but
// the step is still set, so the player moves on.
void TutorialAgent::ShowWin() {
  BattleManager* bm = Battle();
  BattleUI* ui = bm ? bm->battleUI.get() : nullptr;
  BattlePVPResultInfo info;
  info.Win = true;
  info.itemInfoList = {UserItemInfo(kWinRewardItemID, 1)};
  info.PerfectCount = PerfectWin;
  if (ui) {
    if (auto* avatar = ui->myAni.get()) avatar->SetTrigger("Game_Win");
    if (auto* avatar = ui->enemyAni.get()) avatar->SetTrigger("Game_lose");
    ui->CloseDozozMenuUI();
    ui->StopBurningTimeEffect();
    BattleResultPopup::ShowBattleResultPopup(info, ui->UICanvaseSafeArea.get());
  }
  engine::log::Info("bot battle: won after round {}, {} perfect rounds", CurRound, PerfectWin);
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::PVPEnd);
}

// Creates a random card in the first free hand slot. The soul points are taken last, so an empty
// deck or a full hand costs nothing.
void TutorialAgent::CreateCard() {
  BattleManager* bm = Battle();
  BattleUI* ui = bm ? bm->battleUI.get() : nullptr;
  if (!ui) return;
  const std::optional<CardInfo> card = RandomCard(false);
  if (!card) return;
  Slot* empty = nullptr;
  for (const auto& handle : ui->UISlotList)
    if (Slot* slot = handle.get(); slot && !slot->m_CardInfo.IsValid()) {
      empty = slot;
      break;
    }
  if (!empty) {
    engine::log::Info("bot battle: round {}: no free hand slot, no card created", CurRound);
    return;
  }
  bm->CreateCard(empty->SlotIndex, card->m_iCardID, card->m_iCardGrade, card->m_iCardLevel);
  // The price is the same SPGaugePoint that RoundEndEffect pays out, so one round's points buy one
  // card.
  bm->AddBattleUserSoulPoint(MyUAID(), -bm->SPGaugePoint, false);
  const BattleUserInfo* me = bm->GetMyBattleUserInfo();
  engine::log::Info("bot battle: round {} creates {} in hand {} for {} soul points, now {}", CurRound,
                    card->m_iCardID, empty->SlotIndex, bm->SPGaugePoint, me ? me->SoulPoint : 0);
}

}  // namespace tavoril
