/*
 * Each override appends one line of text to its object's own public list and does nothing more, so
 * a test can compare the list with the calls it expects. The popup and the screen keep separate
 * lists.
 */
#include "testing/recording_matching_screens.h"

namespace tavoril {

void RecordingFriendlyMatchingPopup::SetCreateMatchRoom(int32_t roomId) {
  calls.push_back("SetCreateMatchRoom(" + std::to_string(roomId) + ")");
}
void RecordingFriendlyMatchingPopup::RecvCancelMatching() { calls.push_back("RecvCancelMatching()"); }
void RecordingFriendlyMatchingPopup::SetMatchingComplete() { calls.push_back("SetMatchingComplete()"); }

void RecordingCooperationUI::ShowCooperationMatchingUI(NetworkTavoril::BattleZoneType zoneType) {
  // The zone type is written as its integer value, not its name, so an expected line must hold the
  // number.
  calls.push_back("ShowCooperationMatchingUI(" + std::to_string(static_cast<int>(zoneType)) + ")");
}
void RecordingCooperationUI::SetCreateFriendlyMatchingRoomID(int32_t roomId) {
  calls.push_back("SetCreateFriendlyMatchingRoomID(" + std::to_string(roomId) + ")");
}
void RecordingCooperationUI::SetFriendlyMatchingExit() { calls.push_back("SetFriendlyMatchingExit()"); }
void RecordingCooperationUI::SetFriendlyMatchingComplete() {
  calls.push_back("SetFriendlyMatchingComplete()");
}

}  // namespace tavoril
