#pragma once
// The application root's data: the client version, the built-in address configuration, the
// patch address and build number taken from the service directory, the frame rate and the
// named game constants of GAMECONSTANTDATA. Lives for the whole process; a reboot keeps it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/address_config.h"
#include "app/singleton.h"
#include "data/tbl.h"

namespace tavoril {

class PatchManager;

class TavorilApp : public Singleton<TavorilApp> {
 public:
  // Deployment settings: the patch storage in front of the default patch path, and the platform
  // this build answers as (the development build answers "android"; empty: neither phone).
  static inline std::string patchStorageAddress = "http://127.0.0.1:18080";
  static inline std::string runtimePlatform = "android";

  int client_version_major = -1;
  int client_version_minor = -1;
  std::string tavoril_service_config_url = patchStorageAddress + "/tavoril/Patchs";
  int build_number = 1;
  std::optional<AddressConfig> mAddressConfig;
  std::map<std::string, std::shared_ptr<const TBL::GAMECONSTANTDATA>, std::less<>> DicGameConstantDataInfo;
  // The display's vertical sync count (1 or more: on). Headless there is no display, so the
  // setting is only kept.
  int vSyncCount = 1;
  // Made by Init_TavorilApp, hosted on the root component.
  std::unique_ptr<tavoril::PatchManager> patchManager;

  TavorilApp();
  ~TavorilApp();

  // The application's patch manager; null before Init_TavorilApp.
  static tavoril::PatchManager* PatchManager();

  // The configuration part of the root's first initialisation: the client version from the
  // application's version text ("major.minor[...]"), the built-in address configuration and the
  // patch manager.
  void Init_TavorilApp(std::string_view applicationVersion);

  static const AddressConfig* addressConfig();
  std::string GetServiceName() const;

  const std::string& Patch_server_uri() const { return tavoril_service_config_url; }
  const std::string& Set_Patch_Server_URL(std::string url);
  int Build_Number() const { return build_number; }
  // Parses a decimal integer (std::invalid_argument on anything else), stores and returns it.
  int Set_Build_Number(std::string_view str);

  // Rebuilds the name map from the loaded GAMECONSTANTDATA rows; a later row of a name wins.
  void InitializeGameConstantData();
  // The constant named exactly `strKey`, or 0.
  int GetGameConstantDataIntValue(std::string_view strKey) const;
  float GetGameConstantDataFloatValue(std::string_view strKey) const;

  // Targets `FrameRate` frames per second, switching vertical sync off so the target holds.
  void SetFrameRate(int FrameRate);

  // "android" or "ios": the platform folder of patch addresses and the platform block of the
  // service directory; none on other platforms.
  static std::optional<std::string> GetRuntimePlatformName_ToLower() {
    if (runtimePlatform.empty()) return std::nullopt;
    return runtimePlatform;
  }
};

}  // namespace tavoril
