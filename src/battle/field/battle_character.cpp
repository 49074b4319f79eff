/*
 * Drives one character in the battle: its state machine with the matching animator triggers, its
 * movement over the grid, its turning, and the pooled shots and effects it uses. Commands such as
 * SetMove or SetAttack record the destination, target or lateness first, then go through
 * ChangeCharacterState, which picks the animation. FixedUpdate then advances a dash or a
 * cell-to-cell move, while turns and jumps run as routines frame by frame. State, Target and
 * CurrentGridIndex are shared by these paths, so the order in which a command writes them matters.
 * In a fight the client runs, the movement code also keeps the grid's occupant marks in step.
 */
#include "battle/field/battle_character.h"

#include <algorithm>
#include <utility>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mode.h"
#include "battle/field/bullet_shot.h"
#include "battle/field/effect_unit.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/screen/hud.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {

// A mover this close to its destination is snapped onto it and counts as arrived, so it need not
// hit the point exactly.
constexpr float kArrivalDistance = 0.2f;
constexpr float kTurnTime = 0.3f;
// Lateness up to and including this is ignored and the clip plays from its start; only a larger
// value makes the clip skip ahead.
constexpr float kLateStartThreshold = 0.1f;
constexpr std::string_view kAttackSelect = "ATTACK_FIRST";

// Seconds one cell-to-cell move takes: stats above 1 are speed classes, 1 or less a time itself.
float MoveTime(float moveSpeed) {
  // A stat of 3 gives 0.6 seconds, 3.5 gives 0.5 and 4.5 gives 0.4, while 0.8 is returned as 0.8
  // seconds. Zero and negative values pass through unchanged, so the caller has to handle them
  // before dividing.
  if (moveSpeed > 1) return moveSpeed <= 3 ? 0.6f : moveSpeed <= 4 ? 0.5f : 0.4f;
  return moveSpeed;
}

// The limit is on the squared length, so points less than about 0.00001 apart count as the same.
bool SamePosition(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

}  // namespace

void BattleCharacter::Awake() {
  CharacterAnimator = engine::HandleOf(GetObject().GetComponentInChildren<engine::anim::Animator>(true));
  BuildEffectMaps();
}

void BattleCharacter::Start() {
  ChangeCharacterState(CharacterState::IDLE);
  mpb = {};
  renderer = engine::HandleOf(GetObject().GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true));
}

// Neither dashes nor moves advance until InitializeBattleData has set the flag.
void BattleCharacter::FixedUpdate() {
  if (InitBattleData) ProcessCharacterStateUpdate(engine::Time().fixedDeltaTime);
}

void BattleCharacter::InitializeInfo() {
  m_arrOriginStat.fill(0);
  m_arrExtendStat.fill(0);
  m_iDeadSoulPoint = 0;
}

void BattleCharacter::InitializeBattleData() {
  // A battle scene without the display template still fights: the character goes on without one.
  if (PrefabConstData::dic.contains("HUD")) {
    const IBattleFieldHost* host = BattleFieldHost::Current();
    engine::Object* object = ResourceManager::Instance().InstantiatePrefab(PrefabConstData::GetPrefab("HUD"),
                                                                           host ? host->HUDRoot() : nullptr);
    HUD* hud = object ? object->GetComponent<HUD>() : nullptr;
    if (hud) {
      object->GetTransform().localRotation = engine::Quat::Identity();
      hud->Target = HUD_Transform;
      hud->HP_Type(BattleAllianceType);
      hud->SetStar(StarCount);
      hud->SetCharacterID(engine::Platform::isEditor, CharacterID);
    }
    // Stored even when no HUD came out of the prefab, so the handle then is empty and HideHUD does
    // nothing.
    CharacterHUD = engine::HandleOf(hud);
    RefreshCharacterHP(HP, MaxHP, ShieldHP);
    // The casts keep the fraction, so 30 of 100 shows as 0.3, and a character without SP shows an
    // empty bar instead of dividing by zero.
    if (hud) hud->SetSP(MaxSP > 0 ? static_cast<float>(SP) / static_cast<float>(MaxSP) : 0);
  }
  StopCellSkillEffect();
  InitBattleData = true;
}

// Expired buffs stay in the list until they are deleted, so finding the type is not enough; the
// entry must also still be running.
bool BattleCharacter::CheckApplyBuff(TBL::E_BUFFTYPE type) const {
  return std::ranges::any_of(
      m_ApplyBuffList, [type](const ApplyBuffInfo& b) { return b.m_eBuffType == type && !b.m_bExpired; });
}

engine::Vec3 BattleCharacter::GetWorldPosition() const { return GetObject().Position(); }

const IGridOccupant* BattleCharacter::GetAITarget() const {
  return m_pkBattleAIProcess ? m_pkBattleAIProcess->Target() : nullptr;
}

// ---- State and animation ----

void BattleCharacter::CancelMove() {
  // The destination is pulled back to where the character stands, and the reserved cell is given
  // up so that it does not stay marked for a move that will not finish.
  MovingPosition = GetObject().Position();
  FindMovePosition = false;
  MovingDistance = 0;
  ReleaseMoveCell();
}

void BattleCharacter::ResetActionTriggers() {
  for (const char* trigger : {"IDLE", "FOLLOW", "ATTACK", "JUMP"}) AnimResetTrigger(trigger);
  if (SpecialAttack) AnimResetTrigger("SPECIAL_ATTACK");
}

void BattleCharacter::AnimationReset() {
  for (const char* trigger : {"IDLE", "FOLLOW", "ATTACK", "DIE", "SKILL"}) AnimResetTrigger(trigger);
  AnimSetBool("OnSkill", false);
  SetPlaySkill(false);
}

// Entering a state again repeats all its work, which is how a second attack in a row triggers its
// clip. Anything the state needs, such as the target and the lateness from StartLate, must be set
// before this call.
void BattleCharacter::ChangeCharacterState(CharacterState state) {
  // WIN holds for the rest of this life; the creation routine writes State directly on reuse.
  if (State == CharacterState::WIN) return;
  // Written before the switch because CorrectionAnimation reads State to choose the clip to skip
  // into.
  State = state;
  StopCellSkillEffect();
  switch (state) {
    case CharacterState::IDLE:
    case CharacterState::COMA:
      CancelMove();
      AnimSetTrigger("IDLE");
      break;
    case CharacterState::FOLLOW:
      AnimSetTrigger("FOLLOW");
      break;
    case CharacterState::ATTACK:
      CancelMove();
      for (const char* trigger : {"IDLE", "FOLLOW", "JUMP"}) AnimResetTrigger(trigger);
      if (SpecialAttack) AnimResetTrigger("SPECIAL_ATTACK");
      // The trigger is set first; if the action started late, CorrectionAnimation then plays the
      // clip from the offset and takes the trigger back, since a trigger left set could start the
      // clip a second time.
      AnimSetTrigger("ATTACK");
      CorrectionAnimation();
      break;
    case CharacterState::SPECIAL_ATTACK:
      CancelMove();
      for (const char* trigger : {"IDLE", "FOLLOW", "JUMP", "ATTACK"}) AnimResetTrigger(trigger);
      if (SpecialAttack) AnimSetTrigger("SPECIAL_ATTACK");
      CorrectionAnimation();
      break;
    case CharacterState::SKILL:
      CancelMove();
      ResetActionTriggers();
      AnimSetTrigger("SKILL");
      CorrectionAnimation();
      break;
    case CharacterState::JUMP:
      AnimSetTrigger("JUMP");
      break;
    case CharacterState::DIE:
      Live = false;
      // Frees the cell the character stood on, so the grid no longer lists the dead character as
      // its occupant. CurrentGridIndex itself is kept.
      if (IsClientRunFight()) GridManager::Instance()->SetLocatedCharacterIDByIndex(CurrentGridIndex, 0);
      CancelMove();
      Target.reset();
      ResetActionTriggers();
      AnimResetTrigger("SKILL");
      HideHUD();
      AnimSetTrigger("DIE");
      break;
    case CharacterState::WIN:
      ResetActionTriggers();
      AnimResetTrigger("SKILL");
      AnimSetTrigger("WIN");
      break;
    case CharacterState::NONE:
      break;
  }
}

// The lateness is held for the next ChangeCharacterState only. With 0.05 the clip starts normally;
// with 0.3 it starts at offset 0.3.
void BattleCharacter::StartLate(float late) {
  correctionAnimation = late > kLateStartThreshold;
  correctionAnimationTime = correctionAnimation ? late : 0;
}

void BattleCharacter::CorrectionAnimation() {
  if (correctionAnimation) {
    if (State == CharacterState::SKILL) {
      AnimPlay("SKILL", correctionAnimationTime);
      AnimResetTrigger("SKILL");
    } else if (State == CharacterState::ATTACK) {
      const bool second = HasAttackSelectParameter() && !AnimGetBool(kAttackSelect);
      AnimPlay(second ? "ATTACK_2" : "ATTACK_1", correctionAnimationTime);
      AnimResetTrigger("ATTACK");
    } else if (State == CharacterState::SPECIAL_ATTACK && SpecialAttack) {
      AnimPlay("SPECIAL_ATTACK", correctionAnimationTime);
      AnimResetTrigger("SPECIAL_ATTACK");
    }
  }
  // Cleared even when no branch above applied, so the lateness of one action never shifts a later
  // one.
  correctionAnimation = false;
  correctionAnimationTime = 0;
}

void BattleCharacter::PoseOn(CharacterState state, int32_t cell) {
  if (!Live) return;
  ChangeCharacterState(state);
  if (cell != -1) {
    CurrentGridIndex = cell;
    SetCharacterMove(cell);
  }
}

// Puts the character on the cell without touching State; -1 means there is no cell to go to.
void BattleCharacter::SetSkillCancel(int32_t cell) {
  if (cell == -1 || !Live) return;
  CurrentGridIndex = cell;
  SetCharacterMove(cell);
}

void BattleCharacter::SetAttack(BattleCharacter* target, float late) {
  if (!CanAct() || !Lives(target)) return;
  // An attack always starts from the cell centre.
  if (CurrentGridIndex != -1) SetCharacterMove(CurrentGridIndex);
  StartLate(late);
  SetTarget(target, false);
  // State still holds the previous action here, so this has to run before ChangeCharacterState.
  // Coming from IDLE the flag becomes true, which selects ATTACK_1 and the first bullet; a
  // following attack flips it to false for ATTACK_2 and the second bullet.
  if (HasAttackSelectParameter()) {
    // Consecutive attacks alternate between the two attack clips.
    AnimSetBool(kAttackSelect, State == CharacterState::ATTACK ? !AnimGetBool(kAttackSelect) : true);
  }
  ChangeCharacterState(CharacterState::ATTACK);
}

void BattleCharacter::SetSpecialAttack(BattleCharacter* target, float late) {
  if (!CanAct() || !Lives(target)) return;
  StartLate(late);
  SetTarget(target, false);
  ChangeCharacterState(CharacterState::SPECIAL_ATTACK);
}

void BattleCharacter::SetSkillPlay(BattleCharacter* target, float late) {
  if (!CanAct()) return;
  SetTarget(target, true);
  // Unlike the attacks, a skill does not ask whether the target lives, only that there is one.
  // SetTarget has already replaced the former target by this point.
  if (!Target) return;
  StartLate(late);
  ChangeCharacterState(CharacterState::SKILL);
}

void BattleCharacter::SetPlaySkill(bool on) {
  if (!CanAct()) return;
  PlaySkill = on;
  if (!on) AnimResetTrigger("SKILL");
}

void BattleCharacter::SetOnSkill(bool on) {
  onSkill = on;
  AnimSetBool("OnSkill", on);
}

// ---- Position and movement ----

void BattleCharacter::SetCharacterMove(int32_t cell) {
  if (auto at = GridManager::Instance()->GetBattleZoneCellPosition(cell)) GetObject().SetPosition(*at);
}

// Differs from SetCharacterMove in two ways: it also makes the cell the current one, and a cell
// without a position sends the character to the origin instead of leaving it in place.
void BattleCharacter::SetPosition(int32_t cell) {
  if (cell == -1) return;
  CurrentGridIndex = cell;
  GetObject().SetPosition(
      GridManager::Instance()->GetBattleZoneCellPosition(cell).value_or(engine::Vec3::Zero()));
}

void BattleCharacter::SetMove(int32_t cell) {
  GridManager* grid = GridManager::Instance();
  if (!CanAct() || cell < 0 || cell >= grid->MaxTileCount()) return;
  auto destination = grid->GetBattleZoneCellPosition(cell);
  const engine::Vec3 position = GetObject().Position();
  // A move to the spot the character already stands on is dropped, so it does not enter FOLLOW
  // with no distance to cover.
  if (!destination || SamePosition(*destination, position)) return;
  MovingPosition = *destination;
  MovingDistance = engine::Vec3::Distance(position, *destination);
  RotationPosition = *destination;
  FindMovePosition = true;
  StopRotation();
  StartRotation();
  ChangeCharacterState(CharacterState::FOLLOW);
}

// A character holds one reservation at a time, so the earlier cell is released before the new one
// is marked.
void BattleCharacter::ReserveMoveCell(int32_t cell) {
  ReleaseMoveCell();
  GridManager::Instance()->SetMarkMoveReservationByIndex(cell, true);
  m_iMoveReservationIndex = cell;
}

void BattleCharacter::ReleaseMoveCell() {
  if (m_iMoveReservationIndex == -1) return;
  GridManager::Instance()->SetMarkMoveReservationByIndex(std::exchange(m_iMoveReservationIndex, -1), false);
}

// Only records the dash; ProcessCharacterStateUpdate carries it out. The cell in afterCell is
// where the character is put at the end, except in a fight the client runs, where the AI process
// is told of the finish instead.
void BattleCharacter::Dash(int32_t cell, float duration, int32_t afterCell) {
  m_iDashPositionIndex = cell;
  m_vecDashPosition = GridManager::Instance()->GetBattleZoneCellPosition(cell);
  m_fDashDurationTime = duration;
  m_iDashAfterPositionIndex = afterCell;
  m_fCurDashTime = 0;
}

void BattleCharacter::LookAt(engine::Vec3 point) {
  engine::Object& object = GetObject();
  const engine::Vec3 direction = point - object.Position();
  // Looking at its own position leaves the rotation alone.
  if (direction.SqrMagnitude() > 0) object.SetRotation(engine::Quat::LookRotation(direction));
}

void BattleCharacter::ProcessCharacterStateUpdate(float step) {
  engine::Object& object = GetObject();
  GridManager* grid = GridManager::Instance();

  // A dash takes precedence over everything below, so an ordinary move does not advance while one
  // is running.
  if (IsCurrentDash()) {
    const engine::Vec3 dashPosition = *m_vecDashPosition;
    m_fCurDashTime += step;
    if (m_fCurDashTime >= m_fDashDurationTime) {
      object.SetPosition(dashPosition);
      if (IsClientRunFight()) {
        if (m_pkBattleAIProcess) m_pkBattleAIProcess->ProcessDashFinish();
      } else {
        SetCharacterMove(m_iDashAfterPositionIndex);
      }
      // Cleared only now because the placement above still reads m_iDashAfterPositionIndex.
      m_vecDashPosition.reset();
      m_fDashDurationTime = m_fCurDashTime = 0;
      m_iDashAfterPositionIndex = m_iDashPositionIndex = -1;
      return;
    }
    const engine::Vec3 from =
        grid->GetBattleZoneCellPosition(CurrentGridIndex).value_or(engine::Vec3::Zero());
    // Speed comes from the full distance between the current cell's centre and the dash point, so
    // it stays even. For 6 units in 0.5 seconds, a step of 0.02 moves 0.24. A duration of zero or
    // less has already ended above, so the division is not reached with it.
    const float d = engine::Vec3::Distance(from, dashPosition);
    object.SetPosition(object.Position() +
                       (dashPosition - from).Normalized() * (d * step / m_fDashDurationTime));
    return;
  }

  if (State != CharacterState::FOLLOW) return;
  // A restricted character stands still. In a PvE zone it also drops its AI target and waits on
  // its cell; elsewhere it stays in FOLLOW with its destination kept, so the move goes on once the
  // buff no longer applies.
  if (CheckApplyBuff(TBL::E_BUFFTYPE::Restriction)) {
    if (IsPveZone()) {
      if (m_pkBattleAIProcess) m_pkBattleAIProcess->ClearTarget();
      SetWait(CurrentGridIndex);
    }
    return;
  }
  if (!FindMovePosition) return;

  const float moveTime = MoveTime(GetCharacterStatValue(CharacterStat::MoveSpeed));
  // A time of zero or less has no speed to move at: the move completes in this step.
  if (moveTime <= 0) object.SetPosition(MovingPosition);

  const engine::Vec3 position = object.Position();
  if (engine::Vec3::Distance(position, MovingPosition) <= kArrivalDistance) {
    StopRotation();
    // The turn has to come before the placement: once the character is on the point, the direction
    // would be zero and LookAt would leave the rotation alone. The turning routine is stopped
    // first so that it does not overwrite this.
    LookAt(MovingPosition);
    object.SetPosition(MovingPosition);
    FindMovePosition = false;
    MovingDistance = 0;
    ReleaseMoveCell();
    if (IsSimulated()) {
      const int32_t cell = grid->GetGridIndex(MovingPosition);
      grid->SetMarkMoveReservationByIndex(cell, false);
      CurrentGridIndex = cell;
      if (cell != -1) grid->SetLocatedCharacterIDByIndex(cell, CharacterID);
      // Called last, so the next action starts from the new cell with the occupant mark and
      // reservations up to date.
      if (m_pkBattleAIProcess) m_pkBattleAIProcess->ProcessNextAction(step);
    }
    return;
  }

  if (IsClientRunFight()) {
    // In a fight the client runs the occupant mark follows the character from cell to cell.
    const int32_t cell = grid->GetGridIndex(position);
    // While the position belongs to no cell, the character keeps the last cell it was on and that
    // cell stays marked.
    if (cell != -1 && cell != CurrentGridIndex) {
      if (CurrentGridIndex != -1) grid->SetLocatedCharacterIDByIndex(CurrentGridIndex, 0);
      CurrentGridIndex = cell;
      grid->SetLocatedCharacterIDByIndex(cell, CharacterID);
    }
  }
  // A step never carries past the destination: a move time short against the step would
  // otherwise swing the character across it for ever.
  const float stride = MovingDistance * step / moveTime;
  // The stride uses the length of the whole move, so the speed is constant and a longer move takes
  // the same time. For 2 units in 0.5 seconds, a step of 0.02 covers 0.08; after 23 steps 0.16 is
  // left, which is within the arrival distance, and the next step finishes the move.
  if (stride >= engine::Vec3::Distance(position, MovingPosition))
    object.SetPosition(MovingPosition);
  else
    object.SetPosition(position + (MovingPosition - position).Normalized() * stride);
}

// ---- Targeting and turning ----

void BattleCharacter::SetTarget(BattleCharacter* target, bool immediate) {
  BattleCharacter* current = Target.get();
  // The handle is kept only if it already names this same living target; otherwise it is replaced,
  // and a null target clears it.
  if (!(Lives(current) && current == target)) Target = engine::HandleOf(target);
  BattleCharacter* chosen = Target.get();
  if (!chosen) return;
  StopRotation();
  if (immediate) {
    LookAt(chosen->GetObject().Position());
  } else {
    RotationPosition = chosen->GetObject().Position();
    StartRotation();
  }
}

void BattleCharacter::LookTarget() {
  BattleCharacter* target = Target.get();
  if (!Lives(target)) return;
  StopRotation();
  RotationPosition = target->GetObject().Position();
  StartRotation();
}

void BattleCharacter::StopRotation() { RotationCoroutine.Stop(); }

// Callers stop the running turn and set RotationPosition first, so that two routines do not both
// write the rotation.
void BattleCharacter::StartRotation() { RotationCoroutine = StartRoutine(RotationRoutine()); }

engine::Routine BattleCharacter::RotationRoutine() {
  engine::Object& object = GetObject();
  // Start and end are fixed when the turn begins, so a target that moves during the turn is not
  // followed. At 0.15 seconds the turn is halfway, and it is abandoned when the character can no
  // longer act.
  const engine::Quat look = engine::Quat::LookRotation(RotationPosition - object.Position());
  const engine::Quat start = object.Rotation();
  float elapsed = 0;
  while (CanAct()) {
    elapsed += engine::Time().deltaTime;
    const engine::Quat now = engine::Quat::Slerp(start, look, elapsed / kTurnTime);
    object.SetRotation(now);
    if (now == look) co_return;
    co_await engine::NextFrame();
  }
}

void BattleCharacter::SetJump(int32_t cell, float duration) {
  if (auto at = GridManager::Instance()->GetBattleZoneCellPosition(cell)) SetJump(*at, duration);
}

void BattleCharacter::SetJump(engine::Vec3 position, float duration) {
  if (!Live || State == CharacterState::COMA) return;
  StartRoutine(JumpRoutine(position, duration));
}

engine::Routine BattleCharacter::JumpRoutine(engine::Vec3 target, float duration) {
  ChangeCharacterState(CharacterState::JUMP);
  if (duration <= 0) duration = 1;
  engine::Object& object = GetObject();
  const engine::Vec3 start = object.Position();
  LookAt(target);
  // Both middle control points are raised by a third of the distance, which puts the top of the
  // curve at a quarter of it: a level jump of 4 units rises 1 unit at half time.
  const engine::Vec3 lift = engine::Vec3::Up() * (engine::Vec3::Distance(start, target) / 3);
  float elapsed = 0;
  while (true) {
    elapsed += engine::Time().deltaTime;
    if (elapsed >= duration) break;
    object.SetPosition(engine::CubicBezier(start, start + lift, target + lift, target, elapsed / duration));
    co_await engine::NextFrame();
  }
  // The caller sets the state that follows the landing.
  object.SetPosition(target);
}

void BattleCharacter::HideHUD() {
  if (HUD* hud = CharacterHUD.get()) hud->GetObject().SetActive(false);
}

void BattleCharacter::AnimSetTrigger(std::string_view name) {
  if (auto* animator = CharacterAnimator.get()) animator->SetTrigger(name);
}
void BattleCharacter::AnimResetTrigger(std::string_view name) {
  if (auto* animator = CharacterAnimator.get()) animator->ResetTrigger(name);
}
void BattleCharacter::AnimSetBool(std::string_view name, bool value) {
  if (auto* animator = CharacterAnimator.get()) animator->SetBool(name, value);
}
// Without an animator this reads false, the same as a flag that is off, so callers check
// HasAttackSelectParameter before giving false a meaning.
bool BattleCharacter::AnimGetBool(std::string_view name) const {
  auto* animator = CharacterAnimator.get();
  return animator && animator->GetBool(name);
}
bool BattleCharacter::HasAttackSelectParameter() const {
  auto* animator = CharacterAnimator.get();
  return animator && animator->HasParameter(kAttackSelect, engine::anim::AnimatorParameterType::Bool);
}
void BattleCharacter::AnimPlay(std::string_view state, float offset) {
  if (auto* animator = CharacterAnimator.get()) animator->Play(state, offset);
}

// ---- Shots and effects ----

void BattleCharacter::FireBullet(EFFECT_ACTIVE_TYPE type, const engine::Handle<engine::Object>& muzzle,
                                 float speed, float late) {
  if (!CanAct() || !Lives(Target.get())) return;
  auto name = DicActiveName.find(type);
  engine::Object* point = muzzle.get();
  if (name == DicActiveName.end() || !point) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name->second, 0);
  if (!effect) return;
  engine::Object& object = effect->GetObject();
  // The bullet is moved to the muzzle before it is fired, as a pooled object may still be where
  // its last use left it.
  object.SetPosition(point->Position());
  object.SetRotation(point->Rotation());
  auto* bullet = object.GetComponent<IBulletShot>();
  if (!bullet) {
    // Nothing would ever give it back.
    effect->ReturnObj();
    return;
  }
  // Speed and target are handed over before the shot is fired. A negative lateness counts as none,
  // so -0.05 becomes 0.
  bullet->SetShot(speed, Target);
  bullet->SetFire(std::max(late, 0.0f));
}

void BattleCharacter::ShotProjecttile(float speed, float late) {
  // Reads the same flag that chose the attack clip, so the bullet and muzzle match the animation.
  // A character without the flag uses the first pair.
  const bool first = !HasAttackSelectParameter() || AnimGetBool(kAttackSelect);
  if (first)
    FireBullet(EFFECT_ACTIVE_TYPE::Bullet_1, Bullet_1_Transform, speed, late);
  else
    FireBullet(EFFECT_ACTIVE_TYPE::Bullet_2, Bullet_2_Transform, speed, late);
}

void BattleCharacter::ShotSpecialProjecttile(float speed, float late) {
  FireBullet(EFFECT_ACTIVE_TYPE::SpecialBullet, SpecialBullet_Transform, speed, late);
}

void BattleCharacter::ShotSkillProjecttile(float speed, float late) {
  FireBullet(EFFECT_ACTIVE_TYPE::SkillBullet, SkillBullet_Transform, speed, late);
}

void BattleCharacter::PlayCellSkillEffect(int32_t cell, int32_t /*skillId*/) {
  if (!Live) return;
  // Only one cell effect is held at a time, so the earlier one goes back before its handle is
  // overwritten. As ChangeCharacterState also stops it, this must be called after the state change
  // it belongs to.
  StopCellSkillEffect();
  auto name = DicActiveName.find(EFFECT_ACTIVE_TYPE::SkillDamageHit);
  if (name == DicActiveName.end()) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name->second, 0);
  if (!effect) return;
  if (auto at = GridManager::Instance()->GetBattleZoneCellPosition(cell))
    effect->GetObject().SetPosition(*at);
  CellSkillEffect = engine::HandleOf(effect);
}

void BattleCharacter::StopCellSkillEffect() {
  ManagedPrefab* effect = CellSkillEffect.get();
  if (!effect) return;
  // Routines are stopped before the return so that none started for this use runs on in the pool.
  // The handle is then reset, because the pooled object may live on and a second call would return
  // it again.
  effect->StopAllRoutines();
  effect->ReturnObj();
  CellSkillEffect.reset();
}

}  // namespace tavoril
