// OdDbLinetypeTableRecord: a linetype. So far its description text.
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbLinetypeTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  OdString m_comments;
  double m_patternLength = 0.0;
};

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);

  OdString comments() const;
  void setComments(const OdString& text);

 protected:
  explicit OdDbLinetypeTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbLinetypeTableRecordPtr = OdSmartPtr<OdDbLinetypeTableRecord>;
