#pragma once
// Text helpers of the whole client: composite formatting ("{0}", "{1,-5}", "{0:#,0}", "{3:D4}"),
// joining, thousands separators and path separators.
//
// Format texts often come from the string table, so a bad placeholder (an index beyond the
// values given, or one that does not parse) is written as it stands and logged, never read out
// of bounds. Formatting builds in a per-thread buffer that is reused from call to call; the
// returned text is the caller's own.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavoril {

// One value given to Format: an integer, a real, a flag, a text, or nothing (empty text).
class FormatValue {
 public:
  enum class Kind { Null, Signed, Unsigned, Real32, Real64, Flag, Text };

  FormatValue(std::nullptr_t) {}
  FormatValue(std::nullopt_t) {}
  FormatValue(bool b) : kind_(Kind::Flag), signed_(b) {}
  template <typename I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && std::is_signed_v<I>) FormatValue(I i)
      : kind_(Kind::Signed), signed_(i) {}
  template <typename I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && std::is_unsigned_v<I>) FormatValue(I i)
      : kind_(Kind::Unsigned), unsigned_(i) {}
  FormatValue(float f) : kind_(Kind::Real32), real_(f) {}
  FormatValue(double d) : kind_(Kind::Real64), real_(d) {}
  FormatValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatValue(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FormatValue(const char* text) : kind_(text ? Kind::Text : Kind::Null), text_(text ? text : "") {}
  template <typename T>
  FormatValue(const std::optional<T>& value)
      : FormatValue(value ? FormatValue(*value) : FormatValue(nullptr)) {}

  Kind kind() const { return kind_; }
  int64_t Signed() const { return signed_; }
  uint64_t Unsigned() const { return unsigned_; }
  double Real() const { return real_; }
  std::string_view Text() const { return text_; }

 private:
  Kind kind_ = Kind::Null;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  double real_ = 0;
  std::string_view text_;
};

class StringUtil {
 public:
  template <typename... Values>
  requires(sizeof...(Values) >= 1 && sizeof...(Values) <= 5) static std::string
      Format(std::string_view format, const Values&... values) {
    const FormatValue list[] = {FormatValue(values)...};
    return FormatList(format, list);
  }

  // The text forms of a and b, joined.
  static std::string Append(const FormatValue& a, const FormatValue& b);

  // n with thousands separators ("{0:#,0}"): 1006000 gives "1,006,000", -1000 "-1,000".
  static std::string Goods(int64_t n);

  // Every "\" becomes "/", then every non-overlapping "//" becomes "/" (so "///" gives "//").
  static std::string ChangePathDelimeter(std::string_view path);

  // The engine of Format, for any number of values.
  static std::string FormatList(std::string_view format, std::span<const FormatValue> values);
};

}  // namespace tavoril
