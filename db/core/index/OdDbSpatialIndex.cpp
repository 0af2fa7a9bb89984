/*
 * Carries a spatial index between memory and DWG or DXF: its bounds, a block of index bytes and
 * the ids of its entities. The index bytes pass through uninterpreted, so reading and writing must
 * agree on order and counts alone. A DWG file record may end in further bytes, which are held and
 * written back after the ids. The rebuild calls only note the object they are given, and no
 * iterator is offered for any filter.
 */
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/index/OdDbIndex.h"
#include "db/core/index/OdDbIndexDxf.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSpatialIndex, OdDbIndex, OdDbSpatialIndexImpl, u"AcDbSpatialIndex")

namespace {
// Written last and compared exactly on reading: with a changed text, DXF data that ends in the old
// one would be refused as a bad sequence.
constexpr const OdChar* kSpatialIndexEndMarker = u"END ACDBSPATIALINDEX BINARY DATA";
// Rest-of-record data beyond this is not a record this index wrote: it is left unread.
constexpr OdUInt64 kSpatialIndexTrailingLimit = 1u << 24;
}  // namespace

OdDbFilteredBlockIteratorPtr OdDbSpatialIndex::newIterator(const OdDbFilter* /*filter*/) const {
  return OdDbFilteredBlockIteratorPtr();
}

// Shares its field with rebuildModified, so the object of the later call replaces that of the
// earlier. Bounds, ids and index bytes stay as they are.
void OdDbSpatialIndex::rebuildFull(OdRxObject* updateData) {
  assertWriteEnabled();
  OdDbSpatialIndexImpl::getImpl(this)->m_updateSource = updateData;
}

void OdDbSpatialIndex::rebuildModified(OdRxObject* changes) {
  assertWriteEnabled();
  OdDbSpatialIndexImpl::getImpl(this)->m_updateSource = changes;
}

OdResult OdDbSpatialIndex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbIndex::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSpatialIndexImpl* impl = OdDbSpatialIndexImpl::getImpl(this);
  for (double& bound : impl->m_bounds) bound = filer->rdDouble();
  impl->m_indexData = filer->rdCountedBytes(filer->rdInt32());
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eInvalidInput;
  const bool file = filer->filerType() == OdDb::kFileFiler;
  impl->m_entityIds.clear();
  // Every id read past the data throws, so a corrupt count reserves nothing.
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    // Null ids are dropped only when a file is read; other filers get back the list just as it was
    // written, nulls included.
    if (!file || !id.isNull()) impl->m_entityIds.push_back(id);
  }
  impl->m_trailingBytes.clear();
  if (file) {
    const OdUInt64 left = filer->bytesLeft();
    // The limit is 16,777,216 bytes: a rest of exactly that size is still kept, one byte more is
    // not.
    if (left > 0 && left <= kSpatialIndexTrailingLimit)
      impl->m_trailingBytes = filer->rdCountedBytes(OdInt64(left));
  }
  return eOk;
}

void OdDbSpatialIndex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbIndex::writeDwgFields(filer);
  const OdDbSpatialIndexImpl* impl = OdDbSpatialIndexImpl::getImpl(this);
  for (double bound : impl->m_bounds) filer->wrDouble(bound);
  filer->wrInt32(OdInt32(impl->m_indexData.size()));
  if (!impl->m_indexData.empty())
    filer->wrBytes(impl->m_indexData.data(), OdUInt32(impl->m_indexData.size()));
  const bool file = filer->filerType() == OdDb::kFileFiler;
  // Other filers take every id, null and erased ones too, and no trailing bytes, which the reader
  // looks for only in a file.
  if (!file) {
    filer->wrInt32(OdInt32(impl->m_entityIds.size()));
    for (const OdDbObjectId& id : impl->m_entityIds) filer->wrSoftPointerId(id);
    return;
  }
  const auto live = [](const OdDbObjectId& id) { return !id.isNull() && !id.isErased(); };
  // The count must use the same test as the loop below, because the reader takes exactly that many
  // ids. With three ids of which one is erased, 2 is written and two ids follow.
  filer->wrInt32(OdInt32(std::count_if(impl->m_entityIds.begin(), impl->m_entityIds.end(), live)));
  for (const OdDbObjectId& id : impl->m_entityIds)
    if (live(id)) filer->wrSoftPointerId(id);
  if (!impl->m_trailingBytes.empty())
    filer->wrBytes(impl->m_trailingBytes.data(), OdUInt32(impl->m_trailingBytes.size()));
}

OdResult OdDbSpatialIndex::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbIndex::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this subclass is accepted and leaves the index's own fields untouched.
  if (!filer->atSubclassData(u"AcDbSpatialIndex")) return eOk;
  OdDbSpatialIndexImpl* impl = OdDbSpatialIndexImpl::getImpl(this);
  impl->m_indexData.clear();
  if (!odDbDxfAtBoundary(filer)) {
    // The items come in a fixed order; their group codes play no part.
    for (double& bound : impl->m_bounds) {
      if (odDbDxfAtBoundary(filer)) return eBadDxfSequence;
      filer->nextItem();
      bound = filer->rdDouble();
    }
    if (odDbDxfAtBoundary(filer)) return eBadDxfSequence;
    filer->nextItem();
    const OdInt32 count = filer->rdInt32();
    impl->m_entityIds.clear();
    // Unlike the bounds, a short id list is no error: a count of 5 with three items before the
    // boundary gives three ids.
    for (OdInt32 i = 0; i < count && !odDbDxfAtBoundary(filer); ++i) {
      filer->nextItem();
      impl->m_entityIds.push_back(filer->rdObjectId());
    }
  }
  if (!odDbDxfAtBoundary(filer)) {
    filer->nextItem();  // the byte count: the chunks say how much there is
    while (!odDbDxfAtBoundary(filer)) {
      const int code = filer->nextItem();
      if (code == 310) {
        const std::vector<OdUInt8> chunk = filer->rdBinaryChunk();
        impl->m_indexData.insert(impl->m_indexData.end(), chunk.begin(), chunk.end());
      } else if (code == 1 && filer->rdString() == kSpatialIndexEndMarker) {
        break;
      } else {
        return eBadDxfSequence;
      }
    }
  }
  return eOk;
}

void OdDbSpatialIndex::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbIndex::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbSpatialIndex");
  const OdDbSpatialIndexImpl* impl = OdDbSpatialIndexImpl::getImpl(this);
  for (double bound : impl->m_bounds) filer->wrDouble(40, bound);
  filer->wrInt32(90, OdInt32(impl->m_entityIds.size()));
  for (const OdDbObjectId& id : impl->m_entityIds) filer->wrObjectId(330, id);
  // The second 90 is told from the id count by its position alone, so it must stay behind the ids.
  filer->wrInt32(90, OdInt32(impl->m_indexData.size()));
  filer->wrBinaryChunk(310, impl->m_indexData.data(), OdUInt32(impl->m_indexData.size()));
  filer->wrString(1, kSpatialIndexEndMarker);
}
