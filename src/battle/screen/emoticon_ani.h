#pragma once
// An animated emoticon: its model plays the in-battle or the preview clip, whose end event, half a
// second later, marks it finished. Used by the battle screen and by the lobby's emoticon previews.
#include <cstdint>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "user/user_records.h"

namespace tavoril {

class EmoticonAni final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  static constexpr float kFinishDelay = 0.5f;

  engine::Handle<engine::anim::Animator> animator;
  std::shared_ptr<EmoticonDataInfo> info;
  engine::Handle<engine::ui::Image> image;
  bool FinishPlay = false;
  int32_t SoundID = 0;

  bool IsFinishPlay() const { return FinishPlay; }

  void SetInGamePlay();
  void SetPlay();
  void SetStop();
  void Refresh();
  // The end of the emoticon's clip.
  void OnPlayEnd();

 protected:
  void Awake() override;

 private:
  void Begin(const char* trigger);
};

}  // namespace tavoril
