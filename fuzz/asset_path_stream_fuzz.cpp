// Asset path database streams from downloaded packs: any bytes either read or raise
// AssetStreamError, never crash; what was read, written again, reads back equal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/assets/asset_load_data_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavoril;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  AssetLoadData read;
  try {
    read = ReadAssetLoadData(bytes);
  } catch (const AssetStreamError&) {
    return 0;
  }
  try {
    AssetLoadData again = ReadAssetLoadData(WriteAssetLoadData(read));
    if (again.AssetPathDataList.size() != read.AssetPathDataList.size()) __builtin_trap();
    for (size_t i = 0; i < read.AssetPathDataList.size(); ++i) {
      const auto &a = read.AssetPathDataList[i], &b = again.AssetPathDataList[i];
      if (a.FullPathWithExt != b.FullPathWithExt || a._PerfectBundleName != b._PerfectBundleName ||
          a.RootPathIDX != b.RootPathIDX || a.BundlePathLen != b.BundlePathLen || a._ExtIDX != b._ExtIDX)
        __builtin_trap();
    }
    // Keys and pack names of whatever was read are computed without fault.
    QZ_AssetDatabase db;
    db.BuildDatabase(read);
    for (auto& [key, multi] : db.PathKeyDic)
      for (AssetPathData* d : multi.PathDatas) {
        d->BundleName();
        d->AssetTypeExt();
      }
  } catch (const AssetStreamError&) {
    __builtin_trap();
  }
  return 0;
}
