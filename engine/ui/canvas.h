#pragma once
// Canvases: the roots that screens draw on. A root canvas covers the screen: its rectangle is the
// screen's size divided by the scale factor and the world plane is the screen in pixels. That
// holds for a camera-drawn canvas too, since it fills its camera's view; only a world-space canvas
// lies in the 3-D world and meets screen points through a camera's ray.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  // The camera that draws a camera-drawn canvas and converts points for it.
  Handle<Camera> worldCamera;
  float planeDistance = 100;

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  float ScaleFactor() const;
  // Places a root canvas over the screen; nested canvases follow their parents.
  void UpdateRoot();
  // Every live canvas of the world, in creation order.
  static std::vector<Canvas*> All();
  // Later canvases of the same sorting order draw above earlier ones.
  uint64_t CreationIndex() const { return creationIndex_; }

  Canvas() { RectTransform::NotePartsChanged(); }
  ~Canvas() override { RectTransform::NotePartsChanged(); }

 protected:
  void Awake() override;
  void OnEnable() override { UpdateRoot(); }

 private:
  uint64_t creationIndex_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height, in between a blend.
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // for ConstantPixelSize

  float ComputeScaleFactor() const;
};

// Lets pointers reach the graphics of its canvas; a canvas without an enabled one takes no input.
class GraphicRaycaster final : public Component {
 public:
  bool ignoreReversedGraphics = true;
  GraphicRaycaster() { RectTransform::NotePartsChanged(); }
  ~GraphicRaycaster() override { RectTransform::NotePartsChanged(); }
};

}  // namespace engine::ui
