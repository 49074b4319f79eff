/*
 * Types out the speaker's text, waits for taps and guides the player to a control through a
 * highlight. `Speak` returns the typing tween, which `TouchCheckTweener` takes to tell a press
 * that finishes the text from one that continues. `PressControl` places the highlight and the
 * finger, then waits for `bClickAction`, the flag that the highlight's button sets through
 * `OnClickActon`. Members are reached through handles that are tested first, so an unbound or
 * destroyed one is skipped.
 */
#include "tutorial/tutorial_overlay.h"

#include <string>

#include "data/tbl.h"
#include "engine/anim/text_tween.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace tavoril {

namespace eui = engine::ui;

void TutorialOverlay::Show(const engine::Handle<engine::Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

void TutorialOverlay::Show(const engine::Handle<eui::Image>& image, bool shown) {
  if (auto* i = image.get()) i->GetObject().SetActive(shown);
}

void TutorialOverlay::EmptyText() {
  if (auto* text = dec.get()) text->SetText({});
}

std::shared_ptr<engine::anim::Tween> TutorialOverlay::Speak(std::string_view key) {
  Show(DozozBox, true);
  EmptyText();
  std::string text;
  if (auto row = TBL::STRINGTABLEDATA_TABLE::FindById(std::string(key)))
    text = std::string(row->Description);
  else
    engine::log::Warn("tutorial: no text for {}", key);
  // Typing speed is constant, so the time grows with the length: 30 UTF-16 units at 15 per second
  // take 2 seconds. A missing row leaves the text empty and the duration 0.
  const float duration = static_cast<float>(engine::anim::Utf16Length(text)) / kTypedCharactersPerSecond;
  engine::Handle<eui::Text> target = dec;
  auto tween = engine::anim::DoText(
      [target](const std::string& shown) {
        if (auto* t = target.get()) t->SetText(shown);
      },
      std::move(text), duration);
  // Lets `KillTweensOf` on the overlay's object find and stop the typing.
  tween->SetTarget(&GetObject());
  return tween;
}

engine::Routine TutorialOverlay::TouchCheckTweener(std::shared_ptr<engine::anim::Tween> tween) {
  while (true) {
    if (eui::Input::PointerDownThisFrame()) {
      if (tween && tween->IsPlaying()) {
        // Control then falls to the frame wait below, so the press that completed the text can't
        // also count as the one that continues.
        tween->Complete();
      } else {
        co_await engine::Seconds(kContinueDelay);
        co_return;
      }
    }
    co_await engine::NextFrame();
  }
}

engine::Vec3 TutorialOverlay::PlaceOver(engine::Object& highlight, engine::Object& target, engine::Object& referenceRoot) {
  eui::RectTransform& rect = eui::RectOf(highlight);
  const eui::RectTransform& aim = eui::RectOf(target);
  // While it is a child of the target, the highlight takes on the target's layout with no rotation
  // or scale of its own, before it moves back under the overlay.
  highlight.SetParent(&target, false);
  rect.anchorMin = aim.anchorMin.Value();
  rect.anchorMax = aim.anchorMax.Value();
  rect.pivot = aim.pivot.Value();
  rect.SetAnchoredPosition(aim.AnchoredPosition());
  rect.sizeDelta = aim.sizeDelta.Value();
  highlight.GetTransform().localRotation = engine::Quat::Identity();
  highlight.GetTransform().localScale = engine::Vec3::One();
  highlight.SetActive(true);
  // Drawn beneath the speaker box and the fingers. Copied anchors would measure it against the
  // overlay, so it keeps the control's own size about the control's centre.
  const eui::Rect box = aim.GetRect();
  highlight.SetParent(&GetObject(), true);
  highlight.SetAsFirstSibling();
  // With the anchors and pivot at the middle, the size is absolute and the position is that of the
  // highlight's centre. A 200 by 80 target gives a `sizeDelta` of 200 by 80 whatever its own
  // anchors were.
  rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2{0.5f, 0.5f};
  rect.sizeDelta = engine::Vec2{box.width, box.height};
  const engine::Vec2 centre = box.Center();
  // The rectangle's centre is used because the target's origin is its pivot, which need not be in
  // the middle. The result is applied as an overlay position, so `referenceRoot` must share the
  // overlay's centre and scale.
  const engine::Vec3 at = referenceRoot.InverseTransformPoint(target.TransformPoint({centre.x, centre.y, 0}));
  rect.SetAnchoredPosition({at.x, at.y});
  return at;
}

void TutorialOverlay::LayHighlightOnButton(eui::Image& highlight, engine::Object& target, engine::Object& referenceRoot) {
  const engine::Vec3 at = PlaceOver(highlight.GetObject(), target, referenceRoot);
  if (auto* finger = FingerTouch.get()) {
    eui::RectOf(*finger).SetAnchoredPosition({at.x, at.y});
    finger->GetTransform().localRotation = engine::Quat::Identity();
    finger->SetActive(true);
  }
}

void TutorialOverlay::HideHighlightAndFinger() {
  Show(UITargetTingImage, false);
  Show(FingerTouch, false);
}

engine::Routine TutorialOverlay::PressControl(eui::Image& highlight, engine::Object& target,
                                              engine::Object& referenceRoot, std::function<void()> press) {
  // The wait can outlast the highlight, so only this handle is used after it, never the reference
  // parameters.
  engine::Handle<eui::Image> shown = highlight.GetHandle<eui::Image>();
  LayHighlightOnButton(highlight, target, referenceRoot);
  // Cleared before the wait, so an earlier tap can't end it at once.
  bClickAction = false;
  co_await engine::Until([this] { return bClickAction; });
  // Hidden before `press` runs, so an action that lays the highlight on another control doesn't
  // lose it again.
  Show(shown, false);
  Show(FingerTouch, false);
  if (press) press();
}

void InvokeClick(engine::Object& control) {
  if (auto* button = control.GetComponent<eui::Button>())
    button->onClick.Invoke();
  else
    engine::log::Warn("tutorial: {} has no button to press", control.Path());
}

}  // namespace tavoril
