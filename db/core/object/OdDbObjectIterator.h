// OdDbObjectIterator: the one way to walk an ordered list of database objects forward or
// backward (the owned entities of complex entities: polyline vertices, attributes). Two list
// forms: ids of a database-resident container, and the objects themselves for a container not
// in a database yet. The iterator walks a snapshot of the list taken when it is made.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdRxMembers.h"

class OdDbObjectIterator;
using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;

class OdDbObjectIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObjectIterator);
  // Over ids: null and erased ids are passed over when skipping. Starts as `restart` does.
  static OdDbObjectIteratorPtr overIds(std::vector<OdDbObjectId> ids, bool fromStart = true,
                                       bool skipErased = true);
  // Over objects held in memory (nothing is skipped; they have no ids).
  static OdDbObjectIteratorPtr overObjects(std::vector<OdDbObjectPtr> objects,
                                           bool fromStart = true);

  // On the first (or last) entry, then past erased ones in that direction when asked.
  void restart(bool fromStart = true, bool skipErased = true);
  bool isDone() const;
  // The current id; null past the end. 4 "Not applicable" over objects held in memory.
  OdDbObjectId currentId() const;
  // The current object opened as asked (held objects as they are); null when it cannot be.
  OdDbObjectPtr openCurrent(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  void stepOnce(bool forward = true, bool skipErased = true);
  // Positions on the entry, or past the end when absent: whether it was found.
  bool seekToId(const OdDbObjectId& id);
  bool seekToObject(const OdDbObject* object);
  // An independent iterator on the same entry.
  OdDbObjectIteratorPtr copy() const;

 private:
  bool skippable(std::size_t index) const;
  void skip(bool forward);
  std::vector<OdDbObjectId> m_ids;
  std::vector<OdDbObjectPtr> m_objects;
  bool m_holdsObjects = false;
  std::size_t m_index = 0;  // == size(): past either end
};

void odDbRegisterObjectIteratorClass();
void odDbUnregisterObjectIteratorClass();
