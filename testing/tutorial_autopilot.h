#pragma once
// Plays the tutorial as a finger would, from the visible tree alone: it reads the overlays' parts
// by name and position, never the scripts, and every gesture goes through the routed input, so a
// highlight in the wrong place stalls the run. Each frame with nothing under way it takes the
// first that shows of:
//   the drag finger: a drag from the main highlight to the secondary one, else to the trash can;
//   a highlight: a tap at its centre;
//   the closing panel or the battle's result popup: a tap at its close button;
//   the speaker box: a press on it;
//   a lone tap finger: a tap at it.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tavoril {

class TutorialAutopilot final : public engine::Component {
 public:
  // What it did, one line a gesture ("tap UITargetBtnImage", "drag UITargetTingImage -> TrashCan").
  std::vector<std::string> gestures;
  // Frames to leave after a gesture before the next look.
  int settleFrames = 2;

 protected:
  void Update() override;

 private:
  bool Decide();
  void Tap(const engine::Object& at, std::string what);
  void BeginDrag(const engine::Object& from, const engine::Object& to);

  std::vector<engine::Vec2> pendingMoves_;  // the drag's path still to go, then its release
  bool dragPressed_ = false;
  int settle_ = 0;
};

}  // namespace tavoril
