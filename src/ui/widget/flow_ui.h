#pragma once
// A marquee: a text wider than its frame scrolls through it, again and again, after a pause.
#include <memory>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

class FlowUI final : public engine::Component {
 public:
  engine::Handle<engine::ui::RectTransform> parentRect;
  engine::Handle<engine::ui::RectTransform> myRect;
  std::shared_ptr<engine::anim::Sequence> sequence;
  std::shared_ptr<engine::anim::Tween> tween;
  bool Check = false;
  int Speed = 20;

 protected:
  void OnEnable() override { Check = true; }
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Layout();
};

}  // namespace tavoril
