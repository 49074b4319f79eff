/*
 * Clears a mail for reuse and gathers its attachments in call order, with repeated item ids kept
 * as separate entries rather than merged.
 */
#include "user/user_post_info.h"

namespace tavoril {

void UserPostInfo::ResetData() {
  PostID = 0;
  PostType = 0;
  SenderType = 0;
  SenderName.clear();
  Title.clear();
  Contents.clear();
  ReceiveTime = 0;
  Read = false;
  ItemInfoList.clear();
}

void UserPostInfo::AddItem(const NetworkTavoril::ItemInfo* item) {
  if (!item || item->ItemID() <= 0 || item->ItemCount() <= 0) return;
  ItemInfoList.emplace_back(item->ItemID(), item->ItemCount());
}

}  // namespace tavoril
