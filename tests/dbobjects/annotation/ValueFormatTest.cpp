// Typed values as display text: the option language of format strings, distances and angles in
// the units of the format or of the drawing, and a field showing a value it has no text for.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include "AnnotationTestSupport.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdValue.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/ge/OdGe.h"

namespace {

class ValueFormat : public AnnotationDrawingTest {};

using ValuePayload = std::variant<OdInt32, double, const char16_t*, OdGePoint3d>;

OdValue valueOf(const ValuePayload& payload) {
  OdValue value;
  if (const auto* whole = std::get_if<OdInt32>(&payload)) value.setLong(*whole);
  if (const auto* real = std::get_if<double>(&payload)) value.setDouble(*real);
  if (const auto* text = std::get_if<const char16_t*>(&payload)) value.setString(*text);
  if (const auto* point = std::get_if<OdGePoint3d>(&payload)) value.setPoint3d(*point);
  return value;
}

TEST_F(ValueFormat, FormatStringsWithoutADrawing) {
  struct Case {
    ValuePayload value;
    const char16_t* format;
    const char16_t* text;  // empty: the format does not suit the value
  };
  const Case cases[] = {
      {OdInt32(5), u"", u"5"},
      {1.5, u"", u"1.500000"},  // a real without format: decimal to six places
      {1.5, u"%.2f", u"1.50"},
      {18.5, u"%lu4%pr4", u"1'-6 1/2\""},
      {18.5, u"%lu3%pr2%ps[L=,!]", u"L=1'-6.50\"!"},
      {18.5, u"%tf[~]%lu5%pr1", u"~18 1/2"},
      {1234567.891, u"%lu2%pr2%th44", u"1,234,567.89"},
      {1.5, u"%lu2%pr1%ds44", u"1,5"},
      {1.5, u"%lu2%pr1%ds[\\,]", u"1,5"},
      {2.0, u"%pr2%lu", u"2.00%lu"},  // "%lu" without units stays in the text
      {2.0, u"%lu7", u""},
      {0.5, u"%lu2%pr3%ct2", u"6.000"},
      {2.0, u"%lu2%pr2%ct8[2.5]", u"5.00"},
      {OdaPI / 2, u"%au0%pr1", u"90.0"},
      {OdaPI / 4, u"%au4%pr0", u"N 45d E"},
      {OdaPI / 4, u"%au6", u""},
      {OdInt32(1), u"%bl2", u"Yes"},
      {OdInt32(0), u"%bl4", u"Disabled"},
      {OdInt32(1), u"%tc1%bl2", u"YES"},
      {OdInt32(1), u"%bl2%tc1", u"Yes"},  // the last four characters go: the case option is lost
      {OdInt32(2048), u"%d B%by1", u"2048 B"},
      {OdInt32(3072), u"%.1f KB%by2", u"3.0 KB"},
      {OdInt32(3145728), u"%.0f MB%by3", u"3 MB"},
      {OdInt32(2048), u"%by7", u""},  // no such unit: no text
      {OdInt32(25), u"%.2f%lw1", u"0.25"},
      {OdInt32(254), u"%.3f\"%lw2", u"0.100\""},
      {OdInt32(30), u"%.0f%lw", u"30"},  // no unit digit: the integer as it is
      {OdInt32(-1), u"%.2f%lw1", u"ByLayer"},
      {OdInt32(-2), u"%.2f%lw1", u"ByBlock"},
      {OdInt32(-3), u"%.2f%lw1", u"Default"},
      {OdInt32(-4), u"%.2f%lw1", u""},
      {OdInt32(255), u"%x", u"ff"},
      {OdInt32(255), u"%X", u"FF"},
      {OdInt32(7), u"No. %03d!", u"No. 007!"},
      {OdInt32(7), u"%d and %d", u"7"},  // not one conversion: the plain integer
      {OdInt32(3), u"%lu4%pr2", u"0'-3\""},
      {u"C:\\dir\\name.dwg", u"%fn2", u"name"},
      {u"C:\\dir\\name.dwg", u"%fn6", u"name.dwg"},
      {u"C:\\dir\\name.dwg", u"%fn1", u"C:\\dir"},
      {u"hello world", u"%tc4", u"Hello World"},
      {OdGePoint3d(1, 2, 3), u"", u"1.000000, 2.000000, 3.000000"},
      {OdGePoint3d(1, 2, 3), u"%lu2%pr1%pt3", u"1.0, 2.0"},
      {OdGePoint3d(1, 2, 3), u"%lu4%pr1%pt4%ls59", u"0'-3\""},
      {OdGePoint3d(1, 2, 3), u"text", u""},
  };
  for (const Case& c : cases) {
    const OdValue value = valueOf(c.value);
    EXPECT_EQ(value.format(c.format, 0, nullptr).toUtf8(), OdString(c.text).toUtf8())
        << OdString(c.format).toUtf8();
  }
  OdValue none;
  OdString text(u"x");
  EXPECT_TRUE(none.formatInto(u"%lu2", text, nullptr));
  EXPECT_TRUE(text.isEmpty());

  // Editing: full precision a user can type back, whatever the format asks.
  OdValue real(1.5);
  EXPECT_EQ(real.formattedText(OdValue::kForEditing, nullptr), OdString(u"1.500000000000000"));
  EXPECT_EQ(real.formattedText(), OdString(u"1.500000000000000"));
  real.setFormatString(u"%lu2%pr1");
  EXPECT_EQ(real.formattedText(OdValue::kMaximumPrecision, nullptr),
            OdString(u"1.500000000000000"));  // 16 significant digits at most
}

// Dates are shown in local time; the zone is fixed here so the texts are known.
class ValueDateFormat : public ValueFormat {
 protected:
  void SetUp() override {
    ValueFormat::SetUp();
    if (const char* zone = std::getenv("TZ")) m_savedZone = zone;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (m_savedZone)
      setenv("TZ", m_savedZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    ValueFormat::TearDown();
  }
  std::optional<std::string> m_savedZone;
};

TEST_F(ValueDateFormat, PicturesAndTimeConversions) {
  struct Case {
    OdInt64 seconds;
    const char16_t* format;
    const char16_t* text;
  };
  constexpr OdInt64 kTuesdayEvening = 1700000000;     // 2023-11-14 22:13:20
  constexpr OdInt64 kSaturday = 1700000000 - 864000;  // 2023-11-04 22:13:20
  const Case cases[] = {
      {kTuesdayEvening, u"", u"Tuesday, November 14, 2023, 22:13:20"},
      {kTuesdayEvening, u"M/d/yyyy", u"11/14/2023"},
      {kSaturday, u"d/M/yy", u"4/11/23"},
      {kSaturday, u"dd/MM/yyyy", u"04/11/2023"},
      {kSaturday, u"ddd d-MMM-yy", u"Sat 4-Nov-23"},
      {kTuesdayEvening, u"dddd, MMMM dd, yyyy", u"Tuesday, November 14, 2023"},
      // Date and time parts are split at the later part's first letter, one separator dropped.
      {kTuesdayEvening, u"M/d/yyyy h:mm tt", u"11/14/2023 10:13 PM"},
      {kTuesdayEvening, u"HH:mm:ss", u"22:13:20"},
      {kTuesdayEvening, u"h:mm t M/d", u"11/14 10:13 P"},
      {kTuesdayEvening, u"'Day' d", u"Day 14"},
      {kTuesdayEvening, u"%tf[Plotted ]M/d/yyyy", u"Plotted 11/14/2023"},
      // "%" forms: the C runtime's conversions, "#" for long forms and no leading zeros.
      {kTuesdayEvening, u"%#x", u"Tuesday, November 14, 2023"},
      {kTuesdayEvening, u"%c", u"11/14/23 22:13:20"},
      {kSaturday, u"%d", u"04"},
      {kSaturday, u"%#d", u"4"},
      {kTuesdayEvening, u"%j", u"318"},
      {kTuesdayEvening, u"%I%p", u"PM"},  // only the text from the last "%" on counts
      {kTuesdayEvening, u"%Q", u""},      // unknown conversion: empty text
  };
  for (const Case& c : cases) {
    OdValue date;
    date.setDate(c.seconds);
    OdString text(u"x");
    EXPECT_TRUE(date.formatInto(c.format, text, nullptr)) << OdString(c.format).toUtf8();
    EXPECT_EQ(text.toUtf8(), OdString(c.text).toUtf8()) << OdString(c.format).toUtf8();
  }
  // The zone moves the clock and, past midnight, the day.
  setenv("TZ", "JST-9", 1);
  tzset();
  OdValue date;
  date.setDate(kTuesdayEvening);
  EXPECT_EQ(date.format(u"M/d/yyyy HH:mm", 0, nullptr), OdString(u"11/15/2023 07:13"));
}

TEST_F(ValueFormat, DrawingUnitsAngleBaseAndDirection) {
  OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(m_db.get())->m_header;
  header.lunits = 4;
  header.luprec = 2;
  header.aunits = 1;
  header.auprec = 1;
  header.angbase = OdaPI / 2;
  header.angdir = true;
  EXPECT_EQ(OdValue(18.5).format(u"%lu6", 0, m_db.get()), OdString(u"1'-6 1/2\""));
  // Measured from the angle base (north), clockwise: east is 90 degrees.
  EXPECT_EQ(OdValue(0.0).format(u"%au0%pr0", 0, m_db.get()), OdString(u"90"));
  EXPECT_EQ(OdValue(0.0).format(u"%au5", 0, m_db.get()), OdString(u"90d0'"));
}

TEST_F(ValueFormat, ScaleNamesFromTheDrawingsScaleList) {
  struct Case {
    double ratio;
    const OdDbDatabase* db;
    const char16_t* text;
  };
  const Case cases[] = {
      {0.5, m_db.get(), u"1:2"},
      {2.0 + 1e-11, m_db.get(), u"2:1"},  // within 1e-10 of the ratio
      {0.3, m_db.get(), u"0.300000"},     // no scale of that ratio
      {0.5, nullptr, u"0.500000"},        // no drawing, no scale list
  };
  for (const Case& c : cases)
    EXPECT_EQ(OdValue(c.ratio).format(u"%sn", 0, c.db).toUtf8(), OdString(c.text).toUtf8())
        << c.ratio;
}

TEST_F(ValueFormat, AFieldShowsAValueWithoutTextInItsFormat) {
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(u"\\AcObjProp Object(%<\\_ObjId 1>%).Length \\f \"%lu4%pr4\"");
  field->setValue(OdValue(18.5));
  field->storeFormat(u"%lu4%pr4");
  static_cast<OdDbFieldImpl*>(OdDbObjectImpl::getImpl(field.get()))->m_evaluationStatus = 1;
  EXPECT_EQ(field->composeFieldCode(2), OdString(u"1'-6 1/2\""));
}

}  // namespace
