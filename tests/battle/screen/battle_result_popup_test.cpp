// The battle result popup on the sample's tables and templates: the reward row and its timing,
// the trophy change, the three panels, the changed quests one at a time, and closing it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/sound_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/battle_ui.h"
#include "engine/ui/builders.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Kind = engine::anim::AudioSource::Record::Kind;

constexpr int32_t kMe = 1001;  // the account the loopback sign-in gives
// Item ids for the reward lists. The first two get no slot in the popup's reward row; the others
// are shown if a slot is still free.
constexpr int32_t kTicket = 202;
constexpr int32_t kMaxTrophy = 22;
constexpr int32_t kTrophy = 21;
constexpr int32_t kGold = 1;
constexpr int32_t kCash = 2;
constexpr int32_t kExp = 15;
constexpr int32_t kCardPack = 60000;
// Path of the popup for clicks. It must match the object names SignInAndShow builds: screen
// BattleUI, canvas UICanvas, panel SafeArea.
const std::string kPopup = "BattleUI/UICanvas/SafeArea/BattleResultPopup";

// Builds by hand the part of the battle screen the popup needs, without signing in. Show hands a
// result to BattleUI and returns the popup, whose public fields the tests then read; Revealed and
// EffectSounds sum up the reward row and the sounds played so far.
struct ResultPopupTest : ::testing::Test {
  LobbyFixture f;
  BattleManager* bm = nullptr;
  BattleUI* ui = nullptr;

  void SetUp() override {
    SoundManager::Instance()->InitSoundManager();
    // Every sound of the table plays, as a clip named after its path.
    SoundManager::Instance()->ClipLoader = [](const std::string& path) {
      // EffectSounds compares clip names, so the loader must keep the path as the name.
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 1});
    };
    // The popup tells the player from the other user by this id, so it has to equal the id of one
    // entry in m_BattleUserInfo below.
    NetworkManager::Instance()->AccountUID = kMe;
    bm = BattleManager::Instance();
    engine::Object* screen = engine::Object::Create("BattleUI");
    ui = screen->AddComponent<BattleUI>();
    auto& canvas = engine::ui::MakeCanvas(screen, "UICanvas", 5);
    ui->UICanvaseSafeArea = engine::ui::MakeStretchedPanel(&canvas.GetObject(), "SafeArea")->GetHandle();
    ui->UserDozoz = engine::ui::MakePanel(&canvas.GetObject(), "UserDozoz")->GetHandle();
    ui->EnemyDozoz = engine::ui::MakePanel(&canvas.GetObject(), "EnemyDozoz")->GetHandle();
    bm->battleUI = ui->GetHandle<BattleUI>();
    f.world.Step();
    // The player is entry 0 and the other user entry 1; the loss test relies on that order when it
    // marks the opponent as having given up.
    bm->m_BattleUserInfo = {{kMe, "나", 1, 1, 100, 100, NT::BattleTeamType_Red, NT::BattleLocationType_South},
                            {8, "상대", 1, 1, 100, 100, NT::BattleTeamType_Blue, NT::BattleLocationType_North}};
  }
  // The tests expect exact numbers of win and loss sounds, so one test's history must not carry
  // over into the next.
  void TearDown() override { SoundManager::Reset(); }

  // Copies the result into a shared record of its own derived type, since a copy as the base would
  // lose the maze or PVP fields. Later changes to info don't reach the popup. A result of neither
  // type throws std::bad_cast at the reference cast. Returns null if nothing was shown, so callers
  // assert on it first.
  BattleResultPopup* Show(const BattleResultInfo& info) {
    std::shared_ptr<BattleResultInfo> record;
    if (auto* maze = dynamic_cast<const BattleMazeResultInfo*>(&info))
      record = std::make_shared<BattleMazeResultInfo>(*maze);
    else
      record = std::make_shared<BattlePVPResultInfo>(dynamic_cast<const BattlePVPResultInfo&>(info));
    auto shown = ui->ShowBattleResultPopup(record, ui->UICanvaseSafeArea.get());
    return shown ? shown->GetComponent<BattleResultPopup>() : nullptr;
  }
  // Leaves the perfect count and the quest list at their defaults; tests that need them set them
  // on the returned value before calling Show.
  static BattlePVPResultInfo Pvp(bool win, std::vector<UserItemInfo> items) {
    BattlePVPResultInfo info;
    info.Win = win;
    info.itemInfoList = std::move(items);
    return info;
  }
  // One flag for each slot in row order, read from the slot's own active switch and not from that
  // of its parents.
  static std::vector<bool> Revealed(const BattleResultPopup& popup) {
    std::vector<bool> out;
    for (auto& icon : popup.IconList) out.push_back(icon->GetObject().ActiveSelf());
    return out;
  }
  // Counts the one-shots in the effect source's history whose clip is exactly this path; each
  // comparison adds 0 or 1.
  size_t EffectSounds(std::string_view clip) const {
    size_t n = 0;
    for (auto& r : SoundManager::Instance()->EffectAudioSource->HistoryOf(Kind::OneShot)) n += r.clip == clip;
    return n;
  }
};

// Eight rewards meet four slots. The ticket, the max trophy and the id without a table row are
// passed over, so gold, trophy, cash and card pack fill the row and the experience, last in the
// list, is left out.
TEST_F(ResultPopupTest, RewardsFillTheSlotsInTurnAndTicketsTakeNoneAndNoTime) {
  BattleResultPopup* popup = Show(Pvp(true, {{kTicket, 1},
                                             {kGold, 300},
                                             {kMaxTrophy, 40},
                                             {kTrophy, 12},
                                             {999, 5},  // no row
                                             {kCash, 50},
                                             {kCardPack, 1},
                                             {kExp, 30}}));
  ASSERT_TRUE(popup);
  ASSERT_EQ(popup->IconList.size(), 4u);
  // The index stands one past the last filled slot, which here is the size of the row.
  EXPECT_EQ(popup->IconIndex, 4);
  std::vector<int> ids;
  for (auto& icon : popup->IconList) ids.push_back(icon->ID);
  EXPECT_EQ(ids, (std::vector<int>{kGold, kTrophy, kCash, kCardPack}));  // the experience finds no slot
  // Slots open 0.3 s apart, and the checks fall just before and after: none at 0.29 s, one at
  // 0.31, two at 0.61, three at 0.91, four at 1.21. Had the leading ticket taken a turn, gold
  // would not be open at 0.31; had the max trophy or the unknown id taken one, the trophy would
  // miss 0.61.
  f.world.Advance(0.29, 0.01f);
  EXPECT_EQ(Revealed(*popup), (std::vector<bool>{false, false, false, false}));
  f.world.Advance(0.02, 0.01f);
  EXPECT_EQ(Revealed(*popup), (std::vector<bool>{true, false, false, false}));
  f.world.Advance(0.3, 0.01f);
  EXPECT_EQ(Revealed(*popup), (std::vector<bool>{true, true, false, false}));
  f.world.Advance(0.3, 0.01f);
  EXPECT_EQ(Revealed(*popup), (std::vector<bool>{true, true, true, false}));
  f.world.Advance(0.3, 0.01f);
  EXPECT_EQ(Revealed(*popup), (std::vector<bool>{true, true, true, true}));

  // The win: marks, names from the battle, the flash at the versus point, the win sound.
  EXPECT_TRUE(popup->MyWin->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->EnemyLose->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->MyLose->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->EnemyWin->GetObject().ActiveSelf());
  EXPECT_EQ(popup->MyNicName->GetText(), "나");
  EXPECT_EQ(popup->EnemyNicName->GetText(), "상대");
  // Showing the popup also switches off these two panels of the battle screen, which lie outside
  // the popup.
  EXPECT_FALSE(ui->UserDozoz->ActiveSelf());
  EXPECT_FALSE(ui->EnemyDozoz->ActiveSelf());
  engine::Object* flash = popup->GetObject().Find("UI_EndFlash_01");
  ASSERT_TRUE(flash);
  EXPECT_TRUE(engine::Approximately(flash->Position(), popup->PVP->Find("Versus")->Position()));
  EXPECT_EQ(EffectSounds("Sound/SFX/sfx_win"), 1u);
  EXPECT_TRUE(f.Shows("나"));
  EXPECT_TRUE(f.Shows("+12"));
  EXPECT_FALSE(popup->Maze->ActiveSelf());
  EXPECT_FALSE(popup->COOP->ActiveSelf());
}

TEST_F(ResultPopupTest, ALossFlashesTheOtherWayAndPlaysTheLossSound) {
  BattlePVPResultInfo info = Pvp(false, {});
  info.PerfectCount = 2;
  // Entry 1 is the opponent, so the mark must appear on the enemy's side and not on the player's.
  bm->m_BattleUserInfo[1].BattleGiveup = true;
  BattleResultPopup* popup = Show(info);
  ASSERT_TRUE(popup);
  // The flash comes about 0.1 s after showing: absent at 0.09 s, present at 0.11 s.
  f.world.Advance(0.09, 0.01f);
  EXPECT_FALSE(popup->GetObject().Find("UI_EndFlash_02"));
  f.world.Advance(0.02, 0.01f);
  EXPECT_TRUE(popup->GetObject().Find("UI_EndFlash_02"));
  EXPECT_TRUE(popup->MyLose->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->EnemyWin->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->EnemyGiveup->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->MyGiveup->GetObject().ActiveSelf());
  EXPECT_EQ(popup->PVP_PerfectCountText->GetText(), "2");
  EXPECT_EQ(EffectSounds("Sound/SFX/sfx_lose"), 1u);
  EXPECT_EQ(EffectSounds("Sound/SFX/sfx_win"), 0u);
  // The winner's effect waits for the winner's slide.
  EXPECT_FALSE(popup->GetObject().Find("UI_WinImage_01"));
  // By 0.61 s the effect exists, and it sits on the enemy's win mark because the enemy won this
  // battle.
  f.world.Advance(0.5, 0.01f);
  engine::Object* effect = popup->GetObject().Find("UI_WinImage_01");
  ASSERT_TRUE(effect);
  EXPECT_TRUE(engine::Approximately(effect->Position(), popup->EnemyWin->GetObject().Position()));
}

struct TrophyCase {
  int32_t change;
  std::string text;
  engine::Color colour;
};

TEST_F(ResultPopupTest, TheTrophyChangeIsSignedAndColouredAndAChangeOfOneIsWrittenToo) {
  // Without a trophy reward the icon stays as the template has it: hidden.
  BattleResultPopup* popup = Show(Pvp(true, {{kGold, 10}}));
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->TrophyIcon->GetObject().ActiveSelf());
  const engine::Color gain{0.49f, 1, 0.13f, 1};
  const engine::Color loss{1, 0.08f, 1, 1};
  // A plus sign is written for gains alone, and zero takes the loss colour without a sign. The
  // change of one guards the case where a count of 1 might be left unwritten.
  for (const TrophyCase& c : std::initializer_list<TrophyCase>{
           {0, "0", loss}, {-8, "-8", loss}, {12, "+12", gain}, {1, "+1", gain}}) {
    SCOPED_TRACE(c.change);
    // Gold goes first so that the trophy lands in slot 1, which the last check of the loop reads.
    // Zero and -8 are shown as lost battles, the two gains as won ones.
    popup = Show(Pvp(c.change > 0, {{kGold, 10}, {kTrophy, c.change}}));
    ASSERT_TRUE(popup);
    const ItemIcon& trophy = *popup->TrophyIcon;
    EXPECT_TRUE(trophy.GetObject().ActiveSelf());
    EXPECT_EQ(trophy.CountText->GetText(), c.text);
    EXPECT_EQ(trophy.CountText->color, c.colour);
    EXPECT_TRUE(trophy.CountText->GetObject().ActiveSelf());
    // The row keeps its own trophy slot, in its turn.
    EXPECT_EQ(popup->IconList[1]->ID, kTrophy);
  }
}

TEST_F(ResultPopupTest, ACardPackCannotBeReceivedOnlyWithFourBoxesHeld) {
  for (int held : {3, 4}) {
    SCOPED_TRACE(held);
    // The box list belongs to a singleton that both passes share, so it is emptied before being
    // filled with 3 and then 4 boxes.
    auto& boxes = UserInfoManager::Instance()->CardPackInfoList;
    boxes.clear();
    for (int i = 0; i < held; ++i) boxes.push_back(CardPackInfo{i, kCardPack, 1, 0, 0, 0, false});
    BattleResultPopup* popup = Show(Pvp(true, {{kCardPack, 1}}));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->IconList[0]->iconType, IconType::CardPack);
    // With three boxes held the pack can still be received and the mark stays off; the fourth box
    // turns it on. The slot shows the pack in both cases.
    EXPECT_EQ(popup->IconList[0]->DisableRecvImage->GetObject().ActiveSelf(), held == 4);
  }
}

TEST_F(ResultPopupTest, ChangedQuestsShowOneAtATimeInTheServersOrderAndTheLastStays) {
  BattlePVPResultInfo info = Pvp(true, {});
  // Named in this order: a quest the table lacks, then quest 2 (5 of 5), then quest 1 (1 of 3).
  info.QuestCompleteInfoList.try_emplace(999, QuestInfoData{0, 999, NT::QuestState_Doing, 1});
  // Quest 2 is put in ahead of quest 1 on purpose: a list sorted by id would show 1 first, so
  // seeing 5/5 first proves that the order of insertion is kept.
  info.QuestCompleteInfoList.try_emplace(2, QuestInfoData{1, 2, NT::QuestState_Done, 5});
  info.QuestCompleteInfoList.try_emplace(1, QuestInfoData{0, 1, NT::QuestState_Doing, 1});
  BattleResultPopup* popup = Show(info);
  ASSERT_TRUE(popup);
  QuestCompleteInfo* first = popup->CurrentQuestCompleteInfo.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->QuestCount->GetText(), "5/5");
  EXPECT_FLOAT_EQ(first->QuestGauge->FillAmount(), 1);
  EXPECT_TRUE(first->QuestClear->GetObject().ActiveSelf());
  // Quest 1 still waits, so the shown entry isn't the last. The size of 1 below also tells that
  // quest 999 was dropped and quest 2 already taken from the list.
  EXPECT_FALSE(first->LastInfo());
  EXPECT_EQ(popup->CompleteQuestInfo.size(), 1u);
  EXPECT_TRUE(f.Shows("5/5"));

  f.world.Advance(1.5, 0.02f);  // in its place until its slides are over
  EXPECT_EQ(popup->CurrentQuestCompleteInfo.get(), first);
  f.world.Advance(1.0, 0.02f);
  QuestCompleteInfo* second = popup->CurrentQuestCompleteInfo.get();
  ASSERT_TRUE(second);
  // The first entry may be gone by now, so its address is compared but never followed.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->QuestCount->GetText(), "1/3");
  EXPECT_NEAR(second->QuestGauge->FillAmount(), 1.0f / 3, 1e-5);
  EXPECT_FALSE(second->QuestClear->GetObject().ActiveSelf());
  EXPECT_TRUE(second->LastInfo());
  // A single child means the first entry has left the panel rather than lying under the second.
  EXPECT_EQ(popup->QuestInfo->ChildCount(), 1u);
  // Five more seconds would be enough for another change; the last entry must still be the same
  // object, resting at x 0.
  f.world.Advance(5, 0.02f);
  EXPECT_EQ(popup->CurrentQuestCompleteInfo.get(), second);
  EXPECT_EQ(engine::ui::RectOf(second->GetObject()).AnchoredPosition().x, 0);
  EXPECT_TRUE(f.Shows("1/3"));
}

// A required count of 0 can't be divided by, so the gauge follows a rule of its own: a count of 0
// leaves it empty, and a count of 2 fills it to exactly 1.
TEST_F(ResultPopupTest, AQuestThatNeedsNoCountIsFullOnceCounted) {
  TBL::QUESTDATA_TABLE::LoadFromJson(
      R"([{"QuestID": 7, "QuestCount": 0, "QuestInfoID": "Quest_1_Info"}, {"QuestID": 8, "QuestCount": 0, "QuestInfoID": "Quest_1_Info"}])");
  for (int32_t count : {0, 2}) {
    SCOPED_TRACE(count);
    BattlePVPResultInfo info = Pvp(true, {});
    info.QuestCompleteInfoList.try_emplace(7, QuestInfoData{0, 7, NT::QuestState_Doing, count});
    BattleResultPopup* popup = Show(info);
    ASSERT_TRUE(popup && popup->CurrentQuestCompleteInfo);
    EXPECT_FLOAT_EQ(popup->CurrentQuestCompleteInfo->QuestGauge->FillAmount(), count > 0 ? 1.0f : 0.0f);
    // The entry is removed and its handle cleared by hand, then the world steps, so that the
    // second pass reads the entry of its own popup.
    engine::Destroy(popup->CurrentShowQuestInfo.get());
    popup->CurrentShowQuestInfo = {};
    f.world.Step();
  }
}

TEST_F(ResultPopupTest, TheMazePanelShowsTheMazeTheCardsAndThePlayTime) {
  NetworkManager* net = NetworkManager::Instance();
  // The zone type picks the panel, and the map and theme ids lead to the maze's name and boss
  // picture, so all three are set before Show.
  net->SetBattleZoneType(NT::BattleZoneType_PVE);
  net->SetBattleMapID(10001);
  UserInfoManager::Instance()->MazeThemeID = 10000;
  BattleMazeResultInfo info;
  info.Win = true;
  info.timesapn = 3605;  // 1 h 0 min 5 s
  info.UseCardCount = 1234;
  info.PerfectCount = 3;
  info.itemInfoList = {{kTicket, 1}, {kGold, 80}};
  BattleResultPopup* popup = Show(info);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->Maze->ActiveSelf());
  EXPECT_FALSE(popup->PVP->ActiveSelf());
  EXPECT_FALSE(popup->COOP->ActiveSelf());
  EXPECT_EQ(popup->MazeName->GetText(), "동굴 입구");
  EXPECT_EQ(popup->BossImage->sprite, "ImageResource/Maze/boss_5002_s");
  EXPECT_EQ(popup->UseCardCount->GetText(), "1,234");
  EXPECT_EQ(popup->PlayTime->GetText(), "1시간5초");
  EXPECT_EQ(popup->PVE_PerfectCountText->GetText(), "3");
  EXPECT_TRUE(popup->MazeWin->GetObject().ActiveSelf());
  EXPECT_TRUE(popup->BossClear->ActiveSelf());
  EXPECT_FALSE(popup->MazeLose->GetObject().ActiveSelf());
  // As in the PVP row, the ticket ahead of the gold takes no slot.
  EXPECT_EQ(popup->IconList[0]->ID, kGold);
  // The maze win has its effect by 0.11 s, a moment at which the PVP loss still has none.
  f.world.Advance(0.11, 0.01f);
  EXPECT_TRUE(popup->GetObject().Find("UI_WinImage_01"));
  EXPECT_EQ(EffectSounds("Sound/SFX/sfx_win"), 1u);
  EXPECT_TRUE(f.Shows("동굴 입구"));
  EXPECT_TRUE(f.Shows("1시간5초"));
}

TEST_F(ResultPopupTest, PlayTimesShowOnlyTheirNonZeroParts) {
  struct Case {
    double seconds;
    std::string text;
  };
  // Parts that come to zero are left out: 7260 s is 2 h 1 min with no seconds, 125 s is 2 min 5 s,
  // and half a second has no whole part at all, which gives an empty text.
  for (const Case& c : std::initializer_list<Case>{
           {3605, "1시간5초"}, {0.5, ""}, {59, "59초"}, {125, "2분5초"}, {7260, "2시간1분"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(BattleResultPopup::PlayTimeText(c.seconds), c.text);
  }
}

TEST_F(ResultPopupTest, TheCoopPanelShowsThePartnerAndTheRound) {
  // Co-op shares the maze's result type, so the zone type alone sends this record to the co-op
  // panel.
  NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_Coop_Matching);
  BattleMazeResultInfo info;
  info.Win = false;
  info.COOP_CurrentPlayRound = 6;
  info.COOP_IsClear = false;
  BattleResultPopup* popup = Show(info);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->COOP->ActiveSelf());
  EXPECT_FALSE(popup->Maze->ActiveSelf());
  // The partner is the other entry of m_BattleUserInfo, even though the fixture puts that user on
  // the opposite team.
  EXPECT_EQ(popup->COOP_PartnerNicName->GetText(), "상대");
  EXPECT_EQ(popup->COOP_MyNicName->GetText(), "나");
  EXPECT_EQ(popup->COOP_RoundText->GetText(), "6");
  // A run that isn't cleared shows the round reached, 6 here, in place of the clear mark.
  EXPECT_TRUE(popup->COOP_LastRound->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->COOP_Clear->GetObject().ActiveSelf());
  EXPECT_EQ(EffectSounds("Sound/SFX/sfx_lose"), 1u);
}

TEST_F(ResultPopupTest, AnUnknownZoneShowsNoPanelButStillTheQuests) {
  NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_None);
  BattleMazeResultInfo info;
  info.QuestCompleteInfoList.try_emplace(1, QuestInfoData{0, 1, NT::QuestState_Doing, 2});
  BattleResultPopup* popup = Show(info);
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->Maze->ActiveSelf());
  EXPECT_FALSE(popup->PVP->ActiveSelf());
  EXPECT_FALSE(popup->COOP->ActiveSelf());
  ASSERT_TRUE(popup->CurrentQuestCompleteInfo);
  EXPECT_EQ(popup->CurrentQuestCompleteInfo->QuestCount->GetText(), "2/3");
}

// Signed in to the lobby, where a battle screen shows the popup; the server answers the exit once
// the test lets it.
struct ResultPopupCloseTest : ::testing::Test {
  LobbyFixture f;
  // Atomic because the test sets it while the scripted server waits on it in another thread; the
  // test goes on stepping the world during that wait.
  std::atomic<bool> answer{false};
  int lobbyLoads = 0;

  // Lets a waiting reply go when a test ends early. The body runs before the members are
  // destroyed, so the server's loop can finish before the fixture and the flag it reads are gone.
  ~ResultPopupCloseTest() override { answer = true; }

  // Scripts the server, signs in, waits for the lobby and then puts a battle screen with a default
  // PVP result on top. The exit reply is held until answer is set. Returns null if the sign-in,
  // the lobby or the popup fails.
  BattleResultPopup* SignInAndShow() {
    f.Script(LobbyPlayer())
        .Expect<NT::C2S_Battle_Zone_Exit>()
        .Do([this] {
          while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        })
        .Reply<NT::S2C_Battle_Zone_Exit>([](flatbuffers::FlatBufferBuilder& b) {
          return NT::CreateS2C_Battle_Zone_Exit(b, 0);
        });
    if (!f.SignIn() || !f.RunUntilLobby()) return nullptr;
    // Hooked up after the first lobby has come, so lobbyLoads counts just the returns to it.
    f.world.onSceneLoaded = [this](const std::string& name) { lobbyLoads += name == "LobbyScene"; };
    BattleManager::Instance();
    engine::Object* screen = engine::Object::Create("BattleUI");
    auto* ui = screen->AddComponent<BattleUI>();
    auto& canvas = engine::ui::MakeCanvas(screen, "UICanvas", 5);
    ui->UICanvaseSafeArea = engine::ui::MakeStretchedPanel(&canvas.GetObject(), "SafeArea")->GetHandle();
    auto shown = ui->ShowBattleResultPopup(std::make_shared<BattlePVPResultInfo>(), ui->UICanvaseSafeArea.get());
    f.world.Step();
    return shown ? shown->GetComponent<BattleResultPopup>() : nullptr;
  }
  // Waits for at least one return to the lobby and for the scene change to be over, with a limit
  // of 20; the tests check the exact number of loads afterwards.
  bool LobbyAgain() {
    return f.world.RunUntil([this] { return lobbyLoads >= 1 && !SceneChangeManager::Instance()->IsLoading(); }, 20);
  }
  size_t Exits() const { return f.SentCount(MessageId<NT::C2S_Battle_Zone_Exit>()); }
};

TEST_F(ResultPopupCloseTest, ClosingSendsOneExitAndItsReplyBringsTheLobbyWhereTheRewardsFlyIn) {
  BattleResultPopup* popup = SignInAndShow();
  ASSERT_TRUE(popup);
  UserInfoManager& user = *UserInfoManager::Instance();
  // Read before closing, since the lobby will add the reward to it.
  const int32_t gold = user.Gold();
  // The rewards waiting for the lobby. Once they have flown in, the player's gold is up by 250 and
  // the list is empty again, so they can't be paid twice.
  LobbyScreens::Instance().itemList = std::vector<UserItemInfo>{{kGold, 250}};
  ASSERT_TRUE(f.Click(kPopup + "/CloseBtn"));
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Battle_Zone_Exit>()));
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  popup->OnClick_Close();  // again, while the first waits for its reply
  // The reply is still held back here, which gives the second close time to send another exit if
  // it were going to.
  f.world.Advance(0.5);
  answer = true;
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Exit>()));
  ASSERT_TRUE(LobbyAgain());
  // Time for the rewards to arrive, and for a second lobby load to show up in the count if one
  // were still to come.
  f.world.Advance(3);
  EXPECT_EQ(Exits(), 1u);
  EXPECT_EQ(lobbyLoads, 1);
  EXPECT_EQ(user.Gold(), gold + 250);
  EXPECT_FALSE(LobbyScreens::Instance().itemList);
}

// In the tutorial two things ask for the lobby, the close itself and the exit reply, and together
// they must load it once.
TEST_F(ResultPopupCloseTest, InTheTutorialClosingLoadsTheLobbyOnceThoughTheExitReplyAsksToo) {
  BattleResultPopup* popup = SignInAndShow();
  ASSERT_TRUE(popup);
  UIManager::Instance()->IsTutorial = true;
  // Released before the click, so the reply may come in while the lobby asked for by the close is
  // still loading.
  answer = true;
  ASSERT_TRUE(f.Click(kPopup + "/CloseBtn"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Exit>()));
  ASSERT_TRUE(LobbyAgain());
  f.world.Advance(3);
  EXPECT_EQ(Exits(), 1u);
  EXPECT_EQ(lobbyLoads, 1);
}

}  // namespace
}  // namespace tavoril
