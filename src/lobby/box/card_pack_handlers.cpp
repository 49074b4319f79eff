/*
 * Applies the server's box messages to the player's slot records first, then to what displays
 * them: the lobby slot, the carried box, the box popup or the opening screen. Register ties each
 * message type to its handler, and a handler drops a message that cannot be read as its type or
 * names no valid slot. An open reply takes one of two paths: the slot was emptied and its contents
 * are revealed, or its countdown began. ConsecutiveCardPack stands apart from the messages and
 * plays several reveals in turn.
 */
#include "lobby/box/card_pack_handlers.h"

#include <string>

#include "data/string_util.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "net/session_manager.h"
#include "protocol/field_reads.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Initialised during static start-up for its side effect: it hands Register to the packet handler
// without a call from elsewhere.
const bool registered = PacketHandler::AddRegistrar(&CardPackHandlers::Register);

// The player's record of a slot the server names; none (logged) for a slot outside the list.
CardPackInfo* RecordOf(int32_t slot) {
  auto& list = UserInfoManager::Instance()->CardPackInfoList;
  // The sign is tested before the cast to size_t. With 4 slots, 0 to 3 pass, while -1 and 4 are
  // logged and skipped.
  if (slot < 0 || static_cast<size_t>(slot) >= list.size()) {
    engine::log::Warn("box message for slot {} lies outside the {} slots; skipped", slot, list.size());
    return nullptr;
  }
  // Points into the player's own list, so a write through it changes the stored record.
  return &list[static_cast<size_t>(slot)];
}

// The hub's slot, only while the lobby is the current screen.
LobbyCardPackSlot* HubSlot(int32_t slot) {
  // Null is an ordinary result here: the record is already updated on any screen, and the callers
  // then skip only the lobby part.
  if (!UIManager::IsInstancing() || UIManager::Instance()->currentUI != CurrentUIType::Lobby) return nullptr;
  auto* hub = LobbyScreens::Instance().Hub();
  if (!hub || slot < 0 || static_cast<size_t>(slot) >= hub->LobbyCardPackSlotList.size()) return nullptr;
  return hub->LobbyCardPackSlotList[static_cast<size_t>(slot)].get();
}

// A second open while the first is unanswered reads to the server as an instant open paid in cash:
// the guard holds until the reply, or until the connection is lost.
void ReleaseOpenGuard() {
  // The guard is kept under the id of the request, so the id comes from the C2S message even
  // though a reply triggers the release.
  const PacketId request = MessageTraits<NT::C2S_User_CardPack_Open>::id;
  NetworkManager::Instance()->SetPacketResponseInfo(static_cast<uint8_t>(MainOf(request)),
                                                    static_cast<uint8_t>(SubOf(request)), true);
}

CardPackPopup* OpenPopup() {
  auto* popup = CardPackPopup::GetPopup();
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

std::vector<UserItemInfo> ItemsOf(const flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>* list) {
  std::vector<UserItemInfo> items;
  for (const NT::ItemInfo& item : ReadRecords(list)) items.emplace_back(item.ItemID(), item.ItemCount());
  return items;
}

// After the carried box went: the box of the other slot still counting down that started last
// (the lower slot on a tie), or none.
void CarryNextBox(LobbyPanelHolder& hub, LobbyCharacter& character, int32_t openedSlot) {
  LobbyCardPackSlot* next = nullptr;
  for (const auto& handle : hub.LobbyCardPackSlotList) {
    LobbyCardPackSlot* slot = handle.get();
    // Id 0 marks an empty slot, which is how BoxOpened leaves the record.
    if (!slot || slot->info.SlotId == openedSlot || slot->info.Id == 0) continue;
    if (slot->CurState == CaraPackState::CompleteOpen || slot->info.openTime() <= 0) continue;
    // The strict comparison keeps the first of two equal times: with open times 100, 250 and 250
    // in slots 0, 1 and 2, and slot 0 just opened, slot 1 is carried next.
    if (!next || slot->info.openTime() > next->info.openTime()) next = slot;
  }
  if (next)
    character.StartCardPack(next->info.SlotId);
  else
    character.ReleaseCardPack();
}

void BoxOpened(CardPackInfo& record, const NT::S2C_User_CardPack_Open& m) {
  const int32_t slotId = record.SlotId;
  // Saved before the record is cleared, because the opening screen picks the box model by this id.
  const int32_t openedId = record.Id;
  record.Id = 0;
  record.Class = 0;
  record.openTime(0);
  record.waitTime(0);
  record.reserveTime(0);

  UserInfoManager& user = *UserInfoManager::Instance();
  user.AddReward(ItemsOf(m.StUsedItemInfoList()));
  UIManager& ui = *UIManager::Instance();
  ui.UpdateUserData();

  // The opening screen adds these itself: cards during the reveal, gold and cash on closing.
  std::vector<UserItemInfo> contents = ItemsOf(m.StChangedItemInfoList());
  // Cards join the same list as id and count pairs, behind the items, so the screen gets one
  // sequence to reveal.
  for (const NT::st_card_info& card : ReadRecords(m.StChangedCardInfoList()))
    contents.emplace_back(card.Index(), card.Count());
  ui.SetCardPackOpenUI(openedId, contents);

  LobbyCardPackSlot* slot = HubSlot(slotId);
  if (!slot) return;
  slot->SetCardPack(record);
  auto* character = LobbyScreens::Instance().lobbyCharacter.get();
  // Only a box carried from this very slot is replaced; one carried from another slot stays with
  // the character.
  if (auto* hub = LobbyScreens::Instance().Hub(); character && hub && character->slotIndex == slotId)
    CarryNextBox(*hub, *character, slotId);
  if (auto* popup = OpenPopup()) popup->OnClick_Close();
}

// Relies on the caller having found StChangedCardPackInfo present, since it is dereferenced here.
// Only the times are taken over; the box itself stays the same.
void BoxStarted(CardPackInfo& record, const NT::S2C_User_CardPack_Open& m) {
  SetCardPackTimes(record, *m.StChangedCardPackInfo());
  UserInfoManager::Instance()->AddUserItemInfo(ItemsOf(m.StChangedItemInfoList()));
  LobbyCardPackSlot* slot = HubSlot(record.SlotId);
  if (!slot) return;
  slot->SetCardPack(record);
  // HubSlot has just returned a slot of this hub, so the hub exists.
  auto* hub = LobbyScreens::Instance().Hub();
  bool anotherCounting = false;
  for (const auto& handle : hub->LobbyCardPackSlotList) {
    const LobbyCardPackSlot* other = handle.get();
    if (other && other != slot && other->info.openTime() != 0 && other->CurState != CaraPackState::CompleteOpen)
      anotherCounting = true;
  }
  // Captures copies, because it may run long after this function has returned; the character is
  // looked up again at that moment.
  auto pickUp = [slotId = record.SlotId, anotherCounting] {
    if (auto* character = LobbyScreens::Instance().lobbyCharacter.get()) character->SetCardPack(slotId, anotherCounting);
  };
  // The popup reads the slot's state, so it is refreshed after SetCardPack. While it is open, the
  // pick-up waits for it to close.
  if (auto* popup = OpenPopup()) {
    popup->UpdateCardPack();
    popup->OnDelegate_ClosePopup = pickUp;
  } else {
    pickUp();
  }
}

}  // namespace

void CardPackHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_CardPack_Update>(table, OnCardPackUpdate);
  AddHandler<NT::S2C_User_CardPack_Open>(table, OnRecvCardPackOpen);
  AddHandler<NT::S2C_User_CardPack_ReserveOpen>(table, OnRecvCardPackReserveOpen);
  // Runs on the thread that saw the loss; the guard table takes its own lock.
  if (SessionManager::IsInstancing())
    SessionManager::Instance()->OnSessionDisconnected.push_back([] {
      // Tested when the loss happens rather than at registration, as the callback can run much
      // later.
      if (NetworkManager::IsInstancing()) ReleaseOpenGuard();
    });
}

void CardPackHandlers::OnCardPackUpdate(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_CardPack_Update>();
  if (!view) return;
  for (const NT::st_cardpack_info& box : ReadRecords((*view)->StCardPackInfoList())) {
    CardPackInfo* record = RecordOf(box.NSlot());
    // A box with a bad slot number is passed over alone; the others in the message still apply.
    if (!record) continue;
    *record = CardPackInfoOf(box);
    if (auto* slot = HubSlot(box.NSlot())) slot->SetCardPack(*record);
  }
}

void CardPackHandlers::OnRecvCardPackOpen(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_CardPack_Open>();
  if (!view) return;
  // Comes before the result is looked at, so that a refused open also lets the player try again.
  ReleaseOpenGuard();
  const NT::S2C_User_CardPack_Open& m = **view;
  if (m.NResult() != 0) return;
  const NT::st_cardpack_info* box = m.StChangedCardPackInfo();
  if (!box) return;
  CardPackInfo* record = RecordOf(box->NSlot());
  if (!record) return;
  // Id and class both 0 say that the slot is now empty, so the box was opened. Any other pair
  // means the box is still there and its countdown has started.
  if (box->NID() == 0 && box->NClass() == 0)
    BoxOpened(*record, m);
  else
    BoxStarted(*record, m);
}

void CardPackHandlers::OnRecvCardPackReserveOpen(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_CardPack_ReserveOpen>();
  if (!view) return;
  const NT::S2C_User_CardPack_ReserveOpen& m = **view;
  if (m.NResult() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("OnRecvCardPackReserveOpen error result Num : {0}", m.NResult()));
    return;
  }
  const NT::st_cardpack_info* box = m.StChangedCardPackInfo();
  if (!box) return;
  CardPackInfo* record = RecordOf(box->NSlot());
  if (!record) return;
  SetCardPackTimes(*record, *box);
  if (auto* slot = HubSlot(record->SlotId)) slot->SetCardPack(*record);
  // Last, because the popup draws from the slot that the line above has just updated.
  if (auto* popup = OpenPopup()) popup->UpdateCardPack();
}

// Takes the list by value: the routine is suspended between packs, and a reference could outlive
// the caller's list.
engine::Routine CardPackHandlers::ConsecutiveCardPack(CardPackList list) {
  for (const auto& [packId, items] : list) {
    UIManager::Instance()->SetCardPackOpenUI(packId, items);
    // Holds the next pack back until the canvas is disabled or gone, which the screen's close
    // button brings about.
    co_await engine::While([] {
      auto* canvas = UIManager::Instance()->CardPackOpenCanvas.get();
      return canvas && canvas->IsActiveAndEnabled();
    });
  }
  co_await engine::NextFrame();
}

}  // namespace tavoril
