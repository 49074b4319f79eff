#include "battle/field/fight/battle_projectile.h"

#include <algorithm>
#include <cstddef>

#include "battle/field/battle_character.h"

namespace tavoril {

namespace NT = NetworkTavoril;

namespace {

// The character of the handle while it has not been back to its pool since `generation`.
BattleCharacter* SameLife(const engine::Handle<BattleCharacter>& handle, uint32_t generation) {
  BattleCharacter* c = handle.get();
  return c && c->PoolGeneration == generation ? c : nullptr;
}

}  // namespace

BattleCharacter* BattleProjectTile::Attacker() const { return SameLife(m_iAttacker, m_iAttackerGeneration); }

void BattleProjectTile::Shot(BattleCharacter* attacker, ProjectTileInfo info) {
  // A cell's centre may be the world origin, so an attacker off the grid is the one refused.
  if (!attacker || attacker->CurrentIndex() < 0) return;
  BattleCharacter* target = info.Target.get();
  if (!target || !target->Live) return;
  // What an earlier life of this pooled character shot goes with that life.
  if (attacker != Attacker()) m_ShotProjectTileList.clear();
  m_iAttacker = engine::HandleOf(attacker);
  m_iAttackerGeneration = attacker->PoolGeneration;
  info.TargetGeneration = target->PoolGeneration;
  info.Position = attacker->GetObject().Position();
  m_ShotProjectTileList.push_back(std::move(info));
}

void BattleProjectTile::ProcessBattleProjectTile(float step) {
  BattleCharacter* attacker = Attacker();
  if (m_ShotProjectTileList.empty() || !attacker) {
    Reset();
    return;
  }
  const engine::Vec3 from = attacker->GetObject().Position();
  // From the back, so that removing an arrived entry leaves the rest in place.
  for (size_t i = m_ShotProjectTileList.size(); i-- > 0;) {
    ProjectTileInfo& info = m_ShotProjectTileList[i];
    BattleCharacter* target = SameLife(info.Target, info.TargetGeneration);
    if (target) {
      const engine::Vec3 to = target->GetObject().Position();
      const float flown = engine::Vec3::Distance(info.Position, from);
      const float distance = engine::Vec3::Distance(to, from);
      if (flown < distance && distance - flown > kArrivalMargin) {
        const float speed = info.Speed > 0 ? info.Speed : kDefaultSpeed;
        info.Position += (to - info.Position).Normalized() * speed * step;
        continue;
      }
      // The arrival may reset this list (a death ends the round), so it works on a copy.
      ProjectTileInfo arrived = std::move(info);
      m_ShotProjectTileList.erase(m_ShotProjectTileList.begin() + static_cast<std::ptrdiff_t>(i));
      Arrive(*attacker, *target, arrived);
      if (!Attacker()) return;
      i = std::min(i, m_ShotProjectTileList.size());
      continue;
    }
    m_ShotProjectTileList.erase(m_ShotProjectTileList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void BattleProjectTile::Reset() {
  m_iAttacker.reset();
  m_ShotProjectTileList.clear();
}

void BattleProjectTile::Arrive(BattleCharacter& attacker, BattleCharacter& target, const ProjectTileInfo& info) {
  if (info.ProjectTileType == TBL::E_PROJECTTILETYPE::Damage) {
    if (info.SkillProjectTile) {
      target.SetTakeSkillDamage(info.AttackDamage, &attacker, info.SkillID, info.Time,
                                NT::CharacterDamageType_ProjectTile, false, -1);
      if (info.DoSkillBurnSPBuffID >= 1) {
        if (const ApplyBuffInfo* burn = attacker.GetApplyBuffInfo(TBL::E_BUFFTYPE::DoSkillBurnSP)) {
          const float amount = burn->m_iValueType == 1 ? burn->m_fApplyValue
                                                        : burn->m_fApplyValue * static_cast<float>(attacker.SP);
          target.SetSP(std::max(attacker.SP - static_cast<int32_t>(amount), 0));
        }
      }
    } else {
      target.SetTakeDamage(info.AttackDamage, &attacker, info.Critical, NT::CharacterDamageType_ProjectTile, -1,
                           false);
    }
    attacker.SetSP(attacker.GetIncreaseAfterSP(info.IncreaseSP));
  }
  for (int32_t id : info.ProjectTileBuffList)
    if (auto row = TBL::BUFFDATA_TABLE::FindById(id)) target.TakeBuff(id, row->ApplyValue, true);
  for (int32_t id : info.ProjectTileActionList) target.ProcessBattleAction(id);
}

}  // namespace tavoril
