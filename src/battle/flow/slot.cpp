/*
 * Keeps a slot's card together with the supports stacked on it, and answers slot events with a
 * sound. Setting or resetting the card drops the stack, so supports have to be added after the
 * card is set.
 */
#include "battle/flow/slot.h"

#include "app/sound/sound_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"

namespace tavoril {

namespace {
constexpr int32_t kMoveSound = 100005;
constexpr int32_t kCombineSound = 100002;
constexpr int32_t kSupportSound = 100006;

// Does nothing outside a battle or while the battle has no screen; the caller still plays its
// sound.
void BorrowEffectCard() {
  if (!BattleManager::Exists()) return;
  if (BattleUI* ui = BattleManager::Instance()->battleUI.get()) ui->GetEffectCard();
}
}  // namespace

void Slot::SetCardInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type) {
  m_CardInfo.SetInfo(id, grade, level, type);
  SupportCard.reset();
}

void Slot::ResetCardInfo() {
  m_CardInfo.Reset();
  SupportCard.reset();
}

void Slot::AddSupportCard(const CardInfo* supportCard) {
  if (!supportCard || !supportCard->IsValid()) return;
  CardInfo copy(supportCard->m_iCardID, supportCard->m_iCardGrade, supportCard->m_iCardLevel,
                supportCard->m_eCardType);
  if (!SupportCard) SupportCard.emplace();
  auto [held, added] = SupportCard->try_emplace(copy.m_iCardID, copy);
  // For an id already held the higher grade wins: grade 2 gives way to 3, while an equal or lower
  // grade changes nothing, whatever its level.
  if (!added && held->second.m_iCardGrade < copy.m_iCardGrade) held->second = copy;
}

void Slot::SetSlotEffect(SlotEffectType type, Slot* source) {
  int32_t sound = 0;
  if (IsBattleSlot) {
    switch (type) {
      case SlotEffectType::Move:
        sound = kMoveSound;
        break;
      case SlotEffectType::Init:
        BorrowEffectCard();
        sound = kMoveSound;
        break;
      case SlotEffectType::Combine:
      case SlotEffectType::AddSupport:
        // On a board slot these two effects need a source and are silent without one; a Combine
        // off the board plays its sound without looking at it.
        if (!source) return;
        BorrowEffectCard();
        sound = type == SlotEffectType::Combine ? kCombineSound : kSupportSound;
        break;
      default:
        return;
    }
  } else if (type == SlotEffectType::Combine) {
    sound = kCombineSound;
  } else {
    return;
  }
  SoundManager::Instance()->PlaySound(sound);
}

}  // namespace tavoril
