// BattleManager's side of the card phase: the server's answers to the card requests rewrite the
// hand and board slots (the answer is the truth, refusals included), cards handed out during the
// phase, the co-op partner's board, the traps on the field and the utility placements.
#include <memory>

#include "app/coroutine_ex.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/battle_mode.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "engine/anim/tween.h"
#include "engine/ui/rect_transform.h"
#include "net/network_manager.h"
#include "protocol/messages.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr int32_t kCardDeleteSound = 100043;
constexpr float kCardCreateReleaseDelay = 0.5f;

// Answers None when no NetworkManager exists yet, so RefreshArrangeLamps, CheckArrangement and
// IsCoopZone can ask at any time. None matches neither the PVE nor the co-op branches, which then
// do nothing special.
NT::BattleZoneType ZoneType() {
  return NetworkManager::IsInstancing() ? NetworkManager::Instance()->BattleZoneType : NT::BattleZoneType_None;
}
bool IsCoopZone() {
  NT::BattleZoneType zone = ZoneType();
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}

// Marks the create request as answered. It is called at once when no card appears, and otherwise
// only after the draw animation and its delay in CreateCard.
void ReleaseCardCreateGuard() {
  NetworkManager::Instance()->SetPacketResponseInfo(NT::MAIN_COMMAND_BATTLE,
                                                    NT::SUB_CMD_BATTLE_C2S_BATTLE_ZONE_CARD_CREATE, true);
}

}  // namespace

// Turns the slot type and index of a message into a slot. A type other than Deck reads the board's
// list. The result is null without a screen, for an index outside the list (with 8 slots, -1 and 8
// alike) and for a slot that no longer exists, so callers test it or pass it on to
// RefreshCardSlotInfo, which accepts null.
Slot* BattleManager::AnswerSlot(NT::CardSlotType type, int32_t index) const {
  BattleUI* ui = battleUI.get();
  if (!ui) return nullptr;
  const auto& list = type == NT::CardSlotType_Deck ? ui->UISlotList : ui->UIWorldSlotList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

// Rewrites one slot from the server's record. A missing record and an empty one differ: a null
// record leaves the slot as it is, while a record without a card, or with an id of 0 or less,
// clears it.
void BattleManager::RefreshCardSlotInfo(Slot* slot, const NT::BattleCardInfo* battleCardInfo) {
  if (!slot || !battleCardInfo) return;
  const NT::CardInfo* card = battleCardInfo->BattleCard();
  int32_t id = card ? card->CardID() : 0;
  if (id <= 0) {
    slot->ResetCardInfo();
  } else if (auto row = TBL::CARDDATA_TABLE::FindById(id)) {
    slot->SetCardInfo(id, card->CardGrade(), card->CardLevel(), row->CardType);
    if (const auto* supports = battleCardInfo->SupportCards())
      for (const NT::CardInfo* support : *supports) {
        if (!support) continue;
        // This object lives for one pass of the loop, so the address handed over is good only
        // during the call.
        CardInfo info(support->CardID(), support->CardGrade(), support->CardLevel(), TBL::E_CARDTYPE::Support);
        slot->AddSupportCard(&info);
      }
  }
  slot->RefreshCard(false);
}

void BattleManager::RefreshCardDeckSlotInfo(Slot* slot, const NT::BattleCardInfo* battleCardInfo) {
  RefreshCardSlotInfo(slot, battleCardInfo);
}

// The hook picks the clip and is asked only once an audio source is known to exist. A null clip
// plays nothing.
void BattleManager::PlayOnAudio(const std::function<std::shared_ptr<engine::anim::AudioClip>()>& clip) {
  if (!clip || !audio) return;
  if (auto played = clip()) audio->PlayOneShot(played);
}

// The player's own lamps are redrawn in the PVE and co-op zones, the other board's in co-op only.
// In other zones neither is touched.
void BattleManager::RefreshArrangeLamps() {
  BattleUI* ui = battleUI.get();
  if (!ui) return;
  if (ZoneType() == NT::BattleZoneType_PVE) {
    ui->RefreshBattleArrange();
  } else if (IsCoopZone()) {
    ui->RefreshBattleArrange();
    ui->RefreshEnemyBattleArrange();
  }
}

// Both ends of the move are written from the message whatever the result, so a refusal puts the
// cards back where the server holds them. The result only decides whether a board slot plays its
// effect.
void BattleManager::RecvCardSwap(const NT::S2C_Battle_Zone_Card_Swap& m) {
  bool fromHand = m.SrcCardSlotType() == NT::CardSlotType_Deck;
  if (fromHand) PlayOnAudio(hooks.CardSound);
  if (Slot* dest = AnswerSlot(m.DestCardSlotType(), m.DestCardSlotIndex())) {
    // The refresh has to come first: the tests below read the card the slot holds after the
    // answer, not the one it held before.
    RefreshCardDeckSlotInfo(dest, m.DestCardInfo());
    if (m.DestCardSlotType() == NT::CardSlotType_Deck) {
      // A refused move into the hand leaves its slot empty: it stays parked, out of the hand.
      if (dest->m_CardInfo.IsValid())
        dest->SetSlotDeck();
      else
        dest->SetSlotWaiting();
      if (hooks.ReturnHandSlot) hooks.ReturnHandSlot(*dest);
    } else if (dest->m_CardInfo.IsValid() && m.Result() == 0) {
      // A card from the hand arrives with Init, one moved between board slots with Move. A refused
      // move, or a slot left empty, plays neither.
      dest->SetSlotEffect(fromHand ? SlotEffectType::Init : SlotEffectType::Move, nullptr);
    }
  }
  RefreshCardSlotInfo(AnswerSlot(m.SrcCardSlotType(), m.SrcCardSlotIndex()), m.SrcCardInfo());
  Call(hooks.OnCardPosReset);
  RefreshArrangeLamps();
}

// The effect starts before either slot is rewritten, because it is handed the source slot, which
// at that point still holds the card it had before the answer. Refreshing the source earlier would
// give the effect a slot already changed.
void BattleManager::RecvCardAddSupport(const NT::S2C_Battle_Zone_Card_AddSupport& m) {
  Slot* source = AnswerSlot(m.SrcCardSlotType(), m.SrcCardSlotIndex());
  if (Slot* dest = AnswerSlot(m.DestCardSlotType(), m.DestCardSlotIndex())) {
    if (m.Result() == 0 && m.AddedSupportCardID() > 0) {
      auto row = TBL::CARDDATA_TABLE::FindById(m.AddedSupportCardID());
      // An upgrade support borrows the combine effect. A card id without a table row counts as an
      // ordinary support.
      bool upgrade = row && row->SupportType == TBL::E_SUPPORTTYPE::CharacterUpgrade;
      dest->SetSlotEffect(upgrade ? SlotEffectType::Combine : SlotEffectType::AddSupport, source);
    }
    RefreshCardSlotInfo(dest, m.DestCardInfo());
  }
  RefreshCardSlotInfo(source, m.SrcCardInfo());
  Call(hooks.OnCardPosReset);
}

// Keeps the order of RecvCardAddSupport, effect first and slots after, for the same reason. A
// refused combine still rewrites both slots but plays no effect and no sound.
void BattleManager::RecvCardCombine(const NT::S2C_Battle_Zone_Card_Combine& m) {
  Slot* source = AnswerSlot(m.SrcCardSlotType(), m.SrcCardSlotIndex());
  if (Slot* dest = AnswerSlot(m.DestCardSlotType(), m.DestCardSlotIndex())) {
    if (m.Result() == 0) dest->SetSlotEffect(SlotEffectType::Combine, source);
    RefreshCardSlotInfo(dest, m.DestCardInfo());
    if (m.Result() == 0) PlayOnAudio(hooks.CardCombineSound);
  }
  RefreshCardSlotInfo(source, m.SrcCardInfo());
  Call(hooks.OnCardPosReset);
  RefreshArrangeLamps();
}

// The slot takes the server's record on either result. The effect, the sound and the destroy count
// belong to an accepted delete alone.
void BattleManager::RecvCardDelete(const NT::S2C_Battle_Zone_Card_Delete& m) {
  RefreshCardSlotInfo(AnswerSlot(m.DeleteCardSlotType(), m.DeleteCardSlotIndex()), m.DeleteCardInfo());
  if (m.Result() == 0) {
    Call(hooks.TrashCanSoulEffect);
    if (BattleUI* ui = battleUI.get(); ui && ui->myAni) ui->myAni->SetTrigger("Delete");
    SoundManager::Instance()->PlaySound(kCardDeleteSound);
    ++CardDestroyCount;
  }
  Call(hooks.OnCardPosReset);
  RefreshArrangeLamps();
}

// Fills an empty hand slot and animates the draw, then releases the create guard once the
// animation is over. The count goes up even when nothing can be shown: for an index outside the
// hand, a slot already holding a card, or a card id without a table row.
void BattleManager::CreateCard(int32_t slotIndex, int32_t cardId, int32_t cardGrade, int32_t cardLevel) {
  ++CardCreateCount;
  Slot* slot = AnswerSlot(NT::CardSlotType_Deck, slotIndex);
  auto row = TBL::CARDDATA_TABLE::FindById(cardId);
  if (!slot || slot->m_CardInfo.IsValid() || !row) {
    // Nothing to show: the next create may go at once. The tutorial sends no request.
    if (!IsTutorial()) ReleaseCardCreateGuard();
    return;
  }
  slot->SetCardInfo(cardId, cardGrade, cardLevel, row->CardType);
  slot->RefreshCard(false);
  slot->SetSlotDeck();

  // The screen is certain to exist here, since AnswerSlot gives no slot without one.
  BattleUI& ui = *battleUI;
  auto sequence = engine::anim::NewSequence();
  sequence->SetAutoKill(true);
  // Collects the hand's other cards. The new slot is left out because it gets the draw animation
  // below instead of the stay animation.
  array.clear();
  for (auto& hand : ui.UISlotList)
    if (hand && hand.get() != slot && hand->m_CardInfo.IsValid()) {
      array.push_back(hand);
      if (hooks.StaySlotAnimation)
        if (auto tween = hooks.StaySlotAnimation(*hand)) sequence->Join(tween);
    }
  // The draw passes through a point halfway across from wait_ to waitEnd, at the height of wait_.
  // From (100, 40) to (300, 90) that is (200, 40). If either marker is missing, the point stays at
  // (0, 0).
  engine::Vec2 point{};
  if (ui.wait_ && ui.waitEnd) {
    const engine::Camera* camera = ui.UICanvas ? ui.UICanvas->worldCamera.get() : nullptr;
    engine::Vec2 from = engine::ui::WorldToScreenPoint(camera, ui.wait_->Position());
    engine::Vec2 to = engine::ui::WorldToScreenPoint(camera, ui.waitEnd->Position());
    point = {from.x + (to.x - from.x) * 0.5f, from.y};
  }
  if (hooks.DrawSlotAnimation)
    if (auto tween = hooks.DrawSlotAnimation(*slot, point, false, false)) sequence->Join(tween);
  // The callbacks hold a handle, not this, because the manager may be gone when they run. Each one
  // checks again, as the delay lies between them.
  engine::Handle<BattleManager> self = GetHandle<BattleManager>();
  sequence->OnComplete([self] {
    BattleManager* host = self.get();
    if (!host) return;
    // The guard is held through the animation and for another half second, so the next create
    // request waits until the hand has settled.
    CoroutineEx::StartWaitThenCallback(host, kCardCreateReleaseDelay, [self] {
      BattleManager* m = self.get();
      if (!m) return;
      ReleaseCardCreateGuard();
      Call(m->hooks.OnCardPosReset);
      if (BattleUI* ui = m->battleUI.get(); ui && ui->myAni) ui->myAni->SetTrigger("Create");
    });
  });
}

void BattleManager::OnRecvCardCreateResult(const NT::S2C_Battle_Zone_Card_Create& m) {
  // Without a screen there is no card to show; the guard still goes, or no card would come again.
  if (!battleUI || m.Result() != 0) {
    ReleaseCardCreateGuard();
    return;
  }
  // An absent card goes on as id 0, which leaves the release of the guard to CreateCard's own
  // checks.
  const NT::CardInfo* card = m.DeckCard();
  CreateCard(m.SlotIndex(), card ? card->CardID() : 0, card ? card->CardGrade() : 0, card ? card->CardLevel() : 0);
}

// Mirrors the co-op partner's board. Messages about the player's own account are ignored, since
// the direct answers already write those slots. An entry with a bad index is passed over, and the
// lamps are redrawn once after all entries.
void BattleManager::OnRecvBattleZoneCardChanged(const NT::S2C_Battle_Zone_Card_Changed& m) {
  if (!IsCoopZone()) return;
  if (m.NUAID() == NetworkManager::Instance()->AccountUID || m.ECardSlotType() != NT::CardSlotType_Battle) return;
  if (const auto* entries = m.StBattleCardInfoList())
    for (const NT::BattleCardInfoEx* entry : *entries)
      if (entry)
        if (Slot* slot = AnswerSlot(NT::CardSlotType_Battle, entry->SlotIndex()))
          RefreshCardSlotInfo(slot, entry->BattleCard());
  if (BattleUI* ui = battleUI.get()) ui->RefreshEnemyBattleArrange();
}

// Trap ids are unique in the list: a second message for a held id changes nothing. A trap named by
// both the placement answer and the create message is therefore created once.
void BattleManager::AddBattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t cell,
                                  NT::BattleTeamType team, NT::BattleLocationType userSide) {
  for (const BattleTrap& held : m_BattleTrapInfoList)
    if (held.m_iTrapID == trapId) return;
  m_BattleTrapInfoList.emplace_back(trapId, tableId, grade, level, cell, team);
  // Gets the stored entry, not a copy, because CreateTrap writes the visual's handle into it.
  CreateTrap(m_BattleTrapInfoList.back(), userSide);
}

// Without a pooled visual the trap stays in the list as a bare record, and later state changes
// find no visual to pass on to. Without a screen the visual is kept but not positioned.
void BattleManager::CreateTrap(BattleTrap& trap, NT::BattleLocationType userSide) {
  ManagedPrefab* pooled = ObjectPoolManager::Instance()->GetTrap(trap.m_iTableID, 0);
  Trap* visual = pooled ? pooled->GetObject().GetComponent<Trap>() : nullptr;
  if (!visual) return;
  trap.m_trap = visual->GetHandle<Trap>();
  BattleUI* ui = battleUI.get();
  if (!ui) return;
  // The board seen from the North side is mirrored.
  const auto count = static_cast<int32_t>(ui->SkillCheckerList.size());
  // With 28 markers, position 3 stays 3 for the South side and becomes 28 - 1 - 3 = 24 for the
  // other.
  int32_t marker = userSide == NT::BattleLocationType_South ? trap.m_iPositionIndex : count - 1 - trap.m_iPositionIndex;
  if (marker < 0 || marker >= count || !ui->SkillCheckerList[static_cast<size_t>(marker)]) return;
  visual->GetObject().SetPosition(ui->SkillCheckerList[static_cast<size_t>(marker)]->GetObject().Position());
}

// Stops at the first match, as AddBattleTrap lets no id in twice. An unknown id is ignored.
void BattleManager::BattleTrapChangeState(int32_t trapId, NT::BattleTrapStateType state) {
  for (BattleTrap& trap : m_BattleTrapInfoList)
    if (trap.m_iTrapID == trapId) {
      if (Trap* visual = trap.m_trap.get()) visual->ChangeState(state);
      return;
    }
}

// Each record is reset while its handle to the visual can still be reached, and only then is the
// list emptied.
void BattleManager::DeleteAllBattleTrap() {
  for (BattleTrap& trap : m_BattleTrapInfoList) trap.Reset();
  m_BattleTrapInfoList.clear();
}

// The trap has to be added before its state is set, because BattleTrapChangeState looks it up by
// id. Team and side are the player's own. The hand slot is rewritten on a refusal too, which
// brings the card back.
void BattleManager::RecvBattleZonePlacementBattleTrap(const NT::S2C_Battle_Zone_Placement_BattleTrap& m) {
  if (m.Result() == 0) {
    const NetworkManager& net = *NetworkManager::Instance();
    AddBattleTrap(m.TrapID(), m.TrapCardID(), m.TrapCardGrade(), m.TrapCardLevel(), m.TrapPositionIndex(),
                  net.BattleTeamType, net.BattleLocationType);
    BattleTrapChangeState(m.TrapID(), NT::BattleTrapStateType_Wait);
  }
  if (m.TrapCardSlotType() == NT::CardSlotType_Deck)
    RefreshCardDeckSlotInfo(AnswerSlot(NT::CardSlotType_Deck, m.TrapCardSlotIndex()), m.TrapCardInfo());
  Call(hooks.OnCardPosReset);
}

// Traps of both teams are laid out from this player's side. A message without traps clears the
// waiting flag, and the delay counter restarts either way.
void BattleManager::RecvBattleZoneCreateBattleTrap(const NT::S2C_Battle_Zone_Create_BattleTrap& m) {
  const auto side = NetworkManager::Instance()->BattleLocationType;
  const auto* traps = m.CreateBattleTraps();
  if (traps)
    for (const NT::BattleTrapInfo* t : *traps)
      if (t) AddBattleTrap(t->TrapID(), t->TableID(), t->Grade(), t->Level(), t->Position(), t->TeamType(), side);
  // The client-run round waits a moment for the new traps.
  m_bPrevProcessBattleTrap = traps && traps->size() > 0;
  m_fPrevProcessBattleTrapDelayTime = 0;
}

// On an accepted use, the card is counted exactly once by this method or handed to the flight as a
// callback. The hand slot is rewritten at the end for either result.
void BattleManager::RecvBattleZonePlacementUtilResult(const NT::S2C_Battle_Zone_Placement_UtilCard& m) {
  if (m.Result() != 0) {
    Call(hooks.OnCardPosReset);
  } else {
    auto name = m_UtilEffectName.find(m.UtilCardID());
    ManagedPrefab* effect =
        name != m_UtilEffectName.end() ? ObjectPoolManager::Instance()->GetEffectObj(name->second, 0) : nullptr;
    const int32_t utilCardId = m.UtilCardID();
    // Captures the screen's handle and the id by value, since a flying effect may call it after
    // this method and its message are gone.
    auto countUse = [ui = battleUI, utilCardId] {
      if (BattleUI* screen = ui.get()) screen->AddUsedUtilCard(utilCardId);
    };
    // Stays false when the card has no effect name, the pool gives no object, the cell has no
    // position, or the hook is missing or declines.
    bool flying = false;
    if (effect)
      if (auto cell = GridManager::Instance()->GetBattleZoneCellPosition(m.UtilPositionIndex())) {
        effect->GetObject().SetPosition(*cell);
        // A pooled effect may still carry the scale of its last use.
        effect->GetObject().GetTransform().localScale = engine::Vec3::One();
        flying = hooks.FlyToSoulStone && hooks.FlyToSoulStone(*effect, countUse);
      }
    // Whatever does not fly plays where it stands, and the use counts at once.
    if (!flying) countUse();
  }
  if (m.UtilCardSlotType() == NT::CardSlotType_Deck)
    RefreshCardDeckSlotInfo(AnswerSlot(NT::CardSlotType_Deck, m.UtilCardSlotIndex()), m.UtilCardInfo());
}

// Two limits apply: MaxArrangement everywhere, and CoopModeCharacterBatchCount for a co-op
// participant. With limits of 8 and 4, a fifth character is refused in co-op and allowed
// elsewhere. Without a screen the board counts as empty.
bool BattleManager::CheckArrangement() const {
  int32_t arranged = battleUI ? battleUI->GetArrangement() : 0;
  if (arranged >= MaxArrangement) return false;
  if (IsCoopZone()) {
    int32_t own = NetworkManager::Instance()->AccountUID;
    for (const BattleUserInfo& user : m_BattleUserInfo)
      if (user.UAID == own) return arranged < CoopModeCharacterBatchCount;
  }
  return true;
}

}  // namespace tavoril
