// OdDbBlockTable: the symbol table of the blocks. It keeps the ids of the model space block and
// of the current paper space block as they are added ("*Model_Space", "*Paper_Space"); a further
// block added as "*Paper_Space" gets a name of its own ("*Paper_Space0", "*Paper_Space1", ...).
#pragma once

#include "db/tables/OdDbSymbolTable.h"

class OdDbBlockTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"BLOCK_RECORD"); }

  OdDbObjectId m_modelSpaceId;
  OdDbObjectId m_paperSpaceId;
};

class OdDbBlockTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTable);

  OdDbObjectId getModelSpaceId() const;
  OdDbObjectId getPaperSpaceId() const;
  OdDbObjectId specialRecordId(Special which) const override;

 protected:
  explicit OdDbBlockTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  OdDbObjectId specialByName(const OdString& name) const override;
  bool addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& id) override;
  void recordAdded(OdDbObject* record, const OdDbObjectId& id) override;
};
using OdDbBlockTablePtr = OdSmartPtr<OdDbBlockTable>;
