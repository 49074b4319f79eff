#pragma once
// What the screen and widget tests share.
#include <string_view>

#include "app/assets/prefab_const_data.h"
#include "engine/io/files.h"
#include "testing/sample_data.h"

namespace tavoril::testing_support {

// The template names of the sample, as the table load leaves them.
inline void LoadSampleTemplateNames() {
  if (auto names = engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
    PrefabConstData::SetData(*names);
}

// Replaces a static table's rows with those of `json`.
template <typename Table>
void Load(std::string_view json) {
  Table::Clear();
  Table::LoadFromJson(json);
}

}  // namespace tavoril::testing_support
