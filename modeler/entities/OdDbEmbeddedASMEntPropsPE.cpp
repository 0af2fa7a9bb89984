/*
 * Sets the embedded-model flag on entities backed by a modeler-geometry implementation, through
 * one shared extension object.
 */
#include "modeler/entities/OdDbEmbeddedASMEntPropsPE.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbEmbeddedASMEntPropsPE, OdRxObject, OdDbEmbeddedASMEntPropsPE)

void OdDbEmbeddedASMEntPropsPE::setEmbedded(OdDbEntity* entity, bool embedded) {
  if (!entity) return;
  // Entities with any other implementation are silently left alone.
  if (auto* impl = dynamic_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity)))
    impl->setAsmEmbedded(embedded);
}

OdDbEmbeddedASMEntPropsPE& odDbEmbeddedAsmExtension() {
  static OdStaticRxObject<OdDbEmbeddedASMEntPropsPE> extension;
  return extension;
}
