#pragma once
// Icons of items, cards, monsters and card classes, each opening the tooltip of its kind.
#include <string>

#include "engine/ui/graphic.h"
#include "ui/widget/icon.h"

namespace tavoril {

class ItemIcon final : public Icon {
 public:
  static std::string GoldImagePath(int count);
  static std::string CashImagePath(int count);

  void SetIcon(int itemId, int count, PivotAlignment tooltipPos, PivotAlignment tooltipPivot, bool unknown = false);
  void SetRecordCardIcon(int cardId, int level, PivotAlignment tooltipPos, PivotAlignment tooltipPivot,
                         bool unknown = false);
  void SetMonsterIcon(int monsterId, PivotAlignment tooltipPos, PivotAlignment tooltipPivot, bool unknown);
  void SetCardClassIcon(int classId, PivotAlignment tooltipPos, PivotAlignment tooltipPivot, bool unknown);
  void ShowDisableRecvImage();
  void OnClick() override;

  engine::Handle<engine::ui::Image> Image;
  engine::Handle<engine::ui::Image> BackImage;
  engine::Handle<engine::ui::Image> DisableRecvImage;
  IconType iconType = IconType::None;
  engine::Handle<engine::ui::Text> CountText;
  engine::Handle<engine::ui::Text> LevelText;
  bool unknown = false;
  bool TooltipOn = true;
  int Count = 0;
  int Level = 0;

 private:
  void Store(int id, PivotAlignment pos, PivotAlignment pivot);
  void SetCardPictures(int cardId);
  // The icon's picture at its own size, or stretched over its parent.
  void SetPicture(const std::string& path, bool fillParent);
};

// The card pack of a quest reward: always opens the card-pack tooltip.
class QuestCardPackIcon final : public Icon {
 public:
  void OnClick() override;
};

}  // namespace tavoril
