/*
 * Draws the mastery screen from two sources: the player's level, experience and points in
 * UserInfoManager, and the records in MasteryInfoList. Refresh does the painting and leaves the
 * records as they are. The button methods go back to the lobby or open the reset popup with the
 * cost read from the game constants.
 */
#include "lobby/mastery/mastery.h"

#include <algorithm>
#include <string>

#include "app/tavoril_app.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mastery/mastery_icon.h"
#include "lobby/mastery/mastery_reset_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using namespace lobby_ui;

Mastery* Mastery::Current() { return LobbyScreens::Instance().MasteryUI.get(); }

// The pointer aims into MasteryInfoList, so it must not be kept once the list is replaced or
// resized.
MasteryInfoData* Mastery::Find(int32_t id) {
  auto it = std::find_if(MasteryInfoList.begin(), MasteryInfoList.end(),
                         [id](const MasteryInfoData& r) { return r.Id == id; });
  return it != MasteryInfoList.end() ? &*it : nullptr;
}

void Mastery::Refresh() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  SetText(Level, std::to_string(user.m_level));
  SetText(MasteryPoint, std::to_string(user.m_iMasteryPoint));
  if (auto row = TBL::SHURILEVELDATA_TABLE::FindById(user.m_level)) {
    // The user's experience is a running total, so what earlier levels took is subtracted. A total
    // of 250 with AccumulateExp 200 and Exp 100 leaves 50, a gauge of 0.5; a row with Exp 0 gives
    // 0 instead of a division by zero.
    const int64_t inLevel = int64_t{user.m_iEXP} - row->AccumulateExp;
    SetText(Exp, Ratio(inLevel, row->Exp));
    SetFill(ExpGauge, inLevel == 0 || row->Exp == 0 ? 0.0f
                                                     : static_cast<float>(static_cast<double>(inLevel) / row->Exp));
  } else {
    engine::log::Warn("mastery screen: level {} has no level row", user.m_level);
  }
  // Icons are matched to records by id, not position; one without a record keeps its last look.
  for (auto& handle : MasteryIconList)
    if (auto* icon = handle.get())
      if (const MasteryInfoData* record = Find(icon->MasteryID)) icon->SetIcon(*record);
  const bool learned = std::any_of(MasteryInfoList.begin(), MasteryInfoList.end(),
                                   [](const MasteryInfoData& r) { return r.level > 0; });
  if (auto* reset = ResetBtn.get()) reset->GetObject().SetActive(learned);
}

void Mastery::OnClickLobby() {
  // The callback holds a handle and resolves it when it runs, so a screen destroyed by then is
  // skipped.
  UIManager::Instance()->UIChange({}, [self = GetHandle<Mastery>()] {
    if (auto* screen = self.get())
      if (auto* r = screen->raycaster.get()) r->SetEnabled(true);
    LobbyScreens& lobby = LobbyScreens::Instance();
    lobby.SetLobbyUI();
    if (auto* canvas = lobby.MasteryUICanvas.get()) canvas->SetEnabled(false);
    if (auto* hub = lobby.Hub()) hub->RedDotUpdate(RedDotContentsType::Card);
  });
}

void Mastery::OnClickReset() {
  const TavorilApp& app = TavorilApp::Instance();
  MasteryResetPopup::ShowMasteryResetPopup(app.GetGameConstantDataIntValue("MasteryRefreshCostID"),
                                           app.GetGameConstantDataIntValue("MasteryRefreshCostCount"));
}

}  // namespace tavoril
