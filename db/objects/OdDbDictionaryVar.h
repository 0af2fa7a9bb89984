// OdDbDictionaryVar: a header variable kept outside the header, as a named entry of the
// "AcDbVariableDictionary" dictionary ("CANNOSCALE", "OLEFRAME", ...). It holds the value as
// text and a small schema number that is carried along unread.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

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

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDictionaryVar(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbDictionaryVarPtr = OdSmartPtr<OdDbDictionaryVar>;
