#pragma once
// What the battle field reads of the battle's manager, which lives in a higher layer: the manager
// registers itself here while it lives.
#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "battle/screen/hud_text.h"
#include "data/tbl.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class BattleCharacter;
class HUD_Text;
class SoulStoneObject;

// Whether an attacker can strike a target now, or should hold while the target walks into reach.
enum class AttackCheckType : int32_t { AttackEnable = 0, AttackDisable = 1, Wait = 2 };

class IBattleFieldHost {
 public:
  virtual ~IBattleFieldHost() = default;
  // The client runs the fight (maze, tutorial, simulator).
  virtual bool IsEnablePVEAIProcess() const = 0;
  // Parent of the characters' overhead displays; null puts them at the scene root.
  virtual engine::Object* HUDRoot() const = 0;

  // A character of a simulated fight falls: the manager records it and calls its SetDie.
  virtual void CharacterDie(int32_t characterId, int32_t cell, bool suicideBombing, int32_t soulPoint,
                            int32_t uaid) = 0;
  // The soul points one kill yields this round.
  virtual int32_t GetCurrentRoundSoulPointPerPawn() const = 0;
  // One more death on a side: the enemy's (blue) or the own (red).
  virtual void AddTeamDeathCount(bool enemySide) = 0;
  // Whether the target stands within the attacker's range, or is walking into it.
  virtual AttackCheckType CheckAttackEnable(const BattleCharacter& /*attacker*/,
                                            const BattleCharacter& /*target*/) const {
    return AttackCheckType::AttackDisable;
  }
  // The nearest other character of the opposing side that can take a battle action, or none.
  virtual BattleCharacter* FindNearEnemyCharacter(const BattleCharacter* /*character*/) const { return nullptr; }
  // Live characters of the opposing side.
  virtual int32_t GetLiveEnemyCharacterCount(const BattleCharacter* /*character*/) const { return 0; }
  // The characters a buff's effect range around `character` reaches, filtered by side
  // (1 same side, 2 the other, 3 the character itself).
  std::vector<BattleCharacter*> GetBuffEffectRangeApplyBattleCharacterList(const BattleCharacter* character,
                                                                         TBL::E_BUFFEFFECTRANGETYPE rangeType,
                                                                         int32_t applyType) const;
  // The fight's own random stream: the rolls that decide it draw from here, never from the
  // process-wide source. A host without a fight of its own hands out a shared one.
  virtual engine::RandomStream& BattleRandom() {
    static engine::RandomStream shared;
    return shared;
  }
  // The character of that id, alive or not; none when it is missing.
  virtual BattleCharacter* GetCharacter(int32_t /*charId*/) const { return nullptr; }
  // Every character of the field, in the battle's order.
  virtual std::vector<BattleCharacter*> GetBattleCharacterList() const { return {}; }
  // A trap of a client-run fight changed state; the manager shows it.
  virtual void BattleTrapChangeState(int32_t /*trapId*/, NetworkTavoril::BattleTrapStateType /*state*/) {}
  // The live character the grid places on a cell, or none.
  BattleCharacter* GetBattleCharacterByCellIndex(int32_t cell) const;
  // The next floating text of the battle's pool shows `text` over the world point; nothing
  // without a pool.
  virtual void PrintHUDText(const std::string& text, HUDTextStyle style, engine::Vec3 worldPoint) {
    (void)text, (void)style, (void)worldPoint;
  }

  // The deaths of a side so far: the enemy's (blue) or the own (red); count actions compare them.
  virtual int32_t TeamDeathCount(bool /*enemySide*/) const { return 0; }
  // How many men or women fight on the red team or on the other one.
  virtual int32_t TeamGenderCount(bool /*redTeam*/, bool /*women*/) const { return 0; }
  // The mastery detail ids of the own player's battle record; none without that record.
  virtual std::optional<std::vector<int32_t>> OwnMasterySkills() const { return std::nullopt; }

  // What a death's soul flight and drops need (neutral defaults: nothing flies, counts or credits).
  // The stone of the own side, or of the other one; none while it is missing.
  virtual SoulStoneObject* SoulStone(bool /*mine*/) const { return nullptr; }
  // The pooled effects of a soul-point flight and of its landing on a stone.
  virtual std::string SoulPointFlightEffect() const { return {}; }
  virtual std::string SoulPointLandingEffect() const { return {}; }
  virtual int32_t BattleRound() const { return 0; }
  virtual bool IsBattleRoundNow() const { return false; }
  // The co-op side may arrange one more character this round.
  virtual bool CoopBatchCountBelowMax() const { return false; }
  virtual void RaiseCoopBatchCount() {}
  virtual void CountRoundGold(int32_t /*gold*/) {}
  // Runs `action` after `seconds` of game time on the host, so that it outlives the character.
  virtual void RunAfter(float /*seconds*/, std::function<void()> /*action*/) {}
  // The soul stones. A stone that starts takes its side's place in the manager.
  virtual void SetSoulStone(SoulStoneObject& /*stone*/, bool /*enemy*/) {}
  // A character made from the tables as the fighters are, but kept out of the fight (scenery on a
  // stone); none when it cannot be made.
  virtual BattleCharacter* CreateSceneryCharacter(int32_t /*cardId*/, int32_t /*grade*/, int32_t /*level*/) {
    return nullptr;
  }
  // The first other participant's account; none in a maze.
  virtual std::optional<int32_t> AnotherBattleUserUAID() { return std::nullopt; }
  // Soul points a participant receives, from another user or from the field.
  virtual void AddBattleUserSoulPoint(int32_t /*uaid*/, int32_t /*added*/, bool /*fromUser*/) {}
  // The battle screen marks the cells a skill covers.
  virtual void SetSkillChecker(const std::vector<int32_t>& /*cells*/, bool /*timed*/) {}
};

class BattleFieldHost {
 public:
  // None outside a battle.
  static IBattleFieldHost* Current() { return current_; }
  // The host clears itself (Set(nullptr)) before it goes.
  static void Set(IBattleFieldHost* host) { current_ = host; }

 private:
  static inline IBattleFieldHost* current_ = nullptr;
};

}  // namespace tavoril
