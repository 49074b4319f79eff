/*
 * Fits root canvases to the screen and lists every canvas in the world's registry. A waking canvas
 * registers, takes a creation number and places itself; UpdateRoot then sizes its rectangle so
 * that size times scale gives the screen in pixels. A change of screen or scaler takes effect at
 * the next UpdateRoot, which the registry's Refresh calls for active canvases.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <utility>

#include "engine/ui/ui_registry.h"

namespace engine::ui {

void Canvas::Awake() {
  RectOf(GetObject());
  auto& reg = UiRegistry::Get();
  reg.canvases.push_back(GetHandle<Canvas>());
  // Counted up before it is stored, so numbers start at 1 and 0 means not yet awake.
  creationIndex_ = ++reg.canvasCount;
  UpdateRoot();
}

bool Canvas::IsRootCanvas() const {
  Object* p = GetObject().Parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // Goes on past the first canvas found, so the outermost one wins.
  for (Object* p = GetObject().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
  auto* scaler = GetObject().GetComponent<CanvasScaler>();
  return scaler ? scaler->ComputeScaleFactor() : 1.0f;
}

void Canvas::UpdateRoot() {
  if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  float sf = ScaleFactor();
  auto& rt = RectOf(GetObject());
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0.5f, 0.5f};
  // On a 2160 by 3840 screen with a 1080 by 1920 reference the factor is 2, and the rectangle
  // stays 1080 by 1920.
  rt.sizeDelta = {w / sf, h / sf};
  Object& o = GetObject();
  // Written only when they differ: a write counts as a move, which drops the kept hit bounds.
  const Transform& now = std::as_const(o).GetTransform();
  if (!(now.localRotation == Quat::Identity())) o.GetTransform().localRotation = Quat::Identity();
  if (!(now.localScale == Vec3{sf, sf, 1})) o.GetTransform().localScale = {sf, sf, 1};
  // The pivot is the centre, so this puts the bottom left corner at the world origin.
  o.SetPosition({w / 2, h / 2, 0});
}

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  auto* reg = &UiRegistry::Get();
  std::erase_if(reg->canvases, [](const Handle<Canvas>& h) { return !h; });
  for (auto& h : reg->canvases) out.push_back(h.get());
  return out;
}

float CanvasScaler::ComputeScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float logW = std::log2(w / referenceResolution.x);
  float logH = std::log2(h / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blends the logarithms, so opposite ratios cancel: twice the reference width and half its
  // height give 1 and -1, and m = 0.5 yields a factor of 1, not the 1.25 of a plain average.
  return std::pow(2.0f, logW + (logH - logW) * m);
}

}  // namespace engine::ui
