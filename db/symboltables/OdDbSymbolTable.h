// OdDbSymbolTable: the base of the symbol tables. A table owns its records, keeps them in the
// order they were added (the items; a null id is an empty item) and keeps a second index of item
// positions sorted by record name without regard to case. Names live in the records, not in the
// table: sorting and lookups open the records for their names. The index is sorted lazily, so
// bulk loading only appends.
//
// A table may also hold records apart from its named ones (the space blocks of the block table,
// ByLayer and ByBlock of the linetype table); they are answered through the hooks at the end.
#pragma once

#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/OdDbNameOrder.h"

class OdDbSymbolTableRecord;
class OdDbSymbolTableIterator;
using OdDbSymbolTableIteratorPtr = OdSmartPtr<OdDbSymbolTableIterator>;
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

class OdDbSymbolTableImpl : public OdDbObjectImpl {
 public:
  static OdDbSymbolTableImpl* getImpl(const OdDbObject* table) {
    return static_cast<OdDbSymbolTableImpl*>(OdDbObjectImpl::getImpl(table));
  }

  // ---- what concrete tables answer ----
  // The table's DXF name (group 2 of the table, "LAYER", "LTYPE", "BLOCK_RECORD", ...).
  virtual OdString recordDxfName() const { return OdString(u"SYMBOL_TABLE_RECORD"); }
  OdString dxfTableName() const { return recordDxfName(); }
  // Whether the duplicate-name rules apply: for the table (null record) and for one record.
  virtual bool takesPartInNameCheck(const OdDbObject* /*record*/) const { return true; }
  // Whether records of that class may be added. The base accepts the record class that belongs
  // to the table's DXF name and classes derived from it, or any record class for tables it does
  // not know.
  virtual bool acceptsRecordClass(const OdRxClass* cls) const;

  // ---- the name index ----
  // The name of item `index`: its record opened for read (erased too); empty when it cannot be
  // opened as a named record.
  OdString nameAtIndex(OdUInt32 index) const;
  // nameAtIndex(index).iCompare(name), a record in memory compared in place (a search compares
  // at every step).
  int compareNameAtIndex(OdUInt32 index, const OdString& name) const;
  OdDbObjectId idAtIndex(OdUInt32 index) const;  // OdError_InvalidIndex outside
  void ensureSorted();
  // Position in the sorted index of the first entry not before `name`; found when its name is
  // the same name.
  bool findByName(const OdString& name, OdUInt32& position);
  // The live record of that name (position on it). None live: with keepErased the first of the
  // same name; else false with the position after the run of equal names.
  bool findLiveByName(const OdString& name, OdUInt32& position, bool keepErased);
  OdDbObjectId findIdOfName(const OdString& name, bool keepErased);
  // Appends the id to the items and inserts its item index at `position` of the sorted index.
  OdUInt32 insertIdAt(OdUInt32 position, const OdDbObjectId& id);
  // Appends the id and its index unsorted (bulk loading).
  void appendUnsorted(const OdDbObjectId& id);
  bool findSortedEntryOfId(const OdDbObjectId& id, OdUInt32& position) const;
  // Moves the record from oldName to newName in the index and assigns the name: 0, 26 when the
  // record is not in the index, 104 when a live record holds newName.
  OdResult renameInIndex(const OdString& oldName, const OdString& newName, const OdDbObjectId& id);
  // Moves the record to item index 0.
  void reinsertRecord(const OdDbObjectId& id);
  // Replaces the item by the null id and drops its sorted entries.
  void clearItem(OdUInt32 index);
  // Records the DXF output writes: live, of the table's database and (VISRETAIN off) not
  // dependent on an external reference.
  OdUInt32 countRecordsForDxf(bool visRetain) const;

  // A load that fills the table vouches that no record's name changes beside the index while
  // it adds records: the index is checked to be in the order of the names it holds and stays so
  // (each record goes where the search puts it). A name that falls between the record added
  // last and its neighbour, or after the last one, is then placed from two comparisons instead
  // of a search that opens a record at every step. False when the index is out of order (the
  // vouch is not taken).
  bool vouchForOrder();
  void endVouch() { m_namesInOrder = false; }

  bool m_sorted = true;
  bool m_namesInOrder = false;
  // Where insertIdAt put its last item in the sorted index (stale once the index changed
  // otherwise: the item there is checked before use).
  std::size_t m_lastInsertPosition = 0;
  OdUInt32 m_lastInsertItem = 0;
  std::vector<OdDbObjectId> m_items;      // in the order added; null = empty item
  OdDbNameOrder m_sortedIndex;            // item indices by record name
};

class OdDbSymbolTable : public OdDbObject, public OdDbRecordTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

  // ---- lookups (read check) ----
  // The live record of that name; when only erased ones have it, the first of them if asked.
  virtual OdDbObjectId findIdByName(const OdString& name, bool getErased = false) const;
  virtual OdDbObjectPtr openRecordByName(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead,
                                         bool openErased = false) const;
  virtual bool containsId(const OdDbObjectId& id) const;
  // A live record of that name exists.
  virtual bool containsName(const OdString& name) const;
  virtual OdDbSymbolTableIteratorPtr makeIterator(bool atBeginning = true, bool skipErased = true) const;
  // 122 without database, 63 for a refused class, 106 for an empty name, 104 (with the id of
  // the live record) for a duplicate; the table is unchanged on failure.

  // Short names used throughout the code.
  OdDbObjectId getAt(const OdString& name, bool getErased = false) const { return findIdByName(name, getErased); }
  bool has(const OdString& name) const { return containsName(name); }
  bool has(const OdDbObjectId& id) const { return containsId(id); }
  OdDbObjectId add(OdDbObject* record) { return addRecord(record); }
  OdString recordDxfName() const;
  OdUInt32 numEntries() const;

  // ---- OdDbRecordTable ----
  OdDbObjectId recordId(const OdString& name, bool includeErased = false) const override {
    return findIdByName(name, includeErased);
  }
  bool hasRecord(const OdDbObjectId& id) const override { return containsId(id); }
  // 122 without database, 63 for a refused class, 106 for an empty name, 104 (with the handle
  // of the live record) for a duplicate; the table is unchanged on failure.
  OdDbObjectId addRecord(OdDbObject* record) override;
  std::vector<OdDbObjectId> recordIds(bool skipErased = true) const override;
  std::vector<OdDbObjectId> recordIdsFrom(std::size_t& from) const override;

  // ---- filing ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  // Items listed twice or of a refused class, the records' own audits, duplicate names.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  virtual void writeDxf(OdDbDxfFiler* filer) const;

 protected:
  explicit OdDbSymbolTable(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  OdDbSymbolTableImpl* tableImpl() const { return static_cast<OdDbSymbolTableImpl*>(impl()); }
  // Records held apart: looked up by name and taken by add (true when taken).
  virtual OdDbObjectId specialByName(const OdString& /*name*/) const { return OdDbObjectId(); }
  virtual bool addSpecial(OdDbObject* /*record*/, const OdString& /*name*/, OdDbObjectId& /*id*/) {
    return false;
  }
  // Called after a named record was added.
  virtual void recordAdded(OdDbObject* /*record*/, const OdDbObjectId& /*id*/) {}
  // The generic add without the special-record hooks.
  OdDbObjectId addToIndex(OdDbObject* record);
};
using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;

// Walks a table's items in the order of addition (not name order), forwards or backwards.
class OdDbSymbolTableIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableIterator);
  static OdDbSymbolTableIteratorPtr createFor(const OdDbSymbolTable* table, bool atBeginning, bool skipErased);

  virtual void start(bool atBeginning = true, bool skipErased = true);
  virtual bool done() const;
  virtual OdDbObjectId getRecordId() const;  // OdError_InvalidIndex when done
  // Null when it cannot be opened; OdError_NotThatKindOfClass for an object of another kind.
  virtual OdDbObjectPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  virtual void step(bool forward = true, bool skipErased = true);
  virtual bool seek(const OdDbObjectId& id);
  void rewind(bool atBeginning, bool skipErased) { start(atBeginning, skipErased); }
  bool atEnd() const { return done(); }
  OdDbObjectId currentId() const { return getRecordId(); }
  void advance(bool forward, bool skipErased) { step(forward, skipErased); }
  bool moveToId(const OdDbObjectId& id) { return seek(id); }

 protected:
  OdDbSymbolTableIterator() = default;
  bool skippable(OdUInt32 index) const;
  void skipInDirection();

  OdDbObjectPtr m_table;  // keeps the table's record alive
  const std::vector<OdDbObjectId>* m_items = nullptr;
  OdUInt32 m_index = 0;
  OdInt32 m_step = 1;
  bool m_skipErased = true;
  // Which end a move ran past (+1 the end, -1 the start, 0 none).
  int m_outAt = 0;
};

// The name of a record (opened for read, erased ones included), or an empty text.
OdString odDbRecordNameOf(const OdDbObjectId& id);
// VISRETAIN of a database (on when the header cannot tell).
bool odDbVisRetain(const OdDbDatabase* db);
