// OdDbLinetypeTable: the symbol table of the linetypes. The records "ByBlock" and "ByLayer"
// (named without regard to case) are held apart from the named records; their ids are also the
// database's ByBlock and ByLayer linetypes.
#pragma once

#include "db/tables/OdDbSymbolTable.h"

class OdDbLinetypeTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"LTYPE"); }

  OdDbObjectId m_byBlockId;
  OdDbObjectId m_byLayerId;
};

class OdDbLinetypeTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTable);

  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId specialRecordId(Special which) const override;

 protected:
  explicit OdDbLinetypeTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  OdDbObjectId specialByName(const OdString& name) const override;
  // A second "ByBlock" or "ByLayer" while the first is still live: OdError_DuplicateRecordName.
  bool addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& id) override;
};
using OdDbLinetypeTablePtr = OdSmartPtr<OdDbLinetypeTable>;
