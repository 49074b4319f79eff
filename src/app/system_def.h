#pragma once
// Small static helpers: the global routine host, UTC+9 time conversion, megabyte texts and
// component look-up under an object.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

// A wall-clock date and time with microsecond precision, as the game shows it (no zone attached).
struct DateTime {
  std::chrono::sys_time<std::chrono::microseconds> value{};

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // "yyyy-MM-dd HH:mm:ss"
  std::string ToString() const;
  static DateTime From(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int microsecond = 0);
  DateTime AddSeconds(double seconds) const;
  auto operator<=>(const DateTime&) const = default;
};

class SystemDef {
 public:
  // The root component on which application-wide routines run; empty until the root exists.
  static inline engine::Handle<engine::Component> monoCoroutineExcute;

  template <typename T>
  static T* Find(engine::Object* parent, std::string_view name) {
    engine::Object* child = parent ? parent->Find(name) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
  }

  // Bytes as megabytes with at most `decimal_digit` decimals and no trailing zeros, or truncated
  // to an integer with 0; "mb" follows.
  static std::string ToMbStr(int64_t _bytes, int decimal_digit);

  // 1970-01-01 09:00:00 plus the Unix seconds: the server's time on the UTC+9 wall clock,
  // whatever the device's zone.
  static DateTime ConvertFromUnixTimestamp(double timestamp);
  // Whole seconds, rounded down, from 1970-01-01 09:00:00 to the date.
  static int64_t ConvertToUnixTimestamp(const DateTime& date);
  // The device's local time now plus `times` seconds.
  static DateTime ConvertFromUnixNowTime(double times);

  // The device's local time; replaceable so that tests fix it.
  static inline std::function<DateTime()> localNow;
  static DateTime LocalNow();

  // Unix seconds now, for countdowns to the server's times; replaceable so that tests fix it.
  static inline std::function<int64_t()> unixNow;
  static int64_t UnixNow();
};

}  // namespace tavoril
