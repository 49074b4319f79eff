// Timers, rounds, gauges and buttons.
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"

namespace tavoril {

void BattleUI::RefreshBattleTimeText(int32_t /*seconds*/) {}
void BattleUI::ShowTimer(bool /*show*/) {}
void BattleUI::RefreshTimer(float /*setupTime*/, float /*passedTime*/, float /*timeStep*/) {}
void BattleUI::SetSkipButtonInfo(bool /*wantSkip*/) {}
void BattleUI::RefreshTimerGaugeType(TimerGaugeType /*type*/) {}
void BattleUI::SetToggleCardSetupTimerSkip() {}
void BattleUI::RefreshPlayTimeScale(bool /*reset*/) {}
void BattleUI::RefreshRoundTypeIcon(int32_t /*roundType*/) {}
void BattleUI::RefreshRoundType(int32_t /*round*/, int32_t /*maxRound*/) {}
void BattleUI::RefreshRoundReward_Gold(int32_t /*gold*/) {}
void BattleUI::GoldActon(int32_t /*gold*/) {}
void BattleUI::InitializeMyEnergy(const std::string& /*nickname*/, int32_t /*level*/, int32_t /*energy*/,
                                  int32_t /*maxEnergy*/) {}
void BattleUI::InitializeEnemyEnergy(const std::string& /*nickname*/, int32_t /*level*/, int32_t /*energy*/,
                                     int32_t /*maxEnergy*/) {}
void BattleUI::UpdateMyEnergy(int32_t /*change*/, int32_t /*maxEnergy*/) {}
void BattleUI::UpdateEnemyEnergy(int32_t /*change*/, int32_t /*maxEnergy*/) {}
void BattleUI::RefreshMySoulPoint(int32_t /*change*/, bool /*fromUser*/) {}
void BattleUI::RefreshEnemySoulPoint(int32_t /*change*/, bool /*fromUser*/) {}
void BattleUI::RefreshMySoulPointFixedValue(int32_t /*value*/) {}
void BattleUI::RefreshEnemySoulPointFixedValue(int32_t /*value*/) {}
void BattleUI::RefreshSoulChargeArrange() {}
void BattleUI::RefreshEnemySoulChargeArrange() {}
void BattleUI::RefreshBattleArrange() {}
void BattleUI::RefreshEnemyBattleArrange() {}
void BattleUI::ClearUsedUtilCard() {}
void BattleUI::AddUsedUtilCard(int32_t /*cardId*/) {}
void BattleUI::OnClickAutoButton() {}
void BattleUI::ResetAutoProcess() {}
void BattleUI::SetAutoButtonActive(bool /*on*/) {}
void BattleUI::OnClickMySoulPointBubble() {}
void BattleUI::ShowRoundType(bool /*show*/) {}
void BattleUI::ShowRoundReward(bool /*show*/) {}
void BattleUI::ShowPVEBossRoundInfo(bool /*show*/, int32_t /*maxRound*/) {}
void BattleUI::OnClickFPS() {}
void BattleUI::OnClickShadow() {}

void BuildBattleTimerGaugesAndButtons(engine::Object* /*canvasRoot*/, BattleUI& /*ui*/) {}

}  // namespace tavoril
