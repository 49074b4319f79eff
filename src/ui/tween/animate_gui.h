#pragma once
// A self-contained animation of one property of its object (move, scale, turn or fade), stepped
// frame by frame without the tween engine, played once or back and forth.
#include <array>

#include "engine/anim/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

enum class ANIM_STYLE { MOVE = 0, SCALE = 1, ROTATE = 2, FADE = 3 };
enum class ANIM_TYPE { ONE_TIME = 0, LOOP = 1 };

class AnimateGUI final : public engine::Component {
 public:
  bool isPlaying = false;
  engine::anim::AnimationCurve curve = engine::anim::AnimationCurve::Linear(0, 0, 1, 1);
  ANIM_STYLE animationType = ANIM_STYLE::MOVE;
  ANIM_TYPE animationT = ANIM_TYPE::ONE_TIME;
  bool playOnAwake = true;

  engine::Vec2 move_finalDestination;
  float move_duration = 1;
  bool move_EndOfAnimation = false;
  engine::Vec2 first_position;
  engine::ui::Event<> move_endEvent;

  engine::Vec3 scale_finalScale = engine::Vec3::One();
  float scale_duration = 1;
  bool scale_EndOfAnimation = false;
  engine::Vec3 first_scale;
  engine::ui::Event<> scale_endEvent;

  engine::Vec3 rotate_finalRotation;
  float rotate_duration = 1;
  bool rotate_EndOfAnimation = false;
  engine::Vec3 first_rotation;
  engine::ui::Event<> rotate_endEvent;

  float fade_finalAlpha = 1;
  float fade_duration = 1;
  bool fade_endOfAnimation = false;
  float first_alpha = 0;
  engine::ui::Event<> fade_endEvent;

  engine::Handle<engine::ui::Image> selfImage;

  void Play();
  void ReversePlay();
  // Each starts its routine on the given rectangle beside any routine already running.
  void MoveUI(engine::ui::RectTransform* rect, float duration);
  void ScaleUI(engine::ui::RectTransform* rect, float duration);
  void RotateUI(engine::ui::RectTransform* rect, float duration);
  void FadeUI(engine::ui::RectTransform* rect, float duration);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // One property as four floats, read and written on the object; `angles` compares modulo 360.
 public:
  using Values = std::array<float, 4>;
  struct Property;

 private:
  engine::Routine Animate(Property property, float duration, ANIM_STYLE style);
  engine::Routine Return(Property property, float duration);
  Property PropertyOf(ANIM_STYLE style, engine::ui::RectTransform* rect);
  void StartStyle(ANIM_STYLE style, engine::ui::RectTransform* rect, float duration);
};

}  // namespace tavoril
