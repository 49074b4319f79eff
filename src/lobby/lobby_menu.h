#pragma once
// The hub's side menu: mail, settings and the battle record.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace tavoril {

class LobbyMenu final : public engine::Component {
 public:
  engine::Handle<engine::Object> MenuBtn;
  engine::Handle<engine::Object> MenuPopup;
  std::vector<engine::Handle<engine::ui::Button>> MenuBtnList;

  void OnClickMenu();
  void OnClickMailBox();
  void OnClickSetting();
  void OnClickBattleRecord();
  void OnClickRanking() {}
  // A press on one of MenuBtnList, which keeps the menu open.
  void NoteMenuButtonPress();
  bool IsOpen() const;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetOpen(bool open);

  // The frames of the press that opened the menu and of the last press on a menu button.
  int64_t openedFrame_ = -1;
  int64_t menuPressFrame_ = -1;
};

}  // namespace tavoril
