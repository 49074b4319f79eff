/*
 * Builds tweens that animate one property of a UI component from its current value to an end
 * value. Each shortcut supplies a getter and a setter to Make, which wraps them in a handle check
 * and ties the tween to the component's object.
 */
#include "engine/ui/ui_tweens.h"

#include <cmath>
#include <utility>

#include "engine/ui/text_measure.h"

namespace engine::ui {

namespace {
template <typename T, typename C, typename Get, typename Set>
std::shared_ptr<anim::Tweener> Make(C* component, T end, float duration, Get get, Set set) {
  // The closures hold a handle, not the pointer, so a tween that outlives its component reads a
  // default value and writes nothing. A null component gives an empty handle and a tween without a
  // target.
  Handle<C> h = component ? component->template GetHandle<C>() : Handle<C>{};
  auto t = anim::To<T>([h, get]() -> T { return h ? get(*h) : T{}; },
                       [h, set](T v) {
                         if (h) set(*h, v);
                       },
                       end, duration);
  if (component) t->SetTarget(&component->GetObject());
  return t;
}
}  // namespace

std::shared_ptr<anim::Tweener> DoAnchorPos(RectTransform* rect, Vec2 end, float duration) {
  return Make<Vec2>(
      rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

// Writes z alone, so x and y stay as they are; as_const makes the read use the const GetTransform.
std::shared_ptr<anim::Tweener> DoAnchorPos3DZ(RectTransform* rect, float endZ, float duration) {
  return Make<float>(
      rect, endZ, duration, [](RectTransform& r) { return std::as_const(r.GetObject()).GetTransform().localPosition.z; },
      [](RectTransform& r, float z) { r.GetObject().GetTransform().localPosition.z = z; });
}

std::shared_ptr<anim::Tweener> DoSizeDelta(RectTransform* rect, Vec2 end, float duration) {
  return Make<Vec2>(
      rect, end, duration, [](RectTransform& r) { return r.sizeDelta; },
      [](RectTransform& r, Vec2 v) { r.sizeDelta = v; });
}

std::shared_ptr<anim::Tweener> DoColor(Graphic* graphic, Color end, float duration) {
  return Make<Color>(
      graphic, end, duration, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; });
}

// Changes alpha only, whereas DoColor writes the whole colour, alpha included.
std::shared_ptr<anim::Tweener> DoFade(Graphic* graphic, float alpha, float duration) {
  return Make<float>(
      graphic, alpha, duration, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; });
}

std::shared_ptr<anim::Tweener> DoFillAmount(Image* image, float end, float duration) {
  return Make<float>(
      image, end, duration, [](Image& i) { return i.FillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
}

}  // namespace engine::ui
