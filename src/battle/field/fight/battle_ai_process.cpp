/*
 * Drives one character's fight step by step: it picks a target, walks, attacks, casts, and answers
 * which characters an action reaches. SetActiveProcess binds the character and loads its table
 * data; until then UpdateBattleAIProcess returns at once. Each step first moves a projectile in
 * flight, then either closes the round or ticks the buffs, and then gives the turn to one thing:
 * skill, jump, stun, revival or the character's state. Idle leads to ProcessNextAction and
 * attacking to ProcessAttackAction, which share the target handle, the attack timer and the
 * target-change clock.
 */
#include "battle/field/fight/battle_ai_process.h"

#include <algorithm>
#include <functional>

#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"

namespace tavoril {
namespace {

using Buff = TBL::E_BUFFTYPE;
using Range = TBL::E_TARGETRANGETYPE;
using State = CharacterState;

// Looked up anew on each call instead of being kept, and may be null.
IBattleFieldHost* Host() { return BattleFieldHost::Current(); }

// Hands back a list of its own, so a loop over it is not disturbed when an action changes the
// field's list meanwhile. Without a field the list is empty and the finders simply find no one.
std::vector<BattleCharacter*> FieldCharacters() {
  const IBattleFieldHost* host = Host();
  return host ? host->GetBattleCharacterList() : std::vector<BattleCharacter*>{};
}

// Asks only for life and no coma. The finders built on Best use this test, whereas the random pick
// and the reach search go through Actionable.
bool Present(const BattleCharacter* c) { return c && c->Live && c->State != State::COMA; }
bool Actionable(const BattleCharacter* c) { return c && c->IsEnableApplyBattleAction(); }
bool Enemies(const BattleCharacter& a, const BattleCharacter& b) { return a.Enemy != b.Enemy; }

float DistanceBetween(const BattleCharacter& a, const BattleCharacter& b) {
  return engine::Vec3::Distance(a.GetObject().Position(), b.GetObject().Position());
}

// What the stat finders compare: attack speed reads the buffs' part alone.
float ComparedStat(const BattleCharacter& c, CharacterStat stat) {
  switch (stat) {
    case CharacterStat::AttackSpeed:
      return c.m_arrExtendStat[static_cast<size_t>(CharacterStat::AttackSpeed)];
    case CharacterStat::AttackDamage:
    case CharacterStat::Amor:
    case CharacterStat::SkillAmor:
      return c.GetCharacterStatValue(stat);
    default:
      // A stat without a case compares as 0 for everyone, so in Best each candidate replaces the
      // one before it and the last admitted one in field order is returned.
      return 0;
  }
}

// The strictly best candidate in field order. A best value of exactly 0 is kept only until the
// next candidate comes, whatever that one's value.
BattleCharacter* Best(const std::vector<BattleCharacter*>& field, const std::function<bool(const BattleCharacter&)>& admits,
                      const std::function<float(const BattleCharacter&)>& value, bool highest) {
  BattleCharacter* best = nullptr;
  float bestValue = 0;
  for (BattleCharacter* c : field) {
    if (!c || !admits(*c)) continue;
    const float v = value(*c);
    // Equal values other than 0 keep the earlier candidate. For the lowest of 4, 0 and 7 the 0
    // first beats the 4, then gives way to the 7, which is returned.
    if (!best || bestValue == 0 || (highest ? v > bestValue : v < bestValue)) {
      best = c;
      bestValue = v;
    }
  }
  return best;
}

// Sides are judged relative to the acting character, so EnemyTeam means the other side for either
// team. A type outside the three admits no one.
bool PassesApplyType(const BattleCharacter& active, const BattleCharacter& c, int32_t applyType) {
  switch (static_cast<SKillApplyType>(applyType)) {
    case SKillApplyType::SameTeam:
      return c.Enemy == active.Enemy;
    case SKillApplyType::EnemyTeam:
      return c.Enemy != active.Enemy;
    case SKillApplyType::Self:
      return c.CharacterID == active.CharacterID;
    default:
      return false;
  }
}

}  // namespace

BattleAIProcess::BattleAIProcess() { ResetData(); }

// Runs from the constructor and on deactivation, not on activation, so a process used for another
// fight has to be deactivated first if its timers and counters are to start from zero.
// m_fAttackDamagePer is left alone, since each activation sets it anew.
void BattleAIProcess::ResetData() {
  m_bActiveAIProcess = false;
  m_pkBattleCharacter = nullptr;
  m_iTarget.reset();
  m_AttackTiming = {};
  m_bDoAttack = false;
  m_bApplySpecialAttack = false;
  m_fAddSpecialAttackDamage = 0;
  m_iAttackCount = 0;
  m_bApplyAddSkillAttackDamage = false;
  m_fAddSkillAttackDamage = 0;
  m_fChangeTargetTime = 0;
  m_eProjectTileType = TBL::E_PROJECTTILETYPE::None;
  m_fProjectTileSpeed = BattleProjectTile::kDefaultSpeed;
  m_BattleProjectTile.Reset();
  m_BattleSkill.Reset();
  m_BattleJumpInfo.ResetData();
  m_BattleRevivalInfo.ResetData();
  m_fDashDurationTime = kDefaultDashDurationTime;
}

void BattleAIProcess::SetActiveProcess(bool active, BattleCharacter* character, int32_t cardId, int32_t grade,
                                       int32_t level, float attackDamageFactor) {
  if (!active) {
    ResetData();
    return;
  }
  // Activation without a character is ignored and leaves the earlier state as it was.
  if (!character) return;
  m_pkBattleCharacter = character;
  m_iTarget.reset();
  m_fAttackDamagePer = attackDamageFactor;
  m_bActiveAIProcess = true;
  GridManager::Instance()->SetLocatedCharacterIDByIndex(character->CurrentGridIndex, character->CharacterID);
  InitializeTableData(character, cardId, grade, level);
}

void BattleAIProcess::InitializeTableData(BattleCharacter* character, int32_t cardId, int32_t grade,
                                          int32_t level) {
  auto row = TBL::CHARACTERCOMMONDATA_TABLE::FindById(cardId);
  // A missing row leaves the timings, the projectile settings and the jump info as they were,
  // while the process itself stays active.
  if (!row || !character) return;
  // The default and the working times start out equal; ProcessAttackAction reads the working pair.
  m_AttackTiming.DefaultAttackTotalTime = m_AttackTiming.AttackTotalTime = row->AttackTotalTime;
  m_AttackTiming.DefaultAttackActiveTime = m_AttackTiming.AttackActiveTime = row->AttackTime;
  m_eProjectTileType = row->ProjectTileType;
  m_fProjectTileSpeed = row->ProjectTileSpeed;
  m_fDashDurationTime = row->DashDurationTime;
  // The stat is cut to a whole number, so a maximum of 0.9 counts as none and no skill is loaded.
  if (static_cast<int32_t>(character->GetCharacterStatValue(CharacterStat::MaxSP)) >= 1) {
    // Card, grade and level are packed into one id: card 12000 at grade 2 and level 3 looks up
    // 12203. A level of 100 or more would run into the ids of the next grade.
    if (auto skill = TBL::SKILLDATA_TABLE::FindById(cardId + grade * 100 + level))
      m_BattleSkill.InitializeSkillInfo(character, skill.get(), row.get());
  }
  m_BattleJumpInfo.InitialzeInfo(character);
}

// ---- The step ----

void BattleAIProcess::StopRoundWork() {
  // Runs again on each step while the round is over or the character is dead, so the calls here
  // have to bear repetition.
  BattleCharacter& c = *m_pkBattleCharacter;
  c.DeleteAllApplyBuff();
  c.DeleteAllOneApplyBuff();
  if (m_BattleSkill.IsPlay()) m_BattleSkill.Stop();
  m_BattleJumpInfo.ResetData();
  m_BattleRevivalInfo.ResetData();
}

void BattleAIProcess::UpdateBattleAIProcess(float step, NetworkTavoril::BattleResultType result) {
  if (!m_bActiveAIProcess || !m_pkBattleCharacter) return;
  BattleCharacter& c = *m_pkBattleCharacter;
  const bool roundOver = result != NetworkTavoril::BattleResultType_None;

  // Comes before the life check below, so a shot already in the air flies on after its shooter has
  // died. The end of the round cancels it.
  if (m_BattleProjectTile.IsShot()) {
    if (roundOver)
      m_BattleProjectTile.Reset();
    else
      m_BattleProjectTile.ProcessBattleProjectTile(step);
  }

  if (roundOver) {
    StopRoundWork();
    // NONE doubles as the mark that the pose was given: the state is set just before the pose, and
    // later steps of the finished round stop here for as long as it stays that way.
    if (!c.Live || c.State == State::NONE) return;
    ClearTarget();
    c.State = State::NONE;
    // Characters flagged Enemy stand on the blue side: on a red win they get Lose and the others
    // Win. A result that is neither side's win leaves Draw.
    NetworkTavoril::BattleResultPoseType pose = NetworkTavoril::BattleResultPoseType_Draw;
    if (result == NetworkTavoril::BattleResultType_RedWin)
      pose = c.Enemy ? NetworkTavoril::BattleResultPoseType_Lose : NetworkTavoril::BattleResultPoseType_Win;
    else if (result == NetworkTavoril::BattleResultType_BlueWin)
      pose = c.Enemy ? NetworkTavoril::BattleResultPoseType_Win : NetworkTavoril::BattleResultPoseType_Lose;
    c.CharacterBattleResultPose(c.CurrentGridIndex, pose);
    return;
  }

  c.ProcessApplyBuff(step);
  c.ProcessCountAction();

  // Life is tested only after the buffs and counted actions have run, so a character that dies of
  // them makes no decision in the same step.
  if (!c.Live) {
    StopRoundWork();
    return;
  }

  // The order of this chain is a ranking. A running skill goes before a jump, and both go before
  // the stun test, so a stun does not halt either of them from here. Revival in turn waits until
  // the stun is over.
  if (m_BattleSkill.IsPlay()) {
    m_BattleSkill.ProcessBattleSkill(step);
  } else if (m_BattleJumpInfo.IsJumpMove()) {
    m_BattleJumpInfo.ProcessJumpMove(step);
  } else if (c.CheckApplyBuff(Buff::Stun)) {
    // Held in place: no decision this step.
  } else if (m_BattleRevivalInfo.IsEnableRevivalProcess()) {
    m_BattleRevivalInfo.ProcessCharacterRevival(step);
  } else {
    switch (c.State) {
      case State::FOLLOW:
        // Walking time counts towards kChangeTargetTime, so after a long chase the next idle
        // decision asks for a near enemy again. Idle time does not count, and attacking sets the
        // clock back to zero.
        m_fChangeTargetTime += step;
        break;
      case State::IDLE:
        ProcessNextAction(step);
        break;
      case State::ATTACK:
      case State::SPECIAL_ATTACK:
        ProcessAttackAction(step);
        break;
      default:
        break;
    }
  }
}

// ---- Decisions ----

void BattleAIProcess::WaitUnlessIdle() {
  BattleCharacter& c = *m_pkBattleCharacter;
  // SetWait is meant for the change into waiting; calling it for a character that is already idle
  // would repeat it on each step without a decision.
  if (c.State != State::IDLE) c.SetWait(c.CurrentGridIndex);
}

void BattleAIProcess::StepTo(int32_t cell) {
  BattleCharacter& c = *m_pkBattleCharacter;
  // IsFindMovePosition is asked about the walk ordered here, so the two calls cannot change
  // places.
  c.SetMove(cell);
  // A walk that did not start would never give the cell back.
  if (c.IsFindMovePosition()) c.ReserveMoveCell(cell);
}

void BattleAIProcess::StartSkill() {
  BattleCharacter& c = *m_pkBattleCharacter;
  // The skill's range type chooses the aim, which may be someone other than the fight target. That
  // target is passed along as the second argument of Play and stays in m_iTarget, so the fight
  // goes on with it afterwards.
  BattleCharacter* s = FindSkillTargetCharacterID();
  BattleCharacter* previous = m_iTarget.get();
  if (!m_BattleSkill.IsCellTargetSkill()) {
    m_BattleSkill.Play(s, previous);
  } else if (s) {
    // A walking target is met where it is going.
    const int32_t cell =
        s->State == State::FOLLOW ? GridManager::Instance()->GetGridIndex(s->MovingPosition) : s->CurrentGridIndex;
    m_BattleSkill.Play(cell, previous);
  }
  c.SetSkillPlay(s, 0);
}

void BattleAIProcess::ProcessAttackCount() {
  BattleCharacter& c = *m_pkBattleCharacter;
  if (!c.CheckApplyBuff(Buff::AttackCountAction)) return;
  // With a buff value of 3, two attacks only raise the count; the third runs the actions and
  // starts the count over. Attacks made without the buff are not counted.
  ++m_iAttackCount;
  if (m_iAttackCount < static_cast<int32_t>(c.GetApplyBuffValue(Buff::AttackCountAction, 0))) return;
  if (const ApplyBuffInfo* buff = c.GetApplyBuffInfo(Buff::AttackCountAction)) {
    // The actions may change the buff list, so they run from a copy.
    const std::vector<int32_t> actions = buff->m_ApplyActionList;
    for (int32_t action : actions) c.ProcessBattleAction(action);
  }
  m_iAttackCount = 0;
}

void BattleAIProcess::BeginAttack(BattleCharacter& target) {
  BattleCharacter& c = *m_pkBattleCharacter;
  // Both callers clear m_bApplySpecialAttack beforehand. The count therefore has to run before the
  // flag is read, which leaves an action it triggers the chance to raise the flag for this very
  // attack.
  ProcessAttackCount();
  if (m_bApplySpecialAttack)
    c.SetSpecialAttack(&target, 0);
  else
    c.SetAttack(&target, 0);
}

// The idle decision: keep or find a target, cast if the skill is ready, and otherwise attack, walk
// or wait. In the switch a return means that something was started, while a break falls through to
// waiting at the end.
void BattleAIProcess::ProcessNextAction(float /*step*/) {
  if (!m_pkBattleCharacter) return;
  BattleCharacter& c = *m_pkBattleCharacter;
  IBattleFieldHost* host = Host();
  GridManager* grid = GridManager::Instance();

  BattleCharacter* target = m_iTarget.get();
  // A new target is sought when the old one is gone, when it can no longer be acted on, or when
  // the walking clock has run out. The last case lets a chaser turn away from an enemy it cannot
  // catch up with.
  if (!target || m_fChangeTargetTime >= kChangeTargetTime || !target->IsEnableApplyBattleAction()) {
    if (target && m_fChangeTargetTime >= kChangeTargetTime) m_fChangeTargetTime = 0;
    target = host ? host->FindNearEnemyCharacter(&c) : nullptr;
    m_iTarget = engine::HandleOf(target);
  }
  if (!target) {
    ClearTarget();
    WaitUnlessIdle();
    return;
  }

  // Silence blocks only the skill; the character goes on to the ordinary attack or walk below.
  if (c.IsEnablePlaySkill(target) && !c.CheckApplyBuff(Buff::Silence)) {
    StartSkill();
    return;
  }

  switch (host->CheckAttackEnable(c, *target)) {
    case AttackCheckType::AttackEnable:
      // A blinded character with its target in range stays where it is and waits.
      if (c.CheckApplyBuff(Buff::Blindness)) break;
      m_fChangeTargetTime = 0;
      // The timer and m_bDoAttack go back together, so ProcessAttackAction starts with the full
      // wind-up and one hit still due.
      m_AttackTiming.AttackTimer = 0;
      m_bDoAttack = false;
      m_bApplySpecialAttack = false;
      m_fAddSpecialAttackDamage = 0;
      BeginAttack(*target);
      return;
    case AttackCheckType::Wait:
      break;
    case AttackCheckType::AttackDisable: {
      GridManager::Reach reach;
      // The search also fills reach, so when there is no path the fallback below can use what was
      // covered without searching again.
      auto path = grid->GetFindPath(c.CurrentGridIndex, target->CurrentGridIndex, &reach);
      if (path && !path->empty()) {
        const int32_t next = path->front()->Index;
        // A first step onto the target's own cell would mean walking into it, so the character
        // waits instead.
        if (next == target->CurrentGridIndex) break;
        // Restriction bars walking. Dropping the target makes the next idle step choose afresh,
        // instead of holding on to one that cannot be walked to.
        if (c.CheckApplyBuff(Buff::Restriction)) {
          ClearTarget();
          break;
        }
        StepTo(next);
        return;
      }
      // A target on the own cell stopped the search at once, before it went anywhere.
      if (path) reach = grid->FindReach(c.CurrentGridIndex);
      // The target cannot be walked to, so an enemy within reach takes its place. This step only
      // waits; the next idle step acts on the new target.
      if (BattleCharacter* e = FindEnableAttckEnemyCharacter(&c, reach)) {
        if (e != target) m_iTarget = engine::HandleOf(e);
        break;
      }
      // With no enemy within reach the grid is asked for a cell to walk to; -1 means that there is
      // none, and the character waits.
      const int32_t cell = grid->FindEnableAttackEnemyCharacterGridIndex(&c, reach);
      if (cell == -1) break;
      if (c.CheckApplyBuff(Buff::Restriction)) {
        ClearTarget();
        break;
      }
      StepTo(cell);
      return;
    }
  }
  WaitUnlessIdle();
}

// ---- Attack timing ----

void BattleAIProcess::Hit(BattleCharacter& target) {
  BattleCharacter& c = *m_pkBattleCharacter;
  // Raised before any damage is dealt, so this attack's hit counts as spent whatever the damage
  // sets off.
  m_bDoAttack = true;
  bool critical = false;
  // Damage and critical are settled now, for a projectile too, which is sent off with the finished
  // numbers.
  const int32_t damage = CalculateAttackDamage(critical);
  const auto sp = static_cast<int32_t>(c.GetCharacterStatValue(CharacterStat::IncreaseSP));
  if (m_eProjectTileType == TBL::E_PROJECTTILETYPE::Damage) {
    const float a = c.m_arrExtendStat[static_cast<size_t>(CharacterStat::AttackSpeed)];
    // A positive bonus speeds up the projectile: a table speed of 10 with a bonus of 0.5 gives 15.
    // With a zero or negative bonus it stays at 10.
    const float speed = a > 0 ? m_fProjectTileSpeed * (1 + a) : m_fProjectTileSpeed;
    ProjectTileInfo info;
    info.ProjectTileType = m_eProjectTileType;
    info.Target = engine::HandleOf(&target);
    info.AttackDamage = damage;
    // The SP gain goes along with the shot. The return further down keeps the direct SetSP for
    // hits made without a projectile.
    info.IncreaseSP = sp;
    info.Speed = speed;
    info.Critical = critical;
    m_BattleProjectTile.Shot(&c, std::move(info));
    if (m_bApplySpecialAttack)
      c.ShotSpecialProjecttile(speed, 0);
    else
      c.ShotProjecttile(speed, 0);
    return;
  }
  target.SetTakeDamage(damage, &c, critical,
                       m_bApplySpecialAttack ? NetworkTavoril::CharacterDamageType_SpecialAttack
                                             : NetworkTavoril::CharacterDamageType_None,
                       -1, false);
  c.SetSP(c.GetIncreaseAfterSP(sp));
}

void BattleAIProcess::ProcessAttackAction(float step) {
  // Holds the target-change clock at zero while attacks go on, so walking done before the fight
  // does not cost the target later.
  m_fChangeTargetTime = 0;
  BattleCharacter* target = m_iTarget.get();
  if (!target || !m_pkBattleCharacter) return;
  BattleCharacter& c = *m_pkBattleCharacter;
  AttackTiming& t = m_AttackTiming;

  // One timer spans the whole attack. With an active time of 0.5, a total of 1.0 and steps of
  // 0.25, the hit falls on the second step and the fourth ends the attack.
  t.AttackTimer += step;
  if (t.AttackTimer < t.AttackActiveTime) return;
  if (!m_bDoAttack) {
    // The hit's step never also ends the attack.
    Hit(*target);
    return;
  }
  if (t.AttackTimer < t.AttackTotalTime) return;

  // The excess is dropped, not carried over: with a total of 1.0 and steps of 0.4 the attack ends
  // at 1.2, and the next one still counts from 0.
  t.AttackTimer = 0;
  m_bDoAttack = false;
  m_bApplySpecialAttack = false;
  m_fAddSpecialAttackDamage = 0;
  // The hit may have ended the fight for either of them.
  target = m_iTarget.get();
  if (!target || !target->IsEnableApplyBattleAction()) {
    ClearTarget();
    c.SetWait(c.CurrentGridIndex);
    return;
  }

  IBattleFieldHost* host = Host();
  if (!host) return;
  GridManager* grid = GridManager::Instance();
  // The next action follows straight from here, with no idle step between. BeginAttack needs no
  // further preparation because the timer and the flags were cleared above.
  switch (host->CheckAttackEnable(c, *target)) {
    case AttackCheckType::AttackEnable:
      // Readiness is read from the bare SP here, where the idle decision asks IsEnablePlaySkill.
      // The test for a maximum of at least 1 matters for a character without SP, whose 0 of 0
      // would otherwise count as full.
      if (c.SP >= c.MaxSP && c.MaxSP >= 1 && !c.CheckApplyBuff(Buff::Silence)) {
        StartSkill();
      } else if (!c.CheckApplyBuff(Buff::Blindness)) {
        BeginAttack(*target);
      } else {
        WaitUnlessIdle();
      }
      return;
    case AttackCheckType::Wait:
      WaitUnlessIdle();
      return;
    case AttackCheckType::AttackDisable: {
      auto path = grid->GetFindPath(c.CurrentGridIndex, target->CurrentGridIndex);
      if (path && !path->empty()) {
        const int32_t next = path->front()->Index;
        if (next == target->CurrentGridIndex) return;
        if (!c.CheckApplyBuff(Buff::Restriction)) {
          StepTo(next);
          return;
        }
      }
      // Unlike the idle decision, this branch looks for no other enemy. It drops the target and
      // waits, which leaves the wider search to ProcessNextAction.
      ClearTarget();
      WaitUnlessIdle();
      return;
    }
  }
}

// The order of the steps shapes the result: special damage is added before the critical
// multiplier, and the character's overall factor comes last. Attack 100, special 20, critical
// damage 1.5 and a factor of 0.5 make 120, then 180, then 90.
int32_t BattleAIProcess::CalculateAttackDamage(bool& critical) {
  const BattleCharacter& c = *m_pkBattleCharacter;
  auto damage = static_cast<int32_t>(c.GetCharacterStatValue(CharacterStat::AttackDamage));
  if (m_bApplySpecialAttack) damage += static_cast<int32_t>(m_fAddSpecialAttackDamage);
  IBattleFieldHost* host = Host();
  // Drawn for each hit, even when the chance is 0, so the battle's random sequence advances alike
  // whatever the stats. Adding or skipping a draw here shifts the draws that follow. Without a
  // field the roll is 0, which turns a chance above 0 into a critical.
  const int32_t roll = host ? host->BattleRandom().Range(0, 100) : 0;
  const auto chance = static_cast<int32_t>(c.GetCharacterStatValue(CharacterStat::CriticalStrikeChance));
  critical = roll < std::min(chance, 100);
  // Adding 0.5 before the cut rounds a positive critical to the nearest whole number: 33 at 1.5 is
  // 49.5 and becomes 50. The final product below is cut without rounding.
  if (critical)
    damage = static_cast<int32_t>(c.GetCharacterStatValue(CharacterStat::CriticalDamage) * static_cast<float>(damage) +
                                  0.5f);
  const auto result = static_cast<int32_t>(m_fAttackDamagePer * static_cast<float>(damage));
  // A hit always hurts; a negative one is left as it is.
  return result == 0 ? 1 : result;
}

// ---- Finders ----

BattleCharacter* BattleAIProcess::FindSkillTargetCharacterID() const {
  // Range types without a finder, such as TargetOne, give null here and so come down to the
  // current fight target, as does a search that finds no one.
  BattleCharacter* found = FindByRangeType(m_BattleSkill.GetTargetRangeType());
  return found ? found : m_iTarget.get();
}

BattleCharacter* BattleAIProcess::FindByRangeType(TBL::E_TARGETRANGETYPE rangeType) const {
  // Serves both the skill's aim and the single-target action ranges, so changing a case may shift
  // both. The friendly finders answer with the character itself when there is no friend, whereas
  // the enemy ones can leave null for the caller to deal with.
  BattleCharacter* found = nullptr;
  switch (rangeType) {
    case Range::RandomTargetOne:
      found = FindRandomEnemyCharacter();
      break;
    case Range::NearFriendlyOne:
      found = FindNearFriendlyCharacter();
      break;
    case Range::FarFriendlyOne:
      found = FindFarFriendlyCharacter();
      break;
    case Range::MaxAttackDamageTargetOne:
      found = FindMaxCurrentStatEnemyCharacter(CharacterStat::AttackDamage);
      break;
    case Range::MaxCurrentHPTargetOne:
      found = FindMaxCurrentHPEnemyCharacter();
      break;
    case Range::MinCurrentHPTargetOne:
      found = FindMinCurrentHPEnemyCharacter();
      break;
    case Range::FarTargetOne:
      found = FindFarEnemyCharacter();
      break;
    case Range::MaxCurrentHPFriendlyOne:
      found = FindMaxCurrentHPFriendlyCharacter();
      break;
    case Range::MinCurrentHPFriendlyOne:
      found = FindMinCurrentHPFriendlyCharacter();
      break;
    // The data was built against these three comparing armour.
    case Range::MaxCurrentAmorTargetOne:
    case Range::MaxCurrentSkillAmorTargetOne:
    case Range::MaxCurrentAttackSpeedTargetOne:
      found = FindMaxCurrentStatEnemyCharacter(CharacterStat::Amor);
      break;
    case Range::MinCurrentAmorTargetOne:
      found = FindMinCurrentStatEnemyCharacter(CharacterStat::Amor);
      break;
    case Range::MinCurrentSkillAmorTargetOne:
      found = FindMinCurrentStatEnemyCharacter(CharacterStat::SkillAmor);
      break;
    case Range::HadImmuneTargetOne:
      found = FindHadImmuneEnemyCharacter();
      break;
    default:
      break;
  }
  return found;
}

BattleCharacter* BattleAIProcess::FindEnableAttckEnemyCharacter(BattleCharacter* character) const {
  if (!character) return nullptr;
  // Runs a search of its own from the character's cell. A caller that already holds a Reach for
  // that cell can pass it to the other form and save this one.
  return FindEnableAttckEnemyCharacter(character, GridManager::Instance()->FindReach(character->CurrentGridIndex));
}

BattleCharacter* BattleAIProcess::FindEnableAttckEnemyCharacter(BattleCharacter* character,
                                                                const GridManager::Reach& reach) const {
  if (!character) return nullptr;
  for (BattleCharacter* e : FieldCharacters()) {
    // The side first: it is the cheapest test, and rules out half the field.
    if (!e || !Enemies(*character, *e) || e->m_bProcessTeleportBuff || !Actionable(e)) continue;
    // The first match in field order is taken, which need not be the nearest enemy.
    if (reach.Reaches(e->CurrentGridIndex)) return e;
  }
  return nullptr;
}

BattleCharacter* BattleAIProcess::FindRandomEnemyCharacter() const {
  const BattleCharacter* self = m_pkBattleCharacter;
  IBattleFieldHost* host = Host();
  if (!self || !host) return nullptr;
  const int32_t n = host->GetLiveEnemyCharacterCount(self);
  if (n <= 0) return nullptr;
  // The count includes enemies that cannot be picked, so the draw may land past the last one.
  int32_t k = host->BattleRandom().Range(0, n);
  for (BattleCharacter* e : FieldCharacters()) {
    if (e == self || !Actionable(e) || !Enemies(*self, *e)) continue;
    // Counts down over the enemies that can be picked: a draw of 2 passes over two of them and
    // returns the third. A draw past the last one ends in null, for which
    // FindSkillTargetCharacterID puts in the current target.
    if (k-- == 0) return e;
  }
  return nullptr;
}

BattleCharacter* BattleAIProcess::FindNearFriendlyCharacter() const {
  BattleCharacter* self = m_pkBattleCharacter;
  if (!self) return nullptr;
  // The character itself stays out of the comparison and is the answer only when no friend is
  // present.
  BattleCharacter* found = Best(
      FieldCharacters(), [self](const BattleCharacter& c) { return &c != self && Present(&c) && !Enemies(*self, c); },
      [self](const BattleCharacter& c) { return DistanceBetween(*self, c); }, false);
  return found ? found : self;
}

BattleCharacter* BattleAIProcess::FindFarFriendlyCharacter() const {
  BattleCharacter* self = m_pkBattleCharacter;
  if (!self) return nullptr;
  // Admits the same friends as the near search and differs only in asking for the highest
  // distance.
  BattleCharacter* found = Best(
      FieldCharacters(), [self](const BattleCharacter& c) { return &c != self && Present(&c) && !Enemies(*self, c); },
      [self](const BattleCharacter& c) { return DistanceBetween(*self, c); }, true);
  return found ? found : self;
}

namespace {

BattleCharacter* BestEnemy(const BattleCharacter* self, const std::function<float(const BattleCharacter&)>& value,
                           bool highest) {
  // Null here, for a process without a character, has to be caught before the filter below, which
  // dereferences self.
  if (!self) return nullptr;
  return Best(
      FieldCharacters(), [self](const BattleCharacter& c) { return Present(&c) && Enemies(*self, c); }, value,
      highest);
}

// Friends with another id; none when there is no such friend.
BattleCharacter* BestOtherFriend(const BattleCharacter* self,
                                 const std::function<float(const BattleCharacter&)>& value, bool highest) {
  // Null is handed up instead of self so that each caller can choose its own answer: the HP
  // finders fall back on the character, the stat finders report -1.
  if (!self) return nullptr;
  return Best(
      FieldCharacters(),
      [self](const BattleCharacter& c) {
        return Present(&c) && !Enemies(*self, c) && c.CharacterID != self->CharacterID;
      },
      value, highest);
}

float HPOf(const BattleCharacter& c) { return static_cast<float>(c.HP); }

}  // namespace

BattleCharacter* BattleAIProcess::FindMaxCurrentStatEnemyCharacter(CharacterStat stat) const {
  return BestEnemy(
      m_pkBattleCharacter, [stat](const BattleCharacter& c) { return ComparedStat(c, stat); }, true);
}

BattleCharacter* BattleAIProcess::FindMinCurrentStatEnemyCharacter(CharacterStat stat) const {
  return BestEnemy(
      m_pkBattleCharacter, [stat](const BattleCharacter& c) { return ComparedStat(c, stat); }, false);
}

BattleCharacter* BattleAIProcess::FindMaxCurrentHPEnemyCharacter() const {
  return BestEnemy(m_pkBattleCharacter, HPOf, true);
}

BattleCharacter* BattleAIProcess::FindMinCurrentHPEnemyCharacter() const {
  return BestEnemy(m_pkBattleCharacter, HPOf, false);
}

BattleCharacter* BattleAIProcess::FindFarEnemyCharacter() const {
  // Measures the straight line between world positions, not steps on the grid.
  const BattleCharacter* self = m_pkBattleCharacter;
  return BestEnemy(
      self, [self](const BattleCharacter& c) { return DistanceBetween(*self, c); }, true);
}

BattleCharacter* BattleAIProcess::FindMaxCurrentHPFriendlyCharacter() const {
  BattleCharacter* found = BestOtherFriend(m_pkBattleCharacter, HPOf, true);
  return found ? found : m_pkBattleCharacter;
}

BattleCharacter* BattleAIProcess::FindMinCurrentHPFriendlyCharacter() const {
  // The character's own HP is not weighed: at 10 HP with one friend at 500, it still gets the
  // friend.
  BattleCharacter* found = BestOtherFriend(m_pkBattleCharacter, HPOf, false);
  return found ? found : m_pkBattleCharacter;
}

BattleCharacter* BattleAIProcess::FindHadImmuneEnemyCharacter() const {
  const BattleCharacter* self = m_pkBattleCharacter;
  BattleCharacter* target = m_iTarget.get();
  if (!self) return target;
  auto immuneEnemy = [self](const BattleCharacter* c) {
    return Present(c) && Enemies(*self, *c) && c->CheckApplyBuff(Buff::Immune);
  };
  // The current target is tried first, so an immune one is kept even if another immune enemy
  // stands earlier in the field list. When no enemy is immune the answer is still the current
  // target, which may be null.
  if (immuneEnemy(target)) return target;
  for (BattleCharacter* c : FieldCharacters())
    if (immuneEnemy(c)) return c;
  return target;
}

int32_t BattleAIProcess::FindMaxCurrentStatFriendlyCharacter(CharacterStat stat) const {
  const BattleCharacter* found = BestOtherFriend(
      m_pkBattleCharacter, [stat](const BattleCharacter& c) { return ComparedStat(c, stat); }, true);
  return found ? found->CharacterID : -1;
}

int32_t BattleAIProcess::FindMinCurrentStatFriendlyCharacter(CharacterStat stat) const {
  const BattleCharacter* found = BestOtherFriend(
      m_pkBattleCharacter, [stat](const BattleCharacter& c) { return ComparedStat(c, stat); }, false);
  return found ? found->CharacterID : -1;
}

// ---- Battle-action reach ----

std::vector<BattleCharacter*> BattleAIProcess::GetActionRangeApplyBattleCharacterList(
    BattleCharacter* active, const BattleCharacter* constTarget, Range rangeType, int32_t applyType) const {
  // Collects the characters an action touches; a range type without a case gives an empty list.
  // applyType filters the square and cell shapes, while the team ranges settle the sides
  // themselves and the finder ranges take whomever the finder returns.
  std::vector<BattleCharacter*> out;
  if (!active || !constTarget) return out;
  // The seam passes the target read-only; the reached characters are acted on.
  auto* target = const_cast<BattleCharacter*>(constTarget);
  const GridManager* grid = GridManager::Instance();
  IBattleFieldHost* host = Host();
  auto admitted = [&](const BattleCharacter* c) {
    return c && PassesApplyType(*active, *c, applyType) && Actionable(c);
  };
  auto inRangeOf = [&](const BattleCharacter& centre, int32_t range) {
    for (BattleCharacter* c : FieldCharacters())
      if (admitted(c) && grid->CheckIncludeRange(centre.CurrentGridIndex, c->CurrentGridIndex, range))
        out.push_back(c);
  };
  // The result follows the order of the cells, not that of the field. Cells without an admitted
  // occupant are passed over.
  auto occupantsOf = [&](const std::vector<int32_t>& cells) {
    if (!host) return;
    for (int32_t cell : cells) {
      BattleCharacter* c = host->GetBattleCharacterByCellIndex(cell);
      if (admitted(c)) out.push_back(c);
    }
  };
  // Keeps a finder's null out of the result, so the list holds only real characters.
  auto one = [&](BattleCharacter* c) {
    if (c) out.push_back(c);
  };

  switch (rangeType) {
    case Range::TargetOne:
      // Self alone redirects the action to the acting character. For the other types the target is
      // taken as given, without a test of its side or condition.
      out.push_back(static_cast<SKillApplyType>(applyType) == SKillApplyType::Self ? active : target);
      break;
    case Range::Me:
      out.push_back(active);
      break;
    case Range::AllFriendlyTeams:
    case Range::AllEnemyTeams: {
      const bool friends = rangeType == Range::AllFriendlyTeams;
      // For friends the test is met when Enemies is false, for enemies when it is true. The acting
      // character is no enemy of itself, so it counts among its own friends.
      for (BattleCharacter* c : FieldCharacters())
        if (Present(c) && Enemies(*active, *c) != friends) out.push_back(c);
      break;
    }
    case Range::EightSquare:
      inRangeOf(*active, 1);
      break;
    case Range::DoubleEightSquare:
      inRangeOf(*active, 2);
      break;
    case Range::TargetEightSquare:
      // The aimed target comes first and needs only to be actionable, whatever applyType says. The
      // loop then skips it, or it could be listed and acted on twice.
      if (Actionable(target)) out.push_back(target);
      for (BattleCharacter* c : FieldCharacters())
        if (c != target && admitted(c) && grid->CheckIncludeRange(target->CurrentGridIndex, c->CurrentGridIndex, 1))
          out.push_back(c);
      break;
    case Range::Laser: {
      // The cells come from the acting character, not from the target's position. Without cells
      // the host's checker is left untouched.
      const std::vector<int32_t> cells = active->GetSkillApplyCellIndexList();
      if (cells.empty()) break;
      occupantsOf(cells);
      if (host) host->SetSkillChecker(cells, true);
      break;
    }
    case Range::TargetAndSide:
    case Range::TargetAndBack:
      occupantsOf(grid->GetIncludeCellIndexRangeType(active->CurrentGridIndex, target->CurrentGridIndex, rangeType));
      break;
    case Range::RandomTargetOne:
    case Range::NearFriendlyOne:
    case Range::FarFriendlyOne:
    case Range::MaxCurrentHPTargetOne:
    case Range::MinCurrentHPTargetOne:
    case Range::FarTargetOne:
    case Range::MaxCurrentHPFriendlyOne:
    case Range::MinCurrentHPFriendlyOne:
    case Range::MinCurrentAmorTargetOne:
    case Range::MinCurrentSkillAmorTargetOne:
    case Range::HadImmuneTargetOne:
      // The finders start from m_pkBattleCharacter and apply their own filters, so applyType has
      // no say in these ranges.
      one(FindByRangeType(rangeType));
      break;
    // As action ranges these four compare attack damage.
    case Range::MaxAttackDamageTargetOne:
    case Range::MaxCurrentAmorTargetOne:
    case Range::MaxCurrentSkillAmorTargetOne:
    case Range::MaxCurrentAttackSpeedTargetOne:
      // FindByRangeType compares armour for three of these, so a skill's aim and its action can
      // settle on different enemies under the same range type.
      one(FindMaxCurrentStatEnemyCharacter(CharacterStat::AttackDamage));
      break;
    default:
      break;
  }
  return out;
}

// ---- ICharacterAI ----

void BattleAIProcess::ProcessDashFinish() { m_BattleSkill.ProcessDashFinish(); }

// The target-change clock keeps its value, so a target set here is replaced at the next idle
// decision if the clock has already run out.
void BattleAIProcess::SetTarget(BattleCharacter* target) { m_iTarget = engine::HandleOf(target); }

bool BattleAIProcess::IsSkillPlay() const { return m_BattleSkill.IsPlay(); }

TBL::E_TARGETRANGETYPE BattleAIProcess::SkillTargetRangeType() const { return m_BattleSkill.GetTargetRangeType(); }

const std::vector<int32_t>& BattleAIProcess::SkillApplyCellIndexList() const {
  return m_BattleSkill.GetSkillApplyCellIndexList();
}

bool BattleAIProcess::IsRevivalRunning() const { return m_BattleRevivalInfo.IsEnableRevivalProcess(); }

void BattleAIProcess::SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp,
                                              int32_t buffId) {
  m_BattleRevivalInfo.SetEnableRevivalProcess(enable, characterId, time, hp, buffId);
}

void BattleAIProcess::ClearJump() { m_BattleJumpInfo.ResetData(); }

void BattleAIProcess::JumpMove(int32_t cell, float duration) { m_BattleJumpInfo.JumpMove(cell, duration); }

void BattleAIProcess::StopSkill() { m_BattleSkill.Stop(); }

// Launches through the same m_BattleProjectTile that ordinary attacks use, so
// UpdateBattleAIProcess moves both kinds and the end of the round cancels both.
void BattleAIProcess::ShotSkillProjectTile(BattleCharacter* shooter, const SkillProjectTileShot& shot) {
  ProjectTileInfo info;
  info.ProjectTileType = shot.ProjectTileType;
  // Held as a handle, so a target that disappears during the flight can be recognised as gone,
  // which a bare pointer would not allow.
  info.Target = engine::HandleOf(shot.Target);
  info.SkillID = shot.SkillID;
  info.AttackDamage = shot.AttackDamage;
  info.IncreaseSP = shot.IncreaseSP;
  info.ProjectTileBuffList = shot.ProjectTileBuffList;
  info.ProjectTileActionList = shot.ProjectTileActionList;
  info.Speed = shot.Speed;
  // Tells this shot from the one made in Hit, which leaves the flag at its default. Critical is
  // not set here, since no critical roll comes with the shot.
  info.SkillProjectTile = true;
  info.DoSkillBurnSPBuffID = shot.DoSkillBurnSPBuffID;
  m_BattleProjectTile.Shot(shooter, std::move(info));
}

}  // namespace tavoril
