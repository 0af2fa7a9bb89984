/*
 * Converts a day number and the milliseconds of its day to and from calendar fields, a packed
 * number and Unix time. Shifts and time zone conversions go through a signed count of milliseconds
 * since 1970. Range checks come before the stores, so a setter that throws leaves the old value in
 * place.
 */
#include "platform/kernel/OdTimeStamp.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/kernel/OdError.h"

// Fliegel and Van Flandern's integer conversion between the Gregorian calendar and Julian day
// numbers; exact for every day number above 0.
OdInt64 odJulianDayFromDate(int year, int month, int day) {
  const OdInt64 y = year, m = month, d = day;
  // Truncating division makes this -1 for January and February and 0 from March on, so those two
  // months count with the year before and a leap day falls at its end. For 1 January 1970 the
  // terms are 2472377 + 336 - 51 + 1 - 32075 = 2440588.
  const OdInt64 a = (m - 14) / 12;
  return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 -
         (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

void odDateFromJulianDay(OdInt64 julianDay, int& year, int& month, int& day) {
  OdInt64 l = julianDay + 68569;
  // 146097 days make 400 years, so n counts centuries. Day 2440588 gives n = 68, i = 69 and j =
  // 11, which come out as 1 January 1970.
  const OdInt64 n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const OdInt64 i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const OdInt64 j = 80 * l / 2447;
  day = int(l - 2447 * j / 80);
  // j counts months with March as 1; 11 and 12 are January and February, for which l becomes 1 and
  // moves the year on.
  l = j / 11;
  month = int(j + 2 - 12 * l);
  year = int(100 * (n - 49) + i + l);
}

namespace {

OdInt64 nowUnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

OdTimeStamp::OdTimeStamp(InitialValue init) {
  if (init == kInitLocalTime)
    getLocalTime();
  else if (init == kInitUniversalTime)
    getUniversalTime();
}

void OdTimeStamp::setPackedValue(double value) {
  // Written as a negation so that NaN is refused too; the upper bound keeps the whole part within
  // 32 bits.
  if (!(value >= 0.0) || value >= 4294967296.0) throw OdError(eOutOfRange);
  const double whole = std::floor(value);
  m_julianDay = OdUInt32(whole);
  m_msec = OdUInt32(std::llround((value - whole) * kMsecPerDay));
  if (m_msec >= kMsecPerDay) {  // rounding reached the next day
    m_msec -= kMsecPerDay;
    ++m_julianDay;
  }
}

void OdTimeStamp::getDate(short& month, short& day, short& year) const {
  int y = 0, m = 0, d = 0;
  odDateFromJulianDay(m_julianDay, y, m, d);
  month = short(m), day = short(d), year = short(y);
}

void OdTimeStamp::setDate(short month, short day, short year) {
  const OdInt64 jd = odJulianDayFromDate(year, month, day);
  if (jd < 0 || jd > OdInt64(0xFFFFFFFFu)) throw OdError(eOutOfRange);
  m_julianDay = OdUInt32(jd);
}

void OdTimeStamp::getTime(short& hour, short& minute, short& second, short& msec) const {
  hour = this->hour(), minute = this->minute(), second = this->second();
  msec = millisecond();
}

void OdTimeStamp::setTime(short hour, short minute, short second, short msec) {
  const OdInt64 value = ((OdInt64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  // Only the total is checked, not each field: 0 hours and 90 minutes is accepted and reads back
  // as 01:30.
  if (value < 0 || value >= OdInt64(kMsecPerDay)) throw OdError(eOutOfRange);
  m_msec = OdUInt32(value);
}

short OdTimeStamp::month() const {
  short m, d, y;
  getDate(m, d, y);
  return m;
}
short OdTimeStamp::day() const {
  short m, d, y;
  getDate(m, d, y);
  return d;
}
short OdTimeStamp::year() const {
  short m, d, y;
  getDate(m, d, y);
  return y;
}

OdInt64 OdTimeStamp::toUnixMilliseconds() const {
  return (OdInt64(m_julianDay) - kUnixEpochJulianDay) * kMsecPerDay + m_msec;
}

void OdTimeStamp::setUnixMilliseconds(OdInt64 msec) {
  OdInt64 days = msec / OdInt64(kMsecPerDay);
  OdInt64 rest = msec % OdInt64(kMsecPerDay);
  // Division truncates toward zero, so a time before 1970 borrows a day: -1 ms becomes day -1 with
  // 86399999 ms.
  if (rest < 0) rest += kMsecPerDay, --days;
  const OdInt64 jd = days + kUnixEpochJulianDay;
  if (jd < 0 || jd > OdInt64(0xFFFFFFFFu)) throw OdError(eOutOfRange);
  m_julianDay = OdUInt32(jd);
  m_msec = OdUInt32(rest);
}

void OdTimeStamp::getUniversalTime() { setUnixMilliseconds(nowUnixMilliseconds()); }

void OdTimeStamp::getLocalTime() {
  // The order matters: universalToLocal reads the current value as universal time.
  getUniversalTime();
  universalToLocal();
}

void OdTimeStamp::localToUniversal() {
  // Read the fields as local wall-clock time and let mktime place them in the time zone,
  // with daylight saving decided by the C library (tm_isdst = -1).
  short month, day, year;
  getDate(month, day, year);
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour();
  fields.tm_min = minute();
  fields.tm_sec = second();
  fields.tm_isdst = -1;
  errno = 0;
  const std::time_t seconds = std::mktime(&fields);
  // -1 is also the valid result for the second before 1970, so errno, cleared before the call,
  // tells a failure apart.
  if (seconds == std::time_t(-1) && errno != 0) throw OdError(eOutOfRange);
  setUnixMilliseconds(OdInt64(seconds) * 1000 + millisecond());
}

void OdTimeStamp::universalToLocal() {
  const OdInt64 msec = toUnixMilliseconds();
  OdInt64 secondsValue = msec / 1000;
  OdInt64 msecPart = msec % 1000;
  // Rounds the seconds down for times before 1970: -1 ms is second -1 plus 999 ms.
  if (msecPart < 0) msecPart += 1000, --secondsValue;
  const std::time_t seconds = std::time_t(secondsValue);
  std::tm fields{};
  if (!localtime_r(&seconds, &fields)) throw OdError(eOutOfRange);
  const OdInt64 jd = odJulianDayFromDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
  if (jd < 0 || jd > OdInt64(0xFFFFFFFFu)) throw OdError(eOutOfRange);
  m_julianDay = OdUInt32(jd);
  m_msec = OdUInt32(((fields.tm_hour * 60 + fields.tm_min) * 60 + fields.tm_sec) * 1000 + msecPart);
}

void OdTimeStamp::addMilliseconds(OdInt64 msec) { setUnixMilliseconds(toUnixMilliseconds() + msec); }

OdTimeStamp& OdTimeStamp::operator+=(const OdTimeStamp& duration) {
  // The duration's day number is taken as a plain count of days: 1 day and 500 ms shift by
  // 86400500 ms.
  addMilliseconds(OdInt64(duration.m_julianDay) * kMsecPerDay + duration.m_msec);
  return *this;
}

OdTimeStamp& OdTimeStamp::operator-=(const OdTimeStamp& duration) {
  addMilliseconds(-(OdInt64(duration.m_julianDay) * kMsecPerDay + duration.m_msec));
  return *this;
}
