/*
 * Holds the application-wide start-up state and loads the static tables. Init_TavorilApp creates
 * the patch manager and reads the version and address configuration before it calls the onInit
 * hook. TableLoad then runs two ordered table lists with the constants map rebuilt between them,
 * and ends with the template names. A reboot stops the global host's routines and hands over to a
 * hook, while ResetManager clears the other managers before the patch manager. The hooks are plain
 * function pointers and are skipped when null.
 */
#include "app/tavoril_app.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/assets/table_content_report.h"
#include "app/patch/patch_manager.h"
#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
// Accepts blanks around the number, but the rest must be consumed whole: " +12 " gives 12, while
// "12a", an empty text or a value too large for int gives none.
std::optional<int> ParseDecimal(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars takes a minus sign but refuses a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One table of the load: its text asset bears the table's row-type name.
struct TableStep {
  std::string_view name;
  // Reads the text into a staged table; LoadCatalogue receives this function together with the
  // text.
  std::unique_ptr<TBL::StagedTable> (*stage)(std::string_view text);
  // Called here only for the table whose text is missing.
  void (*clear)();
};
// Reduces a table class to its name and two function pointers, so that tables of different row
// types fit in one constexpr array.
template <typename Table>
constexpr TableStep StepOf() {
  return {Table::Name, &Table::Stage, &Table::Clear};
}

// The tables up to the game constants, whose map is rebuilt between the two lists.
constexpr TableStep kTablesBeforeConstants[] = {
    StepOf<TBL::CARDDATA_TABLE>(),           StepOf<TBL::CHARACTERGRADEDATA_TABLE>(),
    StepOf<TBL::SUPPORTGRADEDATA_TABLE>(),   StepOf<TBL::SUPPORTLEVELDATA_TABLE>(),
    StepOf<TBL::CHARACTERLEVELDATA_TABLE>(), StepOf<TBL::SKILLDATA_TABLE>(),
    StepOf<TBL::BUFFDATA_TABLE>(),           StepOf<TBL::BATTLEROUNDRESULTDATA_TABLE>(),
    StepOf<TBL::BATTLEROUNDDATA_TABLE>(),    StepOf<TBL::ACTIONDATA_TABLE>(),
    StepOf<TBL::CHARACTERCOMMONDATA_TABLE>(), StepOf<TBL::BUFF_EFFECT_PREFAB_TABLE>(),
    StepOf<TBL::TRAPGRADEDATA_TABLE>(),      StepOf<TBL::TRAPCOMMONDATA_TABLE>(),
    StepOf<TBL::TRAPLEVELDATA_TABLE>(),      StepOf<TBL::MAZETHEMEDATA_TABLE>(),
    StepOf<TBL::MAZEMAPDATA_TABLE>(),        StepOf<TBL::BATTLEMAPCOMMONDATA_TABLE>(),
    StepOf<TBL::ITEMDATA_TABLE>(),           StepOf<TBL::CARDPACKDATA_TABLE>(),
    StepOf<TBL::MONSTERDATA_TABLE>(),        StepOf<TBL::STRINGTABLEDATA_TABLE>(),
    StepOf<TBL::UTILCOMMONDATA_TABLE>(),     StepOf<TBL::UTILGRADEDATA_TABLE>(),
    StepOf<TBL::UTILLEVELDATA_TABLE>(),      StepOf<TBL::SOUNDDATA_TABLE>(),
    StepOf<TBL::QUESTDATA_TABLE>(),          StepOf<TBL::QUESTSLOTDATA_TABLE>(),
    StepOf<TBL::QUESTREFRESHDATA_TABLE>(),   StepOf<TBL::DAILYREWARDDATA_TABLE>(),
    StepOf<TBL::MAZEREWARDDATA_TABLE>(),     StepOf<TBL::CARDRATINGFRAMEDATA_TABLE>(),
    StepOf<TBL::CARDUPGRADEDATA_TABLE>(),    StepOf<TBL::STATSDATA_TABLE>(),
    StepOf<TBL::PLUSSTATSDATA_TABLE>(),      StepOf<TBL::MASTERYDATA_TABLE>(),
    StepOf<TBL::MASTERYDETAILDATA_TABLE>(),  StepOf<TBL::SHURILEVELDATA_TABLE>(),
    StepOf<TBL::GAMECONSTANTDATA_TABLE>(),
};
// MAZEREWARDDATA comes again: cleared and loaded a second time.
constexpr TableStep kTablesAfterConstants[] = {
    StepOf<TBL::MAZEREWARDDATA_TABLE>(), StepOf<TBL::CLASSDATA_TABLE>(),
    StepOf<TBL::TROPHYCOLLECTREWARD_TABLE>(), StepOf<TBL::ITEMIMAGEDATA_TABLE>(),
    StepOf<TBL::COOPTHEMEDATA_TABLE>(), StepOf<TBL::COOPMAPDATA_TABLE>(),
    StepOf<TBL::COOPREWARDDATA_TABLE>(), StepOf<TBL::CARDCLASSDATA_TABLE>(),
    StepOf<TBL::SEASONPASSDATA_TABLE>(), StepOf<TBL::EMOTICONDATA_TABLE>(),
    StepOf<TBL::LOADINGTIPDATA_TABLE>(),
};
constexpr std::string_view kPrefabConstData = "PREFAB_CONST_DATA";

// The texts are read into rows on worker threads and this one, which stores them in list order:
// four threads at most, and no more than there are cores.
unsigned TableLoadWorkers() { return std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, 3u); }

// Loads the tables in order, up to the first whose text asset is missing, which is left empty.
void LoadTables(std::span<const TableStep> tables) {
  std::vector<std::shared_ptr<engine::assets::Asset>> texts;  // held until the load ends
  std::vector<TBL::CatalogueStep> steps;
  const TableStep* missing = nullptr;
  // Gathers the texts on this thread before any is read into rows. The first missing one ends the
  // search, so later tables are not even requested.
  for (const auto& table : tables) {
    auto text = ResourceManager::Instance().LoadAsset(table.name, AssetKind::Text, CacheCategory::None);
    if (!text) {
      missing = &table;
      break;
    }
    // The bytes are taken before the pointer is moved into the list; after the move `text` would
    // be null.
    steps.push_back({table.stage, text->bytes});
    texts.push_back(std::move(text));
  }
  // The tables found before a missing one are still loaded. Only then is the missing one emptied
  // and reported, so the state left behind matches the list order.
  TBL::LoadCatalogue(steps, TableLoadWorkers());
  if (missing) {
    missing->clear();
    throw TBL::TableLoadError(missing->name, "no text asset");
  }
}

}  // namespace

TavorilApp::TavorilApp() = default;
TavorilApp::~TavorilApp() = default;

// Asks Exists first, so a call before the application object exists gets null and does not reach
// Instance.
tavoril::PatchManager* TavorilApp::PatchManager() {
  return Exists() ? Instance().patchManager.get() : nullptr;
}

void TavorilApp::Init_TavorilApp(engine::Component* host, std::string_view version) {
  patchManager = tavoril::PatchManager::Create(host);
  tavoril::PatchManager::ConnectAssetBundles();
  // "1.2.3" splits into "1" and "2.3", and the second part is cut again at its dot, giving major 1
  // and minor 2. A text without a dot has no minor. Unless both parts parse, neither field is
  // written and the failure is only logged.
  size_t dot = version.find('.');
  std::string_view rest = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
  auto major = ParseDecimal(version.substr(0, dot));
  auto minor = dot == std::string_view::npos ? std::nullopt : ParseDecimal(rest.substr(0, rest.find('.')));
  if (major && minor) {
    client_version_major = *major;
    client_version_minor = *minor;
  } else {
    engine::log::Error("application version \"{}\" is not major.minor", version);
  }
  mAddressConfig = AddressConfig::Read_From_BuiltinPath();
  engine::Platform::sleepTimeout = engine::Platform::kNeverSleep;
  // Last, so that the hook finds the patch manager, version and address configuration already set.
  if (onInit) onInit();
}

void TavorilApp::TableLoad() {
  LoadTables(kTablesBeforeConstants);
  // Needs the GAMECONSTANTDATA rows, which close the first list. If a table of the second list
  // fails, the constants are already usable.
  InitializeGameConstantData();
  LoadTables(kTablesAfterConstants);
  auto names = ResourceManager::Instance().LoadAsset(kPrefabConstData, AssetKind::Text, CacheCategory::None);
  if (!names) throw TBL::TableLoadError(kPrefabConstData, "no text asset");
  // Turns a parse failure into the error type used for tables, so the caller learns which asset
  // failed in the same way.
  try {
    PrefabConstData::SetData(names->bytes);
  } catch (const std::runtime_error& e) {
    throw TBL::TableLoadError(kPrefabConstData, e.what());
  }
  engine::log::Info("static tables loaded");
  TableContentReport::ReportMissing();
}

// With no live global host there is nothing to stop, and the scene change is still requested.
void TavorilApp::RebootApp(std::string_view debugLog) {
  engine::log::Info("RebootApp {}", debugLog);
  // Pending delayed callbacks, web requests and downloads on the global host are dropped.
  if (auto* host = SystemDef::monoCoroutineExcute.get()) engine::World::Current().StopAllRoutines(host);
  if (rebootLoadScene) rebootLoadScene();
}

// The patch manager is cleared last and keeps its object, so pointers obtained from PatchManager()
// stay valid through a reset.
void TavorilApp::ResetManager() {
  if (resetManagers) resetManagers();
  engine::log::Info("ResetManager: PatchManager::ClearForRestart");
  if (patchManager) patchManager->ClearForRestart();
}

// The pointer leads into the singleton's own optional and is null until the configuration is read.
// A later Init_TavorilApp assigns that optional anew, so don't keep the pointer across it.
const AddressConfig* TavorilApp::addressConfig() {
  auto& config = Instance().mAddressConfig;
  return config ? &*config : nullptr;
}

std::string TavorilApp::GetServiceName() const {
  return mAddressConfig ? mAddressConfig->TavorilServiceName() : std::string();
}

// Returns a reference to the stored member, whose text changes with the next call.
const std::string& TavorilApp::Set_Patch_Server_URL(std::string url) {
  tavoril_service_config_url = std::move(url);
  return tavoril_service_config_url;
}

int TavorilApp::Set_Build_Number(std::string_view str) {
  auto number = ParseDecimal(str);
  // Thrown before the assignment, so a bad text leaves the previous build number in place.
  if (!number) throw std::invalid_argument("build number is not a decimal integer: " + std::string(str));
  build_number = *number;
  return build_number;
}

// Clearing first removes names that the reloaded table no longer has. Null rows are left out,
// which lets the getters dereference what they find without a check. The map shares ownership of
// the rows.
void TavorilApp::InitializeGameConstantData() {
  DicGameConstantDataInfo.clear();
  for (const auto& row : TBL::GAMECONSTANTDATA_TABLE::RowsRef())
    if (row) DicGameConstantDataInfo[row->Name] = row;
}

// A missing name and a stored 0 look the same to the caller.
int TavorilApp::GetGameConstantDataIntValue(std::string_view strKey) const {
  auto it = DicGameConstantDataInfo.find(strKey);
  return it == DicGameConstantDataInfo.end() ? 0 : it->second->IntValue;
}

float TavorilApp::GetGameConstantDataFloatValue(std::string_view strKey) const {
  auto it = DicGameConstantDataInfo.find(strKey);
  return it == DicGameConstantDataInfo.end() ? 0.0f : it->second->FloatValue;
}

// Without a current world the frame target is not kept for later, but the vertical sync setting
// still drops to 0.
void TavorilApp::SetFrameRate(int FrameRate) {
  if (auto* world = engine::World::TryCurrent()) world->SetTargetFrameRate(FrameRate);
  if (vSyncCount >= 1) vSyncCount = 0;
}

}  // namespace tavoril
