// OdDbSortentsTable: the draw order of one block ("SORTENTSTABLE", the "ACAD_SORTENTS" entry of
// the block's extension dictionary). Each entity carries a sort handle; entities draw in
// ascending sort-handle order, and an entity the table does not list sorts by its own handle.
#pragma once

#include <list>
#include <map>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

// One place of the block's draw order.
struct OdDbDrawOrderRecord {
  OdUInt64 sortHandle = 0;
  OdDbObjectId entity;
};

class OdDbSortentsTableImpl : public OdDbObjectImpl {
 public:
  using EntityList = std::list<OdDbObjectId>;
  struct Entry {
    OdDbObjectId entity;
    OdUInt64 sortHandle = 0;
    // Where the entity stands in its sort handle's list (end() once taken out of it), so that
    // giving it another sort handle costs the same however long that list is.
    EntityList::iterator place;
    bool listed = false;
  };
  // What the file holds, keyed and written by the entity's own handle.
  std::map<OdUInt64, Entry> m_entityToSortHandle;
  // The reverse index: each sort handle with the entities given it, in the order given.
  std::map<OdUInt64, EntityList> m_sortHandleToEntities;

  // Takes the entry's entity out of its sort handle's list (the key goes with its last entity).
  void unlist(Entry& entry);
  // Set while the maps are the authority; cleared when an edit or a repair made the records it.
  bool m_mapsCurrent = false;
  // The whole block in draw order, built on demand.
  std::vector<OdDbDrawOrderRecord> m_orderRecords;
  OdDbObjectId m_blockId;

  // Records that `entity` carries `sortHandle` (taking it out of its previous sort handle's list).
  void assignSortHandle(OdUInt64 sortHandle, const OdDbObjectId& entity);
  // The sort handle of an entity: its entry's, else its own handle.
  OdUInt64 sortHandleOf(const OdDbObjectId& entity) const;
  void clearMaps();
};

class OdDbSortentsTable : public OdDbObject, public OdDbDrawOrderTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSortentsTable);

  // The block whose entities the table orders (from the owner chain when not known yet).
  OdDbObjectId blockId() const;
  // Reorders the ids in place into draw order.
  void sortInDrawOrder(OdDbObjectIdArray& ids) const;
  // Gives the listed entities the places they hold among themselves, in the order of the list;
  // 26 "Key not found" for an entity without a place in the block.
  void setRelativeDrawOrder(const OdDbObjectIdArray& ids);
  // Every live entity of the block in draw order.
  void fullDrawOrder(OdDbObjectIdArray& ids) const;
  // The sort handle the table gives an entity.
  OdUInt64 sortHandleOf(const OdDbObjectId& entity) const;

  // ---- what the block record asks of its draw-order table ----
  void setBlockId(const OdDbObjectId& blockId) override;
  OdDbObjectIdArray entitiesInDrawOrder(const OdDbObjectIdArray& listOrder) override;
  bool keepsListOrder(const OdDbCompactIdList& listOrder) override;
  void invalidateCache() override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The block must be found; sort handles shared by several entities are made distinct.
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbSortentsTable(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  OdDbObjectId resolveBlockId() const;
  // Builds the records from the block's entities (`listOrder`, or the block's own list when
  // null) when they are not built.
  void buildOrder(const OdDbObjectIdArray* listOrder) const;
  // Makes the maps the authority again after the records were edited.
  void foldOrderIntoMaps() const;
};
using OdDbSortentsTablePtr = OdSmartPtr<OdDbSortentsTable>;

// Registers and removes the class ("AcDbSortentsTable", "SORTENTSTABLE").
void odDbSortentsTableInitClass();
void odDbSortentsTableUninitClass();
