#pragma once
// Input: pointer events routed to the top graphic under the pointer, or injected at a node named
// by its path (tests and the runner use the same injection), and keys such as the back key.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer.h"

namespace engine {
class Object;
}

namespace engine::ui {

enum class KeyCode { Escape, Return, Space };

class Input {
 public:
  // True during the frame in which the key went down.
  static bool GetKeyDown(KeyCode key);
  // True during the frame in which a pointer went up (a tap ended).
  static bool PointerUpThisFrame();
  // True during the frame in which the primary pointer went down (a press began).
  static bool PointerDownThisFrame();
  // Where the primary pointer was last, in screen pixels ((0, 0) before any).
  static Vec2 PointerPosition();
  // The key goes down in the next frame's input phase. Escape is the back key.
  static void InjectKeyDown(KeyCode key);
};

class EventSystem {
 public:
  // The graphics under a screen point that take pointers, topmost first.
  static std::vector<Object*> RaycastAll(Vec2 screenPoint);
  static Object* Raycast(Vec2 screenPoint);

  // Queued pointer events, routed by hit test in the next frame's input phase.
  static void QueuePointerDown(Vec2 screenPoint);
  static void QueuePointerMove(Vec2 screenPoint);
  static void QueuePointerUp(Vec2 screenPoint);
  static void QueueTap(Vec2 screenPoint);

  // The object at a path whose first name is a root of a loaded scene (the scene that survives
  // scene changes included); null when absent.
  static Object* FindByPath(std::string_view path);
  // Whether a pointer could reach the object: active, under enabled canvases, with an enabled
  // raycaster on its canvas.
  static bool CanReceiveInput(const Object* object);
  // Down, up and click at the node, at once; true when a click handler took it. A node that
  // cannot receive input is refused with a warning.
  static bool Click(std::string_view path);
  static bool Click(Object* object);
  // Begin drag, `steps` drags adding up to `delta`, end drag, at the node.
  static bool Drag(std::string_view path, Vec2 delta, int steps = 1);
  static bool Drag(Object* object, Vec2 delta, int steps = 1);

  // Sends one event to the first object from `start` up whose components take it; that object.
  template <typename Handler, typename F>
  static Object* ExecuteHierarchy(Object* start, F&& send);
};

}  // namespace engine::ui

#include "engine/core/object.h"

namespace engine::ui {

template <typename Handler, typename F>
Object* EventSystem::ExecuteHierarchy(Object* start, F&& send) {
  for (Object* o = start; o; o = o->Parent()) {
    bool handled = false;
    for (auto& c : std::vector(o->Components())) {
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<Handler*>(c.get())) {
        send(*h);
        handled = true;
      }
    }
    if (handled) return o;
  }
  return nullptr;
}

}  // namespace engine::ui
