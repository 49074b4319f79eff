#pragma once
// The battle history screen: one row per past battle, made on demand and reused, and a report
// popup that only shows and hides (nothing is sent).
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "lobby/battle_record_info_data.h"
#include "protocol/received_message.h"

namespace tavoril {

class BattleRecordItem;
class PacketTable;

class BattleRecordUI final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "BattleRecordUI";
  static constexpr const char* kRowTemplate = "RecordItem";

  std::vector<engine::Handle<BattleRecordItem>> recordList;
  engine::Handle<engine::Object> content;
  engine::Handle<engine::Object> ReportPopup;
  engine::Handle<engine::Object> ReportCompletePopup;
  engine::Handle<engine::ui::Toggle> report1;
  engine::Handle<engine::ui::Toggle> report2;

  // Row i shows entry i; rows beyond the list are hidden.
  void SetBattleRecord(const std::vector<BattleRecordInfoData>& list);
  // Back to the lobby under the dissolve.
  void OnClickLobby();
  void OnClickReport();
  void OnClickReportClose();
  void OnClickReportSend();
  void OnClickReportCompleteClose();

  // (3, 89): every entry decoded, then the screen under the dissolve.
  static void Register(PacketTable& table);
  static void OnRecvBattleRecordLoad(const ReceivedMessage& message);
};

}  // namespace tavoril
