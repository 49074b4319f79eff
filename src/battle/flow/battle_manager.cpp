/*
 * Runs a battle on the client from two queues, one of state changes and one of timed commands,
 * which receiving code fills and FixedUpdate empties. Each step first lets a running banner hold
 * everything, then takes at most one state change, then does the work of the current state:
 * counting down the card setup, playing the round, or clearing the field once. The battle clock,
 * the round number and the draw flags are shared by these steps, so their order matters. Awake
 * also fills the hooks through which field code reaches cards, effects and buffs.
 */
#include "battle/flow/battle_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_mode.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/hud_text.h"
#include "engine/anim/tween.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {

namespace {

using NetworkTavoril::BattleGameState_None;
using NetworkTavoril::BattleGameState_Play;
using NetworkTavoril::BattleGameState_Result;
using NetworkTavoril::BattleGameState_RoundEnd;
using NetworkTavoril::BattleGameState_Wait;
using NetworkTavoril::BattleZoneType;

// The current manager, cached for Instance and Exists. Being a handle, it reads as null once the
// manager is gone, and OnDestroy clears it only when it still points to the one being destroyed.
engine::Handle<BattleManager> live;

// A pooled effect's particles fly to `target` by the effect's particle movement; false without one.
bool FlyParticles(ManagedPrefab& effect, engine::Object& target, std::function<void()> landed) {
  // The callback is handed over only when the effect has a particle movement. On false it has not
  // run and will not, so the caller has to finish the work itself.
  auto* mover = effect.GetObject().GetComponent<Effects::ParticleMovement>();
  if (!mover) return false;
  mover->InitAttractorMove(target.GetHandle(), false, std::move(landed));
  return true;
}

// Without a network manager the zone reads as None. That is neither maze nor co-op, so code that
// branches on IsMaze and IsCoop alone takes its PVP side.
BattleZoneType ZoneType() {
  return NetworkManager::IsInstancing() ? NetworkManager::Instance()->BattleZoneType
                                        : NetworkTavoril::BattleZoneType_None;
}
bool IsMaze(BattleZoneType zone) { return zone == NetworkTavoril::BattleZoneType_PVE; }
bool IsCoop(BattleZoneType zone) {
  return zone == NetworkTavoril::BattleZoneType_Coop_Friendly || zone == NetworkTavoril::BattleZoneType_Coop_Matching;
}

// With `makeVisible` false the text is still written, but an inactive label stays inactive.
void ShowText(const engine::Handle<engine::ui::Text>& text, std::string value, bool makeVisible) {
  if (!text) return;
  text->SetText(std::move(value));
  if (makeVisible) text->GetObject().SetActive(true);
}

// The anchor is dereferenced without a test; PlayDrawAnimation checks all of its anchors before it
// calls this.
engine::Vec2 ScreenXY(const engine::Handle<engine::Object>& anchor, const engine::Camera* camera) {
  return engine::ui::WorldToScreenPoint(camera, anchor->Position());
}

}  // namespace

// Tries the cached manager, then one already in the world, and only then makes a new one. A call
// can therefore create a battle manager outside a battle; use Exists to ask without that effect.
BattleManager* BattleManager::Instance() {
  if (BattleManager* m = live.get(); m && !m->IsDestroying()) return m;
  auto& world = engine::World::Current();
  if (auto* found = world.FindObjectOfType<BattleManager>()) {
    live = engine::HandleOf(found);
    return found;
  }
  auto* object = engine::Object::Create("BattleManager");
  world.BeginBuild();
  auto* made = object->AddComponent<BattleManager>();
  live = engine::HandleOf(made);
  world.EndBuild();
  return made;
}

// Creates nothing, and answers false when there is no current world, so it can be asked during
// startup and shutdown too.
bool BattleManager::Exists() {
  if (BattleManager* m = live.get(); m && !m->IsDestroying()) return true;
  auto* world = engine::World::TryCurrent();
  return world && world->FindObjectOfType<BattleManager>();
}

// Makes this manager the current one for Instance and for field code, then fills the hooks. Hooks
// that capture `this` are held by the manager's own member; the callback of a flight, which may
// land later, holds handles instead.
void BattleManager::Awake() {
  live = GetHandle<BattleManager>();
  BattleFieldHost::Set(this);
  // The manager steps before the characters it drives, whatever their age.
  SetExecutionOrder(-100);
  hooks.PlayBattelRoundResultEffect = [this](NetworkTavoril::BattleResultType r) { PlayBattelRoundResultEffect(r); };
  hooks.ProcessPVEBattle = [this] { ProcessPVEBattleAI(); };
  // The buffs of the tables and of support cards, by the character's own rules.
  hooks.TakeBuff = [](BattleCharacter& c, const TBL::BUFFDATA& buff) { c.TakeBuff(buff.ID, buff.ApplyValue, true); };
  hooks.SetApplySupportCard = [](BattleCharacter& c) { c.SetApplySupportCard(); };
  // The card faces of the slots the characters' entry writes.
  hooks.RefreshCard = [](Slot& slot, bool production) { slot.RefreshCard(production); };
  hooks.ShowMonsterCard = [](Slot& slot) {
    if (Card* face = slot.card.get()) face->SetCard(&slot.m_CardInfo, slot.IsBattleSlot, false);
  };
  hooks.PlayMonsterSlotEffect = [](Slot& slot, bool bossMonster) {
    slot.SetSlotEffect(bossMonster ? SlotEffectType::BossMonster : SlotEffectType::Monster, nullptr);
  };
  // The round result's soul attacks fly to a stone's hit point; a used utility to the player's
  // stone, which shows the soul point hit when it lands.
  hooks.AttractSoulAttack = [](ManagedPrefab& effect, engine::Object& target, std::function<void()> landed) {
    return FlyParticles(effect, target, std::move(landed));
  };
  // False means that no flight began, for want of a stone, of its hit point or of a particle
  // movement, and that `arrived` will not be called. Once a flight lands, `arrived` runs first and
  // regardless of the manager; the hit effect is shown only if both stone and manager are still
  // there.
  hooks.FlyToSoulStone = [this](ManagedPrefab& effect, std::function<void()> arrived) {
    SoulStoneObject* stone = MySoulStoneObject.get();
    engine::Object* hit = stone ? stone->HitTransform().get() : nullptr;
    if (!hit) return false;
    return FlyParticles(effect, *hit, [stone = MySoulStoneObject, arrived = std::move(arrived), self = GetHandle<BattleManager>()] {
      arrived();
      const BattleManager* battle = self.get();
      if (SoulStoneObject* landed = stone.get(); landed && battle)
        landed->ShowPlatformCharacterEffect(battle->SoulPointHitEffectName, false);
    });
  };
}

// Both tests compare with this manager, so the late destruction of an old one does not take the
// place away from its successor.
void BattleManager::OnDestroy() {
  if (BattleFieldHost::Current() == this) BattleFieldHost::Set(nullptr);
  if (live.get() == this) {
    live.reset();
    BattleZoneHandlers::BattleManagerGone();
  }
}

// Queues a state for ProcessBattleStateCommand and takes ownership of it. Null entries and the
// state None are dropped here, before they could use up a step.
void BattleManager::AddBattleStateCommandInfo(std::unique_ptr<BattleStateCommandInfo> info) {
  if (!info || info->m_eBattleGameState == BattleGameState_None) return;
  m_ConQueueBattleStateCommandPacket.push_back(std::move(info));
}

void BattleManager::AddBattleCommandPacket(BattleCommand kind, float playTime,
                                           std::optional<ReceivedMessage> message) {
  // A command without a message is refused, because the replay reads the play time, the character
  // and all values from it.
  if (kind == BattleCommand::NONE || !message) return;
  m_ConQueueBattleCommandPacket.push_back({kind, playTime, std::move(message)});
}

void BattleManager::SetShadow(bool on) {
  shadow = on;
  for (auto& c : m_listCharacterInfo)
    if (c && c->Shadow) c->Shadow->SetActive(on);
}

// Only the maze zone has its own column; co-op rounds use the PVP value. Without a row for the
// round the answer is 0.
int32_t BattleManager::GetCurrentRoundSoulPointPerPawn() const {
  const auto& row = CurrentBattleRoundResultDataTB;
  if (!row) return 0;
  return IsMaze(ZoneType()) ? row->PVE_SoulPointPerPawn : row->PVP_SoulPointPerPawn;
}

// No value means that the account is not among the participants, which differs from a participant
// whose skill list is empty.
std::optional<std::vector<int32_t>> BattleManager::OwnMasterySkills() const {
  const int32_t mine = NetworkManager::Instance()->AccountUID;
  for (const BattleUserInfo& user : m_BattleUserInfo)
    if (user.UAID == mine) return user.MasterySkills;
  return std::nullopt;
}

void BattleManager::PrintHUDText(const std::string& text, HUDTextStyle style, engine::Vec3 worldPoint) {
  // Only the battle scene's own manager has the text pool; none is made for it.
  GameManager* game = GameManager::Existing();
  HUD_Text* label = game ? game->GetPrintHUDText() : nullptr;
  if (!label) return;
  const engine::Vec2 local = game->UICansvasPos(worldPoint);
  label->Enable(text, style, {local.x, local.y, 0});
}

// The row is looked up only in DecideRoundType, while TakeRound can move the round number on at a
// Play, round-end or result state. Comparing the two keeps the previous round's row from answering
// for the new round.
bool BattleManager::IsCurrentBattleRound() const {
  const auto& row = CurrentBattleRoundResultDataTB;
  if (!row || row->Round != m_iBattleRound) return false;
  switch (ZoneType()) {
    case NetworkTavoril::BattleZoneType_PVP_Friendly:
    case NetworkTavoril::BattleZoneType_PVP_Matching:
      return row->PVP_BattleRound;
    case NetworkTavoril::BattleZoneType_PVE:
      return row->PVE_BattleRound;
    case NetworkTavoril::BattleZoneType_Coop_Friendly:
    case NetworkTavoril::BattleZoneType_Coop_Matching:
      return row->COOP_BattleRound;
    default:
      return false;
  }
}

// The count grows only in co-op battle rounds and stops at MaxArrangement; DecideRoundType sets it
// to 1 in round 1. The two arrangement displays are refreshed even when the count did not change.
void BattleManager::IncreaseCoopModeCharacterBatchCount() {
  if (!IsCoop(ZoneType())) return;
  if (CoopModeCharacterBatchCount < MaxArrangement && CurrentBattleRoundResultDataTB &&
      CurrentBattleRoundResultDataTB->COOP_BattleRound)
    ++CoopModeCharacterBatchCount;
  if (battleUI) {
    battleUI->RefreshBattleArrange();
    battleUI->RefreshEnemyBattleArrange();
  }
}

// A constant of 0 or less switches the buff off. Only living characters get it, and StepPlay calls
// this for the maze zone alone, once per round.
void BattleManager::SetApplyBurningBuff() {
  int32_t buffId = TavorilApp::Instance().GetGameConstantDataIntValue("BurningTime_ApplyBuffID");
  if (buffId <= 0) return;
  auto row = TBL::BUFFDATA_TABLE::FindById(buffId);
  if (!row || !hooks.TakeBuff) return;
  for (auto& c : m_listCharacterInfo)
    if (c && c->Live) hooks.TakeBuff(*c, *row);
}

void BattleManager::TakeRound(int32_t round) {
  m_iBattleRound = round;
  if (battleUI) ShowText(battleUI->RoundText, fmt::format("{0} Round", round), true);
}

// Call it after TakeRound, since the row is looked up by the current round number. With 20 rounds,
// round 20 of a maze or co-op battle is Boss, round 10 is Hard if its row marks a battle round,
// and otherwise Normal. PVP has no Boss, and a missing row leaves Normal.
void BattleManager::DecideRoundType() {
  m_eCurrentRoundType = BattleRoundType::Normal;
  CurrentBattleRoundResultDataTB = TBL::BATTLEROUNDRESULTDATA_TABLE::FindById(m_iBattleRound);
  const auto& row = CurrentBattleRoundResultDataTB;
  BattleZoneType zone = ZoneType();
  if (row) {
    bool last = m_iBattleRound >= m_iMaxBattleRound;
    if (IsMaze(zone)) {
      m_eCurrentRoundType = last ? BattleRoundType::Boss
                                 : (row->PVE_BattleRound ? BattleRoundType::Hard : BattleRoundType::Normal);
    } else if (IsCoop(zone)) {
      m_eCurrentRoundType = last ? BattleRoundType::Boss
                                 : (row->COOP_BattleRound ? BattleRoundType::Hard : BattleRoundType::Normal);
      if (m_iBattleRound == 1) CoopModeCharacterBatchCount = 1;
    } else {
      m_eCurrentRoundType = row->PVP_BattleRound ? BattleRoundType::Hard : BattleRoundType::Normal;
    }
  }
  if (IsCoop(zone) && battleUI) {
    battleUI->RefreshBattleArrange();
    battleUI->RefreshEnemyBattleArrange();
  }
}

// Serves two kinds of Wait. One that carries drawn cards clears the round's flags, plays the draw
// and stops there. One without cards sets the setup times, the round number, the round type and
// the banners. `fresh` is false when the player re-enters a running battle.
void BattleManager::ApplyWait(const BattleStateCommandInfo& info, bool fresh) {
  m_eCurrentBattleState = BattleGameState_Wait;
  RecvBattleEndCommand = false;
  m_bResetBattleRound = false;
  m_bCompletePostBattleProcess = false;
  if (battleUI) battleUI->RefreshPlayTimeScale(true);
  if (info.m_RandomCardInfo) {
    PlayDrawAnimation(*info.m_RandomCardInfo);
    return;
  }
  Call(hooks.ReleaseDragCard);
  CompleteAutoProcess = false;
  CardSetupTime = info.m_iWaitTime;
  PassedCardSetupTime = info.m_iPassedTime != 0 ? info.m_iPassedTime : 0;
  if (battleUI) battleUI->SetSkipButtonInfo(false);
  TakeRound(info.m_iCurrentRound);
  if (battleUI) {
    if (battleUI->UIWorldSlotPanel) battleUI->UIWorldSlotPanel->SetActive(true);
    battleUI->ClearUsedUtilCard();
    if (!CardReloadEffectName.empty())
      for (auto& slot : battleUI->UIWorldSlotList)
        if (slot && slot->m_CardInfo.IsValid())
          if (auto* effect = ObjectPoolManager::Instance()->GetEffectObj(CardReloadEffectName, 0)) {
            effect->GetObject().SetPosition(slot->GetObject().Position());
            effect->SetActive(0);
          }
  }
  m_bPrevProcessBattleTrap = false;
  m_fPrevProcessBattleTrapDelayTime = 0;
  DecideRoundType();
  BattleZoneType zone = ZoneType();
  if (battleUI) {
    battleUI->RefreshRoundTypeIcon(static_cast<int32_t>(m_eCurrentRoundType));
    // A re-entering player sees no round banner, as the round had begun before.
    if (fresh) {
      if (m_eCurrentRoundType == BattleRoundType::Normal)
        battleUI->StartNormalRound();
      else
        battleUI->StartBattleRound();
    }
    battleUI->RefreshRoundType(m_iBattleRound, m_iMaxBattleRound);
    if ((IsMaze(zone) || IsCoop(zone)) && m_iBattleRound <= 1) battleUI->RefreshRoundReward_Gold(0);
  }
  // Re-entry plays no draw, so the cards count as received and the server is told at once that the
  // effect is over. StepWait's timer still waits for m_bDrawCardEffectComplete, which is not set
  // here.
  if (!fresh) {
    m_bRecvRandomCardDeck = true;
    NetworkManager::Instance()->SendBattleZoneDrawCardEffectComplete();
  }
}

// Starts the fight. With the local AI on, the banner, the death counts and a delayed clock reset
// belong to it; otherwise the enemy's card count is shown and the queued server commands drive the
// round.
void BattleManager::ApplyPlay(const BattleStateCommandInfo& info, bool fresh) {
  m_eCurrentBattleState = BattleGameState_Play;
  RecvBattleEndCommand = false;
  if (battleUI) battleUI->ResetAutoProcess();
  if (m_bEnablePVEAIProcess && battleUI) {
    if (BattleRoundLimitTime > 0) battleUI->RefreshBattleTimeText(static_cast<int32_t>(BattleRoundLimitTime));
    battleUI->PlayRoundFightEffect();
  }
  if (audio && StartSound) audio->PlayOneShot(StartSound);
  // A time already passed moves the clock forward, so a player who comes in late joins at the
  // right moment; 0 leaves the clock as it is.
  if (info.m_iPassedTime != 0) fBattlePlayTime = info.m_iPassedTime;
  if (info.m_iCurrentRound != 0) TakeRound(info.m_iCurrentRound);
  if (m_bEnablePVEAIProcess) {
    m_iRedTeamDeathCount = 0;
    m_iBlueTeamDeathCount = 0;
    // A later state change cancels the start of the round.
    auto started = ++playStarts_;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame, while captures would be gone with the temporary lambda. After a
    // second it goes on only if playStarts_ still has the number it was given, then sets the clock
    // back to 0, dropping the second that StepPlay may have counted meanwhile.
    StartRoutine([](BattleManager* self, uint64_t started) -> engine::Routine {
      co_await engine::Seconds(1);
      if (self->playStarts_ != started || self->m_eCurrentBattleState != BattleGameState_Play) co_return;
      self->m_bEnablePVEAIProcessRoundEnd = false;
      self->fBattlePlayTime = 0;
    }(this, started));
  } else if (battleUI) {
    ShowText(battleUI->EnemyCardCountText, fmt::format("{0}/{1}", info.m_iEnemyDeckSlotCardCount, 10), false);
  }
  // On re-entry to a running fight no draw will finish later, so both draw flags are set by hand.
  if (!fresh) {
    m_bRecvRandomCardDeck = true;
    m_bDrawCardEffectComplete = true;
  }
}

// Takes one state per call, so two states that arrive together are applied in separate steps.
// Raising playStarts_ first makes a round start still pending from an earlier Play give up.
void BattleManager::ProcessBattleStateCommand() {
  if (m_ConQueueBattleStateCommandPacket.empty()) return;
  std::unique_ptr<BattleStateCommandInfo> info = std::move(m_ConQueueBattleStateCommandPacket.front());
  m_ConQueueBattleStateCommandPacket.pop_front();
  if (!info) return;
  ++playStarts_;
  bool fresh = !info->IsReEnterInfo();
  switch (info->m_eBattleGameState) {
    case BattleGameState_Wait:
      ApplyWait(*info, fresh);
      break;
    case BattleGameState_Play:
      ApplyPlay(*info, fresh);
      break;
    case BattleGameState_RoundEnd:
      // Has to come first: it replays commands only while the state is still Play, and the
      // battle's end among them is compared with the round number that TakeRound may change below.
      FinishRoundCommands();
      m_eCurrentBattleState = BattleGameState_RoundEnd;
      RecvBattleEndCommand = false;
      if (battleUI) battleUI->RefreshPlayTimeScale(true);
      if (info->m_iCurrentRound != 0) TakeRound(info->m_iCurrentRound);
      m_bRecvRandomCardDeck = false;
      m_bDrawCardEffectComplete = false;
      break;
    case BattleGameState_Result:
      m_eCurrentBattleState = BattleGameState_Result;
      RecvBattleEndCommand = false;
      if (info->m_iCurrentRound != 0) TakeRound(info->m_iCurrentRound);
      break;
    default:
      break;
  }
  Call(hooks.ShowUnansweredCards);
  Call(hooks.OnCardPosReset);
}

// Reports the end of the draw. Outside the tutorial only the server is told and the flag stays as
// it is; in the tutorial nothing is sent, so the flag is set here to let StepWait's timer run.
void BattleManager::DrawCardEffectDone() {
  if (!IsTutorial())
    NetworkManager::Instance()->SendBattleZoneDrawCardEffectComplete();
  else
    m_bDrawCardEffectComplete = true;
}

// Lays the drawn cards out between two anchors on the screen, bonus cards on a row of their own,
// and fills the slots they go to. Slot contents are written at once; only the tweens take time,
// and DrawCardEffectDone runs when the sequence completes. `m_BonusRandomCards` needs an entry for
// each card, since both lists are read with one index.
void BattleManager::PlayDrawAnimation(const RandomBattleCard& cards) {
  array.clear();
  BattleUI* ui = battleUI.get();
  if (!ui || !ui->wait_ || !ui->waitEnd || !ui->bonusWait) {
    // Nothing to lay the cards out on: the draw is over at once, and the server still hears so.
    m_bRecvRandomCardDeck = true;
    DrawCardEffectDone();
    return;
  }
  auto sequence = engine::anim::NewSequence();
  sequence->SetAutoKill(true);
  for (auto& slot : ui->UISlotList)
    if (slot) {
      array.push_back(slot);
      if (hooks.StaySlotAnimation)
        if (auto tween = hooks.StaySlotAnimation(*slot)) sequence->Join(tween);
    }
  const engine::Camera* uiCamera = ui->UICanvas ? ui->UICanvas->worldCamera.get() : nullptr;
  int32_t n = static_cast<int32_t>(cards.m_RandomCards.size());
  int32_t b = 0;
  for (bool bonus : cards.m_BonusRandomCards) b += bonus ? 1 : 0;
  engine::Vec2 start = ScreenXY(ui->wait_, uiCamera);
  // One step more than there are normal cards leaves room at both ends. With five cards, one of
  // them bonus, and anchors at x 100 and 600, the step is 500 / 5 = 100, and the normal cards
  // stand at 200, 300, 400 and 500. The added 1 also keeps the divisor above 0 when all cards are
  // bonus.
  float step = (ScreenXY(ui->waitEnd, uiCamera).x - start.x) / static_cast<float>(n - b + 1);
  float bonusY = ScreenXY(ui->bonusWait, uiCamera).y;
  int32_t normalSteps = 0, bonusSteps = 0;
  size_t production = 0;
  for (size_t i = 0; i < cards.m_RandomCards.size(); ++i) {
    const CardInfo& card = cards.m_RandomCards[i];
    bool bonus = cards.m_BonusRandomCards[i];
    int32_t& steps = bonus ? bonusSteps : normalSteps;
    engine::Vec2 point{start.x + step * static_cast<float>(steps + 1), bonus ? bonusY : start.y};
    Slot* slot = nullptr;
    // A negative server slot marks a card without a place in the hand. If the production slots run
    // out, such a card is not drawn but still takes its step in the row.
    bool lost = card.ServerSlotIndex < 0;
    if (lost) {
      // It did not fit in the hand: a production slot shows it going.
      auto& list = ui->UIProductionSlotList;
      if (production < list.size()) slot = list[production++].get();
    } else {
      auto& hand = ui->UISlotList;
      if (static_cast<size_t>(card.ServerSlotIndex) < hand.size()) slot = hand[card.ServerSlotIndex].get();
      if (!slot || slot->m_CardInfo.IsValid()) continue;  // occupied: skipped, no step
      sequence->PrependInterval(0.1f);
    }
    if (slot) {
      slot->m_CardInfo.SetInfo(card.m_iCardID, card.m_iCardGrade, card.m_iCardLevel, card.m_eCardType);
      // Drawn, a hand slot joins the hand grid; a lost card shows on its production slot.
      if (hooks.RefreshCard) hooks.RefreshCard(*slot, lost);
      if (hooks.DrawSlotAnimation)
        if (auto tween = hooks.DrawSlotAnimation(*slot, point, bonus, lost)) sequence->Join(tween);
    }
    ++steps;
  }
  m_bRecvRandomCardDeck = true;
  sequence->PrependInterval(1.3f);
  engine::Handle<BattleManager> self = GetHandle<BattleManager>();
  // Bound through a handle, so a sequence that completes after the manager is gone does nothing.
  sequence->OnComplete([self] {
    if (auto* m = self.get()) m->DrawCardEffectDone();
  });
}

// Advances the first running banner of a fixed order and returns true, which holds back the whole
// step: states and commands stay queued until it ends. The round result effect and the emoticons
// run alongside play and hold nothing.
bool BattleManager::AdvanceBanners() {
  BattleUI* ui = battleUI.get();
  if (!ui) return false;
  if (ui->IsPlayVersusEffect_PVP()) return ui->CheckVersusEffect_PVP(), true;
  if (ui->IsPlayVersusEffect_PVE()) return ui->CheckVersusEffect_PVE(), true;
  if (ui->IsPlayVersusEffect_COOP()) return ui->CheckVersusEffect_COOP(), true;
  if (ui->IsPlayNormalRoundEffect()) return ui->CheckNormalRoundEffect(), true;
  if (ui->IsPlayBattleRoundEffect()) return ui->CheckBattleRoundEffect(), true;
  if (ui->IsPlayRoundFightEffect()) return ui->CheckRoundFightEffect(), true;
  if (ui->IsPlayBattleRoundResultEffect()) ui->CheckBattleRoundResultEffect();
  ui->ProcessEmoticonPlay();
  return false;
}

void BattleManager::FinishRoundCommands() {
  // The round's last commands, its end among them, may come in the frame of its round-end state:
  // they are replayed before it, and none is kept for the next round.
  if (m_eCurrentBattleState == BattleGameState_Play && !m_bEnablePVEAIProcess)
    while (!m_ConQueueBattleCommandPacket.empty()) ProcessBattleCommandPacket();
  m_ConQueueBattleCommandPacket.clear();
}

// FixedUpdate calls this in each step of the round-end state, but the flag lets the work and the
// message to the server through once. The next Wait clears the flag.
void BattleManager::ResetRoundOnce() {
  if (m_bResetBattleRound) return;
  ReleaseAllCharacter();
  GameManager::Instance()->ResetCharacterCardInfo();
  DeleteAllBattleTrap();
  ObjectPoolManager::Instance()->ObjectAllReturn();
  if (battleUI) battleUI->CloseRoundLimitTimeCountDown();
  ShowRoundLimitTimeCountdown = false;
  NetworkManager::Instance()->SendBattleRoundResultComplete();
  m_bResetBattleRound = true;
}

void BattleManager::StepPlay(float step) {
  WaitTime = 15;
  // Must be read before the replay below empties the queue. Outside the maze the time display
  // therefore changes only in steps that have commands to replay, while the clock itself runs on.
  bool showClock = IsMaze(ZoneType()) ? m_bEnablePVEAIProcess : !m_ConQueueBattleCommandPacket.empty();
  if (showClock && battleUI) {
    if (BattleRoundLimitTime > 0) {
      if (BattleRoundLimitTime - fBattlePlayTime <= 5.5f && !ShowRoundLimitTimeCountdown) {
        battleUI->ShowRoundLimitTimeCountDown();
        ShowRoundLimitTimeCountdown = true;
      }
      // Both times are cut to whole seconds before subtracting: with a limit of 60 and a clock at
      // 54.5 it shows 60 - 54 = 6, while the countdown test above sees exactly 5.5 and starts.
      // Past the limit it stays at 0.
      int32_t left = std::max(0, static_cast<int32_t>(BattleRoundLimitTime) - static_cast<int32_t>(fBattlePlayTime));
      // The flag lets burning time begin once per round; StepWait clears it for the next one.
      if (left <= EnterBurningTime && !IsEnterBurningTimeState) {
        if (IsMaze(ZoneType())) SetApplyBurningBuff();
        battleUI->PlayBurningTimeEffect();
        IsEnterBurningTimeState = true;
      }
      battleUI->RefreshBattleTimeText(left);
    } else {
      battleUI->RefreshBattleTimeText(static_cast<int32_t>(fBattlePlayTime));
    }
  }
  if (m_bEnablePVEAIProcess)
    Call(hooks.ProcessPVEBattle);
  else
    ProcessBattleCommandPacket();
  // Added after the replay, so the commands of this step are measured against the time at its
  // beginning.
  fBattlePlayTime += step;
}

// Keeps the battle clock at 0 during card setup and counts the setup time, which runs only once
// the cards have arrived and their draw effect is complete.
void BattleManager::StepWait(float step) {
  fBattlePlayTime = 0;
  IsEnterBurningTimeState = false;
  if (m_bRecvRandomCardDeck && m_bDrawCardEffectComplete) {
    if (battleUI && !battleUI->IsShowTimer) battleUI->ShowTimer(true);
    PassedCardSetupTime += step;
  }
  // The cap keeps the remaining time from going below 0. With 30 seconds of setup and 12.7 passed,
  // the display shows 30 - 12 = 18.
  PassedCardSetupTime = std::min(PassedCardSetupTime, static_cast<float>(CardSetupTime));
  if (battleUI && battleUI->IsShowTimer)
    battleUI->RefreshTimer(static_cast<float>(CardSetupTime), PassedCardSetupTime, step);
  WaitTime = CardSetupTime - static_cast<int32_t>(PassedCardSetupTime);
  if (battleUI) battleUI->RefreshBattleTimeText(WaitTime);
}

void BattleManager::SetLineGlow(bool visible) {
  if (!UIManager::IsInstancing()) return;
  auto& glow = UIManager::Instance()->lineGlow;
  if (glow && glow->ActiveSelf() != visible) glow->SetActive(visible);
}

// Nothing moves while a scene loads or a banner holds the step, so the queues simply grow until
// then. States without a case here do no work of their own, yet the next state change is still
// taken from the queue.
void BattleManager::FixedUpdate() {
  if (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading()) return;
  if (AdvanceBanners()) return;
  // A Play taken here starts its fight banner, yet this step's play work still runs: the banner
  // holds the steps after it.
  ProcessBattleStateCommand();
  const float step = engine::Time().deltaTime;
  switch (m_eCurrentBattleState) {
    case BattleGameState_RoundEnd:
      ResetRoundOnce();
      return;
    case BattleGameState_Play:
      StepPlay(step);
      SetLineGlow(false);
      return;
    case BattleGameState_Wait:
      StepWait(step);
      SetLineGlow(true);
      return;
    default:
      return;
  }
}

}  // namespace tavoril
