#include "testing/tutorial_autopilot.h"

#include <functional>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

namespace {

namespace eui = engine::ui;

// The first object of that name that shows, in the loaded scenes' tree order.
engine::Object* Visible(std::string_view name) {
  std::function<engine::Object*(engine::Object*)> walk = [&](engine::Object* o) -> engine::Object* {
    if (!o->ActiveInHierarchy()) return nullptr;
    if (o->Name() == name) return o;
    for (engine::Object* child : o->Children())
      if (engine::Object* found = walk(child)) return found;
    return nullptr;
  };
  for (engine::Scene* scene : engine::World::Current().LoadedScenes(true))
    for (engine::Object* root : scene->Roots())
      if (engine::Object* found = walk(root)) return found;
  return nullptr;
}

engine::Vec2 Centre(const engine::Object& o) {
  const eui::RectTransform& rect = eui::RectOf(const_cast<engine::Object&>(o));
  return eui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

}  // namespace

void TutorialAutopilot::Update() {
  if (!pendingMoves_.empty()) {
    const engine::Vec2 next = pendingMoves_.front();
    pendingMoves_.erase(pendingMoves_.begin());
    if (!dragPressed_) {
      eui::EventSystem::QueuePointerDown(next);
      dragPressed_ = true;
    } else if (pendingMoves_.empty()) {
      eui::EventSystem::QueuePointerUp(next);
      dragPressed_ = false;
      settle_ = settleFrames;
    } else {
      eui::EventSystem::QueuePointerMove(next);
    }
    return;
  }
  if (settle_ > 0) {
    --settle_;
    return;
  }
  if (Decide()) settle_ = settleFrames;
}

bool TutorialAutopilot::Decide() {
  if (Visible("FingerTargetAndDrag")) {
    engine::Object* from = Visible("UITargetTingImage");
    engine::Object* to = Visible("UITargetTingImage_sub");
    if (!to) to = Visible("TrashCan");
    if (from && to) {
      BeginDrag(*from, *to);
      return false;
    }
  }
  for (const char* highlight : {"UITargetBtnImage", "UITargetTingImage"})
    if (engine::Object* h = Visible(highlight)) {
      Tap(*h, std::string("tap ") + highlight);
      return true;
    }
  // The maze's closing panel, the battle's result popup.
  for (const char* panel : {"ResultPopup", "BattleResultPopup"})
    if (engine::Object* result = Visible(panel))
      if (engine::Object* close = result->Find("CloseBtn"); close && close->ActiveInHierarchy()) {
        Tap(*close, std::string("tap ") + panel + "/CloseBtn");
        return true;
      }
  if (engine::Object* box = Visible("DozozBox")) {
    Tap(*box, "press DozozBox");
    return true;
  }
  if (engine::Object* finger = Visible("FingerTouch")) {
    Tap(*finger, "tap FingerTouch");
    return true;
  }
  return false;
}

void TutorialAutopilot::Tap(const engine::Object& at, std::string what) {
  eui::EventSystem::QueueTap(Centre(at));
  if (gestures.empty() || gestures.back() != what) gestures.push_back(std::move(what));
}

void TutorialAutopilot::BeginDrag(const engine::Object& from, const engine::Object& to) {
  const engine::Vec2 a = Centre(from), b = Centre(to);
  eui::EventSystem::QueuePointerMove(a);
  pendingMoves_ = {a, {a.x + 15, a.y + 15}, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, b};
  dragPressed_ = false;
  gestures.push_back("drag " + from.Name() + " -> " + to.Name());
}

}  // namespace tavoril
