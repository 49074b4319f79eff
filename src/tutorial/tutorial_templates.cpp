// "TutorialBattleUI" and "TutorialLobbyUI": the overlays with the child names their fields bind.
// Only the highlight buttons, the skip controls and the closing panel take pointers, so a drag
// or a tap anywhere else reaches what lies under the overlay.
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/tween/tween_position.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;

// `GetHandle` is a member template of a dependent type, hence the `template` keyword in the call.
template <typename T>
engine::Handle<T> H(T& component) {
  return component.template GetHandle<T>();
}

// The image starts hidden and lets pointers through; a caller that needs it visible or tappable
// must switch that on itself.
ui::Image& Decor(engine::Object* parent, std::string_view name, engine::Vec2 size) {
  ui::Image& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  image.Rect().sizeDelta = size;
  image.GetObject().SetActive(false);
  return image;
}

// The speaker box at the bottom: the avatar and its bubble with the speech text.
void BuildSpeaker(TutorialOverlay& overlay, engine::Object* root) {
  engine::Object* box = ui::MakePanel(root, "DozozBox");
  ui::RectOf(*box).sizeDelta = {1000, 320};
  ui::RectOf(*box).SetAnchoredPosition({0, -600});
  // The avatar and the bubble are switched on against `Decor`'s default, because only the box
  // itself is toggled later. Left inactive, they would stay hidden when `Speak` shows the box.
  Decor(box, "Dozoz", {260, 300}).GetObject().SetActive(true);
  ui::Image& bubble = Decor(box, "Bubble", {720, 280});
  bubble.Rect().SetAnchoredPosition({130, 0});
  bubble.GetObject().SetActive(true);
  ui::Text& text = ui::MakeText(&bubble.GetObject(), "dec");
  text.raycastTarget = false;
  text.Rect().Stretch();
  box->SetActive(false);
  overlay.DozozBox = box->GetHandle();
  overlay.dec = H(text);
}

// A null `clickTarget` gives a purely visual highlight that pointers pass through. Otherwise the
// image gets a button that sets the overlay's `bClickAction`; the listener holds a plain pointer,
// so the overlay must outlive the button.
ui::Image& Highlight(engine::Object* root, std::string_view name, TutorialOverlay* clickTarget) {
  ui::Image& image = Decor(root, name, {100, 100});
  if (clickTarget) {
    image.raycastTarget = true;
    image.GetObject().AddComponent<ui::Button>()->onClick.AddListener([clickTarget] { clickTarget->OnClickActon(); });
  }
  return image;
}

// Creation order is also drawing order among siblings: the highlights come first, then the speaker
// box, the fingers, the skip button and the two panels, so an open panel covers the rest. Keep
// that order when adding children.
engine::Object* BuildTutorialBattleUI(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "TutorialBattleUI");
  auto* overlay = root->AddComponent<TutorialBattleUI>();
  // Drag highlights stay children of cards and slots, which must keep taking the pointer.
  overlay->UITargetTingImage = H(Highlight(root, "UITargetTingImage", nullptr));
  overlay->UITargetTingImage_sub = H(Highlight(root, "UITargetTingImage_sub", nullptr));
  // The one highlight of this overlay that has a button, and so the one whose tap can end a wait
  // on `bClickAction`.
  overlay->UITargetBtnImage = H(Highlight(root, "UITargetBtnImage", overlay));
  BuildSpeaker(*overlay, root);
  overlay->FingerTouch = Decor(root, "FingerTouch", {120, 160}).GetObject().GetHandle();
  // `Decor` leaves the finger inactive, so the tween gets its duration and loop setting before the
  // finger is first shown.
  ui::Image& drag = Decor(root, "FingerTargetAndDrag", {120, 160});
  auto* move = drag.GetObject().AddComponent<TweenPosition>();
  move->duration = 1.2f;
  move->loop = -1;
  overlay->FingerTargetAndDrag = drag.GetObject().GetHandle();
  overlay->targetMove = H(*move);

  ui::Button& skip = ui::MakeButton(root, "SkipBtn", "SKIP");
  skip.GetObject().GetComponent<ui::RectTransform>()->sizeDelta = {200, 90};
  skip.GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({420, 860});
  skip.onClick.AddListener([overlay] { overlay->OnTutorialSkilPopup(); });
  engine::Object* skipPopup = ui::MakeStretchedPanel(root, "SkipPopup");
  ui::MakeImage(skipPopup, "BG").Rect().Stretch();
  ui::MakeText(skipPopup, "Text");
  // Cancel calls the same toggle as the SKIP button: the panel is open when it is tapped, so the
  // call closes it. Only OK goes on to `OnClickTutorialSkip`.
  ui::MakeButton(skipPopup, "CancelBtn", "Cancel").onClick.AddListener([overlay] { overlay->OnTutorialSkilPopup(); });
  ui::MakeButton(skipPopup, "OkBtn", "OK").onClick.AddListener([overlay] { overlay->OnClickTutorialSkip(); });
  skipPopup->SetActive(false);
  overlay->SkipPopup = skipPopup->GetHandle();

  engine::Object* result = ui::MakeStretchedPanel(root, "ResultPopup");
  ui::MakeImage(result, "BG").Rect().Stretch();
  ui::Button& close = ui::MakeButton(result, "CloseBtn", "OK");
  close.GetObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -300});
  // Closing the result sets the same flag as a highlight tap, so a routine can wait for either in
  // the same way, provided it clears `bClickAction` first.
  close.onClick.AddListener([overlay] { overlay->OnClickActon(); });
  result->SetActive(false);
  overlay->ResultPopup = result->GetHandle();
  return root;
}
// The template is registered under `TutorialAgent`'s constant, so its name is kept in one place.
REGISTER_TEMPLATE(TutorialAgent::kBattleTemplate, BuildTutorialBattleUI);

// Here the main highlight itself gets the button, unlike its namesake in the battle overlay,
// because `PressLobbyControl` lays this one over controls and waits for its tap. The battle's drag
// finger, second highlight, skip controls and result panel aren't built, as `TutorialLobbyUI` has
// no fields for them.
engine::Object* BuildTutorialLobbyUI(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "TutorialLobbyUI");
  auto* overlay = root->AddComponent<TutorialLobbyUI>();
  overlay->UITargetTingImage = H(Highlight(root, "UITargetTingImage", overlay));
  BuildSpeaker(*overlay, root);
  overlay->FingerTouch = Decor(root, "FingerTouch", {120, 160}).GetObject().GetHandle();
  return root;
}
REGISTER_TEMPLATE(TutorialAgent::kLobbyTemplate, BuildTutorialLobbyUI);

}  // namespace

}  // namespace tavoril
