/*
 * Finds the active viewport record by its name and moves a chosen record to the front of the
 * table's item list. Both work on the order of the items, which the name index refers to by
 * position, so a reordering has to update the index as well.
 */
#include "db/symboltables/viewports/OdDbViewportTable.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewportTable, OdDbAbstractViewTable, OdDbViewportTableImpl,
                          u"AcDbViewportTable")

#include <algorithm>

#include "db/core/OdDbContainers.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

bool odIsActiveViewportName(const OdString& name) { return name.iCompare(u"*Active") == 0; }

OdDbObjectId OdDbViewportTable::activeRecordId() const {
  for (const OdDbObjectId& id : recordIds(true)) {
    OdDbObjectPtr record;
    if (id.tryOpenReferenced(record, OdDb::kForRead, false) != eOk) continue;
    const OdDbNamedRecord* named = odDbNamedRecord(record.get());
    if (named && odIsActiveViewportName(named->recordName())) return id;
  }
  return OdDbObjectId();
}

void OdDbViewportTable::makeRecordActive(const OdDbObjectId& recordId) {
  // This return comes before the write check, so naming the record that is already active works on
  // a table open for read.
  if (recordId == activeRecordId()) return;
  OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(this);
  auto found = std::find(impl->m_items.begin(), impl->m_items.end(), recordId);
  if (recordId.isNull() || found == impl->m_items.end()) throw OdError(eKeyNotFound);
  OdDbObjectPtr record = recordId.openReferencedOrThrow(OdDb::kForRead);
  if (!dynamic_cast<OdDbViewportTableRecord*>(record.get()))
    odThrowNotThatKindOfClass(record->isA(), OdDbViewportTableRecord::desc());
  assertWriteEnabled();
  const OdUInt32 position = OdUInt32(found - impl->m_items.begin());
  std::swap(impl->m_items[0], impl->m_items[position]);
  // The name index keeps item positions: the two entries follow their records.
  for (OdUInt32& index : impl->m_sortedIndex) {
    // With position 2, index entries 0, 1, 2 become 2, 1, 0; the else keeps an entry just changed
    // from being changed back.
    if (index == 0) index = position;
    else if (index == position) index = 0;
  }
  impl->m_sorted = false;
}
