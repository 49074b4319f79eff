// Table texts from the asset packs: any bytes either load or fail with the table's load error,
// never crash; a text that loads answers a look-up for every key it holds.
//
// The first byte picks the table (its low bits) and the JSON reader's error mode (its top bit);
// the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/json_wrapper.h"
#include "data/tbl.h"

namespace {

template <typename Table>
void LoadInto(std::string_view text) {
  Table::Clear();
  try {
    Table::LoadFromJson(text);
  } catch (const tavoril::TBL::TableLoadError& e) {
    if (e.Table() != Table::Name) __builtin_trap();
    Table::Clear();
    return;
  }
  for (const auto& row : Table::RowsRef()) {
    auto found = Table::FindById(Table::KeyOf(*row));
    if (!found || Table::KeyOf(*found) != Table::KeyOf(*row)) __builtin_trap();
  }
  Table::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tavoril::JsonWrapper::SetDevelopmentBuild((data[0] & 0x80) != 0);
  const int pick = (data[0] & 0x7F) % tavoril::TBL::kTableCount;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  int index = 0;
  tavoril::TBL::ForEachTable([&](auto table) {
    if (index++ == pick) LoadInto<typename decltype(table)::type>(text);
  });
  return 0;
}
