#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "db/core/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDummyModelerGeometry.h"
#include "modeler/render/OdBrepRenderer.h"

namespace {

// What each regeneration kind asks of the modeler: the standard display and the extents its
// edges (its isolines come with the isoline drawer), the hidden-line and shaded kinds its
// faces, explode and proxy graphics the edges of its faces.
OdUInt32 modelerDrawFlagsFor(OdGiRegenType kind) {
  switch (kind) {
    case kOdGiStandardDisplay:
    case kOdGiForExtents:
      return kBrepDrawAllEdges;
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      return kBrepDrawShaded;
    case kOdGiForExplode:
    case kOdGiSaveWorldDrawForProxy:
      return kBrepDrawFaceEdges;
    default:
      return 0;
  }
}

}  // namespace

bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw, bool regionEdges) {
  if (!draw || !impl->hasModeler()) return true;
  const OdGiRegenType kind = draw->regenerationKind();
  const OdUInt32 flags =
      regionEdges && kind == kOdGiStandardDisplay ? kBrepDrawFaceEdges : modelerDrawFlagsFor(kind);
  if (flags == 0) return true;
  bool drawn = false;
  int undrawnEdges = 0;
  try {
    OdModelerGeometryPtr modeler = impl->modeler();
    drawn = modeler->drawInWorld(draw, flags, impl->isolineCounts());
    // A holder has put the real object in its place by now; one that is still there (no
    // modeler, or a model it cannot read) drew nothing.
    OdModelerGeometryPtr now = impl->modeler();
    if (dynamic_cast<OdDummyModelerGeometry*>(now.get())) drawn = false;
    undrawnEdges = now->lastUndrawnEdges();
  } catch (const OdError&) {
    drawn = false;
  }
  if (kind == kOdGiForExtents || kind == kOdGiSaveWorldDrawForProxy) return true;
  if (!drawn)
    odGiReportNotDrawn(draw->drawContext(), *entity);
  else if (undrawnEdges > 0)
    odGiReportSolidEdgesNotDrawn(draw->drawContext(), *entity, undrawnEdges);
  return true;
}

void odDbDrawModelerInViewport(const OdDbEntity* /*entity*/, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw) {
  if (!draw || !impl->hasModeler()) return;
  try {
    OdModelerGeometryPtr modeler = impl->modeler();
    modeler->drawInViewport(draw);
  } catch (const OdError&) {
  }
}
