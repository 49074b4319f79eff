/*
 * Moves the game between scenes with routines that pass through an empty scene, where the old
 * scene's UI, popups, pools and cached assets are dropped before the target loads. LoadScene
 * refuses a request while loading is set; otherwise StartChange sets the flag and runs a proc_
 * routine. Each of those routines has to clear the flag on every way out, at its end or through
 * RecoverFromFailedStep, or later requests would be refused. The two-scene change also fills the
 * battle pools between its loads, with player and zone data from Context().
 */
#include "scene/scene_change_manager.h"

#include <array>

#include "app/assets/asset_bundle_manager.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "data/tbl.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/screen.h"
#include "scene/player_scene_change_context.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/panel_holder.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

constexpr float kEmptySceneGauge = 0.1f;
constexpr float kBattleSceneGauge = 0.6f;

// Membership means that no asset bundle is looked up, and position answers GetSceneName, so the
// order has to follow the SceneState values.
const std::array<std::string_view, 4> kBuiltInScenes = {
    SceneChangeManager::SceneName_AppInit, SceneChangeManager::SceneName_AppStart,
    SceneChangeManager::SceneName_Login, SceneChangeManager::SceneName_Empty};

// The battle's effects without a name to record, pooled after the named ones.
const std::array<const char*, 10> kBattleEffectPools = {
    "UI_SoulStone_Hit_01",    "UI_SoulStone_Hit_02",     "Common_SoulEat_Force_01", "Summon_Monster_03",
    "FX_DropCoin_001",        "FX_DropPawn_001",         "Common_Victory_Force_01", "Common_Die_Force_02",
    "Common_Victory_Enemy_01", "UI_SoulPoint_Atk_01"};

AssetBundles::AssetBundleManagerCore& Bundles() { return AssetBundles::AssetBundleManager::Instance().Core(); }

// A template as an effect pool in preload mode; its pool name when there was one to pool.
std::optional<std::string> PreloadEffect(const std::shared_ptr<engine::assets::Asset>& prefab) {
  // With no template nothing is pooled, and PreloadBattle then records no effect name for that
  // card.
  if (!prefab) return std::nullopt;
  ObjectPoolManager::Instance()->AddEffectPool(prefab, true);
  return ObjectPoolManager::TemplateName(*prefab);
}

std::optional<std::string> PreloadEffectAt(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return PreloadEffect(ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None));
}

// The round ids of a maze or cooperation battle's map; none for other battles or a missing map.
std::vector<int32_t> MapRoundIds(NetworkTavoril::BattleZoneType zone, int32_t mapId) {
  std::optional<std::vector<int32_t>> rounds;
  switch (zone) {
    case NetworkTavoril::BattleZoneType_PVE:
      if (auto maze = TBL::MAZEMAPDATA_TABLE::FindById(mapId)) rounds = maze->RoundDataID;
      break;
    case NetworkTavoril::BattleZoneType_Coop_Friendly:
    case NetworkTavoril::BattleZoneType_Coop_Matching:
      if (auto coop = TBL::COOPMAPDATA_TABLE::FindById(mapId)) rounds = coop->RoundDataID;
      break;
    default:
      break;
  }
  // Other zones and missing map rows end as an empty list, so the caller's loop over rounds simply
  // does not run.
  return rounds.value_or(std::vector<int32_t>{});
}

}  // namespace

// ---- names and state

bool SceneChangeManager::IsBuildAppinScene(std::string_view scene_name) {
  for (auto name : kBuiltInScenes)
    if (name == scene_name) return true;
  return false;
}

SceneState SceneChangeManager::GetNowScene() {
  // Checks for a live manager first, so asking for the scene before there is one answers None
  // without calling Instance().
  return IsInstancing() ? Instance()->nowScene : SceneState::None;
}

std::string SceneChangeManager::GetSceneName(SceneState scene_state) {
  const auto index = static_cast<int32_t>(scene_state);
  // Value 2 gives SceneName_Login; a negative value, or one from 4 up, gives an empty string.
  if (index < 0 || index >= static_cast<int32_t>(kBuiltInScenes.size())) return {};
  return std::string(kBuiltInScenes[static_cast<size_t>(index)]);
}

ISceneChangeContext& SceneChangeManager::Context() {
  // Created on first use, so makeContext counts only if it is set before then.
  if (!context_) context_ = makeContext ? makeContext() : std::make_shared<PlayerSceneChangeContext>();
  return *context_;
}

float SceneChangeManager::FieldOfViewForSafeArea() {
  const auto area = engine::ui::Screen::SafeArea();
  // For a safe area 1080 wide the limit is 2376: a height of 2400 gives 75 degrees, 2340 gives 70.
  return area.height > area.width * 2.2f ? 75.0f : 70.0f;
}

// ---- starting a change

void SceneChangeManager::Direct_LoadScene(const std::string& scene_name, SceneState scene_state) {
  // Set before the load, so code that runs during it already gets the new state from GetNowScene.
  // This path neither checks nor sets loading and shows no loading screen.
  Instance()->nowScene = scene_state;
  if (!IsBuildAppinScene(scene_name)) {
    if (auto bundle = Bundles().FindAssetBundleName_FromUniqueAssetName(scene_name))
      Bundles().LoadBundle_WithAllDependencies(*bundle);
  }
  engine::World::Current().LoadScene(scene_name, engine::LoadSceneMode::Single);
}

bool SceneChangeManager::RefuseWhileLoading(const std::string& scene_name) const {
  // A refused request is dropped, not queued; the caller has to ask again.
  if (!loading) return false;
  engine::log::Warn("scene change to {} refused: another change is running", scene_name);
  return true;
}

void SceneChangeManager::StartChange(engine::Routine routine) {
  // Set before the routine's first wait, so a change asked for in the same frame sees it.
  loading = true;
  StartRoutine(std::move(routine));
}

void SceneChangeManager::LoadScene(const std::string& scene_name) {
  if (RefuseWhileLoading(scene_name)) return;
  StartChange(proc_LoadScene(scene_name));
}

void SceneChangeManager::LoadScene(const std::string& scene_name, const std::string& scene_name2) {
  if (RefuseWhileLoading(scene_name)) return;
  StartChange(proc_LoadScene(scene_name, scene_name2));
}

// Goes ahead even while loading is set. The interrupted change can no longer clear the flag, so
// proc_RebootLoadScene takes that over.
void SceneChangeManager::RebootLoadScene() {
  // The running change's steps and transitions run on this host as routines of their own.
  StopAllRoutines();
  StartChange(proc_RebootLoadScene());
}

// ---- the scene step

engine::Routine SceneChangeManager::LoadSceneAsync(std::string scene_name, engine::LoadSceneMode load_scene_mode,
                                                   float loding_target_guage_value,
                                                   std::function<void(bool)> result) {
  auto report = [&result](bool value) {
    if (result) result(value);
  };
  // Resets the caller's flag first. After EnterEmptyScene the same variable still holds true, and
  // an early return here must not leave it so.
  report(false);
  if (scene_name.empty()) co_return;

  auto* ui = UIManager::Instance();
  const float current = ui->GetProgress();
  // The first half of the way to the target is for bundles, the second for the scene: from 0.1 to
  // 0.6, bundles run up to 0.35. If this call returns false, neither half reports progress.
  const bool advance = ui->SetPrepareProgressStep(current + (loding_target_guage_value - current) * 0.5f);
  auto progress = [ui, advance](float t) {
    if (advance) ui->SetLoadingProgress(t);
  };

  if (!IsBuildAppinScene(scene_name)) {
    if (auto bundle = Bundles().FindAssetBundleName_FromUniqueAssetName(scene_name))
      co_await Bundles().LoadBundle_WithAllDependencies_Async(*bundle, progress, {});
  }

  auto op = engine::World::Current().LoadSceneAsync(scene_name, load_scene_mode);
  ui->SetPrepareProgressStep(loding_target_guage_value);
  // A load that has already failed when it is returned ends here, without waiting a frame or
  // moving the gauge.
  if (op->isDone && !op->succeeded) {
    report(false);
    co_return;
  }
  while (!op->isDone) {
    progress(op->progress);
    co_await engine::NextFrame();
  }
  if (!op->succeeded) {  // its builder failed
    report(false);
    co_return;
  }
  // The loop leaves without reporting the final progress, so the step is filled up here.
  progress(1);
  report(true);
}

engine::Routine SceneChangeManager::LoadAddScene(std::string scene_name) {
  (void)scene_name;
  co_await engine::NextFrame();
}

// ---- the changes

engine::Routine SceneChangeManager::EnterEmptyScene(bool& entered) {
  co_await UIManager::Instance()->SceneLoadingUI();
  co_await LoadSceneAsync(std::string(SceneName_Empty), engine::LoadSceneMode::Single, kEmptySceneGauge,
                          [&entered](bool r) { entered = r; });
  // Recovery, including clearing loading, happens here, so callers just return when entered is
  // false. They must await this routine, as it writes to a variable in their frame.
  if (!entered) co_await RecoverFromFailedStep(std::string(SceneName_Empty), true);
}

// The name is taken by value because the routine outlives the LoadScene call whose reference
// parameter it came from.
engine::Routine SceneChangeManager::proc_LoadScene(std::string scene_name) {
  bool success = false;
  auto* ui = UIManager::Instance();
  co_await EnterEmptyScene(success);
  if (!success) co_return;
  // Clean-up waits for the empty scene; if that step fails, pools, popups and lobby UI are left as
  // they were.
  ObjectPoolManager::Instance()->ClearManager();
  // currentUI still describes the scene being left, since it is set again only after the target
  // has loaded.
  if (ui->currentUI == CurrentUIType::Lobby) ui->DeleteLobbyUI();
  PopupManager::Instance().RemovePopupAll();
  ReleaseLeftScene();

  co_await LoadSceneAsync(scene_name, engine::LoadSceneMode::Single, 1.0f, [&](bool r) { success = r; });
  if (!success) {
    co_await RecoverFromFailedStep(scene_name, true);
    co_return;
  }
  co_await engine::Frames(2);

  if (scene_name == SceneName_Lobby) {
    ApplyFrameRate();
    ui->currentUI = CurrentUIType::Lobby;
    if (auto* holder = ui->LobbyUIPanelHolder.get()) holder->SetHolder();
    ui->OnLobbyLoadComplete();
  } else if (scene_name == SceneName_Battle) {
    ApplyFrameRate();
    ui->currentUI = CurrentUIType::Battle;
  }
  co_await ui->SceneLoadingUIFadeOut();
  // Runs with loading still set, so a LoadScene call made directly from here or during the
  // fade-out is refused.
  if (ui->currentUI == CurrentUIType::Lobby) ui->LobbyItemRewardAction();
  loading = false;
}

engine::Routine SceneChangeManager::proc_LoadScene(std::string scene_name, std::string scene_name2) {
  bool success = false;
  auto* ui = UIManager::Instance();
  co_await EnterEmptyScene(success);
  if (!success) co_return;
  if (ui->currentUI == CurrentUIType::Lobby) ui->DeleteLobbyUI();
  PopupManager::Instance().RemovePopupAll();
  ObjectPoolManager::Instance()->ClearManager();
  ReleaseLeftScene();

  co_await LoadSceneAsync(scene_name, engine::LoadSceneMode::Single, kBattleSceneGauge,
                          [&](bool r) { success = r; });
  if (!success) {
    co_await RecoverFromFailedStep(scene_name, true);
    co_return;
  }
  // Has to come after ClearManager, which would otherwise drop the new pools, and before
  // PreLoadEnd.
  if (scene_name == SceneName_Battle) PreloadBattle();
  // No result callback is passed: the change carries on even if the second scene fails to load,
  // which is why the merge below first tests for it.
  co_await LoadSceneAsync(scene_name2, engine::LoadSceneMode::Additive, 1.0f, {});
  co_await engine::Frames(2);
  // Called in every two-scene change, whether or not PreloadBattle ran.
  ObjectPoolManager::Instance()->PreLoadEnd();

  if (auto* camera = engine::Camera::Main()) camera->fieldOfView = FieldOfViewForSafeArea();
  if (scene_name == SceneName_Lobby || scene_name == SceneName_Battle) {
    ApplyFrameRate();
    ui->currentUI = scene_name == SceneName_Lobby ? CurrentUIType::Lobby : CurrentUIType::Battle;
  }
  co_await ui->SceneLoadingUIFadeOut();
  auto& world = engine::World::Current();
  if (world.GetScene(scene_name2) && world.ActiveScene()) world.MergeScenes(scene_name2, world.ActiveScene()->Name());
  loading = false;
}

engine::Routine SceneChangeManager::proc_RebootLoadScene() {
  bool success = false;
  co_await LoadSceneAsync(std::string(SceneName_Empty), engine::LoadSceneMode::Single, 1.0f,
                          [&](bool r) { success = r; });
  // The reset runs even when the empty scene failed to load, since success is tested only
  // afterwards.
  if (resetManager)
    resetManager();
  else
    engine::log::Warn("reboot: no manager reset is set");
  if (!success) {
    // False because a reboot never calls SceneLoadingUI, so there is no loading screen of its own
    // to fade out.
    co_await RecoverFromFailedStep(std::string(SceneName_Empty), false);
    co_return;
  }
  // Direct_LoadScene is a plain call, not a routine to await, so loading can be cleared right
  // after it.
  Direct_LoadScene(std::string(SceneName_AppStart), SceneState::Start);
  loading = false;
}

engine::Routine SceneChangeManager::RecoverFromFailedStep(std::string scene_name, bool loadingScreenShown) {
  engine::log::Error("scene change stopped: scene {} could not be loaded", scene_name);
  // Cleared before the fade-out wait, so the failed change does not block a new one meanwhile.
  loading = false;
  if (loadingScreenShown) co_await UIManager::Instance()->SceneLoadingUIFadeOut();
  // Tells the player that the screen could not be loaded and the game will restart. rebootApp is
  // tested when the callback runs, so a hook set after the popup appears still counts. The
  // captured this must still be alive at that point.
  SystemPopup::ShowPopup("화면을 불러오지 못했습니다.\n게임을 다시 시작합니다.", [this] {
    if (rebootApp)
      rebootApp();
    else
      RebootLoadScene();
  });
}

// ---- what a change does on the way

void SceneChangeManager::ReleaseLeftScene() {
  // Both callers get here with the empty scene loaded and the object pools already cleared.
  engine::anim::TweenEngine::KillAll(false);
  // Nothing to collect here: assets are shared, and what the caches held goes when they drop it.
  ResourceManager::Instance().Clear();
}

// Reads the option afresh on each call, so a changed setting takes effect at the next lobby or
// battle entry at the latest.
void SceneChangeManager::ApplyFrameRate() { TavorilApp::Instance().SetFrameRate(Context().FixedFrameOption()); }

void SceneChangeManager::PreloadBattle() {
  auto& context = Context();
  auto* pools = ObjectPoolManager::Instance();
  // A reference to the player's own list. Outside the tutorial it is used as found, so it must be
  // filled before the change reaches this step.
  auto& cards = context.BattleMatchCardList();

  if (UIManager::Instance()->IsTutorial) {
    if (context.IsMazeTutorialEnd()) {
      cards = {1022000, 1004000, 1001000, 1006000, 1021000};
      // The deck is appended without a check for duplicates: a deck holding 1004000 puts that id
      // in the list twice, and the loop below handles both entries.
      for (int32_t id : context.CurrentDeckCardIds()) cards.push_back(id);
    } else {
      cards = {1006000, 1009000, 1003000, 1014000, 4009000, 2001000, 2002000, 2003000, 2004000};
    }
  } else {
    // Follows map to rounds to monsters; a missing row at any step skips only that branch.
    // Monsters are pooled here directly and do not enter the card list.
    for (int32_t roundId : MapRoundIds(context.BattleZoneType(), context.BattleMapID())) {
      auto round = TBL::BATTLEROUNDDATA_TABLE::FindById(roundId);
      if (!round || !round->Monster_ID) continue;
      for (int32_t monsterId : *round->Monster_ID)
        if (auto monster = TBL::CHARACTERCOMMONDATA_TABLE::FindById(monsterId))
          pools->AddCharacterPool(monster->ID, true);
    }
  }

  for (int32_t cardId : cards) {
    auto card = TBL::CARDDATA_TABLE::FindById(cardId);
    if (!card) continue;
    // The card type picks the pool. Support and Util cards also record the effect's pool name
    // under the card id; types not listed here preload nothing.
    switch (card->CardType) {
      case TBL::E_CARDTYPE::Character:
      case TBL::E_CARDTYPE::Monster:
        pools->AddCharacterPool(cardId, true);
        break;
      case TBL::E_CARDTYPE::Support:
        if (auto name = PreloadEffectAt(card->AddSupportEffectPrefab)) context.SetSupportEffectName(cardId, *name);
        break;
      case TBL::E_CARDTYPE::Trap:
        pools->AddTrapPool(cardId, true);
        break;
      case TBL::E_CARDTYPE::Util:
        // A util card's effect path sits in a separate table, under the same id as the card.
        if (auto util = TBL::UTILCOMMONDATA_TABLE::FindById(cardId))
          if (auto name = PreloadEffectAt(util->UtilUsePrefab)) context.SetUtilEffectName(cardId, *name);
        break;
      default:
        break;
    }
  }

  const BattleEffectNames names{"Common_SoulEat_Force", "Common_SoulEat_Force_Hit", "UI_Card_Flash_05",
                                "Common_SoulEat_Enemy", "UI_SoulPoint_Hit_03",     "Common_SoulEat_Enemy_01"};
  // Unlike the card effects, these names are recorded whether or not their prefabs are found
  // below.
  context.SetBattleEffectNames(names);
  for (const auto* name : {&names.SoulPointEffectName, &names.SoulPointHitEffectName, &names.CardReloadEffectName,
                           &names.SoulAttackEffectName, &names.SoulAttackHitEffectName,
                           &names.BattleRoundSoulAttackEffectName})
    PreloadEffect(PrefabConstData::GetPrefab(*name));
  for (const char* name : kBattleEffectPools) PreloadEffect(PrefabConstData::GetPrefab(name));

  // Empties the player's list through the reference, so the ids of this battle do not carry over
  // into the next preload.
  cards.clear();
}

}  // namespace tavoril
