#pragma once
// The popups of the season pass screen: the cost of unlocking the next tier, its success and
// failure, and the notice of the newly opened tier. Each shows its template as a Normal popup sized
// to the screen; their texts and pictures are the templates' own.
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class SeasonPassUnLockPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "SeasonPassUnLockPopup";

  engine::Handle<engine::ui::Image> GoodsIcon;
  engine::Handle<engine::ui::Text> NeedCost;

  static SeasonPassUnLockPopup* ShowSeasonPassUnLockPopup(int32_t needCost);
  void SetPopup(int32_t needCost);
  void OnClickBuy();
  void OnClickClose();
};

class SeasonPassUnLockCompletePopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "SeasonPassUnLockCompletePopup";
  static SeasonPassUnLockCompletePopup* ShowSeasonPassUnLockCompletePopup();
};

class SeasonPassUnLockFailPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "SeasonPassUnLockFailPopup";
  static SeasonPassUnLockFailPopup* ShowSeasonPassUnLockFailPopup();
};

class SeasonPassLockedOpen final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "SeasonPassLockedOpen";

  engine::Handle<engine::ui::Text> Level;
  engine::Handle<engine::ui::Text> MasteryPointText;

  static SeasonPassLockedOpen* SeasonPassLockedOpenPopup();
  void Close() { OnClick_Close(); }
};

// The resource path of a template name, from the name table.
std::string SeasonPassTemplatePath(const char* name);

}  // namespace tavoril
