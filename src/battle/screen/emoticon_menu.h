#pragma once
// The battle's emoticon picker: one slot per emoticon of the player's battle record, the open
// toggle and the switch that blocks emoticons both ways.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

class BattleUI;

class EmoticonMenu final : public engine::Component {
 public:
  static constexpr const char* kBlocked = "이모티콘 사용 기능이 차단상태입니다.";
  static constexpr const char* kTryLater = "잠시후에 다시 시도하세요.";

  engine::Handle<BattleUI> battleUI;
  engine::Handle<engine::ui::RectTransform> EmoticonMenuBG;
  engine::Handle<engine::Object> EmoticonMenuUI;
  engine::Handle<engine::ui::Image> EmoticonUse_On, EmoticonUse_Off;
  std::vector<engine::Handle<engine::ui::Image>> Emoticons;
  std::vector<engine::Handle<engine::ui::Image>> EmoticonThumbNails;

  void OnClickEmoticonMenuOpenToggle();
  void OnClickEmoticonMenuUsedToggle();
  void OnClickEmoticon(int Index);

 private:
  void RefreshUseSwitch();
  void RefreshSlots();
};

}  // namespace tavoril
