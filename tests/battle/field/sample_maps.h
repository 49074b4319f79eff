#pragma once
// The sample data's battle maps, loaded in place of a test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/tbl.h"
#include "engine/io/files.h"

namespace tavoril {

inline void LoadSampleBattleMaps() {
  const char* source = std::getenv("TAVORIL_SOURCE_DIR");
  auto text = engine::io::ReadFile(std::filesystem::path(source ? source : ".") /
                                   "sample/tables/BATTLEMAPCOMMONDATA.json");
  ASSERT_TRUE(text);
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(*text);
}

}  // namespace tavoril
