#pragma once
// A small popup that shows a matching message over a waiting panel; closing it while it waits
// asks the server to stop matching instead. Its room-number field and its create, matching and
// enter buttons do nothing.
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "ui/popup/ui_popup_base.h"
#include "ui/tween/tween_scale.h"

namespace tavoril {

class BattleZoneCreatePopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "BattleZoneCreatePopup";

  engine::Handle<engine::ui::InputField> inputField;
  engine::Handle<engine::Object> ZoneSelect;
  engine::Handle<engine::Object> MatchingWaiting;
  engine::Handle<TweenScale> ZoneTween;
  engine::Handle<TweenScale> MatchingTween;
  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::Text> Msg;
  engine::Handle<engine::ui::Text> BtnText;

  static BattleZoneCreatePopup* ShowBattleZonePopup();
  void SetPopup();
  void SetMatchingMessage(const std::string& title, const std::string& msg, const std::string& btnText1);
  // Closes without a request, whatever shows.
  void OnClickCancelMatching() { UIPopupBase::OnClick_Close(); }
  void OnClick_Close() override;
  void ActiveFalse() override;
  void OnClickBattleZoneCreate() {}
  void OnClickBattleMatchingEnter() {}
  void OnClickBattleZoneEnter() {}
};

}  // namespace tavoril
