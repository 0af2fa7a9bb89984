/*
 * Turns a local date, time and place into the sun's azimuth, altitude and direction, and converts
 * a given direction back into angles. The computation first shifts local time to universal time,
 * then derives the sun's declination and hour angle, and from those the angles as seen from the
 * ground. The cache keeps the last inputs beside the last result: refreshInputs compares and
 * stores them, and recompute works from the stored copies. Angles are in degrees throughout,
 * except the north direction, which stays in radians.
 */
#include "db/objects/render/OdDbSunPosition.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kSunPositionPi = 3.14159265358979323846;
constexpr double kMsecPerHour = 3600000.0;

double rad(double degrees) { return degrees * kSunPositionPi / 180.0; }
double deg(double radians) { return radians * 180.0 / kSunPositionPi; }
double sinDeg(double degrees) { return std::sin(rad(degrees)); }
double cosDeg(double degrees) { return std::cos(rad(degrees)); }
double tanDeg(double degrees) { return std::tan(rad(degrees)); }
// Rounding can push a cosine slightly past 1, for which acos would give NaN; the clamp prevents
// that.
double acosDeg(double x) { return deg(std::acos(std::clamp(x, -1.0, 1.0))); }

// Must be 64 bits wide: a Julian day such as 2451545 times this is about 2.1e14.
constexpr OdInt64 kMsecPerDay = 86400000;

// The offset of universal time from local standard time for a time-zone code, in milliseconds;
// a code that names no zone (minutes other than 0 or 30, hours outside -12..13) gives none.
OdInt64 universalOffset(OdInt32 zone) {
  const OdInt32 hours = zone / 1000;
  const OdInt32 tenths = zone / 10;
  // The remainder of a negative number is negative in C++, hence abs. Code 5300 gives 5 hours,
  // tenths 530 and 30 minutes, so the result is -19800000.
  const OdInt32 minutes = std::abs(tenths) % 100;
  if (hours < -12 || hours > 13 || (minutes != 0 && minutes != 30)) return 0;
  const OdInt64 offset = OdInt64(std::abs(hours)) * 3600000 + OdInt64(minutes) * 60000;
  // The sign comes from tenths, not hours, because a code such as -300 has hours 0 yet lies west:
  // it gives +1800000.
  return tenths > 0 ? -offset : offset;
}

// Refraction of the atmosphere at an uncorrected elevation, in degrees.
double refraction(double elevation) {
  if (elevation > 85.0) return 0.0;
  const double t = tanDeg(elevation);
  if (elevation > 5.0) return (58.1 / t - 0.07 / (t * t * t) + 0.000086 / std::pow(t, 5)) / 3600.0;
  // This polynomial covers the horizon, where the tangent in the other formulas would be zero and
  // divide. At elevation 0 it gives 1735 / 3600, about 0.48 degrees.
  if (elevation > -0.575)
    return (1735.0 +
            elevation * (-518.2 + elevation * (103.4 + elevation * (-12.79 + 0.711 * elevation)))) /
           3600.0;
  return (-20.774 / t) / 3600.0;
}

// Rotation about the Z axis by an angle in radians.
OdGeVector3d rotatedAboutZ(const OdGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

}  // namespace

double odSunJulianDayAtMidnight(int year, int month, int day) {
  // Handled as the 16-bit values the calendar fields are.
  OdInt16 y = OdInt16(year), m = OdInt16(month);
  // January and February count as months 13 and 14 of the year before, which puts the leap day
  // last. For 1 January 2000, y is 1999, m 13, a 19 and b -13, giving 2451544.5.
  if (m <= 2) {
    y = OdInt16(y - 1);
    m = OdInt16(m + 12);
  }
  const double a = std::floor(y / 100.0);
  const double b = 2.0 - a + std::floor(a / 4.0);
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + OdInt16(day) + b -
         1524.5;
}

OdGeVector3d odSunDirectionFromAngles(double altitude, double azimuth, double northDirection) {
  // The azimuth runs clockwise from +Y, so sine goes to x and cosine to y. Altitude 0 and azimuth
  // 90 with north 0 give (1, 0, 0).
  const double turn = rad(azimuth) + northDirection;
  const double horizontal = cosDeg(altitude);
  return OdGeVector3d(horizontal * std::sin(turn), horizontal * std::cos(turn), sinDeg(altitude));
}

OdDbSunPosition OdDbSunPosition::compute(const OdTimeStamp& localTime, bool daylightSaving,
                                         double longitude, double latitude, OdInt32 timeZone,
                                         double northDirection) {
  // Shifted here rather than through the time stamp's clock, which refuses the days beyond the
  // C library's range that a damaged drawing may hold.
  OdInt64 msec = OdInt64(localTime.julianDay()) * kMsecPerDay + localTime.msecsPastMidnight() +
                 universalOffset(timeZone);
  // Daylight-saving time runs an hour ahead of standard time in every zone: universal time is
  // an hour earlier still.
  if (daylightSaving) msec -= OdInt64(kMsecPerHour);
  OdInt64 julianDay = msec / kMsecPerDay;
  OdInt64 ofDay = msec % kMsecPerDay;
  // Division truncates towards zero, so a negative time needs its remainder lifted into the day:
  // -1 ms becomes day -1 at 86399999. Both steps belong to the if.
  if (ofDay < 0) ofDay += kMsecPerDay, --julianDay;
  int year = 0, month = 0, day = 0;
  odDateFromJulianDay(julianDay, year, month, day);
  const double hours = double(ofDay / 3600000), minutes = double(ofDay / 60000 % 60),
               seconds = double(ofDay / 1000 % 60);

  const double jd0 = odSunJulianDayAtMidnight(year, month, day);
  // Julian centuries from noon on 1 January 2000, the variable of the polynomials below.
  const double t = (jd0 + (hours + minutes / 60.0 + seconds / 3600.0) / 24.0 - 2451545.0) / 36525.0;

  double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
  // Brought into (0, 360] at once rather than a turn at a time.
  if (l0 > 360.0) {
    l0 = std::fmod(l0, 360.0);
    if (l0 == 0.0) l0 = 360.0;
  } else if (l0 < 0.0) {
    l0 = std::fmod(l0, 360.0);
    if (l0 < 0.0) l0 += 360.0;
  }
  const double ma = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);

  const double e0 =
      23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60.0) / 60.0;
  const double epsilon = e0 + 0.00256 * cosDeg(125.04 - 1934.136 * t);

  const double y = tanDeg(epsilon / 2.0) * tanDeg(epsilon / 2.0);
  // The bracket is an angle in radians; after deg, the factor 4 makes it minutes, as the earth
  // turns one degree in four minutes.
  const double equationOfTime =
      4.0 * deg(y * sinDeg(2.0 * l0) - 2.0 * e * sinDeg(ma) +
                4.0 * e * y * sinDeg(ma) * cosDeg(2.0 * l0) - 0.5 * y * y * sinDeg(4.0 * l0) -
                1.25 * e * e * sinDeg(2.0 * ma));

  double solarTime = 60.0 * hours + minutes + seconds / 60.0 + equationOfTime + 4.0 * longitude;
  if (solarTime > 1440.0) {  // a negative time is left as it is
    solarTime = std::fmod(solarTime, 1440.0);
    if (solarTime == 0.0) solarTime = 1440.0;
  }
  double hourAngle = solarTime / 4.0 - 180.0;
  // Makes up for a negative solar time: -40 minutes gives -190, which becomes 170, the same as
  // 23:20. Solar noon, 720 minutes, gives 0, and mornings are negative.
  if (hourAngle < -180.0) hourAngle += 360.0;

  const double centre = sinDeg(ma) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        sinDeg(2.0 * ma) * (0.019993 - 0.000101 * t) + 0.000289 * sinDeg(3.0 * ma);
  const double lambda = l0 + centre - 0.00569 - 0.00478 * sinDeg(125.04 - 1934.136 * t);
  const double declination =
      deg(std::asin(std::clamp(sinDeg(epsilon) * sinDeg(lambda), -1.0, 1.0)));

  const double zenith = acosDeg(sinDeg(latitude) * sinDeg(declination) +
                                cosDeg(latitude) * cosDeg(declination) * cosDeg(hourAngle));
  OdDbSunPosition result;
  result.altitude = 90.0 - (zenith - refraction(90.0 - zenith));

  const double q = cosDeg(latitude) * sinDeg(zenith);
  double fromNorth = 0.0;  // clockwise from north, in [0, 360)
  // q nears zero at a pole or with the sun overhead, where the division below would break down, so
  // a fixed bearing is used.
  if (std::fabs(q) <= 0.001) {
    fromNorth = latitude > 0.0 ? 180.0 : 0.0;
  } else {
    double g = 180.0 - acosDeg((sinDeg(latitude) * cosDeg(zenith) - sinDeg(declination)) / q);
    // The arc cosine cannot tell morning from afternoon; the hour angle's sign does. On the
    // equator with declination 0, g is 90 (east) before noon and -90, then 270, after it.
    if (hourAngle > 0.0) g = -g;
    fromNorth = g < 0.0 ? g + 360.0 : g;
  }
  result.azimuth = fromNorth - 360.0;
  // A bearing of 270 becomes -90, 90 becomes -270 and then 90 again, and 180 becomes -180.
  if (result.azimuth < -180.0) result.azimuth += 360.0;
  result.direction = odSunDirectionFromAngles(result.altitude, result.azimuth, northDirection);
  return result;
}

OdDbSunPosition OdDbSunPosition::fromDirection(const OdGeVector3d& direction,
                                               double northDirection) {
  OdDbSunPosition result;
  result.direction = direction;
  // Undoes odSunDirectionFromAngles. Negating x turns the clockwise bearing into a
  // counterclockwise one, so rotating by -northDirection leaves only the azimuth, which the next
  // rotation removes to put the vector in the YZ plane. For (1, 0, 0) and north 0 this gives
  // azimuth 90 and altitude 0. The length does not affect the angles.
  OdGeVector3d w =
      rotatedAboutZ(OdGeVector3d(-direction.x, direction.y, direction.z), -northDirection);
  result.azimuth = -deg(std::atan2(w.x, w.y));
  w = rotatedAboutZ(w, -rad(result.azimuth));
  result.altitude = deg(std::atan2(w.z, w.y));
  return result;
}

bool OdDbSunPositionCache::refreshInputs(const OdTimeStamp& time, bool daylight,
                                         const OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  const double lon = db->getLONGITUDE(), lat = db->getLATITUDE();
  const OdInt32 zone = db->getTIMEZONE();
  const double north = db->getNORTHDIRECTION();
  // Exact comparison is intended: any difference in an input, however small, counts as a change.
  if (valid && time == dateTime && daylight == daylightSaving && lon == longitude &&
      lat == latitude && zone == timeZone && north == northDirection)
    return false;
  dateTime = time;
  daylightSaving = daylight;
  longitude = lon;
  latitude = lat;
  timeZone = zone;
  northDirection = north;
  // Marks the inputs as taken, not the position as computed. A caller that wants the computed
  // position must call recompute when this returns true, since the next call with equal inputs
  // returns false.
  valid = true;
  return true;
}

void OdDbSunPositionCache::recompute() {
  position = OdDbSunPosition::compute(dateTime, daylightSaving, longitude, latitude, timeZone,
                                      northDirection);
}
