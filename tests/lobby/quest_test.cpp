/*
 * Plays the server's side of the quest screen over a loopback connection and checks what the lobby
 * shows, stores and sends back. Frame builders turn small structs into server messages; QuestLobby
 * signs in, queues an answer, taps a widget path and waits until the reply has been handled. Tests
 * then read the widgets, the user's totals and the frames the server received. Much of the state
 * sits in singletons such as UserInfoManager, UIManager and LobbyScreens, so a test sets points,
 * class or gold after the lobby is entered and before the step that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/services/analytics_event_manager.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/quest/quest_popup.h"
#include "lobby/quest/quest_reward_icon.h"
#include "lobby/quest/quest_slot.h"
#include "lobby/quest/quest_ui.h"
#include "tests/lobby/box_lobby.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/red_dot.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using box_test::BoxLobby;
namespace N = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using Form = QuestSlot::openType;

constexpr int32_t kWinQuest = 1;  // 3 wins; 200 gold and 10 quest points
// Item ids used in goods lists, where a count is a signed change: {kGold, 100} takes m_iGold from
// 1000 to 1100, and {kQuestPoint, -40} takes 45 points to 5.
constexpr int32_t kGold = 1;
constexpr int32_t kQuestPoint = 11;
// A card the signed-in player already has in the collection, so its count can be compared before
// and after a reward.
constexpr int32_t kKnownCard = 1001000;

const std::string kQuestButton = std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/QuestBtn";
// Ends in a slash because the path helpers append child names directly.
const std::string kWindow = "LobbyUI/QuestUI/Window/";
// The spelling QuesetSlot is part of the path that gets looked up, so it has to match the object's
// name exactly. Slots count from 0.
std::string SlotPath(int slot) { return kWindow + "QuestSlotContent/QuesetSlot" + std::to_string(slot); }
std::string DailyPath(int slot) { return kWindow + "DailyReward/DailyRewardIcon" + std::to_string(slot); }

// One quest entry as the server lists it. The defaults describe slot 0 with the three-win quest in
// play and no win yet, so a test names just the fields it cares about.
struct Quest {
  uint8_t slot = 0;
  int32_t id = kWinQuest;
  N::QuestState state = N::QuestState_Doing;
  uint8_t count = 0;
};
// One daily reward entry. Leaving open and wait at 0 describes a reward not yet claimed; a claimed
// one carries two times in seconds of the server's clock, and the reward in the next slot stays
// shut until wait has passed.
struct Daily {
  uint8_t slot = 0;
  int32_t id = 1;
  int64_t open = 0;
  int64_t wait = 0;
};
// The contents of a whole quest data message. The defaults are a usable answer in themselves: 40
// points needed for the box, no daily rewards or quests listed, and three changes and three
// additions still free to use.
struct QuestData {
  int32_t need = 40;
  std::vector<Daily> daily;
  std::vector<Quest> quests;
  // Server time in seconds that a waiting slot counts down to in its cover text.
  int64_t reset = 0;
  // Zero makes the confirmation offer a free change with a different button; a positive cost shows
  // the goods button.
  int32_t changeCost = 10;
  uint8_t changeCount = 0, changeMax = 3, addCount = 0, addMax = 3;
};

// Writes a finished table into the builder. FlatBuffers does not allow one table to be built
// inside another, so the result has to exist before the enclosing message is started.
flatbuffers::Offset<N::QuestInfo> QuestOf(Builder& b, const Quest& q) {
  return N::CreateQuestInfo(b, q.slot, q.id, q.state, q.count);
}

// Encodes the struct as the server's quest data message, children first: the entry tables, then
// the vectors that refer to them, then the message itself.
std::vector<uint8_t> DataFrame(const QuestData& d) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_Data>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::DailyRewardInfo>> daily;
    for (const Daily& r : d.daily) daily.push_back(N::CreateDailyRewardInfo(b, r.slot, r.id, r.open, r.wait));
    std::vector<flatbuffers::Offset<N::QuestInfo>> quests;
    for (const Quest& q : d.quests) quests.push_back(QuestOf(b, q));
    auto dailyList = b.CreateVector(daily);
    auto questList = b.CreateVector(quests);
    // Both costs are in item 2, the one whose spending lowers m_iJewel. The cost of adding a quest
    // is fixed at 20, which the add confirmation shows as "20 사용".
    auto change = N::CreateItemInfo(b, 2, d.changeCost);
    auto add = N::CreateItemInfo(b, 2, 20);
    // The 60000 arrives as the user's QuestCardPackID, which the refused box test expects to find
    // unchanged.
    return N::CreateS2C_User_Quest_Data(b, 60000, d.need, dailyList, questList, d.reset, change, add, d.changeCount,
                                        d.changeMax, d.addCount, d.addMax);
  }));
}

using Items = std::vector<std::pair<int32_t, int32_t>>;

// Builds an accepted quest claim: the result is fixed at 0, and `changed` is the entry that takes
// the place of the claimed quest in its slot. Items and cards are pairs of id and count.
std::vector<uint8_t> QuestRewardFrame(const Quest& changed, const Items& items, const Items& cards = {}) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_GetQuestReward>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::ItemInfo>> itemList;
    for (auto [id, count] : items) itemList.push_back(N::CreateItemInfo(b, id, count));
    std::vector<flatbuffers::Offset<N::st_card_info>> cardList;
    for (auto [id, count] : cards) cardList.push_back(N::Createst_card_info(b, id, 1, count));
    auto quest = QuestOf(b, changed);
    // The vectors may be created among the arguments because they are evaluated before the call
    // starts the outer table.
    return N::CreateS2C_User_Quest_GetQuestReward(b, 0, quest, b.CreateVector(itemList), b.CreateVector(cardList));
  }));
}

// Unlike the quest claim, this takes the result, so one builder serves both an accepted claim (0)
// and a refusal such as 5. `changed` is the daily entry after the claim, with its new wait time.
std::vector<uint8_t> DailyFrame(int32_t result, const Daily& changed, const Items& items) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_GetDailyReward>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::ItemInfo>> itemList;
    for (auto [id, count] : items) itemList.push_back(N::CreateItemInfo(b, id, count));
    auto reward = N::CreateDailyRewardInfo(b, changed.slot, changed.id, changed.open, changed.wait);
    return N::CreateS2C_User_Quest_GetDailyReward(b, result, reward, 0, b.CreateVector(itemList));
  }));
}

// The tests use this for refusals, so the quest it carries is just the default entry.
std::vector<uint8_t> ChangeFrame(int32_t result) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_ChangeQuest>([&](Builder& b) {
    auto quest = QuestOf(b, Quest{});
    return N::CreateS2C_User_Quest_ChangeQuest(b, result, quest);
  }));
}

// Reads the slot number out of the request of type T that the server received. T must be a message
// with an NSlot field.
template <typename T>
uint8_t SentSlot(const LobbyFixture& f) {
  // 255 stands for "no such request arrived" and matches none of the slots tested, so a missing
  // request fails the comparison.
  uint8_t slot = 255;
  // A later match overwrites an earlier one, so the latest request wins. The id is compared before
  // the payload is read because GetRoot reinterprets the bytes as T without checking them.
  for (const auto& frame : f.server.Received())
    if (frame.id == MessageId<T>()) slot = flatbuffers::GetRoot<T>(frame.payload.data())->NSlot();
  return slot;
}

// A signed-in lobby whose quest button opens the quest screen with the data a test gives.
class QuestLobby : public BoxLobby {
 public:
  // Googletest's ASSERT macros cannot be used in a constructor, so the outcome of signing in is
  // kept in `entered` and each test asserts it first.
  explicit QuestLobby(loopback::UserLoadDescription load = LobbyPlayer()) { entered = Enter(load); }

  bool entered = false;

  // A whole second of the server's clock a little ahead, so countdown texts read whole parts.
  int64_t Now() const { return static_cast<int64_t>(std::ceil(CardPackServerNow())); }
  // The quest button, answered with `data`.
  bool Open(const QuestData& data) {
    // The answer has to be in place before the tap, since the tap is what sends the request.
    Answer(MessageId<N::C2S_User_Quest_Load>(), DataFrame(data));
    // Counted before the tap: waiting for one more than this keeps an earlier quest data message
    // from being taken for the new one.
    const size_t before = f.HandledCount(MessageId<N::S2C_User_Quest_Data>());
    return f.Click(kQuestButton) && f.WaitHandled(MessageId<N::S2C_User_Quest_Data>(), before + 1);
  }
  // A quest data message the server sends by itself.
  bool Refill(const QuestData& data) {
    // No request is involved here, so the screen keeps its state and simply takes in the new data,
    // as when a running countdown is given a new end.
    const size_t before = f.HandledCount(MessageId<N::S2C_User_Quest_Data>());
    Push(DataFrame(data));
    return f.WaitHandled(MessageId<N::S2C_User_Quest_Data>(), before + 1);
  }
  // One full exchange: queues `reply` for `request`, taps the widget that sends it, then waits for
  // one more handled message of id `replyId`. Returns false if the tap fails, without waiting. The
  // caller gives the path of the button that really sends, such as the popup's OK button rather
  // than the slot.
  bool Reply(uint16_t request, std::vector<uint8_t> reply, uint16_t replyId, const std::string& tap) {
    Answer(request, std::move(reply));
    const size_t before = f.HandledCount(replyId);
    return f.Click(tap) && f.WaitHandled(replyId, before + 1);
  }
  // This and the two accessors below reach through the screen's handles, so use them after Open
  // has succeeded.
  QuestUI& Screen() { return *LobbyScreens::Instance().questUI; }
  QuestSlot& Slot(int i) { return *Screen().QuestSlotList[static_cast<size_t>(i)]; }
  QuestRewardIcon& DailyIcon(int i) { return *Screen().DailyRewardIcon[static_cast<size_t>(i)]; }
  static std::string Text(const engine::Handle<engine::ui::Text>& t) { return t ? t->GetText() : "<none>"; }
  // Finds running effects by name among the scene's root objects. Those already being destroyed
  // are left out, so the size of the result is the number still alive.
  std::vector<engine::Object*> Effects(std::string_view name) {
    std::vector<engine::Object*> out;
    for (auto* r : f.world.ActiveScene()->Roots())
      if (r->Name() == name && !r->IsDestroying()) out.push_back(r);
    return out;
  }
};

TEST(QuestScreen, TheQuestButtonAsksAndTheDataShowsTheFourForms) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  // Three slots are listed for a screen of four; the fourth must still be laid out.
  QuestData data;
  // 3720 seconds is 1 hour 2 minutes. The extra 30 keep the text at "1시간 2분" while the test spends
  // a few moments getting there.
  data.reset = lobby.Now() + 3720 + 30;
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 3}, Quest{1, 2, N::QuestState_Waiting, 0},
                 Quest{2, 2, N::QuestState_Lock, 0}};
  ASSERT_TRUE(lobby.Open(data));
  EXPECT_EQ(lobby.f.SentCount(MessageId<N::C2S_User_Quest_Load>()), 1u);
  ASSERT_EQ(lobby.Screen().QuestSlotList.size(), 4u);
  EXPECT_TRUE(lobby.f.Shows("popup QuestUI"));

  // Doing with the full count: claimable, gauge full.
  QuestSlot& doing = lobby.Slot(0);
  EXPECT_EQ(doing.type, Form::GetItem);
  EXPECT_EQ(lobby.Text(doing.QuestNameText), "대전 승리");
  EXPECT_EQ(lobby.Text(doing.QuestDec), "대전에서 3회 승리하세요.");
  EXPECT_EQ(lobby.Text(doing.GaugeText), "3/3");
  EXPECT_FLOAT_EQ(doing.Gauge->FillAmount(), 1.0f);
  EXPECT_TRUE(BoxLobby::Shown(doing.GaugeComplete));
  EXPECT_TRUE(doing.Icon->IsOpen);
  EXPECT_TRUE(BoxLobby::Shown(doing.Icon->ItemImageSuccessBG));
  EXPECT_EQ(lobby.Text(doing.Icon->RewardText), "받기");
  EXPECT_EQ(lobby.Text(doing.Icon->itemCountText), "200");
  EXPECT_EQ(lobby.Text(doing.Icon->rewardQuestPointText), "10");

  QuestSlot& waiting = lobby.Slot(1);
  EXPECT_EQ(waiting.type, Form::ChangeQuest);
  EXPECT_TRUE(BoxLobby::Shown(waiting.CoverImage));
  EXPECT_FALSE(BoxLobby::Shown(waiting.contents));
  EXPECT_EQ(lobby.Text(waiting.CoverText), "1시간 2분 후 새 퀘스트");

  // Locked by the server, and absent (locked by its own slot number); class 1 opens neither.
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    QuestSlot& locked = lobby.Slot(i);
    EXPECT_EQ(locked.type, Form::Lock);
    EXPECT_TRUE(BoxLobby::Shown(locked.CoverLockImage));
    EXPECT_FALSE(BoxLobby::Shown(locked.RefreshBtn));
    EXPECT_FALSE(BoxLobby::Shown(locked.Icon));
    // The class named in the lock text equals the slot's index, so slot 2 asks for class 2 and
    // slot 3 for class 3.
    EXPECT_EQ(lobby.Text(locked.LockText), std::to_string(i) + "등급에 열립니다.");
    EXPECT_EQ(locked.LockText->color, locked.LockColor);
  }
  EXPECT_EQ(lobby.Slot(3).questID, 0);
}

// One slot's form per state, count and class: the count decides a claim, the class an unlock.
TEST(QuestScreen, EachSlotFormFollowsStateCountAndClass) {
  // One row of server state and player class with the form expected for it.
  struct Case {
    const char* name;
    N::QuestState state;
    uint8_t count;
    int32_t cls;
    Form form;
    bool complete;
    std::string text;  // the gauge text in play, the lock text when locked
  };
  // The two Done rows around the target matter most: Done with 2 of 3 wins is still in play, while
  // 4 of 3 is claimable and its text is not cut back to "3/3".
  const std::vector<Case> cases{
      {"doing, none yet", N::QuestState_Doing, 0, 1, Form::Paly, false, "0/3"},
      {"doing, part way", N::QuestState_Doing, 2, 1, Form::Paly, false, "2/3"},
      {"doing, reached", N::QuestState_Doing, 3, 1, Form::GetItem, true, "3/3"},
      {"done, reached", N::QuestState_Done, 3, 1, Form::GetItem, true, "3/3"},
      {"done short of the count", N::QuestState_Done, 2, 1, Form::Paly, false, "2/3"},
      {"done past the count", N::QuestState_Done, 4, 1, Form::GetItem, true, "4/3"},
      {"locked below its class", N::QuestState_Lock, 0, 1, Form::Lock, false, "2등급에 열립니다."},
      {"locked at its class", N::QuestState_Lock, 0, 2, Form::OpenQuest, false, "슬롯 열기"},
      {"waiting", N::QuestState_Waiting, 0, 3, Form::ChangeQuest, false, ""},
  };
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Open because the form is worked out when the data is shown; a change of class
    // alone does not redraw a slot.
    UserInfoManager::Instance()->m_iClass = c.cls;
    QuestData data;
    // Slot 2 is used because it opens at class 2, so classes 1 and 2 fall on either side of its
    // limit.
    data.quests = {Quest{2, kWinQuest, c.state, c.count}};
    ASSERT_TRUE(lobby.Open(data));
    QuestSlot& slot = lobby.Slot(2);
    EXPECT_EQ(slot.type, c.form);
    // A waiting slot is checked by its form alone, since it shows neither a gauge nor a lock text.
    if (c.state == N::QuestState_Lock) {
      EXPECT_EQ(lobby.Text(slot.LockText), c.text);
      EXPECT_EQ(slot.LockText->color, c.form == Form::OpenQuest ? slot.NormalColor : slot.LockColor);
    } else if (c.state != N::QuestState_Waiting) {
      EXPECT_EQ(lobby.Text(slot.GaugeText), c.text);
      EXPECT_EQ(BoxLobby::Shown(slot.GaugeComplete), c.complete);
      EXPECT_EQ(slot.Icon->IsOpen, c.complete);
    }
    // Closing the window lets the next case open it again through the quest button.
    ASSERT_TRUE(lobby.f.Click(kWindow + "CloseBtn"));
  }
}

TEST(QuestScreen, TheUnlockTapSendsOnlyAtTheSlotsClass) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  ASSERT_TRUE(lobby.Open(QuestData{}));  // slot 2 opens at class 2
  const uint16_t unlock = MessageId<N::C2S_User_Quest_UnlockSlot>();
  ASSERT_TRUE(lobby.f.Click(SlotPath(2)));
  // Gives a request time to reach the server. Without this pause a count of 0 would prove nothing.
  lobby.f.world.Advance(0.2);
  EXPECT_EQ(lobby.f.SentCount(unlock), 0u);

  UserInfoManager::Instance()->m_iClass = 2;
  // Works out the slot's form again from the new class, with no new message from the server.
  lobby.Screen().Refresh();
  EXPECT_EQ(lobby.Text(lobby.Slot(2).LockText), "슬롯 열기");
  ASSERT_TRUE(lobby.f.Click(SlotPath(2)));
  ASSERT_TRUE(lobby.f.WaitSent(unlock));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_UnlockSlot>(lobby.f), 2);
}

TEST(QuestDaily, WithNoneClaimedTheFirstIsClaimableAndTheOthersWait) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  QuestData data;
  data.daily = {Daily{2, 1}, Daily{0, 1}, Daily{1, 2}};  // sorted by slot on arrival
  ASSERT_TRUE(lobby.Open(data));
  QuestRewardIcon& first = lobby.DailyIcon(0);
  EXPECT_TRUE(first.IsOpen);
  EXPECT_EQ(lobby.Text(first.RewardText), "받기");
  // Rewards behind an unclaimed one show what they hold but no countdown, since their wait has not
  // begun.
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    QuestRewardIcon& later = lobby.DailyIcon(i);
    EXPECT_TRUE(BoxLobby::Shown(lobby.Screen().DailyRewardIcon[static_cast<size_t>(i)]));
    EXPECT_FALSE(later.IsOpen);
    EXPECT_EQ(lobby.Text(later.RewardText), "");
    EXPECT_EQ(lobby.Text(later.rewardQuestPointText), "5");
  }
  // The amounts prove the sorting: slot 1 holds reward 2, worth 5, and slot 2 holds reward 1,
  // worth 100. Left in order of arrival, icon 1 would hold slot 0's reward and read 100.
  EXPECT_EQ(lobby.Text(lobby.DailyIcon(1).itemCountText), "5");
  EXPECT_EQ(lobby.Text(lobby.DailyIcon(2).itemCountText), "100");

  const uint16_t claim = MessageId<N::C2S_User_Quest_GetDailyReward>();
  // A tap on a waiting icon still lands, so the click succeeds, but no claim may follow from it.
  ASSERT_TRUE(lobby.f.Click(DailyPath(1)));
  lobby.f.world.Advance(0.2);
  EXPECT_EQ(lobby.f.SentCount(claim), 0u);
  ASSERT_TRUE(lobby.f.Click(DailyPath(0)));
  ASSERT_TRUE(lobby.f.WaitSent(claim));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_GetDailyReward>(lobby.f), 0);
}

TEST(QuestDaily, TheNextRewardCountsDownEachSecondAndOpensOncePast) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  const int64_t now = lobby.Now();
  QuestData data;
  // Reward 0 was claimed ten seconds ago and reward 1 opens in 2 hours 5 minutes 30 seconds.
  data.daily = {Daily{0, 1, now - 10, now + 2 * 3600 + 5 * 60 + 30}, Daily{1, 2}, Daily{2, 1}};
  ASSERT_TRUE(lobby.Open(data));
  QuestRewardIcon& claimed = lobby.DailyIcon(0);
  EXPECT_TRUE(BoxLobby::Shown(claimed.Cover));
  EXPECT_EQ(lobby.Text(claimed.RewardText), "");
  QuestRewardIcon& next = lobby.DailyIcon(1);
  EXPECT_EQ(lobby.Text(next.RewardText), "2시간 5분");
  // 7530 seconds less 61 leaves 7469, which is 2 hours 4 minutes 29 seconds, so the minute shown
  // must have dropped by one.
  lobby.f.world.Advance(61, 0.5f);
  EXPECT_EQ(lobby.Text(next.RewardText), "2시간 4분");
  EXPECT_FALSE(next.IsOpen);
  EXPECT_EQ(lobby.Text(lobby.DailyIcon(2).RewardText), "");  // waits for reward 1

  // Under a minute the seconds show, each second, until it turns claimable.
  const int64_t later = lobby.Now();
  // Measured from a fresh reading of the clock, as a minute has passed since `now` was taken.
  data.daily[0].wait = later + 45;
  ASSERT_TRUE(lobby.Refill(data));
  EXPECT_EQ(lobby.Text(next.RewardText), "45초");
  lobby.f.world.Advance(1.2);
  const std::string ticked = lobby.Text(next.RewardText);
  // The exact second depends on when the tick falls, so the test asks for a changed text that is
  // still in seconds.
  EXPECT_NE(ticked, "45초");
  EXPECT_NE(ticked.find("초"), std::string::npos);
  EXPECT_FALSE(BoxLobby::Shown(next.ItemImageSuccessBG));
  // Together with the 1.2 seconds before, this passes the 45-second wait with about a second to
  // spare.
  lobby.f.world.Advance(45, 0.5f);
  EXPECT_TRUE(next.IsOpen);
  EXPECT_EQ(lobby.Text(next.RewardText), "받기");
  EXPECT_TRUE(BoxLobby::Shown(next.ItemImageSuccessBG));
}

TEST(QuestDaily, TwoDailyRewardsHideTheThirdIconAndStillFillTheSlots) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  QuestData data;
  data.daily = {Daily{0, 1}, Daily{1, 2}};
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 1}};
  ASSERT_TRUE(lobby.Open(data));
  EXPECT_TRUE(BoxLobby::Shown(lobby.Screen().DailyRewardIcon[1]));
  EXPECT_FALSE(BoxLobby::Shown(lobby.Screen().DailyRewardIcon[2]));
  // The slots are checked too because they must be filled even though the daily list ends before
  // its third icon; slot 3 shows its lock without being listed.
  EXPECT_EQ(lobby.Slot(0).type, Form::Paly);
  EXPECT_EQ(lobby.Slot(3).type, Form::Lock);
}

TEST(QuestLimits, TheChangeCounterAtItsMaximumShowsTheTickerAndSendsNothing) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  QuestData data;
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 1}};
  // Equal to the default changeMax of 3, so the limit is reached exactly.
  data.changeCount = 3;
  ASSERT_TRUE(lobby.Open(data));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0) + "/RefreshBtn"));
  EXPECT_TRUE(lobby.f.Shows("더이상 변경이 불가능합니다(최대3회)."));
  EXPECT_FALSE(lobby.f.Shows("popup QuestPopup"));
  // Leaves time for a request to arrive, so that the 0 below means something.
  lobby.f.world.Advance(0.2);
  EXPECT_EQ(lobby.f.SentCount(MessageId<N::C2S_User_Quest_ChangeQuest>()), 0u);
}

TEST(QuestLimits, TheChangeConfirmationShowsItsCostAndOkSendsTheChange) {
  // The cost decides which of the popup's two OK buttons is shown; okPath names the one to tap.
  struct Case {
    int32_t cost;
    bool goodsButton;
    std::string dec;
    std::string okPath;
  };
  for (const Case& c : {Case{0, false, "퀘스트를 무료로 변경합니다.", "OkBtn"},
                        Case{10, true, "재화를 사용해 퀘스트를 변경합니다.", "OKBtnGoods"}}) {
    SCOPED_TRACE(c.cost);
    // A new lobby for each cost, so the requests looked at belong to this case.
    QuestLobby lobby;
    ASSERT_TRUE(lobby.entered);
    QuestData data;
    data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 1}};
    data.changeCost = c.cost;
    ASSERT_TRUE(lobby.Open(data));
    ASSERT_TRUE(lobby.f.Click(SlotPath(0) + "/RefreshBtn"));
    QuestPopup* popup = LobbyScreens::Instance().questPopup.get();
    ASSERT_TRUE(popup);
    EXPECT_EQ(BoxLobby::Shown(popup->OKBtnGoods), c.goodsButton);
    EXPECT_EQ(BoxLobby::Shown(popup->OkBtn), !c.goodsButton);
    EXPECT_EQ(lobby.Text(popup->Dec), c.dec);
    EXPECT_EQ(lobby.Text(popup->Title), "퀘스트 변경");
    if (c.goodsButton) {
      EXPECT_EQ(lobby.Text(popup->GoodsBtnText), "10 사용");
    }
    ASSERT_TRUE(lobby.f.Click("LobbyUI/QuestPopup/Window/" + c.okPath));
    ASSERT_TRUE(lobby.f.WaitSent(MessageId<N::C2S_User_Quest_ChangeQuest>()));
    EXPECT_EQ(SentSlot<N::C2S_User_Quest_ChangeQuest>(lobby.f), 0);
    // The popup goes away once its OK is tapped, although the test has queued no answer to the
    // change.
    EXPECT_FALSE(lobby.f.Shows("popup QuestPopup"));
  }
}

TEST(QuestLimits, ARefusedChangeShowsTheTickerOfItsResult) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  QuestData data;
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 1}};
  ASSERT_TRUE(lobby.Open(data));
  // Result 2 has a text of its own and 7 gets the general failure text; both end in the number
  // received.
  for (auto [result, text] : std::initializer_list<std::pair<int32_t, std::string>>{
           {2, "잘못된 퀘스트 정보입니다 - [2]"}, {7, "퀘스트 변경에 실패했습니다 - [7]"}}) {
    SCOPED_TRACE(result);
    // Each pass opens the confirmation again, as the OK tap of the pass before closed it.
    ASSERT_TRUE(lobby.f.Click(SlotPath(0) + "/RefreshBtn"));
    ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_ChangeQuest>(), ChangeFrame(result),
                            MessageId<N::S2C_User_Quest_ChangeQuest>(), "LobbyUI/QuestPopup/Window/OKBtnGoods"));
    EXPECT_TRUE(lobby.f.Shows(text));
    EXPECT_EQ(lobby.Screen().ChangeQuestCount, 0);
    EXPECT_EQ(lobby.Slot(0).type, Form::Paly);
  }
}

// Opens the screen with `points` quest points of the 40 the box needs and taps the box button,
// which the server answers with `result`, the goods listed (spent points included), one card and
// the next box.
void TapCardPack(QuestLobby& lobby, int32_t points, int32_t result, const Items& items) {
  // Has to precede Open, whose refresh compares the points with the 40 needed. An ASSERT failing
  // in this helper ends the helper, not the test that called it.
  UserInfoManager::Instance()->m_iQuestPoint = points;
  ASSERT_TRUE(lobby.Open(QuestData{}));
  // The box must be claimable before the tap: 40 points just reach the need, and 45 pass it.
  ASSERT_TRUE(lobby.Screen().RewardCardPack());
  auto reply = loopback::FrameOf(BuildMessage<N::S2C_User_Quest_GetCardPack>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::st_card_info>> cards{N::Createst_card_info(b, kKnownCard, 1, 2)};
    std::vector<flatbuffers::Offset<N::ItemInfo>> list;
    for (auto [id, count] : items) list.push_back(N::CreateItemInfo(b, id, count));
    // The last two values are the next box and the points it needs. They are sent with a refusal
    // as well, so a test can tell whether they were taken over.
    return N::CreateS2C_User_Quest_GetCardPack(b, result, b.CreateVector(cards), b.CreateVector(list), 9015000, 50);
  }));
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetCardPack>(), std::move(reply),
                          MessageId<N::S2C_User_Quest_GetCardPack>(), kWindow + "CardPack/CardPackBtn"));
}

TEST(QuestLimits, ARefusedCardPackChangesNothingAndOpensNoBox) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  // The refused reply still lists -40 points and a next box. The checks below would read 0 points
  // and box 9015000 if the result were ignored.
  TapCardPack(lobby, 40, 1, {{kQuestPoint, -40}});
  EXPECT_TRUE(lobby.f.Shows("OnRecvQuestGetCardPack error result Num : 1"));
  EXPECT_EQ(user.m_iQuestPoint, 40);
  EXPECT_EQ(user.QuestCardPackID, 60000);
  EXPECT_EQ(lobby.Screen().CardPackNeedPoint, 40);
  EXPECT_FALSE(UIManager::Instance()->CardPackOpenCanvas);
}

// Claims slot 0's quest for gold and `points` quest points, then closes the reward window.
void ClaimQuestPoints(QuestLobby& lobby, int32_t points) {
  QuestData data;
  // Three wins of three, so the slot's reward icon is ready to claim.
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 3}};
  ASSERT_TRUE(lobby.Open(data));
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetQuestReward>(),
                          QuestRewardFrame(Quest{0, 2, N::QuestState_Doing, 0}, {{kGold, 200}, {kQuestPoint, points}}),
                          MessageId<N::S2C_User_Quest_GetQuestReward>(), SlotPath(0) + "/RewardIcon"));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_GetQuestReward>(lobby.f), 0);
  // The gold and points fly once the reward window is closed, so the callers look for effects and
  // counting after this.
  ASSERT_TRUE(lobby.f.Click("RewardUI/CloseButton"));
}

TEST(QuestPoints, TwentyFiveFlyAsFiveParticlesAndCountUpByTwoThenShowTheTotal) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  user.m_iQuestPoint = 20;  // of 40
  ClaimQuestPoints(lobby, 25);
  QuestUI& screen = lobby.Screen();
  // Shown at once by the reply's refill; the count-up then shows the points coming in.
  EXPECT_EQ(screen.cardPackGageText->GetText(), "45/40");
  auto effects = lobby.Effects("UI_QuestPointAction_01");
  ASSERT_EQ(effects.size(), 1u);
  // 25 points give a burst of 5, one particle for every 5 points.
  EXPECT_EQ(effects[0]->Find("Burst")->GetComponent<engine::anim::ParticleSystem>()->emission.bursts.front().count, 5);
  EXPECT_EQ(lobby.Effects("UI_CoinAction_01").size(), 1u);
  EXPECT_TRUE(screen.QuestPointAction);

  // Collects the distinct numbers the count-up passes through: the condition runs as the world
  // advances, zero is skipped and a repeated value is stored once. It ends the run when
  // QuestPointAction clears, within the limit of 5.
  std::vector<int32_t> shown;
  ASSERT_TRUE(lobby.f.world.RunUntil(
      [&] {
        if (screen.NowViewCount != 0 && (shown.empty() || shown.back() != screen.NowViewCount))
          shown.push_back(screen.NowViewCount);
        return !screen.QuestPointAction;
      },
      5));
  // From the old total of 20 the count goes up by two and ends at 40, the points the box needs;
  // the gauge text then shows the full 45.
  EXPECT_EQ(shown, (std::vector<int32_t>{22, 24, 26, 28, 30, 32, 34, 36, 38, 40}));
  EXPECT_EQ(screen.cardPackGageText->GetText(), "45/40");
  EXPECT_TRUE(screen.RewardCardPack());
  EXPECT_TRUE(BoxLobby::Shown(screen.cardPackButtonBG_ON));
  EXPECT_FALSE(BoxLobby::Shown(screen.cardPackButtonBG_OFF));
  EXPECT_TRUE(screen.list.empty());
}

TEST(QuestPoints, FourPointsWithNoParticleStillCountUp) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager::Instance()->m_iQuestPoint = 0;
  ClaimQuestPoints(lobby, 4);
  QuestUI& screen = lobby.Screen();
  std::vector<int32_t> shown;
  ASSERT_TRUE(lobby.f.world.RunUntil(
      [&] {
        if (screen.NowViewCount != 0 && (shown.empty() || shown.back() != screen.NowViewCount))
          shown.push_back(screen.NowViewCount);
        return !screen.QuestPointAction;
      },
      2));
  // Four points are too few for a particle, yet the counting must still run and finish.
  EXPECT_TRUE(lobby.Effects("UI_QuestPointAction_01").empty());
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(screen.cardPackGageText->GetText(), "4/40");
}

TEST(QuestNotice, ThreeFlagsCountThreeAndRedrawTheDotOnlyInTheLobby) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  // Builds a notice from its four flags, each 0 or 1.
  auto notice = [](int8_t a, int8_t b, int8_t c, int8_t d) {
    return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_Notice>(
        [&](Builder& builder) { return N::CreateS2C_User_Quest_Notice(builder, 99, a, b, c, d); }));
  };
  // Looks the dot up by its type rather than its position in the hub's list.
  RedDot* dot = nullptr;
  for (auto& h : lobby.f.Hub()->RedDotList)
    if (h->type == RedDotType::Quest) dot = h.get();
  ASSERT_TRUE(dot);
  const uint16_t id = MessageId<N::S2C_User_Quest_Notice>();
  lobby.Push(notice(1, 1, 0, 1));
  ASSERT_TRUE(lobby.f.WaitHandled(id));
  EXPECT_EQ(UIManager::Instance()->QuestNoticeCount(), 3);
  EXPECT_TRUE(dot->redotImage->Enabled());

  // Stands in for leaving the lobby: the stored count must still follow the server while the dot's
  // image is left as it was.
  UIManager::Instance()->currentUI = CurrentUIType::Battle;
  lobby.Push(notice(0, 0, 0, 0));
  // Waits for the second notice in total, because the first already counts as one.
  ASSERT_TRUE(lobby.f.WaitHandled(id, 2));
  EXPECT_EQ(UIManager::Instance()->QuestNoticeCount(), 0);
  EXPECT_TRUE(dot->redotImage->Enabled());  // not redrawn outside the lobby
}

TEST(QuestReward, ACardOutsideTheCollectionIsSkippedAndTheRestReported) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  // Asserted first so that the count read next belongs to a card that is really there.
  ASSERT_TRUE(user.CardDataDic.contains(kKnownCard));
  const int32_t before = user.CardDataDic[kKnownCard]->CardCount;
  QuestData data;
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 3}};
  ASSERT_TRUE(lobby.Open(data));
  // The unknown card 9999000 comes before the known one, so stopping at it instead of skipping it
  // would lose the two copies that follow.
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetQuestReward>(),
                          QuestRewardFrame(Quest{0, 2, N::QuestState_Doing, 0}, {{kGold, 200}},
                                           {{9999000, 1}, {kKnownCard, 2}}),
                          MessageId<N::S2C_User_Quest_GetQuestReward>(), SlotPath(0) + "/RewardIcon"));
  EXPECT_EQ(user.CardDataDic[kKnownCard]->CardCount, before + 2);
  // Collects the reward ids reported in the analytics events, in the order sent: the gold as "1"
  // and the known card, with nothing for the unknown one.
  std::vector<std::string> rewards;
  for (const auto& e : AnalyticsEventManager::Instance()->SentEvents())
    if (e.name == "sr_quest_reward")
      for (const auto& [key, value] : e.parameters)
        if (key == "REWARDID") rewards.push_back(value);
  EXPECT_EQ(rewards, (std::vector<std::string>{"1", std::to_string(kKnownCard)}));
  // The slot took the server's next quest.
  EXPECT_EQ(lobby.Screen().QuestInfoDataList.front().QuestID, 2);
  EXPECT_EQ(lobby.Slot(0).type, Form::Paly);
}

// Slots 0 and 2 hold the same daily reward; 0 and 1 are claimed and the wait after 1 is over.
QuestData SharedDailyReward(int64_t now) {
  QuestData data;
  // Slot 1's wait ended 10 seconds ago, which leaves slot 2 claimable. Its reward id 1 is also
  // slot 0's, so finding the slot by reward id would give 0.
  data.daily = {Daily{0, 1, now - 200, now - 100}, Daily{1, 2, now - 90, now - 10}, Daily{2, 1}};
  return data;
}

TEST(QuestDaily, TheIconClaimsTheSlotItShowsAndARefusalSaysSo) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  ASSERT_TRUE(lobby.Open(SharedDailyReward(lobby.Now())));
  ASSERT_TRUE(lobby.DailyIcon(2).IsOpen);
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetDailyReward>(), DailyFrame(5, Daily{2, 1}, {}),
                          MessageId<N::S2C_User_Quest_GetDailyReward>(), DailyPath(2)));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_GetDailyReward>(lobby.f), 2);
  // One more step runs before the error window is looked for.
  lobby.f.world.Step();
  EXPECT_TRUE(lobby.f.Shows("OnRecvQuestGetDailyReward error result Num : 5"));
  EXPECT_TRUE(lobby.DailyIcon(2).IsOpen);  // still there to be claimed
}

TEST(QuestDaily, AClaimAddsTheRewardShowsItAndCoversTheIconWhileTheNextWaits) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  user.m_iGold = 1000;
  const int64_t now = lobby.Now();
  QuestData data;
  data.daily = {Daily{0, 1}, Daily{1, 2}, Daily{2, 1}};
  ASSERT_TRUE(lobby.Open(data));
  // The reply marks slot 0 as claimed now and sets the next opening 3630 seconds away, which reads
  // "1시간" with 30 seconds of margin.
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetDailyReward>(),
                          DailyFrame(0, Daily{0, 1, now, now + 3600 + 30}, {{kGold, 100}}),
                          MessageId<N::S2C_User_Quest_GetDailyReward>(), DailyPath(0)));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_GetDailyReward>(lobby.f), 0);
  EXPECT_EQ(user.m_iGold, 1100);
  EXPECT_TRUE(BoxLobby::Shown(lobby.DailyIcon(0).Cover));
  EXPECT_FALSE(lobby.DailyIcon(0).IsOpen);
  EXPECT_EQ(lobby.Text(lobby.DailyIcon(1).RewardText), "1시간");
  EXPECT_FALSE(lobby.DailyIcon(1).IsOpen);
  // The gold shows in the reward window; closing it flies the coins from the icon.
  ASSERT_TRUE(lobby.f.Click("RewardUI/CloseButton"));
  EXPECT_EQ(lobby.Effects("UI_CoinAction_01").size(), 1u);
}

TEST(QuestReward, TheFinishedSlotClaimsItselfWhenAnotherHoldsTheSameQuest) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  QuestData data;
  // Both slots hold quest 1, but slot 0 has one win and slot 1 has all three. A search by quest id
  // would reach slot 0 first and claim the wrong one.
  data.quests = {Quest{0, kWinQuest, N::QuestState_Doing, 1}, Quest{1, kWinQuest, N::QuestState_Done, 3}};
  ASSERT_TRUE(lobby.Open(data));
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_GetQuestReward>(),
                          QuestRewardFrame(Quest{1, 2, N::QuestState_Doing, 0}, {{kGold, 200}}),
                          MessageId<N::S2C_User_Quest_GetQuestReward>(), SlotPath(1) + "/RewardIcon"));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_GetQuestReward>(lobby.f), 1);
  EXPECT_EQ(lobby.Slot(0).questID, kWinQuest);
  EXPECT_EQ(lobby.Slot(1).questID, 2);
}

// `spent` holds negative counts, and `addCount` is the server's new total of additions, which the
// screen takes over when the result is 0.
std::vector<uint8_t> AddFrame(int32_t result, const Quest& changed, const Items& spent, uint8_t addCount) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_AddQuest>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::ItemInfo>> itemList;
    for (auto [id, count] : spent) itemList.push_back(N::CreateItemInfo(b, id, count));
    auto quest = QuestOf(b, changed);
    return N::CreateS2C_User_Quest_AddQuest(b, result, quest, b.CreateVector(itemList), 0, addCount);
  }));
}

TEST(QuestAdd, AWaitingSlotAsksForItsCostAndTheReplyPutsTheNewQuestInPlay) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  // Enough for the cost of 20, so the accepted reply leaves 30.
  user.m_iJewel = 50;
  QuestData data;
  data.reset = lobby.Now() + 3600;
  data.quests = {Quest{1, 2, N::QuestState_Waiting, 0}};
  ASSERT_TRUE(lobby.Open(data));
  ASSERT_EQ(lobby.Slot(1).type, Form::ChangeQuest);
  ASSERT_TRUE(lobby.f.Click(SlotPath(1)));
  QuestPopup* popup = LobbyScreens::Instance().questPopup.get();
  ASSERT_TRUE(popup);
  EXPECT_EQ(lobby.Text(popup->Title), "퀘스트 추가");
  EXPECT_EQ(lobby.Text(popup->GoodsBtnText), "20 사용");
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_AddQuest>(),
                          AddFrame(0, Quest{1, kWinQuest, N::QuestState_Doing, 0}, {{2, -20}}, 1),
                          MessageId<N::S2C_User_Quest_AddQuest>(), "LobbyUI/QuestPopup/Window/OKBtnGoods"));
  EXPECT_EQ(SentSlot<N::C2S_User_Quest_AddQuest>(lobby.f), 1);
  EXPECT_EQ(lobby.Screen().AddQuestCount, 1);
  EXPECT_EQ(lobby.Slot(1).type, Form::Paly);
  EXPECT_EQ(lobby.Text(lobby.Slot(1).GaugeText), "0/3");
  EXPECT_EQ(user.m_iJewel, 30);

  // A refusal changes nothing and says so.
  ASSERT_TRUE(lobby.Refill(data));
  ASSERT_TRUE(lobby.f.Click(SlotPath(1)));
  // The refusal carries a cost and a new quest like the accepted reply; jewels staying at 30 and
  // the slot still waiting show that neither is applied.
  ASSERT_TRUE(lobby.Reply(MessageId<N::C2S_User_Quest_AddQuest>(),
                          AddFrame(6, Quest{1, kWinQuest, N::QuestState_Doing, 0}, {{2, -20}}, 2),
                          MessageId<N::S2C_User_Quest_AddQuest>(), "LobbyUI/QuestPopup/Window/OKBtnGoods"));
  lobby.f.world.Step();
  EXPECT_TRUE(lobby.f.Shows("OnRecvAddQuest error result Num : 6"));
  EXPECT_EQ(lobby.Slot(1).type, Form::ChangeQuest);
  EXPECT_EQ(user.m_iJewel, 30);
}

// `changed` is the quest the slot holds once unlocked.
std::vector<uint8_t> UnlockFrame(int32_t result, const Quest& changed) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Quest_UnlockSlot>([&](Builder& b) {
    auto quest = QuestOf(b, changed);
    return N::CreateS2C_User_Quest_UnlockSlot(b, result, quest);
  }));
}

TEST(QuestUnlock, TheReplyPutsTheSlotInPlayAndARefusalSaysSo) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  // Class 2 is what slot 2 needs, so the slot offers to open instead of showing its lock.
  UserInfoManager::Instance()->m_iClass = 2;
  ASSERT_TRUE(lobby.Open(QuestData{}));
  const uint16_t request = MessageId<N::C2S_User_Quest_UnlockSlot>();
  const uint16_t reply = MessageId<N::S2C_User_Quest_UnlockSlot>();
  ASSERT_TRUE(lobby.Reply(request, UnlockFrame(4, Quest{2, kWinQuest, N::QuestState_Doing, 0}), reply, SlotPath(2)));
  lobby.f.world.Step();
  EXPECT_TRUE(lobby.f.Shows("OnRecvQuestUnlockSlot error result Num : 4"));
  EXPECT_EQ(lobby.Slot(2).type, Form::OpenQuest);
  // The refusal window is found and closed before the slot is tapped again.
  auto* refusal = engine::World::Current().FindObjectOfType<SystemPopup>();
  ASSERT_TRUE(refusal);
  ASSERT_TRUE(engine::ui::EventSystem::Click(refusal->GetObject().Find("Window/OkBtn")));
  lobby.f.world.Step();

  // The slot must be listed for the reply's entry to land: the server lists it once it can open.
  QuestData listed;
  listed.quests = {Quest{2, 0, N::QuestState_Lock, 0}};
  ASSERT_TRUE(lobby.Refill(listed));
  // A count of 1 in the new entry shows that progress is taken from the reply, giving "1/3" rather
  // than a fresh "0/3".
  ASSERT_TRUE(lobby.Reply(request, UnlockFrame(0, Quest{2, kWinQuest, N::QuestState_Doing, 1}), reply, SlotPath(2)));
  EXPECT_EQ(lobby.Slot(2).type, Form::Paly);
  EXPECT_EQ(lobby.Slot(2).questID, kWinQuest);
  EXPECT_EQ(lobby.Text(lobby.Slot(2).GaugeText), "1/3");
}

TEST(QuestCardPack, AClaimSpendsThePointsOpensTheBoxAndShowsTheNextOne) {
  QuestLobby lobby;
  ASSERT_TRUE(lobby.entered);
  UserInfoManager& user = *UserInfoManager::Instance();
  // 45 points less 40 leaves 5, short of the 50 the next box needs, so the button must stop being
  // claimable and the gauge must read "5/50".
  TapCardPack(lobby, 45, 0, {{kQuestPoint, -40}, {kGold, 50}});
  EXPECT_EQ(user.m_iQuestPoint, 5);
  EXPECT_EQ(user.QuestCardPackID, 9015000);
  EXPECT_EQ(user.QuestCardPackNeedPoint, 50);
  EXPECT_EQ(lobby.Screen().CardPackNeedPoint, 50);
  EXPECT_FALSE(lobby.Screen().RewardCardPack());
  EXPECT_EQ(lobby.Screen().cardPackGageText->GetText(), "5/50");
  // The box opens with the contents, which the opening screen itself adds.
  auto* opening = UIManager::Instance()->CardPackOpenCanvas.get();
  ASSERT_TRUE(opening);
  EXPECT_TRUE(opening->IsActiveAndEnabled());
}

}  // namespace
}  // namespace tavoril
