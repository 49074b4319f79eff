/*
 * Holds the signed-in player's state and applies changes to it as replies, rewards and option
 * edits arrive. Goods changes turn an item id into its type through ITEMDATA, look the type up in
 * one rule table and write the field that the rule points to. Card changes go through the
 * collection, whose entries the decks share, so a changed card shows in each deck that holds it;
 * the collection must therefore be in place before decks are built. Rewards come either as amounts
 * to add or as new totals, and both paths return a list of entries for the caller.
 */
#include "user/user_info_manager.h"

#include <algorithm>
#include <limits>

#include "app/app_root.h"
#include "app/device_config_manager.h"
#include "app/sound/sound_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "protocol/field_reads.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

// Callers widen to 64 bits before adding or subtracting, so the sum of two 32-bit values cannot
// overflow before it is clamped here. For example, 2147483647 plus 1 stays 2147483647 instead of
// wrapping to a negative count.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The table's number is cast unchecked, so the result may match no rule and no ticket type.
// Callers handle that case by finding nothing in their own lookup.
std::optional<UserItemType> ItemTypeOf(int32_t itemId) {
  auto row = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!row) return std::nullopt;
  return static_cast<UserItemType>(row->ItemType);
}

// A range test, so it depends on the ticket types staying contiguous in the enum, with PVPTicket
// first and SeasonPassTicket last.
bool IsTicket(UserItemType type) {
  return type >= UserItemType::PVPTicket && type <= UserItemType::SeasonPassTicket;
}

// The goods field of each item type: whether its goods may be taken away (the season-pass values
// only grow), be a price, and have their total set by the server.
struct GoodsRule {
  UserItemType type;
  // A pointer to member, which lets one table row serve both reads and writes. In
  // `this->*rule->field` the `rule->field` part binds first.
  int32_t UserInfoManager::*field;
  bool removable;
  bool cost;
  bool settable;
};

using U = UserInfoManager;
using Item = UserItemType;
// Adding, removing, price checks and setting totals all go through this table, so a new kind of
// goods needs one row here and no new branch. The first row of a type wins, so each type should
// appear once.
constexpr GoodsRule kGoodsRules[] = {
    {Item::Gold, &U::m_iGold, true, true, true},
    {Item::Cash, &U::m_iJewel, true, true, true},
    {Item::QuestPoint, &U::m_iQuestPoint, true, true, true},
    {Item::HonorPoint, &U::m_iHonorPoint, true, true, true},
    {Item::RoyalPassPoint, &U::m_iRoyalPass, true, true, true},
    {Item::MasteryPoint, &U::m_iMasteryPoint, true, false, true},
    {Item::Exp, &U::m_iEXP, true, false, true},
    {Item::Trophy, &U::m_iTrophy, true, true, true},
    {Item::SeasonPassTier, &U::m_curSeasonPassTier, false, false, true},
    {Item::SeasonPassGoldPoint, &U::m_curSeasonPassGoldPoint, false, false, false},
    {Item::SeasonPassGold, &U::m_curSeasonPassReceiveGold, false, false, false},
};

// None for a type without goods, or for an item id without its ITEMDATA row.
const GoodsRule* GoodsOf(std::optional<UserItemType> type) {
  if (!type) return nullptr;
  for (const auto& rule : kGoodsRules)
    if (rule.type == *type) return &rule;
  return nullptr;
}

// A missing key is logged and formatted as an empty pattern rather than failing. The local row
// stays alive through the call because the string view points into its Description.
std::string StringTableFormat(std::string_view key, int64_t value) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  if (!row) engine::log::Warn("string table has no \"{}\"", key);
  return StringUtil::Format(row ? std::string_view(row->Description) : std::string_view(), value);
}

// Asks IsInstancing first so that goods can change while there is no UI to update, for instance
// during loading.
void RefreshLobbyGoods() {
  if (UIManager::IsInstancing()) UIManager::Instance()->UpdateUserData();
}

void RefreshLobbyDeck() {
  if (UIManager::IsInstancing()) UIManager::Instance()->UpdateLobbyCard();
}

}  // namespace

UserInfoManager::UserInfoManager() {
  UserDeckCard.reserve(6);
  UsedEmoticonList.reserve(kUsedEmoticonCount);
  // Tooltips reach the player's data through this raw pointer, so it has to be withdrawn before
  // the object goes away.
  TooltipManager::userInfo = this;
}

// The hook is released here as well as in OnDestroy, so it is dropped whichever runs first. The
// second call finds a different pointer and does nothing.
UserInfoManager::~UserInfoManager() { ReleaseTooltipHook(); }

void UserInfoManager::OnDestroy() { ReleaseTooltipHook(); }

void UserInfoManager::ReleaseTooltipHook() {
  // Compares before clearing, so an old object that is destroyed late does not unhook a newer one
  // that has already registered itself.
  if (TooltipManager::userInfo == this) TooltipManager::userInfo = nullptr;
}

std::string UserInfoManager::Gold_txt() const { return StringUtil::Goods(m_iGold); }
std::string UserInfoManager::Jewel_txt() const { return StringUtil::Goods(m_iJewel); }

// ---- Loading and the whole state ----

void UserInfoManager::Init() {
  m_iTrophy = 0;
  m_iClass = 0;
  QuestCardPackID = 0;
  QuestCardPackNeedPoint = 0;
  userWin = 0;
  userLose = 0;
  m_iJewel = 0;
  m_iQuestPoint = 0;
  m_iHonorPoint = 0;
  m_iRoyalPass = 0;
  m_iGold = 0;
  UserName.clear();
  AccountUID = 0;
  auto& app = TavorilApp::Instance();
  CardPackDirectCashOpenTime = app.GetGameConstantDataIntValue("CardPack_Open_CashTime");
  CardPackOpenCashAmount = app.GetGameConstantDataIntValue("CardPack_Open_CashAmount");
  CurrentCooperationThemeID = 0;
  CurrentCooperationClearedRound = 0;
  CooperationRoundRewardList.clear();
  DicUserTicketItemList.clear();
  // This reaches beyond the object: it also applies the stored frame rate, overlay switch and
  // volumes, so calling Init has audible and visible effects.
  InitializeClientGameOption();
  IsTotorialFinishUser = false;
  NeedSendFirstBattleModeInfo = false;
}

void UserInfoManager::SetUserData(std::string name, int32_t auid, int32_t win, int32_t lose,
                                  CardDataMap collection,
                                  const std::vector<std::vector<int32_t>>& deckLists) {
  UserName = std::move(name);
  AccountUID = auid;
  userWin = win;
  userLose = lose;
  // Must come before SetUserDeckInfo, which resolves card ids against this map. The entries must
  // not be null, since the counting methods and FindCard dereference them unchecked.
  CardDataDic = std::move(collection);
  SetUserDeckInfo(deckLists);
}

void UserInfoManager::SetUserDeckInfo(const std::vector<std::vector<int32_t>>& deckLists) {
  UserDeckCard.clear();
  for (const auto& ids : deckLists) {
    if (ids.size() > kDeckSlotCount)
      engine::log::Warn("deck {} lists {} cards; those past {} are ignored", UserDeckCard.size(), ids.size(),
                        kDeckSlotCount);
    // Value-initialised, so each slot starts as a null pointer. Readers of a deck must expect null
    // slots, both for short lists and for ids that were not found.
    DeckCardArray deck{};
    for (size_t j = 0; j < std::min(ids.size(), kDeckSlotCount); ++j) {
      // Position is kept: with ids 11, 99, 12 and no card 99, slots 0 and 2 are filled and slot 1
      // stays null. The slot shares the collection's object and does not copy it.
      if (auto it = CardDataDic.find(ids[j]); it != CardDataDic.end()) deck[j] = it->second;
    }
    UserDeckCard.push_back(std::move(deck));
  }
}

void UserInfoManager::SetUserGoodsData(int32_t gold, int32_t jewel, int32_t questPoint, int32_t honorPoint,
                                       int32_t royalPass) {
  m_iGold = gold;
  m_iJewel = jewel;
  m_iQuestPoint = questPoint;
  m_iHonorPoint = honorPoint;
  m_iRoyalPass = royalPass;
}

void UserInfoManager::Clear() {
  UserDeckCard.clear();
  CardDataDic.clear();
  EmoticonDataDic.clear();
  UsedEmoticonList.clear();
  BattleMatchCardList.clear();
  CardPackInfoList.clear();
  m_iTotalPostCount = 0;
  CurDeckCardIndex = 0;
  PreferCardID = 0;
  m_iRoyalPass = 0;
  m_iQuestPoint = 0;
  m_iHonorPoint = 0;
  m_iGold = 0;
  m_iJewel = 0;
  m_level = 0;
  m_iEXP = 0;
  m_iMasteryPoint = 0;
  m_iTrophy = 0;
  m_iClass = 0;
  userWin = 0;
  userLose = 0;
  UseCardCount = 0;
  m_curSeasonPassTier = 0;
  m_curSeasonPassGoldPoint = 0;
  m_curSeasonPassReceiveGold = 0;
  UserName.clear();
  // Puts the struct defaults back in memory only. The device preferences are neither read nor
  // written, and no frame rate or volume is applied.
  UserGameOptionInfo.Initialize();
  DicUserTicketItemList.clear();
}

// ---- Items and rewards ----

void UserInfoManager::AddUserItem(int32_t itemId, int32_t count) {
  // Items without a goods field, such as tickets, card packs and unknown ids, fall through
  // silently. Tickets have their own methods below.
  if (const GoodsRule* rule = GoodsOf(ItemTypeOf(itemId)))
    this->*rule->field = Saturate(int64_t{this->*rule->field} + count);
}

void UserInfoManager::RemoveUserItem(int32_t itemId, int32_t count) {
  const GoodsRule* rule = GoodsOf(ItemTypeOf(itemId));
  // The season-pass rows are marked not removable, so a removal that names them leaves the field
  // as it was.
  if (rule && rule->removable) this->*rule->field = Saturate(int64_t{this->*rule->field} - count);
}

bool UserInfoManager::NeedCostItemCount(UserItemType itemType, int32_t needed) const {
  const GoodsRule* rule = GoodsOf(itemType);
  // Holding exactly the needed amount is enough: 100 held against 100 needed gives true. A type
  // that cannot be a price gives false whatever the amount, even when `needed` is 0.
  return rule && rule->cost && this->*rule->field >= needed;
}

void UserInfoManager::AddUserItemInfo(const std::vector<UserItemInfo>& items) {
  if (items.empty()) return;
  for (const auto& item : items) AddUserItem(item.ItemID, item.ItemCount);
  RefreshLobbyGoods();
}

std::vector<UserItemInfo> UserInfoManager::AddReward(const std::vector<UserItemInfo>& items) {
  for (const auto& item : items) AddUserItem(item.ItemID, item.ItemCount);
  // Returns the list as it was given, including items that matched no goods field.
  return items;
}

std::vector<UserItemInfo> UserInfoManager::AddReward(const std::vector<UserItemInfo>& items,
                                                     const std::vector<RewardCardInfo>& cards) {
  std::vector<UserItemInfo> result = AddReward(items);
  // Card entries carry a card id where item entries carry an item id. They are merged in a
  // separate list and appended afterwards, so a card never merges with an item that has the same
  // number.
  auto merged = AddRewardCard(cards);
  result.insert(result.end(), merged.begin(), merged.end());
  return result;
}

std::vector<UserItemInfo> UserInfoManager::AddRewardCard(const std::vector<RewardCardInfo>& cards) {
  std::vector<UserItemInfo> result;
  if (cards.empty()) return result;
  for (const auto& reward : cards) {
    // The collection also lists cards the player does not own, so a first copy finds an existing
    // entry and nothing has to be inserted.
    auto it = CardDataDic.find(reward.CardID);
    if (it == CardDataDic.end()) {
      engine::log::Warn("card reward {} is not in the collection; ignored", reward.CardID);
      continue;
    }
    // Repeated rewards of one card share an entry in the result: 2 copies and then 3 copies of
    // card 11 give a single (11, 5).
    auto merged =
        std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.ItemID == reward.CardID; });
    if (merged != result.end())
      merged->ItemCount = Saturate(int64_t{merged->ItemCount} + reward.CardCount);
    else
      result.emplace_back(reward.CardID, reward.CardCount);
    CardDataInfo& card = *it->second;
    // Read before the count changes, because the level and the new-card mark below both depend on
    // whether the card was owned beforehand.
    const int32_t old = card.CardCount;
    card.CardCount = Saturate(int64_t{old} + reward.CardCount);
    // A first copy takes the reward's level as it is, while an owned card gains it: level 3 with a
    // reward level of 1 becomes 4.
    card.Level = old <= 0 ? reward.Level : Saturate(int64_t{card.Level} + reward.Level);
    card.NewCard = old <= 0;
    // Called after count, level and mark are all set, so that the card refreshes from its final
    // values.
    card.CardDataRefresh();
  }
  // Runs once after the loop rather than per card.
  RefreshLobbyDeck();
  return result;
}

std::vector<UserItemInfo> UserInfoManager::RemoveReward(const std::vector<UserItemInfo>& items) {
  if (items.empty()) return items;
  for (const auto& item : items) RemoveUserItem(item.ItemID, item.ItemCount);
  RefreshLobbyGoods();
  return items;
}

std::optional<UserItemInfo> UserInfoManager::ChangeValueUserItem(int32_t itemId, int32_t count) {
  // The type is kept apart from the rule because an item that exists but has no goods field still
  // gets an entry, while an unknown id gives none.
  auto type = ItemTypeOf(itemId);
  if (!type) return std::nullopt;
  if (const GoodsRule* rule = GoodsOf(type); rule && rule->settable) {
    const int32_t previous = this->*rule->field;
    this->*rule->field = count;
    // The entry holds the difference, not the total: going from 100 to 250 reports 150, and going
    // from 250 to 100 reports -150.
    return UserItemInfo(itemId, Saturate(int64_t{count} - previous));
  }
  // Nothing is stored on this path. A card pack is reported as 1 whatever `count` says, and other
  // types as 0.
  return UserItemInfo(itemId, *type == UserItemType::CardPack ? 1 : 0);
}

std::vector<UserItemInfo> UserInfoManager::SetReward(const std::vector<UserItemInfo>& items,
                                                     const std::vector<RewardCardInfo>& cards) {
  std::vector<UserItemInfo> result;
  for (const auto& item : items)
    if (auto change = ChangeValueUserItem(item.ItemID, item.ItemCount)) result.push_back(*change);
  if (!items.empty()) RefreshLobbyGoods();
  // Marks where the card entries begin, so the search below cannot match an item entry whose id
  // equals a card id. It is an index because push_back may reallocate and would invalidate an
  // iterator.
  const size_t firstCard = result.size();
  for (const auto& reward : cards) {
    auto it = CardDataDic.find(reward.CardID);
    if (it == CardDataDic.end()) {
      engine::log::Warn("card reward {} is not in the collection; ignored", reward.CardID);
      continue;
    }
    CardDataInfo& card = *it->second;
    // Has to be read before SetCardData, since the reported change is the new total minus this
    // value: a total of 8 over 5 held gives 3.
    const int32_t previous = card.CardCount;
    card.SetCardData(reward.CardID, reward.CardCount, reward.Level);
    card.CardDataRefresh();
    auto merged = std::find_if(result.begin() + firstCard, result.end(),
                               [&](const auto& e) { return e.ItemID == reward.CardID; });
    if (merged != result.end())
      merged->ItemCount = Saturate(int64_t{merged->ItemCount} + reward.CardCount);
    else
      result.emplace_back(reward.CardID, Saturate(int64_t{reward.CardCount} - previous));
  }
  RefreshLobbyDeck();
  return result;
}

// ---- Tickets ----

void UserInfoManager::AddUserTicketItemInfo(int32_t itemId, int32_t count, int32_t maxCount,
                                            int64_t resetTime) {
  if (itemId <= 0) return;
  auto type = ItemTypeOf(itemId);
  if (!type || !IsTicket(*type)) return;
  // There is one entry per ticket type, not per item id. A second ticket item of the same type
  // updates the existing entry's count, maximum and reset time.
  if (auto it = DicUserTicketItemList.find(*type); it != DicUserTicketItemList.end()) {
    it->second.TicketItemCount = count;
    it->second.TicketItemMaxCount = maxCount;
    it->second.TicketItemResetTime = resetTime;
    return;
  }
  DicUserTicketItemList.emplace(*type, UserTicketItemInfo(itemId, count, maxCount, resetTime));
}

void UserInfoManager::UpdateUserTicketItemCount(int32_t itemId, int32_t count) {
  auto type = ItemTypeOf(itemId);
  if (!type || !IsTicket(*type)) return;
  // Updates known tickets only. A type that AddUserTicketItemInfo has not entered yet is skipped,
  // because its maximum and reset time would be unknown.
  if (auto it = DicUserTicketItemList.find(*type); it != DicUserTicketItemList.end())
    it->second.TicketItemCount = count;
}

int32_t UserInfoManager::GetUserTicketItemCount(UserItemType type) const {
  auto it = DicUserTicketItemList.find(type);
  return it == DicUserTicketItemList.end() ? 0 : it->second.TicketItemCount;
}

int32_t UserInfoManager::GetMaxUserTicketItemCount(UserItemType type) const {
  auto it = DicUserTicketItemList.find(type);
  return it == DicUserTicketItemList.end() ? 0 : it->second.TicketItemMaxCount;
}

std::string UserInfoManager::GetUserTicketResetRemainTimeInfo(UserItemType type) const {
  auto it = DicUserTicketItemList.find(type);
  if (it == DicUserTicketItemList.end() || it->second.TicketItemResetTime <= 0) return "-";
  // Both sides in Unix seconds, whatever the device's zone and clock setting.
  const int64_t remaining = it->second.TicketItemResetTime - SystemDef::UnixNow();
  if (remaining <= 0) return "-";
  // With 9000 seconds left this gives 2 and the minutes give 30. With 93600 seconds, which is 26
  // hours, it also gives 2.
  const int64_t hours = remaining / 3600 % 24;  // whole days are not shown
  const int64_t minutes = remaining / 60 % 60;
  std::string text;
  if (hours > 0) text = StringTableFormat("Time_Hour", hours);
  if (minutes > 0) {
    if (!text.empty()) text += ' ';
    text += StringTableFormat("Time_Min", minutes);
  }
  // Both parts are empty when under a minute remains, and also when the remainder after whole days
  // is under a minute.
  return text.empty() ? "-" : text;
}

// ---- Collection and decks ----

std::optional<UserInfoManager::DeckCardArray> UserInfoManager::GetDeckCardList(int32_t index, bool change) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (index < 0 || static_cast<size_t>(index) >= UserDeckCard.size()) {
    engine::log::Warn("deck {} asked for; the player has {} decks", index, UserDeckCard.size());
    return std::nullopt;
  }
  // Reached only for a valid index, so a bad request cannot move the current deck.
  if (change) CurDeckCardIndex = index;
  // The array is copied but its pointers are shared. Replacing a slot in the copy leaves the
  // stored deck alone, while changing a card through it changes the collection.
  return UserDeckCard[static_cast<size_t>(index)];
}

std::optional<UserInfoManager::DeckCardArray> UserInfoManager::GetCurDeckCardList() {
  // The stored index can outlive its deck, because SetUserDeckInfo rebuilds the list without
  // touching it. The range check then gives none.
  return GetDeckCardList(CurDeckCardIndex, false);
}

int32_t UserInfoManager::GetNewCardCount() const {
  return static_cast<int32_t>(
      std::count_if(CardDataDic.begin(), CardDataDic.end(), [](const auto& e) { return e.second->NewCard; }));
}

int32_t UserInfoManager::GetEnableLevelupCardCount() const {
  return static_cast<int32_t>(std::count_if(CardDataDic.begin(), CardDataDic.end(),
                                            [](const auto& e) { return e.second->CanLevelUp(); }));
}

int32_t UserInfoManager::GetValidCardPackCount() const {
  return static_cast<int32_t>(std::count_if(CardPackInfoList.begin(), CardPackInfoList.end(),
                                            [](const auto& p) { return p.Id > 0; }));
}

// ---- Emoticons ----

void UserInfoManager::InitializeEmoticonData() {
  const auto& rows = TBL::EMOTICONDATA_TABLE::RowsRef();
  // Loads once and keeps the existing choice on later calls; Clear empties both containers and so
  // allows another load. If the table has no rows yet, nothing is marked as done and a later call
  // can still fill them.
  if (!EmoticonDataDic.empty() || !UsedEmoticonList.empty() || rows.empty()) return;
  for (const auto& row : rows) {
    auto info = std::make_shared<EmoticonDataInfo>();
    info->EmoticonID = row->EmoID;
    // The map takes a copy of the pointer before the next line moves it away, so the map and the
    // use slot refer to the same object.
    EmoticonDataDic.emplace(row->EmoID, info);
    if (UsedEmoticonList.size() < kUsedEmoticonCount) UsedEmoticonList.push_back(std::move(info));
  }
  if (UsedEmoticonList.size() < kUsedEmoticonCount)
    engine::log::Warn("EMOTICONDATA has {} rows; {} use slots stay empty", rows.size(),
                      kUsedEmoticonCount - UsedEmoticonList.size());
}

// ---- Mail ----

void UserInfoManager::SetPostCount(int32_t total, int32_t unread) {
  // The counts are stored as given and not derived from the mail list, so adding a mail or marking
  // one read leaves them unchanged.
  m_iTotalPostCount = total;
  m_iUnReadPostCount = unread;
}

void UserInfoManager::AddPostInfo(const NetworkTavoril::PostInfo* post) {
  if (!post || post->PostID() <= 0) return;
  // Growing the vector may move its elements, so a pointer obtained earlier from GetPostInfo must
  // not be used after this call. Mails are appended without looking for an existing one of the
  // same id.
  UserPostInfo& mail = UserPostInfoList.emplace_back();
  mail.PostID = post->PostID();
  mail.PostType = post->PostType();
  mail.SenderType = post->SenderType();
  mail.SenderName = ReadText(post->Sender());
  mail.Title = ReadText(post->Title());
  mail.Contents = ReadText(post->Body());
  mail.ReceiveTime = post->ReceiveTime();
  mail.ExpiredTime = post->ExpiredTime();
  mail.Read = post->Read() != 0;
  for (const auto& item : ReadRecords(post->ItemInfoList())) mail.AddItem(&item);
}

void UserInfoManager::SetPostReadInfo(int32_t postId) {
  if (UserPostInfo* mail = GetPostInfo(postId)) mail->Read = true;
}

UserPostInfo* UserInfoManager::GetPostInfo(int32_t postId) {
  if (postId <= 0) return nullptr;
  auto it = std::find_if(UserPostInfoList.begin(), UserPostInfoList.end(),
                         [&](const UserPostInfo& mail) { return mail.PostID == postId; });
  return it == UserPostInfoList.end() ? nullptr : &*it;
}

// ---- Maze and cooperation ----

bool UserInfoManager::IsClearedMaze(int32_t mazeId) const {
  return std::find(MazeClearList.begin(), MazeClearList.end(), mazeId) != MazeClearList.end();
}

void UserInfoManager::SetCooperationThemeID(int32_t themeId) {
  CurrentCooperationThemeID = themeId;
  CooperationRoundRewardList.clear();
  // Table order is kept, and both the lookup by index and GetLastReceivedCooperationRewardRound
  // depend on it.
  for (const auto& row : TBL::COOPREWARDDATA_TABLE::RowsRef())
    if (row->CoopThemeID == themeId) CooperationRoundRewardList.push_back({row->RewardRound, row->RewardID});
}

std::optional<CooperationRoundRewardInfo> UserInfoManager::GettCooperationRoundRewardInfo(
    int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= CooperationRoundRewardList.size()) return std::nullopt;
  return CooperationRoundRewardList[static_cast<size_t>(index)];
}

int32_t UserInfoManager::GetLastReceivedCooperationRewardRound() const {
  int32_t round = 0;
  // Relies on the rewards being in ascending round order, as it stops at the first later one that
  // lies beyond the cleared round. With rewards at 5, 10 and 15 and round 12 cleared, the result
  // is 10. An empty list gives 0.
  for (const auto& reward : CooperationRoundRewardList) {
    if (round != 0 && CurrentCooperationClearedRound < reward.RewardRound) break;
    round = reward.RewardRound;
  }
  return round;
}

void UserInfoManager::UpdateCooperationClearedRound(int32_t round) {
  // Only raises the value, so a late or repeated report of a lower round cannot undo progress.
  // SetCooperationClearedRound is the way to set it outright.
  CurrentCooperationClearedRound = std::max(CurrentCooperationClearedRound, round);
}

int32_t UserInfoManager::GetClass(int32_t trophy) const {
  const auto count = static_cast<int32_t>(TBL::CLASSDATA_TABLE::RowsRef().size());
  int32_t result = 0;
  // Looks ids up one by one instead of trusting row order. A gap in the ids is logged and skipped,
  // and ids above the row count are not looked at.
  for (int32_t id = 1; id <= count; ++id) {
    auto row = TBL::CLASSDATA_TABLE::FindById(id);
    if (!row) {
      engine::log::Warn("CLASSDATA has {} rows but no row {}", count, id);
      continue;
    }
    // Stops at the first class out of reach, so the thresholds must rise with the id. With
    // thresholds 0, 100 and 300, a count of 150 gives class 2, and exactly 300 gives class 3.
    if (row->Trophy > trophy) break;
    result = id;
  }
  return result;
}

// ---- Tutorial ----

void UserInfoManager::SetTutorialStep(int32_t bits) {
  // Kept from before the merge, because afterwards it could no longer be told whether the tutorial
  // had already been finished.
  const int32_t before = tutorialStep;
  // Bits are only ever added here. They stay set locally even when no sender exists to report
  // them.
  tutorialStep |= bits;
  if (requestSender)
    requestSender->SendUserTutorialUpdate(tutorialStep);
  else
    engine::log::Warn("tutorial update {} not sent: no request sender", tutorialStep);
  // The step that first ends or skips the tutorial marks the battles that follow it.
  constexpr int32_t kFinished =
      static_cast<int32_t>(TutorialID::SkipTutorial) | static_cast<int32_t>(TutorialID::EndTutorial);
  // The mask is 2 | 64 = 66. Going from 1 with bits 64 sends 65 and sets both flags. Adding 2
  // later finds 65 & 66 nonzero and leaves the flags alone, so a flag cleared in between is not
  // raised again.
  if ((before & kFinished) == 0 && (bits & kFinished) != 0) {
    IsTotorialFinishUser = true;
    NeedSendFirstBattleModeInfo = true;
  }
}

// ---- Options ----

void UserInfoManager::InitializeClientGameOption() {
  namespace K = DeviceConfigKey;
  UserGameOptionInfo.Initialize();
  auto& config = DeviceConfigManager::Instance();
  GameOptionInfo& o = UserGameOptionInfo;
  o.Game_FixedFrame = config.ReadInt(K::FPS);
  o.Game_ScreenShake = config.ReadSwitch(K::SCREENSHAKE);
  o.Game_ShowFPS = config.ReadSwitch(K::SHOWFPS);
  o.Game_EffectSoundVolume = config.ReadInt(K::EFFECTSOUNDVOL);
  o.Game_BGMSoundVolume = config.ReadInt(K::BGMSOUNDVOL);
  o.Push_All = config.ReadSwitch(K::ALLPUSH);
  o.Push_Event = config.ReadSwitch(K::EVENTPUSH);
  o.Push_Night = config.ReadSwitch(K::NIGHTPUSH);
  o.Push_Game = config.ReadSwitch(K::GAMEPUSH);
  o.Push_CardPackUnLock = config.ReadSwitch(K::CARDPACKUNLOCKPUSH);
  o.Push_Season = config.ReadSwitch(K::SEASONPUSH);
  o.Push_DailyGift = config.ReadSwitch(K::DAILYGIFTPUSH);

  // Of the values just read, only frame rate, overlay and volumes take effect here. The others are
  // merely stored for whoever reads them.
  TavorilApp::Instance().SetFrameRate(o.Game_FixedFrame);
  AppRoot::ShowFrameLog = o.Game_ShowFPS;
  auto* sound = SoundManager::Instance();
  sound->SetEffectSoundVolume(o.Game_EffectSoundVolume);
  sound->SetBGMSoundVolume(o.Game_BGMSoundVolume);
}

void UserInfoManager::SaveUserGameOptionInfo(const GameOptionInfo& options) {
  namespace K = DeviceConfigKey;
  // A reference to the live options, not a copy, so the old values are available for comparison
  // only until the assignment at the end.
  const GameOptionInfo& current = UserGameOptionInfo;
  if (!current.IsDifferentInfo(options)) return;
  auto& config = DeviceConfigManager::Instance();
  // Writes a key only when its own value changed: moving the music volume from 60 to 40 touches
  // one key and leaves the other eleven alone.
  auto writeInt = [&](std::string_view key, int32_t was, int32_t now) {
    if (was != now) config.SetInt(key, now);
  };
  auto writeSwitch = [&](std::string_view key, bool was, bool now) {
    if (was != now) config.WriteSwitch(key, now);
  };
  writeInt(K::FPS, current.Game_FixedFrame, options.Game_FixedFrame);
  writeSwitch(K::SCREENSHAKE, current.Game_ScreenShake, options.Game_ScreenShake);
  writeSwitch(K::SHOWFPS, current.Game_ShowFPS, options.Game_ShowFPS);
  writeInt(K::EFFECTSOUNDVOL, current.Game_EffectSoundVolume, options.Game_EffectSoundVolume);
  writeInt(K::BGMSOUNDVOL, current.Game_BGMSoundVolume, options.Game_BGMSoundVolume);
  writeSwitch(K::ALLPUSH, current.Push_All, options.Push_All);
  writeSwitch(K::EVENTPUSH, current.Push_Event, options.Push_Event);
  writeSwitch(K::NIGHTPUSH, current.Push_Night, options.Push_Night);
  writeSwitch(K::GAMEPUSH, current.Push_Game, options.Push_Game);
  writeSwitch(K::CARDPACKUNLOCKPUSH, current.Push_CardPackUnLock, options.Push_CardPackUnLock);
  writeSwitch(K::SEASONPUSH, current.Push_Season, options.Push_Season);
  writeSwitch(K::DAILYGIFTPUSH, current.Push_DailyGift, options.Push_DailyGift);
  // Must stay last. Assigned any earlier, the old and new values would compare equal and the
  // remaining changes would not be written.
  UserGameOptionInfo = options;
}

// ---- Tooltips ----

std::optional<ITooltipUserInfo::CardIcons> UserInfoManager::FindCard(int cardId) const {
  // Uses find rather than the map's index operator, which would insert a null entry for an unknown
  // id and is not available in a const method.
  auto it = CardDataDic.find(cardId);
  if (it == CardDataDic.end()) return std::nullopt;
  return CardIcons{it->second->RatingIcon_Path(), it->second->CardClassIcon_Path()};
}

}  // namespace tavoril
