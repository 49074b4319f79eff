#pragma once
// What the connection code calls in parts of the client that are not here yet. Each is empty
// until its owner sets it; an empty hook is logged and skipped.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavoril {

struct ChangedItem {
  int32_t itemId = 0;
  int64_t count = 0;
};

struct NetHooks {
  // Restarts the client from the empty scene; the note only goes to the log.
  static inline std::function<void(std::string_view note)> RebootApp;
  // Closes the application (the maintenance notice). Empty: the world's Quit.
  static inline std::function<void()> QuitApp;
  // The player's name and items after a nickname change.
  static inline std::function<void(std::string_view name)> SetUserName;
  static inline std::function<void(const std::vector<ChangedItem>& items)> AddUserItemInfo;
  // The nickname screens: creation (at sign-in), the profile and the change popup. Each does
  // nothing when its popup is not open.
  static inline std::function<void()> CreateCompleteNickName;
  static inline std::function<void()> CreateFail;
  static inline std::function<void(std::string_view name)> UpdateUserNickName;
  static inline std::function<void(int32_t result)> RecvNickNameChangeResult;
  // The screen manager's outcome of a guest link.
  static inline std::function<void(int32_t result)> OnRecvGuestLinkResult;

  // The developer console's log; empty without one, and the line goes to the developer log.
  static inline std::function<void(const std::string& line)> AddConsoleMessage;
  // Every received message once its handler has run (the runner waits for replies with it).
  static inline std::function<void(uint16_t packetId)> Handled;
  // Every frame that left for a server, on the sending thread (tests record what went out and when).
  static inline std::function<void(uint16_t packetId, std::span<const uint8_t> payload)> Sent;

  static void Reboot(std::string_view note);
  static void Quit();
};

}  // namespace tavoril
