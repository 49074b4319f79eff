#pragma once
// What the floors under the client's start-up share with the application root `AppInit`, which
// the client makes: the frame-rate label's flag, and the start hook of development scenes.

namespace tavoril {

struct AppRoot {
  // Whether the frame-rate label is drawn (`AppInit::ShowFrameLog` is this flag).
  static inline bool ShowFrameLog = false;
  // Set by the client: `AppInit::Create_Instance_ForEditor`.
  static inline void (*createInstanceForEditor)() = nullptr;
  static void Create_Instance_ForEditor() {
    if (createInstanceForEditor) createInstanceForEditor();
  }
};

}  // namespace tavoril
