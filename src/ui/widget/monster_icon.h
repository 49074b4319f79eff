#pragma once
// A monster's picture in the maze screens; its tooltip flag drops at the next press.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class MonsterIcon final : public engine::Component {
 public:
  void Enter() { isToolTip = true; }
  void SetMonsterInfo() {}

  engine::Handle<engine::ui::Image> monsterImage;
  engine::Handle<engine::Object> emptyObj;
  bool isToolTip = false;

 protected:
  void Update() override;
};

}  // namespace tavoril
