/*
 * Starts the client's managers one after another, then waits for the intro tween to complete
 * before loading the login scene. Start runs each step through a logging wrapper and hooks
 * NextStep to the tween; NextStep does the scene change.
 */
#include "client/app_start.h"

#include "app/patch/patch_manager.h"
#include "app/services/analytics_event_manager.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/tween/tween.h"

namespace tavoril {

namespace {
// Each call goes to the log, so a run shows the start-up order.
template <typename F>
void Call(std::string_view name, F&& f) {
  // Logged before the call, so if a step throws, the last line names it.
  engine::log::Info("AppStart: {}", name);
  f();
}
}  // namespace

void AppStart::Start() {
  Call("PatchManager::Prepare_Patch", [] {
    if (auto* patch = TavorilApp::PatchManager()) patch->Prepare_Patch();
  });
  Call("NetworkManager::InitOnce", [] { NetworkManager::Instance()->InitOnce(); });
  Call("SessionManager::Init", [] { SessionManager::Instance()->Init(); });
  Call("UIManager::InitManager", [] { UIManager::Instance()->InitManager(); });
  Call("UIManager::LoadingUI_Init", [] { UIManager::Instance()->LoadingUI_Init(); });
  Call("UIManager::DownloadUI_Init", [] { UIManager::Instance()->DownloadUI_Init(); });
  Call("SoundManager::InitSoundManager", [] { SoundManager::Instance()->InitSoundManager(); });
  Call("AnalyticsEventManager::EnableSendEvent", [] {
    auto* analytics = AnalyticsEventManager::Instance();
    analytics->EnableSendEvent = true;
    // Sending begins with an empty user id, whatever was held before.
    analytics->UserID.clear();
  });
  auto tweener = EndTween ? EndTween->GetTweener() : nullptr;
  // NextStep is reached only through the tween's completion, so without a tween the managers are
  // up but this component does not leave the scene.
  if (!tweener) {
    engine::log::Error("AppStart: EndTween has no tween to wait for");
    return;
  }
  // Captures a handle instead of this, so a completion that arrives after the component is gone
  // does nothing.
  tweener->OnComplete([self = GetHandle<AppStart>()] {
    if (self) self->NextStep();
  });
}

void AppStart::NextStep() {
  engine::log::Info("AppStart: EndTween completed");
  SceneChangeManager::Direct_LoadScene(std::string(SceneChangeManager::SceneName_Login), SceneState::Login);
}

}  // namespace tavoril
