#pragma once
// The battle scene's small manager: its two canvases, the pool of floating texts over characters,
// the camera presets and the board slots restored after every round.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "user/card_info.h"

namespace tavoril {

class HUD_Text;
class Slot;

struct ResetCardData {
  CardInfo m_CardInfo;
  engine::Handle<Slot> CardSlot;
};

struct CameraPos {
  engine::Vec3 Pos;
  engine::Vec3 Rot;  // Euler angles, degrees
};

class GameManager : public engine::Component {
 public:
  static constexpr int kHudTextCount = 30;
  static constexpr std::string_view kSimulateBattleScene = "SimulateBattleScene";

  // The one of the loaded scenes, else a new one on an object "GameManager".
  static GameManager* Instance();
  // The live manager, or null; never makes one.
  static GameManager* Existing();

  // The floating texts in turn, starting from the second.
  HUD_Text* GetPrintHUDText();
  // A world point as a local point of the screen canvas's rectangle.
  engine::Vec2 UICansvasPos(engine::Vec3 worldPosition) const;
  void ResetCharacterCardInfo();
  void OnClickCameraChangePos();

  bool Play = false;
  engine::Handle<engine::ui::Canvas> UICanvas, UIWorldCanvas;
  engine::Handle<engine::Object> HUD_Text_root, HUD_root;
  std::vector<engine::Handle<HUD_Text>> HUD_Texts;
  std::vector<ResetCardData> MyResetDataList, PartnerResetDataList;
  int32_t EndCount = 0;
  float deltaTime = 0;
  int32_t Hud_poolIndex = 0;
  std::vector<CameraPos> CameraPosList;
  int32_t nowCameraPos = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
};

}  // namespace tavoril
