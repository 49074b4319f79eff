/*
 * Runs the options popup on its own copy of the player's options. SetPopup loads the copy,
 * RefreshUI draws the shown tab from it, the click and slider handlers write edits back, and
 * OnClick_Close hands it to UserInfoManager and drops it. Drawing moves the same toggles and
 * sliders as the player does, so the handlers compare each event with the recorded index or stored
 * volume to tell an edit from an echo. Linking and signing out first open a confirmation box,
 * whose OK button calls SocialManager.
 */
#include "lobby/option/game_option.h"

#include <cmath>
#include <cstdlib>

#include "app/app_root.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "engine/core/platform.h"
#include "engine/ui/screen.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/net_hooks.h"
#include "net/net_utils.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "net/social_manager.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetText;

namespace NT = NetworkTavoril;

namespace {

constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
constexpr engine::Color kLabelOn = Rgb(0xFF, 0xFF, 0xFF);
constexpr engine::Color kLabelOff = Rgb(0x81, 0x81, 0x81);
constexpr engine::Color kTabOn = Rgb(0xFF, 0xFF, 0xFF);
constexpr engine::Color kTabOff = Rgb(0xBF, 0xCA, 0xDC);

void ColourLabel(const engine::ui::Toggle& toggle) {
  if (auto* label = toggle.GetObject().GetComponentInChildren<engine::ui::Text>(true))
    label->color = toggle.IsOn() ? kLabelOn : kLabelOff;
}

void ApplyEffectVolume(int32_t volume) { SoundManager::Instance()->SetEffectSoundVolume(volume); }
void ApplyBGMVolume(int32_t volume) { SoundManager::Instance()->SetBGMSoundVolume(volume); }

// The guest-link reply tells the screen manager, which passes it to the open popup.
const bool registered = PacketHandler::AddRegistrar([](PacketTable&) {
  NetHooks::OnRecvGuestLinkResult = [](int32_t result) { LobbyScreens::Instance().OnRecvGuestLinkResult(result); };
});

// Captions of a sign-in row: its platform is in use, a guest could link to it, or the player is
// signed in some other way.
struct SignInTexts {
  const char* current;
  const char* link;
  const char* other;
};

}  // namespace

// Returns null when no popup came up; otherwise SetPopup has already run, so each showing starts
// from freshly read options.
GameOption* GameOption::ShowGameOptionUI() {
  auto* popup = UIPopupBase::ShowPopup<GameOption>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

// Moves on whenever the next rate is at least as near: 50 is 20 from 30 and 5 from 45, so best
// becomes 1, and 60 at distance 10 does not replace it. A stored 120 gives 2.
int GameOption::FrameRateIndex(int32_t fps) {
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(fps - kFrameRates[i]) <= std::abs(fps - kFrameRates[best])) best = i;
  return best;
}

// The options must be loaded and the tab set before RefreshUI, which draws from both. The labels
// are coloured here because later only a toggle event recolours them.
void GameOption::SetPopup() {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  CloseAllPopup();
  for (Toggles* group : {&GameMenu_Toggle_FixedFrame, &GameMenu_Toggle_ScreenShake, &GameMenu_Toggle_ShowFPS,
                         &PushMenu_Toggle_AllPush, &PushMenu_Toggle_EventPush, &PushMenu_Toggle_NightPush,
                         &PushMenu_Toggle_GamePush, &PushMenu_Toggle_CardPackUnlockPush, &PushMenu_Toggle_SeasonPush,
                         &PushMenu_Toggle_DailyGiftPush})
    for (const auto& toggle : *group)
      if (toggle) ColourLabel(*toggle);
  CurrentOptionInfo = UserInfoManager::Instance()->GetUserGameOptionInfo();
  // Set directly, because SelectTab returns early when the popup was last closed on this tab, and
  // the redraw is needed in any case.
  CurrentSelectTab = GameOptionTab::Game;
  RefreshUI();
  IsShow = true;
}

// Fills only the controls of the shown tab; another tab is filled when SelectTab comes to it.
// Without loaded options the tab buttons, panels and version are still drawn.
void GameOption::RefreshUI() {
  for (auto [tab, which] : {std::pair{&GameTab, GameOptionTab::Game}, std::pair{&PushTab, GameOptionTab::Push},
                            std::pair{&AuthTab, GameOptionTab::Auth}}) {
    const bool selected = CurrentSelectTab == which;
    lobby_ui::SetSprite(tab->image, selected ? "ImageResource/Load/setting_button on"
                                             : "ImageResource/Load/setting_button off");
    if (auto* text = tab->text.get()) text->color = selected ? kTabOn : kTabOff;
  }
  if (CurrentOptionInfo) {
    GameOptionInfo& o = *CurrentOptionInfo;
    switch (CurrentSelectTab) {
      case GameOptionTab::Auth:
        CurrentLoginType = NetworkManager::Instance()->SocialAuthType;
        DrawSignIn();
        break;
      case GameOptionTab::Push:
        // A bool picks the overload that maps true to index 0 and false to 1, the ON and OFF order
        // of the rows in the template.
        SetToggleGroup(PushMenu_Toggle_AllPush, CurrentAllPushIndex, o.Push_All);
        SetToggleGroup(PushMenu_Toggle_EventPush, CurrentEventPushIndex, o.Push_Event);
        SetToggleGroup(PushMenu_Toggle_NightPush, CurrentNightPushIndex, o.Push_Night);
        SetToggleGroup(PushMenu_Toggle_GamePush, CurrentGamePushIndex, o.Push_Game);
        SetToggleGroup(PushMenu_Toggle_CardPackUnlockPush, CurrentCardPackUnlockPushIndex, o.Push_CardPackUnLock);
        SetToggleGroup(PushMenu_Toggle_SeasonPush, CurrentSeasonPushIndex, o.Push_Season);
        SetToggleGroup(PushMenu_Toggle_DailyGiftPush, CurrentDailyGiftPushIndex, o.Push_DailyGift);
        break;
      case GameOptionTab::Game:
        SetToggleGroup(GameMenu_Toggle_FixedFrame, CurrentFixedFrameIndex, FrameRateIndex(o.Game_FixedFrame));
        SetToggleGroup(GameMenu_Toggle_ScreenShake, CurrentScreenShakeIndex, o.Game_ScreenShake);
        SetToggleGroup(GameMenu_Toggle_ShowFPS, CurrentShowFPSIndex, o.Game_ShowFPS);
        DrawVolume(GameMenu_EffectSound, o.Game_EffectSoundVolume, true);
        DrawVolume(GameMenu_BGMSound, o.Game_BGMSoundVolume, true);
        break;
      case GameOptionTab::None:
        break;
    }
  }
  SetShown(GameTab.panel, CurrentSelectTab == GameOptionTab::Game);
  SetShown(PushTab.panel, CurrentSelectTab == GameOptionTab::Push);
  SetShown(AuthTab.panel, CurrentSelectTab == GameOptionTab::Auth);
  SetText(VersionText, StringUtil::Format("Ver {0}", NetworkManager::Instance()->VersionInfo));
}

// The index has to be in place before SetIsOn, because the toggle's listener leads back to the
// click handler: TakeToggle then sees Index == current and refuses the echo. An index outside the
// group changes nothing, so an unset group stays at -1.
void GameOption::SetToggleGroup(Toggles& group, int& current, int index) {
  if (index < 0 || static_cast<size_t>(index) >= group.size()) return;
  current = index;
  if (auto* toggle = group[static_cast<size_t>(index)].get()) toggle->SetIsOn(true);
}

// Filters toggle events for the click handlers. With current 0 on the shown Push tab, toggle 1
// going on gives true, while toggle 0 going off gives false because of its index.
bool GameOption::TakeToggle(const Toggles& group, int current, int Index, GameOptionTab tab, bool onlyWhenOn) const {
  const bool inGroup = Index >= 0 && static_cast<size_t>(Index) < group.size();
  const engine::ui::Toggle* toggle = inGroup ? group[static_cast<size_t>(Index)].get() : nullptr;
  // Comes before the tests, so that a toggle switched by code or going off gets its new colour
  // even when the event is refused.
  if (toggle) ColourLabel(*toggle);
  // -1 marks a group that SetToggleGroup has not filled yet. Past this line Index is within the
  // group and CurrentOptionInfo is set, which the handlers rely on when they index and
  // dereference.
  if (!toggle || !CurrentOptionInfo || CurrentSelectTab != tab || current == -1 || Index == current) return false;
  return !onlyWhenOn || toggle->IsOn();
}

// ---- tabs

void GameOption::SelectTab(GameOptionTab tab) {
  if (CurrentSelectTab == tab) return;
  CurrentSelectTab = tab;
  RefreshUI();
}

void GameOption::OnClickGameTab() { SelectTab(GameOptionTab::Game); }
void GameOption::OnClickPushTab() { SelectTab(GameOptionTab::Push); }
void GameOption::OnClickAuthTab() { SelectTab(GameOptionTab::Auth); }

// ---- toggles

void GameOption::OnClickGameMenu_FixedFrame(int Index) {
  if (!TakeToggle(GameMenu_Toggle_FixedFrame, CurrentFixedFrameIndex, Index, GameOptionTab::Game, false)) return;
  CurrentFixedFrameIndex = Index;
  // TakeToggle bounds Index by the size of the group, so the group must not have more toggles than
  // kFrameRates has rates; Index 1 stores 45.
  CurrentOptionInfo->Game_FixedFrame = kFrameRates[Index];
  TavorilApp::Instance().SetFrameRate(CurrentOptionInfo->Game_FixedFrame);
}

void GameOption::OnClickGameMenu_ScreenShake(int Index) {
  if (!TakeToggle(GameMenu_Toggle_ScreenShake, CurrentScreenShakeIndex, Index, GameOptionTab::Game, false)) return;
  CurrentScreenShakeIndex = Index;
  CurrentOptionInfo->Game_ScreenShake = Index == 0;
}

void GameOption::OnClickGameMenu_ShowFPS(int Index) {
  if (!TakeToggle(GameMenu_Toggle_ShowFPS, CurrentShowFPSIndex, Index, GameOptionTab::Game, false)) return;
  CurrentShowFPSIndex = Index;
  CurrentOptionInfo->Game_ShowFPS = Index == 0;
  AppRoot::ShowFrameLog = CurrentOptionInfo->Game_ShowFPS;
}

// Master switch for the event and night notices. With Index 1 all three options become false and
// both groups move to OFF. Switching one of the two later does not change Push_All.
void GameOption::OnClickPushMenu_AllPush(int Index) {
  if (!TakeToggle(PushMenu_Toggle_AllPush, CurrentAllPushIndex, Index, GameOptionTab::Push, true)) return;
  CurrentAllPushIndex = Index;
  GameOptionInfo& o = *CurrentOptionInfo;
  o.Push_All = o.Push_Event = o.Push_Night = Index == 0;
  SetToggleGroup(PushMenu_Toggle_EventPush, CurrentEventPushIndex, o.Push_All);
  SetToggleGroup(PushMenu_Toggle_NightPush, CurrentNightPushIndex, o.Push_All);
}

void GameOption::OnClickPushMenu_GamePush(int Index) {
  if (!TakeToggle(PushMenu_Toggle_GamePush, CurrentGamePushIndex, Index, GameOptionTab::Push, true)) return;
  CurrentGamePushIndex = Index;
  GameOptionInfo& o = *CurrentOptionInfo;
  o.Push_Game = o.Push_CardPackUnLock = o.Push_Season = o.Push_DailyGift = Index == 0;
  SetToggleGroup(PushMenu_Toggle_CardPackUnlockPush, CurrentCardPackUnlockPushIndex, o.Push_Game);
  SetToggleGroup(PushMenu_Toggle_SeasonPush, CurrentSeasonPushIndex, o.Push_Game);
  SetToggleGroup(PushMenu_Toggle_DailyGiftPush, CurrentDailyGiftPushIndex, o.Push_Game);
}

// Shared by the five switches that follow a master. The toggles, the index and the member pointer
// passed in must belong to the same option.
void GameOption::SinglePush(const Toggles& group, int& current, bool GameOptionInfo::*value, int Index) {
  if (!TakeToggle(group, current, Index, GameOptionTab::Push, true)) return;
  current = Index;
  (*CurrentOptionInfo).*value = Index == 0;
}

void GameOption::OnClickPushMenu_EventPush(int Index) {
  SinglePush(PushMenu_Toggle_EventPush, CurrentEventPushIndex, &GameOptionInfo::Push_Event, Index);
}
void GameOption::OnClickPushMenu_NightPush(int Index) {
  SinglePush(PushMenu_Toggle_NightPush, CurrentNightPushIndex, &GameOptionInfo::Push_Night, Index);
}
void GameOption::OnClickPushMenu_CardPackUnlockPush(int Index) {
  SinglePush(PushMenu_Toggle_CardPackUnlockPush, CurrentCardPackUnlockPushIndex, &GameOptionInfo::Push_CardPackUnLock,
             Index);
}
void GameOption::OnClickPushMenu_SeasonPush(int Index) {
  SinglePush(PushMenu_Toggle_SeasonPush, CurrentSeasonPushIndex, &GameOptionInfo::Push_Season, Index);
}
void GameOption::OnClickPushMenu_DailyGiftPush(int Index) {
  SinglePush(PushMenu_Toggle_DailyGiftPush, CurrentDailyGiftPushIndex, &GameOptionInfo::Push_DailyGift, Index);
}

// ---- volumes

void GameOption::DrawVolume(VolumeControl& control, int32_t volume, bool moveSlider) {
  // Picks the speaker picture: 1 to 32 gives step 0, 33 to 66 step 1, above that step 2, so 50
  // shows step 1. At zero or below the index equals the list's size, which no step has, and all
  // are hidden.
  const size_t shown = volume <= 0 ? control.SpeakerSteps.size() : volume <= 32 ? 0 : volume <= 66 ? 1 : 2;
  for (size_t i = 0; i < control.SpeakerSteps.size(); ++i) SetShown(control.SpeakerSteps[i], i == shown);
  // Off while the player drags: writing the whole percentage back would shift the slider, for
  // example from 0.507 to 0.50.
  if (moveSlider)
    if (auto* slider = control.slider.get()) slider->SetValue(static_cast<float>(volume) / 100.0f);
  SetText(control.value, std::to_string(volume));
}

// Mutes and nothing more: the old volume is not kept, and a press at 0 is ignored, so the slider
// is the way back up.
void GameOption::OnSpeaker(VolumeControl& control, int32_t GameOptionInfo::*volume, void (*apply)(int32_t)) {
  if (CurrentSelectTab != GameOptionTab::Game || !CurrentOptionInfo || (*CurrentOptionInfo).*volume <= 0) return;
  (*CurrentOptionInfo).*volume = 0;
  // The option is already 0 when the slider moves, so the slider's own event finds an equal value
  // in OnVolumeSlider and ends there.
  DrawVolume(control, 0, true);
  apply(0);
}

void GameOption::OnVolumeSlider(VolumeControl& control, int32_t GameOptionInfo::*volume, void (*apply)(int32_t)) {
  auto* slider = control.slider.get();
  if (CurrentSelectTab != GameOptionTab::Game || !CurrentOptionInfo || !slider) return;
  // DrawVolume sets the slider in hundredths, and the cast cuts off what is left of a percent:
  // 0.507 becomes 50.
  const auto value = static_cast<int32_t>(slider->Value() * 100);
  if (value == (*CurrentOptionInfo).*volume) return;
  (*CurrentOptionInfo).*volume = value;
  DrawVolume(control, value, false);
  apply(value);
}

void GameOption::OnClick_Game_EffectSound_Speaker() {
  OnSpeaker(GameMenu_EffectSound, &GameOptionInfo::Game_EffectSoundVolume, ApplyEffectVolume);
}
void GameOption::OnValueChanged_Game_EffectSound() {
  OnVolumeSlider(GameMenu_EffectSound, &GameOptionInfo::Game_EffectSoundVolume, ApplyEffectVolume);
}
void GameOption::OnClick_Game_BGMSound_Speaker() {
  OnSpeaker(GameMenu_BGMSound, &GameOptionInfo::Game_BGMSoundVolume, ApplyBGMVolume);
}
void GameOption::OnValueChanged_Game_BGMSound() {
  OnVolumeSlider(GameMenu_BGMSound, &GameOptionInfo::Game_BGMSoundVolume, ApplyBGMVolume);
}

// ---- sign-in

void GameOption::DrawSignIn() {
  struct Row {
    SignInRow* row;
    NT::AuthType type;
    SignInTexts texts;
  };
  const bool guest = CurrentLoginType == NT::AuthType_Guest;
  for (const Row& r : {Row{&GoogleLogin, NT::AuthType_Google, {"구글로 로그인중", "구글로 연동", "구글로 로그인"}},
                       Row{&AppleLogin, NT::AuthType_Apple, {"애플로 로그인중", "애플로 연동", "애플로 로그인"}},
                       Row{&FacebookLogin, NT::AuthType_Facebook,
                           {"페이스북으로 로그인중", "페이스북으로 연동", "페이스북으로 로그인"}},
                       Row{&TwitterLogin, NT::AuthType_Twitter, {"트위터로 로그인중", "트위터로 연동", "트위터로 로그인"}},
                       Row{&GuestLogin, NT::AuthType_Guest, {"게스트로 로그인중", "게스트로 로그인", "게스트로 로그인"}}}) {
    const bool current = CurrentLoginType == r.type;
    // The test for current comes first, or a guest's own row would get the link caption. For a
    // guest the Google row offers linking; for a player signed in with Apple it offers a sign-in.
    SetText(r.row->text, current ? r.texts.current : guest ? r.texts.link : r.texts.other);
    SetShown(r.row->check, current);
  }
  SetText(UserIDText, UserInfoManager::Instance()->UserUID);
}

// Decides what a click on a platform row offers: a guest may link, a player signed in elsewhere
// gets the change box, and the current platform or no login does nothing.
void GameOption::OfferSocial(NT::AuthType type) {
  if (CurrentSelectTab != GameOptionTab::Auth || CurrentLoginType == NT::AuthType_None || CurrentLoginType == type)
    return;
  if (CurrentLoginType == NT::AuthType_Guest) {
    // Stored before the box opens, because ShowGameOptionPopup chooses its text by this value.
    SelectLinkSocialType = type;
    ShowGameOptionPopup(GameOptionPopupType::LinkSocial);
  } else {
    SelectLinkSocialType = NT::AuthType_None;
    ShowGameOptionPopup(GameOptionPopupType::ChangeSocial);
  }
}

void GameOption::OnClickGoogleLogin() { OfferSocial(NT::AuthType_Google); }
void GameOption::OnClickAppleLogin() { OfferSocial(NT::AuthType_Apple); }

void GameOption::OnClickGuestLogin() {
  if (CurrentSelectTab != GameOptionTab::Auth || CurrentLoginType == NT::AuthType_None ||
      CurrentLoginType == NT::AuthType_Guest)
    return;
  ShowGameOptionPopup(GameOptionPopupType::ChangeSocial);
}

void GameOption::OnClickRequestCode() {
  if (CurrentSelectTab == GameOptionTab::Auth) PopupManager::Instance().ShowTicker("준비중입니다.");
}

void GameOption::OnClickCopyUID() {
  const auto* text = UserIDText.get();
  if (!text || text->GetText().empty()) return;
  ClipboardExtension::CopyToClipboard(text->GetText());
  PopupManager::Instance().ShowTicker("Copy To Clipboard Complete");
}

void GameOption::OnClickAuthMenu_Logout() {
  if (CurrentSelectTab == GameOptionTab::Auth) ShowGameOptionPopup(GameOptionPopupType::Logout);
}

// This box only points the player to support; both its buttons just close it.
void GameOption::OnClickLeave() {
  if (CurrentSelectTab == GameOptionTab::Auth) ShowGameOptionPopup(GameOptionPopupType::Leave);
}

void GameOption::OnClickOpenWebURL(const std::string& url) {
  if (!url.empty()) engine::Platform::OpenURL(url);
}

// ---- boxes

void GameOption::ShowGameOptionPopup(GameOptionPopupType type) {
  // Keeps these boxes to one at a time. It also hides TouchBlock, so the block must be shown after
  // this call.
  CloseAllPopup();
  engine::Handle<engine::Object> box;
  switch (type) {
    case GameOptionPopupType::Logout:
      box = LogoutPopup;
      break;
    case GameOptionPopupType::LinkSocial:
      box = LinkSocialPopup;
      SetText(LinkSocialDesc,
              SelectLinkSocialType == NT::AuthType_Google ? "Google 계정으로 연동작업을 진행합니다.\n계속 진행하시겠습니까?"
              : SelectLinkSocialType == NT::AuthType_Apple
                  ? "Apple 계정으로 연동작업을 진행합니다.\n계속 진행하시겠습니까?"
              : SelectLinkSocialType == NT::AuthType_Facebook
                  ? "Facebook 계정으로 연동작업을 진행합니다.\n계속 진행하시겠습니까?"
                  : "계정 연동작업을 진행합니다.\n계속 진행하시겠습니까?");
      break;
    case GameOptionPopupType::ChangeSocial:
      box = SocialLoginPopup;
      break;
    case GameOptionPopupType::Leave:
      box = LeavePopup;
      break;
  }
  // An unhandled type or a missing box ends here, before TouchBlock appears; otherwise the block
  // would cover the popup with no box to dismiss it.
  if (!box) return;
  if (auto* block = TouchBlock.get()) block->GetObject().SetActive(true);
  SetShown(box, true);
}

// Leaves SelectLinkSocialType alone, which OnClickLinkSocialPopup_Ok depends on. The code fields
// are emptied, so typed text does not carry over.
void GameOption::CloseAllPopup() {
  for (const auto& box : {LogoutPopup, LinkSocialPopup, SocialLoginPopup, MessagePopup, LeavePopup, RequestCodePopup,
                          InputCodePopup})
    SetShown(box, false);
  for (const auto& field : {CodeInputField1, CodeInputField2})
    if (auto* f = field.get()) f->SetText(std::string());
  if (auto* block = TouchBlock.get()) {
    engine::ui::RectOf(block->GetObject()).sizeDelta = {static_cast<float>(engine::ui::Screen::Width()),
                                                        static_cast<float>(engine::ui::Screen::Height())};
    block->GetObject().SetActive(false);
  }
}

// Used for logging out and for changing account alike: a change is a sign-out and a restart, with
// no target platform passed on.
void GameOption::SignOutAndReboot() {
  CloseAllPopup();
  SocialManager::Instance()->OnSignOut();
  NetHooks::Reboot("signed out from the options");
}

void GameOption::OnClickLogoutPopup_Ok() { SignOutAndReboot(); }
void GameOption::OnClickSocialLoginPopup_Ok() { SignOutAndReboot(); }

void GameOption::OnClickLinkSocialPopup_Ok() {
  CloseAllPopup();
  // CloseAllPopup has kept the chosen platform, which is cleared only after the request has used
  // it. CurrentLoginType does not change here.
  if (CurrentLoginType == NT::AuthType_Guest) SocialManager::Instance()->RequestGuestLinkToSocialPlatform(SelectLinkSocialType);
  SelectLinkSocialType = NT::AuthType_None;
}

void GameOption::OnClickLinkSocialPopup_Close() {
  CloseAllPopup();
  SelectLinkSocialType = NT::AuthType_None;
}

void GameOption::OnClickMessagePopup_Ok() {
  if (auto* block = TouchBlock.get()) block->GetObject().SetActive(false);
  SetShown(MessagePopup, false);
}

void GameOption::ShowMessage(const std::string& Message) {
  // Tested before anything is shown, so no block appears without a message. An open box is not
  // closed first, unlike in ShowGameOptionPopup.
  if (Message.empty() || !MessagePopup) return;
  if (auto* block = TouchBlock.get()) block->GetObject().SetActive(true);
  SetText(MessagePopupText, Message);
  SetShown(MessagePopup, true);
}

// Saves before the copy is dropped and calls the base class last. Without the copy, TakeToggle and
// the volume handlers refuse events that still arrive, and a second close saves nothing.
void GameOption::OnClick_Close() {
  CloseAllPopup();
  IsShow = false;
  if (CurrentOptionInfo) UserInfoManager::Instance()->SaveUserGameOptionInfo(*CurrentOptionInfo);
  CurrentOptionInfo.reset();
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
