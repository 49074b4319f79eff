/*
 * Does calendar arithmetic on a time point without a zone, writes byte counts as megabyte text and
 * supplies the current time. The date fields are computed from the one stored microsecond value on
 * each call. The Unix conversions share one shifted epoch, so they undo each other for whole
 * seconds. The two clock readers ask their replaceable function first and the system clock only
 * when none is set.
 */
#include "app/system_def.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace tavoril {

using namespace std::chrono;

namespace {
const sys_time<microseconds> kUtc9Epoch = sys_days{year{1970} / January / 1} + hours{9};

year_month_day Ymd(const DateTime& d) { return year_month_day{floor<days>(d.value)}; }
// Flooring to the day keeps the remainder at zero or above, so times before 1970 also give a
// proper time of day.
hh_mm_ss<microseconds> Hms(const DateTime& d) { return hh_mm_ss{d.value - floor<days>(d.value)}; }
}  // namespace

int DateTime::Year() const { return static_cast<int>(Ymd(*this).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Ymd(*this).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Ymd(*this).day())); }
int DateTime::Hour() const { return static_cast<int>(Hms(*this).hours().count()); }
int DateTime::Minute() const { return static_cast<int>(Hms(*this).minutes().count()); }
int DateTime::Second() const { return static_cast<int>(Hms(*this).seconds().count()); }
int DateTime::Millisecond() const { return static_cast<int>(Hms(*this).subseconds().count() / 1000); }

std::string DateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

// Parts beyond their range carry over: hour 24 gives midnight of the next day.
DateTime DateTime::From(int y, int mo, int d, int h, int mi, int s, int us) {
  auto date = sys_days{year{y} / month{static_cast<unsigned>(mo)} / std::chrono::day{static_cast<unsigned>(d)}};
  return {date + hours{h} + minutes{mi} + seconds{s} + microseconds{us}};
}

// Rounds to the nearest microsecond, since a decimal fraction such as 0.1 has no exact double.
DateTime DateTime::AddSeconds(double s) const {
  return {value + microseconds{static_cast<int64_t>(std::llround(s * 1e6))}};
}

// Worked on the exact binary fraction (bytes / 2^20 has at most 20 decimals), so a half is a
// half and rounds away from zero, as the "0.##" pattern does; a double would round it to even.
std::string SystemDef::ToMbStr(int64_t bytes, int digits) {
  constexpr int kShift = 20;
  constexpr uint64_t kMask = (uint64_t{1} << kShift) - 1;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart.
  const uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
  uint64_t whole = magnitude >> kShift;
  uint64_t rest = magnitude & kMask;
  std::string fraction;
  // Each pass moves one decimal digit above the binary point: for 1.5 MB, 524288 * 10 >> 20 is 5
  // and nothing remains, which ends the loop early.
  for (int i = 0; i < digits && rest != 0; ++i) {
    rest *= 10;
    fraction += static_cast<char>('0' + (rest >> kShift));
    rest &= kMask;
  }
  // Skipped for 0 digits, which truncates. Otherwise a carry runs left through the nines: 1.996 MB
  // at two digits has "99" and more than a half left, becomes "00" with whole 2, and prints "2mb".
  if (digits > 0 && rest >= (uint64_t{1} << (kShift - 1))) {
    size_t at = fraction.size();
    while (at > 0 && fraction[at - 1] == '9') fraction[--at] = '0';
    if (at > 0)
      ++fraction[at - 1];
    else
      ++whole;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // The sign goes when the value rounds to zero: -1 byte at two digits gives "0mb".
  std::string text = (bytes < 0 && (whole != 0 || !fraction.empty())) ? "-" : "";
  text += std::to_string(whole);
  if (!fraction.empty()) text += "." + fraction;
  return text + "mb";
}

DateTime SystemDef::ConvertFromUnixTimestamp(double timestamp) { return DateTime{kUtc9Epoch}.AddSeconds(timestamp); }

int64_t SystemDef::ConvertToUnixTimestamp(const DateTime& date) {
  // Floors rather than truncates: half a second before the epoch is -1, not 0.
  return floor<seconds>(date.value - kUtc9Epoch).count();
}

DateTime SystemDef::LocalNow() {
  if (localNow) return localNow();
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Adding the zone's offset makes the UTC-based fields read as the local wall clock.
  return {floor<microseconds>(now) + seconds{local.tm_gmtoff}};
}

DateTime SystemDef::ConvertFromUnixNowTime(double times) { return LocalNow().AddSeconds(times); }

int64_t SystemDef::UnixNow() {
  if (unixNow) return unixNow();
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tavoril
