#pragma once
// The numbered room popup: create a room and pass its number on, or join one by its number, wait,
// and cancel. One instance serves the lobby's duel rooms, another the cooperation screen's rooms;
// the matching replies move it from panel to panel.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "protocol/messages.h"
#include "ui/popup/ui_popup_base.h"
#include "ui/tween/tween_scale.h"

namespace tavoril {

class FriendlyMatchingPopup : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "FriendlyMatchingPopup";

  engine::Handle<engine::ui::Image> CheckImage;
  engine::Handle<engine::ui::Image> WatingImage;
  engine::Handle<engine::ui::Text> RoomNumer;
  engine::Handle<engine::ui::InputField> inputField;
  engine::Handle<engine::ui::RectTransform> Bg;
  engine::Handle<engine::Object> MatchSelect;
  engine::Handle<engine::Object> CreateMatchRoom;
  engine::Handle<engine::Object> JoinMatchRoom;
  engine::Handle<engine::ui::Text> Create_TitleText;
  engine::Handle<engine::ui::Text> Create_MessageText;
  engine::Handle<engine::ui::Text> Join_TitleText;
  engine::Handle<engine::ui::Text> Join_MessageText;
  engine::Handle<TweenScale> MatchSelectTween;
  engine::Handle<TweenScale> CreateMatchRoomTween;
  engine::Handle<TweenScale> JoinMatchRoomTween;
  engine::Handle<engine::ui::Button> CreateMatchRoomCancelBtn;
  engine::Handle<engine::ui::Button> JoinMatchRoomEnterBtn;
  engine::Handle<engine::ui::Button> JoinMatchRoomCancelBtn;
  bool CompleteMatch = false;
  NetworkTavoril::BattleZoneType MatchingBattleZoneType = NetworkTavoril::BattleZoneType_None;

  // Shows the template as a listed popup set up for a room of `type`; null when nothing showed.
  static FriendlyMatchingPopup* ShowFriendlyMatchingPopup(NetworkTavoril::BattleZoneType type);
  // The popup kept in `slot` shown again (or made) on `canvas` for a room of `type`.
  static FriendlyMatchingPopup* ShowInSlot(engine::Handle<FriendlyMatchingPopup>& slot,
                                           NetworkTavoril::BattleZoneType type, engine::ui::Canvas* canvas);
  // The lobby's opener of the duel room popup.
  static void SetFriendlyMatchingPopup();

  void SetPopup(NetworkTavoril::BattleZoneType type);
  void OnClickCreateMatchRoom();
  void OnClickJoinMatchRoom();
  void OnClickJoinEnterMatchRoom();
  void OnClickCancelMatching();
  void OnClickCopyRoomNumber();
  void OnClick_Close() override;

  // What the matching replies tell the popup (virtual for the handlers' recording stand-ins).
  // The room the server made for the player, or the one it let the player join; a closed popup
  // leaves it.
  virtual void SetCreateMatchRoom(int32_t RoomId);
  virtual void RecvCancelMatching();
  virtual void SetMatchingComplete();
  // The completed match found no battle: the popup can be closed again, back at the choice.
  virtual void RecvBattleEntryFail();

  // A typed room number: digits only, 1 to 2^31 - 1.
  static std::optional<int32_t> ParseRoomNumber(const std::string& text);

 private:
  bool IsDuelRoom() const { return MatchingBattleZoneType == NetworkTavoril::BattleZoneType_PVP_Friendly; }
  void SetButtonsShown(bool shown);
  void SetWaiting(bool waiting, bool checked);
  // The choice closes, then `panel` opens with its texts and the waiting mark.
  void OpenFromChoice(const engine::Handle<engine::Object>& panel, const engine::Handle<TweenScale>& tween,
                      const engine::Handle<engine::ui::Text>& title, const char* titleText,
                      const engine::Handle<engine::ui::Text>& message, const char* messageText);
  void BackToChoice(const engine::Handle<TweenScale>& from, const engine::Handle<engine::Object>& panel);
};

}  // namespace tavoril
