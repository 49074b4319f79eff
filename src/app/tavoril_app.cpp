#include "app/tavoril_app.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "app/patch/patch_manager.h"
#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
std::optional<int> ParseDecimal(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

TavorilApp::TavorilApp() = default;
TavorilApp::~TavorilApp() = default;

tavoril::PatchManager* TavorilApp::PatchManager() {
  return Exists() ? Instance().patchManager.get() : nullptr;
}

void TavorilApp::Init_TavorilApp(std::string_view applicationVersion) {
  size_t dot = applicationVersion.find('.');
  std::string_view rest =
      dot == std::string_view::npos ? std::string_view() : applicationVersion.substr(dot + 1);
  auto major = ParseDecimal(applicationVersion.substr(0, dot));
  auto minor = dot == std::string_view::npos ? std::nullopt : ParseDecimal(rest.substr(0, rest.find('.')));
  if (major && minor) {
    client_version_major = *major;
    client_version_minor = *minor;
  } else {
    engine::log::Error("application version \"{}\" is not major.minor", applicationVersion);
  }
  mAddressConfig = AddressConfig::Read_From_BuiltinPath();
  patchManager = tavoril::PatchManager::Create(SystemDef::monoCoroutineExcute.get());
  tavoril::PatchManager::ConnectAssetBundles();
}

const AddressConfig* TavorilApp::addressConfig() {
  auto& config = Instance().mAddressConfig;
  return config ? &*config : nullptr;
}

std::string TavorilApp::GetServiceName() const {
  return mAddressConfig ? mAddressConfig->TavorilServiceName() : std::string();
}

const std::string& TavorilApp::Set_Patch_Server_URL(std::string url) {
  tavoril_service_config_url = std::move(url);
  return tavoril_service_config_url;
}

int TavorilApp::Set_Build_Number(std::string_view str) {
  auto number = ParseDecimal(str);
  if (!number) throw std::invalid_argument("build number is not a decimal integer: " + std::string(str));
  build_number = *number;
  return build_number;
}

void TavorilApp::InitializeGameConstantData() {
  DicGameConstantDataInfo.clear();
  for (const auto& row : TBL::GAMECONSTANTDATA_TABLE::RowsRef())
    if (row) DicGameConstantDataInfo[row->Name] = row;
}

int TavorilApp::GetGameConstantDataIntValue(std::string_view strKey) const {
  auto it = DicGameConstantDataInfo.find(strKey);
  return it == DicGameConstantDataInfo.end() ? 0 : it->second->IntValue;
}

float TavorilApp::GetGameConstantDataFloatValue(std::string_view strKey) const {
  auto it = DicGameConstantDataInfo.find(strKey);
  return it == DicGameConstantDataInfo.end() ? 0.0f : it->second->FloatValue;
}

void TavorilApp::SetFrameRate(int FrameRate) {
  if (auto* world = engine::World::TryCurrent()) world->SetTargetFrameRate(FrameRate);
  if (vSyncCount >= 1) vSyncCount = 0;
}

}  // namespace tavoril
