#pragma once
// Several tweens played as one sequence: members join it each time they build their tweens.
#include <functional>
#include <memory>

#include "engine/anim/tween.h"
#include "engine/core/object.h"

namespace tavoril {

class TweenGroup final : public engine::Component {
 public:
  std::shared_ptr<engine::anim::Sequence> sequence;

  void Play();
  // Plays back to the start, then hides the group's object; the action is not used.
  void Reverse(std::function<void()> action);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace tavoril
