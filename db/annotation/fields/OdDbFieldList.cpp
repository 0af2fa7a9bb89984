/*
 * Keeps the ids of a drawing's fields in the order they were added and carries them through DWG
 * and DXF. A new field gets here from its first close, which calls addFieldId on the list in the
 * named objects dictionary. The methods share one id vector in the implementation object. Each
 * reader lets the base class read first and then replaces the ids, so it has to follow the order
 * its writer uses.
 */
#include "db/annotation/fields/OdDbFieldList.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbIdsKept.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFieldList, OdDbObject, OdDbFieldListImpl, u"AcDbFieldList")

namespace {
const OdChar kIdSetMarker[] = u"AcDbIdSet";
}

void OdDbFieldList::addFieldId(const OdDbObjectId& id) {
  assertWriteEnabled();
  std::vector<OdDbObjectId>& ids = listImpl()->m_fieldIds;
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// An id that is not listed is no error. Removal moves the later ids down one place, so an index
// taken before it may name another field.
OdResult OdDbFieldList::removeField(const OdDbObjectId& id) {
  assertWriteEnabled();
  std::vector<OdDbObjectId>& ids = listImpl()->m_fieldIds;
  if (auto found = std::find(ids.begin(), ids.end(), id); found != ids.end()) ids.erase(found);
  return eOk;
}

OdUInt32 OdDbFieldList::numFields() const {
  assertReadEnabled();
  return OdUInt32(listImpl()->m_fieldIds.size());
}

OdDbObjectId OdDbFieldList::fieldIdAt(OdUInt32 index) const {
  assertReadEnabled();
  const std::vector<OdDbObjectId>& ids = listImpl()->m_fieldIds;
  if (index >= ids.size()) throw OdError_InvalidIndex();
  return ids[index];
}

OdResult OdDbFieldList::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbFieldListImpl* impl = listImpl();
  const OdInt32 count = filer->rdInt32();
  // Tested before the list is cleared, so a negative count leaves the old ids in place.
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  impl->m_fieldIds.clear();
  impl->m_flag = filer->rdBool();
  // The count comes from the file: each id is read before it is kept, so a false count ends at
  // the end of the record instead of reserving memory for it.
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    // Null ids are dropped, so the list can be shorter than the count: 3 read with one null keeps
    // 2, and the next write gives 2 as its count.
    if (!id.isNull()) impl->m_fieldIds.push_back(id);
  }
  return eOk;
}

void OdDbFieldList::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbFieldListImpl* impl = listImpl();
  filer->wrInt32(OdInt32(impl->m_fieldIds.size()));
  filer->wrBool(impl->m_flag);
  for (const OdDbObjectId& id : impl->m_fieldIds) filer->wrSoftPointerId(id);
}

OdResult OdDbFieldList::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this marker leaves the list as it was.
  if (!filer->atSubclassData(kIdSetMarker)) return eOk;
  OdDbFieldListImpl* impl = listImpl();
  impl->m_fieldIds.clear();
  OdDbIdsKept kept;
  for (;;) {
    const int next = filer->peekGroupCode();
    // The code is only peeked at, so the group that ends the ids (0 for the next object, 100 for a
    // subclass, 1001 for extended data) is left for whoever reads next.
    if (next <= 0 || next == 100 || next == 1001) break;
    // Group 90 is a count the list does not need: it holds the ids the file names.
    if (filer->nextItem() == 330) {
      const OdDbObjectId id = filer->rdObjectId();
      if (!id.isNull() && !kept.contains(impl->m_fieldIds, id)) impl->m_fieldIds.push_back(id);
    }
  }
  // Steps over the marker that writeDxfFields puts after the ids; its absence is accepted.
  filer->atSubclassData(u"AcDbFieldList");
  return eOk;
}

void OdDbFieldList::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbFieldListImpl* impl = listImpl();
  filer->wrSubclassMarker(kIdSetMarker);
  filer->wrInt32(90, OdInt32(impl->m_fieldIds.size()));
  for (const OdDbObjectId& id : impl->m_fieldIds) filer->wrObjectId(330, id);
  filer->wrSubclassMarker(u"AcDbFieldList");
}
