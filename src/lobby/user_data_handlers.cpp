/*
 * Turns the server's account-wide messages into player state and the next screen. Each handler
 * gets a typed view of its message, returns if there is none, then writes to the shared
 * UserInfoManager, shows a popup or passes data to the UI. The user-data load is the central path:
 * ApplyUserLoadData rebuilds the state, and Route then chooses the nickname screen, the maze, the
 * lobby or an offer to resume a battle. Data-changed and ticket messages later update that same
 * state.
 */
#include "lobby/user_data_handlers.h"

#include <memory>
#include <string>
#include <vector>

#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/lobby_screens.h"
#include "net/handler_rows.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The initializer runs during static initialisation, so the handlers join the registrars without a
// call from elsewhere.
const bool registered = PacketHandler::AddRegistrar(&UserDataHandlers::Register);

// Puts a box record at its slot; a slot outside the list is skipped.
void PlaceCardPack(std::vector<CardPackInfo>& slots, const NT::st_cardpack_info& box) {
  // Converting to size_t turns a negative slot into a huge one, so the single comparison below
  // covers both ends of the list.
  const size_t slot = box.NSlot();
  if (slot >= slots.size()) {
    engine::log::Warn("box record for slot {} lies outside the {} slots; skipped", slot, slots.size());
    return;
  }
  slots[slot] = CardPackInfoOf(box);
}

std::vector<UserItemInfo> ItemsOf(const flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>* list) {
  std::vector<UserItemInfo> items;
  for (const NT::ItemInfo& item : ReadRecords(list)) items.emplace_back(item.ItemID(), item.ItemCount());
  return items;
}

// Starts with an entry for every non-monster card of the table at count 0 and level 0, then
// overwrites the owned ones, so a lookup also finds cards the player does not have. Monster cards
// never enter the map, which is why the second loop can meet an id it must skip.
UserInfoManager::CardDataMap BuildCollection(const NT::S2C_User_Load_Data& m) {
  UserInfoManager::CardDataMap collection;
  for (const auto& row : TBL::CARDDATA_TABLE::RowsRef()) {
    if (row->CardType == TBL::E_CARDTYPE::Monster) continue;
    auto card = std::make_shared<CardDataInfo>();
    card->SetCardData(row->CardID, 0, 0);
    collection.emplace(row->CardID, std::move(card));
  }
  for (const NT::st_card_info& owned : ReadRecords(m.CardInfos())) {
    auto it = collection.find(owned.Index());
    if (it == collection.end()) {
      engine::log::Info("loaded card {} is a monster or has no card row; skipped", owned.Index());
      continue;
    }
    it->second->SetCardData(owned.Index(), owned.Count(), owned.Level());
    it->second->CardDataRefresh();
  }
  return collection;
}

// A deck of any length other than kDeckSlotCount is dropped whole, so each list returned has
// exactly that many ids. The result can be empty.
std::vector<std::vector<int32_t>> DeckListsOf(const NT::S2C_User_Load_Data& m) {
  std::vector<std::vector<int32_t>> decks;
  for (const NT::st_deck_info& deck : ReadRecords(m.DeckInfos())) {
    auto ids = ReadValues(deck.Deck());
    if (ids.size() != UserInfoManager::kDeckSlotCount) {
      engine::log::Info("deck of {} cards skipped", ids.size());
      continue;
    }
    decks.emplace_back(ids.begin(), ids.end());
  }
  return decks;
}

// The offer to resume a running battle. The two values are copies: the reply's payload may be
// gone by the time the player answers.
void ShowResumePopup(int32_t uniqueMapID, int32_t keyNumber) {
  // Both choices send the re-entry checker: accepting sends true and then the re-enter request
  // with the two captured values, declining sends false and loads the lobby.
  CommonPopup::ShowCommonPopup(
      "이어하기", "이어할 수 있는 게임이 있어요.\n 이어할까요?", "이어하기", "X",
      [uniqueMapID, keyNumber] {
        NetworkManager& net = *NetworkManager::Instance();
        net.SendZoneReEnterChecker(true);
        net.SendBattleZoneReEnter(uniqueMapID, keyNumber);
      },
      [] {
        NetworkManager::Instance()->SendZoneReEnterChecker(false);
        SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Lobby));
      });
}

// The tutorial is decided first: a running battle is offered only to a player who has finished it.
// With the tutorial ended, a uniqueMapID of 12 stores the key number and opens the resume popup,
// while 0 goes straight to the lobby.
void Route(UserInfoManager& user, int32_t uniqueMapID, int32_t keyNumber) {
  UIManager& ui = *UIManager::Instance();
  auto& scenes = *SceneChangeManager::Instance();
  const std::string lobby(SceneChangeManager::SceneName_Lobby);
  if (user.CheckTutorial(TutorialID::EndTutorial)) {
    ui.IsTutorial = false;
    if (uniqueMapID > 0) {
      NetworkManager::Instance()->SetBattleZoneKeyNumber(keyNumber);
      ShowResumePopup(uniqueMapID, keyNumber);
    } else {
      scenes.LoadScene(lobby);
    }
    return;
  }
  ui.IsTutorial = true;
  // The nickname comes before everything else. Once it is done, either SkipTutorial or MazeEnd is
  // enough for the lobby, and only a player with neither is sent into MazeMap_01.
  if (!user.CheckTutorial(TutorialID::CreateNicName)) {
    LobbyScreens::Instance().CreateNickname();
  } else if (!user.CheckTutorial(TutorialID::SkipTutorial) && !user.CheckTutorial(TutorialID::MazeEnd)) {
    scenes.LoadScene(std::string(SceneChangeManager::SceneName_Battle), "MazeMap_01");
  } else {
    scenes.LoadScene(lobby);
  }
}

}  // namespace

void UserDataHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Load_Data>(table, OnUserLoadData);
  AddHandler<NT::S2C_User_Kick_Out>(table, OnUserKickOut);
  AddHandler<NT::S2C_User_Data_Changed>(table, OnUserDataChanged);
  AddHandler<NT::S2C_User_Ticket_Update>(table, OnRecvUserTicketUpdate);
  AddHandler<NT::S2C_User_GM_Notice>(table, OnRecvGMNoticeMessage);
}

void UserDataHandlers::OnUserLoadData(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Load_Data>();
  if (!view) return;
  const NT::S2C_User_Load_Data& m = **view;
  NetworkManager& net = *NetworkManager::Instance();
  // The validator may be absent. It runs before the result check, so a refused login passes
  // through it as well.
  if (net.Validator) net.Validator->ValidateSign(ValidateEnum::USER_LOAD_DATA);
  // A non-zero result leaves before any player state is touched.
  if (m.Result() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("Login Fail : {0}", m.Result()), [] { NetHooks::Reboot(""); });
    return;
  }
  // Route asks the player state about the tutorial, so the state must be applied first.
  ApplyUserLoadData(m);
  Route(*UserInfoManager::Instance(), m.UniqueMapID(), m.KeyNumber());
}

void UserDataHandlers::ApplyUserLoadData(const NT::S2C_User_Load_Data& m) {
  NetworkManager& net = *NetworkManager::Instance();
  UserInfoManager& user = *UserInfoManager::Instance();
  user.Init();
  UserInfoManager::CardDataMap collection = BuildCollection(m);
  user.QuestCardPackID = m.NQuestCardPackID();
  user.QuestCardPackNeedPoint = m.NQuestNeedQuestPoint();
  user.PreferCardID = m.NPreferCardID() != 0 ? m.NPreferCardID() : 1006000;
  user.InitializeEmoticonData();
  user.UseCardCount = static_cast<int32_t>(ReadRecords(m.CardInfos()).size());
  const std::vector<std::vector<int32_t>> decks = DeckListsOf(m);
  user.CurDeckCardIndex = m.NUseDeckID();
  // The index must point into the decks kept above. The cast makes a negative index huge, so it is
  // caught too: with 3 decks, both 3 and -1 become 0.
  if (static_cast<size_t>(user.CurDeckCardIndex) >= decks.size()) {
    engine::log::Warn("deck index {} lies past the {} decks; deck 0 is used", user.CurDeckCardIndex,
                      decks.size());
    user.CurDeckCardIndex = 0;
  }
  user.m_level = m.NUserLevel();
  user.SetUserData(std::string(ReadText(m.NickName())), net.AccountUID, m.Win(), m.Lose(),
                   std::move(collection), decks);
  user.m_iClass = m.Userclass();
  user.MazeThemeID = m.NMazeThemeID();
  user.SetCooperationThemeID(100);
  user.CurrentCooperationClearedRound = m.NMaxCoopRound();
  user.UserUID = std::string(ReadText(m.SUID()));
  AnalyticsEventManager::Instance()->SetUserInfo(user.UserUID);
  auto cleared = ReadValues(m.NClearedMazeIDList());
  user.MazeClearList.assign(cleared.begin(), cleared.end());
  user.SetPostCount(m.Postcount(), m.Unreadpostcount());

  // Every slot is reset and numbered first, so a slot the reply does not mention stays an empty
  // box with its own index. PlaceCardPack then replaces whole records; if two name the same slot,
  // the later one wins.
  user.CardPackInfoList.assign(UserInfoContents::MAX_CARDPACK_SLOTCOUNT, CardPackInfo{});
  for (size_t i = 0; i < user.CardPackInfoList.size(); ++i)
    user.CardPackInfoList[i].SlotId = static_cast<int32_t>(i);
  for (const NT::st_cardpack_info& box : ReadRecords(m.CardpackInfos()))
    PlaceCardPack(user.CardPackInfoList, box);

  user.AddUserItemInfo(ItemsOf(m.Iteminfos()));
  for (const NT::TicketInfo& ticket : ReadRecords(m.StTicketInfoList()))
    user.AddUserTicketItemInfo(ticket.NID(), ticket.NCount(), ticket.NMaxCount(), ticket.TNextResetTime());
  UIManager::Instance()->SetQuestNoticeCount(m.NQuestChanged());
  user.tutorialStep = m.NTutorial();
}

void UserDataHandlers::OnUserKickOut(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Kick_Out>();
  if (!view) return;
  const int32_t reason = (*view)->Reason();
  // Reason 0 is a login attempt with the same ID and gets its own text; any other reason shows its
  // number.
  const std::string text = reason == 0 ? "같은 ID로 접속 시도하여 강제로 종료합니다."
                                       : StringUtil::Format("Recv Kick Out - [{0}]", reason);
  CommonPopup::ShowCommonPopup(
      "접속종료", text, "종료", [] { NetHooks::Reboot(""); }, POPUP_TYPE::Common);
}

void UserDataHandlers::OnUserDataChanged(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Data_Changed>();
  if (!view) return;
  const NT::S2C_User_Data_Changed& m = **view;
  UserInfoManager& user = *UserInfoManager::Instance();
  if (m.Userclass() > 0) {
    // The message carries an increase, not the new class: class 4 with a value of 1 gives 5, and
    // analytics receives the sum.
    user.m_iClass += m.Userclass();
    AnalyticsEventManager::Instance()->SendAE_ClassLevelUP(user.m_iClass, user.m_level);
  }
  std::vector<UserItemInfo> items = ItemsOf(m.StChangedItemInfoList());
  std::vector<RewardCardInfo> cards;
  for (const NT::st_card_info& card : ReadRecords(m.StChangedCardInfoList())) {
    // Only cards that already have an entry in the player's card map are passed on.
    if (!user.CardDataDic.contains(card.Index())) continue;
    cards.push_back({card.Index(), card.Count(), card.Level()});
  }
  // Boxes are placed before the battle check, so they change at once in a battle too.
  for (const NT::st_cardpack_info& box : ReadRecords(m.StChangedCardPackInfoList()))
    PlaceCardPack(user.CardPackInfoList, box);

  UIManager& ui = *UIManager::Instance();
  if (ui.currentUI != CurrentUIType::Battle) {
    user.AddReward(items, cards);
    ui.UpdateUserData();
    return;
  }
  // In a battle the goods wait for the lobby, which flies them in once it is back; two changes
  // in one battle both fly.
  LobbyScreens::Instance().KeepForLobby(items);
  user.AddRewardCard(cards);
}

void UserDataHandlers::OnRecvUserTicketUpdate(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Ticket_Update>();
  if (!view) return;
  UserInfoManager& user = *UserInfoManager::Instance();
  for (const NT::TicketInfo& ticket : ReadRecords((*view)->StTicketInfoList()))
    user.AddUserTicketItemInfo(ticket.NID(), ticket.NCount(), ticket.NMaxCount(), ticket.TNextResetTime());
}

void UserDataHandlers::OnRecvGMNoticeMessage(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_GM_Notice>();
  if (!view) return;
  // An empty notice never reaches the UI.
  const std::string text(ReadText((*view)->SMessage1()));
  if (!text.empty()) UIManager::Instance()->SetServerMSG(text);
}

}  // namespace tavoril
