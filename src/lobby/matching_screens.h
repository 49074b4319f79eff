#pragma once
// What the matching replies tell the screens that seek a match beside the lobby hub: the friendly
// room popup and the cooperation screen. The screens implement these; the lobby holds the open
// ones in its screen slots.
#include <cstdint>

#include "engine/core/object.h"
#include "protocol/messages.h"

namespace tavoril {

class FriendlyMatchingPopup : public engine::Component {
 public:
  // The room the server created for the player.
  virtual void SetCreateMatchRoom(int32_t roomId) = 0;
  virtual void RecvCancelMatching() = 0;
  virtual void SetMatchingComplete() = 0;
};

class CooperationUI : public engine::Component {
 public:
  // The screen's matching view for a sought cooperation match.
  virtual void ShowCooperationMatchingUI(NetworkTavoril::BattleZoneType zoneType) = 0;
  virtual void SetCreateFriendlyMatchingRoomID(int32_t roomId) = 0;
  virtual void SetFriendlyMatchingExit() = 0;
  virtual void SetFriendlyMatchingComplete() = 0;
};

}  // namespace tavoril
