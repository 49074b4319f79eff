// The frame's popup templates. Child names are the ones the popups bind.
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/reward_popup.h"
#include "ui/popup/system_popup.h"
#include "ui/popup/ticker.h"

namespace tavoril {

namespace {
using namespace engine::ui;

// A full-screen root whose dimmed background takes the pointer, so nothing under it is touched,
// with a window in the middle. A root that sizes itself to the screen is not stretched.
engine::Object* PopupRoot(engine::Object* parent, const char* name, engine::Object*& window,
                          bool stretched = true) {
  engine::Object* root = stretched ? MakeStretchedPanel(parent, name) : MakePanel(parent, name);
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

template <typename T>
T& Placed(T& node, engine::Vec2 at) {
  RectOf(node.GetObject()).SetAnchoredPosition(at);
  return node;
}

engine::Object* BuildCommonPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, "CommonPopup", window);
  auto* popup = root->AddComponent<CommonPopup>();
  popup->curve = OpeningCurve();
  // Placed apart, so that a finger reaches each button and none covers another.
  popup->Title = Placed(MakeText(window, "Title"), {0, 220}).GetHandle<Text>();
  popup->Msg = Placed(MakeText(window, "Msg"), {0, 40}).GetHandle<Text>();
  popup->btn_1_ok = Placed(MakeButton(window, "btn_1_ok"), {0, -200}).GetHandle<Button>();
  popup->btn_2_ok = Placed(MakeButton(window, "btn_2_ok"), {-160, -200}).GetHandle<Button>();
  popup->btn_2_cancel = Placed(MakeButton(window, "btn_2_cancel"), {160, -200}).GetHandle<Button>();
  Button& close = Placed(MakeButton(window, "CloseBtn"), {390, 240});
  RectOf(close.GetObject()).sizeDelta = {80, 80};
  popup->CloseBtn = close.GetHandle<Button>();
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{popup->CloseBtn, {}, {}, {}};
  return root;
}
REGISTER_TEMPLATE(CommonPopup::kTemplate, BuildCommonPopup);

// A popup of one text and one button that closes it.
template <typename T>
engine::Object* OneTextPopup(engine::Object* parent, const char* name, bool stretched,
                             engine::Handle<Text> T::*text, const char* textName, const char* buttonName) {
  engine::Object* window = nullptr;
  engine::Object* root = PopupRoot(parent, name, window, stretched);
  auto* popup = root->AddComponent<T>();
  popup->*text = MakeText(window, textName).GetHandle<Text>();
  Button& close = MakeButton(window, buttonName, "확인");
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<Button>(), {}, {}, {}};
  return root;
}

// Its one button closes it, so the object goes with the message.
engine::Object* BuildSystemPopup(engine::Object* parent) {
  return OneTextPopup(parent, "SystemPopup", true, &SystemPopup::SystemText, "SystemText", "OkBtn");
}
REGISTER_TEMPLATE(SystemPopup::kTemplate, BuildSystemPopup);

engine::Object* BuildRewardPopup(engine::Object* parent) {
  return OneTextPopup(parent, "RewardPopup", false, &RewardPopup::text, "text", "CloseBtn");
}
REGISTER_TEMPLATE(RewardPopup::kTemplate, BuildRewardPopup);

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
