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

namespace engine {
class Component;
}

namespace tavoril {

class PatchManager;

class TavorilApp : public Singleton<TavorilApp> {
 public:
  // Deployment settings: the patch storage in front of the default patch path, and the platform
  // this build answers as (the development build answers "android"; empty: neither phone).
  static inline std::string patchStorageAddress = "http://127.0.0.1:18080";
  static inline std::string runtimePlatform = "android";
  // The questionnaire's web page, offered to players from class 5 or avatar level 5.
  static inline std::string questionnaireAddress = "https://example.invalid/questionnaire";
  // The application's version text, "major.minor[...]": a property of the build.
  static inline std::string applicationVersion = "1.2";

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

  // The root's first initialisation: the patch manager, hosted on `host`, then the client
  // version from the application's version text ("major.minor[...]"), the built-in address
  // configuration and a screen that never sleeps.
  void Init_TavorilApp(engine::Component* host, std::string_view version = applicationVersion);

  // Loads every static table the client uses, each text through the resource manager (packs
  // first, else built in), and then the template names. A text that is missing or does not load
  // stops it with a TBL::TableLoadError naming the table: the tables before it stay loaded, the
  // later ones are not touched.
  void TableLoad();
  // Restarts the client from "AppStart"; the note only goes to the log.
  void RebootApp(std::string_view debugLog = {});
  // Resets the managers for a reboot, between the empty scene and "AppStart".
  void ResetManager();

  // What the client's start-up sets when the program starts, since the scene changes and the
  // managers stand above this floor: the end of Init_TavorilApp, which connects the root to
  // them; the reboot's change through the empty scene; and the reset of every manager but the
  // patch manager, which ResetManager clears itself.
  static inline void (*onInit)() = nullptr;
  static inline void (*rebootLoadScene)() = nullptr;
  static inline void (*resetManagers)() = nullptr;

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
