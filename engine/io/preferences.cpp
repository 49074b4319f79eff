/*
 * Loads a JSON file into a map once, serves reads and writes from that map, and writes the whole
 * map back on Save. On disk the values sit in three sections named int, float and string; Parse
 * merges them into one map of variants, and Serialize sorts them out again by the type held.
 * Accepted sets and deletions that remove something raise dirty_, which a successful Save clears
 * and which Flush, also run by the destructor, consults.
 */
#include "engine/io/preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine::io {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

Preferences::~Preferences() { Flush(); }

void Preferences::Load() {
  auto text = ReadFile(file_);
  if (!text) return;
  std::vector<std::string> unreadable;
  try {
    // Loading leaves dirty_ false, so members that were left out stay in the file until the next
    // Save rewrites it.
    values_ = Parse(*text, &unreadable);
  } catch (const std::exception& e) {
    auto aside = file_;
    aside += ".corrupt";
    // Looks for a free name so that files set aside earlier survive: .corrupt, then .corrupt1,
    // .corrupt2 and so on.
    for (int n = 1; std::filesystem::exists(aside); ++n) {
      aside = file_;
      aside += ".corrupt" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    log::Warn("preferences file {} could not be read ({}); kept as {}, defaults apply", file_.filename().string(),
              e.what(), aside.filename().string());
    values_.clear();
    return;
  }
  // Key names only: a value may be a credential.
  for (auto& what : unreadable)
    log::Warn("preferences file {}: {} could not be read and is left out", file_.filename().string(), what);
}

std::map<std::string, Preferences::Value> Preferences::Parse(const std::string& text,
                                                             std::vector<std::string>* unreadable) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("not an object");
  std::map<std::string, Value> values;
  auto leaveOut = [&](std::string what) {
    if (unreadable) unreadable->push_back(std::move(what));
  };
  // `take` gives the value, or none when the member is not one of the section's kind.
  auto section = [&](const char* name, auto&& take) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_object()) return leaveOut(std::string("section ") + name);
    for (auto& [k, v] : it->items()) {
      if (auto value = take(v))
        values[k] = std::move(*value);
      else
        leaveOut(std::string(name) + " " + k);
    }
  };
  // The sections share one key space and are read in this order, so a key present in several keeps
  // its last readable value: with "a" in both int and string, the string wins.
  section("int", [](const nlohmann::json& v) -> std::optional<Value> {
    // Unsigned and signed numbers are read apart, so a value above the int64_t range is not
    // wrapped before the range check. 3000000000 is left out, and so is 2.0, which the parser
    // holds as a float.
    if (v.is_number_unsigned()) {
      if (auto n = v.get<uint64_t>(); std::in_range<int>(n)) return static_cast<int>(n);
    } else if (v.is_number_integer()) {
      if (auto n = v.get<int64_t>(); std::in_range<int>(n)) return static_cast<int>(n);
    }
    return std::nullopt;
  });
  section("float", [](const nlohmann::json& v) -> std::optional<Value> {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // The negated comparison also rejects NaN. 1e39 is finite as a double but past the float
    // range, so it is left out; a whole number such as 2 is accepted.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
  });
  section("string", [](const nlohmann::json& v) -> std::optional<Value> {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
  });
  return values;
}

std::string Preferences::Serialize(const std::map<std::string, Value>& values) {
  nlohmann::json doc = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
  for (auto& [k, v] : values) {
    if (auto* i = std::get_if<int>(&v)) doc["int"][k] = *i;
    if (auto* f = std::get_if<float>(&v)) doc["float"][k] = *f;
    if (auto* s = std::get_if<std::string>(&v)) doc["string"][k] = *s;
  }
  return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A key that holds another type gives the default, without conversion: after SetFloat("x", 1),
  // GetInt("x", 7) returns 7.
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void Preferences::SetFloat(const std::string& key, float value) {
  // JSON has no such number: written, it would come back as null.
  if (!std::isfinite(value)) {
    log::Warn("preference {} not set: {} is not a finite number", key, value);
    return;
  }
  values_[key] = value;
  dirty_ = true;
}
void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }
// Removing an absent key leaves dirty_ as it was, so it causes no write on Flush.
void Preferences::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
void Preferences::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
}
std::vector<std::string> Preferences::Keys() const {
  std::vector<std::string> keys;
  for (auto& [k, _] : values_) keys.push_back(k);
  return keys;
}

bool Preferences::Save() {
  // A failed write leaves dirty_ as it was, so unsaved changes are tried again by the next Flush.
  if (!WriteFileAtomic(file_, Serialize(values_))) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine::io
