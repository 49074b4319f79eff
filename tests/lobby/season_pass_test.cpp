/*
 * Runs the season pass screen against a loopback server. Small builders encode the server's
 * frames, PassLobby signs in and opens the screen, and the tests tap buttons and compare rows,
 * popups, scroll position and the player's balances. A reply is either set beforehand with Answer,
 * or sent by hand with Push where a test must hold it back or choose its order. WaitSent and
 * WaitHandled are the points where test and server meet, so the effects of a reply are read after
 * them, sometimes with one more world step. The notice tests at the end feed their frames to the
 * lobby without opening the pass screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/season_pass/season_open_popup.h"
#include "lobby/season_pass/season_pass_popups.h"
#include "lobby/season_pass/season_pass_ui.h"
#include "tests/lobby/box_lobby.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/reward_ui.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/card_pack_tooltip.h"
#include "ui/tooltip/tooltip_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using namespace box_test;

// The count under this id is the player's tier: Player(5, ...) sends 5, and an unlock reply
// holding {kTierItem, 1} raises it to 6.
constexpr int32_t kTierItem = 205;
// Points that stand for gold waiting in the gold box: 40 of them show as 1000.
constexpr int32_t kGoldPointItem = 206;
// Running total of the gold already taken from the box, shown against its cap as "1000/25000".
constexpr int32_t kReceivedGoldItem = 207;
// Progress toward the next tier: 75 of these at tier 5 fill half of a gauge of 150.
constexpr int32_t kRoyalPassItem = 13;
// The screen's fixed sizes: rows of 200, the gold box of 300 after the 35 tiers, a view of 1400.
constexpr float kRowHeight = 200;
// 35 * 200 + 300 = 7300. The tests measure heights up from the content's bottom, so row 0 is the
// highest, with its middle at 7200.
constexpr float kContentHeight = 35 * kRowHeight + 300;
constexpr float kViewHeight = 1400;
// How far the scroll can travel: 7300 - 1400 = 5900. A normalized position is the height of the
// view's bottom edge divided by this, 1 at the top of the list and 0 at the gold box. Centring row
// 5 gives (6200 - 700) / 5900 = 0.932.
constexpr float kRange = kContentHeight - kViewHeight;

const std::string kSeasonPassBtn = std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page2/SeasonPassBtn";

// Tiers count from 0, so the 35 rows are SeasonPassItem0 to SeasonPassItem34. The gold box below
// them is SeasonPassItemEnd.
std::string RowPath(int tier, std::string_view child) {
  return "SeasonPassUI/Scroll/Viewport/Content/SeasonPassItem" + std::to_string(tier) + "/" + std::string(child);
}
std::string PopupPath(std::string_view popup, std::string_view child) {
  return "SeasonPassUI/" + std::string(popup) + "/Window/" + std::string(child);
}

using Items = std::vector<std::pair<int32_t, int32_t>>;

// The offsets are valid only inside the builder passed in. FlatBuffers also forbids starting one
// table while another is open, so the items are finished here before the message around them
// begins.
std::vector<flatbuffers::Offset<NT::ItemInfo>> ItemsOf(Builder& b, const Items& items) {
  std::vector<flatbuffers::Offset<NT::ItemInfo>> list;
  for (auto [id, count] : items) list.push_back(NT::CreateItemInfo(b, id, count));
  return list;
}

// The pass flag comes before the free flag: {3, true, true} is tier 3 with both rewards received.
// An empty list means that nothing has been received yet.
std::vector<uint8_t> LoadFrame(const std::vector<SeasonPassRewardInfo>& tiers) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_SeasonPass_Load>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::SeasonPassInfo>> list;
    for (const auto& t : tiers) list.push_back(NT::CreateSeasonPassInfo(b, t.nTier, t.nGetCharge, t.nGetFree));
    return NT::CreateS2C_User_SeasonPass_Load(b, b.CreateVector(list));
  }));
}

// `changed` is the row's received state after the claim. Items and box cards travel in separate
// lists of one reply. A nonzero result is a refusal, and it can still carry items so that a test
// can show they are not granted.
std::vector<uint8_t> GetFrame(int32_t result, SeasonPassRewardInfo changed, const Items& items, const Items& cards = {}) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_SeasonPass_Get>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::st_card_info>> cardList;
    for (auto [id, count] : cards) cardList.push_back(NT::Createst_card_info(b, id, 1, count));
    auto tier = NT::CreateSeasonPassInfo(b, changed.nTier, changed.nGetCharge, changed.nGetFree);
    return NT::CreateS2C_User_SeasonPass_Get(b, result, tier, b.CreateVector(ItemsOf(b, items)), b.CreateVector(cardList));
  }));
}

// Item counts are changes, not totals: collecting the box sends the points as -40 and the gold as
// 1000.
std::vector<uint8_t> GoldFrame(int32_t result, const Items& items) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_SeasonPass_GetGold>([&](Builder& b) {
    return NT::CreateS2C_User_SeasonPass_GetGold(b, result, b.CreateVector(ItemsOf(b, items)));
  }));
}

std::vector<uint8_t> UnlockFrame(int32_t result, const Items& items) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_SeasonPass_Unlock>([&](Builder& b) {
    return NT::CreateS2C_User_SeasonPass_Unlock(b, result, b.CreateVector(ItemsOf(b, items)));
  }));
}

// The previous season's class and trophies come before the new ones. The leading 7 and 0 are
// fixed, as no test here checks them.
std::vector<uint8_t> SeasonNoticeFrame(bool joined, int8_t prevClass, int32_t prevTrophy, int8_t cls, int32_t trophy) {
  return loopback::FrameOf(BuildMessage<NT::S2C_User_Season_Notice>([&](Builder& b) {
    return NT::CreateS2C_User_Season_Notice(b, 7, 0, joined ? 1 : 0, prevClass, prevTrophy, cls, trophy);
  }));
}

// Replaces the default player's items, so each test starts from known balances: 1000 gold (item 1)
// and 1000 jewels (item 2). `more` is added after them, and `pass` gives the ticket that makes the
// pass count as bought.
loopback::UserLoadDescription Player(int32_t tier, bool pass, Items more = {}) {
  loopback::UserLoadDescription load = LobbyPlayer();
  load.items = {{kTierItem, tier}, {1, 1000}, {2, 1000}};
  for (auto [id, count] : more) load.items.push_back({id, count});
  if (pass) load.tickets = {{204, 1, 1, 0}};
  return load;
}

// A signed-in lobby whose season pass button opens the screen with the load reply given.
struct PassLobby : BoxLobby {
  // Returns false at the first step that fails, so check the result before using Screen() or
  // Row(). Replies to claims or unlocks that should come by themselves are set with Answer before
  // this call.
  bool Open(const loopback::UserLoadDescription& load, const std::vector<SeasonPassRewardInfo>& received = {}) {
    // The reply must be in place before the tap below, because the tap sends the load request and
    // the wait after it depends on the answer.
    Answer(MessageId<NT::C2S_User_SeasonPass_Load>(), LoadFrame(received));
    if (!Enter(load) || !f.Click(kSeasonPassBtn)) return false;
    if (!f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Load>())) return false;
    f.world.Step();  // the marks and the first scroll, a frame later
    f.world.Step();
    return Screen() != nullptr;
  }
  SeasonPassUI* Screen() const { return LobbyScreens::Instance().seasonPassUI.get(); }
  // Dereferences both screen and row without a check, so it is for use after Open has returned
  // true and for tiers 0 to 34.
  SeasonPassItem& Row(int tier) const { return *Screen()->Row(tier); }
  // Taps a row's button and waits until the claim has reached the server.
  bool Claim(int tier, bool pass, size_t sentBefore) {
    // The wait counts claims from the start of the test, so `sentBefore` is the number already
    // sent: the first claim passes 0 and waits for one, the next passes 1 and waits for two. It
    // does not wait for the reply.
    return f.Click(RowPath(tier, pass ? "Reward" : "FreeReward")) &&
           f.WaitSent(MessageId<NT::C2S_User_SeasonPass_Get>(), sentBefore + 1);
  }
  // The claims the server received: tier, pass flag, free flag.
  std::vector<SeasonPassRewardInfo> Claims() const {
    std::vector<SeasonPassRewardInfo> out;
    // The server has received other requests too, such as the load, so the id is checked before
    // the payload is read as a claim.
    for (const auto& frame : f.server.Received())
      if (frame.id == MessageId<NT::C2S_User_SeasonPass_Get>()) {
        const auto* m = flatbuffers::GetRoot<NT::C2S_User_SeasonPass_Get>(frame.payload.data());
        out.push_back({m->NTier(), m->NGetCharge() != 0, m->NGetFree() != 0});
      }
    return out;
  }
  std::vector<engine::Object*> Roots(std::string_view name) {
    std::vector<engine::Object*> out;
    // Objects already marked for destruction are left out, so a finished effect is not counted
    // beside a live one.
    for (auto* r : f.world.ActiveScene()->Roots())
      if (r->Name() == name && !r->IsDestroying()) out.push_back(r);
    return out;
  }
};

// Tests fill this by position, so the field order must not change. {false, true, false, true,
// false} is an open row with both rewards ready to claim. The lock speaks for the pass reward
// alone: without the pass, row 0 is locked and its free reward can still be claimed.
struct RowState {
  bool lock, claimPass, passDone, claimFree, freeDone;
};
RowState StateOf(const SeasonPassItem& row) {
  return {BoxLobby::Shown(row.LockIcon), BoxLobby::Shown(row.ReceiveObj), BoxLobby::Shown(row.ReceiveComplete),
          BoxLobby::Shown(row.FreeReceiveObj), BoxLobby::Shown(row.FreeReceiveComplete)};
}
// Compares flag by flag, so a failure names the one that differs.
void ExpectState(const SeasonPassItem& row, RowState want) {
  const RowState got = StateOf(row);
  EXPECT_EQ(got.lock, want.lock);
  EXPECT_EQ(got.claimPass, want.claimPass);
  EXPECT_EQ(got.passDone, want.passDone);
  EXPECT_EQ(got.claimFree, want.claimFree);
  EXPECT_EQ(got.freeDone, want.freeDone);
}

TEST(SeasonPass, WithoutThePassTierZeroOffersOnlyItsFreeRewardAndThePassTapShowsTheTooltip) {
  PassLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(0, false)));
  SeasonPassUI& screen = *lobby.Screen();
  UIManager& ui = *UIManager::Instance();
  EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().seasonPassUICanvas.get());
  EXPECT_FALSE(LobbyScreens::Instance().LobbyUICanvas()->GetObject().ActiveSelf());
  ASSERT_EQ(screen.itemList.size(), 35u);
  // Tier 0 counts as reached from the start, so its free reward is on offer with no progress at
  // all.
  ExpectState(lobby.Row(0), {true, false, false, true, false});
  for (int tier = 1; tier < 35; ++tier) {
    SCOPED_TRACE(tier);
    ExpectState(lobby.Row(tier), {true, false, false, false, false});
  }
  EXPECT_FALSE(BoxLobby::Shown(screen.CheckBuySeasonPass));
  EXPECT_EQ(screen.GaugeText->GetText(), "0/100");

  // The tap itself succeeds, but without the pass it must lead to the tooltip and send nothing.
  ASSERT_TRUE(lobby.f.Click(RowPath(0, "Reward")));
  auto* tooltip = TooltipManager::Instance()->activeTooltip.get();
  ASSERT_TRUE(tooltip);
  EXPECT_NE(dynamic_cast<CardPackTooltip*>(tooltip), nullptr);
  // The free claim that follows is the only one the server gets.
  ASSERT_TRUE(lobby.Claim(0, false, 0));
  // Had the tap on the pass side sent a claim as well, either the size or the flags of the first
  // entry would give it away.
  const auto claims = lobby.Claims();
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].nTier, 0);
  EXPECT_TRUE(claims[0].nGetFree);
  EXPECT_FALSE(claims[0].nGetCharge);
  EXPECT_EQ(ui.SendItemIndex, 1);

  // The back key takes the player back to the lobby.
  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
  lobby.f.world.Step();
  EXPECT_FALSE(LobbyScreens::Instance().seasonPassUICanvas->GetObject().ActiveSelf());
  EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  EXPECT_TRUE(LobbyScreens::Instance().LobbyUICanvas()->IsActiveAndEnabled());
}

TEST(SeasonPass, WithThePassEveryReachedTierOffersBothRewardsButThoseReceived) {
  PassLobby lobby;
  // Tier 5 means that rows 0 to 5 are reached and row 6 is not. Row 3 is reported as received on
  // both sides, so it must differ from its neighbours.
  ASSERT_TRUE(lobby.Open(Player(5, true, {{kRoyalPassItem, 75}}), {{3, true, true}}));
  SeasonPassUI& screen = *lobby.Screen();
  for (int tier : {0, 1, 2, 4, 5}) {
    SCOPED_TRACE(tier);
    ExpectState(lobby.Row(tier), {false, true, false, true, false});
  }
  ExpectState(lobby.Row(3), {false, false, true, false, true});
  ExpectState(lobby.Row(6), {true, false, false, false, false});
  EXPECT_TRUE(BoxLobby::Shown(screen.CheckBuySeasonPass));
  EXPECT_FALSE(BoxLobby::Shown(screen.SeasonPassGoldBoxGaugeCover));
  EXPECT_EQ(screen.GaugeText->GetText(), "75/150");
  EXPECT_FLOAT_EQ(screen.GaugeImage->FillAmount(), 0.5f);
  EXPECT_EQ(screen.SeasonPassIcon->sprite, "ImageResource/SeasonPass/next_5");
  // The marker hangs under the row of the current tier, so its parent tells which tier it stands
  // for.
  EXPECT_EQ(screen.pivot->Parent(), &lobby.Row(5).GetObject());
  // The first scroll centres the marker: row 5's middle stands 6200 above the content's bottom.
  EXPECT_NEAR(screen.scrollrect->NormalizedPosition().y, (6200 - kViewHeight / 2) / kRange, 1e-4);
}

TEST(SeasonPass, AGoldPassRewardFliesFromItsRowsPassIconOnceTheRewardDisplayCloses) {
  PassLobby lobby;
  lobby.Answer(MessageId<NT::C2S_User_SeasonPass_Get>(), GetFrame(0, {4, true, false}, {{1, 1000}}));
  ASSERT_TRUE(lobby.Open(Player(5, true)));
  // Read after opening, once the sign-in has set the player's gold.
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  const engine::Vec3 passIcon = lobby.Row(4).passItem->GetObject().Position();
  // The two icons must stand apart, or the position check at the end could not tell a flight from
  // the pass icon from one that starts at the free icon.
  ASSERT_NE(passIcon, lobby.Row(4).freeItem->GetObject().Position());
  ASSERT_TRUE(lobby.Claim(4, true, 0));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Get>()));

  UIManager& ui = *UIManager::Instance();
  EXPECT_EQ(ui.NowUICanvas.get(), ui.rewardUICanvas.get());
  // The balance changes with the reply, before the coins fly. The flight is display only.
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 1000);
  ExpectState(lobby.Row(4), {false, false, true, true, false});
  EXPECT_TRUE(lobby.Roots("UI_CoinAction_01").empty());  // nothing flies while the display shows

  // No world step follows this click: the coin effect and the return to the pass screen must both
  // be there as soon as the click has been handled.
  engine::ui::EventSystem::Click(ui.rewardUICanvas->GetObject().Find("CloseButton"));
  const auto coins = lobby.Roots("UI_CoinAction_01");
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->Position(), passIcon);
  EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().seasonPassUICanvas.get());
}

TEST(SeasonPass, ABoxRewardOpensTheBoxWithTheReplysContentsAndAddsNothingItself) {
  PassLobby lobby;
  lobby.Answer(MessageId<NT::C2S_User_SeasonPass_Get>(),
               GetFrame(0, {0, true, false}, {{1, 500}}, {{1001000, 2}}));
  ASSERT_TRUE(lobby.Open(Player(0, true)));
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  ASSERT_TRUE(lobby.Claim(0, true, 0));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Get>()));
  lobby.f.world.Step();

  UIManager& ui = *UIManager::Instance();
  auto* opening = dynamic_cast<CardPackOpenPopup*>(ui.cardPackOpenPopup.get());
  ASSERT_TRUE(opening);
  EXPECT_TRUE(ui.CardPackOpenCanvas->IsActiveAndEnabled());
  // One gold entry and one card entry make 2. The card's own count of 2 is not added to it; in the
  // next test a single gold entry gives 1.
  EXPECT_EQ(opening->count, 2);
  // The 500 gold in the reply belongs to the box's contents, so handling the claim must leave the
  // balance alone.
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore);
  EXPECT_FALSE(ui.rewardUICanvas && ui.rewardUICanvas->IsActiveAndEnabled());
  ExpectState(lobby.Row(0), {false, false, true, true, false});
}

// No answer is set beforehand, so both claims are still waiting when the first reply comes.
TEST(SeasonPass, TwoClaimsAnsweredInReverseOrderEachOpenTheirOwnReward) {
  PassLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(1, true)));
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  ASSERT_TRUE(lobby.Claim(1, false, 0));  // 200 gold
  ASSERT_TRUE(lobby.Claim(0, true, 1));   // the box
  // Tier 0 was claimed second and is answered first. Matching replies to claims by sending order
  // would treat this one as tier 1's free gold, so the tier and flags in the reply have to decide.
  lobby.Push(GetFrame(0, {0, true, false}, {{1, 50}}));
  lobby.Push(GetFrame(0, {1, false, true}, {{1, 200}}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Get>(), 2));
  lobby.f.world.Step();

  UIManager& ui = *UIManager::Instance();
  auto* opening = dynamic_cast<CardPackOpenPopup*>(ui.cardPackOpenPopup.get());
  ASSERT_TRUE(opening);
  EXPECT_EQ(opening->count, 1);
  ASSERT_TRUE(ui.rewardUI);
  EXPECT_TRUE(ui.rewardUICanvas->GetObject().ActiveSelf());
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 200);  // the box's 50 waits for its screen
  ExpectState(lobby.Row(0), {false, false, true, true, false});
  ExpectState(lobby.Row(1), {false, true, false, false, true});
}

TEST(SeasonPass, TheLastTierAndTheFinishedPass) {
  struct Case {
    int32_t tier;
    bool costPopup, marker, goldBoxOpen, covered, largeIcon;
  };
  // Tiers run from 0 to 34, so 34 is the last row and 35 lies past it. At 35 there is no row to
  // mark, no next tier to show or unlock, and the gold box opens.
  for (const Case& c : {Case{34, true, true, false, false, true}, Case{35, false, false, true, true, false}}) {
    SCOPED_TRACE(c.tier);
    PassLobby lobby;
    ASSERT_TRUE(lobby.Open(Player(c.tier, true, {{kRoyalPassItem, 10}})));
    SeasonPassUI& screen = *lobby.Screen();
    EXPECT_EQ(BoxLobby::Shown(screen.pivot), c.marker);
    if (c.marker) {
      EXPECT_EQ(screen.pivot->Parent(), &lobby.Row(34).GetObject());
    }
    EXPECT_EQ(BoxLobby::Shown(screen.goldBoxItem->GoldBox), c.goldBoxOpen);
    EXPECT_EQ(BoxLobby::Shown(screen.goldBoxItem->Notice), !c.goldBoxOpen);
    EXPECT_EQ(BoxLobby::Shown(screen.SeasonPassGoldBoxGaugeCover), c.covered);
    EXPECT_EQ(BoxLobby::Shown(screen.SeasonPassIcon->GetObject().GetHandle()), c.largeIcon);
    if (!c.marker) {
      EXPECT_FLOAT_EQ(screen.scrollrect->NormalizedPosition().y, 0);  // the gold box at the bottom
    }

    ASSERT_TRUE(lobby.f.Click("SeasonPassUI/Top/UnLockBtn"));
    // The popup may not exist when the tap opens nothing, so a null result counts as not shown.
    auto* popup = UIPopupBase::GetPopup<SeasonPassUnLockPopup>(SeasonPassTemplatePath(SeasonPassUnLockPopup::kTemplate));
    EXPECT_EQ(popup && popup->GetObject().ActiveSelf(), c.costPopup);
    if (c.costPopup) {
      // The price depends on the tier: 1,500 here, against 100 at tier 5 in the unlock test.
      EXPECT_EQ(popup->NeedCost->GetText(), "1,500");
    }
  }
}

TEST(SeasonPass, TheGoldBoxShowsTheGoldReceivedAgainstItsCapAndTheGoldWaiting) {
  PassLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(35, true, {{kGoldPointItem, 40}, {kReceivedGoldItem, 1000}})));
  SeasonPassItemGoldBox& box = *lobby.Screen()->goldBoxItem;
  EXPECT_EQ(box.ReceivedGold->GetText(), "1000/25000");
  // 1000 / 25000 = 0.04. The gauge follows the gold already received; the 1000 still waiting does
  // not enter it.
  EXPECT_FLOAT_EQ(box.Gauge->FillAmount(), 0.04f);
  EXPECT_EQ(box.ReceiveGold->GetText(), "1000");
}

TEST(SeasonPass, TheBackKeyClosesItAndTheLobbyComesBack) {
  PassLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(5, true)));
  LobbyScreens& screens = LobbyScreens::Instance();
  ASSERT_FALSE(screens.LobbyUICanvas()->GetObject().ActiveSelf());
  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
  lobby.f.world.Advance(0.1);
  EXPECT_FALSE(screens.seasonPassUICanvas->GetObject().ActiveSelf());
  EXPECT_TRUE(screens.LobbyUICanvas()->GetObject().ActiveSelf());
  EXPECT_EQ(UIManager::Instance()->NowUICanvas.get(), screens.LobbyUICanvas());
}

TEST(SeasonPass, OpenedAgainItIsTheSameScreenWithOneWayBack) {
  PassLobby lobby;
  ASSERT_TRUE(lobby.Open(Player(5, true)));
  LobbyScreens& screens = LobbyScreens::Instance();
  UIManager& ui = *UIManager::Instance();
  engine::ui::Canvas* canvas = screens.seasonPassUICanvas.get();
  auto back = [&] {
    engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
    lobby.f.world.Advance(0.1);
  };
  back();
  ASSERT_TRUE(screens.LobbyUICanvas()->GetObject().ActiveSelf());

  // Opening again sends a new load request, so a reply is set for it too, and the wait below
  // counts two handled replies since the start.
  lobby.Answer(MessageId<NT::C2S_User_SeasonPass_Load>(), LoadFrame({}));
  ASSERT_TRUE(lobby.f.Click(kSeasonPassBtn));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Load>(), 2));
  lobby.f.world.Step();
  // The screen is reused: same canvas, one root object, and the same place in front of the camera.
  EXPECT_EQ(screens.seasonPassUICanvas.get(), canvas);
  EXPECT_EQ(lobby.Roots(SeasonPassUI::kTemplate).size(), 1u);
  EXPECT_TRUE(canvas->IsActiveAndEnabled());
  EXPECT_EQ(ui.NowUICanvas.get(), canvas);
  EXPECT_EQ(canvas->planeDistance, 100);
  EXPECT_FALSE(screens.LobbyUICanvas()->GetObject().ActiveSelf());

  // A back step left over from the first opening would use up the second Escape below, and the
  // question about quitting would not appear.
  back();
  EXPECT_FALSE(canvas->GetObject().ActiveSelf());
  EXPECT_TRUE(screens.LobbyUICanvas()->IsActiveAndEnabled());
  EXPECT_EQ(ui.NowUICanvas.get(), screens.LobbyUICanvas());
  // With the screen closed the back key asks to quit.
  EXPECT_FALSE(lobby.f.Shows("게임을 종료합니다."));
  back();
  EXPECT_TRUE(lobby.f.Shows("게임을 종료합니다."));
  EXPECT_FALSE(canvas->GetObject().ActiveSelf());
}

TEST(SeasonPass, ARefusedClaimShowsItsResultAndGrantsNothing) {
  struct Case {
    int32_t tier;
    Items items, cards;
  };
  // A gold pass reward and a box pass reward, each claimed at the player's tier.
  for (const Case& c : {Case{4, {{1, 1000}}, {}}, Case{0, {{1, 500}}, {{1001000, 2}}}}) {
    SCOPED_TRACE(c.tier);
    PassLobby lobby;
    // The refusal carries the same kind of rewards as a success, so the checks fail if they are
    // granted without a look at the result.
    lobby.Answer(MessageId<NT::C2S_User_SeasonPass_Get>(), GetFrame(5, {c.tier, true, false}, c.items, c.cards));
    ASSERT_TRUE(lobby.Open(Player(c.tier, true)));
    const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
    ASSERT_TRUE(lobby.Claim(c.tier, true, 0));
    ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Get>()));
    lobby.f.world.Step();

    EXPECT_TRUE(lobby.f.Shows("OnRecvSeasonPassGet error result Num : 5"));
    EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore);
    // Both rewards stay on offer, so the player can claim again.
    ExpectState(lobby.Row(c.tier), {false, true, false, true, false});
    UIManager& ui = *UIManager::Instance();
    // The canvas may not have been made yet, and a missing one passes as not shown. The same holds
    // for the box canvas below.
    EXPECT_FALSE(ui.rewardUICanvas && ui.rewardUICanvas->IsActiveAndEnabled());
    EXPECT_FALSE(ui.CardPackOpenCanvas && ui.CardPackOpenCanvas->IsActiveAndEnabled());
    // Nothing may be left in the queue of flying rewards either, or a refused reward would play
    // later.
    EXPECT_TRUE(LobbyScreens::Instance().rewardActionList.empty());
    EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().seasonPassUICanvas.get());
  }
}

TEST(SeasonPass, TheGoldButtonSendsOnceUntilItsReplyArrives) {
  PassLobby lobby;
  // No reply is set for the gold request. It is pushed by hand, which keeps the first request open
  // while the second tap comes.
  ASSERT_TRUE(lobby.Open(Player(35, true, {{kGoldPointItem, 40}})));
  const int32_t goldBefore = UserInfoManager::Instance()->m_iGold;
  const std::string button = "SeasonPassUI/Scroll/Viewport/Content/SeasonPassItemEnd/GoldBox/ReceiveBtn";
  const uint16_t request = MessageId<NT::C2S_User_SeasonPass_GetGold>();
  ASSERT_TRUE(lobby.f.Click(button));
  ASSERT_TRUE(lobby.f.Click(button));
  ASSERT_TRUE(lobby.f.WaitSent(request));
  // The 40 points are taken away, the gold is added, and the received total grows by the same
  // 1000.
  lobby.Push(GoldFrame(0, {{1, 1000}, {kGoldPointItem, -40}, {kReceivedGoldItem, 1000}}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_GetGold>()));
  // Checked after the reply has been handled, not right after the taps, which gives a wrongly sent
  // second request time to reach the server.
  EXPECT_EQ(lobby.f.SentCount(request), 1u);
  EXPECT_EQ(UserInfoManager::Instance()->m_iGold, goldBefore + 1000);
  EXPECT_EQ(lobby.Screen()->goldBoxItem->ReceivedGold->GetText(), "1000/25000");
  EXPECT_EQ(lobby.Screen()->goldBoxItem->ReceiveGold->GetText(), "0");

  // A refused reply releases the button too.
  ASSERT_TRUE(lobby.f.Click(button));
  // No points are left by now, yet the button still sends its request.
  ASSERT_TRUE(lobby.f.WaitSent(request, 2));
  lobby.Push(GoldFrame(4, {}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_GetGold>(), 2));
  ASSERT_TRUE(lobby.f.Click(button));
  EXPECT_TRUE(lobby.f.WaitSent(request, 3));
}

TEST(SeasonPass, UnlockRepliesShowTheirPopups) {
  struct Case {
    int32_t result;
    bool fail, complete;
    std::string system;
  };
  // Result 3 has a popup of its own, 2 falls to the general message with its number, and 0 is
  // success.
  for (const Case& c : {Case{3, true, false, ""}, Case{2, false, false, "OnRecvSeasonPassUnlock error result Num : 2"},
                        Case{0, false, true, ""}}) {
    SCOPED_TRACE(c.result);
    PassLobby lobby;
    // Every case carries the same items, one tier and -100 jewels, so the refused ones show that
    // the tier stays 5 and the jewels stay 1000.
    lobby.Answer(MessageId<NT::C2S_User_SeasonPass_Unlock>(), UnlockFrame(c.result, {{kTierItem, 1}, {2, -100}}));
    ASSERT_TRUE(lobby.Open(Player(5, true)));
    ASSERT_TRUE(lobby.f.Click("SeasonPassUI/Top/UnLockBtn"));
    EXPECT_TRUE(lobby.f.Shows("text NeedCost \"100\""));
    ASSERT_TRUE(lobby.f.Click(PopupPath(SeasonPassUnLockPopup::kTemplate, "BuyBtn")));
    ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_SeasonPass_Unlock>()));
    lobby.f.world.Step();

    // Looks the popup up by its template path. One that was never made comes back null and counts
    // as not shown.
    auto shown = [](const char* name) {
      auto* o = PopupManager::Instance().GetPopup<UIPopupBase>(SeasonPassTemplatePath(name));
      return o && o->GetObject().ActiveSelf();
    };
    EXPECT_EQ(shown(SeasonPassUnLockFailPopup::kTemplate), c.fail);
    EXPECT_EQ(shown(SeasonPassUnLockCompletePopup::kTemplate), c.complete);
    EXPECT_EQ(shown(SeasonPassLockedOpen::kTemplate), c.complete);
    EXPECT_EQ(lobby.f.Shows(c.system.empty() ? "system-popup" : c.system), !c.system.empty());
    const UserInfoManager& user = *UserInfoManager::Instance();
    EXPECT_EQ(user.m_curSeasonPassTier, c.complete ? 6 : 5);
    EXPECT_EQ(user.m_iJewel, c.complete ? 900 : 1000);
    // A success moves the screen on at once: the marker goes from row 5 to row 6, and row 6 offers
    // its pass reward.
    EXPECT_EQ(lobby.Screen()->pivot->Parent(), &lobby.Row(c.complete ? 6 : 5).GetObject());
    EXPECT_EQ(StateOf(lobby.Row(6)).claimPass, c.complete);
  }
}

TEST(SeasonPass, TheFloatingMarkShowsTheNextHighlightedPassRewardBelowTheView) {
  PassLobby lobby;
  // Highlighted pass rewards at tiers 2, 9, 19 and 29; tier 9's has been received.
  ASSERT_TRUE(lobby.Open(Player(0, true), {{9, true, false}}));
  SeasonPassUI& screen = *lobby.Screen();
  // Tier 19: 7300 - 200 * 19.5 = 3400 above the content's bottom.
  auto middleOf = [](int tier) { return kContentHeight - kRowHeight * (static_cast<float>(tier) + 0.5f); };
  // Received rewards leave the list, so an index into MarkItems is not a tier: with tier 9 gone,
  // index 1 is tier 19.
  ASSERT_EQ(screen.MarkItems.size(), 3u);
  EXPECT_EQ(screen.MarkItems[0].get(), &lobby.Row(2));
  EXPECT_EQ(screen.MarkItems[1].get(), &lobby.Row(19));
  EXPECT_EQ(screen.MarkItems[2].get(), &lobby.Row(29));
  // Divided by 5900, the middles are 1.153 for tier 2, 0.576 for tier 19 and 0.237 for tier 29. A
  // value above 1 is kept as it is: that row can't lie below the view at any scroll position.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(screen.MarkItemsScrollValue[i], middleOf(i == 0 ? 2 : i == 1 ? 19 : 29) / kRange, 1e-4);

  // At the top (tier 0's marker) the view's bottom lies above tier 19 but not above tier 2.
  EXPECT_FLOAT_EQ(screen.scrollrect->NormalizedPosition().y, 1);
  // The first mark whose value is below the scroll position wins: 1 is under 1.153 but over 0.576.
  // The position is 1 because centring row 0 would need (7200 - 700) / 5900 = 1.10, past the end
  // of the scroll.
  EXPECT_EQ(screen.MarkIndex, 1);
  EXPECT_TRUE(BoxLobby::Shown(screen.MarkObj));
  EXPECT_EQ(screen.MarkImage->sprite, lobby.Row(19).PassItemImage->sprite);

  struct Case {
    float position;
    int index;
  };
  // 0.5 has passed tier 19 (0.576) but not tier 29 (0.237), 0.2 has passed them all, and 0.6 goes
  // back up, so the index must also be able to fall.
  for (const Case& c : {Case{0.5f, 2}, Case{0.2f, -1}, Case{0.6f, 1}}) {
    SCOPED_TRACE(c.position);
    screen.scrollrect->SetNormalizedPosition({0, c.position});
    EXPECT_EQ(screen.MarkIndex, c.index);
    EXPECT_EQ(BoxLobby::Shown(screen.MarkObj), c.index >= 0);
  }
  // A tap on the mark centres its row.
  ASSERT_TRUE(lobby.f.Click("SeasonPassUI/MarkObj"));
  // (3400 - 700) / 5900 = 0.458.
  EXPECT_NEAR(screen.scrollrect->NormalizedPosition().y, (middleOf(19) - kViewHeight / 2) / kRange, 1e-4);
}

TEST(SeasonNotice, ANoticeDuringALoadShowsOnceTheLobbyHasLoaded) {
  BoxLobby lobby;
  lobby.f.server.SetStepTimeout(std::chrono::seconds(120));
  lobby.f.Script(LobbyPlayer()).Send(SeasonNoticeFrame(true, 3, 1200, 2, 900));
  ASSERT_TRUE(lobby.f.SignIn());
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_Season_Notice>()));
  // While the lobby is loading the notice is kept in openData. It must be emptied once the popup
  // has been made, or the same notice could show again.
  EXPECT_TRUE(LobbyScreens::Instance().openData.has_value());
  ASSERT_TRUE(lobby.f.RunUntilLobby());
  EXPECT_FALSE(LobbyScreens::Instance().openData.has_value());
  auto* popup = engine::World::Current().FindObjectOfType<SeasonOpenPopup>();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(BoxLobby::Shown(popup->SeasonInfo));
  EXPECT_FALSE(BoxLobby::Shown(popup->NonSeasonInfo));
  EXPECT_EQ(popup->PrevSeasonTrophy->GetText(), "1200");
  EXPECT_EQ(popup->NowSeasonTrophy->GetText(), "900");
  UIManager& ui = *UIManager::Instance();
  EXPECT_EQ(ui.NowUICanvas.get(), popup->GetObject().GetComponent<engine::ui::Canvas>());
  // Here the lobby's canvas component is switched off, whereas the pass screen makes the whole
  // lobby object inactive.
  EXPECT_FALSE(LobbyScreens::Instance().LobbyUICanvas()->Enabled());

  ASSERT_TRUE(lobby.f.Click("SeasonOpenPopup/LobbyBtn"));
  // The popup does not vanish with the tap, so time has to pass before it is looked for.
  lobby.f.world.Advance(1.5);
  EXPECT_EQ(engine::World::Current().FindObjectOfType<SeasonOpenPopup>(), nullptr);
  EXPECT_EQ(ui.NowUICanvas.get(), LobbyScreens::Instance().LobbyUICanvas());
  EXPECT_TRUE(LobbyScreens::Instance().LobbyUICanvas()->IsActiveAndEnabled());
}

TEST(SeasonNotice, ANoticeInBattleWithNoLoadRunningIsDropped) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  // Set by hand to put the player outside the lobby with no load under way. The notice must then
  // be neither shown nor kept for later.
  UIManager::Instance()->currentUI = CurrentUIType::Battle;
  lobby.Push(SeasonNoticeFrame(false, 1, 0, 1, 0));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_Season_Notice>()));
  lobby.f.world.Step();
  EXPECT_FALSE(LobbyScreens::Instance().openData.has_value());
  EXPECT_EQ(engine::World::Current().FindObjectOfType<SeasonOpenPopup>(), nullptr);
}

TEST(SeasonPassNotice, TheTopBarMarksWhatThePassHoldsForThePlayer) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  auto notice = [](uint8_t reward, uint8_t gold) {
    return loopback::FrameOf(BuildMessage<NT::S2C_User_SeasonPass_Notice>(
        [&](Builder& b) { return NT::CreateS2C_User_SeasonPass_Notice(b, reward, gold); }));
  };
  const uint16_t id = MessageId<NT::S2C_User_SeasonPass_Notice>();
  LobbyPanelHolder& hub = *lobby.f.Hub();
  struct Case {
    uint8_t reward, gold;
  };
  // WaitHandled counts from the start of the test and the lobby is shared by the cases, so the
  // expected number grows by one each time.
  size_t handled = 0;
  // The last case matters as much as the others: both marks must go off again after having been
  // on.
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.reward * 10 + c.gold);
    lobby.Push(notice(c.reward, c.gold));
    ASSERT_TRUE(lobby.f.WaitHandled(id, ++handled));
    EXPECT_EQ(UIManager::Instance()->SeasonPassReward, c.reward != 0);
    EXPECT_EQ(UIManager::Instance()->SeasonPassGold, c.gold != 0);
    EXPECT_EQ(BoxLobby::Shown(hub.seasonPassRewardRecevieObj), c.reward != 0);
    EXPECT_EQ(BoxLobby::Shown(hub.seasonPassGoldRecevieObj), c.gold != 0);
  }
}

}  // namespace
}  // namespace tavoril
