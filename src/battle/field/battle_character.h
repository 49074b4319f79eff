#pragma once
// The battle actor: one pooled object for each character card and monster on the grid. It never
// decides what to do: replayed server commands or its own AI call these operations, and it
// animates, moves and shows what it is told.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pool/managed_prefab.h"
#include "battle/field/apply_buff_info.h"
#include "battle/field/character_ai.h"
#include "battle/field/character_effect.h"
#include "battle/field/grid/grid_occupant.h"
#include "battle/screen/hud_text.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "protocol/enums_generated.h"
#include "user/card_info.h"

namespace tavoril {

class EffectUnit;
class HUD;

enum class CharacterState : int32_t {
  IDLE = 0,
  FOLLOW = 1,
  ATTACK = 2,
  SPECIAL_ATTACK = 3,
  SKILL = 4,
  JUMP = 5,
  DIE = 6,
  WIN = 7,
  COMA = 8,
  NONE = 9,
};

enum class CharacterStat : int32_t {
  MaxHP = 0,
  MaxSP = 1,
  StartSP = 2,
  IncreaseSP = 3,
  MoveSpeed = 4,
  AttackSpeed = 5,
  AttackDamage = 6,
  Amor = 7,
  SkillAmor = 8,
  CriticalStrikeChance = 9,
  CriticalDamage = 10,
  Max = 11,
};

enum class AllianceType : int32_t { None = 0, Enemy = 1, Alience = 2, Mine = 3 };

class BattleCharacter : public ManagedPrefab, public IGridOccupant {
 public:
  using EFFECT_ACTIVE_TYPE = CharacterEffectData::EFFECT_ACTIVE_TYPE;
  using DAMAGE_EFFECT_POS = CharacterEffectData::DAMAGE_EFFECT_POS;
  using CH_EFFECT_TYPE = CharacterEffect::CH_EFFECT_TYPE;
  static constexpr size_t kStatCount = static_cast<size_t>(CharacterStat::Max);

  // Fills the effect pools with what this character will show.
  void PreLoad() override;

  // Set-up.
  // Everything a battle gave a pooled character goes, before another battle character takes it;
  // what its template set (effects, anchors, animator, AI object) stays.
  void ResetForReuse();
  void InitializeInfo();
  void AddOriginStat(CharacterStat stat, float value) { m_arrOriginStat[Slot(stat)] += value; }
  void AddExtendStat(CharacterStat stat, float value) { m_arrExtendStat[Slot(stat)] += value; }
  float GetCharacterStatValue(CharacterStat stat) const;
  void AnimationReset();
  // Shows the overhead display when the battle scene has one; per-step work starts either way.
  void InitializeBattleData();

  // Presentation.
  void SetShadow(bool on);
  void LoadSummonEffect();
  // The hit flash, restarted from full.
  void FlashEffect();
  // The dissolve into view, restarted; the model keeps its shaders without the dissolve shader.
  void AppearanceEffect();
  // A floating number: the text over the world point, through the battle's text pool.
  void PrintFloatingText(const std::string& text, HUDTextStyle style, engine::Vec3 worldPoint) const;
  // The number of a hit (then the flash) and of a heal; nothing where the anchor is missing.
  void ShowDamageNumber(int32_t damage, bool critical);
  void ShowHealNumber(int32_t amount);

  // State and animation.
  void ChangeCharacterState(CharacterState state);
  void SetWait(int32_t cell) { PoseOn(CharacterState::IDLE, cell); }
  void SetWinPose(int32_t cell) { PoseOn(CharacterState::WIN, cell); }
  void SetSkillCancel(int32_t cell);
  void SetAttack(BattleCharacter* target, float late);
  void SetSpecialAttack(BattleCharacter* target, float late);
  void SetSkillPlay(BattleCharacter* target, float late);
  void SetPlaySkill(bool on);
  bool OnSkill() const { return onSkill; }
  void SetOnSkill(bool on);

  // Position and movement; cells are node indices.
  void SetCharacterMove(int32_t cell);
  void SetPosition(int32_t cell);
  void SetMove(int32_t cell);
  // Marks `cell` as the next step of the walk under way in a client-run fight; the mark goes when
  // the walk stops, whether it arrived or was cut short.
  void ReserveMoveCell(int32_t cell);
  void Dash(int32_t cell, float duration, int32_t afterCell);
  bool IsCurrentDash() const { return m_vecDashPosition.has_value(); }
  void SetJump(int32_t cell, float duration);
  void SetJump(engine::Vec3 position, float duration);
  engine::Vec3 MovePosition() const { return MovingPosition; }
  bool IsFindMovePosition() const override { return FindMovePosition; }
  int32_t CurrentIndex() const override { return CurrentGridIndex; }
  void SetCurrentIndex(int32_t cell) { CurrentGridIndex = cell; }
  // None while no dash runs; clearing it ends a dash where it stands.
  std::optional<engine::Vec3> DashPosition() const { return m_vecDashPosition; }
  void SetDashPosition(std::optional<engine::Vec3> position) { m_vecDashPosition = position; }
  int32_t DeadSoulPoint() const { return m_iDeadSoulPoint; }
  void SetDeadSoulPoint(int32_t points) { m_iDeadSoulPoint = points; }
  int32_t SoulPointGetUAID() const { return m_SoulPointGetUAID; }
  void SetSoulPointGetUAID(int32_t uaid) { m_SoulPointGetUAID = uaid; }

  // Targeting and turning.
  void SetTarget(BattleCharacter* target, bool immediate);
  void LookTarget();

  // Visual shots and effects; damage is applied elsewhere.
  void ShotProjecttile(float speed, float late);
  void ShotSpecialProjecttile(float speed, float late);
  void ShotSkillProjecttile(float speed, float late);
  void PlayCellSkillEffect(int32_t cell, int32_t skillId);
  void StopCellSkillEffect();

  // The fixed-step work: dash, move, arrival and the occupancy of a simulated fight.
  void ProcessCharacterStateUpdate(float step);

  // Hit points, SP and shield.
  void RefreshCharacterHP(int32_t hp, int32_t maxHp, int32_t shieldHp);
  void RefreshCharacterSP(int32_t sp, int32_t maxSp);
  void SetSP(int32_t sp);
  // The SP after gaining `increase`, without changing it.
  int32_t GetIncreaseAfterSP(int32_t increase) const;
  void SetShield(int32_t shieldHp);

  // Damage and healing. A replayed round passes the server's values; a simulated one passes raw
  // values, and these apply armour, reflection, life steal, SP per hit, revival and death.
  void SetTakeDamage(int32_t damage, BattleCharacter* attacker, bool critical,
                     NetworkTavoril::CharacterDamageType damageType, int32_t sp, bool isBuffDamage);
  void SetTakeSkillDamage(int32_t damage, BattleCharacter* attacker, int32_t skillId, float late,
                          NetworkTavoril::CharacterDamageType damageType, bool isCellSkill, int32_t sp);
  // The damage after armour.
  int32_t ProcessDamage(int32_t damage, bool isSkill) const;
  void SetTakeHP(NetworkTavoril::CharacterHealType healType, int32_t amount, BattleCharacter* healer,
                 int32_t actionId, float late);
  // What buffs add to a skill's effect value.
  int32_t GetAddSkillEffectValue(int32_t originValue) const;

  // Coma, death and the round's result.
  void SetComa(float revivalTime, int32_t revivalHp, int32_t buffId);
  void SetDie(bool isSuicideBombing, int32_t soulPoint, int32_t uaid);
  void CharacterBattleResultPose(int32_t cell, NetworkTavoril::BattleResultPoseType pose);

  // Attack speed and the tests the AI and the skills ask.
  void UpdateAttackSpeed();
  bool IsEnableApplyBattleAction() const;
  bool IsStateAbnormality() const;
  bool IsSkillEffectOnState() const;
  bool IsEnablePlaySkill(const BattleCharacter* target) const;

  // Links to the local AI; the attack damage factor is not used (the AI always deals full damage).
  void SetActivePVEAIProcess(bool active, int32_t cardId, int32_t grade, int32_t level,
                             float attackDamageFactor);
  void SetJumpMove(int32_t cell, float duration);
  std::vector<int32_t> GetSkillApplyCellIndexList() const;

  // Buffs. A replayed round only shows them; a simulated one (and the tutorial) also keeps their
  // rule state in the applied list, which drives stats, queries, ticks and actions.
  // Takes or removes a buff; `value` is only the attack-buff number (the rule state reads the row).
  void TakeBuff(int32_t buffId, float value, bool take);
  void AddApplyBuff(int32_t buffId);
  // Applies (add) or reverts a buff's stat change; `previousValue` is its earlier contribution.
  void UpdateApplyBuffInfo(const ApplyBuffInfo& info, float previousValue, bool add);
  // Replaces a buff's contribution to one extend stat; value type 2 reads both as fractions.
  void RefreshCharacterStatBuff(CharacterStat stat, float previousValue, float newValue, int32_t valueType);
  // Durations, expiry and repeated actions; the local AI calls it at each of its steps.
  void ProcessApplyBuff(float elapsed);
  // One buff's repeated action: as many as its interval fits, the rest carried to the next step.
  void ProcessApplyBuffDotAction(ApplyBuffInfo& info, float elapsed);
  // The death and kill count actions; the local AI calls it at each of its steps.
  void ProcessCountAction();
  // Takes the buffs of the support cards, once the stats are set.
  void SetApplySupportCard();
  // Runs one ACTIONDATA action with this character as its source.
  void ProcessBattleAction(int32_t actionId);
  // An unexpired buff of the type is applied.
  bool CheckApplyBuff(TBL::E_BUFFTYPE type) const;
  // The first applied buff of the type (and rule, or of the id), expired or not.
  const ApplyBuffInfo* GetApplyBuffInfo(TBL::E_BUFFTYPE type) const;
  const ApplyBuffInfo* GetApplyBuffInfo(TBL::E_BUFFTYPE type, TBL::E_REITERATIONTYPE rule) const;
  const ApplyBuffInfo* GetApplyBuffInfo(int32_t buffId) const;
  const ApplyBuffInfo* GetSameApplyBuffInfo(TBL::E_BUFFTYPE type, BuffActionType actionType,
                                            int32_t valueType) const;
  int32_t GetApplyBuffID(TBL::E_BUFFTYPE type) const;
  // Flat values add as they are; the others are fractions of `base`.
  float GetApplyBuffValue(TBL::E_BUFFTYPE type, float base) const;
  // Expired ones included; an OnlyExpiredAction buff never counts.
  int32_t GetSameTypeApplyBuffCount(TBL::E_BUFFTYPE type) const;
  bool CheckOneApplyBuff(TBL::E_BUFFTYPE type) const;
  static bool IsStateAbnormalityBuff(int32_t buffId);
  // Removes every applied buff of the type, each through TakeBuff.
  void DeleteApplyBuff(TBL::E_BUFFTYPE type);
  // Deletes the last entry of the id from the rule state and runs its expired actions.
  void DeleteApplyBuff(int32_t buffId);
  // Returns every buff effect to its pool; the applied list stays.
  void ReleaseAllApplyBuff();
  // No stat is reverted: the round, or the character, is over.
  void DeleteAllApplyBuff() { m_ApplyBuffList.clear(); }
  void DeleteAllOneApplyBuff() { m_OneApplyBuffList.clear(); }
  // The AI is created by the battle's local rules; none leaves the character to replayed commands.
  void SetBattleAIProcess(std::unique_ptr<ICharacterAI> ai) { m_pkBattleAIProcess = std::move(ai); }
  ICharacterAI* BattleAIProcess() const { return m_pkBattleAIProcess.get(); }

  // IGridOccupant.
  float GetAttackRange() const override { return AttackRange; }
  engine::Vec3 GetWorldPosition() const override;
  const IGridOccupant* GetAITarget() const override;

  engine::RoutineHandle RotationCoroutine;
  engine::RoutineHandle effectCo;
  engine::RoutineHandle AppearanceCoroutine;
  std::string SummonEffectPath, SummonEffectName;
  std::string DeathEffect_Enemy_EffectPath, DeathEffect_EffectPath;
  std::string DeathEffect_Enemy_Name, DeathEffect_Name;
  int32_t CharacterID = 0;
  // The card id it was taken for; 1 for a monster taken by template path.
  int32_t CharacterGradeID = 0;
  bool Enemy = false;
  bool Live = true;
  bool LastCharacter = true;
  bool LastAllianceCharacter = false;
  engine::Handle<BattleCharacter> Target;
  std::array<float, kStatCount> m_arrOriginStat{};
  std::array<float, kStatCount> m_arrExtendStat{};
  float m_fApplyHPDecreaseValue = 0;
  int32_t StarCount = 0;
  float AttackRange = 3;
  CharacterState State = CharacterState::IDLE;
  int32_t MaxHP = 100, HP = 100, ShieldHP = 0;
  int32_t MaxSP = 50, SP = 0;
  int32_t Gender = 0;
  NetworkTavoril::BattleTeamType TeamType = NetworkTavoril::BattleTeamType_None;
  engine::Handle<engine::anim::Animator> CharacterAnimator;
  engine::Handle<engine::Object> HUD_Transform;
  engine::Handle<HUD> CharacterHUD;
  bool PlaySkill = false;
  bool onStun = false;
  bool onSkill = false;
  engine::Handle<ManagedPrefab> CellSkillEffect;
  int32_t m_iDeadSoulPoint = 0;
  int32_t m_SoulPointGetUAID = 0;
  std::vector<CardInfo> SupportCards;
  engine::Handle<engine::Object> Center, FX_Hit, FX_Bottom, FX_Head;
  engine::Vec3 MovingPosition;
  bool FindMovePosition = false;
  float MovingDistance = 0;
  engine::Vec3 RotationPosition;
  int32_t CurrentGridIndex = -1;
  // The cell this character's walk holds reserved; -1 for none.
  int32_t m_iMoveReservationIndex = -1;
  // A cell's centre may be the world origin, so "no dash" is none rather than the zero vector.
  std::optional<engine::Vec3> m_vecDashPosition;
  float m_fDashDurationTime = 0, m_fCurDashTime = 0;
  int32_t m_iDashAfterPositionIndex = -1, m_iDashPositionIndex = -1;
  bool InitBattleData = false;
  DAMAGE_EFFECT_POS AttackDamageHitPos_1{}, AttackDamageHitPos_2{}, SpecialDamageHitPos{},
      SkillDamageHitPos{}, SkillHitPos{};
  std::map<int32_t, engine::Handle<EffectUnit>> DicApplyBuffEffect;
  std::map<CH_EFFECT_TYPE, std::string> DicEffectName;
  std::map<EFFECT_ACTIVE_TYPE, std::string> DicActiveName;
  engine::Handle<engine::Object> Bullet_1_Transform, Bullet_2_Transform, SpecialBullet_Transform,
      SkillBullet_Transform;
  bool correctionAnimation = false;
  float correctionAnimationTime = 0;
  engine::Handle<engine::Object> Shadow;
  std::vector<CharacterEffect> CharacterEffects;
  std::vector<CharacterAnimationEffect> CharacterAnimationEffects;
  engine::Handle<engine::render::SkinnedMeshRenderer> renderer;
  engine::render::MaterialPropertyBlock mpb;
  // The materials the dissolve takes over, and the shader they get back.
  std::vector<std::shared_ptr<engine::render::Material>> OriginShaderList;
  std::shared_ptr<const engine::render::Shader> OriginShader;
  std::vector<ApplyBuffInfo> m_ApplyBuffList;
  std::vector<TBL::E_BUFFTYPE> m_OneApplyBuffList;
  bool m_bProcessTeleportBuff = false, m_bProcessJumpBuff = false;
  bool SpecialAttack = false;
  AllianceType BattleAllianceType = AllianceType::None;
  // The model's effect anchors, which clip events pick by index.
  std::vector<engine::Handle<engine::Object>> EffectDummyTransform;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  static size_t Slot(CharacterStat stat) { return static_cast<size_t>(stat); }
  bool CanAct() const { return Live && !onStun; }
  static bool Lives(const BattleCharacter* c) { return c && c->Live; }
  // A live character takes the state and, given a cell, stands on it.
  void PoseOn(CharacterState state, int32_t cell);
  void CancelMove();
  void ReleaseMoveCell();
  void ResetActionTriggers();
  void CorrectionAnimation();
  void StartLate(float late);
  void StartRotation();
  void StopRotation();
  void LookAt(engine::Vec3 point);
  void HideHUD();
  // The lethal or surviving end of a hit in a simulated fight.
  void ProcessSimulatedHit(int32_t damage, int32_t hpBefore, BattleCharacter* attacker, bool isSkill);
  void Reflect(int32_t damage, BattleCharacter* attacker);
  void TakeOnShieldAndHP(int32_t damage);
  void LifeSteal(BattleCharacter* attacker, TBL::E_BUFFTYPE type, float base) const;
  // The effect-name maps from the model's records; the first record of a type wins.
  void BuildEffectMaps();
  engine::Routine FlashRoutine();
  engine::Routine DissolveRoutine();
  void RemoveApplyBuff(int32_t buffId);
  // A lethal blow on a Revival buff: its HP, its deletion and the coma before it revives.
  void FallIntoRevivalComa();
  // The HP threshold of a BerserkerByHP buff was reached: its target buffs, once.
  void ProcessBerserker();
  ApplyBuffInfo* FindApplyBuff(TBL::E_BUFFTYPE type, TBL::E_REITERATIONTYPE rule);
  void ShowBuffEffect(const TBL::BUFFDATA& row);
  void ReturnBuffEffect(int32_t buffId);
  void ShowAttackBuffNumber(float value);
  // The repeats now due; at most a thousand a step, the rest dropped (a broken interval).
  int32_t AdvanceDotTime(ApplyBuffInfo& info, float elapsed);
  void RunDotAction(TBL::E_BUFFTYPE type, float value, int32_t times);
  void RefreshOppositeGenderStat(TBL::E_BUFFTYPE type, float previousValue, float newValue);
  // The hit effect of `source` on this character: its active effect of the type, else its named
  // effect of the fallback kind; nothing when it has neither.
  void ShowHitEffect(const BattleCharacter* source, EFFECT_ACTIVE_TYPE type,
                     std::optional<CH_EFFECT_TYPE> fallback, DAMAGE_EFFECT_POS position);
  void ShowDamageHitEffect(NetworkTavoril::CharacterDamageType damageType, const BattleCharacter* attacker);
  // The model's animator; each does nothing on a model without one.
  void AnimSetTrigger(std::string_view name);
  void AnimResetTrigger(std::string_view name);
  void AnimSetBool(std::string_view name, bool value);
  bool AnimGetBool(std::string_view name) const;
  // The controller has the bool that alternates the two attack clips.
  bool HasAttackSelectParameter() const;
  void AnimPlay(std::string_view state, float offset);
  void FireBullet(EFFECT_ACTIVE_TYPE type, const engine::Handle<engine::Object>& muzzle, float speed,
                  float late);
  engine::Routine RotationRoutine();
  engine::Routine JumpRoutine(engine::Vec3 target, float duration);

  std::unique_ptr<ICharacterAI> m_pkBattleAIProcess;
};

}  // namespace tavoril
