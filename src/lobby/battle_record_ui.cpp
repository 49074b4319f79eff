/*
 * Turns the server's battle history reply into rows on screen and runs the report popups. The
 * reply is decoded into plain entries first, and these go to LobbyScreens inside a UI change
 * effect; SetBattleRecord then fills the rows. recordList is a pool that grows to the longest list
 * shown and is not shrunk.
 */
#include "lobby/battle_record_ui.h"

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "engine/ui/screen.h"
#include "lobby/battle_record_item.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/handler_rows.h"
#include "net/packet_handler.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

using lobby_ui::SetShown;

// Initialised for its side effect: it hands Register to PacketHandler during static
// initialisation.
const bool registered = PacketHandler::AddRegistrar(&BattleRecordUI::Register);

}  // namespace

void BattleRecordUI::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_BattleRecord_Load>(table, OnRecvBattleRecordLoad);
}

// An unreadable message is dropped. A readable one without a list still opens the screen, with no
// entries, and null records are skipped so that they leave no blank row.
void BattleRecordUI::OnRecvBattleRecordLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_BattleRecord_Load>();
  if (!view) return;
  std::vector<BattleRecordInfoData> list;
  if (const auto* records = (*view)->StBattleRecordInfoList())
    for (const NT::BattleRecordInfo* record : *records) {
      if (!record) continue;
      list.emplace_back().SetRecordInfo(*record);
    }
  // The closure owns the decoded list, so it does not depend on the message still being there when
  // the effect runs it.
  UIManager::Instance()->UIChangeEffect([list = std::move(list)] { LobbyScreens::Instance().SetBattleRecordUI(list); });
}

void BattleRecordUI::SetBattleRecord(const std::vector<BattleRecordInfoData>& list) {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.SetSize({static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())});
  GetTransform().localRotation = engine::Quat::Identity();
  // With three rows pooled and five entries, two rows are made; a later list of two hides rows 2
  // to 4.
  for (size_t i = 0; i < list.size(); ++i) {
    if (recordList.size() < i + 1) {
      auto prefab = PrefabConstData::GetPrefab(kRowTemplate);
      engine::Object* row = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, content.get()) : nullptr;
      auto* item = row ? row->GetComponent<BattleRecordItem>() : nullptr;
      // Reached only when the pool is shorter than the list, so no surplus row is left for the
      // hiding loop below.
      if (!item) return;
      row->GetTransform().localScale = engine::Vec3::One();
      recordList.push_back(item->GetHandle<BattleRecordItem>());
    }
    if (auto* item = recordList[i].get()) {
      item->GetObject().SetActive(true);
      item->SetRecord(list[i]);
    }
  }
  for (size_t i = list.size(); i < recordList.size(); ++i)
    if (auto* item = recordList[i].get()) item->GetObject().SetActive(false);
}

void BattleRecordUI::OnClickLobby() {
  UIManager::Instance()->UIChangeEffect([] {
    LobbyScreens& screens = LobbyScreens::Instance();
    if (auto* canvas = screens.battleRecordUIcanvas.get()) {
      canvas->SetEnabled(false);
      canvas->GetObject().SetActive(false);
    }
    UIManager::Instance()->NowUICanvas = engine::HandleOf(screens.LobbyUICanvas());
  });
}

// Both toggles are cleared before the popup shows, so an earlier choice does not carry over.
void BattleRecordUI::OnClickReport() {
  for (auto* toggle : {report1.get(), report2.get()})
    if (toggle) toggle->SetIsOn(false);
  SetShown(ReportPopup, true);
}

void BattleRecordUI::OnClickReportClose() { SetShown(ReportPopup, false); }

void BattleRecordUI::OnClickReportSend() {
  SetShown(ReportPopup, false);
  SetShown(ReportCompletePopup, true);
}

void BattleRecordUI::OnClickReportCompleteClose() { SetShown(ReportCompletePopup, false); }

}  // namespace tavoril
