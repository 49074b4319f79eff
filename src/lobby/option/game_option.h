#pragma once
// The options popup: the Game tab (frame rate, screen shake, frame-rate label, effect and music
// volumes), the Push tab (seven notification switches) and the Auth tab (how the player is signed
// in, the user id, linking a guest to a social account, sign-out). It edits a copy of the player's
// options; frame rate, label and volumes apply at once, and closing saves what changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "protocol/messages.h"
#include "ui/popup/ui_popup_base.h"
#include "user/game_option_info.h"

namespace tavoril {

enum class GameOptionTab : int32_t { None = 0, Game = 1, Push = 2, Auth = 3 };

// The boxes over the popup.
enum class GameOptionPopupType : int32_t { Logout = 1, LinkSocial = 2, ChangeSocial = 3, Leave = 6 };

class GameOption final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "GameOption";
  static constexpr int32_t kFrameRates[] = {30, 45, 60};

  using Toggles = std::vector<engine::Handle<engine::ui::Toggle>>;

  struct TabButton {
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::ui::Image> image;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::Object> panel;
  };
  struct VolumeControl {
    engine::Handle<engine::ui::Slider> slider;
    engine::Handle<engine::ui::Text> value;
    std::vector<engine::Handle<engine::Object>> SpeakerSteps;
  };
  struct SignInRow {
    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::Object> check;
  };

  TabButton GameTab, PushTab, AuthTab;
  engine::Handle<engine::ui::Text> VersionText;
  Toggles GameMenu_Toggle_FixedFrame, GameMenu_Toggle_ScreenShake, GameMenu_Toggle_ShowFPS;
  Toggles PushMenu_Toggle_AllPush, PushMenu_Toggle_EventPush, PushMenu_Toggle_NightPush, PushMenu_Toggle_GamePush,
      PushMenu_Toggle_CardPackUnlockPush, PushMenu_Toggle_SeasonPush, PushMenu_Toggle_DailyGiftPush;
  VolumeControl GameMenu_EffectSound, GameMenu_BGMSound;
  SignInRow GoogleLogin, AppleLogin, FacebookLogin, TwitterLogin, GuestLogin;
  engine::Handle<engine::ui::Text> UserIDText;
  engine::Handle<engine::ui::Image> TouchBlock;
  engine::Handle<engine::Object> LogoutPopup, SocialLoginPopup, LinkSocialPopup, MessagePopup, LeavePopup;
  engine::Handle<engine::ui::Text> LinkSocialDesc, MessagePopupText;
  // The transfer-code boxes, which no control opens.
  engine::Handle<engine::Object> RequestCodePopup, InputCodePopup;
  engine::Handle<engine::ui::InputField> CodeInputField1, CodeInputField2;

  std::optional<GameOptionInfo> CurrentOptionInfo;
  GameOptionTab CurrentSelectTab = GameOptionTab::None;
  int CurrentFixedFrameIndex = -1, CurrentScreenShakeIndex = -1, CurrentShowFPSIndex = -1;
  int CurrentAllPushIndex = -1, CurrentEventPushIndex = -1, CurrentNightPushIndex = -1, CurrentGamePushIndex = -1,
      CurrentCardPackUnlockPushIndex = -1, CurrentSeasonPushIndex = -1, CurrentDailyGiftPushIndex = -1;
  NetworkTavoril::AuthType CurrentLoginType = NetworkTavoril::AuthType_None;
  NetworkTavoril::AuthType SelectLinkSocialType = NetworkTavoril::AuthType_None;
  bool IsShow = false;

  static GameOption* ShowGameOptionUI();
  // The toggle of a frame rate: the nearest of 30, 45 and 60, 60 on a tie.
  static int FrameRateIndex(int32_t fps);

  void SetPopup();
  void RefreshUI();
  void ShowMessage(const std::string& Message);
  void ShowGameOptionPopup(GameOptionPopupType type);
  void CloseAllPopup();

  void OnClickGameTab();
  void OnClickPushTab();
  void OnClickAuthTab();
  void OnClickGameMenu_FixedFrame(int Index);
  void OnClickGameMenu_ScreenShake(int Index);
  void OnClickGameMenu_ShowFPS(int Index);
  void OnClickPushMenu_AllPush(int Index);
  void OnClickPushMenu_EventPush(int Index);
  void OnClickPushMenu_NightPush(int Index);
  void OnClickPushMenu_GamePush(int Index);
  void OnClickPushMenu_CardPackUnlockPush(int Index);
  void OnClickPushMenu_SeasonPush(int Index);
  void OnClickPushMenu_DailyGiftPush(int Index);
  void OnClick_Game_EffectSound_Speaker();
  void OnValueChanged_Game_EffectSound();
  void OnClick_Game_BGMSound_Speaker();
  void OnValueChanged_Game_BGMSound();
  void OnClickGoogleLogin();
  void OnClickAppleLogin();
  void OnClickFacebookLogin() {}
  void OnClickTwitterLogin() {}
  void OnClickGuestLogin();
  void OnClickRequestCode();
  void OnClickCopyUID();
  void OnClickAuthMenu_Logout();
  void OnClickLeave();
  void OnClickOpenWebURL(const std::string& url);
  void OnClickLogoutPopup_Ok();
  void OnClickLogoutPopup_Close() { CloseAllPopup(); }
  void OnClickSocialLoginPopup_Ok();
  void OnClickSocialLoginPopup_Close() { CloseAllPopup(); }
  void OnClickLinkSocialPopup_Ok();
  void OnClickLinkSocialPopup_Close();
  void OnClickMessagePopup_Ok();
  void OnClickLeavePopup_Ok() { CloseAllPopup(); }
  void OnClickLeavePopup_Close() { CloseAllPopup(); }
  void OnClick_Close() override;

 private:
  void SelectTab(GameOptionTab tab);
  // Records the index, then switches its toggle on.
  static void SetToggleGroup(Toggles& group, int& current, int index);
  static void SetToggleGroup(Toggles& group, int& current, bool on) { SetToggleGroup(group, current, on ? 0 : 1); }
  // Recolours the toggle's label, then whether its change edits the option: its tab is shown,
  // the group is set up, the index is another one of the group (and, when asked, its toggle is on).
  bool TakeToggle(const Toggles& group, int current, int Index, GameOptionTab tab, bool onlyWhenOn) const;
  // A push switch that only changes itself.
  void SinglePush(const Toggles& group, int& current, bool GameOptionInfo::*value, int Index);
  void DrawVolume(VolumeControl& control, int32_t volume, bool moveSlider);
  void OnSpeaker(VolumeControl& control, int32_t GameOptionInfo::*volume, void (*apply)(int32_t));
  void OnVolumeSlider(VolumeControl& control, int32_t GameOptionInfo::*volume, void (*apply)(int32_t));
  void DrawSignIn();
  void OfferSocial(NetworkTavoril::AuthType type);
  void SignOutAndReboot();
};

}  // namespace tavoril
