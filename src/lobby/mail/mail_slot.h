#pragma once
// One mail of the mailbox: title, sender, first attachment's picture, unread mark and the live
// countdown to its expiry. A tap on an unread mail tells the server it was read; a tap on a read
// one opens it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "user/user_post_info.h"

namespace tavoril {

// The expiry countdown of `seconds` left: days (as a real number) and hours, hours and minutes,
// or minutes and seconds; empty once nothing is left.
std::string MailTimeText(double seconds);
// Seconds from the server's time now to a Unix expiry time.
double MailSecondsLeft(int64_t expiredTime);

class MailSlot final : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> MainItemImage;
  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::Text> From;
  engine::Handle<engine::ui::Text> Time;
  engine::Handle<engine::ui::Image> RedDot;
  int32_t slotIndex = 0;  // the mail's position in the player's mail list
  int32_t MailTouchSoundID = 0;
  int64_t ExpiredTime = 0;  // Unix seconds
  std::optional<UserPostInfo> curInfo;

  void SetSlot(const UserPostInfo& info, int32_t index);
  // Hidden, the slot forgets its mail.
  void Hide();
  bool IsUnread() const;
  void HideRedDot();
  void OnClick();

 private:
  engine::Routine CountDown();

  engine::RoutineHandle countdown_;
};

}  // namespace tavoril
