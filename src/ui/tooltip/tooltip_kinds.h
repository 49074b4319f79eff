#pragma once
// The tooltips about a text key, a card, a card class and a monster.
#include <string>

#include "ui/tooltip/tooltip.h"

namespace tavoril {

class TextTooltip final : public Tooltip {
 public:
  using Tooltip::SetToolTip;
  void SetToolTip(const std::string& key, engine::Vec3 worldPosition, PivotAlignment alignment) override;

  engine::Handle<engine::ui::Text> Text;
};

// Keeps its own pivot; shows on the frame after it is filled.
class CardTooltip final : public Tooltip {
 public:
  using Tooltip::SetToolTip;
  void SetToolTip(int cardId, engine::Vec3 worldPosition, PivotAlignment alignment) override;

  engine::Handle<engine::ui::Text> cardName;
  engine::Handle<engine::ui::Text> cardDec;
  engine::Handle<engine::ui::Image> cardGrade;
  engine::Handle<engine::ui::Image> cardType;
};

class CardClassTooltip final : public Tooltip {
 public:
  using Tooltip::SetToolTip;
  void SetToolTip(int classId, engine::Vec3 worldPosition, PivotAlignment alignment) override;

  engine::Handle<engine::ui::Text> ClassName;
  engine::Handle<engine::ui::Text> ClassDesc;
};

// Keeps its own pivot; shows on the frame after it is filled.
class MonsterTooltip final : public Tooltip {
 public:
  using Tooltip::SetToolTip;
  void SetToolTip(int monsterId, engine::Vec3 worldPosition, PivotAlignment alignment) override;

  engine::Handle<engine::ui::Text> monsterName;
  engine::Handle<engine::ui::Text> monsterDec;
};

}  // namespace tavoril
