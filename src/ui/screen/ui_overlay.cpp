/*
 * Builds the overlay canvas from a registered template and ties a UIOverlay's handles to the
 * objects in it. CheckCanvas instantiates the template, passes the canvas it finds to Bind, and
 * then hides the parts that start off screen. Bind finds the objects by path, so the names and
 * nesting in the builder and the paths in Bind must change together.
 */
#include "ui/screen/ui_overlay.h"

#include "app/system_def.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"

namespace tavoril {

namespace {
// A path that finds nothing gives an empty handle, so one absent object leaves one field unset and
// the rest of the binding goes on.
template <typename T>
engine::Handle<T> HandleAt(engine::Object* root, std::string_view path) {
  T* t = SystemDef::Find<T>(root, path);
  return t ? t->template GetHandle<T>() : engine::Handle<T>{};
}
// Unlike the component lookup, this checks for a null root itself before searching.
engine::Handle<engine::Object> ObjectAt(engine::Object* root, std::string_view path) {
  engine::Object* o = root ? root->Find(path) : nullptr;
  return o ? o->GetHandle() : engine::Handle<engine::Object>{};
}

// Returns the canvas's own object, which is the root that Bind's paths start from.
engine::Object* BuildUnderCanvas(engine::Object* parent) {
  using namespace engine::ui;
  Canvas& canvas = MakeCanvas(parent, "UnderCanvas", UIOverlay::kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  Image& dissolve = MakeImage(root, "DissolveCover");
  dissolve.Rect().Stretch();
  dissolve.GetObject().SetActive(false);
  // These two nested panels are the "Panel/SafeArea" part of the paths; the covers and the notice
  // hang directly from the root instead.
  engine::Object* safe = MakeStretchedPanel(MakeStretchedPanel(root, "Panel"), "SafeArea");
  MakeStretchedPanel(safe, "LoadingUITransform");
  engine::Object* popups = MakeStretchedPanel(safe, "PopupTransform");
  // Made under the popup anchor, not beside it, hence the path ending in "PopupTransform/BG".
  Image& bg = MakeImage(popups, "BG");
  bg.Rect().Stretch();
  bg.color = {0, 0, 0, 0.6f};
  MakeStretchedPanel(safe, "TickerTransform");
  MakeStretchedPanel(safe, "SystemPopupTransform");
  Image& black = MakeImage(root, "TopBlackCover");
  black.Rect().Stretch();
  black.color = engine::Color::Black();
  Text& notice = MakeText(root, "ServerMSG");
  // Both anchors sit on one point, the middle of the top edge, so sizeDelta is the full size, 1000
  // by 60, and not an addition to a stretched size.
  notice.Rect().anchorMin = notice.Rect().anchorMax = {0.5f, 1};
  notice.Rect().sizeDelta = {1000, 60};
  return root;
}
// Makes the builder available under the name that CheckCanvas instantiates.
REGISTER_TEMPLATE(UIOverlay::kTemplate, BuildUnderCanvas);
}  // namespace

void UIOverlay::Bind(engine::ui::Canvas& canvas) {
  engine::Object* root = &canvas.GetObject();
  // IsBound tests this handle alone, so it is true after a bind even if some path below found
  // nothing.
  UnderCanvas = canvas.GetHandle<engine::ui::Canvas>();
  TopBlack = HandleAt<engine::ui::Image>(root, "TopBlackCover");
  ServerMSG = HandleAt<engine::ui::Text>(root, "ServerMSG");
  dissolveCover = HandleAt<engine::ui::Image>(root, "DissolveCover");
  Ticker_TF = ObjectAt(root, "Panel/SafeArea/TickerTransform");
  Popup_TF = ObjectAt(root, "Panel/SafeArea/PopupTransform");
  PopupBG = HandleAt<engine::ui::Image>(root, "Panel/SafeArea/PopupTransform/BG");
  SystemPopup_TF = ObjectAt(root, "Panel/SafeArea/SystemPopupTransform");
  LoadingUI_TF = ObjectAt(root, "Panel/SafeArea/LoadingUITransform");
}

bool UIOverlay::CheckCanvas(engine::Object* owner) {
  // A live canvas ends the call here, so repeated calls do not build a second overlay.
  if (IsBound()) return true;
  engine::Object* built = engine::Templates::Instantiate(kTemplate);
  if (!built) return false;
  if (owner) built->SetParent(owner, true);
  auto* canvas = built->GetComponentInChildren<engine::ui::Canvas>(true);
  if (!canvas) return false;
  Bind(*canvas);
  // Has to follow Bind, because it reaches the objects through the bound handles; an empty handle
  // becomes null and is skipped.
  for (engine::Object* hidden :
       {PopupBG ? &PopupBG->GetObject() : nullptr, ServerMSG ? &ServerMSG->GetObject() : nullptr,
        TopBlack ? &TopBlack->GetObject() : nullptr})
    if (hidden) hidden->SetActive(false);
  return true;
}

}  // namespace tavoril
