#pragma once
// The tooltip of a card pack: its gold, its card count and the guaranteed cards of each grade.
#include "engine/ui/layout_group.h"
#include "ui/tooltip/tooltip.h"

namespace tavoril {

class CardPackTooltip final : public Tooltip {
 public:
  using Tooltip::SetToolTip;
  void SetToolTip(int itemId, engine::Vec3 worldPosition, PivotAlignment alignment) override;

  engine::Handle<engine::ui::GridLayoutGroup> grid;
  engine::Handle<engine::Object> Card_r;
  engine::Handle<engine::Object> Card_sr;
  engine::Handle<engine::Object> Card_ssr;
  engine::Handle<engine::ui::Text> Card_r_Text;
  engine::Handle<engine::ui::Text> Card_sr_Text;
  engine::Handle<engine::ui::Text> Card_ssr_Text;
  engine::Handle<engine::Object> Gold;
  engine::Handle<engine::ui::Text> Gold_Text;
  engine::Handle<engine::Object> TotalCard;
  engine::Handle<engine::ui::Text> TotalCard_Text;
  engine::Handle<engine::Object> EmptyCard;
  engine::Handle<engine::Object> bar;
};

}  // namespace tavoril
