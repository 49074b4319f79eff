#pragma once
// What the screen and widget tests share.
#include <string_view>

namespace tavoril::testing_support {

// Replaces a static table's rows with those of `json`.
template <typename Table>
void Load(std::string_view json) {
  Table::Clear();
  Table::LoadFromJson(json);
}

}  // namespace tavoril::testing_support
