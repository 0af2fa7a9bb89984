/*
 * Implements the base of the drawing indexes: a last-update stamp of Julian day and milliseconds,
 * stored in DWG and DXF and compared with the drawing's own update time to tell whether the index
 * is current. The setter and both readers cap the milliseconds below one full day. Also here are
 * the registration of the index classes and the function that files a filter under a block
 * reference.
 */
#include "db/core/index/OdDbIndex.h"
#include <iterator>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/index/OdDbIndexDxf.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbIndex, OdDbObject, OdDbIndexImpl, u"AcDbIndex")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbFilteredBlockIterator, OdDbBlockIterator)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockChangeIteratorImpl, OdRxObject)

namespace {
// 24 * 60 * 60 * 1000; a stored millisecond value is at most one less.
constexpr OdUInt32 kIndexMsecPerDay = 86400000u;

// Index classes of the database module outside its fixed class map, bases first.
const OdDbExtraClassRow kIndexClasses[] = {
    {u"AcDbIndex", u"AcDbObject", u"INDEX", u"AutoCAD 2000", 20, 0, 0, 384},
    {u"AcDbSpatialIndex", u"AcDbIndex", u"SPATIAL_INDEX", u"AutoCAD 2000", 20, 0, 0, 0},
    {u"AcDbLayerIndex", u"AcDbIndex", u"LAYER_INDEX", u"ObjectDBX Classes", 20, 0, 0x8000, 384},
    {u"AcDbLayerFilter", u"AcDbFilter", u"LAYER_FILTER", u"ObjectDBX Classes", 20, 0, 0x8000,
     384},
};
}  // namespace

// Only peeks, so the group that ends the section is left for the next reader. In DXF, 0 starts
// another object, 100 a subclass and 1001 extended data.
bool odDbDxfAtBoundary(OdDbDxfFiler* filer) {
  if (filer->atEOF()) return true;
  const int code = filer->peekGroupCode();
  return code <= 0 || code == 100 || code == 101 || code == 1001;
}

// Base classes come before the classes derived from them; odDbUnregisterIndexClasses undoes the
// steps in reverse.
void odDbRegisterIndexClasses() {
  OdDbBlockIterator::rxInitClass();
  OdDbFilteredBlockIterator::rxInitClass();
  OdDbBlockChangeIteratorImpl::rxInitClass();
  OdDbIndex::rxInitClass();
  OdDbSpatialIndex::rxInitClass();
  OdDbLayerIndex::rxInitClass();
  OdDbLayerFilter::rxInitClass();
  OdDbLayerIndexIterator::rxInitClass();
  for (const OdDbExtraClassRow& row : kIndexClasses) odDbRegisterExtraClass(row);
}

void odDbUnregisterIndexClasses() {
  for (auto it = std::rbegin(kIndexClasses); it != std::rend(kIndexClasses); ++it)
    odDbUnregisterExtraClass(it->name);
  OdDbLayerIndexIterator::rxUninitClass();
  OdDbLayerFilter::rxUninitClass();
  OdDbLayerIndex::rxUninitClass();
  OdDbSpatialIndex::rxUninitClass();
  OdDbIndex::rxUninitClass();
  OdDbBlockChangeIteratorImpl::rxUninitClass();
  OdDbFilteredBlockIterator::rxUninitClass();
  OdDbBlockIterator::rxUninitClass();
}

// The base class has no entries to walk, so this throws whatever the filter.
OdDbFilteredBlockIteratorPtr OdDbIndex::newIterator(const OdDbFilter* /*filter*/) const {
  throw OdError(eNotApplicable);
}

// Neither rebuild touches the stamp, so calling them here does not make an outdated index current.
void OdDbIndex::rebuildFull(OdRxObject* /*updateData*/) {}
void OdDbIndex::rebuildModified(OdRxObject* /*changes*/) {}

bool OdDbIndex::isUptoDate() const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!db) return false;
  const OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  const OdTimeStamp updated = db->getTDUPDATE();
  // The day decides unless both are equal: day 10 at 900 ms is older than day 11 at 100 ms. On the
  // same day an equal time counts as up to date.
  if (impl->m_lastUpdatedDay != updated.julianDay())
    return impl->m_lastUpdatedDay > updated.julianDay();
  return impl->m_lastUpdatedMsec >= updated.msecsPastMidnight();
}

OdUInt32 OdDbIndex::lastUpdatedDay() const {
  assertReadEnabled();
  return OdDbIndexImpl::getImpl(this)->m_lastUpdatedDay;
}

OdUInt32 OdDbIndex::lastUpdatedMsec() const {
  assertReadEnabled();
  return OdDbIndexImpl::getImpl(this)->m_lastUpdatedMsec;
}

void OdDbIndex::setLastUpdated(OdUInt32 julianDay, OdUInt32 msec) {
  assertWriteEnabled();
  OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  impl->m_lastUpdatedDay = julianDay;
  // A full day or more is cut to the last millisecond, 86399999, so the fraction written to DXF
  // cannot spill into the next day.
  impl->m_lastUpdatedMsec = msec < kIndexMsecPerDay ? msec : kIndexMsecPerDay - 1;
}

OdResult OdDbIndex::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  impl->m_lastUpdatedDay = OdUInt32(filer->rdInt32());
  // Read as unsigned, so a stored -1 becomes 4294967295 and is capped like any other excess.
  const OdUInt32 msec = OdUInt32(filer->rdInt32());
  impl->m_lastUpdatedMsec = msec < kIndexMsecPerDay ? msec : kIndexMsecPerDay - 1;
  return eOk;
}

void OdDbIndex::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  // Day first, then milliseconds, the order readDwgFields expects.
  filer->wrInt32(OdInt32(impl->m_lastUpdatedDay));
  filer->wrInt32(OdInt32(impl->m_lastUpdatedMsec));
}

OdResult OdDbIndex::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the marker the stamp keeps its old value, and the read still succeeds.
  if (!filer->atSubclassData(u"AcDbIndex")) return eOk;
  OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  while (!odDbDxfAtBoundary(filer)) {
    if (filer->nextItem() != 40) continue;
    // The whole part is the day and the fraction the time: 2460000.5 gives day 2460000 and
    // 43200000 ms. If group 40 repeats, the last accepted value wins.
    const double julian = filer->rdDouble();
    // Negative (and not-a-number) stamps are ignored; so are days past the 32-bit range.
    if (!(julian >= 0.0) || julian >= 4294967296.0) continue;
    const double day = double(OdUInt32(julian));
    impl->m_lastUpdatedDay = OdUInt32(day);
    const OdUInt32 msec = OdUInt32((julian - day) * kIndexMsecPerDay);
    impl->m_lastUpdatedMsec = msec < kIndexMsecPerDay ? msec : kIndexMsecPerDay - 1;
  }
  return eOk;
}

void OdDbIndex::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbIndex");
  const OdDbIndexImpl* impl = OdDbIndexImpl::getImpl(this);
  // The cast to double matters: in integer division every capped millisecond value would give 0.
  // Day 2460000 with 21600000 ms is written as 2460000.25.
  filer->wrDouble(40, impl->m_lastUpdatedDay + double(impl->m_lastUpdatedMsec) / kIndexMsecPerDay);
}

void odAddFilterToBlockReference(OdDbObject* blockReference, OdDbFilter* filter) {
  if (!blockReference || !filter) throw OdError(eNullObjectPointer);
  // Compares the exact class, so a filter of a class derived from OdDbSpatialFilter gets the other
  // key.
  const bool spatial = filter->isA() == OdDbSpatialFilter::desc();
  const OdString key(spatial ? u"SPATIAL" : u"*A");
  // Must precede the open below, which needs the extension dictionary's id.
  blockReference->createExtensionDictionary();
  OdDbObjectPtr xdict =
      OdDbObjectImpl::getImpl(blockReference)->rare().m_xDictionaryId.openObject(OdDb::kForWrite);
  if (xdict.isNull()) throw OdError(eNullObjectId);
  OdDbEntryDictionary* entries = OdDbCore::asDictionary(xdict.get());
  OdDbObjectPtr filters = entries->findIdByName(u"ACAD_FILTER").openObject(OdDb::kForWrite);
  // The first filter on a block reference creates the ACAD_FILTER dictionary, as hard owner of its
  // entries; later ones reuse it.
  if (filters.isNull()) {
    filters = OdDbCore::newObjectOfClass(u"AcDbDictionary");
    OdDbCore::asDictionary(filters.get())->setOwnsEntriesHard(true);
    entries->storeEntry(u"ACAD_FILTER", filters.get());
  }
  OdDbCore::asDictionary(filters.get())->storeEntry(key, filter);
}
