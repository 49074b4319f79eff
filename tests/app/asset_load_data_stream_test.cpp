/*
 * Sends AssetLoadData through WriteAssetLoadData and ReadAssetLoadData and checks that sound
 * streams come back equal while damaged ones raise AssetStreamError. Entries builds the same list
 * for the same count, and ExpectSame compares two lists field by field. The refusal tests start
 * from bytes the writer made, so what is refused is the deliberate change and not a badly built
 * sample.
 */
#include "app/assets/asset_load_data_stream.h"

#include <gtest/gtest.h>

namespace tavoril {
namespace {

AssetLoadData Entries(int n) {
  AssetLoadData data;
  for (int i = 0; i < n; ++i) {
    AssetPathData d;
    d.RootPathIDX = i % 2;
    d.FullPathWithExt = i % 2 ? "Assets/Bundles/UI/Screen" + std::to_string(i) + ".prefab"
                              : "Assets/Table/T" + std::to_string(i) + ".json";
    // The length ends right after the folder: "Assets/Bundles/UI" has 17 characters,
    // "Assets/Table" has 12.
    d.BundlePathLen = i % 2 ? 17 : 12;
    d._ExtIDX = i % 3 ? -1 : 1;
    // Every third entry has a stored pack name, all the same text, so it is shared by reference.
    if (i % 3 == 0) d._PerfectBundleName = "assets/bundles/ui_ab";
    data.AssetPathDataList.push_back(d);
  }
  return data;
}

void ExpectSame(const AssetLoadData& a, const AssetLoadData& b) {
  // A size mismatch leaves this helper here, before the loop could index past the end of the
  // shorter list.
  ASSERT_EQ(a.AssetPathDataList.size(), b.AssetPathDataList.size());
  for (size_t i = 0; i < a.AssetPathDataList.size(); ++i) {
    const auto &x = a.AssetPathDataList[i], &y = b.AssetPathDataList[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(x.RootPathIDX, y.RootPathIDX);
    EXPECT_EQ(x.BundlePathLen, y.BundlePathLen);
    EXPECT_EQ(x.FullPathWithExt, y.FullPathWithExt);
    EXPECT_EQ(x._ExtIDX, y._ExtIDX);
    EXPECT_EQ(x._PerfectBundleName, y._PerfectBundleName);
  }
}

TEST(AssetLoadDataStream, WrittenStreamReadsBack) {
  // 600 entries leave more than 255 null slots after the list, a run of the long null record.
  for (int n : {0, 1, 5, 600}) {
    SCOPED_TRACE(n);
    AssetLoadData data = Entries(n);
    ExpectSame(ReadAssetLoadData(WriteAssetLoadData(data)), data);
  }
}

TEST(AssetLoadDataStream, EveryCutShortStreamRaises) {
  std::string bytes = WriteAssetLoadData(Entries(4));
  // Starts with the empty stream and stops one byte short of the full one, which has to stay
  // readable.
  for (size_t len = 0; len < bytes.size(); ++len) {
    SCOPED_TRACE(len);
    EXPECT_THROW(ReadAssetLoadData(std::string_view(bytes).substr(0, len)), AssetStreamError);
  }
  EXPECT_THROW(ReadAssetLoadData(bytes + '\0'), AssetStreamError);
}

TEST(AssetLoadDataStream, RefusesRootsAndRecordsItDoesNotKnow) {
  std::string good = WriteAssetLoadData(Entries(2));
  // The replacements used below are as long as the text they replace, so no later byte moves and
  // just the named spot differs.
  auto patched = [&](std::string_view from, std::string_view to) {
    std::string b = good;
    auto at = b.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    b.replace(at, from.size(), to);
    return b;
  };
  // The member count of the root record, set beyond every byte left.
  std::string hugeCount = good;
  auto countAt = good.find("AssetLoadData") + 13;
  // Four bytes of 0x7f give 0x7f7f7f7f in either byte order: a large positive count, not a
  // negative one.
  for (int i = 0; i < 4; ++i) hugeCount[countAt + static_cast<size_t>(i)] = '\x7f';
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const auto& [name, bytes] : std::vector<Case>{
           {"root of another class", WriteAssetLoadData(Entries(2), "AssetPathData")},
           {"root of a class no database holds", WriteAssetLoadData(Entries(2), "System.Diagnostics.Process")},
           {"entry of another class", patched("\x0d" "AssetPathData\x05", "\x0d" "AssetPathDatb\x05")},
           {"member renamed", patched("_size", "_sizf")},
           {"huge member count", hugeCount},
           {"not a stream", "\x05" + good.substr(1)},
       }) {
    SCOPED_TRACE(name);
    EXPECT_THROW(ReadAssetLoadData(bytes), AssetStreamError);
  }
}

}  // namespace
}  // namespace tavoril
