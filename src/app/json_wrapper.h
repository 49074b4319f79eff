#pragma once
// The one JSON reader and writer of the client's small documents (address configuration, patch
// header, template names). A type lists its fields once:
//
//   struct AddressConfig {
//     std::string ServiceName;
//     int PacketVersion = 0;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(JsonField("ServiceName", &AddressConfig::ServiceName),
//                              JsonField("PacketVersion", &AddressConfig::PacketVersion));
//     }
//   };
//
// Members find fields by exact name, else ignoring letter case; unknown members are ignored;
// absent members keep the constructor's values. A release build fails the whole read on any
// error (JsonError); a development build records the error, skips the member and goes on.
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/type_name.h"
#include "engine/io/member_match.h"

namespace tavoril {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename C, typename M>
struct JsonFieldDesc {
  std::string_view name;
  M C::*member;
  using Type = M;
};
template <typename C, typename M>
constexpr JsonFieldDesc<C, M> JsonField(std::string_view name, M C::*member) {
  return {name, member};
}

template <typename T>
concept JsonMapped = requires { T::JsonFields(); };

class JsonWrapper {
 public:
  template <typename T>
  static T FromJson(std::string_view text);
  template <typename T>
  static std::string ToJson(const T& value, bool indented = false);
  // A null value gives the empty text.
  template <typename T>
  static std::string ToJson(const T* value, bool indented = false) {
    return value ? ToJson(*value, indented) : std::string();
  }

  // The reading rules are fixed in the readers themselves: no shared settings to make.
  static void InitOnce() {}
  // The error mode; a development build of the client starts lenient.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool development);
  // The last error a development build recorded.
  static const std::string& ErrorLog() { return mLog; }

  // Runs for each error of a member: throws in a release build, records in a development one.
  static void ErrorHandler(std::string_view originalObject, std::string_view member, std::string_view message);

 private:
  static inline std::string mLog;
};

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

[[noreturn]] void Fail(const std::string& message);
std::string Describe(const nlohmann::json& value);

template <typename T>
void Read(const nlohmann::json& in, T& out);

// A JSON number as an integer member: it must be whole and inside T's range, however written
// (1000, 1e3, 1000.0); anything else is a member error, never a wrapped or saturated value.
template <typename T>
T ToInteger(const nlohmann::json& in) {
  if (in.is_number_unsigned()) {
    if (auto v = in.get<uint64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
  } else if (in.is_number_integer()) {
    if (auto v = in.get<int64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
  } else if (in.is_number_float()) {
    const double d = in.get<double>();
    if (d != std::trunc(d)) Fail("expected a whole number, found " + in.dump());
    // T's range is [min, 2^digits): both ends are exact as doubles, unlike max itself.
    constexpr double kMin = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kEnd = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (d >= kMin && d < kEnd) return static_cast<T>(d);
  } else {
    Fail("expected an integer, found " + Describe(in));
  }
  Fail("integer out of range: " + in.dump());
}

// A JSON number as a real member; one beyond T's finite range is a member error, not infinity.
template <typename T>
T ToReal(const nlohmann::json& in) {
  if (!in.is_number()) Fail("expected a number, found " + Describe(in));
  const double d = in.get<double>();
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) Fail("number out of range: " + in.dump());
  return static_cast<T>(d);
}

template <JsonMapped T>
void ReadObject(const nlohmann::json& in, T& out) {
  if (!in.is_object()) Fail("expected an object for " + TypeTitle(typeid(T)) + ", found " + Describe(in));
  constexpr auto fields = T::JsonFields();
  constexpr size_t count = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
  constexpr auto names = std::apply([](auto... f) { return std::array<std::string_view, count>{f.name...}; }, fields);
  for (auto it = in.begin(); it != in.end(); ++it) {
    auto index = engine::io::MatchMember(names, it.key());
    if (!index) continue;
    try {
      [&]<size_t... I>(std::index_sequence<I...>) {
        ((I == *index ? (Read(it.value(), out.*(std::get<I>(fields).member)), 0) : 0), ...);
      }(std::make_index_sequence<count>{});
    } catch (const JsonError& e) {
      JsonWrapper::ErrorHandler(TypeTitle(typeid(T)), it.key(), e.what());
    }
  }
}

template <typename T>
void Read(const nlohmann::json& in, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (in.is_boolean())
      out = in.get<bool>();
    else if (in.is_number_integer())
      out = in.get<int64_t>() != 0;
    else
      Fail("expected a boolean, found " + Describe(in));
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Read(in, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    out = ToInteger<T>(in);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = ToReal<T>(in);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (in.is_string())
      out = in.get<std::string>();
    else if (in.is_null())
      out.clear();
    else if (in.is_number() || in.is_boolean())
      out = in.dump();
    else
      Fail("expected a text, found " + Describe(in));
  } else if constexpr (IsOptional<T>::value) {
    if (in.is_null()) {
      out.reset();
    } else {
      typename T::value_type v{};
      Read(in, v);
      out = std::move(v);
    }
  } else if constexpr (IsVector<T>::value) {
    if (in.is_null()) {
      out.clear();
      return;
    }
    if (!in.is_array()) Fail("expected an array, found " + Describe(in));
    T list;
    list.reserve(in.size());
    for (auto& item : in) Read(item, list.emplace_back());
    out = std::move(list);
  } else if constexpr (IsStringMap<T>::value) {
    if (!in.is_object()) Fail("expected an object, found " + Describe(in));
    T map;
    for (auto it = in.begin(); it != in.end(); ++it) Read(it.value(), map[it.key()]);
    out = std::move(map);
  } else if constexpr (JsonMapped<T>) {
    ReadObject(in, out);
  } else {
    static_assert(JsonMapped<T>, "type has no JsonFields");
  }
}

template <typename T>
nlohmann::json Write(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : nlohmann::json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& item : value) out.push_back(Write(item));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, v] : value) out[k] = Write(v);
    return out;
  } else {
    static_assert(JsonMapped<T>, "type has no JsonFields");
    nlohmann::json out = nlohmann::json::object();
    std::apply([&](auto... f) { ((out[std::string(f.name)] = Write(value.*(f.member))), ...); }, T::JsonFields());
    return out;
  }
}

nlohmann::json Parse(std::string_view text);

}  // namespace json_detail

template <typename T>
T JsonWrapper::FromJson(std::string_view text) {
  nlohmann::json doc = json_detail::Parse(text);
  T value{};
  json_detail::Read(doc, value);
  return value;
}

template <typename T>
std::string JsonWrapper::ToJson(const T& value, bool indented) {
  return json_detail::Write(value).dump(indented ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tavoril
