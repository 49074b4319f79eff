/*
 * Writes the server's deck and card replies into the user's records, then has the deck page redraw
 * from them if there is one. The deck reply points a deck's slots at records from CardDataDic. The
 * card reply changes such a record in place, or adds one for a card not yet known. A message that
 * does not parse as its type is dropped at once.
 */
#include "lobby/deck/deck_handlers.h"

#include "app/sound/sound_manager.h"
#include "lobby/deck/lobby_deck_info.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Runs during static initialisation, so Register is queued without any caller naming this file's
// handlers.
const bool registered = PacketHandler::AddRegistrar(&DeckHandlers::Register);

void LayOutDeckPage() {
  if (auto* page = LobbyDeckInfo::Current()) page->SetLobbyCardPosition();
}

}  // namespace

void DeckHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Deck_Update>(table, OnUserDeckUpdate);
  AddHandler<NT::S2C_User_Card_Update>(table, OnUserCardUpdate);
}

void DeckHandlers::OnUserDeckUpdate(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Deck_Update>();
  if (!view) return;
  // Called before the result code is looked at, so a refused update goes through it too.
  if (auto* validator = NetworkManager::Instance()->Validator)
    validator->ValidateSign(ValidateEnum::USER_DECK_UPDATE);
  const NT::S2C_User_Deck_Update& m = **view;
  const NT::st_deck_info* info = m.DeckInfo();
  UserInfoManager& user = *UserInfoManager::Instance();
  // A deck the player does not have, or positions past its last slot, change nothing.
  if (m.Result() == 0 && info && info->Slot() >= 0 && static_cast<size_t>(info->Slot()) < user.UserDeckCard.size()) {
    auto& deck = user.UserDeckCard[static_cast<size_t>(info->Slot())];
    // The loop stops at the shorter of the two lists. A slot beyond the sent ids, or one whose id
    // has no record, keeps its present card.
    if (const auto* ids = info->Deck())
      for (flatbuffers::uoffset_t i = 0; i < ids->size() && i < deck.size(); ++i) {
        auto found = user.CardDataDic.find(ids->Get(i));
        if (found != user.CardDataDic.end()) deck[i] = found->second;
      }
    SoundManager::Instance()->PlaySound(kDeckUpdateSound);
  }
  // Outside the result check on purpose of order: the page is laid out after refused replies as
  // well as after accepted ones.
  LayOutDeckPage();
}

void DeckHandlers::OnUserCardUpdate(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Card_Update>();
  if (!view) return;
  const NT::S2C_User_Card_Update& m = **view;
  const NT::st_card_info* info = m.CardInfo();
  if (m.Result() != 0 || !info) return;
  UserInfoManager& user = *UserInfoManager::Instance();
  auto found = user.CardDataDic.find(info->Index());
  // The existing record is kept and only its fields change, so whoever holds the same pointer sees
  // the new level and count.
  if (found != user.CardDataDic.end() && found->second) {
    found->second->Level = info->Level();
    found->second->CardCount = info->Count();
    found->second->CardDataRefresh();
  } else {
    auto record = std::make_shared<CardDataInfo>();
    record->SetCardData(info->Index(), info->Count(), info->Level());
    user.CardDataDic[info->Index()] = std::move(record);
  }
  // The record is already updated here; only the redraw depends on the lobby being the current
  // screen.
  if (UIManager::Instance()->currentUI == CurrentUIType::Lobby)
    if (auto* page = LobbyDeckInfo::Current()) page->UpdateLobbyCard();
}

}  // namespace tavoril
