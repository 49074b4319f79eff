#pragma once
// Tween shortcuts for UI nodes; each tween takes the node's object as its target.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

std::shared_ptr<anim::Tweener> DoAnchorPos(RectTransform* rect, Vec2 end, float duration);
// The anchored depth: the local z of the node, which the layout never moves.
std::shared_ptr<anim::Tweener> DoAnchorPos3DZ(RectTransform* rect, float endZ, float duration);
std::shared_ptr<anim::Tweener> DoSizeDelta(RectTransform* rect, Vec2 end, float duration);
std::shared_ptr<anim::Tweener> DoColor(Graphic* graphic, Color end, float duration);
std::shared_ptr<anim::Tweener> DoFade(Graphic* graphic, float alpha, float duration);
std::shared_ptr<anim::Tweener> DoFillAmount(Image* image, float end, float duration);

}  // namespace engine::ui
