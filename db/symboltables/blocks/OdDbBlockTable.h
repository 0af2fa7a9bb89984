// OdDbBlockTable: the symbol table of the blocks. The model space record and the current paper
// space record are not entries of the item list but two ids of their own: lookups by their names
// go to those ids, the iterator yields them first, and adding a record of one of those names
// fills the id while it is free. Every other paper space record is an ordinary entry named
// "*Paper_Space" followed by a number.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbBlockTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"BLOCK_RECORD"); }
  // Block table records, asked of the class descriptor rather than found by name: a drawing adds
  // its blocks by the thousand.
  bool acceptsRecordClass(const OdRxClass* cls) const override;

  OdDbObjectId m_modelSpaceId;
  OdDbObjectId m_paperSpaceId;
};

class OdDbBlockTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTable);

  OdDbObjectId getModelSpaceId() const;
  OdDbObjectId getPaperSpaceId() const;
  OdDbObjectId specialRecordId(Special which) const override;

  OdDbObjectId findIdByName(const OdString& name, bool getErased = false) const override;
  OdDbObjectPtr openRecordByName(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead,
                                 bool openErased = false) const override;
  bool containsId(const OdDbObjectId& id) const override;
  bool containsName(const OdString& name) const override;
  // Model space, paper space, then the item list.
  OdDbSymbolTableIteratorPtr makeIterator(bool atBeginning = true, bool skipErased = true) const override;
  // 5 for null, OdError_NotThatKindOfClass for another record class; "*" names are anonymous
  // (numbered by the table) or fill the space ids while they are free.
  OdDbObjectId addRecord(OdDbObject* record) override;

  // Makes `recordId` (an entry of the item list) the current paper space; 2 "Invalid Drawing"
  // for any other id.
  void swapPaperSpaceBlock(const OdDbObjectId& recordId);
  // After a read: anonymous records are numbered by their positions; with eraseUnreferenced,
  // anonymous records no reference marked during the read are erased.
  void renumberAnonymousRecords(bool eraseUnreferenced);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The generic table audit, space records in the item list, and the space records' names.
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbBlockTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBlockTableImpl* blockTableImpl() const { return static_cast<OdDbBlockTableImpl*>(impl()); }
};
using OdDbBlockTablePtr = OdSmartPtr<OdDbBlockTable>;

class OdDbDatabase;
// The after-reading pass of the block table: anonymous records renumbered by position, those no
// object referred to while reading erased when asked.
void odDbRenumberAnonymousBlocksAfterRead(OdDbDatabase* db, bool eraseUnreferenced);
