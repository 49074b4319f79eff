/*
 * Runs the lobby hub and checks its paging, battle button, box slots, mode panel and side menu.
 * Two tests build a bare hub with MakeHub and set its drag state by hand; the others sign in
 * through LobbyFixture, press buttons by object path, and then look at the frames the server
 * received, at the hub's fields or at singletons such as NetworkManager. Each test advances the
 * world clock itself, so a slide can be checked part-way and at its end. UserInfoManager and
 * LobbyScreens are shared state that some tests overwrite after signing in, because the hub reads
 * its records and screen openers from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using loopback::UserLoadDescription;

const std::string kPage2 = std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page2";
// Built from kPage2, so it must stay below it: constants at namespace scope in one file are
// initialised in the order they are defined.
const std::string kPVP = kPage2 + "/PVPBtn";
const std::string kWarningYes = LobbyFixture::CommonPopupButton("LobbyUI", "btn_2_ok");

// A hub made from its template, outside any lobby.
LobbyPanelHolder* MakeHub() {
  // A LobbyFixture must already exist, since its world is what moves the hub on. The caller gets a
  // plain pointer and doesn't own the hub, which belongs to the instantiated screen.
  engine::Object* screen = ResourceManager::Instance().InstantiatePrefab("UI/LobbyUI");
  return screen->Find("PanelHolder")->GetComponent<LobbyPanelHolder>();
}

TEST(LobbyHub, TheStripMovesToTheMainPageInHalfASecond) {
  LobbyFixture f;
  LobbyPanelHolder* hub = MakeHub();
  // Half of the half second: the strip has to be on its way, past 0.1 but short of 0.45, so a jump
  // straight to the page fails here.
  f.world.Advance(0.25, 1.0f / 60);
  EXPECT_GT(hub->scrollbar, 0.1f);
  EXPECT_LT(hub->scrollbar, 0.45f);
  f.world.Advance(0.25, 1.0f / 60);
  EXPECT_NEAR(hub->scrollbar, 0.5f, 1e-4);
  EXPECT_EQ(hub->curIndex, 2);
  // Another half second must change nothing, which shows that the strip rests on its target and
  // doesn't overshoot. The scroll view has to agree with the hub's own value.
  f.world.Advance(0.5, 1.0f / 60);
  EXPECT_NEAR(hub->scrollbar, 0.5f, 1e-4);
  EXPECT_NEAR(hub->scrollRect->NormalizedPosition().x, 0.5f, 1e-3);
}

// One drag: the page it starts on, where the strip is at release, the last horizontal movement,
// and the page expected. The five pages lie 0.25 apart on a strip from 0 to 1, so page 2 is at
// 0.5. A positive movement turns to the page before, a negative one to the page after.
struct FlickCase {
  int startPage;
  float endPosition;
  float lastDeltaX;
  int page;
};

TEST(LobbyHub, ADragEndsOnTheNearestPageAndAShortFlickTurnsOnePage) {
  LobbyFixture f;
  LobbyPanelHolder* hub = MakeHub();
  f.world.Advance(1);
  // Nearest page first, flick second. Released at 0.3, the strip is 0.05 from page 1 and 0.2 from
  // page 2, so page 1 wins, and the movement of 15 must not turn on to page 0. At 0.5 the nearest
  // page is still the starting page 2, so the same 15 turns to page 1. The ties at 0.375 and 0.625
  // are exact in binary, so rounding can't decide them.
  for (const FlickCase& c : std::initializer_list<FlickCase>{
           {2, 0.5f, 15, 1},
           {2, 0.5f, -15, 3},
           {2, 0.52f, 14, 2},  // not beyond the flick distance
           {2, 0.3f, 15, 1},   // moved to another page: no flick on top
           {0, 0.0f, 15, 0},   // no page before the first
           {4, 1.0f, -15, 4},  // none after the last
           {2, 0.375f, 0, 2},  // exactly between pages 1 and 2: the current page stays
           {1, 0.625f, 0, 1},  // between 2 and 3, begun on 1: still page 1
       }) {
    SCOPED_TRACE(::testing::Message() << c.startPage << " " << c.endPosition << " " << c.lastDeltaX);
    // The hub is reused for all cases, so both indexes and the strip are put back on the starting
    // page. A page left over from the previous case would change what counts as a flick.
    hub->curIndex = hub->targetIndex = c.startPage;
    hub->scrollbar = hub->Pos[static_cast<size_t>(c.startPage)];
    engine::ui::PointerEventData data;
    hub->OnBeginDrag(data);
    data.delta = {c.lastDeltaX, 0};
    hub->OnDrag(data);
    EXPECT_TRUE(hub->isDrag);
    // Placed after OnDrag and before OnEndDrag, so the release is judged from exactly this
    // position and the movement still held in data.
    hub->scrollbar = c.endPosition;
    hub->OnEndDrag(data);
    EXPECT_FALSE(hub->isDrag);
    EXPECT_EQ(hub->targetIndex, c.page);
    EXPECT_EQ(hub->curIndex, c.page);
    EXPECT_FLOAT_EQ(hub->targetPos, 0.25f * static_cast<float>(c.page));
  }
}

TEST(LobbyHub, TheBattleButtonPressedTwiceSendsOneMatchingRequest) {
  LobbyFixture f;
  ASSERT_TRUE(f.SignInToLobby(LobbyPlayer()));
  ASSERT_TRUE(f.Click(kPVP));
  ASSERT_TRUE(f.Click(kPVP));
  // The quest request goes after both presses; once it is there, a second matching request
  // would have arrived before it.
  ASSERT_TRUE(f.Click(std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/QuestBtn"));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Quest_Load>()));
  // Exactly one, not at least one: this is the check that the second press sent nothing. The loop
  // below then reads the fields of that request.
  ASSERT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Enter>()), 1u);
  for (const auto& frame : f.server.Received()) {
    if (frame.id != MessageId<NT::C2S_Matching_Enter>()) continue;
    const auto* m = flatbuffers::GetRoot<NT::C2S_Matching_Enter>(frame.payload.data());
    EXPECT_EQ(m->Type(), 2);
    EXPECT_EQ(m->NID(), 0);
  }
}

TEST(LobbyHub, WithFourBoxesTheBattleButtonWarnsFirst) {
  LobbyFixture f;
  UserLoadDescription d = LobbyPlayer();
  // Fills slots 0 to 3, which is as many as the hub has, so a battle could not add another box.
  for (uint8_t slot = 0; slot < 4; ++slot) d.boxes.push_back({slot, 60000, 1, 0, 0, 0});
  ASSERT_TRUE(f.SignInToLobby(d));
  ASSERT_TRUE(f.Click(kPVP));
  f.world.Advance(1);
  EXPECT_TRUE(f.Shows("경고"));
  EXPECT_TRUE(f.Shows("상자 슬롯이 모두 차 더이상"));
  // Accepting the warning has to carry on with the battle request without a second press of the
  // battle button.
  ASSERT_TRUE(f.Click(kWarningYes));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Matching_Enter>()));
}

TEST(LobbyHub, InTheTutorialTheBattleButtonLoadsTheTutorialBattleWithoutAFrame) {
  LobbyFixture f;
  UserLoadDescription d = LobbyPlayer();
  // Signing in with this value must leave IsTutorial set. That is asserted before the press, since
  // otherwise the ordinary matching path would be tested.
  d.tutorial = 1 | 4;
  ASSERT_TRUE(f.SignInToLobby(d));
  ASSERT_TRUE(UIManager::Instance()->IsTutorial);
  // The lobby tour keeps the lobby's own input off: its highlight presses the button.
  f.Hub()->PVPBtn->GetComponent<engine::ui::Button>()->onClick.Invoke();
  // Waits for two scene loads, with 20 as the limit, and then compares their order: the battle
  // scene first, its map second.
  ASSERT_TRUE(f.world.RunUntil([&] { return f.scenesLoaded.size() == 2; }, 20));
  EXPECT_EQ(f.scenesLoaded, (std::vector<std::string>{"BattleScene", "MazeMap_01"}));
  EXPECT_EQ(NetworkManager::Instance()->BattleZoneType, NT::BattleZoneType_PVP_Matching);
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Enter>()), 0u);
}

TEST(LobbyHub, SetHolderBindsOnlyTheSlotsTheRecordsReach) {
  LobbyFixture f;
  ASSERT_TRUE(f.SignInToLobby(LobbyPlayer()));
  LobbyPanelHolder* hub = f.Hub();
  ASSERT_EQ(hub->LobbyCardPackSlotList.size(), 4u);
  CardPackInfo untouched;
  // A marker id that neither record below uses. A slot that still shows 999 after SetHolder was
  // not touched, which an empty record could not prove.
  untouched.Id = 999;
  for (auto& slot : hub->LobbyCardPackSlotList) slot->SetCardPack(untouched);
  UserInfoManager& user = *UserInfoManager::Instance();
  user.CardPackInfoList = {CardPackInfo{0, 60000, 1, 0, 0, 0, false},
                           CardPackInfo{1, 60000, 2, 0, 0, 0, false}};
  // Two records for four slots: slots 0 and 1 take theirs, while 2 and 3 keep what they had and
  // are not cleared.
  hub->SetHolder();
  EXPECT_EQ(hub->LobbyCardPackSlotList[0]->info.SlotId, 0);
  EXPECT_EQ(hub->LobbyCardPackSlotList[0]->info.Id, 60000);
  EXPECT_EQ(hub->LobbyCardPackSlotList[1]->info.Class, 2);
  EXPECT_EQ(hub->LobbyCardPackSlotList[2]->info.Id, 999);
  EXPECT_EQ(hub->LobbyCardPackSlotList[3]->info.Id, 999);
}

TEST(LobbyHub, TheAvatarCarriesTheLatestBoxAndOnATieTheLowerSlot) {
  LobbyFixture f;
  // The box model of ITEMIMAGEDATA's row for 60000.
  engine::Templates::Register(
      "CardPack_Lobby_1", [](engine::Object* p) { return engine::Object::Create("CardPack_Lobby_1", p); });
  // One hour ahead and the same for all four boxes, so only the open times can decide which box is
  // carried.
  const int64_t later = SystemDef::UnixNow() + 3600;
  struct Case {
    std::vector<int64_t> openTimes;
    int32_t carried;
  };
  // In the first case slots 1 and 2 tie at 500 and the lower one, 1, is carried. In the second the
  // largest time is 300, in slot 2. Times of zero don't count, so four zeros give -1 and no bag.
  for (const Case& c : {Case{{0, 500, 500, 0}, 1}, Case{{100, 200, 300, 50}, 2}, Case{{0, 0, 0, 0}, -1}}) {
    SCOPED_TRACE(c.carried);
    // Signs in on the first pass only; later passes find the hub already there and reuse the same
    // lobby and character.
    ASSERT_TRUE(f.Hub() || f.SignInToLobby(LobbyPlayer()));
    auto* character = LobbyScreens::Instance().lobbyCharacter.get();
    ASSERT_TRUE(character);
    // Drops the box of the previous case and sets the index to -1, so that the result comes from
    // this SetHolder call alone.
    character->ReleaseCardPack();
    character->slotIndex = -1;
    UserInfoManager& user = *UserInfoManager::Instance();
    user.CardPackInfoList.clear();
    for (int32_t i = 0; i < 4; ++i)
      user.CardPackInfoList.push_back(
          CardPackInfo{i, 60000, 1, c.openTimes[static_cast<size_t>(i)], later, 0, false});
    f.Hub()->SetHolder();
    EXPECT_EQ(character->slotIndex, c.carried);
    EXPECT_EQ(character->activeGetBag, c.carried >= 0);
  }
}

TEST(LobbyHub, AMatchedBattleReplySlidesThePanelsAwayIn035Seconds) {
  LobbyFixture f;
  // The exchange has to be scripted before signing in, so this test uses Script and SignIn instead
  // of SignInToLobby. The 55 in the reply is the matching id that NetworkManager must hold
  // afterwards.
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_Matching_Enter>()
      .Reply<NT::S2C_Matching_Enter>(
          [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Matching_Enter(b, 0, 2, 55); });
  ASSERT_TRUE(f.SignIn());
  ASSERT_TRUE(f.RunUntilLobby());
  LobbyPanelHolder* hub = f.Hub();
  // Taken before the press, because both the way out and the way back are measured from these
  // resting positions.
  const float top = hub->MatchingEffectPanel_Top1->AnchoredPosition().y;
  const float bottom = hub->MatchingEffectPanel_Bottom1->AnchoredPosition().y;
  ASSERT_TRUE(f.Click(kPVP));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Enter>()));
  EXPECT_TRUE(hub->IsShowMatchingEffect);
  EXPECT_FALSE(hub->scrollRect->Enabled());
  EXPECT_EQ(NetworkManager::Instance()->BattleMatchingID, 55);
  EXPECT_TRUE(NetworkManager::Instance()->IsEnableSendPacket(4, 1));
  // Top bar 300 and feature row 120 high, plus 100; menu 160 and box row 220, plus 100.
  EXPECT_FLOAT_EQ(hub->MoveDistance_Top, 520);
  EXPECT_FLOAT_EQ(hub->MoveDistance_Bottom, 480);
  // Part-way through the 0.35 seconds the top panel must lie strictly between its start and its
  // end. The further 0.15 completes the slide, and the positions are then compared with the full
  // distances.
  f.world.Advance(0.2, 1.0f / 60);
  EXPECT_GT(hub->MatchingEffectPanel_Top1->AnchoredPosition().y, top);
  EXPECT_LT(hub->MatchingEffectPanel_Top1->AnchoredPosition().y, top + 520);
  f.world.Advance(0.15, 1.0f / 60);
  EXPECT_FLOAT_EQ(hub->MatchingEffectPanel_Top1->AnchoredPosition().y, top + 520);
  EXPECT_FLOAT_EQ(hub->MatchingEffectPanel_Bottom1->AnchoredPosition().y, bottom - 480);

  // Drags are ignored while the panels are away; the way back restores them.
  engine::ui::PointerEventData data;
  hub->OnDrag(data);
  EXPECT_FALSE(hub->isDrag);
  hub->StopMatchingEffect();
  f.world.Advance(0.35, 1.0f / 60);
  EXPECT_FLOAT_EQ(hub->MatchingEffectPanel_Top1->AnchoredPosition().y, top);
  EXPECT_FLOAT_EQ(hub->MatchingEffectPanel_Bottom1->AnchoredPosition().y, bottom);
  EXPECT_TRUE(hub->scrollRect->Enabled());
}

TEST(LobbyHub, FeatureButtonsSendTheirLoadRequests) {
  LobbyFixture f;
  ASSERT_TRUE(f.SignInToLobby(LobbyPlayer()));
  const std::string top2 = std::string(LobbyFixture::kHub) + "/MatchingEffectPanel_Top2/FeatureButtons/";
  struct Case {
    std::string path;
    uint8_t sub;
  };
  for (const Case& c : std::initializer_list<Case>{{top2 + "QuestBtn", 37},
                                                   {top2 + "MailBtn", 29},
                                                   {top2 + "ProfileBtn", 90},
                                                   {top2 + "ClassProgressBtn", 96},
                                                   {kPage2 + "/SeasonPassBtn", 100}}) {
    SCOPED_TRACE(c.path);
    // The message id has the case's number in the high byte and 3 in the low byte. For the quest
    // button that is 37 * 256 + 3 = 9475.
    const uint16_t id = static_cast<uint16_t>(c.sub << 8 | 3);
    ASSERT_TRUE(f.Click(c.path));
    EXPECT_TRUE(f.WaitSent(id));
  }
}

TEST(LobbyHub, TheModePanelShowsTicketsOrTheResetTime) {
  LobbyFixture f;
  UserLoadDescription d = LobbyPlayer();
  // Gives the maze 3 of 5 tickets and cooperation 0 of 2, so one panel shows its count and stays
  // usable while the other is blocked and shows the time to its reset.
  d.tickets = {{202, 3, 5, 0}, {203, 0, 2, 0}};
  ASSERT_TRUE(f.SignInToLobby(d));
  ASSERT_TRUE(f.Click(kPage2 + "/MazeBtn"));
  LobbyPanelHolder* hub = f.Hub();
  EXPECT_EQ(hub->Maze_InfoText->GetText(), "<color=#FFD400>3/5</color>");
  EXPECT_FALSE(hub->Maze_Block->ActiveSelf());
  EXPECT_TRUE(hub->MazeModeButton->interactable);
  // rfind with position 0 only matches at the start, so this tests the prefix. The time after it
  // depends on the clock and is left out.
  EXPECT_EQ(hub->COOP_InfoText->GetText().rfind("<color=#FF0000>초기화까지 남은 시간 : ", 0), 0u);
  EXPECT_TRUE(hub->COOP_Block->ActiveSelf());
  EXPECT_FALSE(hub->CoopModeButton->interactable);
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(LobbyMenu, OpensOnItsButtonStaysOpenForItsOwnButtonsAndClosesOnAPressElsewhere) {
  LobbyFixture f;
  ASSERT_TRUE(f.SignInToLobby(LobbyPlayer()));
  const std::string side = std::string(LobbyFixture::kHub) + "/SideMenu/";
  auto* popup = engine::ui::EventSystem::FindByPath(side + "MenuPopup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->ActiveSelf());
  ASSERT_TRUE(f.Click(side + "MenuBtn"));
  f.world.Step();
  EXPECT_TRUE(popup->ActiveSelf());
  ASSERT_TRUE(f.Click(side + "MenuPopup/BattleRecordBtn"));
  f.world.Step();
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_TRUE(f.WaitSent(MessageId<NT::C2S_User_BattleRecord_Load>()));
  // A tap near the corner of the screen, away from the menu, which is what should close it.
  engine::ui::EventSystem::QueueTap({5, 5});
  f.world.Step();
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_TRUE(engine::ui::EventSystem::FindByPath(side + "MenuBtn")->ActiveSelf());
  // The mail box closes the menu and asks for the mail.
  ASSERT_TRUE(f.Click(side + "MenuBtn"));
  ASSERT_TRUE(f.Click(side + "MenuPopup/MailBoxBtn"));
  // No frame is stepped between the click and this check, so the mail button itself must close the
  // menu.
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_TRUE(f.WaitSent(MessageId<NT::C2S_User_Post_Load>()));
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(LobbyModes, TheCooperationButtonWorksDuringADragAndTheMazeButtonDoesNot) {
  LobbyFixture f;
  UserLoadDescription d = LobbyPlayer();
  // Both modes have tickets left, so neither button is blocked and the drag is the only thing that
  // can stop a press.
  d.tickets = {{202, 3, 5, 0}, {203, 1, 2, 0}};
  ASSERT_TRUE(f.SignInToLobby(d));
  int mazes = 0, coops = 0;
  // Counters replace the two screen openers, so a press is seen as a number and the mode panel
  // stays up for the next one.
  LobbyScreens::Instance().openMazeUI = [&] { ++mazes; };
  LobbyScreens::Instance().openCooperationUI = [&] { ++coops; };
  const std::string mode = std::string(LobbyFixture::kHub) + "/ModeUI/";
  ASSERT_TRUE(f.Click(kPage2 + "/MazeBtn"));
  f.Hub()->isDrag = true;
  ASSERT_TRUE(f.Click(mode + "MazeModeButton"));
  ASSERT_TRUE(f.Click(mode + "CoopModeButton"));
  // Leaves time for a delayed opening before counting, so a maze press that was merely late would
  // show up here.
  f.world.Advance(2);
  EXPECT_EQ(mazes, 0);
  EXPECT_EQ(coops, 1);
  f.Hub()->isDrag = false;
  ASSERT_TRUE(f.Click(mode + "MazeModeButton"));
  f.world.Advance(2);
  // One and not two: the press made during the drag was dropped, not kept until the drag ended.
  EXPECT_EQ(mazes, 1);
}

}  // namespace
}  // namespace tavoril
