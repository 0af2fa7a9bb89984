// Julian-day time stamps, local and universal time, and the reproducible random generator.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>
#include <thread>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRandom.h"
#include "platform/kernel/OdTimeStamp.h"

namespace {

// Checks Julian-day arithmetic, time-stamp fields, conversion between local and universal time,
// and the random generator against values known beforehand. Several checks go forward and back
// again, so that a value must survive its own inverse. The zone case needs TZ set and taken up by
// the C library before it converts, which its fixture does around the test. The loop here covers
// 146400 days, a little more than the 146097 days of the calendar's 400-year cycle.
TEST(TimeStamp, JulianDaysOfKnownDatesAndTheirRoundTrip) {
  EXPECT_EQ(odJulianDayFromDate(2000, 1, 1), 2451545);
  EXPECT_EQ(odJulianDayFromDate(1970, 1, 1), OdTimeStamp::kUnixEpochJulianDay);
  EXPECT_EQ(odJulianDayFromDate(1582, 10, 15), 2299161);  // first day of the Gregorian calendar
  EXPECT_EQ(odJulianDayFromDate(2024, 3, 1) - odJulianDayFromDate(2024, 2, 28), 2);  // leap year
  EXPECT_EQ(odJulianDayFromDate(2100, 3, 1) - odJulianDayFromDate(2100, 2, 28), 1);  // not one
  for (OdInt64 jd = 2299161; jd < 2299161 + 400 * 366; jd += 13) {
    int y, m, d;
    odDateFromJulianDay(jd, y, m, d);
    ASSERT_EQ(odJulianDayFromDate(y, m, d), jd);
  }
}

TEST(TimeStamp, DateAndTimeFieldsAndPackedValue) {
  OdTimeStamp stamp;
  stamp.setDate(7, 14, 2021);
  stamp.setTime(13, 45, 30, 250);
  short month, day, year, hour, minute, second, msec;
  stamp.getDate(month, day, year);
  stamp.getTime(hour, minute, second, msec);
  EXPECT_EQ((std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day)), "2021-7-14");
  // The four fields fold into one decimal number: 13 * 10000000 + 45 * 100000 + 30 * 1000 + 250 =
  // 134530250.
  EXPECT_EQ(hour * 10000000 + minute * 100000 + second * 1000 + msec, 134530250);
  OdTimeStamp copy;
  copy.setPackedValue(stamp.packedValue());
  EXPECT_EQ(copy, stamp);
  EXPECT_THROW(stamp.setTime(24, 0, 0, 0), OdError);
  // 30250 is the seconds and milliseconds together, so the sum is the time since midnight plus
  // one. It relies on the refused setTime having left 13:45:30.250 in the stamp.
  stamp.addMilliseconds(-(13 * 3600000 + 45 * 60000 + 30250 + 1));  // one ms before midnight
  EXPECT_EQ(stamp.day(), 13);
  EXPECT_EQ(stamp.msecsPastMidnight(), OdTimeStamp::kMsecPerDay - 1);
}

// Runs with TZ set to a fixed rule, restoring the test environment's TZ afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    m_hadTz = tz != nullptr;
    // The text is copied because the setenv below may invalidate the pointer getenv returned.
    if (tz) m_oldTz = tz;
    // New York's rule written out, so that no time-zone database is needed.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool m_hadTz = false;
  std::string m_oldTz;
};

TEST_F(ZoneTest, LocalAndUniversalTimeFollowTheZoneRule) {
  // The zone is five hours behind in winter and four in summer: 12:30 in January is 17:30
  // universal, in July 16:30, and 22:30 in December is 3:30 of the next day.
  struct Case {
    short month;
    short hour;
    short utcHour;
  } cases[] = {{1, 12, 17}, {7, 12, 16}, {12, 22, 3}};
  for (const Case& c : cases) {
    OdTimeStamp stamp;
    stamp.setDate(c.month, 15, 2024);
    stamp.setTime(c.hour, 30, 0, 125);
    const OdTimeStamp local = stamp;
    stamp.localToUniversal();
    EXPECT_EQ(stamp.hour(), c.utcHour) << "month " << c.month;
    EXPECT_EQ(stamp.minute(), 30);
    EXPECT_EQ(stamp.millisecond(), 125);
    stamp.universalToLocal();
    EXPECT_EQ(stamp, local) << "month " << c.month;
  }
  OdTimeStamp lateDecember;
  lateDecember.setDate(12, 15, 2024);
  lateDecember.setTime(22, 0, 0, 0);
  lateDecember.localToUniversal();
  EXPECT_EQ(lateDecember.day(), 16);  // the day carries over
}

TEST(TimeStamp, CurrentUniversalTimeIsNearTheClock) {
  OdTimeStamp now(OdTimeStamp::kInitUniversalTime);
  const OdInt64 seconds = now.toUnixMilliseconds() / 1000;
  EXPECT_LE(std::llabs(seconds - OdInt64(::time(nullptr))), 5);
}

TEST(Random, SeedOneGivesTheWindowsRuntimeSequence) {
  OdRandom generator;
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(generator.next(), value);
  generator.seed(1);
  EXPECT_EQ(generator.next(), 41);
}

TEST(Random, ProcessGeneratorStartsAtOneOnEveryThread) {
  odSrand(12345);
  const int seeded = odRand();
  int other = 0;
  // The join comes before `other` is read, so the new thread's write is complete and visible here.
  std::thread([&] { other = odRand(); }).join();
  EXPECT_EQ(other, 41);  // a fresh thread's state is 1, whatever this thread did
  odSrand(12345);
  EXPECT_EQ(odRand(), seeded);
  for (int i = 0; i < 1000; ++i) {
    const int v = odRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, kOdRandMax);
  }
}

}  // namespace
