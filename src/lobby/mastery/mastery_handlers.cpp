/*
 * Turns the server's mastery replies into changes of the mastery screen and of the player's items.
 * The load reply hands its records to the lobby screens through a UI change. The other three
 * follow one path: stop on a refusal, write the changed records, then add the items and redraw.
 * The screen may be null throughout that path; the items are added all the same.
 */
#include "lobby/mastery/mastery_handlers.h"

#include <vector>

#include "data/string_util.h"
#include "lobby/lobby_screens.h"
#include "lobby/mastery/mastery.h"
#include "net/handler_rows.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Initialising this constant is what hands Register to PacketHandler; the value itself is not used
// for anything.
const bool registered = PacketHandler::AddRegistrar(&MasteryHandlers::Register);

std::vector<MasteryInfoData> RecordsOf(const flatbuffers::Vector<flatbuffers::Offset<NT::MasteryInfo>>* list) {
  std::vector<MasteryInfoData> records;
  for (const NT::MasteryInfo& info : ReadRecords(list)) records.push_back(MasteryInfoData::Of(info));
  return records;
}

// Overwrites the whole record in place. An id the screen does not hold is dropped, not added.
void Apply(Mastery* screen, const NT::MasteryInfo& info) {
  if (!screen) return;
  if (MasteryInfoData* record = screen->Find(info.NID())) *record = MasteryInfoData::Of(info);
}

void AddItems(const flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>* list) {
  std::vector<UserItemInfo> items;
  for (const NT::ItemInfo& item : ReadRecords(list)) items.emplace_back(item.ItemID(), item.ItemCount());
  UserInfoManager::Instance()->AddUserItemInfo(items);
}

// A refused change applies nothing: the screen is drawn again from what it holds.
bool Refused(int32_t result, const char* handler, Mastery* screen) {
  if (result == 0) return false;
  SystemPopup::ShowPopup(StringUtil::Format("{0} error result Num : {1}", handler, result));
  if (screen) screen->Refresh();
  return true;
}

// The items go in before the redraw, so Refresh reads UserInfoManager after the change.
void Finish(const flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>* items, Mastery* screen) {
  AddItems(items);
  if (screen) screen->Refresh();
}

}  // namespace

void MasteryHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Mastery_Load>(table, OnUserMasteryLoad);
  AddHandler<NT::S2C_User_Mastery_Get>(table, OnUserMasteryGet);
  AddHandler<NT::S2C_User_Mastery_LevelUP>(table, OnUserMasteryLevelUp);
  AddHandler<NT::S2C_User_Mastery_Refresh>(table, OnUserMasteryRefresh);
}

void MasteryHandlers::OnUserMasteryLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Mastery_Load>();
  if (!view) return;
  // Copied out of the message and moved into the callback below, which then does not depend on how
  // long the message lives.
  std::vector<MasteryInfoData> list = RecordsOf((*view)->StMasteryInfoList());
  UIManager& ui = *UIManager::Instance();
  // A load that arrives while another UI is current is dropped, so it cannot open the mastery
  // screen there.
  if (ui.currentUI != CurrentUIType::Lobby) return;
  ui.UIChange({}, [list = std::move(list)] { LobbyScreens::Instance().SetMasteryUI(list); });
}

void MasteryHandlers::OnUserMasteryGet(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Mastery_Get>();
  if (!view) return;
  const NT::S2C_User_Mastery_Get& m = **view;
  Mastery* screen = Mastery::Current();
  if (Refused(m.NResult(), "OnUserMasteryGet", screen)) return;
  for (const NT::MasteryInfo& info : ReadRecords(m.StChangedMasteryInfoList())) Apply(screen, info);
  Finish(m.StChangedItemInfoList(), screen);
}

void MasteryHandlers::OnUserMasteryLevelUp(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Mastery_LevelUP>();
  if (!view) return;
  const NT::S2C_User_Mastery_LevelUP& m = **view;
  Mastery* screen = Mastery::Current();
  if (Refused(m.NResult(), "OnUserMasteryLevelUp", screen)) return;
  // This reply carries one record instead of a list, and it may be absent; the items are still
  // handled then.
  if (const NT::MasteryInfo* info = m.StChangedMasteryInfo()) Apply(screen, *info);
  Finish(m.StChangedItemInfoList(), screen);
}

void MasteryHandlers::OnUserMasteryRefresh(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Mastery_Refresh>();
  if (!view) return;
  const NT::S2C_User_Mastery_Refresh& m = **view;
  Mastery* screen = Mastery::Current();
  if (Refused(m.NResult(), "OnUserMasteryRefresh", screen)) return;
  // The list is replaced as a whole, not patched by id as in the other replies: a record missing
  // from the reply is gone, and pointers taken from Find before this no longer hold.
  if (screen) screen->MasteryInfoList = RecordsOf(m.StMasteryInfoList());
  Finish(m.StChangedItemInfoList(), screen);
}

}  // namespace tavoril
