// OdDbSymbolTableRecord: the base of the records of the symbol tables (layers, linetypes, text
// styles, blocks, ...): a name and a flag word in the record.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbSymbolTableRecordImpl : public OdDbObjectImpl {
 public:
  // Records whose name starts with "*" are kept out of sight (anonymous and system records);
  // entities may not be moved to or from such a layer.
  bool isHidden() const { return !m_name.isEmpty() && m_name[0] == u'*'; }

  OdString m_name;
  OdUInt16 m_recordFlags = 0;
};

class OdDbSymbolTableRecord : public OdDbObject, public OdDbNamedRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

  // The record's name (read check).
  OdString getName() const;
  // Write check, then stores the name.
  void setName(const OdString& name);

  OdString recordName() const override { return getName(); }
  void setRecordName(const OdString& name) override { setName(name); }

 protected:
  explicit OdDbSymbolTableRecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;
