#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "db/core/OdUnitsFormatter.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

TEST(UnitsFormatter, DistancesAsText) {
  struct Case {
    double value;
    int kind, precision, zeroSuppression;
    const char16_t* text;
  };
  const Case cases[] = {
      {1.5, 2, 4, 0, u"1.5000"},
      {-1.5, 2, 4, 0, u"-1.5000"},
      {-0.00001, 2, 4, 0, u"0.0000"},  // rounds to zero: no sign
      {0.5, 2, 4, 4, u".5000"},
      {2.5, 2, 4, 8, u"2.5"},
      {2.0, 2, 4, 8, u"2"},
      {1.5, 2, -3, 0, u"2"},
      {150000.0, 1, 2, 0, u"1.50E+05"},
      {1e17, 2, 2, 0, u"1.00E+17"},  // too large for decimal
      {1.5, 9, 4, 0, u"1.5000"},     // unknown kinds are decimal
      {123456789012345.0, 2, 4, 0, u"123456789012345.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odUnitsFormatDistance(c.value, c.kind, c.precision, c.zeroSuppression, 0),
              OdString(c.text))
        << c.value;
  EXPECT_EQ(codeOf([] { odUnitsFormatDistance(1.0, 4, 2, 0, 0); }), eNotImplementedYet);
}

TEST(UnitsFormatter, AnglesAsTextAreReducedToOneTurn) {
  struct Case {
    double radians;
    int kind, precision;
    const char16_t* text;
  };
  const Case cases[] = {
      {OdaPI / 2, 0, 0, u"90"},     {-OdaPI / 2, 0, 0, u"270"}, {5 * OdaPI, 0, 2, u"180.00"},
      {OdaPI / 2, 2, 1, u"100.0g"}, {OdaPI, 3, 3, u"3.142r"},   {OdaPI / 4, 7, 1, u"45.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odUnitsFormatAngle(c.radians, c.kind, c.precision, 0, 0), OdString(c.text))
        << c.radians;
}

TEST(UnitsFormatter, DistanceTextReadBack) {
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {
      {u"1.25", 1.25}, {u"  -2\"", -2.0}, {u"1 1/2", 1.5},       {u"3-3/4\"", 3.75}, {u"7/4", 1.75},
      {u"2'", 24.0},   {u"2'6\"", 30.0},  {u"2'-6-1/2\"", 30.5}, {u"1'1/2\"", 12.5}, {u"+.5", 0.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(odUnitsParseDistance(OdString(c.text)), c.value) << utf8(OdString(c.text));
  for (const char16_t* bad :
       {u"", u"abc", u"1 3/2", u"1 1/0", u"1.5/2", u"2'13\"", u"1.5'6", u"1x", u"inf", u"1e999"})
    EXPECT_EQ(codeOf([&] { odUnitsParseDistance(OdString(bad)); }), eInvalidInput)
        << utf8(OdString(bad));
}

TEST(UnitsFormatter, AngleTextReadBack) {
  struct Case {
    const char16_t* text;
    double radians;
  };
  const Case cases[] = {
      {u"90", OdaPI / 2},
      {u"-45d", -OdaPI / 4},
      {u"200g", OdaPI},
      {u"1.5r", 1.5},
      {u"10d30'", 10.5 * OdaPI / 180},
      {u"0d0'36\"", 0.01 * OdaPI / 180},
      {u"E", 0.0},
      {u"W", OdaPI},
      {u"N", OdaPI / 2},
      {u"N 45d E", OdaPI / 4},
      {u"N45E", OdaPI / 4},
      {u"S 30d W", 240 * OdaPI / 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(odUnitsParseAngle(OdString(c.text)), c.radians, 1e-12) << utf8(OdString(c.text));
  for (const char16_t* bad : {u"", u"x", u"10d5", u"1'2d", u"N 95d E", u"N 45d Q", u"45q", u"Ex"})
    EXPECT_EQ(codeOf([&] { odUnitsParseAngle(OdString(bad)); }), eInvalidInput)
        << utf8(OdString(bad));
}

class BaseUnitsFormatter : public DbCoreTest {};

TEST_F(BaseUnitsFormatter, UsesFixedSettingsAndNormalisesParsedAngles) {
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
