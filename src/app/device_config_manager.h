#pragma once
// Device preferences under fixed keys. Tokens ("GuestToken", "SubToken") go to the credential
// store instead of the preferences file, through the same calls; they are never logged.
// Instance is main-thread only; it opens the stores in the current world's data folder.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/singleton.h"
#include "engine/io/credential_store.h"
#include "engine/io/preferences.h"

namespace tavoril {

namespace DeviceConfigKey {
inline constexpr std::string_view FPS = "FPS";
inline constexpr std::string_view SCREENSHAKE = "SCREENSHAKE";
inline constexpr std::string_view SHOWFPS = "SHOWFPS";
inline constexpr std::string_view EFFECTSOUNDVOL = "EFFECTSOUNDVOL";
inline constexpr std::string_view BGMSOUNDVOL = "BGMSOUNDVOL";
inline constexpr std::string_view ALLPUSH = "ALLPUSH";
inline constexpr std::string_view EVENTPUSH = "EVENTPUSH";
inline constexpr std::string_view NIGHTPUSH = "NIGHTPUSH";
inline constexpr std::string_view GAMEPUSH = "GAMEPUSH";
inline constexpr std::string_view CARDPACKUNLOCKPUSH = "CARDPACKUNLOCKPUSH";
inline constexpr std::string_view SEASONPUSH = "SEASONPUSH";
inline constexpr std::string_view DAILYGIFTPUSH = "DAILYGIFTPUSH";
inline constexpr std::string_view Shadow = "Shadow";
inline constexpr std::string_view USER_ID = "USER_ID";
inline constexpr std::string_view ServerSelect = "ServerSelect";
inline constexpr std::string_view GuestToken = "GuestToken";
inline constexpr std::string_view SubToken = "SubToken";
inline constexpr std::string_view PatchHeader = "PatchHeader";
inline constexpr std::string_view DEVICE_CONFIG_FIRST_RUN_APP = "DEVICE_CONFIG_FIRST_RUN_APP";
}  // namespace DeviceConfigKey

// One key of the device preferences: its kind, its default and, for volumes, its range.
struct DeviceConfigEntry {
  enum class Kind { Int, Switch, String };
  std::string_view key;
  Kind kind;
  int intDefault;
  int min;
  int max;
  bool secret;  // kept in the credential store
};

class DeviceConfigManager : public Singleton<DeviceConfigManager> {
 public:
  static constexpr std::string_view DEVICE_CONFIG_FIRST_RUN_APP = DeviceConfigKey::DEVICE_CONFIG_FIRST_RUN_APP;

  DeviceConfigManager();
  ~DeviceConfigManager();

  int GetInt(std::string_view key, int defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, const std::string& defaultValue) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, const std::string& value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the preferences file now.
  void Save();
  // Writes it only when something changed: the store's own flushing (quit, shutdown).
  void Flush();
  bool IsFirstRunApp() const;
  void SaveFirstRunApp();

  // Reads of the known keys with their table defaults: volumes clamped to 0..100, a switch on
  // only when it holds 1.
  static const std::array<DeviceConfigEntry, 19>& Keys();
  static const DeviceConfigEntry* Entry(std::string_view key);
  int ReadInt(std::string_view key) const;
  bool ReadSwitch(std::string_view key) const;
  void WriteSwitch(std::string_view key, bool on) { SetInt(key, on ? 1 : 0); }

  engine::io::Preferences& Preferences() { return *prefs_; }

 private:
  static bool IsSecret(std::string_view key);
  void MoveSecretsOutOfPreferences();

  std::unique_ptr<engine::io::Preferences> prefs_;
  std::unique_ptr<engine::io::CredentialStore> credentials_;
};

}  // namespace tavoril
