#pragma once
// What both tutorial overlays are built from: the speaker box whose text types itself out, the
// tap-to-continue waits, the tap finger and a highlight laid over the control to use, whose own
// button is the only way through to that control.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class TutorialOverlay : public engine::Component {
 public:
  static constexpr float kTypedCharactersPerSecond = 15;
  static constexpr float kContinueDelay = 0.1f;

  engine::Handle<engine::Object> DozozBox;  // the avatar with its speech bubble
  engine::Handle<engine::ui::Text> dec;     // the speech text
  engine::Handle<engine::Object> FingerTouch;
  engine::Handle<engine::ui::Image> UITargetTingImage;  // the main highlight
  bool bClickAction = false;

  // Bound to the highlight's button.
  void OnClickActon() { bClickAction = true; }

  // Shows the speaker box and types the text of a string-table key; the typing tween.
  std::shared_ptr<engine::anim::Tween> Speak(std::string_view key);
  void EmptyText();
  // A press while the text types completes it and waits on; a press after it continues 0.1 s later.
  engine::Routine TouchCheckTweener(std::shared_ptr<engine::anim::Tween> tween);

  // Lays `highlight` and the tap finger over a control: a copy of its rectangle, back under the
  // overlay as its first child, placed at the control's centre seen from `referenceRoot`.
  // Puts `highlight` over `target` under the overlay, first of its children; where it went, in
  // the space of `referenceRoot`.
  engine::Vec3 PlaceOver(engine::Object& highlight, engine::Object& target, engine::Object& referenceRoot);
  void LayHighlightOnButton(engine::ui::Image& highlight, engine::Object& target, engine::Object& referenceRoot);
  // The highlight and the finger over `target`; once the highlight's button is tapped both hide
  // and `press` runs the control as a tap on it would.
  engine::Routine PressControl(engine::ui::Image& highlight, engine::Object& target, engine::Object& referenceRoot,
                               std::function<void()> press);
  void HideHighlightAndFinger();

  static void Show(const engine::Handle<engine::Object>& object, bool shown);
  static void Show(const engine::Handle<engine::ui::Image>& image, bool shown);
};

// A button's click, with every listener, as if the player had tapped it.
void InvokeClick(engine::Object& control);

}  // namespace tavoril
