#pragma once
// What the generated table readers use: one row object of a table text, read member by member
// with simdjson On Demand straight into the row's fields.
#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/table_store.h"
#include "engine/io/member_match.h"

namespace tavoril::TBL::detail {

using JsonValue = simdjson::ondemand::value;

// What the rows of one text share while it loads.
struct LoadState {
  SkippedMembers skipped;     // in development mode
  RowArena& arena;            // the texts and lists of the rows
  const simdjson::ondemand::parser& parser;  // unescapes texts straight into the arena
};

class RowSource {
 public:
  RowSource(simdjson::ondemand::object& object, std::string_view table, size_t index, bool lenient,
            LoadState& state)
      : object_(object), table_(table), index_(index), lenient_(lenient), state_(state) {}

  // Calls `onField(fieldIndex, value)` for each member that names one of `names` (an exact match,
  // else one ignoring letter case); other members are passed over. Members usually come in field
  // order, so the field after the last one matched is tried first.
  template <size_t N, typename OnField>
  void ForEachField(const std::array<std::string_view, N>& names, OnField&& onField) {
    size_t next = 0;
    for (auto member : object_) {
      if (auto error = member.error()) Fatal(error);
      // Read in place: moving it out of its result reloads, in one wide load, what narrower
      // stores have just written, and that stalls on every member.
      simdjson::ondemand::field&& field = std::move(member).value_unsafe();
      std::optional<size_t> index;
      // The raw key equals the expected name only when it is that name unescaped. Else a raw key
      // without escapes is the name itself; only one with escapes needs unescaping.
      const simdjson::ondemand::raw_json_string raw = field.key();
      if (next < N && RawKeyIs(raw, names[next])) {
        index = next;
      } else {
        std::string_view key = RawKey(raw);
        if (key.data()[key.size()] == '\\') {
          if (auto error = field.unescaped_key().get(key)) Fatal(error);
        }
        index = engine::io::MatchMember(names, key);
      }
      if (!index) continue;
      onField(*index, field.value());
      next = *index + 1;
    }
  }

  // Each returns true when the member held a value (anything but null) and it was stored. The
  // value of the field's own type is read here, inline; the rest goes to ReadOther.
  bool Read(JsonValue& value, int32_t& out, std::string_view field) {
    int64_t n = 0;
    if (value.get_int64().get(n) != simdjson::SUCCESS) return ReadOther(value, out, field);
    if (n < INT32_MIN || n > INT32_MAX) {
      MemberError(field, "integer out of the 32-bit range");
      return false;
    }
    out = static_cast<int32_t>(n);
    return true;
  }
  bool Read(JsonValue& value, float& out, std::string_view field) {
    double d = 0;
    if (value.get_double().get(d) != simdjson::SUCCESS) {
      MemberError(field, "expected a number");
      return false;
    }
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
      MemberError(field, "number out of the float range");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  bool Read(JsonValue& value, bool& out, std::string_view field) {
    bool b = false;
    if (value.get_bool().get(b) != simdjson::SUCCESS) return ReadOther(value, out, field);
    out = b;
    return true;
  }
  // A text is unescaped straight into the arena, not into the parser's buffer and then copied.
  // Its raw token (quotes and what spacing follows) bounds the unescaped length.
  bool Read(JsonValue& value, Text& out, std::string_view field) {
    const std::string_view token = value.raw_json_token();
    simdjson::ondemand::raw_json_string raw;
    if (token.empty() || token[0] != '"' || value.get_raw_json_string().get(raw) != simdjson::SUCCESS)
      return ReadOther(value, out, field);
    auto* at = reinterpret_cast<uint8_t*>(state_.arena.Room(token.size() + simdjson::SIMDJSON_PADDING));
    std::string_view text;
    if (auto error = state_.parser.unescape(raw, at).get(text)) Fatal(error);
    out = state_.arena.TakeText(text.size());
    return true;
  }
  bool Read(JsonValue& value, IntList& out, std::string_view field);
  template <typename E>
  requires std::is_enum_v<E>
  bool Read(JsonValue& value, E& out, std::string_view field) {
    int32_t raw = 0;
    if (!Read(value, raw, field)) return false;
    out = static_cast<E>(raw);
    return true;
  }

 private:
  // Whether the raw key is `name` as it stands, compared inline: field names are short, and a
  // call per member costs more than the comparison.
  static bool RawKeyIs(simdjson::ondemand::raw_json_string raw, std::string_view name) {
    const char* key = raw.raw();
    const size_t n = name.size();
    if (key[n] != '"') return false;  // a longer or shorter key; the bytes before it are the key's
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t a, b;
      std::memcpy(&a, key + i, 8);
      std::memcpy(&b, name.data() + i, 8);
      if (a != b) return false;
    }
    for (; i < n; ++i)
      if (key[i] != name[i]) return false;
    return true;
  }
  // The raw key up to its closing quote or its first escape, whichever comes first.
  static std::string_view RawKey(simdjson::ondemand::raw_json_string raw) {
    const char* begin = raw.raw();
    const char* end = begin;
    while (*end != '"' && *end != '\\') ++end;
    return {begin, static_cast<size_t>(end - begin)};
  }
  bool ReadOther(JsonValue& value, int32_t& out, std::string_view field);
  bool ReadOther(JsonValue& value, bool& out, std::string_view field);
  bool ReadOther(JsonValue& value, Text& out, std::string_view field);
  simdjson::ondemand::json_type TypeOf(JsonValue& value);
  void ConsumeNull(JsonValue& value);  // a value whose type reads as null
  // A value of the wrong type: skipped when lenient, else the text fails.
  void MemberError(std::string_view field, std::string_view what);
  [[noreturn]] void Fatal(simdjson::error_code error);

  simdjson::ondemand::object& object_;
  std::string_view table_;
  size_t index_;
  bool lenient_;
  LoadState& state_;
};

}  // namespace tavoril::TBL::detail
