// Intros, round and result banners, the countdown, and the handshake requests the intros send
// when they close.
#include <algorithm>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"
#include "battle/screen/round_result_effect.h"
#include "battle/screen/versus_effect.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/builders.h"
#include "engine/ui/raw_image.h"
#include "net/network_manager.h"
#include "ui/tween/ui_tween_complete_check.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using engine::Handle;
using engine::Object;

// Puts full-screen battle effects under one effect root, watches them finish and runs the step
// that follows. A Play or Start method creates an instance or shows the kept one, and its handle
// on the screen is the state the IsPlay polls read. The Check methods pass that handle with a
// close method to CheckBanner, which waits for the tweens and closes after the delay set on the
// template. Closing a versus intro sends the load complete 0.8 seconds later, and closing the
// fight banner sends the character load complete at once, except in the maze zone. Where an intro
// can't be shown, the same message goes out anyway, so the battle doesn't stall.
constexpr float kLoadCompleteDelay = 0.8f;
constexpr float kEndBannerHold = 1;

bool IsMazeZone() { return NetworkManager::Instance()->BattleZoneType == NT::BattleZoneType_PVE; }

// The load complete goes out on the application root, so it survives whatever happens to the screen.
void SendLoadCompleteLater() {
  CoroutineEx::StartWaitThenCallback(kLoadCompleteDelay,
                                     [] { NetworkManager::Instance()->SendBattleZoneLoadComplete(); });
}

// Serves both as the normal end of the fight banner and as its failure action, so the message goes
// out whether or not the banner could be shown.
void SendCharacterLoadCompleteUnlessMaze() {
  if (!IsMazeZone()) NetworkManager::Instance()->SendBattleZoneCharacterLoadComplete();
}

// Enough for the normal and battle round banners, which are destroyed on closing. Versus and fight
// banners are only hidden and their handles stay set, so those polls need Shown instead.
bool Exists(const Handle<Object>& o) { return static_cast<bool>(o); }
bool Shown(const Handle<Object>& o) { return o && o->ActiveSelf(); }

void Hide(const Handle<Object>& o) {
  if (Object* obj = o.get()) obj->SetActive(false);
}

// The handle is emptied here and now, so polls and the "already there" checks see the banner as
// gone straight after this call.
void DestroyAndClear(Handle<Object>& o) {
  if (Object* obj = o.get()) engine::Destroy(obj);
  o = {};
}

// An instance of the named template under the effect root, placed at its origin; null when the
// template gives nothing.
Object* ShowEffect(const Handle<Object>& root, const std::string& name) {
  auto prefab = PrefabConstData::GetPrefab(name);
  Object* effect = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, root.get()) : nullptr;
  if (!effect) return nullptr;
  auto& t = effect->GetTransform();
  t.localPosition = {};
  t.localScale = engine::Vec3::One();
  t.localRotation = engine::Quat::Identity();
  return effect;
}

void FillVersus(Object& intro, BattleUI& screen, const std::string& myName, const std::string& myGuild,
                int32_t myClass, const std::string& otherName, const std::string& otherGuild,
                int32_t otherClass) {
  auto* versus = intro.GetComponent<VersusEffect>();
  if (!versus) return;
  versus->MyNickName = myName;
  versus->MyGuildName = myGuild;
  versus->MyClassValue = myClass;
  versus->EnemyNickName = otherName;
  versus->EnemyGuildName = otherGuild;
  versus->EnemyClassValue = otherClass;
  versus->Screen = screen.GetHandle<BattleUI>();
}

// Shows the effect again when it exists, else creates it; `failed` runs when there is no effect
// root or the template gives nothing. The instance when it was created here, else null.
Object* ShowOrCreate(const Handle<Object>& root, Handle<Object>& field, const char* name, void (*failed)()) {
  // Returns null in three cases: no root, an instance shown again, or a template that gave
  // nothing. Callers must therefore read null as "nothing to fill in", not as a failure; failures
  // are reported through `failed` alone.
  if (!root) {
    failed();
    return nullptr;
  }
  if (Object* existing = field.get()) {
    // The kept instance returns with the names and pictures it was given when it was created,
    // since callers fill in only what is returned to them.
    existing->SetActive(true);
    return nullptr;
  }
  Object* created = ShowEffect(root, name);
  if (!created) {
    failed();
    return nullptr;
  }
  field = created->GetHandle();
  return created;
}

// The failure action for an effect that no message to the server depends on, such as the
// countdown.
void Nothing() {}

// A versus intro of either kind: nothing while it shows; a failure to show it still lets the
// battle go on through the load complete.
void PlayVersus(BattleUI& screen, Handle<Object>& field, const char* name, const std::string& myName,
                const std::string& myGuild, int32_t myClass, const std::string& otherName,
                const std::string& otherGuild, int32_t otherClass) {
  if (Shown(field)) return;
  if (Object* intro = ShowOrCreate(screen.BattleEtcEffectObject, field, name, SendLoadCompleteLater))
    FillVersus(*intro, screen, myName, myGuild, myClass, otherName, otherGuild, otherClass);
}

// The portraits come back, each with its camera's picture (none without a camera or texture).
void ShowPortraits(BattleUI& screen) {
  auto show = [](const Handle<Object>& portrait, const Handle<engine::Camera>& camera) {
    Object* o = portrait.get();
    if (!o) return;
    if (auto* picture = o->GetComponent<engine::ui::RawImage>())
      picture->texture = camera ? camera->targetTexture : nullptr;
    o->SetActive(true);
  };
  show(screen.EnemyDozoz, screen.EnemyDozozCam);
  show(screen.UserDozoz, screen.UserDozozCam);
}

// Round banners cover the touch block, which the battle shows until the first card phase.
void StartRound(BattleUI& screen, Handle<Object>& field, const char* name) {
  if (Shown(screen.TouchBlock)) screen.TouchBlock->SetActive(false);
  // A round banner that still exists is left to finish. Its handle is emptied only by its close
  // method, so a second start before then creates nothing.
  if (Exists(field) || !screen.BattleEtcEffectObject) return;
  if (Object* banner = ShowEffect(screen.BattleEtcEffectObject, name)) field = banner->GetHandle();
}

}  // namespace

// ---- Polls ----

bool BattleUI::IsPlayVersusEffect_PVP() const { return Shown(VersusEffectObject_PVP); }
bool BattleUI::IsPlayVersusEffect_PVE() const { return Shown(VersusEffectObject_PVE); }
bool BattleUI::IsPlayVersusEffect_COOP() const { return Shown(VersusEffectObject_COOP); }
bool BattleUI::IsPlayNormalRoundEffect() const { return Exists(NormalRoundEffectObject); }
bool BattleUI::IsPlayBattleRoundEffect() const { return Exists(BattleRoundEffectObject); }
bool BattleUI::IsPlayRoundFightEffect() const { return Shown(RoundFightEffectObject); }
bool BattleUI::IsPlayBattleRoundResultEffect() const { return Shown(BattleRoundResultEffectObject); }

void BattleUI::CheckVersusEffect_PVP() {
  CheckBanner(VersusEffectObject_PVP, &BattleUI::CloseVersusEffect_PVP);
}
void BattleUI::CheckVersusEffect_PVE() {
  CheckBanner(VersusEffectObject_PVE, &BattleUI::CloseVersusEffect_PVE);
}
void BattleUI::CheckVersusEffect_COOP() {
  CheckBanner(VersusEffectObject_COOP, &BattleUI::CloseVersusEffect_COOP);
}
void BattleUI::CheckNormalRoundEffect() {
  CheckBanner(NormalRoundEffectObject, &BattleUI::CloseNormalRoundEffect);
}
void BattleUI::CheckBattleRoundEffect() {
  CheckBanner(BattleRoundEffectObject, &BattleUI::CloseBattleRoundEffect);
}
void BattleUI::CheckRoundFightEffect() {
  CheckBanner(RoundFightEffectObject, &BattleUI::CloseRoundFightEffect);
}

void BattleUI::CheckBattleRoundResultEffect() {
  // This banner doesn't go through CheckBanner: its own component says when it has finished, and
  // no message follows it. Without that component it stays until something else removes it.
  Object* banner = BattleRoundResultEffectObject.get();
  if (!banner) return;
  auto* effect = banner->GetComponent<RoundResultEffect>();
  if (effect && effect->IsFinishEffect()) DestroyAndClear(BattleRoundResultEffectObject);
}

// Meant to be polled. An unfinished tween returns early and is asked again on the next poll; once
// complete, the close method is scheduled exactly once.
void BattleUI::CheckBanner(Handle<Object>& banner, void (BattleUI::*close)()) {
  Object* instance = banner.get();
  if (!instance) return;
  // Between the tween's end and the delayed close the banner still exists, so a further poll would
  // schedule a second close and send its message twice.
  if (std::find(closingBanners_.begin(), closingBanners_.end(), banner) != closingBanners_.end()) return;
  float delay = 0;
  if (auto* check = instance->GetComponent<UITweenCompleteCheck>()) {
    if (!check->CheckTweenComplete()) return;
    delay = check->CloseDelayTime;
  } else {
    // A template without its check would hold the battle for good: close it as if complete.
    engine::log::Warn("banner {} has no UITweenCompleteCheck; closing it", instance->Name());
  }
  closingBanners_.push_back(banner);
  // Tied to the screen, unlike the load complete timer. The callback holds handles and looks the
  // screen up again, because the screen may be gone when the delay ends.
  CoroutineEx::StartWaitThenCallback(this, delay, [self = GetHandle<BattleUI>(), target = banner, close] {
    BattleUI* screen = self.get();
    if (!screen) return;
    // Removed before closing, so the same instance can be checked again when it is shown another
    // time.
    std::erase(screen->closingBanners_, target);
    (screen->*close)();
  });
}

// ---- Close actions ----

void BattleUI::CloseVersusEffect_PVP() {
  // The portraits return before the intro is hidden, so there is no moment with neither on screen.
  ShowPortraits(*this);
  Hide(VersusEffectObject_PVP);
  SendLoadCompleteLater();
}

void BattleUI::CloseVersusEffect_COOP() {
  ShowPortraits(*this);
  Hide(VersusEffectObject_COOP);
  SendLoadCompleteLater();
}

void BattleUI::CloseVersusEffect_PVE() {
  // The boss intro brings back no portraits; it only hides and lets the load complete go out.
  Hide(VersusEffectObject_PVE);
  SendLoadCompleteLater();
}

void BattleUI::CloseRoundFightEffect() {
  Hide(RoundFightEffectObject);
  SendCharacterLoadCompleteUnlessMaze();
}

void BattleUI::CloseNormalRoundEffect() {
  // The touch block goes together with the banner, in case it was shown again after StartRound hid
  // it.
  Hide(TouchBlock);
  DestroyAndClear(NormalRoundEffectObject);
}

void BattleUI::CloseBattleRoundEffect() {
  Hide(TouchBlock);
  DestroyAndClear(BattleRoundEffectObject);
}

// ---- Intros ----

void BattleUI::PlayVersusEffect_PVP(const std::string& myName, const std::string& myGuildName,
                                    int32_t myClass, const std::string& enemyName,
                                    const std::string& enemyGuildName, int32_t enemyClass) {
  PlayVersus(*this, VersusEffectObject_PVP, "Intro_PVP", myName, myGuildName, myClass, enemyName,
             enemyGuildName, enemyClass);
}

void BattleUI::PlayVersusEffect_COOP(const std::string& myName, const std::string& myGuildName,
                                     int32_t myClass, const std::string& partnerName,
                                     const std::string& partnerGuildName, int32_t partnerClass) {
  PlayVersus(*this, VersusEffectObject_COOP, "Intro_CoOp", myName, myGuildName, myClass, partnerName,
             partnerGuildName, partnerClass);
}

void BattleUI::PlayVersusEffect_PVE() {
  std::string bossImage, bossName;
  // Without a theme row both strings stay empty; without a text row only the name does. The intro
  // plays in either case.
  if (auto theme = TBL::MAZETHEMEDATA_TABLE::FindById(UserInfoManager::Instance()->MazeThemeID)) {
    bossImage = theme->BossImage.str();
    if (auto text = TBL::STRINGTABLEDATA_TABLE::FindById(theme->BossName.str()))
      bossName = std::string(text->Description);
  }
  if (Shown(VersusEffectObject_PVE)) return;
  // Without its root the boss intro cannot play, yet the battle waits for the load complete.
  Object* intro =
      ShowOrCreate(BattleEtcEffectObject, VersusEffectObject_PVE, "Intro_Boss", SendLoadCompleteLater);
  if (auto* boss = intro ? intro->GetComponent<BossRoundEffect>() : nullptr) {
    // An empty path keeps the template's own picture, whereas the name is written even when empty,
    // which clears the template's text.
    if (auto* image = boss->BossImage.get(); image && !bossImage.empty()) image->SetSprite(bossImage);
    if (auto* name = boss->BossName.get()) name->SetText(bossName);
  }
}

void BattleUI::PlayRoundFightEffect() {
  // The fight starts from a clean board: a card still held is released and the drag marks are
  // removed before the tooltip, slot pointer, slot panel and timer go.
  if (CardDragManager* drag = CardDragManager::Instance()) {
    drag->ReleaseCard(false);
    drag->DisplayCheckerRemove();
    drag->ResetCardUIEffect(true);
  }
  // Only refreshes the speed button and applies the chosen speed if the battle is in its play
  // state; it doesn't reset the choice.
  RefreshPlayTimeScale(false);
  CloseCardInfoTooltip();
  ResetSlotPointerEffect();
  Hide(UIWorldSlotPanel);
  ShowTimer(false);
  ShowOrCreate(BattleEtcEffectObject, RoundFightEffectObject, "Intro_Fight",
               SendCharacterLoadCompleteUnlessMaze);
}

// ---- Round banners ----

void BattleUI::StartNormalRound() { StartRound(*this, NormalRoundEffectObject, "Round_Normal"); }
void BattleUI::StartBattleRound() { StartRound(*this, BattleRoundEffectObject, "Round_Hard"); }

void BattleUI::PlayBattleRoundResultEffect(RoundResultType result) {
  // One result banner at a time: a result that arrives while the handle is set is dropped, and so
  // is None.
  if (result == RoundResultType::None || !BattleEtcEffectObject || BattleRoundResultEffectObject) return;
  Object* banner = ShowEffect(BattleEtcEffectObject, "Round_result");
  if (!banner) return;
  BattleRoundResultEffectObject = banner->GetHandle();
  if (auto* effect = banner->GetComponent<RoundResultEffect>()) effect->SetResultEffectType(result);
}

engine::Routine BattleUI::PlayBattleEndEffect() {
  // Taken before the first wait. After a wait the screen may have been destroyed, so from then on
  // it is reached through this handle and not through `this`.
  const Handle<BattleUI> self = GetHandle<BattleUI>();
  if (!BattleEtcEffectObject) {
    DestroyAndClear(BattleEndEffectObject);
    co_return;
  }
  if (!BattleEndEffectObject)
    if (Object* banner = ShowEffect(BattleEtcEffectObject, "EndBattle"))
      BattleEndEffectObject = banner->GetHandle();
  if (!BattleEndEffectObject) co_return;
  // A copy, so the loop below touches no member of the screen while it waits, and ends by itself
  // if the banner is destroyed.
  const Handle<Object> banner = BattleEndEffectObject;
  while (banner && AnyBannerTweenPlaying(*banner)) co_await engine::NextFrame();
  // The banner rests for one more second after its last tween before it is removed.
  co_await engine::Seconds(kEndBannerHold);
  if (BattleUI* screen = self.get()) DestroyAndClear(screen->BattleEndEffectObject);
}

// ---- Burning time and countdown ----

void BattleUI::PlayBurningTimeEffect() {
  // Repeated calls while the effect exists do nothing; StopBurningTimeEffect must empty the handle
  // before it can start again.
  if (BurningTimeEffectObject || !BattleEtcEffectObject) return;
  if (Object* effect = ShowEffect(BattleEtcEffectObject, "BurningTime"))
    BurningTimeEffectObject = effect->GetHandle();
}

void BattleUI::StopBurningTimeEffect() { DestroyAndClear(BurningTimeEffectObject); }

void BattleUI::ShowRoundLimitTimeCountDown() {
  ShowOrCreate(BattleEtcEffectObject, RoundLimitCountDownObject, "Counter", Nothing);
}

// Hidden, not destroyed, so the next ShowRoundLimitTimeCountDown switches the same instance on
// again.
void BattleUI::CloseRoundLimitTimeCountDown() { Hide(RoundLimitCountDownObject); }

// The effect root stretches over the safe area, above the rest of the canvas.
// The frame's builder may have made both already.
void BuildBattleBanners(engine::Object* canvasRoot, BattleUI& ui) {
  Object* safe = canvasRoot->Find("Panel/SafeArea");
  if (!safe) safe = engine::ui::MakePanel(canvasRoot, "Panel/SafeArea");
  Object* effects = safe->Find("BattleEtcEffect");
  if (!effects) effects = engine::ui::MakeStretchedPanel(safe, "BattleEtcEffect");
  // The effects in this file hang under this object. While the handle is empty, intros fall back
  // to their messages and the other banners are skipped.
  ui.BattleEtcEffectObject = effects->GetHandle();
}

}  // namespace tavoril
