#pragma once
// The trophy road, on its own canvas: one page a class stacked from class 1 at the bottom of a
// vertical scroll, the marker of the player's trophies and the buttons that scroll back to it.
// Pages are made around the player's class on opening and around the view while scrolling.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "lobby/class_progress/class_progress_page.h"

namespace tavoril {

class ClassProgressUI final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "ClassProgressUI";
  static constexpr int kPages = ClassProgressPage::kLastClass;
  // Scroll positions this close to the player's bar hide the return buttons.
  static constexpr float kReturnMargin = 0.05f;

  std::array<engine::Handle<ClassProgressPage>, kPages> PageList;
  std::array<engine::Handle<engine::Object>, kPages> ObjList;
  std::vector<int32_t> ReceiveCompleteList;
  // The vertical scroll position stands for the scrollbar's value: 0 at class 1, 1 at the top.
  engine::Handle<engine::ui::ScrollRect> scrollrect;
  engine::Handle<engine::Object> btn;
  engine::Handle<engine::Object> firstTransform;
  float BtnValue = 0;
  engine::Handle<engine::ui::Button> UpBtn;
  engine::Handle<engine::ui::Button> DownBtn;
  engine::Handle<engine::ui::Text> UserTrophy;
  int PrevIndex = -1;
  bool onLoad = false;

  void SetData(const std::vector<int32_t>& list);
  void DragPage();
  void OnClickBtn();
  void OnClickLobby();
  void Refresh();
  engine::Vec3 GetRewardEffectPos(int32_t selectPosIndex) const;
  void FirstPage();

  float ScrollValue() const;
  void SetScrollValue(float value);

 protected:
  void OnEnable() override { onLoad = false; }

 private:
  // Makes the page of a class (1 to 22) when its slot is empty, and loads it.
  ClassProgressPage* MakePage(int32_t classNum);
  void PlaceMarker();
  void TweenScrollTo(float value, float seconds);
  // A node's height above the bottom of the scroll content.
  float ContentY(const engine::Object& node) const;
};

}  // namespace tavoril
