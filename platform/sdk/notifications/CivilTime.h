#pragma once
// A calendar date and time of day without a zone (what a wall clock shows), with the day
// arithmetic the notification layer needs. Proleptic Gregorian calendar.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace tw {

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  // As the C library's broken-down time (the day of the week and of the year, and DST, unset).
  std::tm ToTm() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
  }

  // Days since 1970-01-01 of a calendar date (H. Hinnant's algorithm, valid for any year).
  static int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  }

  // The calendar time `seconds` after 1970-01-01 00:00:00 on the same wall clock.
  static CivilTime FromSecondsSinceEpoch(int64_t seconds) {
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
  }

  // Seconds since 1970-01-01 00:00:00 on the same wall clock.
  int64_t SecondsSinceEpoch() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  }

  // The same time of day `days` calendar days later (months and years roll over).
  CivilTime AddDays(int days) const {
    CivilTime t = FromSecondsSinceEpoch(SecondsSinceEpoch() + int64_t{days} * 86400);
    return t;
  }

  // "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
  }

  bool operator==(const CivilTime&) const = default;
};

}  // namespace tw
