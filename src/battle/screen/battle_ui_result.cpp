// The result popup.
#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_ui.h"
namespace tavoril {

engine::Handle<engine::Object> BattleUI::ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> /*info*/,
                                                               engine::Object* /*parent*/) {
  return {};
}

}  // namespace tavoril
