// The result popup.
#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
namespace tavoril {

// The concrete type behind info picks the popup overload: a maze result is tried first, then a PVP
// one. A null info or another kind of result fails both casts, and the caller gets an empty
// handle.
engine::Handle<engine::Object> BattleUI::ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> info,
                                                               engine::Object* parent) {
  BattleResultPopup* popup = nullptr;
  if (auto* maze = dynamic_cast<const BattleMazeResultInfo*>(info.get()))
    popup = BattleResultPopup::ShowBattleResultPopup(*maze, parent);
  else if (auto* pvp = dynamic_cast<const BattlePVPResultInfo*>(info.get()))
    popup = BattleResultPopup::ShowBattleResultPopup(*pvp, parent);
  return popup ? popup->GetObject().GetHandle() : engine::Handle<engine::Object>{};
}

}  // namespace tavoril
