/*
 * Writes asset packs in memory, reads them back and checks what the reader accepts, refuses and
 * hands out. A pack ends in a CRC over all the bytes before it, so the tests that damage a pack
 * recompute that CRC when they want to reach the checks behind it. Later tests cover unloading,
 * the dependency manifest, opening a pack from disk over several frames, and scenes that can be
 * loaded only while a pack naming them is open.
 */
#include "engine/assets/pack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace engine::assets {
namespace {

// The refusal tests count on this list: they find the kind byte of the first entry by the length
// of its path, and they claim a fifth entry where there are four. The last entry is empty to show
// that no bytes is still a valid asset.
std::vector<PackEntry> SampleEntries() {
  return {{"Assets/Table/CARDDATA.json", AssetKind::Text, R"([{"ID":1}])"},
          {"Assets/Bundles/UI/LoadingUI.prefab", AssetKind::Template, "UI/LoadingUI"},
          {"Assets/Bundles/Sound/click.ogg", AssetKind::Audio, "0.5"},
          {"Assets/Bundles/Empty.bytes", AssetKind::Text, ""}};
}

// Puts a fresh CRC on edited bytes, so that the reader's other checks are reached.
std::string Reseal(std::string bytes) {
  // Cuts off the old CRC, the last four bytes. The input needs at least four, since the unsigned
  // subtraction would wrap on anything shorter.
  bytes.resize(bytes.size() - 4);
  uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  // Lowest byte first, the order in which the reader expects the CRC.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  return bytes;
}

TEST(Pack, WrittenPackReadsBackByPathAndKind) {
  std::string bytes = WritePack(SampleEntries());
  auto pack = Pack::Parse(bytes, PackCrc(bytes));
  ASSERT_EQ(pack->Entries().size(), 4u);
  auto text = pack->LoadAsset("Assets/Table/CARDDATA.json", AssetKind::Text);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->bytes, R"([{"ID":1}])");
  EXPECT_EQ(pack->LoadAsset("Assets/Table/CARDDATA.json", AssetKind::Text), text);  // same asset while in use
  // The path exists but under another kind, which counts as not found and gives null instead of a
  // mismatched asset.
  EXPECT_EQ(pack->LoadAsset("Assets/Table/CARDDATA.json", AssetKind::Template), nullptr);
  EXPECT_EQ(pack->LoadAsset("assets/table/carddata.json", AssetKind::Text), nullptr);  // full paths are exact
  ASSERT_TRUE(pack->LoadAsset("Assets/Bundles/Empty.bytes", AssetKind::Text));
  EXPECT_EQ(pack->LoadAsset("Assets/Bundles/Empty.bytes", AssetKind::Text)->bytes, "");
}

TEST(Pack, RefusesBytesThatDoNotRead) {
  std::string good = WritePack(SampleEntries());
  // Overwrites the entry count, stored lowest byte first in bytes 8 to 11, and reseals so that the
  // count is the only thing wrong.
  auto withCount = [&](uint32_t count) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<char>((count >> (8 * i)) & 0xff);
    return Reseal(b);
  };
  std::string flipped = good;
  // Left without a new CRC on purpose: this row is the one that relies on the checksum to notice a
  // single changed bit.
  flipped[20] ^= 0x40;
  std::string badKind = good;
  // The first entry begins at byte 12 with two bytes ahead of its 26-character path, so its kind
  // is at 12 + 2 + 26 = 40.
  badKind[12 + 2 + std::string("Assets/Table/CARDDATA.json").size()] = 0x7f;
  std::vector<PackEntry> twice = {{"a.txt", AssetKind::Text, "1"}, {"a.txt", AssetKind::Text, "2"}};
  // Slips one byte in between the last entry and the CRC. Resealing later makes the checksum right
  // again, so only the leftover byte can be refused.
  std::string trailing = good.substr(0, good.size() - 4) + "x" + good.substr(good.size() - 4);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const auto& [name, bytes] : std::vector<Case>{
           {"empty", ""},
           {"truncated", good.substr(0, good.size() - 9)},
           {"flipped byte", flipped},
           {"not a pack", Reseal("XXXX" + good.substr(4))},
           {"more entries than bytes", withCount(0xffffffffu)},
           {"one entry too many", withCount(5)},
           {"unknown kind", Reseal(badKind)},
           {"path twice", WritePack(twice)},
           {"bytes after the last entry", Reseal(trailing)},
       }) {
    SCOPED_TRACE(name);
    // An expected CRC of 0 means that none was given, so each refusal comes from the bytes
    // themselves.
    EXPECT_THROW(Pack::Parse(bytes, 0), PackError);
  }
}

TEST(Pack, ExpectedCrcMustMatchWhenGiven) {
  std::string bytes = WritePack(SampleEntries());
  EXPECT_TRUE(Pack::Parse(bytes, 0));
  EXPECT_TRUE(Pack::Parse(bytes, PackCrc(bytes)));
  EXPECT_THROW(Pack::Parse(bytes, PackCrc(bytes) ^ 1), PackError);
}

TEST(Pack, UnloadTakesItsAssetsAlongOnlyWhenAsked) {
  std::string bytes = WritePack(SampleEntries());
  for (bool withAssets : {false, true}) {
    SCOPED_TRACE(withAssets);
    auto pack = Pack::Parse(bytes, 0);
    auto asset = pack->LoadAsset("Assets/Table/CARDDATA.json", AssetKind::Text);
    // Compared as a difference, because the count spans all open packs and others may be open too.
    size_t open = Pack::OpenPackCount();
    pack->Unload(withAssets);
    EXPECT_EQ(asset->unloaded, withAssets);
    // Even an asset marked as unloaded keeps its bytes for whoever still holds it; the flag is
    // what changes.
    EXPECT_EQ(asset->bytes, R"([{"ID":1}])");
    EXPECT_EQ(Pack::OpenPackCount(), open - 1);
    EXPECT_EQ(pack->LoadAsset("Assets/Table/CARDDATA.json", AssetKind::Text), nullptr);
  }
}

TEST(Pack, ManifestListsDependencies) {
  PackManifest manifest;
  manifest.SetDependencies("b_ab", {"a_ab"});
  manifest.SetDependencies("a_ab", {});
  // The manifest travels as an ordinary entry, found by its fixed name and its own kind.
  std::string bytes = WritePack({{std::string(PackManifest::kAssetName), AssetKind::Manifest, manifest.ToJson()}});
  auto read = Pack::Parse(bytes, 0)->LoadManifest();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetAllDependencies("b_ab"), std::vector<std::string>{"a_ab"});
  // A pack without dependencies gives an empty list, so HasPack is what tells it apart from an
  // unknown one.
  EXPECT_TRUE(read->GetAllDependencies("a_ab").empty());
  EXPECT_FALSE(read->HasPack("c_ab"));
  // In turn: a root that is no object, no "packs", a dependency list that is a string, a list
  // holding a number, and JSON that is cut off. Each must surface as PackError and not as some
  // other exception.
  for (const char* bad : {"[]", "{}", R"({"packs":{"a":"b"}})", R"({"packs":{"a":[1]}})", "{"})
    EXPECT_THROW(PackManifest::FromJson(bad), PackError) << bad;
}

TEST(Pack, AsyncOpenReportsRisingProgressOverFrames) {
  TestWorld world;
  // Large enough to be read over several frames.
  std::vector<PackEntry> entries = {{"Assets/Bundles/big.bytes", AssetKind::Text, std::string(700 * 1024, 'x')}};
  std::string bytes = WritePack(entries);
  auto file = world.DataFolder() / "big_ab";
  ASSERT_TRUE(io::WriteFileAtomic(file, bytes));
  auto op = LoadFromFileAsync(file, PackCrc(bytes));
  std::vector<float> seen;
  // The limit of 100 frames keeps a load that never finishes from hanging the test; the assertion
  // after the loop then fails.
  while (!op->isDone && seen.size() < 100) {
    // Recorded before the step, so the last entry is from a frame in which the load was still
    // running. That is why it must be below 1.
    seen.push_back(op->progress);
    world.Step();
  }
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(op->pack);
  EXPECT_TRUE(op->succeeded);
  EXPECT_EQ(op->progress, 1);
  EXPECT_GT(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.back(), 1);

  auto missing = LoadFromFileAsync(world.DataFolder() / "nothing", 0);
  // A missing file is reported as done straight away, with no frame stepped.
  EXPECT_TRUE(missing->isDone);
  EXPECT_FALSE(missing->pack);

  auto wrong = LoadFromFileAsync(file, PackCrc(bytes) + 1);
  // A wrong CRC, unlike a missing file, takes frames to show up; the operation then ends without a
  // pack.
  EXPECT_TRUE(world.RunUntil([&] { return wrong->isDone; }, 5));
  EXPECT_FALSE(wrong->pack);
  EXPECT_FALSE(wrong->succeeded);
}

// At namespace scope because the scene's builder captures nothing. The test resets it, as the
// value would otherwise carry over when the test is repeated in one process.
int gBuilt = 0;
REGISTER_SCENE("PackTestScene", [](Scene&) { ++gBuilt; });

TEST(Pack, SceneNamedInAPackLoadsOnlyWhileThePackIsLoaded) {
  TestWorld world;
  gBuilt = 0;
  std::string bytes = WritePack({{"Assets/Bundles/Scene/PackTestScene.scene", AssetKind::Scene, "PackTestScene"}});
  auto pack = Pack::Parse(bytes, 0);
  EXPECT_TRUE(world.LoadScene("PackTestScene"));
  pack->Unload(true);
  EXPECT_FALSE(world.LoadScene("PackTestScene"));
  // The name stays tied to packs after the unload, so it is refused, while a name that no pack
  // ever listed counts as available.
  EXPECT_FALSE(SceneAvailable("PackTestScene"));
  auto again = Pack::Parse(bytes, 0);
  EXPECT_TRUE(world.LoadScene("PackTestScene"));
  // Three loads were tried, and the refused one in the middle must not have run the builder.
  EXPECT_EQ(gBuilt, 2);
  EXPECT_TRUE(SceneAvailable("SomeSceneNoPackNames"));
}

}  // namespace
}  // namespace engine::assets
