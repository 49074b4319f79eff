#pragma once
// The hub's side menu: mail, settings and the battle record.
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

 protected:
  void Start() override;

 private:
  void SetOpen(bool open);
};

}  // namespace tavoril
