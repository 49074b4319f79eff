#pragma once
// The friendly room popup and the cooperation screen with what the matching replies tell them
// recorded, as "Name(argument)" lines in call order, instead of done.
#include <string>
#include <vector>

#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"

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
