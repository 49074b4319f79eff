/*
 * Plays the platform character's animations and carries out its soul gives. A give takes two
 * steps: SetSoulGiveInfo stores who gives, how much, to which stone and with which effect, and the
 * animation event bound in Awake later reads this to send the effect off. The give must therefore
 * be stored before the event fires. On landing, the destination stone is told to play its take
 * reaction and the points are credited through the current battle host.
 */
#include "battle/field/stones/platform_character.h"

#include <array>
#include <optional>
#include <string_view>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/stones/soul_point_flight.h"
#include "battle/field/stones/soul_stone_object.h"
#include "net/network_manager.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {

namespace {
using A = PlatformCharacterAnimation;

struct TriggerOf {
  A kind;
  std::string_view trigger;
};
// The reactions replace one another; the result and give clips only replace their own kind.
constexpr std::array<TriggerOf, 9> kReactions{{{A::Idle, "IDLE"},
                                               {A::Charge, "CHARGE"},
                                               {A::Skill, "SKILL"},
                                               {A::Hit, "HIT"},
                                               {A::HitDown, "DOWN"},
                                               {A::NormalWin, "NORMAL_WIN"},
                                               {A::NormalLose, "NORMAL_LOSE"},
                                               {A::BattleWin, "MATCH_WIN"},
                                               {A::BattleLose, "MATCH_LOSE"}}};
constexpr std::array<TriggerOf, 4> kEndings{
    {{A::GameWin, "GAME_WIN"}, {A::GameLose, "GAME_LOSE"}, {A::SoulGive, "CHARGE02"}, {A::SoulTake, "CHARGE03"}}};
}  // namespace

void PlatformCharacter::Awake() {
  BindAnimationEvent("OnSoulPointGive", [this](const engine::anim::AnimationEvent&) { OnSoulPointGive(); });
}

// Each kind belongs to one of the two tables, and the table decides what is reset. Hit is found in
// kReactions, so the eight other reactions and all four endings are reset before HIT is set.
// GameWin is found in kEndings, so just the three other endings are reset and a HIT set earlier
// stays. None, or a kind in neither table, changes nothing.
void PlatformCharacter::ChangePlatformCharacterAnimation(PlatformCharacterAnimation kind) {
  engine::anim::Animator* animator = PlatformCharacterAnimator.get();
  if (kind == A::None || !animator) return;
  auto find = [kind](const auto& group) {
    for (const TriggerOf& t : group)
      if (t.kind == kind) return t.trigger;
    return std::string_view{};
  };
  const std::string_view reaction = find(kReactions);
  const std::string_view set = reaction.empty() ? find(kEndings) : reaction;
  if (set.empty()) return;
  auto resetOthers = [&](const auto& group) {
    for (const TriggerOf& t : group)
      if (t.trigger != set) animator->ResetTrigger(t.trigger);
  };
  // A reaction clears every other trigger; an ending only the other endings.
  if (!reaction.empty()) resetOthers(kReactions);
  resetOthers(kEndings);
  animator->SetTrigger(set);
}

void PlatformCharacter::SetSoulGiveInfo(int32_t fromUAID, int32_t value, SoulStoneObject* destStone,
                                        const std::string& effectName) {
  // A give without points, stone or effect name is ignored whole, so the four fields below always
  // describe one and the same give.
  if (value <= 0 || !destStone || effectName.empty()) return;
  FromUserUAID = fromUAID;
  SoulValue = value;
  // Held as a handle because the stone may be gone by the time the event fires or the flight
  // lands.
  SoulGiveDestObject = destStone->GetHandle<SoulStoneObject>();
  SoulGiveEffectName = effectName;
}

void PlatformCharacter::OnSoulPointGive() {
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(SoulGiveEffectName, 0);
  SoulStoneObject* dest = SoulGiveDestObject.get();
  engine::Handle<engine::Object> destHit = dest ? dest->HitTransform() : nullptr;
  Effects::ParticleMovement* movement = nullptr;
  if (effect) {
    engine::Object& object = effect->GetObject();
    // The flight leaves from this character's hit point; without one the effect stays where it is.
    if (const engine::Object* hit = HitTransform.get()) object.SetPosition(hit->Position());
    object.GetTransform().localScale = engine::Vec3::One();
    movement = object.GetComponentInChildren<Effects::ParticleMovement>(true);
  }
  // Soul points are never lost: a flight that cannot leave lands at once.
  if (!movement || !destHit) {
    SoulGiveArrived(SoulGiveDestObject, FromUserUAID, SoulValue);
    return;
  }
  // What lands is what left, whatever gives this character starts meanwhile; a flight that ends
  // early still credits.
  SoulPointFlight::Start(
      *movement, destHit, [from = FromUserUAID, value = SoulValue] { CreditSoulGive(from, value); },
      [dest = SoulGiveDestObject] { SoulGiveLanded(dest); });
}

void PlatformCharacter::SoulGiveArrived(const engine::Handle<SoulStoneObject>& destStone, int32_t fromUAID,
                                        int32_t value) {
  SoulGiveLanded(destStone);
  CreditSoulGive(fromUAID, value);
}

// Kept apart from the credit so that a missing stone costs the reaction but not the points.
void PlatformCharacter::SoulGiveLanded(const engine::Handle<SoulStoneObject>& destStone) {
  if (SoulStoneObject* dest = destStone.get()) dest->PlayPlatformCharacterSoulTake();
}

// The receiver follows from the giver, not from the stone. With account 7 playing beside user 9, a
// give from 7 goes to 9 and a give from 9 goes to 7. When there is no other user to receive the
// local player's give, or no battle host is current, nothing is credited.
void PlatformCharacter::CreditSoulGive(int32_t fromUAID, int32_t value) {
  IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return;
  const int32_t mine = NetworkManager::Instance()->AccountUID;
  std::optional<int32_t> receiver = mine;
  if (fromUAID == mine) receiver = host->AnotherBattleUserUAID();
  if (receiver) host->AddBattleUserSoulPoint(*receiver, value, true);
}

}  // namespace tavoril
