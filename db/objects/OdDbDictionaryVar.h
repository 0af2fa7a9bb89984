// OdDbDictionaryVar: a header variable kept outside the header, as a named entry of the
// "AcDbVariableDictionary" dictionary ("CANNOSCALE", "OLEFRAME", ...). It holds the value as
// text and a small schema number that is carried along unread.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbDictionaryVarImpl : public OdDbObjectImpl {
 public:
  OdUInt8 m_schema = 0;
  OdString m_value;
};

class OdDbDictionaryVar : public OdDbObject, public OdDbVariableEntry {
 public:
  OdString variableText() const override { return value(); }
  ODRX_DECLARE_MEMBERS(OdDbDictionaryVar);

  OdUInt8 schema() const;
  OdString value() const;
  void setValue(const OdString& value);
  // The value as a decimal integer (leading blanks and a sign allowed, parsing stops at the
  // first non-digit); false, with `value` untouched, when the text is empty.
  bool intValue(int& value) const;
  // Not zero as an integer; false, and false in `value`, for an empty text.
  bool boolValue(bool& value) const;
  // The leading real of the text; false, `value` untouched, for an empty text.
  bool realValue(double& value) const;
  // Two reals with one separator between them ("x;y"); true only when both are there (x is
  // stored even when y is missing).
  bool point2dValue(OdGePoint2d& value) const;

  // The setters store the text forms: "%d", "1"/"0", reals with six decimals, "x;y". A real or
  // a coordinate of magnitude 1e100 or more is refused (the variable's invalid-value error),
  // nothing stored.
  void setIntValue(int value);
  void setBoolValue(bool value);
  void setRealValue(double value);
  void setPoint2dValue(const OdGePoint2d& value);
  // The invalid-value error naming the variable by its entry in the variable dictionary; 5
  // "Invalid input" for a variable outside any database.
  [[noreturn]] void throwInvalidValue() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDictionaryVar(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDictionaryVarPtr = OdSmartPtr<OdDbDictionaryVar>;

// The variable `name` of the database's "AcDbVariableDictionary", opened in `mode`; null when
// there is none and the mode is read. Opened for write, what is missing is made: the variable
// dictionary and an empty variable.
OdDbDictionaryVarPtr odGetDictionaryVar(OdDbDatabase* db, const OdString& name,
                                        OdDb::OpenMode mode);

// Reads a real at the start of `text`; on success the text becomes what follows it and one
// further character (the separator). False, the text untouched, when there is no number.
bool odTakeLeadingReal(OdString& text, double& value);
