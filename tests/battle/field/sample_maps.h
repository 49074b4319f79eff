#pragma once
// The sample data's battle maps, loaded in place of a test's own.
#include "data/tbl.h"
#include "testing/sample_data.h"

namespace tavoril {

inline void LoadSampleBattleMaps() {
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(sample::TableText("BATTLEMAPCOMMONDATA"));
}

}  // namespace tavoril
