#pragma once
// The mastery screen, on its own canvas over the lobby: the avatar's level and experience, the
// mastery points to spend and one icon per mastery. The server decides every change; the screen
// holds the player's mastery records that its replies bring.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "lobby/mastery/mastery_info_data.h"

namespace tavoril {

class MasteryIcon;

class Mastery final : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "MasteryUI";

  std::vector<MasteryInfoData> MasteryInfoList;
  std::vector<engine::Handle<MasteryIcon>> MasteryIconList;
  engine::Handle<engine::ui::Text> Level;
  engine::Handle<engine::ui::Text> Exp;
  engine::Handle<engine::ui::Text> MasteryPoint;
  engine::Handle<engine::ui::Image> ExpGauge;
  engine::Handle<engine::ui::Button> ResetBtn;
  engine::Handle<engine::ui::Button> CloseBtn;
  engine::Handle<engine::ui::GraphicRaycaster> raycaster;

  // The screen now made, or null.
  static Mastery* Current();

  void Refresh();
  void OnClickLobby();
  void OnClickReset();
  // The record of a mastery, or null.
  MasteryInfoData* Find(int32_t id);
};

}  // namespace tavoril
