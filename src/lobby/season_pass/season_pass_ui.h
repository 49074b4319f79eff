#pragma once
// The season pass screen, on its own canvas: a row a tier with its free and pass rewards, the
// current-tier marker, the royal pass gauge, the unlock of the next tier, the floating mark of the
// next highlighted pass reward and, after the last tier, the gold box. The rows have fixed heights,
// which the scroll positions of the marks and the marker are computed from.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/season_pass/season_pass_info_data.h"
#include "lobby/season_pass/season_pass_item.h"
#include "lobby/season_pass/season_pass_item_gold_box.h"

namespace tavoril {

class SeasonPassUI final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SeasonPassUI";
  // Past this tier every tier is unlocked and the gold box opens.
  static constexpr int32_t kLastTier = 34;

  engine::Handle<engine::Object> Contens;
  std::vector<engine::Handle<SeasonPassItem>> itemList;
  engine::Handle<engine::Object> pivot;
  engine::Handle<engine::ui::Image> SeasonPassIcon;
  engine::Handle<engine::Object> MarkObj;
  engine::Handle<engine::ui::Image> MarkImage;
  engine::Handle<engine::ui::Text> MarkText;
  int MarkIndex = 0;
  engine::Handle<engine::ui::ScrollRect> scrollrect;
  engine::Handle<engine::ui::Text> GaugeText;
  engine::Handle<engine::ui::Image> GaugeImage;
  engine::Handle<engine::Object> SeasonPassGoldBoxGaugeCover;
  engine::Handle<engine::Object> CheckBuySeasonPass;
  engine::Handle<SeasonPassItemGoldBox> goldBoxItem;
  std::vector<engine::Handle<SeasonPassItem>> MarkItems;
  std::vector<float> MarkItemsScrollValue;

  // Builds the rows on first use (or when the table's length changed), takes the received flags
  // of the list and draws the whole screen; the marks and the first scroll follow on the next frame.
  void SetSesonPass(const std::vector<SeasonPassRewardInfo>& list);
  void Refresh();
  void SetNowTier();
  void SetMark();
  void DragPage();
  void OnClickMark();
  void FirstPage();
  // Where the reward of a claim reply flies from: the pass icon when the reply turned the pass
  // reward of that tier to received, else the free icon; the origin for a tier without a row.
  engine::Vec3 GetRewardEffectPos(int32_t tier, bool pass) const;
  void OnClickUnLockNextTier();
  void OnClickClose();

  // The row of a tier, or null for a tier without one.
  SeasonPassItem* Row(int32_t tier) const;
  // A node's height above the bottom of the scroll content, in the content's units.
  float ContentY(const engine::Object& node) const;

 private:
  void BuildRows();
  void LayOutRows();
  void RefreshRows();
  void SetLargeIcon();
  // The content's height less the view's, the range of the scroll; 0 when the content fits.
  float ScrollRange() const;
  float ViewHeight() const;
  void ScrollTo(float y);
};

}  // namespace tavoril
