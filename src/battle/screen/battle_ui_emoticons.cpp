// Emoticons.
#include "battle/screen/battle_ui.h"

namespace tavoril {

void BattleUI::PlayEmoticon(int32_t /*emoticonId*/, bool /*isMine*/) {}
void BattleUI::ProcessEmoticonPlay() {}

}  // namespace tavoril
