/*
 * Exercises the chain that turns an asset key into loaded content: path entries give keys and pack
 * names, a database picks the entry for a key and kind, the bundle core loads the named pack, and
 * the resource manager adds built-in files behind it. The first tests work on entries and
 * databases in memory, while the PackFixture tests write real pack files and list them in a header
 * map and a manifest. Those tests share the singleton managers and the built-in folder setting, so
 * the fixture restores or resets them after each test. Tests that look assets up through a
 * database pack must write it first, then call SetupPreBuiltAssetPathData.
 */
#include <gtest/gtest.h>

#include "app/address_config.h"
#include "app/assets/asset_bundle_manager.h"
#include "app/assets/asset_load_data_stream.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/sound/sound_manager.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"
#include "ui/widget/text_changer.h"

namespace tavoril {
namespace {

using AssetBundles::AssetBundleManager;
using AssetBundles::AssetBundleManagerCore;
using engine::assets::AssetKind;
using engine::assets::PackEntry;

// Builds an entry from the three values the tests vary and leaves the remaining fields at their
// defaults. bundleLen counts the characters of the folder part without its closing slash:
// "Assets/Bundles/UI" is 17. Nothing is checked here, so tests can also pass lengths and roots
// that are out of range.
AssetPathData Entry(int root, std::string full, int bundleLen) {
  AssetPathData d;
  d.RootPathIDX = root;
  d.FullPathWithExt = std::move(full);
  d.BundlePathLen = bundleLen;
  return d;
}

// Packs written into the data folder and listed with their CRC, as the patch flow leaves them.
struct PackFixture : ::testing::Test {
  // Supplies the data folder that SetUp builds the built-in path from, and runs the routines that
  // load packs asynchronously.
  engine::TestWorld world;
  std::map<std::string, uint32_t> header;
  AssetBundleManagerCore& core = AssetBundleManager::Instance().Core();
  // Taken at construction, before SetUp overwrites the setting, so that TearDown can put the
  // earlier folder back.
  std::filesystem::path builtinBefore = AddressConfig::builtinFolder;

  void SetUp() override {
    // The lambda reads header on each call, so a test that alters or clears header changes the
    // answer at once. An unlisted name yields nullopt, which differs from a listed CRC of zero.
    core.FindPatchCrc = [this](const std::string& name) -> std::optional<uint32_t> {
      auto it = header.find(name);
      if (it == header.end()) return std::nullopt;
      return it->second;
    };
    // WritePack dereferences the manifest, so it has to exist before any test writes a pack.
    core.BundleManifest.emplace();
    AddressConfig::builtinFolder = world.DataFolder() / "builtin";
  }
  void TearDown() override {
    AddressConfig::builtinFolder = builtinBefore;
    AssetBundleManager::Reset();
    ResourceManager::Reset();
  }

  // Writes the pack file, then records its CRC and dependencies under the same name. Nothing is
  // loaded here; a later load finds the pack through the header. A failed ASSERT returns from this
  // helper only, so the calling test carries on.
  void WritePack(const std::string& name, const std::vector<PackEntry>& entries, std::vector<std::string> deps = {}) {
    // The qualified name is needed because this member function hides the engine's WritePack.
    std::string bytes = engine::assets::WritePack(entries);
    auto file = AssetBundleManagerCore::PackFilePath(name);
    ASSERT_TRUE(file);
    std::filesystem::create_directories(file->parent_path());
    ASSERT_TRUE(engine::io::WriteFileAtomic(*file, bytes));
    // The CRC comes from the very bytes just written, so file and header agree until a test alters
    // one of them. Writing the same name again replaces the old value.
    header[name] = engine::assets::PackCrc(bytes);
    core.BundleManifest->SetDependencies(name, std::move(deps));
  }
  void WriteDatabase(const std::vector<AssetPathData>& entries) {
    AssetLoadData data;
    data.AssetPathDataList = entries;
    WriteDatabaseBytes(WriteAssetLoadData(data));
  }
  // Takes the serialized form directly, so a test can store damaged bytes in a pack whose own CRC
  // still matches.
  void WriteDatabaseBytes(std::string bytes) {
    WritePack(std::string(AssetPathData::AssetLoadDataSerilaizeBundleName),
              {{std::string(AssetPathData::AssetLoadDataSerilaizePath), AssetKind::Text, std::move(bytes)}});
  }
};

TEST(AssetPathData, KeysAndPackNameOfAnEntry) {
  struct Case {
    AssetPathData entry;
    const char *pack, *pathKey, *uniqueKey;
  };
  // The pack name is the first BundlePathLen characters in lower case plus "_ab": 17 characters of
  // the second path give "assets/bundles/ui_ab". The path key drops the root folder and the
  // extension, and the unique key keeps only the file name. Readme has no extension, so nothing is
  // cut from its end.
  for (auto& [entry, pack, pathKey, uniqueKey] : std::vector<Case>{
           {Entry(0, "Assets/Table/AssetPathDatabase/AssetPathDataList.bytes", 30), "assets/table/assetpathdatabase_ab",
            "assetpathdatabase/assetpathdatalist", "assetpathdatalist"},
           {Entry(1, "Assets/Bundles/UI/LoadingUI.prefab", 17), "assets/bundles/ui_ab", "ui/loadingui", "loadingui"},
           {Entry(1, "Assets/Bundles/UI/Readme", 17), "assets/bundles/ui_ab", "ui/readme", "readme"},
       }) {
    SCOPED_TRACE(entry.FullPathWithExt);
    EXPECT_EQ(entry.BundleName(), pack);
    EXPECT_EQ(entry._PerfectBundleName, pack);  // kept once computed
    EXPECT_EQ(entry.PathKey(), pathKey);
    EXPECT_EQ(entry.UniqueKey(), uniqueKey);
  }
  // Numbers read from a database file that point outside the path or the tables find nothing
  // rather than reading past them.
  AssetPathData badRoot = Entry(7, "Assets/Bundles/UI/LoadingUI.prefab", 17);
  EXPECT_EQ(badRoot.PathKey(), "");
  EXPECT_EQ(Entry(-1, "Assets/Bundles/UI/LoadingUI.prefab", 17).PathKey(), "");
  // "Assets/" is shorter than the "Assets/Bundles/" prefix that root 1 stands for, so no key is
  // left to take.
  EXPECT_EQ(Entry(1, "Assets/", 17).PathKey(), "");
  // A length of 999 is limited to the path's end, so even the file name becomes part of the pack
  // name. The negative length below acts as zero and leaves just the suffix.
  EXPECT_EQ(Entry(1, "Assets/Bundles/UI/A.png", 999).BundleName(), "assets/bundles/ui/a.png_ab");
  EXPECT_EQ(Entry(1, "Assets/Bundles/UI/A.png", -5).BundleName(), "_ab");
  AssetPathData badExt = Entry(1, "Assets/Bundles/UI/A.png", 17);
  // An index that is already set is used as it stands, not worked out again from the path, so 99
  // gives no extension although the file ends in ".png".
  badExt._ExtIDX = 99;
  EXPECT_EQ(badExt.AssetTypeExt(), "");

  AssetPathData stored = Entry(1, "Assets/Bundles/UI/LoadingUI.prefab", 17);
  // A stored name wins over the one the path would give, here "assets/bundles/ui_ab".
  stored._PerfectBundleName = "elsewhere_ab";
  EXPECT_EQ(stored.BundleName(), "elsewhere_ab");
}

TEST(AssetPathData, ExtensionIndexAndUnknownExtensions) {
  AssetPathData png = Entry(1, "Assets/Bundles/UI/Icon.png", 17);
  EXPECT_EQ(png.AssetTypeExt(), ".png");
  // Read after AssetTypeExt, which looks the extension up and keeps its index. The entry added
  // further down still holds -1 because nobody has asked for its extension yet.
  EXPECT_EQ(png._ExtIDX, 2);
  AssetPathData upper = Entry(1, "Assets/Bundles/UI/Icon.PNG", 17);
  EXPECT_EQ(upper.AssetTypeExt(), "");  // compared exactly

  AssetLoadData data;
  EXPECT_TRUE(data.Add(1, "Assets/Bundles/UI", ".prefab", "Assets/Bundles/UI/LoadingUI.prefab"));
  // An unknown extension is refused and leaves the list untouched, hence the single entry below.
  EXPECT_FALSE(data.Add(1, "Assets/Bundles/UI", ".psd", "Assets/Bundles/UI/Art.psd"));
  ASSERT_EQ(data.List().size(), 1u);
  EXPECT_EQ(data.List()[0].BundlePathLen, 17);
  EXPECT_EQ(data.List()[0]._ExtIDX, -1);
  // An empty last part adds no trailing slash, which keeps the result's length equal to the 17
  // used for this folder.
  EXPECT_EQ(AssetPathData::MakeBundleName(1, "UI", ""), "Assets/Bundles/UI");
  EXPECT_EQ(AssetPathData::MakeBundleName(0, "Data", "Cards"), "Assets/Table/Data/Cards");
  // The result is the root's index, 1 for "Assets/Bundles/", and -1 when the path lies under no
  // known root. Zero is therefore a valid root, not a failure.
  EXPECT_EQ(AssetPathData::IsAssetDataPath("Assets/Bundles/UI/x.png"), 1);
  EXPECT_EQ(AssetPathData::IsAssetDataPath("Assets/Other/x.png"), -1);
  EXPECT_EQ(AssetPathData::IgnorePath("Assets/Bundles/Materials/m.asset"), 1);
}

// The kind matters only once several entries share a key. A lone entry is returned for whatever
// kind is asked, while Pair.png and Pair.bytes share "icon/pair" and are told apart by extension,
// with null when neither fits.
TEST(QZ_AssetDatabase, KindChoosesAmongTheEntriesOfAKey) {
  AssetLoadData data;
  data.AssetPathDataList = {Entry(1, "Assets/Bundles/Icon/Solo.png", 19), Entry(1, "Assets/Bundles/Icon/Pair.png", 19),
                            Entry(1, "Assets/Bundles/Icon/Pair.bytes", 19), Entry(1, "Assets/Bundles/Icon/Odd.psd", 19),
                            Entry(1, "Assets/Bundles/Icon/Odd.txt", 19)};
  QZ_AssetDatabase db;
  db.BuildDatabase(data);
  struct Case {
    const char* key;
    AssetKind kind;
    const char* full;  // null: none
  };
  for (auto [key, kind, full] : std::vector<Case>{
           {"icon/solo", AssetKind::Text, "Assets/Bundles/Icon/Solo.png"},  // one entry answers whatever the kind
           {"icon/solo", AssetKind::Audio, "Assets/Bundles/Icon/Solo.png"},
           {"icon/pair", AssetKind::Text, "Assets/Bundles/Icon/Pair.bytes"},
           {"icon/pair", AssetKind::Texture, "Assets/Bundles/Icon/Pair.png"},
           {"icon/pair", AssetKind::Audio, nullptr},
           {"icon/pair", AssetKind::Template, nullptr},
           {"icon/pair", AssetKind::Scene, nullptr},
           {"Icon/Pair", AssetKind::Texture, "Assets/Bundles/Icon/Pair.png"},
           {"ICON/PAIR", AssetKind::Text, "Assets/Bundles/Icon/Pair.bytes"},
           {"icon/odd", AssetKind::Text, "Assets/Bundles/Icon/Odd.txt"},
           {"icon/odd", AssetKind::Texture, nullptr},  // an unknown extension matches no kind
           {"icon/missing", AssetKind::Text, nullptr},
       }) {
    SCOPED_TRACE(std::string(key) + " " + std::to_string(static_cast<int>(kind)));
    AssetPathData* d = db.GetPathData_By_PathKey(key, kind);
    if (!full) {
      EXPECT_EQ(d, nullptr);
      continue;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FullPathWithExt, full);
  }
  // The unique key is the bare file name, and it follows the same rules on case and kind as the
  // path key.
  ASSERT_TRUE(db.GetPathData_By_UniqueKey("PAIR", AssetKind::Texture));
  EXPECT_EQ(db.GetPathData_By_UniqueKey("PAIR", AssetKind::Texture)->FullPathWithExt, "Assets/Bundles/Icon/Pair.png");
}

// Both files share the unique key "mazemap_01", and the image is listed first. The scene lookup
// must therefore select by kind and not take the first entry.
TEST(QZ_AssetDatabase, SceneByItsNameAmongEntriesOfTheSameName) {
  AssetLoadData data;
  data.AssetPathDataList = {Entry(1, "Assets/Bundles/Maps/MazeMap_01.png", 19),
                            Entry(1, "Assets/Bundles/Scene/MazeMap_01.scene", 20)};
  QZ_AssetDatabase db;
  db.BuildDatabase(data);
  ASSERT_TRUE(db.GetScenePathData("mazemap_01"));
  EXPECT_EQ(db.GetScenePathData("MazeMap_01")->FullPathWithExt, "Assets/Bundles/Scene/MazeMap_01.scene");
  EXPECT_EQ(db.GetScenePathData("Lobby"), nullptr);
}

TEST_F(PackFixture, DependenciesOfAPack) {
  core.BundleManifest.reset();
  // Without a manifest the list is empty even though the second argument asks for the pack itself
  // to be included.
  EXPECT_TRUE(core.GetAllDependencies("assets/bundles/ui_ab", true).empty());
  core.BundleManifest.emplace();
  core.BundleManifest->SetDependencies("assets/bundles/ui_ab", {});
  core.BundleManifest->SetDependencies("assets/bundles/lobby_ab", {"assets/bundles/ui_ab"});
  EXPECT_EQ(core.GetAllDependencies("assets/bundles/ui_ab", true), std::vector<std::string>{"assets/bundles/ui_ab"});
  EXPECT_TRUE(core.GetAllDependencies("assets/bundles/ui_ab", false).empty());
  // Dependencies come before the pack that needs them, so going through the list in order loads
  // ui_ab first.
  EXPECT_EQ(core.GetAllDependencies("assets/bundles/lobby_ab", true),
            (std::vector<std::string>{"assets/bundles/ui_ab", "assets/bundles/lobby_ab"}));
}

TEST_F(PackFixture, DependencyLoadProgressRisesByThirdsToOne) {
  WritePack("a_ab", {{"Assets/Bundles/a.bytes", AssetKind::Text, "a"}});
  WritePack("b_ab", {{"Assets/Bundles/b.bytes", AssetKind::Text, "b"}});
  WritePack("c_ab", {{"Assets/Bundles/c.bytes", AssetKind::Text, "c"}}, {"a_ab", "b_ab"});
  // Loading b_ab beforehand shows that a pack already present still counts as a finished step.
  // With a_ab, b_ab and c_ab to cover, progress passes 0, 1/3, 2/3 and 1.
  ASSERT_TRUE(core.LoadBundle("b_ab"));
  auto host = world.Spawn("host");
  std::vector<float> progress;
  std::optional<bool> result;
  host->StartRoutine(core.LoadBundle_WithAllDependencies_Async(
      "c_ab", [&](float p) { progress.push_back(p); }, [&](bool ok) { result = ok; }));
  // The callbacks write to this test's locals, so the test waits for the result before going on.
  // The ASSERT also guards the dereference of result that follows.
  ASSERT_TRUE(world.RunUntil([&] { return result.has_value(); }, 5));
  EXPECT_TRUE(*result);
  EXPECT_TRUE(core.LoadedAssetBundles.count("a_ab") && core.LoadedAssetBundles.count("c_ab"));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.front(), 0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LE(progress.back(), 1);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  for (float step : {1.0f / 3, 2.0f / 3}) {
    SCOPED_TRACE(step);
    // Thirds have no exact float form, so each step is matched within a small tolerance.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [&](float p) { return std::abs(p - step) < 1e-6f; }));
  }

  // A pack the header lacks fails the whole load, and the others still load.
  core.Clear();
  core.BundleManifest->SetDependencies("c_ab", {"gone_ab", "a_ab"});
  // Without this the old result would satisfy RunUntil at once, before the second load had
  // finished.
  result.reset();
  host->StartRoutine(core.LoadBundle_WithAllDependencies_Async("c_ab", nullptr, [&](bool ok) { result = ok; }));
  ASSERT_TRUE(world.RunUntil([&] { return result.has_value(); }, 5));
  EXPECT_FALSE(*result);
  EXPECT_TRUE(core.LoadedAssetBundles.count("a_ab"));
}

TEST_F(PackFixture, LoadBundleNeedsTheHeaderAndAMatchingFile) {
  WritePack("a_ab", {{"Assets/Bundles/a.bytes", AssetKind::Text, "a"}});
  auto first = core.LoadBundle("a_ab");
  ASSERT_TRUE(first);
  // A second load returns the registered pack itself, not a fresh copy.
  EXPECT_EQ(core.LoadBundle("a_ab"), first);
  core.Unload("a_ab");
  EXPECT_FALSE(first->IsLoaded());
  // Flipping one bit guarantees a different value, whatever the CRC was.
  header["a_ab"] ^= 1;  // the header's CRC no longer matches the file
  EXPECT_FALSE(core.LoadBundle("a_ab"));
  EXPECT_FALSE(core.LoadBundle("unlisted_ab"));
  // Listed on purpose, so that the refusal can't be put down to a missing header entry.
  header["../escape_ab"] = 1;
  EXPECT_FALSE(core.LoadBundle("../escape_ab"));
}

TEST_F(PackFixture, ReplacingARegisteredPackKeepsItsAssets) {
  std::string bytes = engine::assets::WritePack({{"Assets/Bundles/a.bytes", AssetKind::Text, "a"}});
  auto one = engine::assets::Pack::Parse(bytes, 0);
  auto asset = one->LoadAsset("Assets/Bundles/a.bytes", AssetKind::Text);
  core.AddToLoadedAssetBundle("a_ab", one);
  // Registering null is ignored and the current pack stays in place.
  core.AddToLoadedAssetBundle("a_ab", nullptr);
  EXPECT_EQ(core.LoadedAssetBundles.at("a_ab"), one);
  core.AddToLoadedAssetBundle("a_ab", engine::assets::Pack::Parse(bytes, 0));
  // Replacing a pack closes the old one, but assets already taken from it stay usable by whoever
  // holds them.
  EXPECT_FALSE(one->IsLoaded());
  EXPECT_FALSE(asset->unloaded);
  core.Clear();
  EXPECT_TRUE(core.LoadedAssetBundles.empty());
  EXPECT_TRUE(core.BundleManifest);  // the manifest stays
}

TEST_F(PackFixture, DatabaseFromItsPackFindsAssetsCaseInsensitively) {
  WriteDatabase({Entry(1, "Assets/Bundles/UI/LoadingUI.prefab", 17), Entry(0, "Assets/Table/CARDDATA.json", 12),
                 Entry(1, "Assets/Bundles/Scene/MazeMap_01.scene", 20)});
  WritePack("assets/bundles/ui_ab", {{"Assets/Bundles/UI/LoadingUI.prefab", AssetKind::Template, "UI/LoadingUI"}});
  WritePack("assets/table_ab", {{"Assets/Table/CARDDATA.json", AssetKind::Text, "[]"}});
  // Builds the database from its pack, so that pack has to be written before this call. The other
  // packs are needed only when an asset is loaded from them.
  core.SetupPreBuiltAssetPathData();
  EXPECT_EQ(core.mAssetDatabase.Count(), 3u);
  for (const char* key : {"UI/LoadingUI", "ui/loadingui"}) {
    auto asset = core.LoadAsset(key, AssetKind::Template);
    ASSERT_TRUE(asset) << key;
    EXPECT_EQ(asset->bytes, "UI/LoadingUI");
  }
  EXPECT_EQ(core.GetFullPathWithExt_By_PathKey("carddata", AssetKind::Text), "Assets/Table/CARDDATA.json");
  EXPECT_EQ(core.GetFullPathWithExt_By_PathKey("nothing", AssetKind::Text), "");
  // No scene pack was written: the name comes from the database entry alone, its first 20
  // characters plus the suffix.
  EXPECT_EQ(core.FindAssetBundleName_FromUniqueAssetName("MazeMap_01"), "assets/bundles/scene_ab");
  EXPECT_EQ(core.GetSceneAssetFullPath("MazeMap_01"), "Assets/Bundles/Scene/MazeMap_01.scene");
  EXPECT_FALSE(core.FindAssetBundleName_FromUniqueAssetName("Lobby"));
}

TEST_F(PackFixture, UnreadableDatabaseRaisesAndLeavesTheDatabaseAsItWas) {
  WriteDatabase({Entry(1, "Assets/Bundles/UI/LoadingUI.prefab", 17)});
  core.SetupPreBuiltAssetPathData();
  ASSERT_EQ(core.mAssetDatabase.Count(), 1u);

  core.Unload(std::string(AssetPathData::AssetLoadDataSerilaizeBundleName));
  AssetLoadData other;
  other.AssetPathDataList = {Entry(1, "Assets/Bundles/UI/Other.prefab", 17)};
  std::string corrupt = WriteAssetLoadData(other);
  corrupt.resize(corrupt.size() / 2);
  // Two kinds of bad content: data cut to half its length, and complete data written with a
  // different second argument. Both sit in a pack with a correct CRC, so the failure comes from
  // reading the database and not from loading its pack.
  for (const std::string& bytes : {corrupt, WriteAssetLoadData(other, "AssetPathData")}) {
    // A pack that is still registered would be handed back by LoadBundle, so it is unloaded to
    // make the new bytes count.
    core.Unload(std::string(AssetPathData::AssetLoadDataSerilaizeBundleName));
    WriteDatabaseBytes(bytes);
    EXPECT_THROW(core.SetupPreBuiltAssetPathData(), std::runtime_error);
    EXPECT_EQ(core.mAssetDatabase.Count(), 1u);
    // The count alone proves little, since the rejected data also has one entry. Finding the old
    // key shows that the earlier database is still in use.
    EXPECT_TRUE(core.mAssetDatabase.GetPathData_By_PathKey("ui/loadingui", AssetKind::Template));
  }

  // No database pack at all: nothing changes and nothing is raised.
  core.Unload(std::string(AssetPathData::AssetLoadDataSerilaizeBundleName));
  // With an empty header the database pack is unlisted. That counts as having no database, unlike
  // a listed pack with bad content, which throws.
  header.clear();
  EXPECT_NO_THROW(core.SetupPreBuiltAssetPathData());
  EXPECT_EQ(core.mAssetDatabase.Count(), 1u);
}

TEST_F(PackFixture, ResourcesComeFromPacksFirstThenBuiltIn) {
  std::filesystem::create_directories(AddressConfig::builtinFolder / "Table");
  ASSERT_TRUE(engine::io::WriteFileAtomic(AddressConfig::builtinFolder / "Table/CARDDATA.json", "built in"));
  ASSERT_TRUE(engine::io::WriteFileAtomic(AddressConfig::builtinFolder / "Table/ITEMDATA.json", "built in"));
  WriteDatabase({Entry(1, "Assets/Bundles/Table/CARDDATA.json", 20)});
  WritePack("assets/bundles/table_ab", {{"Assets/Bundles/Table/CARDDATA.json", AssetKind::Text, "from the pack"}});
  core.SetupPreBuiltAssetPathData();
  auto& resources = ResourceManager::Instance();
  // CARDDATA exists in both places with different text, so the value shows which source won.
  EXPECT_EQ(resources.LoadText("Table/CARDDATA"), "from the pack");
  EXPECT_EQ(resources.LoadText("Table/ITEMDATA"), "built in");  // not in the database: the path unchanged
  EXPECT_EQ(resources.LoadText("Table/Missing"), std::nullopt);
  EXPECT_EQ(resources.LoadText("../escape"), std::nullopt);
  ASSERT_TRUE(resources.LoadAsset("UI/LoadingUI", AssetKind::Template));  // a registered template is built in
  EXPECT_FALSE(resources.LoadAsset("UI/NoSuchTemplate", AssetKind::Template));

  // The LoadText call above named no cache category, so it left nothing behind. Only the load with
  // a category below makes the asset stay.
  EXPECT_FALSE(resources.IsCached("Table/ITEMDATA"));
  auto cached = resources.LoadAsset("Table/ITEMDATA", AssetKind::Text, CacheCategory::Common);
  EXPECT_TRUE(resources.IsCached("Table/ITEMDATA"));
  // Once cached, the asset is found without naming a category again, and the same object is
  // returned.
  EXPECT_EQ(resources.LoadAsset("Table/ITEMDATA", AssetKind::Text), cached);
  EXPECT_EQ(resources.LoadAsset("Table/ITEMDATA", AssetKind::Texture), nullptr);  // cached as another kind
  resources.Clear();
  EXPECT_FALSE(resources.IsCached("Table/ITEMDATA"));
}

TEST_F(PackFixture, SoundsAndTheStringTableLoadThroughResources) {
  WriteDatabase({Entry(1, "Assets/Bundles/Sound/UI/click.ogg", 23)});
  WritePack("assets/bundles/sound/ui_ab", {{"Assets/Bundles/Sound/UI/click.ogg", AssetKind::Audio, "0.25"}});
  core.SetupPreBuiltAssetPathData();
  std::filesystem::create_directories(AddressConfig::builtinFolder);
  ASSERT_TRUE(engine::io::WriteFileAtomic(AddressConfig::builtinFolder / "STRINGTABLEDATA.json", "[]"));

  auto* sounds = SoundManager::Instance();
  // Emptied first, so that the loader called below has to be the one InitSoundManager installs.
  sounds->ClipLoader = nullptr;
  sounds->InitSoundManager();
  auto clip = sounds->ClipLoader("Sound/UI/click");
  ASSERT_TRUE(clip);
  // The clip is named after the key as it was asked for, with its case kept, and its length is the
  // number held in the pack's bytes, "0.25".
  EXPECT_EQ(clip->name, "Sound/UI/click");
  EXPECT_FLOAT_EQ(clip->length, 0.25f);
  EXPECT_FALSE(sounds->ClipLoader("Sound/UI/missing"));
  // This name is not in the database, so the text comes from the built-in file written above.
  EXPECT_EQ(TextChanger::LoadTextAsset("STRINGTABLEDATA"), "[]");
}

TEST_F(PackFixture, TemplateNamesResolveThroughTheTable) {
  PrefabConstData::SetData(R"({"LoadingScreen": "UI/LoadingUI", "Broken": "UI/NoSuchTemplate"})");
  EXPECT_EQ(PrefabConstData::Find("LoadingScreen"), "UI/LoadingUI");
  // Find throws for an unknown name, whereas GetPrefab gives an empty result, both for an unknown
  // name and for one whose template does not exist.
  EXPECT_THROW(PrefabConstData::Find("Missing"), std::out_of_range);
  EXPECT_TRUE(PrefabConstData::GetPrefab("LoadingScreen"));
  EXPECT_FALSE(PrefabConstData::GetPrefab("Broken"));
  EXPECT_FALSE(PrefabConstData::GetPrefab("Missing"));
  // An array, a value that is not a string, and cut-off JSON are each refused. The table must stay
  // as it was, so the good name is looked up after every attempt.
  for (const char* bad : {"[]", R"({"A": 1})", "{"}) {
    EXPECT_THROW(PrefabConstData::SetData(bad), std::runtime_error) << bad;
    EXPECT_EQ(PrefabConstData::Find("LoadingScreen"), "UI/LoadingUI");
  }
  engine::Object* made = ResourceManager::Instance().InstantiatePrefab(PrefabConstData::GetPrefab("LoadingScreen"));
  ASSERT_TRUE(made);
  // The object takes the last part of the template path, not the table's name "LoadingScreen".
  EXPECT_EQ(made->Name(), "LoadingUI");
  // The table is static and TearDown does not reset it, so it is emptied here to keep its names
  // out of later tests.
  PrefabConstData::dic.clear();
}

}  // namespace
}  // namespace tavoril
