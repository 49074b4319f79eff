#pragma once
// The tooltip the battle screen shows over the board for a pressed card: its name in its rating's
// colour, its skill text (a monster's description), its rating and class icons and, for a
// character, the support cards stacked on it.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class CardInfoTooltip : public engine::Component {
 public:
  static constexpr float kWidth = 804;
  static constexpr float kHeight = 200, kHeightWithSupports = 320;

  engine::Handle<engine::ui::Image> CardInfo_BG;
  engine::Handle<engine::ui::Image> RankImage;
  engine::Handle<engine::ui::Text> CardNameText, MonsterCardNameText;
  engine::Handle<engine::ui::Text> DescText;
  engine::Handle<engine::ui::Image> CardRatingFrame;
  engine::Handle<engine::ui::Image> CardClassType;
  float PositionOffset = 0;
  engine::Handle<engine::Object> SupportListObject;
  std::vector<engine::Handle<engine::ui::Image>> SupportBGList, SupportIconList;  // one of each per slot
  std::vector<engine::Handle<engine::ui::Text>> SupportNameList;
  int32_t CardID = 0, CardGrade = 0;
  std::vector<int32_t> SupportList;
  float Position_Y = 0;

  // Ids of 0 or less among the supports are dropped.
  void SetCardInfoTooltipInfo(int32_t iCardID, int32_t iCardGrade, const std::vector<int32_t>& Supports,
                              float fPosY);
  void SetVisible(bool bVisible);
  void RefreshCardInfoTooltip();

 protected:
  void Start() override { RefreshCardInfoTooltip(); }

 private:
  void RefreshSupports(bool shown);
};

}  // namespace tavoril
