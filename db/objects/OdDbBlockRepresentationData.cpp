/*
 * Reads and writes a version number and a block id, in DWG and DXF, for two classes that use the
 * same data layout. Each reader and writer handles the common fields of OdDbObject first and then
 * its own. The derived class inherits the DWG reader and replaces the other three methods: its DWG
 * writer stops early for a purge filer, and its DXF form omits the block id, which the reader
 * finds again through the chain of owners.
 */
#include "db/objects/OdDbBlockRepresentationData.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbStub.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockRepresentationData, OdDbObject, OdDbBlockRepresentationDataImpl,
                          u"AcDbBlockRepresentationData")
ODDB_DEFINE_DRAWING_CLASS(OdDbDynamicBlockPurgePreventer, OdDbBlockRepresentationData,
                          OdDbDynamicBlockPurgePreventerImpl, u"AcDbDynamicBlockPurgePreventer")

namespace {
OdDbBlockRepresentationDataImpl* dataImpl(const OdDbObject* object) {
  return static_cast<OdDbBlockRepresentationDataImpl*>(OdDbObjectImpl::getImpl(object));
}

// Tells where the fields of the current subclass end: at a new object (0), the next subclass
// marker (100) or extended data (1001). It only peeks, so that group is left for whoever reads
// next.
bool atBoundary(OdDbDxfFiler* filer) {
  if (filer->atEOF()) return true;
  const int code = filer->peekGroupCode();
  return code <= 0 || code == 100 || code == 1001;
}
}  // namespace

OdUInt16 OdDbBlockRepresentationData::dataVersion() const {
  assertReadEnabled();
  return dataImpl(this)->m_version;
}

OdDbObjectId OdDbBlockRepresentationData::blockId() const {
  assertReadEnabled();
  return dataImpl(this)->m_blockId;
}

void OdDbBlockRepresentationData::setBlockId(const OdDbObjectId& id) {
  assertWriteEnabled();
  dataImpl(this)->m_blockId = id;
}

OdResult OdDbBlockRepresentationData::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbBlockRepresentationDataImpl* data = dataImpl(this);
  // DWG values carry no tags, so this order must match both DWG writers, the derived class's
  // included.
  data->m_version = OdUInt16(filer->rdInt16());
  data->m_blockId = filer->rdHardPointerId();
  return eOk;
}

void OdDbBlockRepresentationData::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt16(OdInt16(dataImpl(this)->m_version));
  filer->wrHardPointerId(dataImpl(this)->m_blockId);
}

OdResult OdDbBlockRepresentationData::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbBlockRepresentationData")) return eBadDxfSequence;
  OdDbBlockRepresentationDataImpl* data = dataImpl(this);
  // The groups may come in any order, and a field whose group is absent keeps its value.
  while (!atBoundary(filer)) {
    switch (filer->nextItem()) {
      case 70: data->m_version = OdUInt16(filer->rdInt16()); break;
      case 340: data->m_blockId = filer->rdObjectId(); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbBlockRepresentationData::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbBlockRepresentationData");
  filer->wrInt16(70, OdInt16(dataImpl(this)->m_version));
  filer->wrObjectId(340, dataImpl(this)->m_blockId);
}

void OdDbDynamicBlockPurgePreventer::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // Goes straight to OdDbObject because the parent's writer would put out the block id before the
  // filer type is tested.
  OdDbObject::writeDwgFields(filer);
  if (filer->filerType() == OdDb::kPurgeFiler) return;
  filer->wrInt16(OdInt16(dataImpl(this)->m_version));
  filer->wrHardPointerId(dataImpl(this)->m_blockId);
}

OdResult OdDbDynamicBlockPurgePreventer::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The parent's reader is bypassed: it demands its own subclass marker, which this class's DXF
  // form does not have, and would return eBadDxfSequence.
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbDynamicBlockPurgePreventer")) return eBadDxfSequence;
  OdDbBlockRepresentationDataImpl* data = dataImpl(this);
  // The block: the owner of the extension dictionary that owns this object.
  OdDbStub* stub = data->stub();
  // Without a stub or an owner the block id stays as it was and reading goes on; a dictionary that
  // cannot be opened ends the reading with that error.
  if (stub && !stub->owner().isNull()) {
    OdDbObjectPtr dictionary;
    const OdResult opened = stub->owner().tryOpenReferenced(dictionary, OdDb::kForRead);
    if (opened != eOk) return opened;
    if (OdDbStub* dictionaryStub = OdDbObjectImpl::getImpl(dictionary.get())->stub())
      data->m_blockId = dictionaryStub->owner();
  }
  while (!atBoundary(filer)) {
    if (filer->nextItem() == 70) data->m_version = OdUInt16(filer->rdInt16());
  }
  return eOk;
}

void OdDbDynamicBlockPurgePreventer::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbDynamicBlockPurgePreventer");
  filer->wrInt16(70, OdInt16(dataImpl(this)->m_version));
}
