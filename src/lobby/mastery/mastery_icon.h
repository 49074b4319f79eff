#pragma once
// One mastery node of the mastery screen: its picture on or off by state and a star per level
// learned. Tapping it opens the level-up popup for it.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "lobby/mastery/mastery_info_data.h"

namespace tavoril {

class MasteryIcon final : public engine::Component {
 public:
  int32_t MasteryID = 0;  // set by the layout
  std::shared_ptr<const TBL::MASTERYDATA> data;
  MasteryInfoData masteryInfoData;

  std::vector<engine::Handle<engine::Object>> BG_StarList;
  std::vector<engine::Handle<engine::Object>> StarList;
  engine::Handle<engine::Object> OFF_Obj, ON_Obj;
  engine::Handle<engine::ui::Image> OFF_Image, ON_Image;
  engine::Handle<engine::ui::Image> OFF_BG, ON_BG;
  engine::Handle<engine::ui::Button> MasterIconBtn;

  void SetIcon(const MasteryInfoData& record);
  void OnClickIcon();

 protected:
  void Awake() override;

 private:
  bool SingleLevel() const { return data && data->MasteryMaxLevel == 1; }
  void HideStars();
};

}  // namespace tavoril
