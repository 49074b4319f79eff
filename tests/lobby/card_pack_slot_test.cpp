/*
 * Checks the lobby's four box slots, the popup they open and the avatar that carries a counting
 * box. Boxes arrive with the player's load, in a pushed update or in a scripted reply; the tests
 * then tap slots and popup buttons and compare the slot's state, its widgets and the stored
 * records. Time matters throughout: load data is stamped around kNow, and the simulated world has
 * to be advanced for countdowns and the avatar to move. Messages must be waited for before their
 * effects are read. A few tests change shared tables or singleton settings to reach a rare state.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "lobby/box/card_pack_info.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "testing/sample_data.h"
#include "tests/lobby/box_lobby.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

using namespace box_test;

TEST(BoxSlotTime, CountsEveryHourThenMinutesAndSecondsOnlyUnderAMinute) {
  LobbyFixture f;  // the sample's string table
  struct Case {
    double seconds;
    std::string text;
  };
  // Units are cut, not rounded: 59.9 gives 59 seconds, and 3630 gives one hour with the odd 30 s
  // dropped. Hours do not roll over into days, so 90000 gives 25 hours.
  for (const Case& c : {Case{3600, "1시간"}, Case{3630, "1시간"}, Case{5400, "1시간 30분"}, Case{45, "45초"},
                        Case{59.9, "59초"}, Case{600, "10분"}, Case{86400, "24시간"}, Case{90000, "25시간"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(LobbyCardPackSlot::TimeSTR(c.seconds), c.text);
  }
  EXPECT_EQ(CardPackPopup::CardPackOpenTime(3600), "1시간");
}

TEST(BoxSlotPrice, OneStepPerWholeStepOfTimeLeftPlusOne) {
  LobbyFixture f;
  UserInfoManager& user = *UserInfoManager::Instance();
  // Sets the step length and the price per step by hand, so the expected prices do not depend on
  // loaded settings.
  user.CardPackDirectCashOpenTime = 600;
  user.CardPackOpenCashAmount = 10;
  struct Case {
    double seconds;
    std::string price;
  };
  // The price is (whole steps left + 1) times 10. At 600 s that is (1 + 1) * 10 = 20, at 599.9 s
  // (0 + 1) * 10 = 10, and at 1200 s (2 + 1) * 10 = 30.
  for (const Case& c : {Case{600, "20"}, Case{599.9, "10"}, Case{0.5, "10"}, Case{1199.9, "20"}, Case{1200, "30"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(LobbyCardPackSlot::DirectOpenPrice(c.seconds), c.price);
  }
  // With a step of zero there is nothing to divide by, and the price is left blank.
  user.CardPackDirectCashOpenTime = 0;
  EXPECT_EQ(LobbyCardPackSlot::DirectOpenPrice(600), "");
}

TEST(BoxSlots, AReservationComesBeforeTheCountdownAndTheCountdownBeforeHolding) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  // Slot 0 carries both a running countdown and a reservation time, which makes it the case that
  // decides between the two states.
  lobby.Push(UpdateFrame({Box{0, kBox, 1, kNow - 10, kNow + 600, kNow - 5},  // reserved and counting
                          Box{1, kBox, 1, kNow - 10, kNow + 600, 0},
                          Box{2, kBox, 1, kNow - 700, kNow - 1, 0},
                          Box{3, kBox, 2, 0, 0, 0}}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Update>()));
  struct Case {
    int slot;
    CaraPackState state;
    const char* bg;
  };
  // Reserved and held boxes share a background, so the background alone does not identify the
  // state; the markers checked below do.
  for (const Case& c : {Case{0, CaraPackState::Reserve, LobbyCardPackSlot::kEmptyBG},
                        Case{1, CaraPackState::WaitTime, LobbyCardPackSlot::kCountingBG},
                        Case{2, CaraPackState::CompleteOpen, LobbyCardPackSlot::kOpenBG},
                        Case{3, CaraPackState::NeedOpen, LobbyCardPackSlot::kEmptyBG}}) {
    SCOPED_TRACE(c.slot);
    LobbyCardPackSlot& slot = lobby.Slot(c.slot);
    EXPECT_EQ(slot.CurState, c.state);
    EXPECT_EQ(slot.BG->sprite, c.bg);
    // Each marker is compared with the state in both directions, so a marker left on from another
    // state fails too.
    EXPECT_EQ(BoxLobby::Shown(slot.ReserveOn), c.state == CaraPackState::Reserve);
    EXPECT_EQ(BoxLobby::Shown(slot.WaitTimeOBJ), c.state == CaraPackState::WaitTime);
    EXPECT_EQ(BoxLobby::Shown(slot.CompleteOpen), c.state == CaraPackState::CompleteOpen);
    EXPECT_EQ(BoxLobby::Shown(slot.NeedOpen), c.state == CaraPackState::NeedOpen);
  }
  // The class-2 box shows its full unpacking time; the counting one its time and price.
  EXPECT_EQ(lobby.Slot(3).OpenTime->GetText(), "2시간");
  EXPECT_EQ(lobby.Slot(3).ClassText->GetText(), "2등급");
  // A 600 s wait reads nine minutes, because a little time has passed since kNow and 599 s holds
  // only nine whole minutes.
  EXPECT_TRUE(lobby.f.Shows("text WatiTime \"9분\""));
  EXPECT_EQ(lobby.Slot(1).NeedGoodsCount->GetText(), "6");
  // The records went through their setters.
  EXPECT_EQ(UserInfoManager::Instance()->CardPackInfoList[1].WaitTime,
            SystemDef::ConvertFromUnixTimestamp(static_cast<double>(kNow + 600)));
}

TEST(BoxSlots, AnEmptySlotOpensNothingAndAHeldOneOpensThePopup) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{1, kBox, 1})};
  ASSERT_TRUE(lobby.Enter(load));
  // The tap on the empty slot must itself succeed; otherwise the missing popup would prove
  // nothing.
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  EXPECT_FALSE(lobby.f.Shows("popup CardPackPopup"));
  ASSERT_TRUE(lobby.f.Click(SlotPath(1)));
  EXPECT_TRUE(lobby.f.Shows("popup CardPackPopup"));
  EXPECT_TRUE(lobby.f.Shows("text CardPackName \"나무 상자\""));
  EXPECT_TRUE(lobby.f.Shows("text GoldCount \"50\""));
  EXPECT_TRUE(lobby.f.Shows("text NormalCardCount \"X6\""));
  CardPackPopup* popup = CardPackPopup::GetPopup();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(BoxLobby::Shown(popup->Sector2));  // the class-1 box guarantees no grade
  ASSERT_TRUE(popup->CurrentModel());
  EXPECT_EQ(popup->CurrentModel()->Name(), "CardPack_Popup_1");
}

// Which of the popup's actions show, per state of the shown slot and of the others.
TEST(BoxPopup, ShowsTheOneActionThatFitsTheState) {
  struct Case {
    const char* name;
    Box shown;
    std::vector<Box> others;
    bool pass;
    bool open, direct, receive, reserveRow, reserve, reserveOn, buyPass;
  };
  const Box held{0, kBox, 1};
  const Box counting{1, kBox, 1, kNow - 10, kNow + 3600, 0};
  // What blocks a direct start is another box that is counting; ready or reserved ones do not.
  // While blocked, the reserve row replaces the start button and offers either the reservation
  // (with the pass) or the purchase of the pass. A box that is already reserved shows its mark in
  // that same row.
  const std::vector<Case> cases{
      {"held alone", held, {}, false, true, false, false, false, false, false, false},
      {"held, another counts, no pass", held, {counting}, false, false, false, false, true, false, false, true},
      {"held, another counts, pass", held, {counting}, true, false, false, false, true, true, false, false},
      {"held, others ready or reserved", held, {Box{1, kBox, 1, kNow - 99, kNow - 1, 0}, Box{2, kBox, 1, 0, 0, kNow}},
       true, true, false, false, false, false, false, false},
      {"counting", Box{0, kBox, 1, kNow - 10, kNow + 3600, 0}, {}, false, false, true, false, false, false, false,
       false},
      {"ready", Box{0, kBox, 1, kNow - 99, kNow - 1, 0}, {}, false, false, false, true, false, false, false, false},
      {"reserved", Box{0, kBox, 1, 0, 0, kNow}, {counting}, true, false, false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case enters a lobby of its own, since the boxes and the pass come with the player's
    // load.
    BoxLobby lobby;
    loopback::UserLoadDescription load = LobbyPlayer();
    load.boxes.push_back(Loaded(c.shown));
    for (const Box& other : c.others) load.boxes.push_back(Loaded(other));
    // The ticket is what gives the player the pass.
    if (c.pass) load.tickets.push_back({204, 1, 1, 0});
    ASSERT_TRUE(lobby.Enter(load));
    ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
    CardPackPopup* popup = CardPackPopup::GetPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(BoxLobby::Shown(popup->OpenBtn), c.open);
    EXPECT_EQ(BoxLobby::Shown(popup->DirectBtn), c.direct);
    EXPECT_EQ(BoxLobby::Shown(popup->TimeObj), c.direct);
    EXPECT_EQ(BoxLobby::Shown(popup->ReceiveBtn), c.receive);
    EXPECT_EQ(BoxLobby::Shown(popup->Sector_4), c.reserveRow);
    EXPECT_EQ(BoxLobby::Shown(popup->DecText), c.reserveRow);
    // The row's buttons are compared only when the row is on show; their state inside a hidden row
    // is left open.
    if (c.reserveRow) {
      EXPECT_EQ(BoxLobby::Shown(popup->Reserve), c.reserve);
      EXPECT_EQ(BoxLobby::Shown(popup->ReserveOn), c.reserveOn);
      EXPECT_EQ(BoxLobby::Shown(popup->SeasonPassBuy), c.buyPass);
    }
  }
}

TEST(BoxPopup, AStartedBoxTicksInThePopupAndTheAvatarTakesItWhenThePopupCloses) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{2, kBox, 1})};
  ASSERT_TRUE(lobby.Enter(load));
  // Taken from the server clock after entering, not from kNow, so the reply leaves very nearly 62
  // s to count. That is just over a minute, which lets the test watch the text change from minutes
  // to seconds.
  const auto now = static_cast<int64_t>(CardPackServerNow());
  lobby.Answer(MessageId<NT::C2S_User_CardPack_Open>(), OpenFrame(0, Box{2, kBox, 1, now, now + 62, 0}));
  ASSERT_TRUE(lobby.f.Click(SlotPath(2)));
  ASSERT_TRUE(lobby.f.Click(PopupPath("OpenBtn")));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Open>()));
  const auto sent = lobby.f.server.Received();
  int32_t sentSlot = -1;
  // Looks through everything the server received and keeps the slot of the last open request; -1
  // would mean that none was sent.
  for (const auto& frame : sent)
    if (frame.id == MessageId<NT::C2S_User_CardPack_Open>())
      sentSlot = flatbuffers::GetRoot<NT::C2S_User_CardPack_Open>(frame.payload.data())->NSlot();
  EXPECT_EQ(sentSlot, 2);

  LobbyCardPackSlot& slot = lobby.Slot(2);
  EXPECT_EQ(slot.CurState, CaraPackState::WaitTime);
  CardPackPopup* popup = CardPackPopup::GetPopup();
  ASSERT_TRUE(popup && BoxLobby::Shown(popup->DirectBtn));
  EXPECT_FALSE(BoxLobby::Shown(popup->OpenBtn));
  EXPECT_EQ(popup->TimeText->GetText(), "1분");
  EXPECT_EQ(popup->GoodsCount->GetText(), "6");
  // Past the minute the seconds show, each second, in the slot and the popup alike.
  lobby.f.world.Advance(3.0);
  EXPECT_EQ(popup->TimeText->GetText(), slot.WatiTime->GetText());
  const std::string before = popup->TimeText->GetText();
  // The two texts could agree while both stand still, so one more second must also change them.
  lobby.f.world.Advance(1.0);
  EXPECT_NE(popup->TimeText->GetText(), before);
  EXPECT_EQ(popup->TimeText->GetText(), slot.WatiTime->GetText());
  EXPECT_NE(popup->TimeText->GetText().find("초"), std::string::npos);

  auto* character = LobbyScreens::Instance().lobbyCharacter.get();
  ASSERT_TRUE(character);
  // Drops the triggers fired so far, so the list below holds only what closing the popup causes.
  character->animator->ClearHistory();
  ASSERT_TRUE(lobby.f.Click(PopupPath("CloseBtn")));
  lobby.f.world.Advance(0.5);
  EXPECT_EQ(character->slotIndex, 2);
  std::vector<std::string> triggers;
  for (const auto& r : character->animator->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger))
    triggers.push_back(r.name);
  EXPECT_EQ(triggers, std::vector<std::string>{"Bag_Get"});

  // The countdown runs out: the slot turns ready and the avatar puts the box down.
  lobby.f.world.Advance(62.0, 0.1f);
  EXPECT_EQ(slot.CurState, CaraPackState::CompleteOpen);
  EXPECT_FALSE(character->activeGetBag);
}

TEST(BoxPopup, ARefusedOpenChangesNothingAndARefusedReserveShowsItsCode) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{0, kBox, 1}), Loaded(Box{1, kBox, 1, kNow - 10, kNow + 3600, 0})};
  load.tickets.push_back({204, 1, 1, 0});
  // The refusal carries an emptied slot 1. The slot and its record must stay as they were, which
  // shows that the box in a failed reply is not applied.
  lobby.Answer(MessageId<NT::C2S_User_CardPack_Open>(), OpenFrame(3, Box{1, 0, 0}));
  lobby.Answer(MessageId<NT::C2S_User_CardPack_ReserveOpen>(),
               loopback::FrameOf(BuildMessage<NT::S2C_User_CardPack_ReserveOpen>([](Builder& b) {
                 // Result 7 comes with a box that does have a reservation time, so a slot that
                 // took it over would show Reserve instead of NeedOpen.
                 return NT::CreateS2C_User_CardPack_ReserveOpen(b, 7, BoxOf(b, Box{0, kBox, 1, 0, 0, kNow}));
               })));
  ASSERT_TRUE(lobby.Enter(load));
  ASSERT_TRUE(lobby.f.Click(SlotPath(1)));
  ASSERT_TRUE(lobby.f.Click(PopupPath("DirectBtn")));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Open>()));
  EXPECT_EQ(lobby.Slot(1).CurState, CaraPackState::WaitTime);
  EXPECT_EQ(UserInfoManager::Instance()->CardPackInfoList[1].Id, kBox);
  EXPECT_TRUE(BoxLobby::Shown(CardPackPopup::GetPopup()->DirectBtn));
  EXPECT_FALSE(UIManager::Instance()->CardPackOpenCanvas);

  ASSERT_TRUE(lobby.f.Click(PopupPath("CloseBtn")));
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  // The button is available because the box in slot 1 is counting and the player holds the pass.
  ASSERT_TRUE(lobby.f.Click(PopupPath("Sector_4/Reserve")));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_ReserveOpen>()));
  lobby.f.world.Step();
  EXPECT_TRUE(lobby.f.Shows("OnRecvCardPackReserveOpen error result Num : 7"));
  EXPECT_EQ(lobby.Slot(0).CurState, CaraPackState::NeedOpen);
}

TEST(BoxUpdate, InABattleOnlyTheRecordsChange) {
  BoxLobby lobby;
  ASSERT_TRUE(lobby.Enter(LobbyPlayer()));
  // Set after entering, so the lobby and its slots exist and could be changed by mistake when the
  // update arrives.
  UIManager::Instance()->currentUI = CurrentUIType::Battle;
  // Slot 9 lies outside the four records; it must be ignored without enlarging the list.
  lobby.Push(UpdateFrame({Box{1, kBox, 2, 0, 0, 0}, Box{9, kBox, 1, 0, 0, 0}}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Update>()));
  EXPECT_EQ(UserInfoManager::Instance()->CardPackInfoList[1].Class, 2);
  EXPECT_EQ(UserInfoManager::Instance()->CardPackInfoList.size(), 4u);
  // The slot keeps its own copy of the box, still empty here although the record behind it has
  // changed.
  EXPECT_EQ(lobby.Slot(1).info.Id, 0);
  EXPECT_EQ(lobby.Slot(1).CurState, CaraPackState::None);
}

TEST(BoxPopup, TheOpenRequestWaitsForItsReplyOrALostConnection) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{0, kBox, 1})};
  ASSERT_TRUE(lobby.Enter(load));
  const uint16_t open = MessageId<NT::C2S_User_CardPack_Open>();
  ASSERT_TRUE(lobby.f.Click(SlotPath(0)));
  // A double tap on "start": the second would reach the server as an instant open paid in cash.
  ASSERT_TRUE(lobby.f.Click(PopupPath("OpenBtn")));
  // The button still accepts this tap; it is the request that is held back, as the count of one
  // below shows.
  ASSERT_TRUE(lobby.f.Click(PopupPath("OpenBtn")));
  ASSERT_TRUE(lobby.f.WaitSent(open));
  // Leaves time for a second request to reach the server if one had been sent.
  lobby.f.world.Advance(0.5);
  EXPECT_EQ(lobby.f.SentCount(open), 1u);

  // The reply, even a refusal, frees the next tap.
  lobby.Push(OpenFrame(3, Box{0, 0, 0}));
  ASSERT_TRUE(lobby.f.WaitHandled(MessageId<NT::S2C_User_CardPack_Open>()));
  ASSERT_TRUE(BoxLobby::Shown(CardPackPopup::GetPopup()->OpenBtn));
  ASSERT_TRUE(lobby.f.Click(PopupPath("OpenBtn")));
  ASSERT_TRUE(lobby.f.WaitSent(open, 2));

  // No reply comes over a lost connection.
  NetworkManager& net = *NetworkManager::Instance();
  // Sending is enabled or blocked per message, and the network manager is asked by the main and
  // sub parts of the id.
  const PacketId id = MessageTraits<NT::C2S_User_CardPack_Open>::id;
  const auto main = static_cast<uint8_t>(MainOf(id));
  const auto sub = static_cast<uint8_t>(SubOf(id));
  // The second request is still unanswered, so its message stays blocked until the connection
  // goes.
  EXPECT_FALSE(net.IsEnableSendPacket(main, sub));
  SessionManager::Instance()->GetSession(KindofSession::Login)->Disconnect(true);
  EXPECT_TRUE(lobby.f.Pump([&] { return net.IsEnableSendPacket(main, sub); }));
}

TEST(BoxSlots, AMissingPriceStepIsLoggedOnceNotOnEveryTick) {
  BoxLobby lobby;
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{0, kBox, 1, kNow - 10, kNow + 600, 0})};
  ASSERT_TRUE(lobby.Enter(load));
  // Zeroed once the lobby is up, so a slot that is already counting meets the missing step on its
  // ticks.
  UserInfoManager::Instance()->CardPackDirectCashOpenTime = 0;
  engine::log::Capture log;
  // Long enough for several one-second ticks, each of which could log the message again.
  lobby.f.world.Advance(5.5);
  EXPECT_EQ(log.Count("box price step is 0 s"), 1u) << log.All();
  EXPECT_EQ(lobby.Slot(0).NeedGoodsCount->GetText(), "");
}

TEST(BoxAvatar, ABoxWithAnotherModelPutsTheCarriedOneAway) {
  BoxLobby lobby;
  constexpr int32_t kOtherBox = 9015000;
  auto images = engine::io::ReadFile(sample::SourceDir() / "sample/tables/ITEMIMAGEDATA.json");
  ASSERT_TRUE(images);
  std::string rows(*images);
  // Cuts the table's text from its closing bracket on, so another row can be appended. The load
  // below replaces the whole table, and the sample's rows have to be part of the new text.
  rows.erase(rows.find_last_of(']'));
  TBL::ITEMIMAGEDATA_TABLE::ReplaceFromJson(
      rows + R"(, {"ItemID": 9015000, "ImagePath": "pack_2", "CardPack": "CardPack/CardPack_Open_2",)"
             R"( "CardPack_Lobby": "CardPack_Lobby_2", "CardPack_Popup": "CardPack_Popup_2"}])");
  // A bare object is enough as the second model: the test looks at its name and whether it is
  // active.
  engine::Templates::Register("CardPack_Lobby_2",
                              [](engine::Object* p) { return engine::Object::Create("CardPack_Lobby_2", p); });
  loopback::UserLoadDescription load = LobbyPlayer();
  load.boxes = {Loaded(Box{0, kBox, 1, kNow - 10, kNow + 600, 0}), Loaded(Box{1, kOtherBox, 1})};
  ASSERT_TRUE(lobby.Enter(load));
  LobbyCharacter* character = LobbyScreens::Instance().lobbyCharacter.get();
  ASSERT_TRUE(character && character->CardPackObj);
  // Kept as a plain pointer and used after the switch, so the model put away must be deactivated
  // and not destroyed.
  engine::Object* first = character->CardPackObj.get();
  EXPECT_EQ(first->Name(), "CardPack_Lobby_1");

  character->SetCardPack(1, true);
  ASSERT_TRUE(character->CardPackObj);
  EXPECT_EQ(character->CardPackObj->Name(), "CardPack_Lobby_2");
  EXPECT_TRUE(character->CardPackObj->ActiveSelf());
  EXPECT_FALSE(first->ActiveSelf());

  // Back to the first box: the second goes away in turn.
  engine::Object* second = character->CardPackObj.get();
  character->StartCardPack(0);
  // The same object comes back: returning to a box reuses its model rather than making another.
  EXPECT_EQ(character->CardPackObj.get(), first);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());
}

}  // namespace
}  // namespace tavoril
