#include "data/table_reader.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "data/reader_mode.h"
#include "engine/core/log.h"

namespace tavoril::TBL {

namespace {
// Keys quoted in error texts come from data; keep the message short.
std::string Quoted(std::string_view text) {
  constexpr size_t kMax = 64;
  if (text.size() <= kMax) return fmt::format("\"{}\"", text);
  return fmt::format("\"{}...\"", text.substr(0, kMax));
}
}  // namespace

TableLoadError::TableLoadError(std::string_view table, const std::string& what)
    : std::runtime_error(fmt::format("{}: {}", table, what)), table_(table) {}

namespace detail {

using simdjson::ondemand::json_type;

void ThrowDuplicateKey(std::string_view table, int32_t key, size_t index) {
  throw TableLoadError(table, fmt::format("duplicate key {} at row {}", key, index));
}
void ThrowDuplicateKey(std::string_view table, std::string_view key, size_t index) {
  throw TableLoadError(table, fmt::format("duplicate key {} at row {}", Quoted(key), index));
}
void ThrowMissingKey(std::string_view table, size_t index) {
  throw TableLoadError(table, fmt::format("row {} has no key", index));
}

void RowSource::Fatal(simdjson::error_code error) {
  throw TableLoadError(table_, fmt::format("row {}: {}", index_, simdjson::error_message(error)));
}

void RowSource::MemberError(std::string_view field, std::string_view what) {
  std::string message = fmt::format("row {}, member {}: {}", index_, field, what);
  if (!lenient_) throw TableLoadError(table_, message);
  if (state_.skipped.count++ == 0) state_.skipped.first = std::move(message);
}

json_type RowSource::TypeOf(JsonValue& value) {
  json_type type;
  if (auto error = value.type().get(type)) Fatal(error);
  return type;
}

// The readers' slow paths: what else a value that is not of the field's own type may be.

void RowSource::ConsumeNull(JsonValue& value) {
  bool isNull = false;
  if (auto error = value.is_null().get(isNull)) Fatal(error);
  if (!isNull) Fatal(simdjson::N_ATOM_ERROR);
}

bool RowSource::ReadOther(JsonValue& value, int32_t& out, std::string_view field) {
  // A whole number written with a fraction or exponent (5.0, 1e3) still counts.
  double d = 0;
  if (TypeOf(value) != json_type::number || value.get_double().get(d) != simdjson::SUCCESS ||
      d != std::trunc(d)) {
    MemberError(field, "expected an integer");
    return false;
  }
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
    MemberError(field, "integer out of the 32-bit range");
    return false;
  }
  out = static_cast<int32_t>(d);
  return true;
}

bool RowSource::ReadOther(JsonValue& value, bool& out, std::string_view field) {
  int64_t n = 0;
  if (TypeOf(value) != json_type::number || value.get_int64().get(n) != simdjson::SUCCESS) {
    MemberError(field, "expected true, false or an integer");
    return false;
  }
  out = n != 0;  // an integer counts as its truth value
  return true;
}

bool RowSource::ReadOther(JsonValue& value, Text& out, std::string_view field) {
  switch (TypeOf(value)) {
    case json_type::null:
      ConsumeNull(value);
      out = Text();
      return false;
    case json_type::number:
    case json_type::boolean: {  // written as its JSON text
      std::string_view token = value.raw_json_token();
      while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.remove_suffix(1);
      out = state_.arena.MakeText(token);
      return true;
    }
    default:
      MemberError(field, "expected a string or null");
      return false;
  }
}

bool RowSource::Read(JsonValue& value, IntList& out, std::string_view field) {
  simdjson::ondemand::array array;
  if (value.get_array().get(array) == simdjson::SUCCESS) {
    // Written in place in the arena; a list longer than its room moves to a larger one.
    RowArena& arena = state_.arena;
    size_t room = 16, count = 0;
    int32_t* items = arena.ListRoom(room, 0);
    for (auto element : array) {
      if (auto error = element.error()) Fatal(error);
      JsonValue&& item = std::move(element).value_unsafe();  // in place, as the members are
      int32_t n = 0;
      if (!Read(item, n, field)) return false;  // the rest of the array is passed over with the member
      if (count == room) items = arena.ListRoom(room *= 2, count);
      items[count++] = n;
    }
    out = arena.TakeList(count);
    return true;
  }
  switch (TypeOf(value)) {
    case json_type::null:
      ConsumeNull(value);
      out.reset();
      return false;
    default:
      MemberError(field, "expected an array of integers or null");
      return false;
  }
}

namespace {

// What reading a text needs: a parser and room for a padded copy of the text. Both keep their
// buffers for the next text, whichever thread reads it, so a load on worker threads does not
// allocate them again each time.
struct Reader {
  simdjson::ondemand::parser parser;
  std::string padded;
};

class ReaderLease {
 public:
  ReaderLease() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) {
      reader_ = std::make_unique<Reader>();
    } else {
      reader_ = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  ~ReaderLease() {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(reader_));
  }
  Reader* operator->() const { return reader_.get(); }

 private:
  std::unique_ptr<Reader> reader_;
  static inline std::mutex mutex_;
  static inline std::vector<std::unique_ptr<Reader>> idle_;
};

}  // namespace

SkippedMembers ReadRowObjects(std::string_view json, std::string_view table, RowSink sink) {
  auto fail = [&](std::string_view what) { throw TableLoadError(table, std::string(what)); };
  auto failOn = [&](simdjson::error_code error) { fail(simdjson::error_message(error)); };

  ReaderLease reader;
  reader->padded.assign(json);
  reader->padded.append(simdjson::SIMDJSON_PADDING, '\0');
  simdjson::ondemand::document doc;
  if (auto error = reader->parser.iterate(reader->padded.data(), json.size(), reader->padded.size()).get(doc))
    failOn(error);
  json_type type;
  if (auto error = doc.type().get(type)) failOn(error);
  if (type == json_type::null) fail("the text is null, not an array of rows");
  if (type != json_type::array) fail("the text is not an array of rows");
  simdjson::ondemand::array rows;
  if (auto error = doc.get_array().get(rows)) failOn(error);

  const bool lenient = ReaderMode::IsDevelopmentBuild();
  LoadState state{{}, *sink.arena, reader->parser};
  size_t index = 0;
  for (auto element : rows) {
    if (auto error = element.error()) failOn(error);
    JsonValue&& value = std::move(element).value_unsafe();  // in place, as the members are
    json_type rowType;
    if (auto error = value.type().get(rowType)) failOn(error);
    if (rowType != json_type::object)
      fail(fmt::format("row {} is {}", index, rowType == json_type::null ? "null" : "not an object"));
    simdjson::ondemand::object object;
    if (auto error = value.get_object().get(object)) failOn(error);
    RowSource source(object, table, index, lenient, state);
    sink.consume(sink.context, source);
    ++index;
  }
  const char* rest = nullptr;
  if (doc.current_location().get(rest) == simdjson::SUCCESS) fail("content after the array of rows");
  return std::move(state.skipped);
}

void LogSkipped(std::string_view table, const SkippedMembers& skipped) {
  if (skipped.count > 0)
    engine::log::Warn("{}: skipped {} member(s) that failed to convert; first: {}", table, skipped.count,
                      skipped.first);
}

}  // namespace detail
}  // namespace tavoril::TBL
