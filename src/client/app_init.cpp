#include "client/app_init.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/coroutine_ex.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "net/net_utils.h"
#include "net/network_manager.h"
#include "ui/popup/system_popup.h"

namespace tavoril {

namespace {
// What the player sees of an exception: never its text.
constexpr const char* kUncaughtExceptionText = "알 수 없는 오류가 발생했습니다.";
}  // namespace

void AppInit::Awake() {
  if (AppInit* live = instance.get(); live && live != this && !live->IsDestroying())
    throw std::logic_error(fmt::format("{}already exist instance", LogHeader::Function));
  instance = GetHandle<AppInit>();
  SystemDef::monoCoroutineExcute = GetHandle<engine::Component>();
  ShowFrameLog = false;
  engine::World::Current().SetExceptionHandler(
      [self = GetHandle<AppInit>()](const engine::CallbackFailure& failure) {
        if (self) self->OnCallbackFailure(failure);
      });
  InitOnce();
}

void AppInit::Create_Instance_ForEditor() {
#ifdef TAVORIL_DEVELOPMENT
  if (AppInit* live = instance.get(); live && !live->IsDestroying()) return;
  engine::Object::Create(std::string(SCENE_NAME))->AddComponent<AppInit>();
#endif
}

void AppInit::InitOnce() {
  if (IsInit) return;
  IsInit = true;
  engine::World::Current().DontDestroyOnLoad(&GetObject());
  TavorilApp::Instance().Init_TavorilApp(this);
}

void AppInit::Start() {
  if (!IsTheRoot()) return;
  auto& world = engine::World::Current();
  if (auto* scene = world.ActiveScene(); scene && scene->Name() == SCENE_NAME) {
    // A plain load: the scene manager is not up yet.
    CoroutineEx::StartWaitThenCallback(this, kAppStartDelay, [] { engine::World::Current().LoadScene("AppStart"); });
  }
  engine::Platform::runInBackground = true;
}

void AppInit::Update() {
  if (!IsTheRoot()) return;
  deltaTime += (engine::Time().unscaledDeltaTime - deltaTime) * 0.1f;
}

engine::Transform& AppInit::MyTransform() {
  if (!mMyTransform) mMyTransform = &GetTransform();
  return *mMyTransform;
}

std::optional<AppInit::FrameLabel> AppInit::FrameLog() const {
  if (!ShowFrameLog) return std::nullopt;
  const int h = engine::ui::Screen::Height() * 2 / 100;
  const float fps = deltaTime > 0 ? 1 / deltaTime : INFINITY;
  // Whole frames per second, halves away from zero.
  std::string text = std::isfinite(fps) ? fmt::format("Frame({}fps)", std::lround(fps)) : "Frame(∞fps)";
  return FrameLabel{std::move(text), {0, 0, static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(h)},
                    h, {0, 1, 1, 1}};
}

void AppInit::OnApplicationQuit() {
  if (!IsTheRoot() || !NetworkManager::IsInstancing()) return;
  NetworkManager::Instance()->DisconnectLoginServer();
  NetworkManager::Instance()->DisconnectBattleServer();
}

void AppInit::OnCallbackFailure(const engine::CallbackFailure& failure) {
  // A routine's failure is logged where it ends; the popup is for component callbacks.
  if (failure.callback.starts_with("routine")) return;
  engine::log::Error("uncaught exception in {} of {}", failure.callback, failure.path);
  // One at a time: a callback that throws every frame would stack a popup a frame.
  if (exceptionPopup_) return;
  if (auto* popup = SystemPopup::ShowPopup(kUncaughtExceptionText)) exceptionPopup_ = popup->GetHandle<SystemPopup>();
}

}  // namespace tavoril
