/*
 * Keeps the dimension style table's list of record ids in step with added records and with the DWG
 * and DXF file forms. The base class reads or writes its own part first, and the list follows it
 * in the file. Reading fills the list, while writing emits an empty one in DWG and only the
 * subclass marker in DXF. Whatever changes the list outside recordAdded must also call forget on
 * m_recordIdsKept, which answers whether an id is already listed.
 */
#include "db/symboltables/styles/OdDbDimStyleTable.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDimStyleTable, OdDbSymbolTable, OdDbDimStyleTableImpl,
                          u"AcDbDimStyleTable")

namespace {
// A DXF count larger than this is damage: the list is never sized beyond it (an 8-bit DWG
// count cannot exceed 255 anyway).
constexpr OdInt32 kDimStyleListLimit = 4096;
}  // namespace

const std::vector<OdDbObjectId>& OdDbDimStyleTable::recordIdList() const {
  assertReadEnabled();
  return OdDbDimStyleTableImpl::getImpl(this)->m_recordIdList;
}

void OdDbDimStyleTable::recordAdded(OdDbObject* /*record*/, const OdDbObjectId& id) {
  // A DXF table lists its records before the reader adds them: each id is kept once.
  OdDbDimStyleTableImpl* impl = OdDbDimStyleTableImpl::getImpl(this);
  if (!impl->m_recordIdsKept.contains(impl->m_recordIdList, id)) impl->m_recordIdList.push_back(id);
}

OdResult OdDbDimStyleTable::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTable::readDwgFields(filer);
  if (base != eOk) return base;
  std::vector<OdDbObjectId>& list = OdDbDimStyleTableImpl::getImpl(this)->m_recordIdList;
  list.clear();
  OdDbDimStyleTableImpl::getImpl(this)->m_recordIdsKept.forget();
  // Files up to this version end with the base class's data; reading a count there would take
  // bytes that are not part of this record.
  if (filer->dwgVersion() <= OdDb::vAC14) return eOk;
  const OdUInt8 count = filer->rdUInt8();
  list.reserve(count);
  for (OdUInt8 i = 0; i < count; ++i) list.push_back(filer->rdHardPointerId());
  return eOk;
}

void OdDbDimStyleTable::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTable::writeDwgFields(filer);
  // The zero still has to be written, since readDwgFields takes a count byte for these versions.
  if (filer->dwgVersion() > OdDb::vAC14) filer->wrUInt8(0);
}

OdResult OdDbDimStyleTable::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTable::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the marker the list stays as it was, unlike the DWG read, which has emptied it by
  // then.
  if (filer->atEOF() || filer->atEndOfObject() || !filer->atSubclassData(u"AcDbDimStyleTable"))
    return eOk;
  std::vector<OdDbObjectId>& list = OdDbDimStyleTableImpl::getImpl(this)->m_recordIdList;
  // The list's entries are replaced in place: what was known of them goes.
  OdDbDimStyleTableImpl::getImpl(this)->m_recordIdsKept.forget();
  size_t next = 0;
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 71: {
        const OdInt32 count = filer->rdInt16();
        // A count of -5 becomes 0 and one of 5000 becomes 4096.
        list.resize(size_t(std::clamp<OdInt32>(count, 0, kDimStyleListLimit)));
        break;
      }
      case 340:
        if (next >= size_t(kDimStyleListLimit)) break;
        // The declared count is not binding: after a count of 2, a third id grows the list to 3.
        if (next >= list.size()) list.resize(next + 1);
        list[next++] = filer->rdObjectId();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbDimStyleTable::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTable::writeDxfFields(filer);
  if (filer->dwgVersion() > OdDb::vAC14) filer->wrSubclassMarker(u"AcDbDimStyleTable");
}
