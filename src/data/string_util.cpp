/*
 * Fills numbered placeholders in format texts, and tidies paths. FormatList scans the format,
 * ParsePlaceholder splits each placeholder, and Formatted turns its value into text: plainly, or
 * for a number with a specifier through a NumberPattern and Render. Integers and reals both become
 * decimal digit strings first, so Render pads, groups and trims them alike. A placeholder that
 * cannot be filled stays as written and is logged. FormatList and Append build in the thread's Sb,
 * so each clears it first and returns a copy.
 */
#include "data/string_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/core/log.h"

namespace tavoril {

namespace {

// The buffer every format call builds in: one per thread, so no two threads ever share it.
thread_local std::string Sb = [] {
  std::string buffer;
  buffer.reserve(256);
  return buffer;
}();

// Caps on widths (and precisions: three digits) read from format texts, which may come from data.
constexpr int kMaxAlignment = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// "é" takes one column of an alignment.
size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

void AppendPlain(std::string& out, const FormatValue& v) {
  using K = FormatValue::Kind;
  switch (v.kind()) {
    case K::Null:
      break;
    case K::Signed:
      fmt::format_to(std::back_inserter(out), "{}", v.Signed());
      break;
    case K::Unsigned:
      fmt::format_to(std::back_inserter(out), "{}", v.Unsigned());
      break;
    case K::Real32:
      // Back to float, so that the shortest digits are those of the 32-bit value: 0.1f gives
      // "0.1", not the longer digits of its double.
      fmt::format_to(std::back_inserter(out), "{}", static_cast<float>(v.Real()));
      break;
    case K::Real64:
      fmt::format_to(std::back_inserter(out), "{}", v.Real());
      break;
    case K::Flag:
      out += v.Signed() ? "True" : "False";
      break;
    case K::Text:
      out += v.Text();
      break;
  }
}

// A number as decimal digits, rounded half away from zero to `frac` decimals.
struct Digits {
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // exactly `frac` digits
};

Digits IntegerDigits(const FormatValue& v, int frac) {
  Digits d;
  uint64_t magnitude = v.Unsigned();
  if (v.kind() == FormatValue::Kind::Signed) {
    d.negative = v.Signed() < 0;
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude does not fit
    // a signed 64-bit integer.
    magnitude = d.negative ? 0 - static_cast<uint64_t>(v.Signed()) : static_cast<uint64_t>(v.Signed());
  }
  d.whole = fmt::format("{}", magnitude);
  d.fraction.assign(frac, '0');
  return d;
}

// Reals keep the significant digits of their type (7 for 32 bits, 15 for 64) before rounding,
// so 1.005 shows as 1.01 with two decimals.
Digits RealDigits(double value, int significant, int frac) {
  Digits d;
  d.negative = std::signbit(value);
  value = std::fabs(value);
  // Zero has no leading significant digit to place. Its sign may stay set here; Render drops it.
  if (value == 0) {
    d.whole = "0";
    d.fraction.assign(frac, '0');
    return d;
  }
  // For 1234.5 with 7 significant digits this is "1.234500e+03": the digits become "1234500" and
  // point becomes 4.
  std::string sci = fmt::format("{:.{}e}", value, significant - 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  int point = std::atoi(sci.c_str() + e + 1) + 1;  // digits in front of the decimal point
  // Values below 0.1 get zeros in front, so that one whole digit exists: 0.05 has digits "5000000"
  // and point -1, takes two zeros, and reads as "0" and "05" with two decimals.
  if (point < 1) {
    digits.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  size_t keep = static_cast<size_t>(point + frac);
  // Makes sure that digits[keep], the digit that decides the rounding, exists.
  if (digits.size() <= keep) digits.append(keep + 1 - digits.size(), '0');
  bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  // Carries leftwards through nines. 9.996 with two decimals keeps "999", which turns into "000"
  // with the carry left over; the '1' put in front below then gives "10" and "00".
  for (size_t i = keep; roundUp && i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      roundUp = false;
    }
  }
  if (roundUp) {
    digits.insert(digits.begin(), '1');
    ++point;
  }
  d.whole = digits.substr(0, static_cast<size_t>(point));
  d.fraction = digits.substr(static_cast<size_t>(point));
  return d;
}

// What Render needs to lay out a number. The defaults show at least one whole digit and no
// decimals.
struct NumberPattern {
  std::string prefix, suffix;
  int minWhole = 1;
  bool grouping = false;
  int minFraction = 0, maxFraction = 0;
  bool percent = false;
};

// A custom pattern of "0" (a digit always shown), "#" (a digit shown when significant), "."
// (the decimal point), "," between digits (thousands grouping) and "%" (times 100). Other
// characters before the first digit or after the last one are written as they stand.
NumberPattern ParseCustom(std::string_view pattern) {
  NumberPattern p;
  // With no "0" in the whole part, a zero there vanishes: "#.#" shows 0.5 as ".5".
  p.minWhole = 0;
  size_t first = pattern.find_first_of("0#"), last = pattern.find_last_of("0#");
  size_t point = pattern.find('.');
  if (first == std::string_view::npos) {
    p.prefix = pattern;
    return p;
  }
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%') p.percent = true;
    if (i < first && c != '.' && c != ',') p.prefix += c;
    if (i > last && c != '.' && c != ',') p.suffix += c;
  }
  // From the first "0" on, every digit place is compulsory: "#,##0" needs one whole digit, "0##"
  // three.
  bool zeroSeen = false;
  for (size_t i = first; i <= last && i < point; ++i) {
    if (pattern[i] == '0') zeroSeen = true;
    if ((pattern[i] == '0' || pattern[i] == '#') && zeroSeen) ++p.minWhole;
    // A comma groups only when another digit place follows it before the decimal point.
    if (pattern[i] == ',' && pattern.find_first_of("0#", i) < point) p.grouping = true;
  }
  if (point != std::string_view::npos) {
    for (size_t i = point + 1; i <= last && i < pattern.size(); ++i) {
      if (pattern[i] != '0' && pattern[i] != '#') continue;
      ++p.maxFraction;
      // The last "0" sets the minimum, so "0.0#" shows 1 as "1.0" and 1.25 as "1.25".
      if (pattern[i] == '0') p.minFraction = p.maxFraction;
    }
  }
  return p;
}

std::string Render(const FormatValue& v, const NumberPattern& p) {
  using K = FormatValue::Kind;
  Digits d;
  if (v.kind() == K::Real32 || v.kind() == K::Real64) {
    double value = v.Real();
    // These must leave before RealDigits, which expects an exponent in the formatted number. They
    // take no prefix or suffix.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Scaled before rounding, so the decimals asked for are those of the percentage: 0.125 under
    // "0.0%" gives "12.5%".
    d = RealDigits(p.percent ? value * 100 : value, v.kind() == K::Real32 ? 7 : 15, p.maxFraction);
  } else {
    d = IntegerDigits(v, p.maxFraction);
    // Appending zeros multiplies by 100 without any risk of integer overflow.
    if (p.percent && d.whole != "0") d.whole += "00";
  }
  // A whole part of zeros becomes empty here; only minWhole brings zeros back.
  std::string whole = d.whole.substr(std::min(d.whole.find_first_not_of('0'), d.whole.size()));
  if (static_cast<int>(whole.size()) < p.minWhole) whole.insert(0, p.minWhole - whole.size(), '0');
  // Works from the right, so an inserted comma never shifts a place still to come: 1234567 becomes
  // "1234,567", then "1,234,567". Padding zeros are already in and get grouped too.
  if (p.grouping)
    for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, 1, ',');
  std::string fraction = d.fraction;
  while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0') fraction.pop_back();
  // Tests the rounded digits, so -0.004 with two decimals shows as "0.00" without a sign. The sign
  // goes in front of the prefix.
  bool nonZero = (d.whole + d.fraction).find_first_not_of('0') != std::string::npos;
  std::string out = d.negative && nonZero ? "-" : "";
  out += p.prefix;
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  out += p.suffix;
  return out;
}

// The value under a format specifier, or none when the specifier does not apply to it.
std::optional<std::string> Formatted(const FormatValue& v, std::string_view spec) {
  using K = FormatValue::Kind;
  std::string out;
  bool numeric =
      v.kind() == K::Signed || v.kind() == K::Unsigned || v.kind() == K::Real32 || v.kind() == K::Real64;
  // Texts, flags and nulls ignore their specifier instead of failing on it.
  if (spec.empty() || !numeric) {
    AppendPlain(out, v);
    return out;
  }
  // A letter with an optional precision is a standard format; anything else is a pattern.
  bool standard = std::isalpha(static_cast<unsigned char>(spec[0]));
  for (size_t i = 1; standard && i < spec.size(); ++i) standard = IsDigit(spec[i]);
  if (!standard) return Render(v, ParseCustom(spec));

  if (spec.size() > 4) return std::nullopt;  // a precision beyond kMaxPrecision
  // -1 stands for no precision given, which differs from an explicit 0.
  int precision = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : -1;
  NumberPattern p;
  switch (spec[0]) {
    case 'D':
    case 'd':
      if (v.kind() == K::Real32 || v.kind() == K::Real64) return std::nullopt;
      // D pads with zeros: D5 shows -42 as "-00042".
      p.minWhole = std::max(precision, 1);
      return Render(v, p);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      // N is F with thousands grouping: 1234.5 gives "1,234.50" under N and "1234.50" under F.
      p.grouping = spec[0] == 'N' || spec[0] == 'n';
      p.minFraction = p.maxFraction = precision < 0 ? 2 : precision;
      return Render(v, p);
    case 'G':
    case 'g':
      if (precision >= 0) return std::nullopt;
      AppendPlain(out, v);
      return out;
    default:
      return std::nullopt;
  }
}

// A positive alignment pads on the left, a negative one on the right. spec is a view into the
// format text and must not outlive it.
struct Placeholder {
  size_t end = 0;  // one past the closing brace
  size_t index = 0;
  int alignment = 0;
  std::string_view spec;
};

// Reads "{index[,alignment][:format]}" starting at the opening brace.
std::optional<Placeholder> ParsePlaceholder(std::string_view f, size_t at) {
  Placeholder p;
  size_t i = at + 1;
  auto skipSpaces = [&] {
    while (i < f.size() && f[i] == ' ') ++i;
  };
  size_t start = i;
  while (i < f.size() && IsDigit(f[i]) && i - start < 6) p.index = p.index * 10 + (f[i++] - '0');
  // The loop above stops after six digits, so the index cannot overflow; a seventh digit refuses
  // the placeholder.
  if (i == start || (i < f.size() && IsDigit(f[i]))) return std::nullopt;
  skipSpaces();
  if (i < f.size() && f[i] == ',') {
    ++i;
    skipSpaces();
    bool left = i < f.size() && f[i] == '-';
    if (left) ++i;
    size_t digits = i;
    int width = 0;
    // Only the first digits count: a longer width is refused below, and must not overflow first.
    for (; i < f.size() && IsDigit(f[i]); ++i)
      if (i - digits < 5) width = width * 10 + (f[i] - '0');
    if (i == digits || i - digits > 4 || width > kMaxAlignment) return std::nullopt;
    p.alignment = left ? -width : width;
    skipSpaces();
  }
  if (i < f.size() && f[i] == ':') {
    // The specifier runs to the next brace, which must be a closing one; braces cannot be part of
    // it.
    size_t close = f.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || f[close] == '{') return std::nullopt;
    p.spec = f.substr(i + 1, close - i - 1);
    i = close;
  }
  if (i >= f.size() || f[i] != '}') return std::nullopt;
  p.end = i + 1;
  return p;
}

// The result is at most 80 bytes, the dots included, which keeps a long format from flooding the
// log.
std::string Shorten(std::string_view text) {
  return text.size() <= 80 ? std::string(text) : std::string(text.substr(0, 77)) + "...";
}

}  // namespace

std::string StringUtil::FormatList(std::string_view format, std::span<const FormatValue> values) {
  Sb.clear();
  std::string problem;
  // Keeps only the first problem, so a call logs at most one warning.
  auto note = [&](std::string what) {
    if (problem.empty()) problem = std::move(what);
  };
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    // Doubled braces are tested first, so that "{{0}}" gives "{0}" and is not taken for a
    // placeholder.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      Sb += c;
      i += 2;
      continue;
    }
    if (c == '}') {
      note(fmt::format("a lone '}}' at {}", i));
      Sb += c;
      ++i;
      continue;
    }
    if (c != '{') {
      Sb += c;
      ++i;
      continue;
    }
    auto p = ParsePlaceholder(format, i);
    if (!p) {
      note(fmt::format("a placeholder that does not parse at {}", i));
      // Only the brace is consumed; the characters after it are scanned again as ordinary text.
      Sb += c;
      ++i;
      continue;
    }
    std::string_view asWritten = format.substr(i, p->end - i);
    std::optional<std::string> text;
    // The index is checked before values is read; either failure leaves text unset.
    if (p->index >= values.size())
      note(fmt::format("{} names value {} of {}", asWritten, p->index, values.size()));
    else if (!(text = Formatted(values[p->index], p->spec)))
      note(fmt::format("{} does not apply to its value", asWritten));
    if (!text) {
      Sb += asWritten;
    } else {
      // Widths count code points, not bytes: 42 under "{0,5}" gets three spaces in front, under
      // "{0,-5}" three behind. Longer text is never cut.
      size_t width = static_cast<size_t>(std::abs(p->alignment)), length = CodePoints(*text);
      if (p->alignment > 0 && length < width) Sb.append(width - length, ' ');
      Sb += *text;
      if (p->alignment < 0 && length < width) Sb.append(width - length, ' ');
    }
    i = p->end;
  }
  if (!problem.empty()) engine::log::Warn("Format text \"{}\": {}", Shorten(format), problem);
  return Sb;
}

// A null adds nothing, so joining null and a text gives just the text.
std::string StringUtil::Append(const FormatValue& a, const FormatValue& b) {
  Sb.clear();
  AppendPlain(Sb, a);
  AppendPlain(Sb, b);
  return Sb;
}

// Groups by thousands with at least one digit: 1234567 gives "1,234,567" and 0 gives "0".
std::string StringUtil::Goods(int64_t n) {
  NumberPattern p;
  p.grouping = true;
  return Render(FormatValue(n), p);
}

std::string StringUtil::ChangePathDelimeter(std::string_view path) {
  // Backslashes turn first, so that a mixed pair is also seen as two slashes and merged below.
  std::string slashes(path);
  for (char& c : slashes)
    if (c == '\\') c = '/';
  std::string out;
  out.reserve(slashes.size());
  for (size_t i = 0; i < slashes.size(); ++i) {
    out += slashes[i];
    if (slashes[i] == '/' && i + 1 < slashes.size() && slashes[i + 1] == '/') ++i;
  }
  return out;
}

}  // namespace tavoril
