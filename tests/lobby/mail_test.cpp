/*
 * Tests the mailbox from its list to the taking of goods, along with the countdown texts and the
 * unread dots. The frame builders make server messages; a test either registers one with Answer,
 * to be sent when the matching request comes, or sends it itself with Push, which lets it act
 * between request and reply. MailLobby signs in and opens the mailbox, and the tests then press
 * slots and buttons by path and compare the windows with the records in UserInfoManager. Replies
 * must be waited for with WaitHandled before those records are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/mail/mail_popup.h"
#include "lobby/mail/mail_slot.h"
#include "lobby/mail/mail_ui.h"
#include "net/network_manager.h"
#include "tests/lobby/box_lobby.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/item_icon.h"
#include "ui/widget/red_dot.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using box_test::BoxLobby;
namespace N = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using Items = std::vector<std::pair<int32_t, int32_t>>;

constexpr int32_t kGold = 1;
constexpr int32_t kCash = 2;
constexpr int32_t kKnownCard = 1001000;  // in the sample player's collection
constexpr int32_t kPack = 60000;

const std::string kMailButton = std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/MailBtn";
std::string SlotPath(int i) { return "LobbyUI/MailBox/Window/content/MailSlot" + std::to_string(i); }
const std::string kTake = "LobbyUI/MailBoxPopup/Window/GetBtn";

// A mail as a test describes it; ListFrame fills in the sender and the body, which are the same
// for all. The expiry is a time in seconds on the server's clock, so tests build it from
// MailLobby::Now.
struct Mail {
  int32_t id = 1;
  std::string title = "보상";
  int64_t expired = 0;
  bool read = false;
  Items items;
};

std::vector<uint8_t> ListFrame(const std::vector<Mail>& mails, int32_t result = 0) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Post_Data>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::PostInfo>> list;
    for (const Mail& m : mails) {
      std::vector<flatbuffers::Offset<N::ItemInfo>> items;
      // FlatBuffers can't nest one object inside another that is still being built, so the items
      // are finished first, then the mail that refers to them, then the list.
      for (auto [id, count] : m.items) items.push_back(N::CreateItemInfo(b, id, count));
      list.push_back(N::CreatePostInfoDirect(b, m.id, 2, 1, "운영자", m.title.c_str(), "본문입니다.", 0, m.expired,
                                             m.read ? 1 : 0, 0, &items));
    }
    return N::CreateS2C_User_Post_Data(b, result, b.CreateVector(list));
  }));
}

std::vector<uint8_t> ReadFrame(int32_t postId, int32_t result = 0) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Post_Read>(
      [&](Builder& b) { return N::CreateS2C_User_Post_Read(b, result, postId); }));
}

// One opened pack in a take reply: its id and the goods that came out of it.
struct Pack {
  int32_t id = kPack;
  Items items;
};

// The reply to a take: plain goods, opened packs and cards travel in three separate lists. A
// result other than 0 stands for a refusal, and the goods can still be filled in, which the
// refusal test makes use of.
std::vector<uint8_t> TakeFrame(int32_t postId, const Items& items, const std::vector<Pack>& packs = {},
                               int32_t result = 0, const Items& cards = {}) {
  return loopback::FrameOf(BuildMessage<N::S2C_User_Post_Get>([&](Builder& b) {
    std::vector<flatbuffers::Offset<N::ItemInfo>> itemList;
    for (auto [id, count] : items) itemList.push_back(N::CreateItemInfo(b, id, count));
    std::vector<flatbuffers::Offset<N::st_card_info>> cardList;
    for (auto [id, count] : cards) cardList.push_back(N::Createst_card_info(b, id, 1, count));
    std::vector<flatbuffers::Offset<N::PostGetCardPackInfo>> packList;
    for (const Pack& p : packs) {
      std::vector<flatbuffers::Offset<N::ItemInfo>> contents;
      for (auto [id, count] : p.items) contents.push_back(N::CreateItemInfo(b, id, count));
      packList.push_back(N::CreatePostGetCardPackInfo(b, p.id, b.CreateVector(contents)));
    }
    // Without cards the field is left out of the message altogether, while the item and pack lists
    // are present even when empty. The vectors are arguments and so are complete before the
    // enclosing table is started, as FlatBuffers requires.
    return N::CreateS2C_User_Post_Get(b, result, postId, b.CreateVector(itemList),
                                      cards.empty() ? 0 : b.CreateVector(cardList), b.CreateVector(packList));
  }));
}

// The mail id of the last request of that kind the server received.
template <typename T>
int32_t LastPostID(const LobbyFixture& f) {
  // Stays -1 if no such request came, which none of the mail ids used here equals. The loop runs
  // to the end, so a later request replaces an earlier one.
  int32_t id = -1;
  for (const auto& frame : f.server.Received())
    if (frame.id == MessageId<T>()) id = flatbuffers::GetRoot<T>(frame.payload.data())->PostID();
  return id;
}

// A signed-in lobby whose mail button opens the mailbox with the mails a test gives.
class MailLobby : public BoxLobby {
 public:
  // A gtest ASSERT can't be used in a constructor because it returns from the function, so the
  // outcome is kept in entered and each test asserts it first.
  explicit MailLobby(loopback::UserLoadDescription load = LobbyPlayer()) { entered = Enter(load); }

  bool entered = false;

  // A whole second of the server's clock a little ahead, so countdown texts read whole parts.
  int64_t Now() const { return static_cast<int64_t>(std::ceil(CardPackServerNow())); }
  // The answer is registered before the click, so it is ready when the request arrives. True means
  // that the list has been handled and the slots can be read.
  bool Open(const std::vector<Mail>& mails) {
    Answer(MessageId<N::C2S_User_Post_Load>(), ListFrame(mails));
    return f.Click(kMailButton) && f.WaitHandled(MessageId<N::S2C_User_Post_Data>());
  }
  MailUI& Box() { return *LobbyScreens::Instance().mailUI; }
  // Counts from 0 in list order. The index isn't checked, so it must be below the number of slots
  // in the list.
  MailSlot& Slot(int i) { return *Box().slotList[static_cast<size_t>(i)]; }
  size_t Sent(uint16_t id) const { return f.SentCount(id); }
  // Looks only at the root objects of the active scene, and skips those already being destroyed so
  // that a finished effect isn't counted.
  std::vector<engine::Object*> Effects(std::string_view name) {
    std::vector<engine::Object*> out;
    for (auto* r : f.world.ActiveScene()->Roots())
      if (r->Name() == name && !r->IsDestroying()) out.push_back(r);
    return out;
  }
};

TEST(MailTime, DaysAndHoursThenHoursAndMinutesThenMinutesAndSeconds) {
  LobbyFixture f;  // the sample's string table
  struct Case {
    double seconds;
    std::string text;
  };
  // At most two units are shown and a part of zero is left out. Three hours and 59 seconds has no
  // full minute, so only the hours remain; 45.9 is cut to 45, not rounded. Less than one second,
  // zero and negative times all give an empty text.
  for (const Case& c : {Case{2 * 86400.0, "2일"}, Case{3 * 3600.0, "3시간"}, Case{3 * 3600.0 + 120, "3시간 2분"},
                        Case{3 * 3600.0 + 59, "3시간"}, Case{125, "2분 5초"}, Case{60, "1분"}, Case{45, "45초"},
                        Case{45.9, "45초"}, Case{0.5, ""}, Case{0, ""}, Case{-30, ""}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(MailTimeText(c.seconds), c.text);
  }
  // The day part is the total of days as a real number, as the string table's format writes it.
  EXPECT_EQ(MailTimeText(2 * 86400.0 + 5 * 3600), "2.2083333333333335일 5시간");
}

TEST(MailBox, TheMailButtonAsksAndTheListShowsCountSenderAndCountdowns) {
  MailLobby lobby;
  ASSERT_TRUE(lobby.entered);
  const int64_t now = lobby.Now();
  // Three kinds of row: an unread mail with days left, a read one with hours left, and one that
  // expired ten seconds ago and has no goods. The last must still be listed and counted, with an
  // empty time and no picture.
  ASSERT_TRUE(lobby.Open({Mail{1, "골드 선물", now + 2 * 86400 + 5 * 3600, false, {{kGold, 500}}},
                          Mail{2, "상자 선물", now + 3 * 3600, true, {{kPack, 1}}},
                          Mail{3, "지난 우편", now - 10, true, {}}}));
  EXPECT_EQ(lobby.Sent(MessageId<N::C2S_User_Post_Load>()), 1u);
  EXPECT_TRUE(lobby.f.Shows("popup MailBox"));
  EXPECT_EQ(lobby.Box().MailCount->GetText(), "3/100");
  struct Row {
    std::string title;
    std::string time;
    bool unread;
    std::string picture;
  };
  const std::vector<Row> rows{{"골드 선물", "2.2083333333333335일 5시간", true, "ImageResource/Item/gold"},
                              {"상자 선물", "3시간", false, "ImageResource/Item/cardpack_1"},
                              {"지난 우편", "", false, ""}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    MailSlot& slot = lobby.Slot(static_cast<int>(i));
    EXPECT_EQ(slot.Title->GetText(), rows[i].title);
    EXPECT_EQ(slot.From->GetText(), "FROM: 운영자");
    EXPECT_EQ(slot.Time->GetText(), rows[i].time);
    EXPECT_EQ(slot.IsUnread(), rows[i].unread);
    EXPECT_EQ(slot.MainItemImage->sprite, rows[i].picture);
  }
}

TEST(MailRead, AnUnreadMailAsksFirstAndTwoRepliesLowerTheCountOnceAndOpenIt) {
  loopback::UserLoadDescription load = LobbyPlayer();
  // One unread mail at sign-in, so a single reply brings the count to 0 and a second decrease
  // would show as -1.
  load.postCount = 2;
  load.unreadPostCount = 1;
  MailLobby lobby(load);
  ASSERT_TRUE(lobby.entered);
  ASSERT_TRUE(lobby.Open({Mail{7, "골드 선물", lobby.Now() + 600, false, {{kGold, 500}}}}));
  const uint16_t read = MessageId<N::C2S_User_Post_Read>();
  lobby.Answer(read, ReadFrame(7));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  ASSERT_TRUE(lobby.f.WaitSent(read));
  EXPECT_EQ(LastPostID<N::C2S_User_Post_Read>(lobby.f), 7);
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Read>()));
  // The same reply once more, without a request. The mail is already marked as read by then, so
  // the count must stay as it is.
  lobby.Push(ReadFrame(7));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Read>(), 2));

  UserInfoManager& user = *UserInfoManager::Instance();
  EXPECT_EQ(user.m_iUnReadPostCount, 0);
  EXPECT_TRUE(user.UserPostInfoList.front().Read);
  EXPECT_FALSE(lobby.Slot(0).IsUnread());
  EXPECT_TRUE(lobby.f.Shows("popup MailBoxPopup"));
  MailPopup& popup = *LobbyScreens::Instance().mailPopup;
  EXPECT_EQ(popup.Title->GetText(), "골드 선물");
  EXPECT_EQ(popup.MSG->GetText(), "본문입니다.");
  EXPECT_EQ(popup.Time->GetText(), "10분");
  lobby.f.world.Advance(1.2);  // the countdown ticks each second
  // Only the start of the text is compared: the waits before it also use time, so anything from 50
  // to 59 seconds will do.
  EXPECT_EQ(popup.Time->GetText().rfind("9분 5", 0), 0u) << popup.Time->GetText();
  EXPECT_TRUE(BoxLobby::Shown(popup.itemList[0]));
  EXPECT_FALSE(BoxLobby::Shown(popup.itemList[1]));

  // From here a tap opens the mail without asking.
  ASSERT_TRUE(lobby.f.Click("LobbyUI/MailBoxPopup/Window/CloseBtn"));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  lobby.f.world.Advance(0.2);
  // Still the one request from before: the slot now knows that the mail is read and opens it
  // straight away.
  EXPECT_EQ(lobby.Sent(read), 1u);
  EXPECT_TRUE(lobby.f.Shows("popup MailBoxPopup"));
}

TEST(MailTake, OneTakeAtATimeUntilHalfASecondAfterItsReplyAndGoldFliesFromTheSlot) {
  MailLobby lobby;
  ASSERT_TRUE(lobby.entered);
  const int64_t now = lobby.Now();
  // Both mails are already read, so a tap opens them without a read request in between. The second
  // is there for trying another take after the first.
  ASSERT_TRUE(lobby.Open({Mail{1, "골드 선물", now + 600, true, {{kGold, 500}}},
                          Mail{2, "다음 선물", now + 600, true, {{kGold, 100}}}}));
  UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t gold = user.m_iGold;
  const uint16_t take = MessageId<N::C2S_User_Post_Get>();

  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  // Must be noted before the take: the reply removes the mail, and slot 0 then belongs to the next
  // one. The coins are later expected to start from this position.
  const engine::Vec3 picture = lobby.Slot(0).MainItemImage->GetObject().Position();  // laid out by now
  ASSERT_TRUE(lobby.f.Click(kTake));
  ASSERT_TRUE(lobby.f.WaitSent(take));
  EXPECT_EQ(LastPostID<N::C2S_User_Post_Get>(lobby.f), 1);
  // No answer is registered in this test, so the reply can't arrive before the Push below, and
  // this press surely falls while the first take is pending.
  ASSERT_TRUE(lobby.f.Click(kTake));  // before the reply
  lobby.f.world.Advance(0.2);
  EXPECT_EQ(lobby.Sent(take), 1u);

  lobby.Push(TakeFrame(1, {{kGold, 500}}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Get>()));
  EXPECT_EQ(user.m_iGold, gold + 500);
  EXPECT_EQ(user.UserPostInfoList.size(), 1u);
  EXPECT_EQ(lobby.Box().MailCount->GetText(), "1/100");
  EXPECT_FALSE(lobby.f.Shows("popup MailBoxPopup"));
  ASSERT_EQ(LobbyScreens::Instance().rewardActionList.size(), 1u);
  EXPECT_EQ(LobbyScreens::Instance().rewardActionList[0].EffectPos, picture);
  // The reward stays queued while its window is open; the coin effect is looked for once the
  // window has been closed.
  ASSERT_TRUE(lobby.f.Click("RewardUI/CloseButton"));
  auto coins = lobby.Effects("UI_CoinAction_01");
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->Position(), picture);

  // The guard stays closed for half a second after the reply.
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  ASSERT_TRUE(lobby.f.Click(kTake));
  lobby.f.world.Advance(0.1);
  EXPECT_EQ(lobby.Sent(take), 1u);
  // Together with the 0.1 above this is 0.6 seconds, past the half second, so the same button now
  // sends the second take.
  lobby.f.world.Advance(0.5);
  ASSERT_TRUE(lobby.f.Click(kTake));
  ASSERT_TRUE(lobby.f.WaitSent(take, 2));
}

// One take with several goods; what names the case in a failure message. Cards are kept apart from
// items because the reply carries them in its own list.
struct ManyGoodsCase {
  const char* what;
  Items items;
  Items cards;
};

// The reward window opens once a good; one close goes back to the lobby and every good flies.
TEST(MailTake, TwoOrThreeGoodsOfOneTakeCloseBackToTheLobbyAndAllFly) {
  for (const auto& [what, items, cards] : std::initializer_list<ManyGoodsCase>{
           {"gold and cash", {{kGold, 500}, {kCash, 30}}, {}},
           {"gold, cash and a card last", {{kGold, 500}, {kCash, 30}}, {{kKnownCard, 1}}}}) {
    SCOPED_TRACE(what);
    MailLobby lobby;
    ASSERT_TRUE(lobby.entered);
    ASSERT_TRUE(lobby.Open({Mail{3, "선물", lobby.Now() + 600, true, items}}));
    UIManager& ui = *UIManager::Instance();
    // The canvas in use before the reward window opens. The single close must lead back to exactly
    // this one, even though the window was opened once for each good.
    engine::ui::Canvas* below = ui.NowUICanvas.get();
    ASSERT_TRUE(below);
    lobby.Answer(MessageId<N::C2S_User_Post_Get>(), TakeFrame(3, items, {}, 0, cards));
    ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
    ASSERT_TRUE(lobby.f.Click(kTake));
    ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Get>()));
    ASSERT_EQ(ui.NowUICanvas.get(), ui.rewardUICanvas.get());

    // Only one click for two or three goods. A window left over from one of them would keep the
    // reward canvas active and fail the checks below.
    ASSERT_TRUE(lobby.f.Click("RewardUI/CloseButton"));
    lobby.f.world.Step();
    EXPECT_FALSE(ui.rewardUICanvas->GetObject().ActiveSelf());
    EXPECT_EQ(ui.NowUICanvas.get(), below);
    EXPECT_EQ(lobby.Effects("UI_CoinAction_01").size(), 1u);
    EXPECT_EQ(lobby.Effects("UI_CashAction_01").size(), 1u);
    // An empty queue shows that no reward is left behind to fly at some later close.
    EXPECT_TRUE(LobbyScreens::Instance().rewardActionList.empty());
  }
}

TEST(MailTake, PacksOpenOneAfterAnotherWithNoRewardWindowAndEverythingIsAdded) {
  MailLobby lobby;
  ASSERT_TRUE(lobby.entered);
  ASSERT_TRUE(lobby.Open({Mail{4, "상자 선물", lobby.Now() + 600, true, {{kGold, 300}, {kPack, 2}}}}));
  UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t gold = user.m_iGold;
  // Nine entries of the same good, 10 gold each. They must appear as nine cards on the second
  // pack's screen and not be merged into one.
  Items many;
  for (int i = 0; i < 9; ++i) many.push_back({kGold, 10});
  lobby.Answer(MessageId<N::C2S_User_Post_Get>(), TakeFrame(4, {{kGold, 300}}, {Pack{kPack, {{kGold, 50}}}, Pack{60001, many}}));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  ASSERT_TRUE(lobby.f.Click(kTake));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Get>()));
  lobby.f.world.Step();
  EXPECT_EQ(user.m_iGold, gold + 300);
  EXPECT_TRUE(LobbyScreens::Instance().rewardActionList.empty());
  // No reward canvas has even been created: with packs in the reply, the pack screen takes the
  // place of the reward window for the plain gold too.
  EXPECT_FALSE(UIManager::Instance()->rewardUICanvas);
  UIManager& ui = *UIManager::Instance();
  ASSERT_TRUE(ui.CardPackOpenCanvas && ui.CardPackOpenCanvas->IsActiveAndEnabled());
  auto* screen = dynamic_cast<CardPackOpenPopup*>(ui.cardPackOpenPopup.get());
  ASSERT_TRUE(screen);
  // The first pack holds a single good, yet the list has kDisplayCardCount entries, so its size
  // here doesn't follow the contents.
  EXPECT_EQ(screen->cardDisplayList.size(), CardPackOpenPopup::kDisplayCardCount);

  // The second pack opens once the first screen has gone.
  ui.CardPackOpenCanvas->SetEnabled(false);
  lobby.f.world.Advance(0.1);
  ASSERT_TRUE(ui.CardPackOpenCanvas->IsActiveAndEnabled());
  EXPECT_EQ(screen->cardDisplayList.size(), 9u);
}

TEST(MailTake, ARefusedTakeShowsItsTextKeepsTheMailAndOpensTheGuardLater) {
  MailLobby lobby;
  ASSERT_TRUE(lobby.entered);
  ASSERT_TRUE(lobby.Open({Mail{5, "골드 선물", lobby.Now() + 600, true, {{kGold, 500}}}}));
  UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t gold = user.m_iGold;
  const uint16_t take = MessageId<N::C2S_User_Post_Get>();
  // The refusal, result 3, still carries the 500 gold. An unchanged balance therefore proves that
  // the result is looked at before any goods are added.
  lobby.Answer(take, TakeFrame(5, {{kGold, 500}}, {}, 3));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  ASSERT_TRUE(lobby.f.Click(kTake));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<N::S2C_User_Post_Get>()));
  EXPECT_TRUE(lobby.f.Shows("OnUserPostGet error result Num : 3"));
  EXPECT_EQ(user.m_iGold, gold);
  EXPECT_EQ(user.UserPostInfoList.size(), 1u);
  // A refusal must free the guard in the same way as a success, otherwise the player could not try
  // again; 0.6 seconds is past its half second.
  lobby.f.world.Advance(0.6);
  EXPECT_TRUE(NetworkManager::Instance()->IsEnableSendPacket(3, 33));
}

TEST(MailNotice, TheCountsAreStoredAndTheMailDotsShowTheUnread) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  auto notice = [](int32_t total, int32_t unread) {
    return loopback::FrameOf(BuildMessage<N::S2C_User_Post_Notice>(
        [&](Builder& b) { return N::CreateS2C_User_Post_Notice(b, total, unread); }));
  };
  // Two dots depend on the mail count: the one for the mail itself and the one on the menu button.
  // The others in the list are left out.
  std::vector<RedDot*> dots;
  for (auto& dot : lobby.f.Hub()->RedDotList)
    if (dot->type == RedDotType::Mail || dot->type == RedDotType::Hamburger) dots.push_back(dot.get());
  ASSERT_EQ(dots.size(), 2u);
  const uint16_t id = MessageId<N::S2C_User_Post_Notice>();
  UserInfoManager& user = *UserInfoManager::Instance();

  lobby.Push(notice(5, 2));
  ASSERT_TRUE(lobby.f.WaitHandled(id));
  EXPECT_EQ(user.TotalPostCount(), 5);
  EXPECT_EQ(user.UnReadPostCount(), 2);
  for (RedDot* dot : dots) {
    EXPECT_TRUE(dot->redotImage->Enabled());
    // The dots carry the 2 unread mails, not the total of 5.
    EXPECT_EQ(dot->CountValue, 2);
  }

  lobby.Push(notice(5, 0));
  // The 2 asks for the second notice. Waiting for one would be satisfied by the notice already
  // handled, and the old counts would be read.
  ASSERT_TRUE(lobby.f.WaitHandled(id, 2));
  EXPECT_EQ(user.UnReadPostCount(), 0);
  for (RedDot* dot : dots) EXPECT_FALSE(dot->redotImage->Enabled());
}

}  // namespace
}  // namespace tavoril
