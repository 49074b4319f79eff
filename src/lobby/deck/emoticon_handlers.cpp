/*
 * Copies the server's emoticon replies into the user's emoticon records and in-use row, then
 * refreshes the deck page if there is one. Both replies go through Apply, which changes records
 * already in EmoticonDataDic and never adds one.
 */
#include "lobby/deck/emoticon_handlers.h"

#include "engine/core/log.h"
#include "lobby/deck/lobby_deck_info.h"
#include "net/handler_rows.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

const bool registered = PacketHandler::AddRegistrar(&EmoticonHandlers::Register);

// Marks the record of the entry owned and puts it into its slot or out of use. An entry of an
// unknown emoticon or of a slot past the in-use row is skipped.
void Apply(const NT::EmoticonInfo& info, bool takeTime) {
  UserInfoManager& user = *UserInfoManager::Instance();
  auto found = user.EmoticonDataDic.find(info.NID());
  const size_t slot = info.NSlot();
  // Slots count from 1 and 0 means not in use. With a row of 6, slot 6 goes to index 5, while slot
  // 7 is skipped before anything is changed.
  if (found == user.EmoticonDataDic.end() || !found->second || slot > user.UsedEmoticonList.size()) {
    engine::log::Warn("emoticon {} in slot {} skipped", info.NID(), slot);
    return;
  }
  EmoticonDataInfo& record = *found->second;
  record.IsHaved = true;
  record.IsUsed = slot != 0;
  if (slot != 0) user.UsedEmoticonList[slot - 1] = found->second;
  // Only the load takes the time; a change of use leaves the record's GetTime alone.
  if (takeTime) record.GetTime = info.TGetTime();
}

}  // namespace

void EmoticonHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Emoticon_Load>(table, OnRecvEmoticonLoad);
  AddHandler<NT::S2C_User_Emoticon_SetUse>(table, OnRecvEmoticonSetUse);
}

void EmoticonHandlers::OnRecvEmoticonLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Emoticon_Load>();
  if (!view) return;
  // Has to run before the loop, so that nothing it sets can overwrite the entries applied there.
  UserInfoManager::Instance()->InitializeEmoticonData();
  for (const NT::EmoticonInfo& info : ReadRecords((*view)->StEmotionInfoList())) Apply(info, true);
  if (auto* page = LobbyDeckInfo::Current()) page->SetEmoticonPage();
}

void EmoticonHandlers::OnRecvEmoticonSetUse(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Emoticon_SetUse>();
  if (!view) return;
  const NT::S2C_User_Emoticon_SetUse& m = **view;
  if (m.NResult() == 0)
    for (const NT::EmoticonInfo* info : {m.StSourceInfo(), m.StTargetInfo()})
      if (info) Apply(*info, false);
  // Runs after a refused swap too, with the records unchanged.
  if (auto* page = LobbyDeckInfo::Current()) page->UpdateLobbyEmoticon();
}

}  // namespace tavoril
