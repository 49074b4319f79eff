// The options popup from the lobby's side menu: toggles, volumes, the push cascades, saving what
// changed, the sign-in tab's boxes and the guest-link results, against the loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device_config_manager.h"
#include "box_lobby.h"
#include "client/app_init.h"
#include "lobby/lobby_screens.h"
#include "lobby/option/game_option.h"
#include "net/network_manager.h"
#include "net/social_manager.h"
#include "testing/lobby_fixture.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using loopback::UserLoadDescription;

// The paths build on one another and are initialised from top to bottom, so kWindow has to stay
// above the three tab paths.
const std::string kSideMenu = std::string(LobbyFixture::kHub) + "/SideMenu/";
const std::string kWindow = "LobbyUI/GameOption/Window/";
const std::string kGame = kWindow + "Body/GameTabPanel/";
const std::string kPush = kWindow + "Body/PushTabPanel/";
const std::string kAuth = kWindow + "Body/AuthTabPanel/";

engine::Object* At(const std::string& path) { return engine::ui::EventSystem::FindByPath(path); }
// Looks at the whole chain of parents, so an active object inside a closed popup does not count as
// shown. A path that leads nowhere counts as hidden.
bool Shown(const std::string& path) {
  auto* o = At(path);
  return o && o->ActiveInHierarchy();
}
// A missing toggle reads as off, so the tests prove an off setting by asking whether its Toggle1
// is on.
bool On(const std::string& toggle) {
  auto* o = At(toggle);
  auto* t = o ? o->GetComponent<engine::ui::Toggle>() : nullptr;
  return t && t->IsOn();
}

class Options : public ::testing::Test {
 protected:
  box_test::BoxLobby lobby;
  LobbyFixture& f = lobby.f;

  // Enters the lobby and goes through the side menu as a player would. Returns null when a step
  // fails, and otherwise a pointer that LobbyScreens still owns. Stored settings a test relies on
  // must be written before this call.
  GameOption* Open(UserLoadDescription load = LobbyPlayer()) {
    if (!lobby.Enter(load)) return nullptr;
    if (!f.Click(kSideMenu + "MenuBtn") || !f.Click(kSideMenu + "MenuPopup/SettingBtn")) return nullptr;
    return LobbyScreens::Instance().GameOptionUI.get();
  }
  // The values the popup is editing, as opposed to UserGameOptionInfo, which holds the user's
  // settings outside it.
  GameOptionInfo& Copy(GameOption& option) { return *option.CurrentOptionInfo; }
};

TEST_F(Options, AStoredFrameRateOffTheTogglesSelectsTheNearestAndChangesWork) {
  // The toggles stand for 30, 45 and 60. From 50 it is 5 to 45 and 10 to 60, so the middle one is
  // chosen.
  DeviceConfigManager::Instance().SetInt(DeviceConfigKey::FPS, 50);
  GameOption* option = Open();
  ASSERT_TRUE(option);
  EXPECT_TRUE(option->IsShow);
  EXPECT_TRUE(On(kGame + "GameMenu_Toggle_FixedFrame/Toggle1"));  // 45
  EXPECT_EQ(option->CurrentFixedFrameIndex, 1);
  EXPECT_EQ(Copy(*option).Game_FixedFrame, 50);  // selecting alone changes nothing

  ASSERT_TRUE(f.Click(kGame + "GameMenu_Toggle_FixedFrame/Toggle2"));
  EXPECT_EQ(Copy(*option).Game_FixedFrame, 60);
  // The new rate takes effect with the click, before the window is closed.
  EXPECT_EQ(f.world.TargetFrameRate(), 60);
  ASSERT_TRUE(f.Click(kGame + "GameMenu_Toggle_FixedFrame/Toggle0"));
  EXPECT_EQ(f.world.TargetFrameRate(), 30);
  ASSERT_TRUE(f.Click(kGame + "GameMenu_Toggle_ShowFPS/Toggle0"));
  EXPECT_TRUE(AppInit::ShowFrameLog);
  ASSERT_TRUE(f.Click(kWindow + "CloseBtn"));
  EXPECT_FALSE(option->IsShow);
  // The fallback of 0 differs from the expected value here and below, so a key that was never
  // written cannot pass.
  EXPECT_EQ(DeviceConfigManager::Instance().GetInt(DeviceConfigKey::FPS, 0), 30);
  EXPECT_EQ(DeviceConfigManager::Instance().GetInt(DeviceConfigKey::SHOWFPS, 0), 1);
  // A static flag outlives the test, so it is put back for those that follow.
  AppInit::ShowFrameLog = false;
}

TEST_F(Options, AVolumeShowsOneSpeakerStepByItsRangeAndTheSpeakerSilencesIt) {
  GameOption* option = Open();
  ASSERT_TRUE(option);
  auto* slider = At(kGame + "GameMenu_EffectSound/Slider")->GetComponent<engine::ui::Slider>();
  const std::string steps = kGame + "GameMenu_EffectSound/Speaker/SpeakerSteps/Step";
  // The pairs sit on both sides of each limit: 32 is still step 1, 33 and 66 are step 2, 67 is
  // step 3, and at 0 no step shows. The 0 has to stay last, because the first speaker click below
  // starts from silence.
  for (auto [volume, step] : std::initializer_list<std::pair<int, int>>{{32, 1}, {33, 2}, {66, 2}, {67, 3}, {0, 0}}) {
    SCOPED_TRACE(volume);
    slider->SetValue(static_cast<float>(volume) / 100.0f);
    // The slider runs from 0 to 1 and the option holds whole hundredths, so 0.67 must come back as
    // exactly 67.
    EXPECT_EQ(Copy(*option).Game_EffectSoundVolume, volume);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Shown(steps + std::to_string(i)), i == step) << i;
    EXPECT_EQ(At(kGame + "GameMenu_EffectSound/Value")->GetComponent<engine::ui::Text>()->GetText(),
              std::to_string(volume));
  }

  // Silent stays silent; a sound volume goes to 0 with its slider.
  ASSERT_TRUE(f.Click(kGame + "GameMenu_EffectSound/Speaker"));
  EXPECT_EQ(Copy(*option).Game_EffectSoundVolume, 0);
  slider->SetValue(0.5f);
  ASSERT_TRUE(f.Click(kGame + "GameMenu_EffectSound/Speaker"));
  EXPECT_EQ(Copy(*option).Game_EffectSoundVolume, 0);
  EXPECT_EQ(slider->Value(), 0);
  // Volume 50 had lit step 2, which has to go out along with the sound.
  EXPECT_FALSE(Shown(steps + "2"));
}

TEST_F(Options, AllPushesAndGamePushesCarryTheirSwitchesAndTheOthersOnlyThemselves) {
  GameOption* option = Open();
  ASSERT_TRUE(option);
  ASSERT_TRUE(f.Click(kWindow + "PushTab"));
  GameOptionInfo& o = Copy(*option);
  // In these pairs Toggle0 switches on and Toggle1 switches off.
  ASSERT_TRUE(f.Click(kPush + "PushMenu_Toggle_AllPush/Toggle0"));
  EXPECT_TRUE(o.Push_All && o.Push_Event && o.Push_Night);
  EXPECT_TRUE(On(kPush + "PushMenu_Toggle_NightPush/Toggle0"));
  ASSERT_TRUE(f.Click(kPush + "PushMenu_Toggle_AllPush/Toggle1"));
  EXPECT_FALSE(o.Push_All || o.Push_Event || o.Push_Night);
  EXPECT_TRUE(On(kPush + "PushMenu_Toggle_EventPush/Toggle1"));
  // The link runs one way: turning the event push on again does not turn the main switch back on.
  ASSERT_TRUE(f.Click(kPush + "PushMenu_Toggle_EventPush/Toggle0"));
  EXPECT_TRUE(o.Push_Event);
  EXPECT_FALSE(o.Push_All);
  EXPECT_TRUE(On(kPush + "PushMenu_Toggle_AllPush/Toggle1"));

  ASSERT_TRUE(f.Click(kPush + "PushMenu_Toggle_GamePush/Toggle0"));
  EXPECT_TRUE(o.Push_Game && o.Push_CardPackUnLock && o.Push_Season && o.Push_DailyGift);
  EXPECT_TRUE(On(kPush + "PushMenu_Toggle_DailyGiftPush/Toggle0"));
  // A Game toggle does nothing while the Push tab shows.
  option->OnClickGameMenu_ScreenShake(1);
  // Called directly, because the Game tab is not there to be clicked. The argument 1 is the off
  // toggle, so the value would be false had the call gone through.
  EXPECT_TRUE(o.Game_ScreenShake);
}

TEST_F(Options, ClosingWritesOnlyTheValuesThatChanged) {
  GameOption* option = Open();
  ASSERT_TRUE(option);
  ASSERT_TRUE(f.Click(kWindow + "CloseBtn"));
  namespace K = DeviceConfigKey;
  for (std::string_view key : {K::FPS, K::SCREENSHAKE, K::SHOWFPS, K::EFFECTSOUNDVOL, K::BGMSOUNDVOL, K::ALLPUSH,
                               K::EVENTPUSH, K::NIGHTPUSH, K::GAMEPUSH, K::CARDPACKUNLOCKPUSH, K::SEASONPUSH,
                               K::DAILYGIFTPUSH}) {
    SCOPED_TRACE(key);
    // Opening and closing alone must leave no key behind, not even one that holds the default.
    EXPECT_FALSE(DeviceConfigManager::Instance().HasKey(key));
  }
  // Reopened by clicks, since Open would enter the lobby a second time.
  ASSERT_TRUE(f.Click(kSideMenu + "MenuBtn"));
  ASSERT_TRUE(f.Click(kSideMenu + "MenuPopup/SettingBtn"));
  ASSERT_TRUE(f.Click(kGame + "GameMenu_Toggle_ScreenShake/Toggle1"));
  ASSERT_TRUE(f.Click(kWindow + "CloseBtn"));
  // The fallback is 1, so the 0 has to come from the store. The frame rate was not touched and
  // still has no key.
  EXPECT_EQ(DeviceConfigManager::Instance().GetInt(DeviceConfigKey::SCREENSHAKE, 1), 0);
  EXPECT_FALSE(DeviceConfigManager::Instance().HasKey(DeviceConfigKey::FPS));
  // Closing updates the user's settings in memory as well as the stored value.
  EXPECT_FALSE(UserInfoManager::Instance()->UserGameOptionInfo.Game_ScreenShake);
}

TEST_F(Options, AGuestPressingGoogleIsOfferedTheLinkAndAGooglePlayerPressingAppleSignsOutAndReboots) {
  GameOption* option = Open();
  ASSERT_TRUE(option);
  // The sign-in type is set before the tab is opened, because the tab takes its captions from it
  // when it comes up.
  NetworkManager::Instance()->SocialAuthType = NT::AuthType_Guest;
  ASSERT_TRUE(f.Click(kWindow + "AuthTab"));
  EXPECT_TRUE(f.Shows("게스트로 로그인중"));
  EXPECT_TRUE(f.Shows("구글로 연동"));
  EXPECT_TRUE(Shown(kAuth + "GuestLogin/Check"));
  ASSERT_TRUE(f.Click(kAuth + "GoogleLogin"));
  EXPECT_TRUE(Shown(kWindow + "LinkSocialPopup"));
  EXPECT_TRUE(Shown(kWindow + "TouchBlock"));
  EXPECT_TRUE(f.Shows("Google 계정으로 연동작업을 진행합니다.\n계속 진행하시겠습니까?"));
  EXPECT_EQ(option->SelectLinkSocialType, NT::AuthType_Google);
  ASSERT_TRUE(f.Click(kWindow + "LinkSocialPopup/CloseBtn"));
  EXPECT_FALSE(Shown(kWindow + "LinkSocialPopup"));
  // Closing the popup also drops the chosen account type, so no pending choice is left behind.
  EXPECT_EQ(option->SelectLinkSocialType, NT::AuthType_None);

  NetworkManager::Instance()->SocialAuthType = NT::AuthType_Google;
  // A trip to the Game tab and back makes the sign-in tab draw itself for the new type.
  ASSERT_TRUE(f.Click(kWindow + "GameTab"));
  ASSERT_TRUE(f.Click(kWindow + "AuthTab"));
  EXPECT_TRUE(f.Shows("구글로 로그인중"));
  EXPECT_TRUE(f.Shows("애플로 로그인"));
  ASSERT_TRUE(f.Click(kAuth + "GoogleLogin"));  // the account in use offers nothing
  EXPECT_FALSE(Shown(kWindow + "SocialLoginPopup"));
  ASSERT_TRUE(f.Click(kAuth + "AppleLogin"));
  EXPECT_TRUE(Shown(kWindow + "SocialLoginPopup"));
  EXPECT_FALSE(Shown(kWindow + "LinkSocialPopup"));
  // Pressing Apple only asks. The sign-out and the single reboot follow the OK button.
  EXPECT_EQ(f.reboots, 0);
  ASSERT_TRUE(f.Click(kWindow + "SocialLoginPopup/OkBtn"));
  EXPECT_EQ(f.reboots, 1);
  EXPECT_EQ(SocialManager::Instance()->SocialType(), eSocialPlatform::None);
}

// Result 0 reports success and 3 an account that already has game data; 9 stands for the codes
// without a text of their own, which show the number.
std::vector<uint8_t> GuestLinkFrame(int32_t result) {
  return loopback::FrameOf(BuildMessage<NT::S2C_Guest_Link>(
      [&](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Guest_Link(b, result); }));
}

TEST_F(Options, GuestLinkResultsReachTheOpenPopupOnly) {
  GameOption* option = Open();
  ASSERT_TRUE(option);
  size_t replies = 0;
  for (auto [result, text] : std::initializer_list<std::pair<int32_t, const char*>>{
           {3, "이미 게임 정보가 있는 계정과는 연동이 불가능합니다."},
           {9, "계정연동 실패 - [9]"},
           {0, "계정연동이 정상적으로 처리되었습니다."}}) {
    SCOPED_TRACE(result);
    // Pushed without a request, so the popup has to react to the message alone.
    lobby.Push(GuestLinkFrame(result));
    // The wait counts all results handled since the start, so the number grows with every push,
    // including the one after the loop.
    ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Guest_Link>(), ++replies));
    EXPECT_TRUE(Shown(kWindow + "MessagePopup"));
    EXPECT_TRUE(f.Shows(text));
    // Confirming closes the message and lifts the touch block, which leaves the window ready for
    // the next round.
    ASSERT_TRUE(f.Click(kWindow + "MessagePopup/OkBtn"));
    EXPECT_FALSE(Shown(kWindow + "MessagePopup"));
    EXPECT_FALSE(Shown(kWindow + "TouchBlock"));
  }
  ASSERT_TRUE(f.Click(kWindow + "CloseBtn"));
  lobby.Push(GuestLinkFrame(3));
  ASSERT_TRUE(f.WaitHandled(MessageId<NT::S2C_Guest_Link>(), ++replies));
  // One more frame gives a wrongly opened message the chance to appear before the test looks for
  // it.
  f.world.Step();
  EXPECT_FALSE(option->MessagePopup->ActiveSelf());
  EXPECT_FALSE(f.Shows("이미 게임 정보가 있는 계정과는"));
}

}  // namespace
}  // namespace tavoril
