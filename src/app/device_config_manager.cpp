/*
 * Keeps device settings in a preferences file and secret strings in a credential store, both in
 * the world's data folder. The kKeys table gives each known key its default, range and secrecy.
 * The string, presence and delete calls use it to pick the store, while ReadInt and ReadSwitch
 * take their defaults from it. The number calls go straight to the preferences, so a secret has to
 * be handled as a string.
 */
#include "app/device_config_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
using Kind = DeviceConfigEntry::Kind;
namespace K = DeviceConfigKey;
// The full int range, so the clamp in ReadInt changes nothing for keys that use it.
constexpr int kNoMin = INT32_MIN;
constexpr int kNoMax = INT32_MAX;

// The size is repeated in the type Keys returns, so adding a key means raising both. String rows
// leave their numbers at 0, and ReadInt on such a key gives 0.
constexpr std::array<DeviceConfigEntry, 19> kKeys{{
    {K::FPS, Kind::Int, 60, kNoMin, kNoMax, false},
    {K::SCREENSHAKE, Kind::Switch, 1, 0, 1, false},
    {K::SHOWFPS, Kind::Switch, 0, 0, 1, false},
    {K::EFFECTSOUNDVOL, Kind::Int, 50, 0, 100, false},
    {K::BGMSOUNDVOL, Kind::Int, 50, 0, 100, false},
    {K::ALLPUSH, Kind::Switch, 0, 0, 1, false},
    {K::EVENTPUSH, Kind::Switch, 0, 0, 1, false},
    {K::NIGHTPUSH, Kind::Switch, 0, 0, 1, false},
    {K::GAMEPUSH, Kind::Switch, 0, 0, 1, false},
    {K::CARDPACKUNLOCKPUSH, Kind::Switch, 0, 0, 1, false},
    {K::SEASONPUSH, Kind::Switch, 0, 0, 1, false},
    {K::DAILYGIFTPUSH, Kind::Switch, 0, 0, 1, false},
    {K::Shadow, Kind::Switch, 1, 0, 1, false},
    {K::USER_ID, Kind::String, 0, 0, 0, false},
    {K::ServerSelect, Kind::Int, 1, kNoMin, kNoMax, false},
    {K::GuestToken, Kind::String, 0, 0, 0, true},
    {K::SubToken, Kind::String, 0, 0, 0, true},
    {K::PatchHeader, Kind::String, 0, 0, 0, false},
    {K::DEVICE_CONFIG_FIRST_RUN_APP, Kind::Int, 0, kNoMin, kNoMax, false},
}};
}  // namespace

const std::array<DeviceConfigEntry, 19>& DeviceConfigManager::Keys() { return kKeys; }

const DeviceConfigEntry* DeviceConfigManager::Entry(std::string_view key) {
  for (auto& e : kKeys)
    if (e.key == key) return &e;
  return nullptr;
}

// A key missing from the table counts as not secret, so its value goes to the preferences file.
bool DeviceConfigManager::IsSecret(std::string_view key) {
  auto* e = Entry(key);
  return e && e->secret;
}

DeviceConfigManager::DeviceConfigManager() {
  const auto& folder = engine::World::Current().DataFolder();
  prefs_ = std::make_unique<engine::io::Preferences>(folder / "preferences.json");
  credentials_ = std::make_unique<engine::io::CredentialStore>(folder / "credentials.json");
  // Comes last because it needs both stores open.
  MoveSecretsOutOfPreferences();
}

DeviceConfigManager::~DeviceConfigManager() { Flush(); }

// Older files kept tokens among the preferences: move them to the credential store.
void DeviceConfigManager::MoveSecretsOutOfPreferences() {
  bool moved = false;
  for (auto& e : kKeys) {
    if (!e.secret) continue;
    std::string key(e.key);
    if (!prefs_->HasKey(key)) continue;
    // Until the store has it on disk, the preferences file is the token's only copy.
    if (!credentials_->Has(key) && !credentials_->Set(key, prefs_->GetString(key))) {
      engine::log::Error("credential {} could not be stored; it stays in the preferences for now", key);
      continue;
    }
    // Also reached when the store already had the key: its value wins and the preferences copy is
    // dropped.
    prefs_->DeleteKey(key);
    moved = true;
  }
  if (moved) {
    // Without this write the file would keep the removed copies until a later save.
    prefs_->Save();
    engine::log::Info("device preferences: credentials moved to their own store");
  }
}

int DeviceConfigManager::GetInt(std::string_view key, int defaultValue) const {
  return prefs_->GetInt(std::string(key), defaultValue);
}
float DeviceConfigManager::GetFloat(std::string_view key, float defaultValue) const {
  return prefs_->GetFloat(std::string(key), defaultValue);
}
std::string DeviceConfigManager::GetString(std::string_view key, const std::string& defaultValue) const {
  if (IsSecret(key)) return credentials_->Get(std::string(key)).value_or(defaultValue);
  return prefs_->GetString(std::string(key), defaultValue);
}
void DeviceConfigManager::SetInt(std::string_view key, int value) { prefs_->SetInt(std::string(key), value); }
void DeviceConfigManager::SetFloat(std::string_view key, float value) { prefs_->SetFloat(std::string(key), value); }
void DeviceConfigManager::SetString(std::string_view key, const std::string& value) {
  if (IsSecret(key)) {
    // The message carries the key but not the value, and a failed secret is not put in the
    // preferences instead.
    if (!credentials_->Set(std::string(key), value)) engine::log::Error("credential {} could not be stored", key);
    return;
  }
  prefs_->SetString(std::string(key), value);
}
bool DeviceConfigManager::HasKey(std::string_view key) const {
  if (IsSecret(key)) return credentials_->Has(std::string(key));
  return prefs_->HasKey(std::string(key));
}
void DeviceConfigManager::DeleteKey(std::string_view key) {
  // A secret may still have a copy in the preferences that could not be moved yet.
  if (IsSecret(key)) credentials_->Delete(std::string(key));
  prefs_->DeleteKey(std::string(key));
}
void DeviceConfigManager::DeleteAll() {
  prefs_->DeleteAll();
  // Secrets are deleted one by one from the table, so credentials stored under other names stay.
  for (auto& e : kKeys)
    if (e.secret) credentials_->Delete(std::string(e.key));
}
void DeviceConfigManager::Save() {
  // A failed write is only logged; the caller is not told.
  if (!prefs_->Save()) engine::log::Error("device preferences could not be saved");
}
void DeviceConfigManager::Flush() { prefs_->Flush(); }

// False until SaveFirstRunApp has stored its 1, and true from then on unless the key is changed or
// deleted.
bool DeviceConfigManager::IsFirstRunApp() const { return GetInt(DEVICE_CONFIG_FIRST_RUN_APP, 0) > 0; }
void DeviceConfigManager::SaveFirstRunApp() {
  SetInt(DEVICE_CONFIG_FIRST_RUN_APP, 1);
  Save();
}

int DeviceConfigManager::ReadInt(std::string_view key) const {
  auto* e = Entry(key);
  if (!e) return GetInt(key, 0);
  // For a volume, a stored 130 reads as 100 and a stored -5 as 0; the stored number itself is not
  // corrected.
  return std::clamp(GetInt(key, e->intDefault), e->min, e->max);
}

bool DeviceConfigManager::ReadSwitch(std::string_view key) const {
  auto* e = Entry(key);
  // The raw number is compared: a stored 2 is off here, although ReadInt would clamp it to 1.
  return GetInt(key, e ? e->intDefault : 0) == 1;
}

}  // namespace tavoril
