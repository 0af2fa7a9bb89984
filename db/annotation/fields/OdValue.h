// OdValue: one typed value (integer, real, text, date, point, object id) with its unit type,
// format string and the text its last formatting gave, as fields and table cells keep it. It
// reads and writes itself in the DWG field form and in the DXF group form ("ACVALUE_END").
#pragma once

#include <variant>
#include <vector>
#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;

class OdValue {
 public:
  enum DataType {
    kUnknown = 0,
    kLong = 1,
    kDouble = 2,
    kString = 4,
    kDate = 8,
    kPoint = 16,
    k3dPoint = 32,
    kObjectId = 64,
    kGeneral = 512,
  };
  enum StateFlags { kNoValue = 1, kConstructed = 2, kFormatSet = 4 };
  enum UnitType { kUnitless = 0, kAngle = 2 };
  // Options of formatting: plain text a user can type back (no prefix, suffix or conversion,
  // fixed separators, full precision), or the maximum precision (16).
  enum FormatOption { kForEditing = 2, kMaximumPrecision = 4 };

  OdValue() = default;
  explicit OdValue(const OdString& text) { setString(text); }
  explicit OdValue(OdInt32 value) { setLong(value); }
  explicit OdValue(double value) { setDouble(value); }

  // Each setter stores the payload, sets the type and clears the no-value bit.
  void setString(const OdString& text) { store(kString, text); }
  void setLong(OdInt32 value) { store(kLong, value); }
  void setDouble(double value) { store(kDouble, value); }
  // Seconds since 1970-01-01 00:00:00 UTC.
  void setDate(OdInt64 seconds) { store(kDate, seconds); }
  void setPoint2d(const OdGePoint2d& point) { store(kPoint, point); }
  void setPoint3d(const OdGePoint3d& point) { store(k3dPoint, point); }
  void setObjectId(const OdDbObjectId& id) { store(kObjectId, id); }
  void clearDataType() { m_dataType = kUnknown; }
  void setUnitType(OdInt32 unitType) { m_unitType = unitType; }
  void setFormatString(const OdString& format) {
    m_formatString = format;
    m_stateFlags |= kFormatSet;
  }
  void setFormattedText(const OdString& text) { m_formattedText = text; }

  bool hasDataType() const { return m_dataType != kUnknown; }
  OdInt32 dataType() const { return m_dataType; }
  OdInt32 unitType() const { return m_unitType; }
  OdInt32 stateFlags() const { return m_stateFlags; }
  OdString formatString() const { return m_formatString; }
  OdString formattedText() const { return m_formattedText; }
  // The payload when the value has exactly that type; otherwise false (output untouched).
  bool getString(OdString& out) const;
  bool getLong(OdInt32& out) const;
  bool getDouble(double& out) const;
  bool getDate(OdInt64& out) const;
  bool getPoint3d(OdGePoint3d& out) const;
  bool getObjectId(OdDbObjectId& out) const;

  // The value as display text by a format string ("%lu4%pr2" a distance in architectural units
  // to quarters, "%au0%pr1" an angle in degrees to one decimal, "%pt3%lu2" a point's x and y...).
  // The database (may be null) gives LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE and ANGDIR.
  // Empty text when the format does not suit the value (formatInto then answers false); a value
  // without one formats as empty text.
  OdString format(const OdString& formatString, int options, const OdDbDatabase* db) const;
  bool formatInto(const OdString& formatString, OdString& out, const OdDbDatabase* db) const;
  // Formats with the value's own format string into the formatted text and returns it (empty
  // when formatting fails). For editing, a real without a format is written as "%lu2".
  OdString formattedText(const OdDbDatabase* db) { return formattedText(0, db); }
  OdString formattedText(int options, const OdDbDatabase* db);

  // The result-buffer chain tables keep cell values in for older files: 93 state, 90 type, the
  // value (91 integer, 140 real, 1 text, 92 and 310 the 8 bytes of a date, 11 point, 330 id),
  // 94 unit type, 300 format, 302 formatted text. Reading takes the type from the value's
  // group, not from 90: a date comes back only into a value that is a date already, an id not
  // at all.
  OdResBufPtr toResBuf() const;
  void fromResBuf(const OdResBuf* chain);

  // DWG: the R2007 form from version 26 on, the older form below.
  OdResult readDwgFields(OdDbDwgFiler* filer);
  void writeDwgFields(OdDbDwgFiler* filer) const;
  // DXF: 68 "Invalid ResBuf" for a date chunk on a value of another type.
  OdResult readDxfFields(OdDbDxfFiler* filer);
  void writeDxfFields(OdDbDxfFiler* filer) const;

 private:
  using Payload = std::variant<std::monostate, OdInt32, double, OdString, OdInt64, OdGePoint2d, OdGePoint3d,
                               OdDbObjectId, std::vector<OdUInt8>>;
  template <class T>
  void store(DataType type, const T& value) {
    m_payload = value;
    m_dataType = type;
    m_stateFlags &= ~kNoValue;
  }
  void storeZeroOfType();
  bool formatTo(const OdString& formatString, int options, const OdDbDatabase* db,
                OdString& out) const;
  void readDwgValue(OdDbDwgFiler* filer, bool r2007Form);
  void writeDwgValue(OdDbDwgFiler* filer, bool r2007Form) const;

  Payload m_payload;
  OdInt32 m_dataType = kUnknown;
  OdInt32 m_unitType = kUnitless;
  OdString m_formatString;
  OdString m_formattedText;
  OdInt32 m_stateFlags = kNoValue | kConstructed;
};
