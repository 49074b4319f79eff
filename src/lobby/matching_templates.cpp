// "UI/Matching_NEW", the matching wait overlay, and "UI/BattleZoneCreatePopup", the matching
// message popup. Child names are the ones the two bind.
#include "app/sound/ui_panel_bgm_sound.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/battle_zone_create_popup.h"
#include "lobby/matching_ui.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_scale.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;

// The matching music of the sample's sound table.
constexpr int32_t kMatchingMusic = 4;
// While the intro tweens play, MatchingUI stays in its Start step, so this is also about how long
// the player waits before the cancel button appears.
constexpr float kIntroSeconds = 0.5f;
// MatchingUI waits for the exit tweens before it asks the lobby to remove the overlay, so a longer
// exit also delays the removal.
constexpr float kOutSeconds = 0.4f;

// Hands back the node it was given with its concrete type kept, so that a build call can be
// wrapped in it and still be bound as an image, text or button.
template <typename T>
T& At(T& node, engine::Vec2 at) {
  ui::RectOf(node.GetObject()).SetAnchoredPosition(at);
  return node;
}

// The tween's To takes the value the motion starts from and its From the value it ends on, as in
// SlideOut: here from scale zero to full size. Swapping the two would shrink the object instead.
void GrowIn(engine::Object* object) {
  auto* tween = object->AddComponent<TweenScale>();
  tween->To = {0, 0, 0};
  tween->From = engine::Vec3::One();
  tween->duration = kIntroSeconds;
}

// The starting point goes into To and the end point into From. For the avatar's exit that gives To
// = (0, 200) and From = (0, 1600), a climb of 1400 units in 0.4 seconds.
void SlideOut(engine::Object* object, engine::Vec2 from, engine::Vec2 to) {
  auto* tween = object->AddComponent<TweenPosition>();
  tween->To = {from.x, from.y, 0};
  tween->From = {to.x, to.y, 0};
  tween->duration = kOutSeconds;
}

// Builds the parts of all the overlay's steps at once and gives the component a handle to each.
// The parts of the later steps are built inactive, and RefreshMatchingUI switches them on and off
// by step, so a part added here needs its line there too.
engine::Object* BuildMatchingUI(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "Matching_NEW");
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.6f};  // the lobby under it takes no touch
  auto& matching = *root->AddComponent<MatchingUI>();
  root->AddComponent<UIPanelBGMSound>()->UIPanel_BGMSoundID = kMatchingMusic;

  // Intro and idle images share the position (0, 200), and the exit starts from it as well, so
  // that the avatar does not jump when one image replaces another.
  auto& intro = At(ui::MakeImage(root, "DozozIntro_Object"), {0, 200});
  intro.raycastTarget = false;
  GrowIn(&intro.GetObject());
  matching.DozozIntro_Object = intro.GetObject().GetHandle();
  auto& caption = At(ui::MakeText(root, "IntroDescText", "상대를 찾고 있습니다"), {0, -200});
  GrowIn(&caption.GetObject());
  matching.IntroDescText = caption.GetHandle<ui::Text>();
  auto& idle = At(ui::MakeImage(root, "DozozIdle_Object"), {0, 200});
  idle.raycastTarget = false;
  idle.GetObject().SetActive(false);
  matching.DozozIdle_Object = idle.GetObject().GetHandle();
  // Given no position of its own here, since its slide carries the starting point.
  auto& out = ui::MakeImage(root, "DozozOut_Object");
  out.raycastTarget = false;
  out.GetObject().SetActive(false);
  // Avatar and caption leave in opposite directions: this one goes up from 200 to 1600, the text
  // below goes down from -200 to -1600.
  SlideOut(&out.GetObject(), {0, 200}, {0, 1600});
  matching.DozozOut_Object = out.GetObject().GetHandle();
  auto& textOut = ui::MakeText(root, "TextOut_Object", "상대를 찾고 있습니다");
  textOut.GetObject().SetActive(false);
  SlideOut(&textOut.GetObject(), {0, -200}, {0, -1600});
  matching.TextOut_Object = textOut.GetObject().GetHandle();

  auto& cancel = At(ui::MakeButton(root, "CancelButton", "취소"), {0, -700});
  // Stays hidden through the intro; the Idle step shows it, so a search can't be cancelled from
  // here before then.
  cancel.GetObject().SetActive(false);
  // The listener keeps a handle and looks it up at each press, so a press that comes after the
  // component is gone does nothing.
  cancel.onClick.AddListener([h = matching.GetHandle<MatchingUI>()] {
    if (auto* m = h.get()) m->OnClickCancel();
  });
  matching.CancelButton = cancel.GetHandle<ui::Button>();
  return root;
}
REGISTER_TEMPLATE("UI/Matching_NEW", BuildMatchingUI);

// The operation is a pointer to a member function of the popup, called through a handle that is
// checked at each press. The button is returned so that a caller can adjust it further.
template <typename F>
ui::Button& PopupButton(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                        BattleZoneCreatePopup& popup, F op) {
  auto& button = At(ui::MakeButton(parent, name, std::move(label)), at);
  button.onClick.AddListener([h = popup.GetHandle<BattleZoneCreatePopup>(), op] {
    if (auto* p = h.get()) (p->*op)();
  });
  return button;
}

// Builds two panels of the same size under one dimmed root, one for choosing a zone and one for
// messages. Both start inactive, so that a new popup shows just the dimmed background until one of
// them is activated.
engine::Object* BuildBattleZoneCreatePopup(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "BattleZoneCreatePopup");
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  auto& popup = *root->AddComponent<BattleZoneCreatePopup>();

  engine::Object* zones = ui::MakePanel(root, "ZoneSelect");
  ui::RectOf(*zones).sizeDelta = {900, 600};
  zones->AddComponent<ui::Image>();
  // Added without values, unlike the overlay's tweens; the popup gets a handle to it next to the
  // panel's own.
  zones->AddComponent<TweenScale>();
  zones->SetActive(false);
  popup.ZoneSelect = zones->GetHandle();
  popup.ZoneTween = zones->GetComponent<TweenScale>()->GetHandle<TweenScale>();
  popup.inputField = At(ui::MakeInputField(zones, "inputField"), {0, 150}).GetHandle<ui::InputField>();
  PopupButton(zones, "CreateBtn", "방 만들기", {-250, -150}, popup, &BattleZoneCreatePopup::OnClickBattleZoneCreate);
  PopupButton(zones, "MatchingBtn", "매칭", {0, -150}, popup, &BattleZoneCreatePopup::OnClickBattleMatchingEnter);
  PopupButton(zones, "EnterBtn", "입장", {250, -150}, popup, &BattleZoneCreatePopup::OnClickBattleZoneEnter);

  engine::Object* waiting = ui::MakePanel(root, "MatchingWaiting");
  ui::RectOf(*waiting).sizeDelta = {900, 600};
  waiting->AddComponent<ui::Image>();
  waiting->AddComponent<TweenScale>();
  waiting->SetActive(false);
  popup.MatchingWaiting = waiting->GetHandle();
  popup.MatchingTween = waiting->GetComponent<TweenScale>()->GetHandle<TweenScale>();
  popup.Title = At(ui::MakeText(waiting, "Title"), {0, 220}).GetHandle<ui::Text>();
  popup.Msg = At(ui::MakeText(waiting, "Msg"), {0, 40}).GetHandle<ui::Text>();
  // No listener is added here: the button reaches the popup as the first of its callback buttons,
  // with the other three left empty.
  auto& close = At(ui::MakeButton(waiting, "CloseBtn"), {0, -200});
  // Relies on MakeButton naming the label's child "Text". The result of Find is used at once, so
  // renaming that child breaks this template.
  popup.BtnText = engine::HandleOf(close.GetObject().Find("Text")->GetComponent<ui::Text>());
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<ui::Button>(), {}, {}, {}};
  return root;
}
REGISTER_TEMPLATE("UI/BattleZoneCreatePopup", BuildBattleZoneCreatePopup);

}  // namespace
}  // namespace tavoril
