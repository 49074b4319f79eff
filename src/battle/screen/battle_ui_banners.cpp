// Intros, round and result banners, the countdown.
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"

namespace tavoril {

bool BattleUI::IsPlayVersusEffect_PVP() const { return false; }
bool BattleUI::IsPlayVersusEffect_PVE() const { return false; }
bool BattleUI::IsPlayVersusEffect_COOP() const { return false; }
bool BattleUI::IsPlayNormalRoundEffect() const { return false; }
bool BattleUI::IsPlayBattleRoundEffect() const { return false; }
bool BattleUI::IsPlayRoundFightEffect() const { return false; }
bool BattleUI::IsPlayBattleRoundResultEffect() const { return false; }
void BattleUI::CheckVersusEffect_PVP() {}
void BattleUI::CheckVersusEffect_PVE() {}
void BattleUI::CheckVersusEffect_COOP() {}
void BattleUI::CheckNormalRoundEffect() {}
void BattleUI::CheckBattleRoundEffect() {}
void BattleUI::CheckRoundFightEffect() {}
void BattleUI::CheckBattleRoundResultEffect() {}
void BattleUI::PlayVersusEffect_PVP(const std::string& /*myName*/, const std::string& /*myGuildName*/,
                                    int32_t /*myClass*/, const std::string& /*enemyName*/,
                                    const std::string& /*enemyGuildName*/, int32_t /*enemyClass*/) {}
void BattleUI::PlayVersusEffect_COOP(const std::string& /*myName*/, const std::string& /*myGuildName*/,
                                     int32_t /*myClass*/, const std::string& /*partnerName*/,
                                     const std::string& /*partnerGuildName*/, int32_t /*partnerClass*/) {}
void BattleUI::PlayVersusEffect_PVE() {}
void BattleUI::StartNormalRound() {}
void BattleUI::StartBattleRound() {}
void BattleUI::PlayBurningTimeEffect() {}
void BattleUI::StopBurningTimeEffect() {}
void BattleUI::PlayRoundFightEffect() {}
void BattleUI::PlayBattleRoundResultEffect(RoundResultType /*result*/) {}
engine::Routine BattleUI::PlayBattleEndEffect() { co_return; }
void BattleUI::ShowRoundLimitTimeCountDown() {}
void BattleUI::CloseRoundLimitTimeCountDown() {}

void BuildBattleBanners(engine::Object* /*canvasRoot*/, BattleUI& /*ui*/) {}

}  // namespace tavoril
