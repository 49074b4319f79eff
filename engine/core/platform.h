#pragma once
// The device services the game asks of its host: clipboard, screen, application facts. Headless,
// each is a plain value that tests and settings can change.
#include <string>
#include <vector>

namespace engine {

class Platform {
 public:
  // Opens an address in the device's browser or store. Headless, the addresses are recorded.
  static void OpenURL(std::string url) { OpenedURLs().push_back(std::move(url)); }
  static std::vector<std::string>& OpenedURLs() {
    static std::vector<std::string> urls;
    return urls;
  }

  static void SetClipboard(std::string text) { Clipboard() = std::move(text); }
  static const std::string& GetClipboard() { return Clipboard(); }
  // The device's unique identifier; headless, a settable value.
  static std::string& DeviceUniqueIdentifier() {
    static std::string id = "headless-device";
    return id;
  }

  // Whether the game runs inside the engine's editor: false on devices and headless.
  static inline bool isEditor = false;
  // Whether the application goes on running while it is in the background.
  static inline bool runInBackground = false;
  // Seconds without input before the screen dims; kNeverSleep keeps it lit.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static inline int sleepTimeout = kSystemSetting;

 private:
  static std::string& Clipboard() {
    static std::string text;
    return text;
  }
};

}  // namespace engine
