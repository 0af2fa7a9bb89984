// OdDbEmbeddedASMEntPropsPE: the 3D solid class's extension that keeps a solid's model inside
// the solid's own object data also in files from AC1027 on (rather than in the drawing's data
// storage). The database module attaches one to "AcDb3dSolid" while it runs.
#pragma once

#include "platform/kernel/OdRxObject.h"

class OdDbEntity;

class OdDbEmbeddedASMEntPropsPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEmbeddedASMEntPropsPE);
  // Stores the flag as the entity's embedded-model byte, unchecked.
  virtual void setEmbedded(OdDbEntity* entity, bool embedded);
};

// The one extension the 3D solid class carries.
OdDbEmbeddedASMEntPropsPE& odDbEmbeddedAsmExtension();
