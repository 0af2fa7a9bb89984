#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/values/OdDbUnitsFormatter.h"
#include "db/core/values/OdUnitsFormatter.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

namespace {
double degreesToRadians(double degrees) { return degrees / 180.0 * OdaPI; }

// The distance between two angles around the circle.
double angleGap(double a, double b) {
  const double gap = std::fmod(std::fabs(a - b), Oda2PI);
  return std::min(gap, Oda2PI - gap);
}
}  // namespace

TEST(UnitsFormatter, DistancesInEveryKind) {
  enum { kSci = 1, kDec = 2, kEng = 3, kArch = 4, kFrac = 5 };
  struct Case {
    double value;
    int kind, precision, zeroSuppression, unitMode;
    const char16_t* text;
    const char16_t* decimalSeparator = nullptr;
    const char16_t* thousandsSeparator = nullptr;
  };
  const Case cases[] = {
      {150000.0, kSci, 2, 0, 0, u"1.50E+05"},
      {1e120, kSci, 2, 0, 0, u"1.00E+120"},
      {0.0, kDec, 4, 0, 0, u"0.0000"},
      {-0.00001, kDec, 4, 0, 0, u"0.0000"},  // rounds to zero: no sign
      {-1.5, kDec, 4, 0, 0, u"-1.5000"},
      {12.5, kDec, 2, 8, 0, u"12.5"},
      {12.0, kDec, 2, 8, 0, u"12"},
      {0.5, kDec, 2, 4, 0, u".50"},
      {0.0, kDec, 2, 12, 0, u"0"},
      {1.5, kDec, -3, 0, 0, u"2"},
      {1.5, 9, 4, 0, 0, u"1.5000"},                              // unknown kinds are decimal
      {123456789012345.0, kDec, 4, 0, 0, u"123456789012345.0"},  // 16 digits at most
      {1e17, kDec, 2, 0, 0, u"1.00E+17"},                        // too large for decimal
      {1234567.891, kDec, 2, 0, 0, u"1,234,567.89", nullptr, u","},
      {1234567.891, kDec, 2, 0, 0, u"1234567,89", u",", u","},
      {-1234.5, kDec, 1, 0, 0, u"-1 234,5", u",", u" "},
      {18.5, kEng, 2, 0, 0, u"1'-6.50\""},
      {18.5, kEng, 2, 0, 1, u"1'6.50\""},
      {12.0, kEng, 2, 0, 0, u"1'-0.00\""},
      {12.0, kEng, 2, 2, 0, u"1'"},
      {6.0, kEng, 2, 1, 0, u"6.00\""},
      {-0.001, kEng, 2, 1, 0, u"0.00\""},  // rounds to zero: no sign
      {3e10, kEng, 2, 0, 0, u"3.00E+10"},
      {18.5, kArch, 4, 0, 0, u"1'-6 1/2\""},
      {18.5, kArch, 4, 0, 1, u"1'6-1/2\""},
      {-18.5, kArch, 4, 0, 0, u"-1'-6 1/2\""},
      {0.0, kArch, 4, 0, 0, u"0'-0\""},
      {0.5, kArch, 4, 1, 0, u"1/2\""},
      {12.0, kArch, 4, 3, 0, u"1'"},
      {12.5, kArch, 4, 3, 0, u"1'-0 1/2\""},
      {11.999, kArch, 8, 0, 0, u"1'-0\""},  // the inches carry into the feet
      {30.1, kArch, 2, 0, 0, u"2'-6\""},
      {2.375, kFrac, 3, 0, 0, u"2 3/8"},
      {2.375, kFrac, 3, 0, 1, u"2-3/8"},
      {-2.375, kFrac, 3, 0, 0, u"-2 3/8"},
      {0.001, kFrac, 3, 0, 0, u"0"},
      {0.375, kFrac, 3, 0, 0, u"3/8"},
      {2.5, kFrac, 99, 0, 0, u"2 1/2"},                     // denominators stay within 2^30
      {123.25, kDec, INT_MAX, 0, 0, u"123.2500000000000"},  // a format's "%pr" as large as it gets
      {3e9, kFrac, 2, 0, 0, u"3.00E+09"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odUnitsFormatDistance(c.value, c.kind, c.precision, c.zeroSuppression, c.unitMode,
                                    c.decimalSeparator, c.thousandsSeparator),
              OdString(c.text))
        << c.value << " kind " << c.kind << " precision " << c.precision;
  // Values that are no number do not crash any kind.
  for (int kind = 1; kind <= 5; ++kind)
    for (double odd : {NAN, INFINITY, -INFINITY})
      EXPECT_FALSE(odUnitsFormatDistance(odd, kind, 4, 0, 0).isEmpty());
}

TEST(UnitsFormatter, AnglesInEveryKind) {
  enum { kDeg = 0, kDms = 1, kGrad = 2, kRad = 3, kBearing = 4 };
  struct Case {
    double degrees;
    int kind, precision, unitMode;
    const char16_t* text;
    const char16_t* decimalSeparator = nullptr;
  };
  const Case cases[] = {
      {90, kDeg, 0, 0, u"90"},
      {-90, kDeg, 0, 0, u"270"},  // one turn, counter-clockwise
      {900, kDeg, 2, 0, u"180.00"},
      {45, 7, 1, 0, u"45.0"},  // unknown kinds are decimal degrees
      {22.5, kDeg, 1, 0, u"22,5", u","},
      {45.5125, kDms, 0, 0, u"46d"},
      {45.5125, kDms, 1, 0, u"45d31'"},
      {45.5125, kDms, 3, 0, u"45d30'45\""},
      {45.5125, kDms, 5, 0, u"45d30'45.0\""},
      {90, kGrad, 0, 0, u"100g"},
      {180, kRad, 2, 0, u"3.14r"},
      {45, kBearing, 4, 0, u"N 45d0'0\" E"},
      {135, kBearing, 4, 0, u"N 45d0'0\" W"},
      {225, kBearing, 4, 0, u"S 45d0'0\" W"},
      {315, kBearing, 4, 0, u"S 45d0'0\" E"},
      {45, kBearing, 4, 1, u"N45d0'0\"E"},
      {30, kBearing, 1, 0, u"N 60d0' E"},
      {0, kBearing, 0, 0, u"N 90d E"},
      {90, kBearing, 0, 0, u"N 0d E"},
      {180, kBearing, 0, 0, u"S 90d W"},
      {270, kBearing, 0, 0, u"S 0d E"},
      {0, kBearing, 1, 0, u"E"},
      {90, kBearing, 1, 0, u"N"},
      {180, kBearing, 1, 0, u"W"},
      {270, kBearing, 1, 0, u"S"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odUnitsFormatAngle(degreesToRadians(c.degrees), c.kind, c.precision, 0, c.unitMode,
                                 c.decimalSeparator),
              OdString(c.text))
        << c.degrees << " kind " << c.kind << " precision " << c.precision;
  for (int kind = 0; kind <= 4; ++kind)
    for (double odd : {NAN, INFINITY})
      EXPECT_FALSE(odUnitsFormatAngle(odd, kind, 40, 0, 0).isEmpty());
}

TEST(UnitsFormatter, DistanceTextReadBack) {
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {
      {u"1.25", 1.25},    {u"  -2\"", -2.0}, {u"1 1/2", 1.5},       {u"-2 1/2", -2.5},
      {u"3-3/4\"", 3.75}, {u"3/4", 0.75},    {u"7/4", 1.75},        {u"2'", 24.0},
      {u"1.5'", 18.0},    {u"2'6\"", 30.0},  {u"1'-6 1/2\"", 18.5}, {u"2'-6-1/2\"", 30.5},
      {u"1'1/2\"", 12.5}, {u"+.5", 0.5},     {u"1.5E+03", 1500.0},  {u"", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(odUnitsParseDistance(OdString(c.text)), c.value) << utf8(OdString(c.text));
  for (const char16_t* bad : {u"abc", u"2 3/2", u"1 1/0", u"1.5/2", u"5'13", u"1.5'6", u"5 ", u"1x",
                              u"inf", u"1e999", u"-x"})
    EXPECT_EQ(codeOf([&] { odUnitsParseDistance(OdString(bad)); }), eInvalidInput)
        << utf8(OdString(bad));
}

TEST(UnitsFormatter, AngleAndIntegerTextReadBack) {
  struct Case {
    const char16_t* text;
    double degrees;
  };
  const Case cases[] = {
      {u"90", 90},          {u"-45d", -45},      {u"--45", 45}, {u"100g", 90},
      {u"45d30'", 45.5},    {u"0d0'36\"", 0.01}, {u"E", 0},     {u"W", 180},
      {u"N", 90},           {u"N 45d E", 45},    {u"N45E", 45}, {u"S 30d W", 240},
      {u"S30d0'0\"E", 300},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(odUnitsParseAngle(OdString(c.text)), degreesToRadians(c.degrees), 1e-12)
        << utf8(OdString(c.text));
  EXPECT_DOUBLE_EQ(odUnitsParseAngle(OdString(u"1.5r")), 1.5);
  for (const char16_t* bad : {u"", u"x", u"45d30", u"1'2d", u"N 95d E", u"N 45d Q", u"45q", u"Ex"})
    EXPECT_EQ(codeOf([&] { odUnitsParseAngle(OdString(bad)); }), eInvalidInput)
        << utf8(OdString(bad));

  EXPECT_EQ(odUnitsParseIntegerInRange(OdString(u"12"), 0, 255), 12);
  EXPECT_EQ(odUnitsParseIntegerInRange(OdString(u"-7"), -10, 0), -7);
  for (const char16_t* bad : {u"", u" 12", u"12a", u"300", u"-", u"+-1"})
    EXPECT_EQ(codeOf([&] { odUnitsParseIntegerInRange(OdString(bad), 0, 255); }), eInvalidInput)
        << utf8(OdString(bad));
}

// Whatever the formatter writes, in any kind, form and zero suppression, reads back to the value
// it stands for.
TEST(UnitsFormatter, FormattedTextReadsBack) {
  for (int kind = 1; kind <= 5; ++kind)
    for (int unitMode : {0, 1})
      for (int zeroSuppression : {0, 3, 12})
        for (double value : {18.5, -30.75, 0.5, 1234.5625, 0.0, 12.0}) {
          const int precision = kind == 1 ? 8 : 4;  // every value is exact at these
          const OdString text =
              odUnitsFormatDistance(value, kind, precision, zeroSuppression, unitMode);
          double back = NAN;
          EXPECT_NO_THROW(back = odUnitsParseDistance(text)) << utf8(text);
          EXPECT_DOUBLE_EQ(back, value) << utf8(text);
        }
  for (int kind = 0; kind <= 4; ++kind)
    for (int unitMode : {0, 1})
      for (int precision : {0, 1, 3, 5})
        for (double degrees : {0.0, 22.5, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 300.25}) {
          const OdString text =
              odUnitsFormatAngle(degreesToRadians(degrees), kind, precision, 0, unitMode);
          // The text holds the angle to half its last digit.
          const double step = std::pow(10.0, -precision);
          const double tolerance =
              1e-9 + (kind == 3   ? 0.5 * step
                      : kind == 2 ? degreesToRadians(0.45 * step)
                      : kind == 0 ? degreesToRadians(0.5 * step)
                                  : degreesToRadians(0.5 / odUnitsDmsScale(precision)));
          double back = NAN;
          EXPECT_NO_THROW(back = odUnitsParseAngle(text)) << utf8(text);
          EXPECT_LE(angleGap(back, degreesToRadians(degrees)), tolerance) << utf8(text);
        }
}

class UnitsFormatterObjects : public DbCoreTest {};

TEST_F(UnitsFormatterObjects, BaseFormatterUsesFixedSettingsAndNormalisesParsedAngles) {
  ASSERT_NE(OdDbBaseUnitsFormatter::desc(), nullptr);
  EXPECT_EQ(OdDbBaseUnitsFormatter::desc()->parent(), OdUnitsFormatter::desc());
  OdSmartPtr<OdUnitsFormatter> formatter =
      OdUnitsFormatter::cast(OdDbBaseUnitsFormatter::desc()->create().get());
  ASSERT_FALSE(formatter.isNull());
  EXPECT_EQ(formatter->formatLinear(1234.56789), OdString(u"1234.5679"));
  EXPECT_EQ(formatter->formatAngle(OdaPI / 3), OdString(u"60"));
  EXPECT_DOUBLE_EQ(formatter->unformatLinear(OdString(u"1'3\"")), 15.0);
  EXPECT_DOUBLE_EQ(formatter->unformatAngle(OdString(u"-90")), 3 * OdaPI / 2);
  EXPECT_EQ(formatter->unformatAngle(OdString(u"360")), 0.0);
  EXPECT_EQ(codeOf([&] { formatter->unformatColor(OdString(u"red")); }), eNotImplementedYet);
}

TEST_F(UnitsFormatterObjects, DrawingFormatterFollowsTheDrawingsUnitVariables) {
  OdDbDatabasePtr db = newBareDatabase();
  OdDbUnitsFormatter& formatter = db->unitsFormatter();
  EXPECT_TRUE(formatter.isKindOf(OdDbUnitsFormatter::desc()));
  EXPECT_TRUE(formatter.isKindOf(OdUnitsFormatter::desc()));
  EXPECT_EQ(formatter.formatLinear(18.5), OdString(u"18.5000"));  // a new drawing's defaults

  OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(db.get())->m_header;
  header.lunits = 4;
  header.luprec = 4;
  header.unitmode = 1;
  header.aunits = 1;
  header.auprec = 3;
  header.dimvars.dimzin = 3;
  EXPECT_EQ(formatter.formatLinear(18.5), OdString(u"1'6-1/2\""));
  EXPECT_EQ(formatter.formatLinear(12.0), OdString(u"1'"));
  EXPECT_EQ(formatter.formatAngle(degreesToRadians(45.5125)), OdString(u"45d30'45\""));
  EXPECT_DOUBLE_EQ(formatter.unformatLinear(formatter.formatLinear(30.25)), 30.25);
  EXPECT_NEAR(formatter.unformatAngle(OdString(u"-90d")), 3 * OdaPI / 2, 1e-12);

  // Garbage unit variables from a file still give text, never a crash.
  header.lunits = 4;
  header.luprec = 32000;
  header.aunits = 4;
  header.auprec = -5;
  EXPECT_FALSE(formatter.formatLinear(18.5).isEmpty());
  EXPECT_EQ(formatter.formatAngle(degreesToRadians(45)), OdString(u"N45dE"));

  const OdStaticRxObject<OdDbUnitsFormatterImpl> unbound;
  EXPECT_EQ(unbound.formatLinear(18.5), OdString(u"18.5000"));
  EXPECT_EQ(unbound.formatAngle(OdaPI), OdString(u"180"));
}
