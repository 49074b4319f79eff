#pragma once
// A full-size catalogue of static-table texts: about 20 MB shaped like the catalogue (every table,
// every field), made from the tables' own field lists with a fixed seed. One row in five departs
// from the plain shape the way authored texts may: members left out, members out of field order,
// null texts and lists, member names written with JSON escapes. Shared by the benchmarks.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/tbl.h"

namespace synthetic {

using tavoril::TBL::FieldType;

constexpr size_t kTargetBytes = 20u << 20;

struct TableText {
  std::string_view name;
  std::string text;
  std::span<const std::string_view> fieldNames;
  std::span<const FieldType> fieldTypes;
  tavoril::TBL::CatalogueStep step;
};

// How a row departs from the plain shape: one row in five, in turn.
enum class RowShape { Plain, Absent, Shuffled, Nulls, Escaped };

inline RowShape ShapeOf(std::mt19937& rng) {
  int n = std::uniform_int_distribution<int>(0, 19)(rng);
  return n < 16 ? RowShape::Plain : static_cast<RowShape>(n - 15);
}

// "\u00XX" for the name's first letter: the same name once unescaped.
inline std::string EscapedName(std::string_view name) {
  return fmt::format("\\u{:04X}{}", static_cast<unsigned char>(name[0]), name.substr(1));
}

// Values in the ranges the authored tables use: card-scale ids, short asset paths, Korean text.
template <typename Table>
std::string SyntheticText(size_t rows, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr size_t kFields = Table::FieldNames.size();
  std::string out = "[\n";
  for (size_t r = 0; r < rows; ++r) {
    const RowShape shape = ShapeOf(rng);
    std::array<size_t, kFields> order;
    std::iota(order.begin(), order.end(), 0);
    if (shape == RowShape::Shuffled) std::shuffle(order.begin() + 1, order.end(), rng);  // key first
    out += r ? ",\n {" : " {";
    bool firstMember = true;
    for (size_t f : order) {
      if (shape == RowShape::Absent && f != 0 && pick(0, 2) == 0) continue;
      out += firstMember ? "" : ", ";
      firstMember = false;
      const bool escaped = shape == RowShape::Escaped && pick(0, 2) == 0;
      fmt::format_to(std::back_inserter(out), "\"{}\": ",
                     escaped ? EscapedName(Table::FieldNames[f]) : std::string(Table::FieldNames[f]));
      // Only texts and lists take null; for the other types it is a conversion failure.
      const bool null = shape == RowShape::Nulls && f != 0 && pick(0, 1) == 0;
      switch (Table::FieldTypes[f]) {
        case FieldType::Int32:
          fmt::format_to(std::back_inserter(out), "{}",
                         f == 0 ? static_cast<int>(1000000 + r * 100) : pick(0, 5000));
          break;
        case FieldType::Enum:
          fmt::format_to(std::back_inserter(out), "{}", pick(0, 6));
          break;
        case FieldType::Real32:
          fmt::format_to(std::back_inserter(out), "{:.3f}", pick(0, 100000) / 1000.0);
          break;
        case FieldType::Flag:
          out += pick(0, 1) ? "true" : "false";
          break;
        case FieldType::Text:
          if (f == 0)
            fmt::format_to(std::back_inserter(out), "\"Text_Key_{}\"", r);
          else if (null)
            out += "null";
          else if (Table::Name == std::string_view("STRINGTABLEDATA"))
            out += "\"{0}번째 보상을 받을 수 있습니다. 카드를 확인하세요.\"";
          else
            fmt::format_to(std::back_inserter(out), "\"ImageResource/Card/CHR_{}_{}\"", pick(1000, 9999),
                           pick(1, 5));
          break;
        case FieldType::Int32List: {
          if (null) {
            out += "null";
            break;
          }
          out += '[';
          for (int i = 0, n = pick(0, 4); i < n; ++i)
            fmt::format_to(std::back_inserter(out), "{}{}", i ? ", " : "", pick(100, 99999));
          out += ']';
          break;
        }
      }
    }
    out += '}';
  }
  out += "\n]\n";
  return out;
}

// Calls make(table, text) for every table in catalogue order, with rows in proportion to its
// width, about kTargetBytes in all; `table` is ForEachTable's tag of the table type.
template <typename F>
void MakeTexts(F&& make) {
  std::mt19937 rng(20261227);
  size_t fields = 0;
  tavoril::TBL::ForEachTable([&](auto table) { fields += decltype(table)::type::FieldNames.size(); });
  const size_t rowsPerTable = kTargetBytes / (fields * 24);  // about 24 bytes a member
  tavoril::TBL::ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    make(table, SyntheticText<T>(rowsPerTable, rng));
  });
}

// Every table's text, made once.
inline const std::vector<TableText>& Catalogue() {
  static const std::vector<TableText> texts = [] {
    std::vector<TableText> out;
    MakeTexts([&](auto table, std::string text) {
      using T = typename decltype(table)::type;
      out.push_back({T::Name, std::move(text), T::FieldNames, T::FieldTypes, tavoril::TBL::CatalogueStep::Of<T>({})});
    });
    for (auto& t : out) t.step.text = t.text;
    return out;
  }();
  return texts;
}

}  // namespace synthetic
