#pragma once
// The projectiles one character has in flight in a client-run fight. They keep time and apply
// what they carry on arrival; the visible bullets are the character's own.
#include <cstdint>
#include <vector>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tavoril {

class BattleCharacter;

struct ProjectTileInfo {
  TBL::E_PROJECTTILETYPE ProjectTileType = TBL::E_PROJECTTILETYPE::None;
  engine::Handle<BattleCharacter> Target;
  // The target's pool generation when shot; set by Shot.
  uint32_t TargetGeneration = 0;
  engine::Vec3 Position;
  int32_t AttackDamage = 0;
  // SP the attacker gains when a damage projectile arrives.
  int32_t IncreaseSP = 0;
  std::vector<int32_t> ProjectTileBuffList;
  std::vector<int32_t> ProjectTileActionList;
  // World units per second; 0 or less flies at the default speed.
  float Speed = 30;
  bool Critical = false;
  int32_t SkillID = 0;
  float Time = 0;
  // Shot by a skill: skill damage instead of normal damage.
  bool SkillProjectTile = false;
  // The attacker's SP-burn buff when the skill was cast; 0 for none.
  int32_t DoSkillBurnSPBuffID = 0;

  void ResetData() { *this = ProjectTileInfo{}; }
};

class BattleProjectTile {
 public:
  static constexpr float kDefaultSpeed = 30;
  // A projectile this close to the target's distance from the attacker has arrived.
  static constexpr float kArrivalMargin = 0.5f;

  // Refused for a missing attacker or target, a dead target, or an attacker without a cell.
  void Shot(BattleCharacter* attacker, ProjectTileInfo info);
  // Moves every projectile one step and applies those that arrive.
  void ProcessBattleProjectTile(float step);
  bool IsShot() const { return !m_ShotProjectTileList.empty(); }
  void Reset();

  engine::Handle<BattleCharacter> m_iAttacker;
  std::vector<ProjectTileInfo> m_ShotProjectTileList;

 private:
  // The attacker while it is still the character that shot: a pooled character that went back
  // and came out again as another one is not.
  BattleCharacter* Attacker() const;
  void Arrive(BattleCharacter& attacker, BattleCharacter& target, const ProjectTileInfo& info);

  uint32_t m_iAttackerGeneration = 0;
};

}  // namespace tavoril
