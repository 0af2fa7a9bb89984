// The last step of a viewport's read, once every object of the file is in the database: the
// round-trip groups of an older file back into the fields, and the sun's own after-load step.
#include "db/symboltables/viewports/OdDbViewport.h"

void odDbViewportCompleteLoad(OdDbViewport* viewport, int format, int version) {
  odDbViewportRestoreRoundTrip(viewport);
  const OdDbObjectId sunId = OdDbViewportImpl::of(viewport)->m_sunId;
  OdDbObjectPtr sun;
  if (!sunId.isNull() && sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk)
    OdDbObjectImpl::getImpl(sun.get())->convertAfterLoad(sun.get(), format, version);
}
