/*
 * Carries one whole multileader context between a filed record, the in-memory record that drawing
 * reads, and DWG or DXF filers. Everything passes through the single m_context of the
 * implementation object, so filing and makeMemoryRecord see whatever setContext, copyFromEntity or
 * a read stored last. The init and uninit functions at the end bracket the class's use.
 */
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMLeaderContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbMLeaderContextRecordImpl, u"AcDbMLeaderObjectContextData")

namespace {
// The first string matches the name given to the macro above and is also the key for
// unregistering.
const OdDbExtraClassRow kMLeaderRecordClass = {u"AcDbMLeaderObjectContextData",
                                               u"AcDbAnnotScaleObjectContextData",
                                               u"ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",
                                               u"ObjectDBX Classes",
                                               27,
                                               0,
                                               1153,
                                               384};
}  // namespace

// The reference points into the record itself, so a later setContext changes what the caller sees
// through it.
const OdMLeaderContext& OdDbMLeaderContextRecord::context() const {
  assertReadEnabled();
  return mleaderRecordImpl()->m_context;
}

void OdDbMLeaderContextRecord::setContext(const OdMLeaderContext& context) {
  assertWriteEnabled();
  mleaderRecordImpl()->m_context = context;
}

void OdDbMLeaderContextRecord::copyFromEntity(const OdDbObject* source) {
  const OdDbMLeader* mleader = OdDbMLeader::cast(source);
  if (!mleader) return;
  // Checked only after the cast, so a source of another class returns without needing write
  // access.
  assertWriteEnabled();
  mleaderRecordImpl()->m_context = OdDbMLeaderImpl::getImpl(mleader)->m_context;
}

// Viewport drawing recognises this type by dynamic_cast; with any other type it falls back to the
// multileader's own context.
OdDbObjectContextDataPtr OdDbMLeaderContextRecord::makeMemoryRecord() const {
  OdDbMLeaderObjectContextDataPtr record =
      OdRxObjectImpl<OdDbMLeaderObjectContextData>::createObject();
  record->context = mleaderRecordImpl()->m_context;
  return OdDbObjectContextDataPtr(record.get());
}

OdResult OdDbMLeaderContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  return mleaderRecordImpl()->m_context.readDwg(filer);
}

void OdDbMLeaderContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  mleaderRecordImpl()->m_context.writeDwg(filer);
}

// Reader and writer pass the same flag, so both use one form of the groups.
OdResult OdDbMLeaderContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  return mleaderRecordImpl()->m_context.readDxf(filer, true);
}

void OdDbMLeaderContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  mleaderRecordImpl()->m_context.writeDxf(filer, true);
}

void odDbMLeaderContextRecordInitClass() {
  odDbRegisterExtraClass(kMLeaderRecordClass);
  OdDbMLeaderContextRecord::rxInitClass();
}

// Undoes the init steps in reverse order.
void odDbMLeaderContextRecordUninitClass() {
  OdDbMLeaderContextRecord::rxUninitClass();
  odDbUnregisterExtraClass(kMLeaderRecordClass.name);
}
