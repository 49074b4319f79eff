// The matching wait overlay and the matching message popup, against the loopback game server: a
// matched battle from the battle button to the result popup, a cancelled match, and the popup's
// two ways of closing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/sound_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "lobby/battle_zone_create_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/matching_ui.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using Kind = engine::anim::AudioSource::Record::Kind;

const std::string kPVP = std::string(LobbyFixture::kHub) + "/Pages/Viewport/Content/Page2/PVPBtn";
const std::string kOverlay = std::string(LobbyFixture::kHub) + "/LobbyEtcEffectObject/Matching_NEW";
constexpr int32_t kMatchingId = 55;

flatbuffers::Offset<NT::S2C_Matching_Enter> MatchingEntered(FB& b) {
  return NT::CreateS2C_Matching_Enter(b, 0, NT::BattleZoneType_PVP_Matching, kMatchingId);
}

// A step of the server's script that waits until the test opens it (or a while passes).
class Gate {
 public:
  std::function<void()> Wait() {
    return [open = open_] {
      for (int i = 0; i < 20000 && !*open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  void Open() { *open_ = true; }
  ~Gate() { Open(); }

 private:
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(false);
};

struct MatchingTest : ::testing::Test {
  LobbyFixture f;
  // After the fixture: they open, and the server's script ends, before it goes.
  Gate matched;
  Gate ended;

  void SetUp() override {
    SoundManager::Instance()->InitSoundManager();
    SoundManager::Instance()->BGMAudioSource->SetHistoryLimit(1000);
    // Every sound of the table plays, as a clip named after its path.
    SoundManager::Instance()->ClipLoader = [](const std::string& path) {
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 1});
    };
  }
  void TearDown() override { SoundManager::Reset(); }

  MatchingUI* Overlay() const {
    auto* hub = f.Hub();
    auto* overlay = hub ? hub->MatchingWaitObject.get() : nullptr;
    return overlay ? overlay->GetComponent<MatchingUI>() : nullptr;
  }
  // Clicks the battle button and waits for the overlay the slide brings at its end.
  MatchingUI* StartMatching() {
    if (!f.Click(kPVP) || !f.WaitHandled(MessageId<NT::S2C_Matching_Enter>())) return nullptr;
    f.world.Advance(LobbyPanelHolder::kMatchingSlideSeconds + 0.02, 0.01f);
    return Overlay();
  }
  // Lobby music started on the music channel from now on.
  size_t LobbyMusicSince(size_t from) const {
    auto plays = SoundManager::Instance()->BGMAudioSource->HistoryOf(Kind::Play);
    size_t n = 0;
    for (size_t i = from; i < plays.size(); ++i) n += plays[i].clip == "Sound/BGM/bgm_lobby";
    return n;
  }
  size_t MusicPlays() const { return SoundManager::Instance()->BGMAudioSource->HistoryOf(Kind::Play).size(); }
};

// The lobby's touch block relay: shown or hidden only for the matching zones, and only in the lobby.
TEST_F(MatchingTest, TheTouchBlockRelayActsForMatchingZonesOnly) {
  f.Script(LobbyPlayer());
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  engine::Object& block = f.Hub()->TouchBlock->GetObject();
  for (auto [zone, acts] : {std::pair{NT::BattleZoneType_PVP_Matching, true}, {NT::BattleZoneType_Coop_Matching, true},
                            {NT::BattleZoneType_PVP_Friendly, false}, {NT::BattleZoneType_PVE, false}}) {
    SCOPED_TRACE(zone);
    for (bool show : {true, false}) {
      block.SetActive(!show);
      LobbyScreens::Instance().ShowTouchBlock(zone, show);
      EXPECT_EQ(block.ActiveSelf(), acts ? show : !show);
    }
  }
}

TEST_F(MatchingTest, TheOverlayPlaysItsIntroThenIdlesWithTheCancelButton) {
  f.Script(LobbyPlayer()).Expect<NT::C2S_Matching_Enter>().Reply<NT::S2C_Matching_Enter>(MatchingEntered);
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  MatchingUI* overlay = StartMatching();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Start);
  EXPECT_EQ(overlay->MatchingBattleZoneType(), NT::BattleZoneType_PVP_Matching);
  EXPECT_FALSE(overlay->CancelButton->GetObject().ActiveSelf());
  EXPECT_TRUE(overlay->DozozIntro_Object->ActiveSelf());
  f.world.Advance(0.6, 0.01f);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Idle);
  EXPECT_FALSE(overlay->DozozIntro_Object->ActiveSelf());
  EXPECT_TRUE(overlay->DozozIdle_Object->ActiveSelf());
  EXPECT_TRUE(f.Shows("취소"));
  // Idle again changes nothing; shown again, the intro replays from Start.
  overlay->RefreshMatchingUI(MatchingUIStep::Idle);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Idle);
  overlay->ShowMatchingUI(true);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Start);
  EXPECT_TRUE(overlay->DozozIntroTweener && overlay->DozozIntroTweener->IsPlaying());
  EXPECT_FALSE(overlay->CancelButton->GetObject().ActiveSelf());

  // A zone the lobby does not remove: once its exit has played the overlay only goes out of sight.
  overlay->SetMatchingBattleZoneType(NT::BattleZoneType_PVP_Friendly);
  overlay->ShowMatchingUI(false);
  f.world.Advance(1, 0.01f);
  EXPECT_TRUE(f.Hub()->MatchingWaitObject);
  EXPECT_FALSE(overlay->GetObject().ActiveSelf());
}

TEST_F(MatchingTest, CancelSendsOneExitAndItsReplyRemovesTheOverlayAndPlaysTheLobbyMusicOnce) {
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_Matching_Enter>()
      .Reply<NT::S2C_Matching_Enter>(MatchingEntered)
      .Expect<NT::C2S_Matching_Exit>([](const NT::C2S_Matching_Exit& m) { EXPECT_EQ(m.NID(), kMatchingId); })
      .Reply<NT::S2C_Matching_Exit>([](FB& b) { return NT::CreateS2C_Matching_Exit(b, 0); });
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  MatchingUI* overlay = StartMatching();
  ASSERT_TRUE(overlay);
  f.world.Advance(0.6, 0.01f);
  ASSERT_EQ(overlay->MatchingStep, MatchingUIStep::Idle);
  f.world.Advance(2);  // the lobby and matching music have settled
  const size_t before = MusicPlays();
  // Both presses land before the reply can be handled.
  ASSERT_TRUE(engine::ui::EventSystem::Click(kOverlay + "/CancelButton"));
  ASSERT_TRUE(engine::ui::EventSystem::Click(kOverlay + "/CancelButton"));
  f.world.Step();
  EXPECT_TRUE(overlay->OnClosePlayLobbyBGM);
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Exit>()));
  f.world.Advance(0.05, 0.01f);  // the slide back begins, closing the overlay
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Close);
  f.world.Advance(1, 0.01f);
  EXPECT_FALSE(f.Hub()->MatchingWaitObject);
  EXPECT_FALSE(engine::ui::EventSystem::FindByPath(kOverlay));
  f.world.Advance(3, 0.05f);
  EXPECT_EQ(LobbyMusicSince(before), 1u);
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Exit>()), 1u);
  EXPECT_EQ(NetworkManager::Instance()->BattleMatchingID, 0);
}

TEST_F(MatchingTest, AMatchDuringTheIntroClosesWithoutCancelAndWithoutMusic) {
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_Matching_Enter>()
      .Reply<NT::S2C_Matching_Enter>(MatchingEntered)
      .Do(matched.Wait())
      .Reply<NT::S2C_Matching_Complete>(
          [](FB& b) { return NT::CreateS2C_Matching_CompleteDirect(b, 0, "상대", 1, false); });
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  MatchingUI* overlay = StartMatching();
  ASSERT_TRUE(overlay);
  ASSERT_EQ(overlay->MatchingStep, MatchingUIStep::Start);
  const size_t before = MusicPlays();
  matched.Open();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Complete>()));
  f.world.Advance(0.05, 0.01f);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Close);
  EXPECT_FALSE(overlay->CancelButton->GetObject().ActiveSelf());
  f.world.Advance(1, 0.01f);
  EXPECT_FALSE(f.Hub()->MatchingWaitObject);
  f.world.Advance(3, 0.05f);
  EXPECT_EQ(LobbyMusicSince(before), 0u);
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Exit>()), 0u);
}

// A matched battle end to end: the overlay while the server seeks, the battle zone it creates,
// the battle scene, and the result popup the battle ends on.
TEST_F(MatchingTest, AMatchedBattleGoesFromTheBattleButtonToTheResultPopup) {
  f.world.RegisterScene("BattleScene", [](engine::Scene&) {
    auto* bm = engine::Object::Create("BattleManager")->AddComponent<BattleManager>();
    engine::Object* screen = engine::Object::Create("BattleUI");
    auto* ui = screen->AddComponent<BattleUI>();
    auto& canvas = engine::ui::MakeCanvas(screen, "UICanvas", 5);
    ui->UICanvaseSafeArea = engine::ui::MakeStretchedPanel(&canvas.GetObject(), "SafeArea")->GetHandle();
    bm->battleUI = ui->GetHandle<BattleUI>();
  });
  f.world.RegisterScene("PVPMap_01", [](engine::Scene&) {});
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_Matching_Enter>()
      .Reply<NT::S2C_Matching_Enter>(MatchingEntered)
      .Do(matched.Wait())
      .Reply<NT::S2C_Battle_Zone_Create>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Create(b, 0, 77, NT::BattleZoneType_PVP_Matching, 5); })
      .Expect<NT::C2S_Battle_Zone_Enter>()
      .Reply<NT::S2C_Battle_Zone_Enter>([](FB& b) {
        std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users{
            NT::CreateBattleZoneUserInfoDirect(b, 1001, "나", 100, 100, NT::BattleTeamType_Red,
                                               NT::BattleLocationType_South, 1, 1),
            NT::CreateBattleZoneUserInfoDirect(b, 8, "상대", 100, 100, NT::BattleTeamType_Blue,
                                               NT::BattleLocationType_North, 1, 1)};
        return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, 77, 1, NT::BattleZoneType_PVP_Matching,
                                                    NT::BattleTeamType_Red, NT::BattleLocationType_South, 0,
                                                    &users);
      })
      .Do(ended.Wait())
      .Reply<NT::S2C_Battle_Zone_PVPBattle_Result>([](FB& b) {
        std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, 1, 100),
                                                             NT::CreateItemInfo(b, 21, 12)};
        return NT::CreateS2C_Battle_Zone_PVPBattle_ResultDirect(b, NT::BattleTeamType_Red, &items, nullptr, 1);
      });
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  MatchingUI* overlay = StartMatching();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(engine::ui::EventSystem::FindByPath(kOverlay));
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Start);
  f.world.Advance(0.6, 0.01f);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Idle);

  matched.Open();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Create>()));
  f.world.Advance(0.05, 0.01f);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Close);
  f.world.Advance(2.5);  // the enter request waits 2 s behind the closing overlay
  EXPECT_FALSE(f.Hub() && f.Hub()->MatchingWaitObject);
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Battle_Zone_Enter>()));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_Enter>()));
  ASSERT_TRUE(f.world.RunUntil([] { return BattleManager::Exists() && !SceneChangeManager::Instance()->IsLoading(); },
                               20));
  ended.Open();
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Battle_Zone_PVPBattle_Result>()));
  ASSERT_TRUE(f.world.RunUntil([] { return BattleManager::Instance()->resultPopup.get() != nullptr; }, 10));
  f.world.Advance(1);
  EXPECT_TRUE(f.Shows("+12"));
  EXPECT_TRUE(f.Shows("상대"));
  EXPECT_TRUE(engine::ui::EventSystem::FindByPath("BattleUI/UICanvas/SafeArea/BattleResultPopup/CloseBtn"));
}

TEST_F(MatchingTest, ARefusedExitStaysIdleAndTheMusicWaitsForTheLaterClose) {
  f.Script(LobbyPlayer())
      .Expect<NT::C2S_Matching_Enter>()
      .Reply<NT::S2C_Matching_Enter>(MatchingEntered)
      .Expect<NT::C2S_Matching_Exit>()
      .Reply<NT::S2C_Matching_Exit>([](FB& b) { return NT::CreateS2C_Matching_Exit(b, 9); });
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  MatchingUI* overlay = StartMatching();
  ASSERT_TRUE(overlay);
  f.world.Advance(0.6, 0.01f);
  ASSERT_TRUE(f.Click(kOverlay + "/CancelButton"));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Matching_Exit>()));
  f.world.Advance(1);
  EXPECT_EQ(overlay->MatchingStep, MatchingUIStep::Idle);
  EXPECT_TRUE(overlay->OnClosePlayLobbyBGM);
  EXPECT_TRUE(f.Shows("Matching Request Cancel Fail - [9]"));
  EXPECT_TRUE(f.Hub()->MatchingWaitObject);
}

TEST_F(MatchingTest, TheMessagePopupClosesOrAsksToStopMatchingAndItsCancelSendsNothing) {
  f.Script(LobbyPlayer()).Expect<NT::C2S_Matching_Exit>();
  ASSERT_TRUE(f.SignIn() && f.RunUntilLobby());
  LobbyPanelHolder* hub = f.Hub();
  hub->MatchingWatitingMSG("매칭", "상대를 찾고 있습니다", "취소");
  BattleZoneCreatePopup* popup = hub->MatchingPopup.get();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->MatchingWaiting->ActiveSelf());
  EXPECT_TRUE(f.Shows("상대를 찾고 있습니다"));
  EXPECT_EQ(popup->BtnText->GetText(), "취소");

  // With the zone selection shown as well, the close button closes.
  popup->ZoneSelect->SetActive(true);
  popup->OnClick_Close();
  f.world.Advance(1);
  EXPECT_FALSE(popup->GetObject().ActiveSelf());

  // Waiting alone: the close button asks the server and the popup stays.
  hub->MatchingWatitingMSG("매칭", "상대를 찾고 있습니다", "취소");
  popup->ZoneSelect->SetActive(false);
  popup->OnClick_Close();
  ASSERT_TRUE(f.WaitSent(MessageId<NT::C2S_Matching_Exit>()));
  f.world.Advance(1);
  EXPECT_TRUE(popup->GetObject().ActiveSelf());

  // The hub's cancel closes it without a request, though it waits.
  hub->OnCloseMatchingPopup();
  f.world.Advance(1);
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  EXPECT_EQ(f.SentCount(MessageId<NT::C2S_Matching_Exit>()), 1u);
}

}  // namespace
}  // namespace tavoril
