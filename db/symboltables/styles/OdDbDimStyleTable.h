// OdDbDimStyleTable: the symbol table of the dimension styles. Besides the name index of every
// symbol table it keeps the ids of its records in the order they were added, the list its file
// forms carry (a count and ids in DWG from R2000 on, groups 71 and 340 in DXF).
#pragma once

#include <vector>
#include "db/core/object/OdDbIdsKept.h"
#include "db/symboltables/OdDbSymbolTable.h"

class OdDbDimStyleTableImpl : public OdDbSymbolTableImpl {
 public:
  static OdDbDimStyleTableImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbDimStyleTableImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdString recordDxfName() const override { return OdString(u"DIMSTYLE"); }
  OdString m_unnamed;
  std::vector<OdDbObjectId> m_recordIdList;
  // What the list keeps, for each record added (the file forms' reads make it forget).
  OdDbIdsKept m_recordIdsKept;
};

class OdDbDimStyleTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTable);

  // The ids of the records in the order they were added (or as the file listed them).
  const std::vector<OdDbObjectId>& recordIdList() const;

  // From R2000 on the DWG record ends with an 8-bit count and that many ids; the writer writes
  // the count 0 and no ids, as files of those versions hold.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // Subclass "AcDbDimStyleTable" (R2000 on): 71 sizes the list, each 340 fills the next place.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDimStyleTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  void recordAdded(OdDbObject* record, const OdDbObjectId& id) override;
};
using OdDbDimStyleTablePtr = OdSmartPtr<OdDbDimStyleTable>;
