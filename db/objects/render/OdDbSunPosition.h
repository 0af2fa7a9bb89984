// Where the sun stands: azimuth and altitude from a local date and time and the drawing's place
// on the earth (the solar position equations after Meeus), its direction in drawing
// coordinates, and the cache a sun keeps so that it computes again only when an input changes.
#pragma once

#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbDatabase;

struct OdDbSunPosition {
  double azimuth = 0.0;    // degrees in [-180, 180): 0 north, positive towards east
  double altitude = 0.0;   // degrees above the horizon, refraction included
  OdGeVector3d direction;  // towards the sun; +X east, +Y north, +Z up for north direction 0

  // The position at a local time; the time-zone code is the TIMEZONE header value (hours times
  // 1000 plus minutes times 10), the north direction in radians.
  static OdDbSunPosition compute(const OdTimeStamp& localTime, bool daylightSaving,
                                 double longitude, double latitude, OdInt32 timeZone,
                                 double northDirection);
  // The angles of a direction; the direction is kept as given.
  static OdDbSunPosition fromDirection(const OdGeVector3d& direction, double northDirection);
};

// The direction of altitude and azimuth (degrees) under a north direction (radians).
OdGeVector3d odSunDirectionFromAngles(double altitude, double azimuth, double northDirection);

// The Julian day at 0 h of a Gregorian date, with the correction applied to every date.
double odSunJulianDayAtMidnight(int year, int month, int day);

class OdDbSunPositionCache {
 public:
  // Takes the sun's time and flag and the database's LONGITUDE, LATITUDE, TIMEZONE and
  // NORTHDIRECTION; true when they differ from the last ones (or there were none). Throws 122
  // "No Database" without a database, leaving the cache as it was.
  bool refreshInputs(const OdTimeStamp& dateTime, bool daylightSaving, const OdDbDatabase* db);
  // Computes the position of the stored inputs.
  void recompute();

  OdDbSunPosition position;
  bool valid = false;
  OdTimeStamp dateTime;
  bool daylightSaving = false;
  double longitude = 0.0;
  double latitude = 0.0;
  OdInt32 timeZone = 0;
  double northDirection = 0.0;
};
