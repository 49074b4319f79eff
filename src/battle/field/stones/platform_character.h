#pragma once
// The script on the model of the character standing on a soul stone: its reactions by trigger,
// and the co-op soul give, whose flight leaves when the give clip calls OnSoulPointGive.
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class SoulStoneObject;

enum class PlatformCharacterAnimation : int32_t {
  None = 0,
  Idle = 1,
  Charge = 2,
  Skill = 3,
  Hit = 4,
  HitDown = 5,
  NormalWin = 6,
  NormalLose = 7,
  BattleWin = 8,
  BattleLose = 9,
  GameWin = 10,
  GameLose = 11,
  SoulGive = 12,
  SoulTake = 13,
};

class PlatformCharacter final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  // Set in the model.
  engine::Handle<engine::Object> HitTransform;
  engine::Handle<engine::anim::Animator> PlatformCharacterAnimator;

  engine::Handle<SoulStoneObject> SoulGiveDestObject;
  int32_t SoulValue = 0;
  std::string SoulGiveEffectName;
  int32_t FromUserUAID = -1;

  void ChangePlatformCharacterAnimation(PlatformCharacterAnimation kind);
  void SetSoulGiveInfo(int32_t fromUAID, int32_t value, SoulStoneObject* destStone, const std::string& effectName);
  void OnSoulPointGive();

 protected:
  void Awake() override;

 private:
  // The give's landing: the destination's character takes it and the points are credited.
  static void SoulGiveArrived(const engine::Handle<SoulStoneObject>& destStone, int32_t fromUAID, int32_t value);
  static void SoulGiveLanded(const engine::Handle<SoulStoneObject>& destStone);
  // The give's points go to the other user when the player gave them, else to the player.
  static void CreditSoulGive(int32_t fromUAID, int32_t value);
};

}  // namespace tavoril
