#pragma once
// The UI of the current world: its live canvases and rectangles, its input state and the
// per-frame work that places canvases, runs the layout pass and routes queued input.
#include <deque>
#include <set>
#include <vector>

#include "engine/anim/world_service.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class RectTransform;
enum class KeyCode;

struct PointerCommand {
  enum class Kind { Down, Move, Up } kind;
  Vec2 position;
};

struct UiRegistry {
  std::vector<Handle<Canvas>> canvases;
  // Rectangles to refresh: changed since the last refresh, or under one that changed.
  std::vector<Handle<RectTransform>> changedRects;
  uint64_t canvasCount = 0;
  std::deque<PointerCommand> pointerQueue;
  std::vector<KeyCode> keyQueue;
  std::set<KeyCode> keysDownThisFrame;
  int64_t keysFrame = -1;
  int64_t pointerUpFrame = -1;
  int64_t pointerDownFrame = -1;
  World* world = nullptr;
  int systemId = 0;

  UiRegistry();
  ~UiRegistry();
  // Places every root canvas, keeps anchored positions across parent resizes (of the changed
  // rectangles only) and rebuilds the layouts that are due.
  void Refresh();
  void RefreshChangedRects();

  static UiRegistry& Get();
  static UiRegistry* Find();
};

}  // namespace engine::ui
