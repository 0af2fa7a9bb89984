// Typed values as display text: the option language of format strings, distances and angles in
// the units of the format or of the drawing, and a field showing a value it has no text for.
#include <cmath>
#include <variant>
#include "AnnotationTestSupport.h"
#include "db/annotation/OdDbField.h"
#include "db/annotation/OdValue.h"
#include "db/core/OdDbDatabaseImpl.h"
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
  OdValue date;
  date.setDate(1700000000);
  EXPECT_FALSE(date.formatInto(u"", text, nullptr));

  // Editing: full precision a user can type back, whatever the format asks.
  OdValue real(1.5);
  EXPECT_EQ(real.formattedText(OdValue::kForEditing, nullptr), OdString(u"1.500000000000000"));
  EXPECT_EQ(real.formattedText(), OdString(u"1.500000000000000"));
  real.setFormatString(u"%lu2%pr1");
  EXPECT_EQ(real.formattedText(OdValue::kMaximumPrecision, nullptr),
            OdString(u"1.500000000000000"));  // 16 significant digits at most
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

TEST_F(ValueFormat, AFieldShowsAValueWithoutTextInItsFormat) {
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(u"\\AcObjProp Object(%<\\_ObjId 1>%).Length \\f \"%lu4%pr4\"");
  field->setValue(OdValue(18.5));
  field->storeFormat(u"%lu4%pr4");
  static_cast<OdDbFieldImpl*>(OdDbObjectImpl::getImpl(field.get()))->m_evaluationStatus = 1;
  EXPECT_EQ(field->composeFieldCode(2), OdString(u"1'-6 1/2\""));
}

}  // namespace
