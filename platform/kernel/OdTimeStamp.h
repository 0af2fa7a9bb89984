// A date and time as drawings store it: a Julian day number and the milliseconds within that
// day. Whether a value is local time or universal time is up to its holder; the conversions go
// through the C library, so the time zone is the process's (the TZ environment variable).
#pragma once

#include <compare>

#include "platform/kernel/OdTypes.h"

class OdTimeStamp {
 public:
  enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };
  static constexpr OdUInt32 kMsecPerDay = 86400000u;
  // Julian day number of 1 January 1970, the start of the C library's clock.
  static constexpr OdInt64 kUnixEpochJulianDay = 2440588;

  OdTimeStamp() = default;
  explicit OdTimeStamp(InitialValue init);
  OdTimeStamp(OdUInt32 julianDay, OdUInt32 msecsPastMidnight)
      : m_julianDay(julianDay), m_msec(msecsPastMidnight % kMsecPerDay) {}

  OdUInt32 julianDay() const { return m_julianDay; }
  void setJulianDay(OdUInt32 day) { m_julianDay = day; }
  OdUInt32 msecsPastMidnight() const { return m_msec; }
  void setMsecsPastMidnight(OdUInt32 msec) { m_msec = msec % kMsecPerDay; }
  // Julian day and fraction of the day as one number (the DXF form of dates).
  double packedValue() const { return m_julianDay + double(m_msec) / kMsecPerDay; }
  void setPackedValue(double value);

  // Gregorian calendar date and time of day.
  void getDate(short& month, short& day, short& year) const;
  void setDate(short month, short day, short year);
  void getTime(short& hour, short& minute, short& second, short& msec) const;
  void setTime(short hour, short minute, short second, short msec);
  short month() const;
  short day() const;
  short year() const;
  short hour() const { return short(m_msec / 3600000u); }
  short minute() const { return short(m_msec / 60000u % 60u); }
  short second() const { return short(m_msec / 1000u % 60u); }
  short millisecond() const { return short(m_msec % 1000u); }

  void setToZero() { m_julianDay = 0, m_msec = 0; }
  // Sets this value to the current local or universal time.
  void getLocalTime();
  void getUniversalTime();

  // Converts in place between local and universal time. A value the C library cannot place
  // (out of its range) raises OdError(eOutOfRange) and leaves the value as it was.
  void localToUniversal();
  void universalToLocal();

  // Seconds since 1 January 1970 of this value read as universal time, and back.
  OdInt64 toUnixMilliseconds() const;
  void setUnixMilliseconds(OdInt64 msec);

  // Shifts by a signed number of milliseconds, carrying into the day number.
  void addMilliseconds(OdInt64 msec);
  // Adds or subtracts a duration given as days and milliseconds.
  OdTimeStamp& operator+=(const OdTimeStamp& duration);
  OdTimeStamp& operator-=(const OdTimeStamp& duration);

  bool operator==(const OdTimeStamp& other) const = default;
  auto operator<=>(const OdTimeStamp& other) const = default;

 private:
  OdUInt32 m_julianDay = 0;
  OdUInt32 m_msec = 0;
};

// Julian day number of a Gregorian calendar date, and back.
OdInt64 odJulianDayFromDate(int year, int month, int day);
void odDateFromJulianDay(OdInt64 julianDay, int& year, int& month, int& day);
