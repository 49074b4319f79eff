#pragma once
// The base of the tappable icons: what they show, and where on the icon their tooltip is anchored.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/tooltip/tooltip.h"

namespace tavoril {

enum class IconType : int32_t {
  None = 0,
  Gold = 1,
  Cash = 2,
  QuestPoint = 11,
  HonorPoint = 12,
  RoyalPassPoint = 13,
  MasteryPoint = 14,
  EXP = 15,
  Trophy = 21,
  Card = 101,
  CardPack = 102,
  Monster = 103,
  CardClass = 999,
};

class Icon : public engine::Component {
 public:
  // The point `tooltipPos` of a rectangle with the given pivot, size and world position, on a
  // canvas of the given scale.
  static engine::Vec3 TooltipAnchor(engine::Vec2 pivot, engine::Vec2 size, engine::Vec3 position,
                                    engine::Vec2 canvasScale, PivotAlignment tooltipPos);

  virtual void OnClick() {}
  engine::Vec3 GetTooltipWorldPos() const;

  int ID = 0;
  PivotAlignment tooltipPos = PivotAlignment::TopLeft;
  PivotAlignment tooltipPivot = PivotAlignment::BottomLeft;
  std::string string_ID;
  engine::Handle<engine::ui::RectTransform> BackRectTransform;

 protected:
  void Awake() override;
};

}  // namespace tavoril
