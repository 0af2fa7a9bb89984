#include "modeler/entities/OdDbModelerEntityDraw.h"

#include "db/core/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"

bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw) {
  if (!draw) return true;
  if (impl->modelerSlot().isNull()) return true;  // no model: nothing to draw
  OdModelerGeometryPtr modeler = impl->modeler();
  bool drawn = false;
  try {
    drawn = modeler->drawInWorld(draw, impl->isolineDrawFlags(), nullptr);
  } catch (const OdError&) {
    drawn = false;
  }
  const OdGiRegenType kind = draw->regenerationKind();
  if (!drawn && kind != kOdGiForExtents && kind != kOdGiSaveWorldDrawForProxy)
    odGiReportNotDrawn(draw->drawContext(), *entity);
  return true;
}

void odDbDrawModelerInViewport(const OdDbEntity* /*entity*/, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw) {
  if (!draw || impl->modelerSlot().isNull()) return;
  OdModelerGeometryPtr modeler = impl->modeler();
  try {
    modeler->drawInViewport(draw);
  } catch (const OdError&) {
  }
}
