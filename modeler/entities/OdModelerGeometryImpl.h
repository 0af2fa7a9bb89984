// OdModelerGeometryImpl: the modeler object the rest of the system gets from the modeler
// module (class "OdModelerGeometryImpl"): the model of OdModelerGeometryNRImpl with its drawing.
#pragma once

#include "modeler/entities/OdModelerGeometryNRImpl.h"

class OdModelerGeometryImpl : public OdModelerGeometryNRImpl {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryImpl);

  // Nothing is drawn yet: false tells the entity its model was not drawn.
  bool drawInWorld(OdGiWorldDraw* /*draw*/, OdUInt32 /*flags*/,
                   const OdModelerIsolines* /*isolines*/) override {
    return false;
  }

 protected:
  OdModelerGeometryImpl() = default;
};
