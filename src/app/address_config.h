#pragma once
// The built-in address configuration: where the service directory is, this service's name in
// it, and the client's version and build numbers. A JSON text resource shipped with the client.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "app/json_wrapper.h"

namespace tavoril {

struct AddressConfig {
  static constexpr std::string_view CONFIG_DIR_NAME = "ServiceConfig";
  static constexpr std::string_view BUILTIN_ASSET_PATH = "ServiceConfig/address_config.json";
  // The folder of the client's built-in resources; the runner points it at its resource folder.
  static inline std::filesystem::path builtinFolder = "sample";
  // The runner's replacement of the service directory's address.
  static inline std::optional<std::string> patchUrlOverride;

  std::string tavoril_patch_url;
  std::string tavoril_service_name;
  int client_version_major = -1;
  int client_version_minor = -1;
  int server_packet = 0;
  int app_build_number = 0;
  int build_number = 0;

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("tavoril_patch_url", &AddressConfig::tavoril_patch_url),
                           JsonField("tavoril_service_name", &AddressConfig::tavoril_service_name),
                           JsonField("client_version_major", &AddressConfig::client_version_major),
                           JsonField("client_version_minor", &AddressConfig::client_version_minor),
                           JsonField("server_packet", &AddressConfig::server_packet),
                           JsonField("app_build_number", &AddressConfig::app_build_number),
                           JsonField("build_number", &AddressConfig::build_number));
  }

  // The built-in configuration, or none when the resource is missing or does not read.
  static std::optional<AddressConfig> Read_From_BuiltinPath();

  const std::string& TavorilPatchURL() const { return tavoril_patch_url; }
  const std::string& TavorilServiceName() const { return tavoril_service_name; }
  int ServerPacketNum() const { return server_packet; }
  int BuildNumber() const { return build_number; }

  // "major.minor.packet.build", the build with at least four digits: 1.2.3.0045.
  std::string ClientVersion_1_2_3_4() const;
  // "major.minor".
  std::string ClientVersion_Patch() const;
  // The version label: ClientVersion_1_2_3_4 and the patch name, "1.2.3.0045-r100".
  std::string Display_ClientVersion(std::string_view _patch_name) const;
  std::string Help_url() const { return ""; }

  void SetVersion(int major, int minor) {
    client_version_major = major;
    client_version_minor = minor;
  }
  void SetServiceName(std::string serviceName) { tavoril_service_name = std::move(serviceName); }
  void SetPatchURL(std::string url) { tavoril_patch_url = std::move(url); }
  void SetAPPBuildNumber(int number) { app_build_number = number; }
  void SetBuildNumber(int number) { build_number = number; }
};

}  // namespace tavoril
