/*
 * Serves a layer filter from id buffers that an index lists per layer. A filter holds layer names;
 * the index holds entries that tie a name to a buffer. OdDbLayerIndex::newIterator checks the
 * filter's class, the index's time stamp and the names against the layer table, then create looks
 * up each name, opens its buffer and keeps one buffer iterator per name. OdDbLayerIndexIterator
 * chains those iterators, with m_position telling which layer is current. The entries are only
 * loaded, added and stored here, so the walk is as good as the stored buffers. DWG and DXF readers
 * depend on the group order their writers use.
 */
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/index/OdDbIndex.h"
#include "db/core/index/OdDbIndexDxf.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerIndex, OdDbIndex, OdDbLayerIndexImpl, u"AcDbLayerIndex")
ODDB_DEFINE_DRAWING_CLASS(OdDbLayerFilter, OdDbFilter, OdDbLayerFilterImpl, u"AcDbLayerFilter")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayerIndexIterator, OdDbFilteredBlockIterator)

namespace {
// The cast is unchecked, so pass only objects whose implementation is an OdDbLayerIndexImpl.
OdDbLayerIndexImpl* layerIndexImpl(const OdDbObject* index) {
  return static_cast<OdDbLayerIndexImpl*>(OdDbObjectImpl::getImpl(index));
}
OdDbLayerFilterImpl* layerFilterImpl(const OdDbObject* filter) {
  return static_cast<OdDbLayerFilterImpl*>(OdDbObjectImpl::getImpl(filter));
}
// Only files and reference collectors carry the entries; undo and copies leave them out.
bool layerIndexFilerCarriesEntries(const OdDbFiler* filer) {
  // Reading and writing both ask this question. If their answers differed for a filer, the reader
  // would take a count that was never written.
  return filer->filerType() == OdDb::kFileFiler || filer->filerType() == OdDb::kIdFiler;
}
}  // namespace

// ---- layer filter -------------------------------------------------------------------------------

OdRxClass* OdDbLayerFilter::indexClass() const { return OdDbLayerIndex::desc(); }

// With no database given and none hosting the filter the answer is false. A filter without names
// is valid, since no name can be missing from the table.
bool OdDbLayerFilter::isValid(OdDbDatabase* db) const {
  assertReadEnabled();
  if (!db) db = hostDatabase();
  if (!db) return false;
  OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForRead);
  const OdDbRecordTable* layers = OdDbCore::asTable(table.get());
  if (!layers) return false;
  for (const OdString& name : layerFilterImpl(this)->m_layerNames)
    if (layers->recordId(name).isNull()) return false;
  return true;
}

void OdDbLayerFilter::add(const OdString& layerName) {
  assertWriteEnabled();
  // The name is neither looked up nor compared with those held. A name added twice makes the
  // iterator walk that layer's buffer twice.
  layerFilterImpl(this)->m_layerNames.push_back(layerName);
}

OdString OdDbLayerFilter::layerAt(int index) const {
  assertReadEnabled();
  const std::vector<OdString>& names = layerFilterImpl(this)->m_layerNames;
  // The sign is tested before the conversion to size_t, so a negative index raises the same error
  // as one past the end.
  if (index < 0 || std::size_t(index) >= names.size()) throw OdError(eInvalidIndex);
  return names[std::size_t(index)];
}

int OdDbLayerFilter::layerCount() const {
  assertReadEnabled();
  return int(layerFilterImpl(this)->m_layerNames.size());
}

OdResult OdDbLayerFilter::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbFilter::readDwgFields(filer);
  if (base != eOk) return base;
  const OdInt32 count = filer->rdInt32();
  // A negative count is refused before the list is cleared, so the names held until then survive
  // this failure.
  if (count < 0) return eInvalidInput;
  std::vector<OdString>& names = layerFilterImpl(this)->m_layerNames;
  names.clear();
  // Each name read past the data throws: the count reserves nothing.
  for (OdInt32 i = 0; i < count; ++i) names.push_back(filer->rdString());
  return eOk;
}

void OdDbLayerFilter::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbFilter::writeDwgFields(filer);
  const std::vector<OdString>& names = layerFilterImpl(this)->m_layerNames;
  filer->wrInt32(OdInt32(names.size()));
  for (const OdString& name : names) filer->wrString(name);
}

OdResult OdDbLayerFilter::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The base filter's reader is bypassed because the AcDbFilter section is consumed below, up to
  // the next boundary. That leaves the filer at the marker asked for next; without that marker the
  // read still succeeds and adds no names.
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (filer->atSubclassData(u"AcDbFilter"))
    while (!odDbDxfAtBoundary(filer)) filer->nextItem();
  if (!filer->atSubclassData(u"AcDbLayerFilter")) return eOk;
  while (!odDbDxfAtBoundary(filer))
    if (filer->nextItem() == 8) add(filer->rdString());
  return eOk;
}

void OdDbLayerFilter::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbFilter");
  filer->wrSubclassMarker(u"AcDbLayerFilter");
  for (const OdString& name : layerFilterImpl(this)->m_layerNames) filer->wrString(8, name);
}

// ---- layer index --------------------------------------------------------------------------------

OdDbFilteredBlockIteratorPtr OdDbLayerIndex::newIterator(const OdDbFilter* filter) const {
  assertReadEnabled();
  if (!filter) return OdDbFilteredBlockIteratorPtr();
  const OdDbLayerFilter* layers = dynamic_cast<const OdDbLayerFilter*>(filter);
  // The class is checked before the time stamp, so a filter of another kind raises an error even
  // when the index is out of date.
  if (!layers) throw OdError_NotThatKindOfClass();
  if (!isUptoDate() || !layers->isValid(hostDatabase())) return OdDbFilteredBlockIteratorPtr();
  return OdDbLayerIndexIterator::create(this, layers);
}

OdDbObjectId OdDbLayerIndex::idBufferForLayer(const OdString& layerName) const {
  assertReadEnabled();
  // A linear search in which the first match wins: of two entries whose names differ only in case,
  // the later one is never returned.
  for (const OdDbLayerIndexEntry& entry : layerIndexImpl(this)->m_entries)
    if (entry.layerName.iCompare(layerName) == 0) return entry.idBufferId;
  return OdDbObjectId();
}

void OdDbLayerIndex::addEntry(const OdDbLayerIndexEntry& entry) {
  assertWriteEnabled();
  layerIndexImpl(this)->m_entries.push_back(entry);
}

const std::vector<OdDbLayerIndexEntry>& OdDbLayerIndex::entries() const {
  assertReadEnabled();
  return layerIndexImpl(this)->m_entries;
}

OdResult OdDbLayerIndex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbIndex::readDwgFields(filer);
  if (base != eOk) return base;
  std::vector<OdDbLayerIndexEntry>& entries = layerIndexImpl(this)->m_entries;
  // Entries go before the filer type is asked, so a filer that does not carry them leaves the list
  // empty.
  entries.clear();
  if (!layerIndexFilerCarriesEntries(filer)) return eOk;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eInvalidInput;
  for (OdInt32 i = 0; i < count; ++i) {
    OdDbLayerIndexEntry entry;
    entry.idCount = filer->rdInt32();
    entry.layerName = filer->rdString();
    // The id is read as a hard ownership reference, matching the writer; the three fields must
    // stay in the order count, name, buffer.
    entry.idBufferId = filer->rdHardOwnershipId();
    entries.push_back(entry);
  }
  return eOk;
}

void OdDbLayerIndex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbIndex::writeDwgFields(filer);
  if (!layerIndexFilerCarriesEntries(filer)) return;
  const std::vector<OdDbLayerIndexEntry>& entries = layerIndexImpl(this)->m_entries;
  filer->wrInt32(OdInt32(entries.size()));
  for (const OdDbLayerIndexEntry& entry : entries) {
    filer->wrInt32(entry.idCount);
    filer->wrString(entry.layerName);
    filer->wrHardOwnershipId(entry.idBufferId);
  }
}

OdResult OdDbLayerIndex::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbIndex::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbLayerIndex")) return eOk;
  // One working entry, not cleared between entries: a missing 360 keeps the id read last.
  OdDbLayerIndexEntry working;
  while (!odDbDxfAtBoundary(filer)) {
    switch (filer->nextItem()) {
      case 8: working.layerName = filer->rdString(); break;
      case 360: working.idBufferId = filer->rdObjectId(); break;
      // Group 90 completes an entry and stores it, so the name and the buffer id have to come
      // before it.
      case 90:
        working.idCount = filer->rdInt32();
        layerIndexImpl(this)->m_entries.push_back(working);
        break;
      default: break;
    }
  }
  return eOk;
}

void OdDbLayerIndex::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbIndex::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbLayerIndex");
  for (const OdDbLayerIndexEntry& entry : layerIndexImpl(this)->m_entries) {
    // Group 90 goes last because the reader stores an entry on meeting it. Written first, each
    // count would be paired with the name and buffer of the entry before.
    filer->wrName(8, entry.layerName);
    filer->wrObjectId(360, entry.idBufferId);
    filer->wrInt32(90, entry.idCount);
  }
}

// ---- iterator -----------------------------------------------------------------------------------

OdDbFilteredBlockIteratorPtr OdDbLayerIndexIterator::create(const OdDbLayerIndex* index,
                                                            const OdDbLayerFilter* filter) {
  OdSmartPtr<OdDbLayerIndexIterator> iterator(new OdRxObjectImpl<OdDbLayerIndexIterator>(),
                                              kOdRxObjAttach);
  iterator->m_index = const_cast<OdDbLayerIndex*>(index);
  // newIterator has made this test already, but create can be called directly. With an index out
  // of date the iterator gets no layers and next() returns the null id at once.
  if (index->isUptoDate()) {
    const int count = filter->layerCount();
    for (int i = 0; i < count; ++i) {
      const OdDbObjectId bufferId = index->idBufferForLayer(filter->layerAt(i));
      OdDbObjectPtr opened = bufferId.safeOpenObject(OdDb::kForRead);
      const OdDbIdBuffer* buffer = dynamic_cast<const OdDbIdBuffer*>(opened.get());
      if (!buffer) throw OdError_NotThatKindOfClass();
      iterator->m_layerIterators.push_back(buffer->newIterator());
    }
  }
  iterator->start();
  return OdDbFilteredBlockIteratorPtr(iterator.get());
}

// Only the first layer is started here; next() and seek() start the others as they reach them.
void OdDbLayerIndexIterator::start() {
  m_position = 0;
  if (!m_layerIterators.empty()) m_layerIterators[0]->start();
}

OdDbObjectId OdDbLayerIndexIterator::next() {
  if (m_position >= m_layerIterators.size()) return OdDbObjectId();
  m_layerIterators[m_position]->next();
  // A loop rather than a single test, so that empty buffers are passed over. With buffers {A, B},
  // {} and {C}, a call made at B finishes the first, starts the second, finds it done, starts the
  // third and returns C.
  while (m_layerIterators[m_position]->done()) {
    if (++m_position >= m_layerIterators.size()) return OdDbObjectId();
    m_layerIterators[m_position]->start();
  }
  return m_layerIterators[m_position]->id();
}

OdDbObjectId OdDbLayerIndexIterator::id() const {
  if (m_position >= m_layerIterators.size()) return OdDbObjectId();
  return m_layerIterators[m_position]->id();
}

bool OdDbLayerIndexIterator::seek(const OdDbObjectId& id) {
  for (m_position = 0; m_position < m_layerIterators.size(); ++m_position) {
    m_layerIterators[m_position]->start();
    // The id buffer iterator answers false when it found the id.
    if (!m_layerIterators[m_position]->seek(id)) return true;
  }
  // After a failed search m_position is past the last layer, so id() and next() return the null id
  // until start() or another seek().
  return false;
}
