// The death clip's effect: what the dying character shows, the last enemy's coin and pawn drops,
// and the flight of its soul points to a soul stone, which credits them when it lands or ends early.
// A flight that cannot start credits at once, so no death loses its points.
#include <utility>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mode.h"
#include "battle/field/character_animation_events.h"
#include "battle/field/stones/soul_point_flight.h"
#include "battle/field/stones/soul_stone_object.h"
#include "data/tbl.h"
#include "net/network_manager.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using CH_EFFECT_TYPE = CharacterEffect::CH_EFFECT_TYPE;

bool IsCoopZone(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}

ManagedPrefab* TakeEffect(const std::string& name) { return ObjectPoolManager::Instance()->GetEffectObj(name, 0); }

ManagedPrefab* TakeNamedEffect(const BattleCharacter& c, CH_EFFECT_TYPE type) {
  auto name = c.DicEffectName.find(type);
  return name == c.DicEffectName.end() ? nullptr : TakeEffect(name->second);
}

void PlaceAt(ManagedPrefab* effect, engine::Vec3 at) {
  if (effect) effect->GetObject().SetPosition(at);
}

// The soul points of `dead` fly from where it stands to the stone's hit point. They are credited
// (reported to the server first when `report`) when they land or when the flight ends early; only
// a landing shows the stone's hit effect.
void FlySoulPoints(const BattleCharacter& dead, bool toOwnStone, bool report) {
  IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return;
  SoulStoneObject* stone = host->SoulStone(toOwnStone);
  // The character may be pooled again before the flight lands: its values go by copy.
  auto credit = [uaid = dead.m_SoulPointGetUAID, points = dead.m_iDeadSoulPoint, report] {
    if (report) NetworkManager::Instance()->SendGetUserSoulPoint(points);
    if (IBattleFieldHost* landingHost = BattleFieldHost::Current())
      landingHost->AddBattleUserSoulPoint(uaid, points, false);
  };
  auto landed = [stoneHandle = engine::HandleOf(stone)] {
    IBattleFieldHost* landingHost = BattleFieldHost::Current();
    SoulStoneObject* destination = stoneHandle.get();
    if (landingHost && destination)
      destination->ShowPlatformCharacterEffect(landingHost->SoulPointLandingEffect(), false);
  };
  ManagedPrefab* flight = TakeEffect(host->SoulPointFlightEffect());
  PlaceAt(flight, dead.GetObject().Position());
  auto* mover = flight ? flight->GetObject().GetComponent<Effects::ParticleMovement>() : nullptr;
  engine::Handle<engine::Object> destination = stone ? stone->HitTransform() : engine::Handle<engine::Object>();
  if (!mover || !destination) {
    credit();
    landed();
    return;
  }
  SoulPointFlight::Start(*mover, destination, std::move(credit), std::move(landed));
}

}  // namespace

void AttackEvent::DeathEffect(const std::string& s, int32_t i) {
  BattleCharacter* c = character.get();
  if (!c || std::exchange(deathShown_, true)) return;
  if (c->Enemy) {
    const engine::Object* anchor = Anchor(i);
    EnemyDeath(*c, s, (anchor ? anchor : &c->GetObject())->Position());
  } else {
    OwnDeath(*c, s);
  }
}

void AttackEvent::OwnDeath(BattleCharacter& dead, const std::string& s) {
  const engine::Vec3 at = dead.GetObject().Position();
  const NT::BattleZoneType zone = NetworkManager::Instance()->BattleZoneType;
  // The side's last fall in a maze or co-op round shows its own effect and no flight.
  if (dead.LastAllianceCharacter && (zone == NT::BattleZoneType_PVE || IsCoopZone(zone)))
    if (ManagedPrefab* last = TakeEffect(kLastAllianceDeathEffect)) {
      PlaceAt(last, at);
      return;
    }
  ManagedPrefab* effect = TakeEffect(s.empty() ? dead.DeathEffect_Name : s);
  const bool ownEffect = effect != nullptr;
  if (!ownEffect) {
    if (!dead.DicEffectName.contains(CH_EFFECT_TYPE::Death)) {
      if (IBattleFieldHost* host = BattleFieldHost::Current())
        host->AddBattleUserSoulPoint(dead.m_SoulPointGetUAID, dead.m_iDeadSoulPoint, false);
      return;
    }
    effect = TakeNamedEffect(dead, CH_EFFECT_TYPE::Death);
  }
  PlaceAt(effect, at);
  const bool mine = dead.BattleAllianceType == AllianceType::Mine;
  // Only the death effect of an own character in a maze tells the server of its points; the
  // developer simulator has no server to tell.
  FlySoulPoints(dead, mine, ownEffect && mine && zone == NT::BattleZoneType_PVE && !IsSimulatorScene());
}

void AttackEvent::EnemyDeath(BattleCharacter& dead, const std::string& s, engine::Vec3 anchor) {
  const NetworkManager& net = *NetworkManager::Instance();
  const NT::BattleZoneType zone = net.BattleZoneType;
  ManagedPrefab* effect = dead.LastCharacter ? DropRoundReward(anchor) : nullptr;
  if (!effect) effect = TakeEffect(s.empty() ? dead.DeathEffect_Enemy_Name : s);
  // In co-op a monster's points fly to the stone of whoever receives them.
  if (IsCoopZone(zone)) FlySoulPoints(dead, dead.m_SoulPointGetUAID == net.AccountUID, false);
  if (effect) {
    PlaceAt(effect, anchor);
    return;
  }
  PlaceAt(TakeNamedEffect(dead, CH_EFFECT_TYPE::Death_Enemy), dead.GetObject().Position());
}

ManagedPrefab* AttackEvent::DropRoundReward(engine::Vec3 anchor) {
  IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return nullptr;
  const NetworkManager& net = *NetworkManager::Instance();
  const NT::BattleZoneType zone = net.BattleZoneType;
  std::optional<std::vector<int32_t>> rounds;
  if (zone == NT::BattleZoneType_PVE) {
    if (auto maze = TBL::MAZEMAPDATA_TABLE::FindById(net.BattleMapID)) rounds = maze->RoundDataID;
  } else if (IsCoopZone(zone)) {
    if (auto coop = TBL::COOPMAPDATA_TABLE::FindById(net.BattleMapID)) rounds = coop->RoundDataID;
  }
  if (!rounds) return nullptr;
  ManagedPrefab* coin = nullptr;
  const int32_t position = host->BattleRound() - 1;
  if (position >= 0 && static_cast<size_t>(position) < rounds->size())
    if (auto round = TBL::BATTLEROUNDDATA_TABLE::FindById((*rounds)[static_cast<size_t>(position)]);
        round && round->RewardAmount >= 1) {
      coin = TakeEffect(kCoinDropEffect);
      host->RunAfter(kDropCountDelay, [gold = round->RewardAmount] {
        if (IBattleFieldHost* later = BattleFieldHost::Current()) later->CountRoundGold(gold);
      });
    }
  if (IsCoopZone(zone) && host->IsBattleRoundNow() && host->CoopBatchCountBelowMax()) {
    PlaceAt(TakeEffect(kPawnDropEffect), anchor);
    host->RunAfter(kDropCountDelay, [] {
      if (IBattleFieldHost* later = BattleFieldHost::Current()) later->RaiseCoopBatchCount();
    });
  }
  return coin;
}

}  // namespace tavoril
