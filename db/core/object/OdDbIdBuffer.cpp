#include "db/core/object/OdDbIdBuffer.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbIdBuffer, OdDbObject, OdDbIdBufferImpl, u"AcDbIdBuffer")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbIdBufferIterator, OdRxObject)

namespace {
constexpr const OdChar* kIdBufferSubclass = u"AcDbIdBuffer";

OdDbIdBufferImpl* idBufferImpl(const OdDbObject* object) {
  return static_cast<OdDbIdBufferImpl*>(OdDbObjectImpl::getImpl(object));
}
}  // namespace

void odDbRegisterIdBufferClasses() {
  OdDbIdBuffer::rxInitClass();
  OdDbIdBufferIterator::rxInitClass();
}

void odDbUnregisterIdBufferClasses() {
  OdDbIdBufferIterator::rxUninitClass();
  OdDbIdBuffer::rxUninitClass();
}

OdDbIdBufferIteratorPtr OdDbIdBuffer::newIterator() const {
  assertReadEnabled();
  return OdDbIdBufferIterator::create(this);
}

void OdDbIdBuffer::appendId(const OdDbObjectId& id) {
  assertWriteEnabled();
  idBufferImpl(this)->m_ids.push_back(id);
}

OdUInt32 OdDbIdBuffer::numIds() const {
  assertReadEnabled();
  return OdUInt32(idBufferImpl(this)->m_ids.size());
}

OdResult OdDbIdBuffer::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbIdBufferImpl* buffer = idBufferImpl(this);
  buffer->m_headerByte = filer->rdUInt8();
  const OdInt32 count = filer->rdInt32();
  // A corrupt count reserves nothing: every id read past the data throws.
  if (count < 0) return eInvalidInput;
  const bool file = filer->filerType() == OdDb::kFileFiler;
  buffer->m_ids.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    if (!file || !id.isNull()) buffer->m_ids.push_back(id);
  }
  return eOk;
}

void OdDbIdBuffer::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbIdBufferImpl* buffer = idBufferImpl(this);
  filer->wrUInt8(buffer->m_headerByte);
  if (filer->filerType() != OdDb::kFileFiler) {
    filer->wrInt32(OdInt32(buffer->m_ids.size()));
    for (const OdDbObjectId& id : buffer->m_ids) filer->wrSoftPointerId(id);
    return;
  }
  // Ids and the count go to separate streams of the file: the reader meets the count first.
  OdInt32 written = 0;
  for (const OdDbObjectId& id : buffer->m_ids) {
    if (id.isNull() || id.isErased()) continue;
    filer->wrSoftPointerId(id);
    ++written;
  }
  filer->wrInt32(written);
}

OdResult OdDbIdBuffer::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kIdBufferSubclass)) return eOk;
  OdDbIdBufferImpl* buffer = idBufferImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 1001) break;
    filer->nextItem();
    if (code == 330) buffer->m_ids.push_back(filer->rdObjectId());
  }
  return eOk;
}

void OdDbIdBuffer::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kIdBufferSubclass);
  for (const OdDbObjectId& id : idBufferImpl(this)->m_ids) filer->wrObjectId(330, id);
}

// ---- iterator -----------------------------------------------------------------------------------

OdDbIdBufferIteratorPtr OdDbIdBufferIterator::create(const OdDbIdBuffer* buffer) {
  OdSmartPtr<OdDbIdBufferIterator> iterator(new OdRxObjectImpl<OdDbIdBufferIterator>(),
                                            kOdRxObjAttach);
  iterator->m_buffer = const_cast<OdDbIdBuffer*>(buffer);
  return iterator;
}

bool OdDbIdBufferIterator::done() const {
  return m_buffer.isNull() || m_index >= idBufferImpl(m_buffer.get())->m_ids.size();
}

void OdDbIdBufferIterator::next() {
  if (!done()) ++m_index;
}

OdDbObjectId OdDbIdBufferIterator::id() const {
  if (done()) throw OdError(eInvalidIndex);
  return idBufferImpl(m_buffer.get())->m_ids[m_index];
}

bool OdDbIdBufferIterator::seek(const OdDbObjectId& id) {
  if (m_buffer.isNull()) return true;
  const std::vector<OdDbObjectId>& ids = idBufferImpl(m_buffer.get())->m_ids;
  m_index = std::size_t(std::find(ids.begin(), ids.end(), id) - ids.begin());
  return m_index >= ids.size();
}

void OdDbIdBufferIterator::removeCurrent() {
  if (done()) throw OdError(eInvalidIndex);
  m_buffer->assertWriteEnabled();
  std::vector<OdDbObjectId>& ids = idBufferImpl(m_buffer.get())->m_ids;
  ids.erase(ids.begin() + std::ptrdiff_t(m_index));
}
