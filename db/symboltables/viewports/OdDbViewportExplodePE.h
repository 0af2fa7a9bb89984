// How a viewport's explode reaches the drawing machinery: turning what the viewport shows of
// model space into entities needs block references, the explode sink and the clip outline
// builder, which are all built on top of this library. The library that has them attaches an
// implementation to OdDbViewport's class; without one, exploding a viewport fails.
#pragma once

#include "db/core/entity/OdDbEntityEditTypes.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdDbViewport;

class OdDbViewportExplodePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbViewportExplodePE);

 public:
  // Appends the pieces (not database-resident) to `pieces`; 0, or 153 with `pieces` unchanged.
  virtual OdResult explodeGeometry(const OdDbViewport* viewport,
                                   OdRxObjectPtrArray& pieces) const = 0;
};

void odDbViewportExplodeInitClass();
void odDbViewportExplodeUninitClass();
