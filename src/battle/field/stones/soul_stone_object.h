#pragma once
// A soul stone at one end of the field, with the platform character standing on it, as the battle
// flow drives it: charge gems, the stone's skill and the character's reactions. It registers
// itself with the battle's manager when it starts. The operations the flow calls are virtual so
// that the flow's tests can record them instead.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tavoril {

class PlatformCharacter;
enum class PlatformCharacterAnimation : int32_t;

enum class SoulStone : int32_t { Mine = 0, Enemy = 1 };
enum class SoulStoneAnimation : int32_t { None = 0, Idle = 1, Charge = 2, Skill = 3 };

class SoulStoneObject : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  // Templates of the platform and of the characters standing on it.
  static constexpr const char* kPlatformName = "Platform";
  static constexpr const char* kMyCharacterName = "SHR_0001_Dozoz_Platform";
  static constexpr const char* kEnemyCharacterName = "SHR_0001_Dozoz_Platform_P";
  static constexpr const char* kMazeBossCharacterName = "Maze_{0}";
  // The tutorial's enemy: a monster of the tables standing on the stone as scenery.
  static constexpr int32_t kTutorialEnemyCardID = 4009000;
  static constexpr int32_t kChargeSoundID = 100044;
  // How long past its clip the skill waits for the clip's end event before it ends anyway.
  static constexpr float kSkillGraceSeconds = 1;

  // Set in the scene; the animator sits on the stone's own object, whose clips call
  // OnFinishCharge and OnFinishSkill.
  SoulStone SoulStoneType = SoulStone::Mine;
  engine::Handle<engine::anim::Animator> SoulStoneAnimator;
  std::vector<engine::Handle<engine::Object>> SoulGems;  // in charge order
  int32_t CurrentChargeCount = 0;                         // the charge the gems show

  bool PlayChargeAnimation = false;
  bool PlaySkillAnimation = false;
  engine::Handle<engine::Object> PlatformObject;
  engine::Handle<engine::Object> PlatformCharacter;
  engine::Handle<tavoril::PlatformCharacter> PlatformCharacterComponent;
  engine::Vec3 PlatformCharacterPosition{};

  virtual bool IsCurrentPlayChargeAnimation() const { return PlayChargeAnimation; }
  bool IsCurrentPlaySkillAnimation() const { return PlaySkillAnimation; }
  // A lower count shows at once; a higher one once the charge animation has played.
  virtual void UpdateSoulStoneCharge(int32_t count);
  // Gem i shows exactly when count > i; a count the gems cannot show changes nothing.
  void RefreshSoulCharge(int32_t count);
  void ChangeAnimation(SoulStoneAnimation kind);
  void OnFinishCharge();
  void OnFinishSkill();
  // The stone's skill with the charge left at `resetCount`; ends once the skill animation has
  // ended (or its clip and a grace second have passed), at once on an empty stone.
  virtual engine::Routine PlaySoulStonSkill(int32_t resetCount);
  // The platform character's hit point, where soul flights land; empty without a character.
  virtual engine::Handle<engine::Object> HitTransform() const { return hitTransform_; }

  virtual void PlayPlatformCharacterHit();
  virtual void PlayPlatformCharacterHitDown();
  virtual void PlayPlatformCharacterRoundResult(bool isWin, bool isBattleRound);
  virtual void PlayPlatformCharacterBattleResult(bool isWin);
  virtual void PlayPlatformCharacterSoulTake();
  // A co-op soul give flying to `destStone`; its landing credits the points.
  virtual void PlayPlatformCharacterSoulGive(int32_t fromUAID, int32_t value, SoulStoneObject* destStone,
                                             const std::string& effectName);
  virtual void ShowPlatformCharacterEffect(const std::string& effectName, bool atHitPoint);
  // A monster card takes the character's place.
  void SetInvisiblePlatformCharacter();

  // The platform and its character on the stone; nothing when either name is empty.
  void InitializePlatformCharacter(const std::string& platformName, const std::string& characterName, bool isEnemy);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Places the platform; the character's position follows it. Null without its template.
  engine::Object* CreatePlatform(const std::string& platformName);
  engine::Routine TutorialEnemyLoad();
  void PlayCharacter(PlatformCharacterAnimation kind);
  // The length of the clip a trigger of the stone's controller leads to; 0 when none does.
  float ClipLengthOf(std::string_view trigger) const;

  engine::Handle<engine::Object> hitTransform_;
};

}  // namespace tavoril
