// The screen frame: the board cells and their markers, the hand, the effect cards, the tooltip.
#include "battle/screen/battle_ui.h"

namespace tavoril {

void BattleUI::RefreshBattleSlotSize(int32_t /*mapId*/) {}
int32_t BattleUI::GetArrangement() const { return 0; }
bool BattleUI::IsLastCharacterCard(const CardInfo& /*card*/) const { return false; }
engine::Handle<Card> BattleUI::GetEffectCard() { return {}; }
void BattleUI::SetSkillChecker(const std::vector<int32_t>& /*cells*/, bool /*timed*/) {}
void BattleUI::SetSkillChecker(const std::vector<int32_t>& /*cells*/, float /*r*/, float /*g*/, float /*b*/,
                               float /*a*/, bool /*timed*/) {}
void BattleUI::SetAttackRangeChecker(const std::vector<int32_t>& /*cells*/) {}
void BattleUI::RemoveSkillChecker() {}
void BattleUI::RemoveAttackRangeChecker() {}
void BattleUI::ShowCardInfoTooltip(int32_t /*cardId*/, int32_t /*grade*/,
                                   const std::vector<int32_t>& /*supportCardIds*/,
                                   float /*verticalPosition*/) {}
bool BattleUI::IsShowCardInfoTooltip() const { return false; }
void BattleUI::CloseCardInfoTooltip() {}
void BattleUI::CloseDozozMenuUI() {}

}  // namespace tavoril
