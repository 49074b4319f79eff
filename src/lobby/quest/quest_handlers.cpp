/*
 * Applies the server's quest messages to the player's data and, when there is one, to the quest
 * screen. A reply handler reads its message, stops with an error text on a non-zero result, then
 * writes the changed slot and counters into the screen's lists and has it redraw. Rewards and
 * spent goods go to UserInfoManager whether or not the screen exists, so a reply that comes after
 * it has gone still counts. The helpers at the top convert the wire records and are shared by the
 * handlers.
 */
#include "lobby/quest/quest_handlers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/quest/quest_ui.h"
#include "net/handler_rows.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using ItemList = flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>;
using CardList = flatbuffers::Vector<flatbuffers::Offset<NT::st_card_info>>;

// Exists for its initialiser, which hands Register to PacketHandler; nothing here calls Register
// directly.
const bool registered = PacketHandler::AddRegistrar(&QuestHandlers::Register);

// Null is a normal outcome, so each caller tests the result and still applies the player's part of
// the reply. `reply` is just the log prefix.
QuestUI* Screen(const char* reply) {
  QuestUI* screen = LobbyScreens::Instance().questUI.get();
  if (!screen) engine::log::Warn("{}: no quest screen", reply);
  return screen;
}

// The values are positional: a change to the order in QuestInfoData must be repeated here.
QuestInfoData QuestOf(const NT::QuestInfo& q) { return {q.NSlot(), q.NID(), q.EState(), q.NCompleteCount()}; }

// WaitTime is not on the wire record read here, so it keeps its EarliestDate default; code that
// needs the real one must fill it from the previous reward.
DailyRewardInfoData DailyOf(const NT::DailyRewardInfo& d) {
  DailyRewardInfoData data;
  data.ItemID = d.NItemID();
  data.SlotID = d.NSlot();
  data.openTime = SystemDef::ConvertFromUnixTimestamp(static_cast<double>(d.TOpenTime()));
  data.NextWaitTime = SystemDef::ConvertFromUnixTimestamp(static_cast<double>(d.TWaitTime()));
  // Claimed is derived from the open time: 0 gives false, 1700000000 gives true.
  data.complete = d.TOpenTime() > 0;
  return data;
}

// Keeps the order of the reply and does not merge duplicates: two entries of one item stay two.
std::vector<UserItemInfo> ItemsOf(const ItemList* list) {
  std::vector<UserItemInfo> items;
  for (const NT::ItemInfo& item : ReadRecords(list)) items.emplace_back(item.ItemID(), item.ItemCount());
  return items;
}

// The screen's entry of the slot a reply changed takes the reply's values; a slot without an entry
// is skipped and logged.
void UpdateChangedEntry(QuestUI& screen, const NT::QuestInfo* changed, const char* reply) {
  if (!changed) {
    engine::log::Warn("{}: no changed quest", reply);
    return;
  }
  // The slot number is the key because a change puts a different quest id into the same slot; a
  // search by id would miss the entry.
  auto& quests = screen.QuestInfoDataList;
  auto entry = std::find_if(quests.begin(), quests.end(),
                            [slot = changed->NSlot()](const QuestInfoData& q) { return q.QuestSlotID == slot; });
  // No entry is appended for an unknown slot; the list gets its entries from the full quest data.
  if (entry == quests.end()) {
    engine::log::Warn("{}: slot {} is not in the quest list; skipped", reply, changed->NSlot());
    return;
  }
  *entry = QuestOf(*changed);
}

// Adds a claimed reward to the player, each kept entry reported; cards the collection lacks are
// skipped. Gives the items followed by the merged cards.
std::vector<UserItemInfo> ApplyReward(const ItemList* itemList, const CardList* cardList, bool daily) {
  UserInfoManager& user = *UserInfoManager::Instance();
  AnalyticsEventManager& analytics = *AnalyticsEventManager::Instance();
  const std::vector<UserItemInfo> items = ItemsOf(itemList);
  // The events go out before AddReward below, so they carry the class and level read before the
  // reward was added.
  for (const UserItemInfo& item : items)
    analytics.SendAE_QuestReward(user.m_iClass, user.m_level, item.ItemID, item.ItemCount, daily);
  std::vector<RewardCardInfo> cards;
  for (const NT::st_card_info& card : ReadRecords(cardList)) {
    // A card without a CardDataDic entry is neither reported nor handed to AddReward, so it is
    // also absent from what the caller shows.
    if (!user.CardDataDic.contains(card.Index())) {
      engine::log::Warn("quest reward: card {} is not in the collection; skipped", card.Index());
      continue;
    }
    cards.push_back({card.Index(), card.Count(), card.Level()});
    analytics.SendAE_QuestReward(user.m_iClass, user.m_level, card.Index(), card.Count(), daily);
  }
  // The callers display this result, not the reply's own lists.
  return user.AddReward(items, cards);
}

// An item without a row gives nullopt, which compares unequal to every UserItemType; callers can
// therefore use == without testing for a value first.
std::optional<UserItemType> TypeOf(int32_t itemId) {
  auto row = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!row) return std::nullopt;
  return static_cast<UserItemType>(row->ItemType);
}

// Passed to SetRewardUI as a callback, so the screen is looked up when the call comes; a pointer
// captured earlier could be dangling by then.
void FlyQuestItems() {
  if (auto* screen = LobbyScreens::Instance().questUI.get()) screen->QuestItemUpdate();
}

void ShowError(const char* format, int32_t result) { SystemPopup::ShowPopup(StringUtil::Format(format, result)); }

// Codes 3 and 5 have a text of their own without the number. Codes 1, 2 and 4 share one that shows
// it, so 4 ends in "[4]", and any other code, such as 9, gets the general failure text ending in
// "[9]".
std::string ChangeRefusal(int32_t result) {
  switch (result) {
    case 3:
      return "더이상 퀘스트를 변경할 수 없습니다.";
    case 5:
      return "<color=#E77027>재화</color>가 부족합니다.";
    case 1:
    case 2:
    case 4:
      return StringUtil::Format("잘못된 퀘스트 정보입니다 - [{0}]", result);
    default:
      return StringUtil::Format("퀘스트 변경에 실패했습니다 - [{0}]", result);
  }
}

// The goods an add or change spent, when the reply lists any.
void SpendGoods(const ItemList* spent) {
  // The counts are passed on as the reply gives them; no sign is flipped here.
  std::vector<UserItemInfo> items = ItemsOf(spent);
  if (!items.empty()) UserInfoManager::Instance()->AddUserItemInfo(items);
}

}  // namespace

// A quest message is routed to its handler by its line here, so a new message type needs one as
// well.
void QuestHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Quest_Data>(table, OnRecvQuestData);
  AddHandler<NT::S2C_User_Quest_UpdateQuest>(table, OnRecvUpdateQuest);
  AddHandler<NT::S2C_User_Quest_GetCardPack>(table, OnRecvQuestGetCardPack);
  AddHandler<NT::S2C_User_Quest_GetDailyReward>(table, OnRecvQuestGetDailyReward);
  AddHandler<NT::S2C_User_Quest_ChangeQuest>(table, OnRecvChageQuest);
  AddHandler<NT::S2C_User_Quest_AddQuest>(table, OnRecvAddQuest);
  AddHandler<NT::S2C_User_Quest_GetQuestReward>(table, OnRecvGetQuestReward);
  AddHandler<NT::S2C_User_Quest_UnlockSlot>(table, OnRecvQuestUnlockSlot);
  AddHandler<NT::S2C_User_Quest_Notice>(table, OnRecvQuestNotice);
}

void QuestHandlers::OnRecvQuestData(const ReceivedMessage& message) {
  // An empty view means the message could not be read, and the handler leaves before touching any
  // state. The other handlers start with the same guard.
  auto view = message.As<NT::S2C_User_Quest_Data>();
  if (!view) return;
  const NT::S2C_User_Quest_Data& m = **view;
  std::vector<DailyRewardInfoData> daily;
  for (const NT::DailyRewardInfo& reward : ReadRecords(m.StDailyRewardInfoList())) daily.push_back(DailyOf(reward));
  std::vector<QuestInfoData> quests;
  for (const NT::QuestInfo& quest : ReadRecords(m.StQuestInfoList())) quests.push_back(QuestOf(quest));
  // Either cost may be absent from the message and is then a null pointer, hence the tests in the
  // call below.
  const NT::ItemInfo* add = m.StAddQuestCostInfo();
  const NT::ItemInfo* change = m.StChangeQuestCostInfo();
  if (!add || !change) engine::log::Warn("quest data without its add or change cost; the missing one costs 0");
  // A missing cost goes in as item 0 with count 0, and QuestPopup treats a count of 0 as free. The
  // two lists are moved and must not be used after this call.
  LobbyScreens::Instance().SetQuestUI(m.NCardPackID(), m.NNeedQuestPoint(), std::move(quests), std::move(daily),
                                      add ? add->ItemID() : 0, add ? add->ItemCount() : 0,
                                      change ? change->ItemID() : 0, change ? change->ItemCount() : 0,
                                      m.TResetTime(), m.NChangeQuestCount(), m.NChangeQuestCountMax(),
                                      m.NAddQuestCount(), m.NAddQuestCountMax());
}

void QuestHandlers::OnRecvUpdateQuest(const ReceivedMessage& message) {
  // Read and verified; the quest data that follows carries the change.
  (void)message.As<NT::S2C_User_Quest_UpdateQuest>();
}

// Splits the reply in two: the quest points are booked here, while the other items and the cards
// go to the pack opening screen. With one point entry, one gold entry and one card, spentPoints
// holds one entry and contents holds the gold, then the card.
void QuestHandlers::OnRecvQuestGetCardPack(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_GetCardPack>();
  if (!view) return;
  const NT::S2C_User_Quest_GetCardPack& m = **view;
  if (m.NResult() != 0) {
    ShowError("OnRecvQuestGetCardPack error result Num : {0}", m.NResult());
    return;
  }
  std::vector<UserItemInfo> spentPoints;
  std::vector<UserItemInfo> contents;
  // An item without a row has no type, so it lands in contents.
  for (const UserItemInfo& item : ItemsOf(m.StChangedItemInfoList()))
    (TypeOf(item.ItemID) == UserItemType::QuestPoint ? spentPoints : contents).push_back(item);
  // Cards join the items as plain entries with the card index as item id; their level is not
  // carried over.
  for (const NT::st_card_info& card : ReadRecords(m.StChangedCardInfoList()))
    contents.emplace_back(card.Index(), card.Count());

  UserInfoManager& user = *UserInfoManager::Instance();
  // Read before the reply's pack id overwrites it below: the opening screen needs the pack just
  // opened, not the one that takes its place.
  const int32_t opened = user.QuestCardPackID;
  QuestUI* screen = Screen("quest card pack");
  // Pack id and needed points are kept both on the screen and in the user data; the two must
  // change together.
  if (screen) {
    screen->CardPackID = m.NCardPackID();
    screen->CardPackNeedPoint = m.NNeedQuestPoint();
  }
  user.QuestCardPackID = m.NCardPackID();
  user.QuestCardPackNeedPoint = m.NNeedQuestPoint();
  // Booked before UpdateUserData and SetQuestUI, so that both run with the new balance.
  user.AddReward(spentPoints);
  UIManager& ui = *UIManager::Instance();
  ui.UpdateUserData();
  if (screen) screen->SetQuestUI();
  // The opening screen adds the contents itself.
  ui.SetCardPackOpenUI(opened, contents);
}

void QuestHandlers::OnRecvQuestGetDailyReward(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_GetDailyReward>();
  if (!view) return;
  const NT::S2C_User_Quest_GetDailyReward& m = **view;
  if (m.NResult() != 0) {
    ShowError("OnRecvQuestGetDailyReward error result Num : {0}", m.NResult());
    return;
  }
  const std::vector<UserItemInfo> shown = ApplyReward(m.StChangedItemInfoList(), m.StChangedCardInfoList(), true);
  const NT::DailyRewardInfo* changed = m.StChangedDailyRewardInfo();
  // -1 stands for a reply without a daily reward; it is also what SetRewardQuestItem then
  // receives.
  const int32_t slot = changed ? changed->NSlot() : -1;
  QuestUI* screen = Screen("daily reward");
  if (screen) {
    auto& rewards = screen->DailyRewardInfoDataList;
    auto entry = std::find_if(rewards.begin(), rewards.end(),
                              [slot](const DailyRewardInfoData& d) { return d.SlotID == slot; });
    if (entry == rewards.end()) {
      engine::log::Warn("daily reward: slot {} is not in the list; skipped", slot);
    } else {
      const DailyRewardInfoData claimed = DailyOf(*changed);
      // Copied field by field because DailyOf leaves WaitTime at EarliestDate; assigning the whole
      // struct would overwrite the entry's own WaitTime and make a waiting reward look due.
      entry->ItemID = claimed.ItemID;
      entry->SlotID = claimed.SlotID;
      entry->openTime = claimed.openTime;
      entry->NextWaitTime = claimed.NextWaitTime;
    }
    screen->SetRewardQuestItem(shown, slot, true);
  }
  UIManager& ui = *UIManager::Instance();
  // Gold and cash get the callback that updates the items on the quest screen, cards get an empty
  // one. Other types, and items without a row, open no reward display here.
  for (const UserItemInfo& item : shown) {
    const auto type = TypeOf(item.ItemID);
    if (type == UserItemType::Gold || type == UserItemType::Cash)
      ui.SetRewardUI(item.ItemID, item.ItemCount, FlyQuestItems);
    else if (type == UserItemType::Card)
      ui.SetRewardUI(item.ItemID, item.ItemCount, {});
  }
  // The list entry and the reward items are set by now, so the redraw sees both.
  if (screen) screen->Refresh();
}

void QuestHandlers::OnRecvGetQuestReward(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_GetQuestReward>();
  if (!view) return;
  const NT::S2C_User_Quest_GetQuestReward& m = **view;
  if (m.NResult() != 0) {
    ShowError("OnRecvGetQuestReward error result Num : {0}", m.NResult());
    return;
  }
  QuestUI* screen = Screen("quest reward");
  // The reward below is applied even if this finds no entry to update.
  if (screen) UpdateChangedEntry(*screen, m.StChangedQuestInfo(), "quest reward");
  const std::vector<UserItemInfo> shown = ApplyReward(m.StChangedItemInfoList(), m.StChangedCardInfoList(), false);
  UIManager& ui = *UIManager::Instance();
  for (const UserItemInfo& item : shown) {
    const auto type = TypeOf(item.ItemID);
    // Unlike in the daily reward, cards also get the quest screen callback here.
    if (type == UserItemType::Gold || type == UserItemType::Cash || type == UserItemType::Card)
      ui.SetRewardUI(item.ItemID, item.ItemCount, FlyQuestItems);
  }
  // Without a screen the reward has still been added and displayed; what follows concerns the
  // screen alone.
  if (!screen) return;
  const NT::QuestInfo* changed = m.StChangedQuestInfo();
  screen->SetRewardQuestItem(shown, changed ? changed->NSlot() : -1, false);
  screen->Refresh();
}

void QuestHandlers::OnRecvChageQuest(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_ChangeQuest>();
  if (!view) return;
  const NT::S2C_User_Quest_ChangeQuest& m = **view;
  if (m.NResult() != 0) {
    // A refused change shows as a ticker with its own texts, where the other replies open a system
    // popup.
    PopupManager::Instance().ShowTicker(ChangeRefusal(m.NResult()));
    return;
  }
  if (QuestUI* screen = Screen("quest change")) {
    UpdateChangedEntry(*screen, m.StChangedQuestInfo(), "quest change");
    // The reply may set a new price for the next change; without one the screen keeps the price it
    // has.
    if (const NT::ItemInfo* cost = m.StChangedCostInfo()) {
      screen->ChangeQuestCostCount = cost->ItemCount();
      screen->ChangeQuestCostItemID = cost->ItemID();
    }
    screen->ChangeQuestCount = m.NChangeQuestCount();
    screen->Refresh();
  }
  // Outside the screen block on purpose: the goods are spent even when no screen is there to
  // redraw.
  SpendGoods(m.StChangedItemInfoList());
}

void QuestHandlers::OnRecvAddQuest(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_AddQuest>();
  if (!view) return;
  const NT::S2C_User_Quest_AddQuest& m = **view;
  if (m.NResult() != 0) {
    ShowError("OnRecvAddQuest error result Num : {0}", m.NResult());
    return;
  }
  if (QuestUI* screen = Screen("quest add")) {
    UpdateChangedEntry(*screen, m.StChangedQuestInfo(), "quest add");
    // The count is taken from the reply, not incremented, so it stays in step with the server. The
    // price of an add is not part of what is read here.
    screen->AddQuestCount = m.NAddQuestCount();
    screen->Refresh();
  }
  SpendGoods(m.StChangedItemInfoList());
}

void QuestHandlers::OnRecvQuestUnlockSlot(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_UnlockSlot>();
  if (!view) return;
  const NT::S2C_User_Quest_UnlockSlot& m = **view;
  if (m.NResult() != 0) {
    ShowError("OnRecvQuestUnlockSlot error result Num : {0}", m.NResult());
    return;
  }
  if (QuestUI* screen = Screen("quest unlock")) {
    // The unlocked slot must already have an entry in the quest list, as UpdateChangedEntry
    // replaces and does not add.
    UpdateChangedEntry(*screen, m.StChangedQuestInfo(), "quest unlock");
    screen->Refresh();
  }
}

void QuestHandlers::OnRecvQuestNotice(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Quest_Notice>();
  if (!view) return;
  const NT::S2C_User_Quest_Notice& m = **view;
  UIManager& ui = *UIManager::Instance();
  // The badge number is the plain sum of the four counts: 1 card pack, 2 daily rewards, 0 quest
  // rewards and 1 unlock give 4.
  ui.SetQuestNoticeCount(m.NEnableCardPackReward() + m.NEnableDailyReward() + m.NEnableQuestReward() +
                         m.NEnableQuestUnlock());
  // The count above is stored on whatever screen the player is; the red dot is redrawn just when
  // the lobby is current.
  if (ui.currentUI != CurrentUIType::Lobby) return;
  if (auto* hub = LobbyScreens::Instance().Hub()) hub->RedDotUpdate(RedDotContentsType::Quest);
}

}  // namespace tavoril
