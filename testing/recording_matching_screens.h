#pragma once
// Stand-ins for the friendly room popup and the cooperation screen that record what the matching
// replies tell them, as "Name(argument)" lines in call order.
#include <string>
#include <vector>

#include "lobby/matching_screens.h"

namespace tavoril {

class RecordingFriendlyMatchingPopup final : public FriendlyMatchingPopup {
 public:
  std::vector<std::string> calls;
  void SetCreateMatchRoom(int32_t roomId) override;
  void RecvCancelMatching() override;
  void SetMatchingComplete() override;
};

class RecordingCooperationUI final : public CooperationUI {
 public:
  std::vector<std::string> calls;
  void ShowCooperationMatchingUI(NetworkTavoril::BattleZoneType zoneType) override;
  void SetCreateFriendlyMatchingRoomID(int32_t roomId) override;
  void SetFriendlyMatchingExit() override;
  void SetFriendlyMatchingComplete() override;
};

}  // namespace tavoril
