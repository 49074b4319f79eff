#pragma once
// What the generated table readers use: one row object of a table text, read member by member
// with simdjson On Demand straight into the row's fields.
#include <simdjson.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/table_store.h"
#include "engine/io/member_match.h"

namespace tavoril::TBL::detail {

using JsonValue = simdjson::ondemand::value;

struct SkippedMembers {
  size_t count = 0;
  std::string first;
};

class RowSource {
 public:
  RowSource(simdjson::ondemand::object& object, std::string_view table, size_t index, bool lenient,
            SkippedMembers& skipped)
      : object_(object), table_(table), index_(index), lenient_(lenient), skipped_(skipped) {}

  // Calls `onField(fieldIndex, value)` for each member that names one of `names` (an exact match,
  // else one ignoring letter case); other members are passed over. Members usually come in field
  // order, so the field after the last one matched is tried first.
  template <size_t N, typename OnField>
  void ForEachField(const std::array<std::string_view, N>& names, OnField&& onField) {
    size_t next = 0;
    for (auto member : object_) {
      simdjson::ondemand::field field;
      if (auto error = std::move(member).get(field)) Fatal(error);
      std::string_view key;
      if (auto error = field.unescaped_key().get(key)) Fatal(error);
      std::optional<size_t> index;
      if (next < N && names[next] == key)
        index = next;
      else
        index = engine::io::MatchMember(names, key);
      if (!index) continue;
      onField(*index, field.value());
      next = *index + 1;
    }
  }

  // Each returns true when the member held a value (anything but null) and it was stored.
  bool Read(JsonValue& value, int32_t& out, std::string_view field);
  bool Read(JsonValue& value, float& out, std::string_view field);
  bool Read(JsonValue& value, bool& out, std::string_view field);
  bool Read(JsonValue& value, std::string& out, std::string_view field);
  bool Read(JsonValue& value, std::optional<std::vector<int32_t>>& out, std::string_view field);
  template <typename E>
  requires std::is_enum_v<E>
  bool Read(JsonValue& value, E& out, std::string_view field) {
    int32_t raw = 0;
    if (!Read(value, raw, field)) return false;
    out = static_cast<E>(raw);
    return true;
  }

 private:
  simdjson::ondemand::json_type TypeOf(JsonValue& value);
  void ConsumeNull(JsonValue& value);  // a value whose type reads as null
  std::optional<int32_t> Int32Of(JsonValue& value, std::string_view field);
  // A value of the wrong type: skipped when lenient, else the text fails.
  void MemberError(std::string_view field, std::string_view what);
  [[noreturn]] void Fatal(simdjson::error_code error);

  simdjson::ondemand::object& object_;
  std::string_view table_;
  size_t index_;
  bool lenient_;
  SkippedMembers& skipped_;
};

}  // namespace tavoril::TBL::detail
