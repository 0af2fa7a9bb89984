// OdDbLinetypeTable: the symbol table of the linetypes. The records "ByBlock" and "ByLayer"
// (named without regard to case) are held apart from the named records in two slots; every
// lookup, the iterator (first ByBlock, then ByLayer, then the named records) and the file forms
// show them. Their ids are also the database's ByBlock and ByLayer linetypes.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbLinetypeTableImpl : public OdDbSymbolTableImpl {
 public:
  // Index codes of the two special records.
  static constexpr OdUInt32 kByLayerIndex = 0x7FFF;
  static constexpr OdUInt32 kByBlockIndex = 0x7FFE;

  static OdDbLinetypeTableImpl* getImpl(const OdDbObject* table) {
    return static_cast<OdDbLinetypeTableImpl*>(OdDbObjectImpl::getImpl(table));
  }

  OdString recordDxfName() const override { return OdString(u"LTYPE"); }

  // Index codes: 32767 ByLayer (also for the null id), 32766 ByBlock, else the item position;
  // -1 (as unsigned) for an id the table does not hold.
  OdUInt32 linetypeIndexOfId(const OdDbObjectId& id) const;
  // The id of an index code; the null id outside the table.
  OdDbObjectId linetypeIdAtIndex(OdUInt32 index) const;
  OdString linetypeNameAtIndex(OdUInt32 index) const;
  OdUInt32 linetypeIndexOfName(const OdString& name);

  OdDbObjectId m_byBlockId;
  OdDbObjectId m_byLayerId;
};

class OdDbLinetypeTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTable);

  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId specialRecordId(Special which) const override;

  // "ByBlock" and "ByLayer" answer their slots; other names go to the base.
  OdDbObjectId findIdByName(const OdString& name, bool getErased = false) const override;
  OdDbObjectPtr openRecordByName(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead,
                                 bool openErased = false) const override;
  bool containsId(const OdDbObjectId& id) const override;
  bool containsName(const OdString& name) const override;
  // ByBlock, ByLayer, then the named records in item order.
  OdDbSymbolTableIteratorPtr makeIterator(bool atBeginning = true, bool skipErased = true) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The whole table: R12 and older files get no ByBlock and ByLayer records.
  void writeDxf(OdDbDxfFiler* filer) const override;
  // ByBlock and ByLayer in their slots and with their names, "Continuous" present and first.
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbLinetypeTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbObjectId specialByName(const OdString& name) const override;
  // A second "ByBlock" or "ByLayer" while the first is still live: OdError_DuplicateRecordName.
  bool addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& id) override;
};
using OdDbLinetypeTablePtr = OdSmartPtr<OdDbLinetypeTable>;

// The iterator of the linetype table: state 0 on ByBlock, 1 on ByLayer, 2 in the named records,
// 3 before the beginning.
class OdDbLinetypeTableIterator : public OdDbSymbolTableIterator {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableIterator);
  static OdDbSymbolTableIteratorPtr createFor(const OdDbLinetypeTable* table, bool atBeginning, bool skipErased);

  void start(bool atBeginning = true, bool skipErased = true) override;
  bool done() const override;
  OdDbObjectId getRecordId() const override;
  void step(bool forward = true, bool skipErased = true) override;
  bool seek(const OdDbObjectId& id) override;

 protected:
  OdDbLinetypeTableIterator() = default;

 private:
  OdDbLinetypeTableImpl* linetypeTable() const { return OdDbLinetypeTableImpl::getImpl(m_table.get()); }
  OdUInt32 m_state = 0;
  bool m_forward = true;
};
