// Where the sun stands: the solar position of a place and time, the time-zone codes, the north
// direction, the way back from a direction to the angles; the sun's cache of it, its own
// position settings, its sky record and the sunlight it hands over.
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/render/OdDbSunPosition.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/kernel/OdError.h"

namespace {

// 21 September 2011, 15:00:00.
const OdTimeStamp kAutumnAfternoon(2455826, 54000000);

TEST(SunPosition, JulianDayAtMidnight) {
  EXPECT_EQ(odSunJulianDayAtMidnight(2000, 1, 1), 2451544.5);
  EXPECT_EQ(odSunJulianDayAtMidnight(2011, 9, 21), 2455825.5);
}

TEST(SunPosition, AnglesOfAPlaceAndTime) {
  struct Case {
    double latitude, longitude;
    OdInt32 zone;
    double azimuth, altitude;
  };
  for (const Case& c :
       {Case{37.795, -122.394, -8000, -121.64, 34.84}, Case{0, 0, 0, -89.07, 43.31}}) {
    SCOPED_TRACE(c.latitude);
    const OdDbSunPosition p =
        OdDbSunPosition::compute(kAutumnAfternoon, false, c.longitude, c.latitude, c.zone, 0.0);
    EXPECT_NEAR(p.azimuth, c.azimuth, 0.01);
    EXPECT_NEAR(p.altitude, c.altitude, 0.01);
    EXPECT_NEAR(p.direction.length(), 1.0, 1e-12);
  }
  const OdDbSunPosition sf =
      OdDbSunPosition::compute(kAutumnAfternoon, false, -122.394, 37.795, -8000, 0.0);
  EXPECT_NEAR(sf.direction.x, -0.6987, 1e-3);
  EXPECT_NEAR(sf.direction.y, -0.4305, 1e-3);
  EXPECT_NEAR(sf.direction.z, 0.5713, 1e-3);
}

TEST(SunPosition, TimeZoneCodesShiftOnlyWhenTheyNameAZone) {
  auto at = [](OdInt32 zone, bool daylight = false) {
    return OdDbSunPosition::compute(kAutumnAfternoon, daylight, 10.0, 45.0, zone, 0.0).azimuth;
  };
  // 45 minutes and 14 hours are no zones: the time stays as given, as with zone 0.
  EXPECT_EQ(at(5450), at(0));
  EXPECT_EQ(at(14000), at(0));
  EXPECT_NE(at(5300), at(0));
  // Daylight saving is an hour ahead: the sun of 15:00 summer time in zone +1 stands where it
  // stands at 15:00 standard time in zone +2.
  EXPECT_NEAR(at(1000, true), at(2000), 1e-12);
}

TEST(SunPosition, NorthDirectionTurnsOnlyTheDirection) {
  const double turn = 0.5;
  const OdDbSunPosition plain =
      OdDbSunPosition::compute(kAutumnAfternoon, false, -122.394, 37.795, -8000, 0.0);
  const OdDbSunPosition turned =
      OdDbSunPosition::compute(kAutumnAfternoon, false, -122.394, 37.795, -8000, turn);
  EXPECT_EQ(turned.azimuth, plain.azimuth);
  EXPECT_EQ(turned.altitude, plain.altitude);
  EXPECT_NEAR(turned.direction.z, plain.direction.z, 1e-15);
  EXPECT_NEAR(std::atan2(plain.direction.x, plain.direction.y) -
                  std::atan2(turned.direction.x, turned.direction.y),
              -turn, 1e-12);
}

TEST(SunPosition, AnglesComeBackFromTheDirection) {
  for (double north : {0.0, 1.0}) {
    for (double altitude : {-60.0, 0.0, 34.84, 89.0}) {
      for (double azimuth : {-179.0, -121.64, 0.0, 90.0, 170.0}) {
        const OdDbSunPosition back = OdDbSunPosition::fromDirection(
            odSunDirectionFromAngles(altitude, azimuth, north), north);
        EXPECT_NEAR(back.altitude, altitude, 1e-9) << altitude << " " << azimuth << " " << north;
        EXPECT_NEAR(back.azimuth, azimuth, 1e-9) << altitude << " " << azimuth << " " << north;
      }
    }
  }
}

// Values a damaged drawing may give: the computation ends at once and answers something (NaN
// where the inputs are not numbers), whatever the calendar or the place.
TEST(SunPosition, HostileInputsEndAtOnce) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    OdTimeStamp time;
    double longitude, latitude;
    OdInt32 zone;
  };
  for (const Case& c : {Case{OdTimeStamp(0xFFFFFFFFu, 86399999), 1e300, -1e300, INT_MIN},
                        Case{OdTimeStamp(0, 0), nan, nan, INT_MAX},
                        Case{OdTimeStamp(0, 0), -180.0, 90.0, -12000}}) {
    const OdDbSunPosition p =
        OdDbSunPosition::compute(c.time, true, c.longitude, c.latitude, c.zone, nan);
    EXPECT_TRUE(std::isnan(p.azimuth) || (p.azimuth >= -180.0 && p.azimuth < 180.0));
  }
}

class SunTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_sun = OdDbSun::createObject();
    m_db->addObjectWithOwner(m_sun.get(), m_db->idOfNamedObjectsDictionary());
  }
  void TearDown() override {
    m_sun.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbDatabasePtr m_db;
  OdDbSunPtr m_sun;
};

TEST_F(SunTest, PositionFollowsTheDrawingsPlaceAndLastsWhenSetByHand) {
  // A new drawing lies in San Francisco.
  EXPECT_NEAR(m_sun->azimuth(), -121.64, 0.01);
  EXPECT_NEAR(m_sun->altitude(), 34.84, 0.01);
  EXPECT_EQ(m_sun->setAzimuth(3.2), eInvalidInput);
  EXPECT_EQ(m_sun->setAltitude(-1.6), eInvalidInput);
  EXPECT_NEAR(m_sun->azimuth(), -121.64, 0.01);
  ASSERT_EQ(m_sun->setAzimuth(3.141592653589793), eOk);
  EXPECT_NEAR(m_sun->azimuth(), 180.0, 1e-12);
  EXPECT_LT(m_sun->sunDirection().y, -0.8);  // due south
  // A set position lasts until an input changes; then the computed one comes back.
  m_db->setLATITUDE(0.0);
  m_db->setLONGITUDE(0.0);
  m_db->setTIMEZONE(0);
  EXPECT_NEAR(m_sun->azimuth(), -89.07, 0.01);
  m_sun->setSunDirection(OdGeVector3d(0, 2, 2));  // kept as given
  EXPECT_EQ(m_sun->sunDirection(), OdGeVector3d(0, 2, 2));
  EXPECT_NEAR(m_sun->altitude(), 45.0, 1e-12);

  OdDbSunPtr loose = OdDbSun::createObject();
  try {
    loose->azimuth();
    ADD_FAILURE() << "a sun without a database has no place";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNoDatabase);
  }
}

TEST_F(SunTest, SkyRecordComesBackFromItsXrecordOrNotAtAll) {
  OdGiSkyInfo info;
  m_sun->skyInfo(info);
  EXPECT_EQ(info.thirdValue, 8);
  EXPECT_EQ(info.secondDoubles[0], 10000.0);
  EXPECT_EQ(info.direction, m_sun->sunDirection());

  info.firstValue = 1;
  info.firstDoubles[1] = 0.75;
  info.colors[0] = OdCmEntityColor(10, 20, 30);
  info.colors[1].setColorIndex(3);
  info.thirdValue = 12;
  info.direction = OdGeVector3d(1, 0, 1);
  info.lastDoubles[0] = 5.0;
  m_sun->setSkyInfo(info);
  OdGiSkyInfo back;
  m_sun->skyInfo(back);
  EXPECT_EQ(back.firstValue, 1);
  EXPECT_EQ(back.firstDoubles[1], 0.75);
  EXPECT_EQ(back.colors[0], OdCmEntityColor(10, 20, 30));
  EXPECT_EQ(back.colors[1].colorIndex(), 3);
  EXPECT_EQ(back.thirdValue, 12);
  EXPECT_NEAR(back.direction.x, 1.0, 1e-12);
  EXPECT_EQ(back.lastDoubles[0], 0.0);  // not kept
  EXPECT_EQ(back.lastDoubles[1], 1.0);

  // Group 41 missing: the caller's record stays as it was.
  OdDbDictionaryPtr dictionary = m_sun->xdictionaryId().openObject(OdDb::kForWrite);
  OdDbXrecordPtr xrecord = dictionary->getAt(u"ADSK_XREC_SKYINFO").openObject(OdDb::kForWrite);
  OdResBufPtr chain = OdResBuf::newRb(70, OdInt64(1));
  chain->setNext(OdResBuf::newRb(40, 1.0).get())->setNext(OdResBuf::newRb(42, 1.0).get());
  xrecord->setFromRbChain(chain.get());
  xrecord.release();
  dictionary.release();
  OdGiSkyInfo untouched;
  untouched.thirdValue = -3;
  m_sun->skyInfo(untouched);
  EXPECT_EQ(untouched.thirdValue, -3);
  EXPECT_EQ(untouched.firstDoubles[0], 0.0);
}

TEST_F(SunTest, SunlightIsADistantLightAlongTheSunsDirection) {
  OdStaticRxObject<OdGiDistantLightTraitsImpl> light;
  m_sun->applyTraits(&light);
  EXPECT_TRUE(light.isSunlight());
  EXPECT_FALSE(light.lightOn());
  EXPECT_EQ(light.direction(), m_sun->sunDirection());
  EXPECT_EQ(light.shadowParameters().secondShort, 256);
  OdStaticRxObject<OdGiPointLightTraitsImpl> point;
  EXPECT_THROW(m_sun->applyTraits(&point), OdError);
}

}  // namespace
