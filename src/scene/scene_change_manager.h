#pragma once
// Moves the client between its scenes. Every change but the direct loads passes through the
// empty scene behind the loading screen, where the left scene's pools, popups, tweens and cached
// resources are released before the next scene loads. It survives scene changes, and its
// routines run on itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/csingleton_mono.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "scene/scene_change_context.h"

namespace tavoril {

enum class SceneState : int32_t { None = -1, Init = 0, Start = 1, Login = 2, Loading = 3 };

class SceneChangeManager final : public CSingletonMono<SceneChangeManager> {
 public:
  static constexpr std::string_view kTitle = "SceneChangeManager";

  static constexpr std::string_view SceneName_AppInit = "AppInit";
  static constexpr std::string_view SceneName_AppStart = "AppStart";
  static constexpr std::string_view SceneName_Login = "Login";
  static constexpr std::string_view SceneName_Empty = "scene_empty";
  static constexpr std::string_view SceneName_Lobby = "LobbyScene";
  static constexpr std::string_view SceneName_Battle = "BattleScene";

  // Resets the other managers during a reboot; the application root sets it.
  std::function<void()> resetManager;
  // What the confirm of the failed-change popup runs; empty: the reboot flow at once.
  std::function<void()> rebootApp;
  // Makes the context when none was set; the client's hands the battle preload's names to the
  // battle. Empty: the player's context alone.
  static inline std::function<std::shared_ptr<ISceneChangeContext>()> makeContext;

  // Loads at once, without the loading screen or clean-up, leaving `loading` as it is. A scene
  // that is not built in gets its pack with its dependencies first.
  static void Direct_LoadScene(const std::string& scene_name, SceneState scene_state);
  // The single-scene change through the empty scene.
  void LoadScene(const std::string& scene_name);
  // The two-scene change: `scene_name` in single mode, `scene_name2` added to it and merged in.
  void LoadScene(const std::string& scene_name, const std::string& scene_name2);
  // Through the empty scene, resetting the managers there, to "AppStart". Stops a running change.
  void RebootLoadScene();

  // One scene step: `result` gets false at the start and, at the end, whether the load ran.
  engine::Routine LoadSceneAsync(std::string scene_name, engine::LoadSceneMode load_scene_mode,
                                 float loding_target_guage_value, std::function<void(bool)> result);
  // The battle simulator's map scene: loads nothing and ends after a frame.
  engine::Routine LoadAddScene(std::string scene_name);

  static bool IsBuildAppinScene(std::string_view scene_name);
  bool IsLoading() const { return loading; }
  SceneState NowScene() const { return nowScene; }
  void SetNowScene(SceneState state) { nowScene = state; }
  // The manager's state, None when there is no manager.
  static SceneState GetNowScene();
  static std::string GetSceneName(SceneState scene_state);

  // Null: the player's state and the network manager.
  void SetContext(std::shared_ptr<ISceneChangeContext> context) { context_ = std::move(context); }
  ISceneChangeContext& Context();

  // 75 when the safe area is taller than 2.2 times its width, else 70.
  static float FieldOfViewForSafeArea();

 private:
  engine::Routine proc_LoadScene(std::string scene_name);
  engine::Routine proc_LoadScene(std::string scene_name, std::string scene_name2);
  engine::Routine proc_RebootLoadScene();
  bool RefuseWhileLoading(const std::string& scene_name) const;
  void StartChange(engine::Routine routine);
  // Shows the loading screen and steps the empty scene; `entered` stays false when that failed,
  // and the change has been given up.
  engine::Routine EnterEmptyScene(bool& entered);
  // Clears `loading`, takes the loading screen down when it was shown, and offers a reboot.
  engine::Routine RecoverFromFailedStep(std::string scene_name, bool loadingScreenShown);
  void ReleaseLeftScene();
  void PreloadBattle();
  void ApplyFrameRate();

  SceneState nowScene = SceneState::None;
  bool loading = false;
  std::shared_ptr<ISceneChangeContext> context_;
};

}  // namespace tavoril
