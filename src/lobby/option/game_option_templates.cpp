// "UI/GameOption": the three tabs with their panels, the toggle groups, the volume rows, the
// sign-in rows and the boxes over the popup. Child names are the ones the popup binds; the layout
// and the web addresses are this client's own.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/option/game_option.h"
#include "ui/widget/template_parts.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using template_parts::H;
using template_parts::Label;
using template_parts::Place;
using template_parts::Shape;

constexpr const char* kTermsURL = "https://127.0.0.1/terms";
constexpr const char* kPrivacyURL = "https://127.0.0.1/privacy";

using Handler = void (GameOption::*)();
using IndexHandler = void (GameOption::*)(int);

// Buttons made here start at 240 by 80; callers that need another size place the returned button
// again.
ui::Button& Action(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                   GameOption* option, Handler op) {
  return template_parts::Bound(parent, name, std::move(label), at, {240, 80}, *option, op);
}

engine::Handle<engine::Object> Panel(engine::Object* parent, std::string_view name, engine::Vec2 at,
                                     engine::Vec2 size) {
  return Place(ui::MakePanel(parent, name), at, size)->GetHandle();
}

// One group of toggles in a row, each telling its index to the handler; none on until the popup
// sets the group.
GameOption::Toggles ToggleRow(engine::Object* parent, std::string_view name, float y,
                              std::initializer_list<const char*> labels, GameOption* option, IndexHandler op) {
  engine::Object* row = Place(ui::MakePanel(parent, name), {0, y}, {900, 90});
  Label(row, "Title", {-330, 0}, {200, 50}).SetText(std::string(name));
  auto* group = row->AddComponent<ui::ToggleGroup>();
  GameOption::Toggles toggles;
  int index = 0;
  for (const char* text : labels) {
    auto& toggle = ui::MakeToggle(row, "Toggle" + std::to_string(index));
    // Toggles stand 180 apart with a width of 160: three of them lie at -80, 100 and 280, the last
    // ending at 360, inside the row's half width of 450.
    Place(&toggle.GetObject(), {-80.0f + 180.0f * static_cast<float>(index), 0}, {160, 80});
    Label(&toggle.GetObject(), "Label", {0, 0}, {160, 50}).SetText(text);
    toggle.SetGroup(group);
    // Captures a handle, so an event after the popup is gone calls nothing, and index by value,
    // because the loop variable goes on counting. The bool is ignored: events for going on and off
    // both reach the handler, and TakeToggle reads the state itself.
    toggle.onValueChanged.AddListener([h = option->GetHandle<GameOption>(), op, index](bool) {
      if (auto* o = h.get()) (o->*op)(index);
    });
    // The position in this list must equal the captured index, by which TakeToggle finds the
    // toggle again.
    toggles.push_back(H(toggle));
    ++index;
  }
  return toggles;
}

// The handlers reach the slider, number and steps through the VolumeControl returned here, so it
// has to be stored in the field that those handlers pass on.
GameOption::VolumeControl VolumeRow(engine::Object* parent, std::string_view name, float y, GameOption* option,
                                    Handler speaker, Handler changed) {
  engine::Object* row = Place(ui::MakePanel(parent, name), {0, y}, {900, 90});
  GameOption::VolumeControl control;
  auto& button = Action(row, "Speaker", "", {-330, 0}, option, speaker);
  Place(&button.GetObject(), {-330, 0}, {90, 90});
  engine::Object* steps = Place(ui::MakePanel(&button.GetObject(), "SpeakerSteps"), {0, 0}, {90, 90});
  // DrawVolume picks among indexes 0 to 2, so three steps are needed, from low to high; names
  // count from 1, so Step1 is index 0. They stay hidden until the first drawing.
  for (int i = 0; i < 3; ++i) {
    engine::Object* step = &Shape(steps, "Step" + std::to_string(i + 1), {0, 0}, {80, 80}).GetObject();
    step->SetActive(false);
    control.SpeakerSteps.push_back(step->GetHandle());
  }
  auto& slider = ui::MakeSlider(row, "Slider");
  Place(&slider.GetObject(), {50, 0}, {500, 40});
  // Drops the float, since OnVolumeSlider reads the value from the stored control. That handle is
  // still null in the popup while the row is being built, so an early event ends there.
  slider.onValueChanged.AddListener([h = option->GetHandle<GameOption>(), changed](float) {
    if (auto* o = h.get()) (o->*changed)();
  });
  control.slider = H(slider);
  control.value = H(Label(row, "Value", {380, 0}, {100, 50}));
  return control;
}

// The caption is left empty and the check hidden, since both depend on the current login;
// DrawSignIn sets them through the returned handles.
GameOption::SignInRow SignIn(engine::Object* parent, std::string_view name, float y, GameOption* option,
                             Handler op) {
  auto& button = Action(parent, name, "", {0, y}, option, op);
  Place(&button.GetObject(), {0, y}, {600, 90});
  GameOption::SignInRow row;
  row.text = H(*button.Label());
  engine::Object* check = &Shape(&button.GetObject(), "Check", {260, 0}, {50, 50}).GetObject();
  check->SetActive(false);
  row.check = check->GetHandle();
  return row;
}

// A box over the popup with its text and its buttons.
engine::Handle<engine::Object> Box(engine::Object* parent, std::string_view name, const char* text, GameOption* option,
                                   Handler ok, Handler close, engine::Handle<ui::Text>* textOut = nullptr) {
  engine::Object* box = Place(ui::MakePanel(parent, name), {0, 0}, {800, 500});
  box->AddComponent<ui::Image>();
  auto& label = Label(box, "Text", {0, 100}, {760, 160});
  label.SetText(text);
  // Asked for only by boxes whose sentence is written at each opening.
  if (textOut) *textOut = H(label);
  // With a close handler the buttons stand side by side, OK from -270 to -30 and cancel from 30 to
  // 270. Without one OK is alone in the middle.
  Action(box, "OkBtn", "확인", {close ? -150.0f : 0.0f, -150}, option, ok);
  if (close) Action(box, "CloseBtn", "취소", {150, -150}, option, close);
  box->SetActive(false);
  return box->GetHandle();
}

// Joins a button in the window with a panel in the body. The panels lie on the same spot, so
// RefreshUI has to show just the selected one.
GameOption::TabButton Tab(engine::Object* window, engine::Object* body, std::string_view name, std::string label,
                          float x, GameOption* option, Handler op) {
  GameOption::TabButton tab;
  auto& button = Action(window, name, std::move(label), {x, 700}, option, op);
  tab.button = H(button);
  tab.image = engine::HandleOf(button.GetObject().GetComponent<ui::Image>());
  tab.text = H(*button.Label());
  tab.panel = Panel(body, std::string(name) + "Panel", {0, 0}, {900, 1200});
  return tab;
}

// Builds the tree and fills the handles that GameOption works with; the player's choices, sign-in
// captions and volumes are drawn later by SetPopup and RefreshUI. The GameOption component must
// exist before the rows, whose listeners take a handle to it.
engine::Object* BuildGameOption(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "GameOption");
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.6f};
  auto* option = root->AddComponent<GameOption>();
  using G = GameOption;
  engine::Object* window = Place(ui::MakePanel(root, "Window"), {0, 0}, {960, 1600});
  window->AddComponent<ui::Image>();
  // Measured from the window's centre, the body reaches from 520 down to -680, which keeps it
  // clear of the tab buttons around 700 and the version label at -760.
  engine::Object* body = Place(ui::MakePanel(window, "Body"), {0, -80}, {900, 1200});
  option->GameTab = Tab(window, body, "GameTab", "게임", -300, option, &G::OnClickGameTab);
  option->PushTab = Tab(window, body, "PushTab", "알림", 0, option, &G::OnClickPushTab);
  option->AuthTab = Tab(window, body, "AuthTab", "계정", 300, option, &G::OnClickAuthTab);
  option->VersionText = H(Label(window, "VersionText", {-300, -760}));

  // Rows are added to the tab's panel, so hiding the panel hides them; Tab must have filled this
  // handle first.
  engine::Object* game = option->GameTab.panel.get();
  option->GameMenu_Toggle_FixedFrame =
      ToggleRow(game, "GameMenu_Toggle_FixedFrame", 450, {"30", "45", "60"}, option, &G::OnClickGameMenu_FixedFrame);
  // ON has to come first: the handlers take index 0 as true.
  option->GameMenu_Toggle_ScreenShake =
      ToggleRow(game, "GameMenu_Toggle_ScreenShake", 330, {"ON", "OFF"}, option, &G::OnClickGameMenu_ScreenShake);
  option->GameMenu_Toggle_ShowFPS =
      ToggleRow(game, "GameMenu_Toggle_ShowFPS", 210, {"ON", "OFF"}, option, &G::OnClickGameMenu_ShowFPS);
  option->GameMenu_EffectSound = VolumeRow(game, "GameMenu_EffectSound", 60, option,
                                           &G::OnClick_Game_EffectSound_Speaker, &G::OnValueChanged_Game_EffectSound);
  option->GameMenu_BGMSound = VolumeRow(game, "GameMenu_BGMSound", -60, option, &G::OnClick_Game_BGMSound_Speaker,
                                        &G::OnValueChanged_Game_BGMSound);

  engine::Object* push = option->PushTab.panel.get();
  // Keeps a row's name, the member that receives its toggles and its handler together, since a
  // mix-up would make one switch edit another's option.
  struct PushRow {
    const char* name;
    G::Toggles G::*toggles;
    IndexHandler op;
  };
  float y = 450;
  for (const PushRow& r : {PushRow{"PushMenu_Toggle_AllPush", &G::PushMenu_Toggle_AllPush, &G::OnClickPushMenu_AllPush},
                           PushRow{"PushMenu_Toggle_EventPush", &G::PushMenu_Toggle_EventPush,
                                   &G::OnClickPushMenu_EventPush},
                           PushRow{"PushMenu_Toggle_NightPush", &G::PushMenu_Toggle_NightPush,
                                   &G::OnClickPushMenu_NightPush},
                           PushRow{"PushMenu_Toggle_GamePush", &G::PushMenu_Toggle_GamePush, &G::OnClickPushMenu_GamePush},
                           PushRow{"PushMenu_Toggle_CardPackUnlockPush", &G::PushMenu_Toggle_CardPackUnlockPush,
                                   &G::OnClickPushMenu_CardPackUnlockPush},
                           PushRow{"PushMenu_Toggle_SeasonPush", &G::PushMenu_Toggle_SeasonPush,
                                   &G::OnClickPushMenu_SeasonPush},
                           PushRow{"PushMenu_Toggle_DailyGiftPush", &G::PushMenu_Toggle_DailyGiftPush,
                                   &G::OnClickPushMenu_DailyGiftPush}}) {
    option->*r.toggles = ToggleRow(push, r.name, y, {"ON", "OFF"}, option, r.op);
    y -= 120;
  }

  engine::Object* auth = option->AuthTab.panel.get();
  option->GoogleLogin = SignIn(auth, "GoogleLogin", 450, option, &G::OnClickGoogleLogin);
  option->AppleLogin = SignIn(auth, "AppleLogin", 340, option, &G::OnClickAppleLogin);
  option->FacebookLogin = SignIn(auth, "FacebookLogin", 230, option, &G::OnClickFacebookLogin);
  option->TwitterLogin = SignIn(auth, "TwitterLogin", 120, option, &G::OnClickTwitterLogin);
  option->GuestLogin = SignIn(auth, "GuestLogin", 10, option, &G::OnClickGuestLogin);
  option->UserIDText = H(Label(auth, "UserIDText", {-100, -120}, {500, 50}));
  Action(auth, "CopyUIDBtn", "복사", {300, -120}, option, &G::OnClickCopyUID);
  Action(auth, "RequestCodeBtn", "코드 발급", {-300, -250}, option, &G::OnClickRequestCode);
  Action(auth, "LogoutBtn", "로그아웃", {0, -250}, option, &G::OnClickAuthMenu_Logout);
  Action(auth, "LeaveBtn", "회원 탈퇴", {300, -250}, option, &G::OnClickLeave);
  for (auto [name, url, x] : {std::tuple{"TermsBtn", kTermsURL, -150.0f}, std::tuple{"PrivacyBtn", kPrivacyURL, 150.0f}}) {
    // Comparing with a string_view compares the characters; two const char pointers would compare
    // addresses.
    auto& button = ui::MakeButton(auth, name, name == std::string_view("TermsBtn") ? "이용약관" : "개인정보");
    Place(&button.GetObject(), {x, -380}, {240, 80});
    // OnClickOpenWebURL takes an argument, which Action's handler type does not allow, so the
    // listener is written out. It owns its copy of the address.
    button.onClick.AddListener([h = option->GetHandle<GameOption>(), link = std::string(url)] {
      if (auto* o = h.get()) o->OnClickOpenWebURL(link);
    });
  }

  // Created after the tabs and before the boxes, which places it between them in the window's
  // child order. Opening a box switches it on.
  auto& block = ui::MakeImage(window, "TouchBlock");
  block.color = {0, 0, 0, 0.5f};
  block.GetObject().SetActive(false);
  option->TouchBlock = H(block);
  option->LogoutPopup = Box(window, "LogoutPopup", "로그아웃 하시겠습니까?", option, &G::OnClickLogoutPopup_Ok,
                            &G::OnClickLogoutPopup_Close);
  option->SocialLoginPopup = Box(window, "SocialLoginPopup", "다른 계정으로 로그인하려면 로그아웃합니다.\n계속 진행하시겠습니까?",
                                 option, &G::OnClickSocialLoginPopup_Ok, &G::OnClickSocialLoginPopup_Close);
  option->LinkSocialPopup = Box(window, "LinkSocialPopup", "", option, &G::OnClickLinkSocialPopup_Ok,
                                &G::OnClickLinkSocialPopup_Close, &option->LinkSocialDesc);
  // No close handler, so the box has a single button; ShowMessage supplies the text.
  option->MessagePopup =
      Box(window, "MessagePopup", "", option, &G::OnClickMessagePopup_Ok, nullptr, &option->MessagePopupText);
  option->LeavePopup = Box(window, "LeavePopup", "고객센터로 문의해주세요.", option, &G::OnClickLeavePopup_Ok,
                           &G::OnClickLeavePopup_Close);
  // Made with Panel, which unlike Box does not switch its object off; SetPopup hides both through
  // CloseAllPopup.
  option->RequestCodePopup = Panel(window, "RequestCodePopup", {0, 0}, {800, 500});
  option->InputCodePopup = Panel(window, "InputCodePopup", {0, 0}, {800, 500});
  auto& code1 = ui::MakeInputField(option->InputCodePopup.get(), "CodeInputField1");
  auto& code2 = ui::MakeInputField(option->InputCodePopup.get(), "CodeInputField2");
  option->CodeInputField1 = H(code1);
  option->CodeInputField2 = H(code2);

  auto& close = ui::MakeButton(window, "CloseBtn", "X");
  Place(&close.GetObject(), {430, 750}, {80, 80});
  // No listener is added to the close button here; UIPopupBase receives it through this struct.
  option->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{H(close), {}, {}, {}};
  return root;
}
// The name must be the path that ShowGameOptionUI asks for, which is built from kTemplateName.
REGISTER_TEMPLATE("UI/GameOption", BuildGameOption);

}  // namespace
}  // namespace tavoril
