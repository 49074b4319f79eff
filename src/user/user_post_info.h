#pragma once
// One mail of the player's mailbox, with its attachments.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages.h"
#include "user/user_records.h"

namespace tavoril {

class UserPostInfo {
 public:
  int32_t PostID = 0;
  int32_t PostType = 0;
  int32_t SenderType = 0;
  std::string SenderName;
  std::string Title;
  std::string Contents;
  int64_t ReceiveTime = 0;  // Unix seconds
  int64_t ExpiredTime = 0;  // Unix seconds
  bool Read = false;
  std::vector<UserItemInfo> ItemInfoList;

  UserPostInfo() { ResetData(); }
  // Everything but the expiry time back to empty.
  void ResetData();
  // Appends an attachment whose id and count are both above 0; anything else, including an
  // absent record, is ignored.
  void AddItem(const NetworkTavoril::ItemInfo* item);
};

}  // namespace tavoril
