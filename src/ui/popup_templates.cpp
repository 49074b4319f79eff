// The frame's popup templates. Child names are the ones the popups bind.
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "ui/common_popup.h"
#include "ui/system_popup.h"
#include "ui/ticker.h"

namespace tavoril {

namespace {
using namespace engine::ui;

// A full-screen root whose dimmed background takes the pointer, so nothing under it is touched,
// with a window in the middle.
engine::Object* PopupRoot(engine::Object* parent, const char* name, engine::Object*& window) {
  engine::Object* root = MakeStretchedPanel(parent, name);
  Image& dim = *root->AddComponent<Image>();
  dim.color = {0, 0, 0, 0.5f};
  window = MakePanel(root, "Window");
  RectOf(*window).sizeDelta = {900, 600};
  window->AddComponent<Image>();
  return root;
}

// The opening animation's easing: a quick rise with a small overshoot.
engine::anim::AnimationCurve OpeningCurve() {
  return engine::anim::AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.05f, 0, 0}, {1, 1, 0, 0}});
}

engine::Object* BuildCommonPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "CommonPopup", window);
  auto* popup = root->AddComponent<CommonPopup>();
  popup->curve = OpeningCurve();
  popup->Title = MakeText(window, "Title").GetHandle<Text>();
  popup->Msg = MakeText(window, "Msg").GetHandle<Text>();
  popup->btn_1_ok = MakeButton(window, "btn_1_ok").GetHandle<Button>();
  popup->btn_2_ok = MakeButton(window, "btn_2_ok").GetHandle<Button>();
  popup->btn_2_cancel = MakeButton(window, "btn_2_cancel").GetHandle<Button>();
  popup->CloseBtn = MakeButton(window, "CloseBtn").GetHandle<Button>();
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{popup->CloseBtn, {}, {}, {}};
  return root;
}
REGISTER_TEMPLATE(CommonPopup::kTemplate, BuildCommonPopup);

engine::Object* BuildSystemPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "SystemPopup", window);
  auto* popup = root->AddComponent<SystemPopup>();
  popup->SystemText = MakeText(window, "SystemText").GetHandle<Text>();
  // Its one button closes it, so the object goes with the message.
  Button& ok = MakeButton(window, "OkBtn", "확인");
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{ok.GetHandle<Button>(), {}, {}, {}};
  return root;
}
REGISTER_TEMPLATE(SystemPopup::kTemplate, BuildSystemPopup);

engine::Object* BuildTicker(engine::Object* parent) {
  engine::Object* root = MakePanel(parent, "Ticker");
  RectOf(*root).sizeDelta = {900, 100};
  Image& bg = *root->AddComponent<Image>();
  bg.raycastTarget = false;  // a notice, never in the way of a touch
  auto* ticker = root->AddComponent<Ticker>();
  ticker->text = MakeText(root, "text").GetHandle<Text>();
  return root;
}
REGISTER_TEMPLATE("UI/Ticker", BuildTicker);

}  // namespace
}  // namespace tavoril
