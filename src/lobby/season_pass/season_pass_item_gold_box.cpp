/*
 * Shows the gold box's progress from the user record, and asks the server for the gold on a tap;
 * the reply handler refreshes the screen, which calls SetGoldBox again.
 */
#include "lobby/season_pass/season_pass_item_gold_box.h"

#include <string>

#include "lobby/lobby_ui_util.h"
#include "lobby/season_pass/season_pass_ui.h"
#include "net/network_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using namespace lobby_ui;

void SeasonPassItemGoldBox::SetGoldBox() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  const bool finished = user.m_curSeasonPassTier > SeasonPassUI::kLastTier;
  SetShown(Notice, !finished);
  SetShown(GoldBox, finished);
  // 12500 gold received out of 25000 fills half the gauge.
  SetFill(Gauge, static_cast<float>(user.m_curSeasonPassReceiveGold) / kMaxGold);
  SetText(ReceivedGold, Ratio(user.m_curSeasonPassReceiveGold, kMaxGold));
  // Widened to 64 bits before multiplying so that a large point count cannot overflow; 40 points
  // show 1000.
  SetText(ReceiveGold, std::to_string(int64_t{user.m_curSeasonPassGoldPoint} * kGoldPerPoint));
}

void SeasonPassItemGoldBox::OnClickReceiveGoldBox() { NetworkManager::Instance()->SendSeasonPassGetGold(); }

}  // namespace tavoril
