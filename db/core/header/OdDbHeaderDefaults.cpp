// The header values of a new drawing.
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

// The parameter is not called "measurement": the list's member of that name is assigned below.
void OdDbHeaderValues::setDefaults(int units) {
  const bool metric = units != 0;
  dimvars.setDefaults(units);
#define ODDB_HEADER_DEFAULT(name, member, kind, code, imperial, metricValue) \
  member = metric ? OdHdrType::kind(metricValue) : OdHdrType::kind(imperial);
  ODDB_HEADER_VARIABLES(ODDB_HEADER_DEFAULT)
#undef ODDB_HEADER_DEFAULT
}

namespace {
// Every new drawing gets a fingerprint of its own; without system services (tools, tests that
// start no kernel) the plain services make one just the same.
OdString newGuid() {
  if (OdRxSystemServices* services = odrxSystemServices()) return services->createGuid();
  static OdStaticRxObject<OdPlainSystemServices> plain;
  return plain.createGuid();
}
}  // namespace

OdDbDatabaseImpl::OdDbDatabaseImpl() {
  // Nothing made before the default content is recorded for undo.
  m_undoSuppression = 1;
  m_changeState = 0x2;  // undo recording enabled
  // The code page stays unset until the defaults or a file give one.
  m_header.dwgCodePage = CP_UNDEFINED;
  m_header.fingerprintguid = newGuid();
}

void OdDbDatabaseImpl::endFirstContentUndoHold() {
  if (!m_firstContentUndoHold) return;
  m_firstContentUndoHold = false;
  if (m_undoSuppression > 0) --m_undoSuppression;
}

void OdDbDatabaseImpl::setHeaderDefaults(int measurement) {
  m_header.setDefaults(measurement);
  m_header.fingerprintguid = newGuid();
  m_header.versionguid = odHdrVersionGuid();
  // The annotation scale list makes "1:1" current when it is first asked for.
  m_currentAnnotationScale.release();
}
