// The scoring side of the battle: soul points and charges, the server's round results with the
// soul attacks that present them, the client-run round's decision and banner, give-ups, round
// gold and the camera's shakes.
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "app/coroutine_ex.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/camera_shake.h"
#include "battle/flow/round_scoring.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr int32_t kSoundSoulAttackLaunch = 100019;
constexpr int32_t kSoundSoulAttackHit = 100020;
constexpr int32_t kSoundStoneImpact = 100045;
constexpr int32_t kGoldItemType = 1;

NT::BattleZoneType Zone() { return NetworkManager::Instance()->BattleZoneType; }
// False covers a draw as well as a loss, so callers that need a real loss also test for
// BattleResultType_Draw.
bool OwnTeamWon(NT::BattleResultType result) {
  return IsOwnTeamResult(result, NetworkManager::Instance()->BattleTeamType);
}

void PlaySound(int32_t id) { SoundManager::Instance()->PlaySound(id); }

bool ScreenShakeOption() { return UserInfoManager::Instance()->UserGameOptionInfo.Game_ScreenShake; }

// A key without a row comes back as its own text, so the ticker still shows something.
std::string StringTableText(std::string_view key) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? std::string(row->Description) : std::string(key);
}

void ShowTickerText(const std::string& text) { PopupManager::Instance().ShowTicker(text); }

// A pooled effect shown once where `at` stands.
ManagedPrefab* ShowEffectAt(const std::string& name, engine::Vec3 at) {
  // Null means there is nothing to show, either because the name is empty or the pool gave no
  // object. LaunchSoulAttack relies on this to strike at once instead of flying.
  if (name.empty()) return nullptr;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name, 0);
  if (!effect) return nullptr;
  // The effect is placed before it is switched on, so a pooled object does not start at the spot
  // where it was last used.
  effect->GetObject().SetPosition(at);
  effect->SetActive(0);
  return effect;
}

}  // namespace

// The stored total changes even when no screen is up. The screen is given gain.applied, the part
// that counted after the cap, rather than the amount asked for.
void BattleManager::AddBattleUserSoulPoint(int32_t uaid, int32_t added, bool fromUser) {
  BattleUserInfo* user = GetBattleUserInfo(uaid);
  if (!user) return;
  SoulPointGain gain = AddCappedSoulPoint(user->SoulPoint, added, SPGaugePoint);
  user->SoulPoint = gain.total;
  if (!battleUI) return;
  // Any account other than the player's own is drawn on the enemy gauge, which in co-op is the
  // partner's.
  if (uaid == NetworkManager::Instance()->AccountUID)
    battleUI->RefreshMySoulPoint(gain.applied, fromUser);
  else
    battleUI->RefreshEnemySoulPoint(gain.applied, fromUser);
}

void BattleManager::RecvBattleZoneUpdateSoulPoint(const NT::S2C_Battle_Zone_Update_SoulPoint& message) {
  BattleUserInfo* user = GetBattleUserInfo(message.UAID());
  if (!user) return;
  UpdateSoulPoint(*user, message.FinalSoulPoint(), message.ChargedSoulPoint(), message.UAIDFrom());
}

// The server sends final totals, and this works out the differences from what is stored. Charges
// are settled first and on their own, so a gift that leaves early below still has its charge
// update applied.
void BattleManager::UpdateSoulPoint(BattleUserInfo& user, int32_t finalSoulPoint, int32_t finalCharged,
                                    int32_t giverUAID) {
  const bool mine = user.UAID == NetworkManager::Instance()->AccountUID;
  // An unchanged charge count touches neither stone nor screen, so repeating the same totals does
  // not replay the charge display.
  if (finalCharged != user.ChargedSoulPoint) {
    const bool rose = finalCharged > user.ChargedSoulPoint;
    user.ChargedSoulPoint = finalCharged;
    if (mine) {
      // Counts the player's own increases, one per update whatever the size: going from 1 to 3
      // adds one, and a drop adds nothing.
      if (rose) ++SoulChargeCount;
      if (MySoulStoneObject) MySoulStoneObject->UpdateSoulStoneCharge(finalCharged);
      if (battleUI) battleUI->RefreshSoulChargeArrange();
    } else {
      if (EnemySoulStoneObject) EnemySoulStoneObject->UpdateSoulStoneCharge(finalCharged);
      if (battleUI) battleUI->RefreshEnemySoulChargeArrange();
    }
  }
  // Negative when points were spent: 10 stored and 4 final gives -6, which goes to the screen as
  // it is and can never count as a gift.
  const int32_t change = finalSoulPoint - user.SoulPoint;
  if (giverUAID > 0 && change > 0 && IsCoopBattleZone(Zone())) {
    // A gift: the points arrive with the flight between the stones, not before.
    SoulStoneObject* from = (mine ? EnemySoulStoneObject : MySoulStoneObject).get();
    // In co-op the enemy stone stands for the partner, so a gift to the player flies from
    // EnemySoulStoneObject to MySoulStoneObject, and a gift to the partner goes the other way.
    SoulStoneObject* to = (mine ? MySoulStoneObject : EnemySoulStoneObject).get();
    if (from) from->PlayPlatformCharacterSoulGive(giverUAID, change, to, "Common_SoulEat_Force_01");
    return;
  }
  user.SoulPoint = finalSoulPoint;
  if (!battleUI) return;
  if (mine)
    battleUI->RefreshMySoulPoint(change, false);
  else
    battleUI->RefreshEnemySoulPoint(change, false);
}

// Only answers whether a charge may start; nothing is spent here. The checks run in order and the
// first that fails shows its own ticker, so the player sees one reason at a time. A missing own
// user fails silently.
bool BattleManager::IsEnableSoulCharge() {
  const BattleUserInfo* me = GetMyBattleUserInfo();
  if (!me) return false;
  if (m_eCurrentBattleState != NT::BattleGameState_Wait) {
    ShowTickerText("소울 차징은 카드 조작 단계에서만 가능합니다.");
    return false;
  }
  // The limit comes from the game constants and is also printed in the message. With a limit of 3,
  // a player holding 2 charges passes and one holding 3 is refused.
  const int32_t most = TavorilApp::Instance().GetGameConstantDataIntValue("SoulCharging_Max");
  if (me->ChargedSoulPoint >= most) {
    ShowTickerText(fmt::format("소울 차징은 최대 {0}회까지 가능합니다.", most));
    return false;
  }
  if (me->SoulPoint < SPGaugePoint) {
    ShowTickerText(StringTableText("Ingame_Error0001"));
    return false;
  }
  // The stone may still be animating an earlier charge, and a new one has to wait until that ends.
  if (MySoulStoneObject && MySoulStoneObject->IsCurrentPlayChargeAnimation()) {
    ShowTickerText("잠시 후에 다시 시도해주세요.");
    return false;
  }
  return true;
}

// Giving needs the same full gauge as charging, but is not tied to the battle state, the charge
// limit or the stone's animation.
bool BattleManager::IsEnableSoulGive() {
  const BattleUserInfo* me = GetMyBattleUserInfo();
  if (!me) return false;
  if (me->SoulPoint >= SPGaugePoint) return true;
  ShowTickerText(StringTableText("Ingame_Error0001"));
  return false;
}

// The new energies and charges are stored at once, while the screen catches up later in the
// ResultEffect routine. What that routine needs from before the result, the damage and the old
// charges, is therefore worked out here and passed along.
void BattleManager::RecvBattleZoneRoundResult(const NT::S2C_Battle_Zone_Round_Result& message) {
  if (battleUI) battleUI->StopBurningTimeEffect();
  const NT::BattleResultType result = message.BattleResult();
  const bool battleRound = message.IsBattleRound();
  // The charges start at -1 so that a side without an entry reads as holding none: ResultAni tests
  // for <= 0.
  int32_t myDamage = 0, enemyDamage = 0, myCharges = -1, enemyCharges = -1;
  bool reset = false;
  if (const auto* entries = message.BattleRoundResult()) {
    const int32_t me = NetworkManager::Instance()->AccountUID;
    // In co-op a round lost to the monsters empties everyone's energy.
    const bool coopLoss =
        IsCoopBattleZone(Zone()) && !OwnTeamWon(result) && result != NT::BattleResultType_Draw;
    for (const auto* entry : *entries) {
      if (!entry) continue;
      BattleUserInfo* user = GetBattleUserInfo(entry->UAID());
      if (!user) continue;
      const int32_t old = user->Energy;
      // Damage is the stored energy minus the new one. From 10 to 7 it is 3; in a co-op loss the
      // entry's energy is ignored, so the same 10 gives a damage of 10 and, for the player, sets
      // reset.
      user->Energy = coopLoss ? 0 : entry->BattleEnergy();
      if (user->UAID == me) {
        myDamage = old - user->Energy;
        reset = user->Energy <= 0;
        myCharges = user->ChargedSoulPoint;
      } else {
        enemyDamage = old - user->Energy;
        enemyCharges = user->ChargedSoulPoint;
      }
      // Must stay after the copies into myCharges and enemyCharges: the attack split and the
      // result animation go by the charges held during the round, not those left after it.
      user->ChargedSoulPoint = entry->ChargedSoulPoint();
    }
  }
  StartRoutine(ResultEffect(result, battleRound, myDamage, myCharges, enemyDamage, enemyCharges, reset));
}

// ResultAni waits for the whole attack sequence, and it is what schedules the report to the
// server, so a longer attack also delays that report. It runs even when the attack part ends early
// for lack of damage.
engine::Routine BattleManager::ResultEffect(NT::BattleResultType result, bool battleRound, int32_t myDamage,
                                            int32_t myCharges, int32_t enemyDamage, int32_t enemyCharges,
                                            bool soulReset) {
  co_await ResultDozozAttackEffect(result, battleRound, myDamage, myCharges, enemyDamage, enemyCharges);
  ResultAni(result, battleRound, soulReset, myCharges, enemyCharges);
}

engine::Routine BattleManager::ResultDozozAttackEffect(NT::BattleResultType result, bool battleRound,
                                                       int32_t myDamage, int32_t myCharges,
                                                       int32_t enemyDamage, int32_t enemyCharges) {
  const NT::BattleZoneType zone = Zone();
  const bool won = OwnTeamWon(result);
  const bool lost = !won && result != NT::BattleResultType_Draw;
  // A win counts damage only in PvP, where the other player's gauge falls. A co-op or PVE win and
  // any draw give 0 and end the routine here, so past this point a round without flights is always
  // a loss.
  const int32_t damage = lost ? myDamage : (won && IsPvpBattleZone(zone) ? enemyDamage : 0);
  if (damage <= 0) co_return;
  const bool flies = IsPvpBattleZone(zone);
  const BattleUserInfo* me = GetMyBattleUserInfo();
  const BattleUserInfo* other = GetAnotherBattleUserInfo();
  // The loser's gauge falls, in fills of the loser's maximum.
  const BattleUserInfo* loser = lost ? me : other;
  const int32_t maxEnergy = loser ? loser->MaxEnergy : 0;
  // The split goes by the winner's charges, hence the enemy's when the player lost. Outside PvP
  // the whole damage stays in the characters' part and the stone gets 0.
  const SoulAttackSplit split = flies ? SplitSoulAttack(damage, battleRound, lost ? enemyCharges : myCharges)
                                      : SoulAttackSplit{damage, 0};
  // Handles rather than pointers, because the flights pause between launches and a character may
  // be gone by its turn.
  std::vector<engine::Handle<BattleCharacter>> live;
  for (auto& c : m_listCharacterInfo)
    if (c && c->Live) live.push_back(c);
  const bool carried = split.characters > 0 && !live.empty();

  // This takes the full damage, the stone's part included, so it must return before the stone
  // strike below or that part would be taken twice.
  if (lost && !carried) {
    // Nothing to carry the loss: the gauge still falls, all at once.
    if (battleUI) battleUI->UpdateMyEnergy(damage, maxEnergy);
    co_return;
  }
  if (!flies) {
    ShowVictoryOverLoser(live, split.characters, maxEnergy);
    co_return;
  }
  if (carried) co_await FlySoulAttacks(std::move(live), split.characters, lost, maxEnergy);
  if (battleRound && split.stone > 0) co_await StrikeWithWinnersStone(lost, split.stone, maxEnergy);
}

// Returns at once and lets the gauge fall a second later, so ResultAni starts while that is still
// pending. The 3.5 second report delay used there for such losses leaves time for it.
void BattleManager::ShowVictoryOverLoser(const std::vector<engine::Handle<BattleCharacter>>& live,
                                         int32_t loss, int32_t maxEnergy) {
  for (auto& c : live)
    if (c) ShowEffectAt("Common_Victory_Enemy_01", c->GetObject().Position());
  engine::Handle<BattleManager> self = GetHandle<BattleManager>();
  // The callback holds a handle and checks it, since the manager may be gone when the second is
  // up.
  CoroutineEx::StartWaitThenCallback(this, 1.0f, [self, loss, maxEnergy] {
    BattleManager* bm = self.get();
    if (!bm) return;
    if (bm->battleUI) bm->battleUI->UpdateMyEnergy(loss, maxEnergy);
    if (ScreenShakeOption()) bm->PlayCameraShake(ShakeModeType::RoundDefeat);
  });
}

// Launches one attack per listed character, then waits until every one has landed, so the winner's
// stone does not strike before the last hit.
engine::Routine BattleManager::FlySoulAttacks(std::vector<engine::Handle<BattleCharacter>> live, int32_t part,
                                              bool lost, int32_t maxEnergy) {
  // The attacks fly to the loser's stone and strike its gauge as they land.
  const engine::Handle<SoulStoneObject> target = lost ? MySoulStoneObject : EnemySoulStoneObject;
  const engine::Handle<BattleManager> self = GetHandle<BattleManager>();
  const auto pending = std::make_shared<size_t>(live.size());
  // Each share must land exactly once, whether by a flight's callback or directly from
  // LaunchSoulAttack, because the wait below ends only when pending reaches 0.
  const auto land = [self, pending, target, lost, maxEnergy](int32_t share) {
    BattleManager* bm = self.get();
    if (!bm) return;
    PlaySound(kSoundSoulAttackHit);
    if (target) target->PlayPlatformCharacterHit();
    // Counted down before the screen check, so the wait still ends when there is no screen to
    // update.
    --*pending;
    if (!bm->battleUI) return;
    if (lost) {
      bm->battleUI->UpdateMyEnergy(share, maxEnergy);
      if (ScreenShakeOption()) bm->PlayCameraShake(ShakeModeType::MyEnergyAttacked);
    } else {
      bm->battleUI->UpdateEnemyEnergy(share, maxEnergy);
    }
  };
  // One share for each entry in live, matched by index. A character that has vanished meanwhile
  // still has its share struck, through the null case in LaunchSoulAttack.
  const std::vector<int32_t> shares = SoulAttackShares(part, live.size());
  for (size_t i = 0; i < live.size(); ++i)
    if (LaunchSoulAttack(live[i].get(), target.get(), shares[i], land)) co_await engine::Seconds(0.2);
  // A capture without a destructor: the frame keeps the count alive while it waits.
  const size_t* left = pending.get();
  if (*left > 0) co_await engine::Until([left] { return *left == 0; });
}

// Returns whether an effect was shown, which decides if the caller pauses 0.2 seconds before the
// next one. Three visible attacks start at about 0, 0.2 and 0.4 seconds; one without an effect
// adds no pause.
bool BattleManager::LaunchSoulAttack(BattleCharacter* from, SoulStoneObject* target, int32_t share,
                                     const std::function<void(int32_t)>& land) {
  ManagedPrefab* effect = from ? ShowEffectAt(SoulAttackEffectName, from->GetObject().Position()) : nullptr;
  if (!effect) {
    land(share);  // nothing to fly: it strikes at once
    return false;
  }
  PlaySound(kSoundSoulAttackLaunch);
  engine::Object* hit = target ? target->HitTransform().get() : nullptr;
  // With no hit point, no hook, or a hook that returns false, the share lands immediately. The
  // result is still true, as the effect is already on show.
  if (!hit || !hooks.AttractSoulAttack ||
      !hooks.AttractSoulAttack(*effect, *hit, [land, share] { land(share); }))
    land(share);
  ShowEffectAt("UI_SoulPoint_Atk_01", from->GetObject().Position());
  return true;
}

// The second half of a PvP battle round's attack: the winner's stone plays its skill, then the
// loser's stone is hit and the gauge loses the part that the characters did not carry.
engine::Routine BattleManager::StrikeWithWinnersStone(bool lost, int32_t part, int32_t maxEnergy) {
  const BattleUserInfo* winner =
      lost ? GetAnotherBattleUserInfo() : GetMyBattleUserInfo();
  const engine::Handle<SoulStoneObject> winnerStone = lost ? EnemySoulStoneObject : MySoulStoneObject;
  const engine::Handle<SoulStoneObject> loserStone = lost ? MySoulStoneObject : EnemySoulStoneObject;
  if (!winner || !winnerStone) co_return;
  co_await winnerStone->PlaySoulStonSkill(winner->ChargedSoulPoint);
  co_await engine::Seconds(0.7);
  PlaySound(kSoundStoneImpact);
  // The stones and the screen are tested again after the waits, as they may have gone in the
  // meantime.
  if (winnerStone) winnerStone->PlayPlatformCharacterRoundResult(true, true);
  if (loserStone) {
    loserStone->ShowPlatformCharacterEffect(lost ? "UI_SoulStone_Hit_02" : "UI_SoulStone_Hit_01", true);
    loserStone->PlayPlatformCharacterHitDown();
  }
  if (!battleUI) co_return;
  if (lost) {
    battleUI->RefreshEnemySoulChargeArrange();
    battleUI->UpdateMyEnergy(part, maxEnergy);
  } else {
    battleUI->RefreshSoulChargeArrange();
    battleUI->UpdateEnemyEnergy(part, maxEnergy);
  }
}

// A draw skips the stones and the win or lose triggers, but still goes through the soul point
// reset and the report to the server.
void BattleManager::ResultAni(NT::BattleResultType result, bool battleRound, bool soulReset,
                              int32_t myCharges, int32_t enemyCharges) {
  const NT::BattleZoneType zone = Zone();
  if (result != NT::BattleResultType_Draw) {
    const bool win = OwnTeamWon(result);
    // A winner who held charges showed the round with the stone's strike already.
    const bool winnerHeldNoCharges = win ? myCharges <= 0 : enemyCharges <= 0;
    // For example, a battle round won with 2 charges skips the stone animations here, while the
    // same win with 0 charges plays them. An ordinary round plays them whatever the charges.
    if (!battleRound || winnerHeldNoCharges) {
      if (MySoulStoneObject) MySoulStoneObject->PlayPlatformCharacterRoundResult(win, battleRound);
      // PVE has no opposing player to animate. In co-op the other stone shares the player's
      // result; in other zones it shows the opposite.
      if (zone != NT::BattleZoneType_PVE && EnemySoulStoneObject)
        EnemySoulStoneObject->PlayPlatformCharacterRoundResult(IsCoopBattleZone(zone) ? win : !win,
                                                               battleRound);
    }
    const char* winTrigger = battleRound ? "MatchRound_Win" : "NormalRound_Win";
    const char* loseTrigger = battleRound ? "MatchRound_lose" : "NormalRound_lose";
    if (battleUI) {
      if (battleUI->myAni) battleUI->myAni->SetTrigger(win ? winTrigger : loseTrigger);
      if (zone != NT::BattleZoneType_PVE && battleUI->enemyAni) {
        const bool otherWins = IsCoopBattleZone(zone) ? win : !win;
        battleUI->enemyAni->SetTrigger(otherWins ? winTrigger : loseTrigger);
      }
    }
  }
  RefreshBattleUserSoulPointUI(soulReset);
  const bool slowReport =
      result != NT::BattleResultType_Draw && !OwnTeamWon(result) && !IsPvpBattleZone(zone);
  // Copied now, so the report names the round that was just shown even if m_iBattleRound moves on
  // during the delay.
  const int32_t round = m_iBattleRound;
  CoroutineEx::StartWaitThenCallback(this, slowReport ? 3.5f : 1.0f, [round] {
    NetworkManager::Instance()->SendBattleRoundEndComplete(round);
  });
}

// Sets only the displayed gauges to 0; the stored SoulPoint is not touched. In co-op the partner's
// gauge is cleared too, as a lost round empties both players' energy.
void BattleManager::RefreshBattleUserSoulPointUI(bool soulReset) {
  if (!soulReset || !battleUI) return;
  battleUI->RefreshMySoulPointFixedValue(0);
  if (IsCoopBattleZone(Zone())) battleUI->RefreshEnemySoulPointFixedValue(0);
}

// The first number counts characters without the Enemy flag, the second those with it.
// CheckBattleRoundResult unpacks them in this order.
std::pair<int32_t, int32_t> BattleManager::GetLiveCharacterCount() const {
  int32_t red = 0, blue = 0;
  for (const auto& c : m_listCharacterInfo)
    if (c && c->Live) ++(c->Enemy ? blue : red);
  return {red, blue};
}

// Goes by BattleAllianceType instead of the Enemy flag, so it need not equal the first number of
// GetLiveCharacterCount. The perfect win decision uses this count.
int32_t BattleManager::GetMyLiveCharacterCount() const {
  int32_t n = 0;
  for (const auto& c : m_listCharacterInfo)
    if (c && c->Live && c->BattleAllianceType == AllianceType::Mine) ++n;
  return n;
}

// Worked out afresh from the live characters and the clock, with nothing stored. StepLocalRound
// calls it before the characters act, so a death during a step counts from the next one.
NT::BattleResultType BattleManager::CheckBattleRoundResult() const {
  auto [red, blue] = GetLiveCharacterCount();
  return DecideBattleRoundResult(red, blue, BattleRoundLimitTime, fBattlePlayTime);
}

// None means nothing was shown, because the screen or the player's own user is missing. It does
// not mean the round has no result, and ProcessPVEBattleAI decides the perfect flag separately for
// that reason.
RoundResultType BattleManager::PlayBattelRoundResultEffect(NT::BattleResultType result) {
  if (!battleUI || !GetMyBattleUserInfo()) return RoundResultType::None;
  const RoundResultType shown =
      DecideRoundResultType(result, NetworkManager::Instance()->BattleTeamType, GetMyLiveCharacterCount());
  battleUI->PlayBattleRoundResultEffect(shown);
  if (shown == RoundResultType::Perfect) {
    engine::Handle<BattleManager> self = GetHandle<BattleManager>();
    CoroutineEx::StartWaitThenCallback(this, 1.0f, [self] {
      if (BattleManager* bm = self.get()) bm->PlayPerfectWinEffect();
    });
  }
  return shown;
}

// Survivors are picked when this runs, a second after the banner, so a character gone by then gets
// no effect.
void BattleManager::PlayPerfectWinEffect() {
  for (auto& c : m_listCharacterInfo)
    if (c && c->Live && !c->Enemy) ShowEffectAt("Common_Victory_Force_01", c->GetObject().Position());
}

void BattleManager::RecvBattleZoneGiveup(const NT::S2C_Battle_Zone_Giveup& message) {
  if (BattleUserInfo* user = GetBattleUserInfo(message.NUAID())) user->BattleGiveup = true;
}

void BattleManager::RecvBattleZoneRoundReward(const NT::S2C_Battle_Zone_RewardBattleRound& message) {
  const NT::BattleZoneType zone = Zone();
  // Gold is counted only in PVE and co-op; in other zones the message is ignored.
  if (zone != NT::BattleZoneType_PVE && !IsCoopBattleZone(zone)) return;
  BattleUserInfo* me = GetMyBattleUserInfo();
  const auto* items = message.StRewardItemInfoList();
  if (!me || !items) return;
  for (const auto* item : *items) {
    if (!item) continue;
    auto row = TBL::ITEMDATA_TABLE::FindById(item->ItemID());
    // Amounts add up over items and over messages. The sum is made in 64 bits and then clamped, so
    // 2147483000 plus 1000 stops at 2147483647 instead of wrapping to a negative number.
    if (row && row->ItemType == kGoldItemType)
      me->RoundReward_Gold = static_cast<int32_t>(
          std::clamp<int64_t>(static_cast<int64_t>(me->RoundReward_Gold) + item->ItemCount(),
                              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
}

// The player's screen shake option is not checked here; the callers in the soul attack code test
// it first.
void BattleManager::PlayCameraShake(ShakeModeType mode) {
  if (CameraShaker) CameraShaker->PlayCameraShake(mode);
}

}  // namespace tavoril
