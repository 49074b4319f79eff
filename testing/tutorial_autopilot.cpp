/*
 * Turns what the object tree shows into queued pointer input, at most one step of a gesture a
 * frame. Update first plays out a drag that is under way, then lets the settle frames pass, and
 * then calls Decide, which takes a fresh look at the tree and starts a tap or a drag. A tap is
 * queued whole at once, while a drag is spread over later frames through pendingMoves_.
 */
#include "testing/tutorial_autopilot.h"

#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

namespace {

namespace eui = engine::ui;

// The parts the autopilot answers, in the order it answers them.
constexpr std::array<std::string_view, 9> kParts = {"FingerTargetAndDrag", "UITargetTingImage", "UITargetTingImage_sub",
                                                    "TrashCan",            "UITargetBtnImage",  "ResultPopup",
                                                    "BattleResultPopup",   "DozozBox",          "FingerTouch"};

// For each part, the first object of its name that shows, in the loaded scenes' tree order; one
// walk of the tree a look, which leaves a hidden branch unvisited.
class Shown {
 public:
  Shown() {
    for (engine::Scene* scene : engine::World::Current().LoadedScenes(true))
      for (engine::Object* root : scene->Roots()) Walk(root);
  }
  // Null means that the part does not show or that the name is not in kParts, so a part newly
  // looked up in Decide must be listed there too.
  engine::Object* operator[](std::string_view name) const {
    for (size_t i = 0; i < kParts.size(); ++i)
      if (kParts[i] == name) return found_[i];
    return nullptr;
  }

 private:
  void Walk(engine::Object* o) {
    if (!o->ActiveInHierarchy()) return;
    // A parent is tested before its children and a filled slot is kept, so the first match in tree
    // order wins.
    for (size_t i = 0; i < kParts.size(); ++i)
      if (!found_[i] && o->Name() == kParts[i]) found_[i] = o;
    for (engine::Object* child : o->Children()) Walk(child);
  }

  std::array<engine::Object*, kParts.size()> found_{};
};

engine::Vec2 Centre(const engine::Object& o) {
  const eui::RectTransform& rect = eui::RectOf(const_cast<engine::Object&>(o));
  return eui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

}  // namespace

void TutorialAutopilot::Update() {
  if (!pendingMoves_.empty()) {
    const engine::Vec2 next = pendingMoves_.front();
    pendingMoves_.erase(pendingMoves_.begin());
    // The first point of the path is the press and the last one the release; those between are
    // moves.
    if (!dragPressed_) {
      eui::EventSystem::QueuePointerDown(next);
      dragPressed_ = true;
    } else if (pendingMoves_.empty()) {
      eui::EventSystem::QueuePointerUp(next);
      dragPressed_ = false;
      // The wait counts from the release, so the whole drag is over before the next look.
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
  const Shown shown;
  if (shown["FingerTargetAndDrag"]) {
    engine::Object* from = shown["UITargetTingImage"];
    engine::Object* to = shown["UITargetTingImage_sub"];
    if (!to) to = shown["TrashCan"];
    // With either end missing, the look goes on to the taps below.
    if (from && to) {
      BeginDrag(*from, *to);
      // False although a gesture has begun: Update starts the settle wait itself when the drag is
      // released.
      return false;
    }
  }
  for (const char* highlight : {"UITargetBtnImage", "UITargetTingImage"})
    if (engine::Object* h = shown[highlight]) {
      Tap(*h, std::string("tap ") + highlight);
      return true;
    }
  // The maze tutorial's closing panel, and the battle's result popup that the bot battle's win shows.
  for (const char* result : {"ResultPopup", "BattleResultPopup"})
    if (engine::Object* popup = shown[result])
      if (engine::Object* close = popup->Find("CloseBtn"); close && close->ActiveInHierarchy()) {
        Tap(*close, std::string("tap ") + result + "/CloseBtn");
        return true;
      }
  if (engine::Object* box = shown["DozozBox"]) {
    Tap(*box, "press DozozBox");
    return true;
  }
  if (engine::Object* finger = shown["FingerTouch"]) {
    Tap(*finger, "tap FingerTouch");
    return true;
  }
  return false;
}

void TutorialAutopilot::Tap(const engine::Object& at, std::string what) {
  eui::EventSystem::QueueTap(Centre(at));
  // A tap repeated on the same part adds one line, so a long run of presses does not flood the
  // list.
  if (gestures.empty() || gestures.back() != what) gestures.push_back(std::move(what));
}

void TutorialAutopilot::BeginDrag(const engine::Object& from, const engine::Object& to) {
  const engine::Vec2 a = Centre(from), b = Centre(to);
  eui::EventSystem::QueuePointerMove(a);
  // From (100,100) to (300,200) this presses at (100,100), moves through (115,115), (200,150) and
  // (300,200), then releases at (300,200). The end stands twice because the last entry is used up
  // by the release.
  pendingMoves_ = {a, {a.x + 15, a.y + 15}, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, b};
  dragPressed_ = false;
  gestures.push_back("drag " + from.Name() + " -> " + to.Name());
}

}  // namespace tavoril
