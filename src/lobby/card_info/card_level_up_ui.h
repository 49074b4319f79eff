#pragma once
// The card level-up result screen, on its own canvas over the card info popup: the card with its new
// level, the stat gains shown one after another, the copies towards the next level and the button
// that levels the card up again. It keeps the sum of the gains while it stays shown, and closing it
// flies that EXP to the top bar.
#include <cstdint>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace tavoril {

class CardLevelUpUI final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "CardLevelUpUI";
  static constexpr float kRowDelay = 0.3f;

  // Points the screen manager's card level-up operations at this screen and its fly effect.
  static void InstallScreens();

  engine::Handle<engine::ui::Text> CardName;
  engine::Handle<engine::ui::Image> CharacterRatingIcon;
  engine::Handle<engine::ui::Text> LevelText;
  engine::Handle<engine::ui::Text> CardCount;
  engine::Handle<engine::ui::Image> CardCountGauge;
  engine::Handle<engine::Object> LevelUPObj;
  engine::Handle<engine::ui::Image> CardBG;
  engine::Handle<engine::ui::Image> CardImage;
  engine::Handle<engine::ui::Text> CardLevelText;
  engine::Handle<engine::ui::Text> CardLevelUpCost;
  engine::Handle<engine::ui::Image> CostIcon;
  engine::Handle<engine::Object> Info_HP, Info_ATTACK, Info_DEFFENCE, Info_ATTACKSPEED;
  engine::Handle<engine::ui::Text> Info_HP_Value, Info_ATTACK_Value, Info_DEFFENCE_Value, Info_ATTACKSPEED_Value;
  std::vector<engine::Handle<engine::Object>> ETC;
  std::vector<engine::Handle<engine::ui::Text>> ETC_Name, ETC_Value;
  std::vector<engine::Handle<engine::ui::Image>> ETC_Image;
  engine::Handle<engine::ui::Button> CloseBtn, LevelUpBtn;
  engine::Handle<engine::Object> card;
  engine::Handle<engine::Object> Btn;
  engine::Handle<engine::Object> Effect;
  engine::Handle<engine::anim::ParticleSystem> CardEffect;
  int32_t AddEXP = 0;
  int32_t AddLevel = 0;
  int32_t AddMasteryPoint = 0;
  int32_t CurCardIndex = 0;
  engine::Handle<engine::ui::GraphicRaycaster> raycaster;

  void SetCard(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint);
  void OnClickLobby();
  void OnClickCardUpgrade();

 protected:
  void OnEnable() override;

 private:
  void ShowAfter(engine::Handle<engine::Object> object, float seconds);
};

}  // namespace tavoril
