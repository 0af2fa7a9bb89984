#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDbMaterialResolver.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerWireDrawing.h"
#include "modeler/render/OdBrepRenderer.h"

namespace {

// The entity's own colour for the modeler's edges and wires, unless it has none to give.
void assignModelerColor(const OdDbEntity& entity, OdGiCommonDraw& draw) {
  const OdCmEntityColor color = entity.entityColor();
  if (color.colorMethod() == OdCmEntityColor::kNone) return;
  if (color.colorMethod() == OdCmEntityColor::kByACI && color.colorIndex() == 257) return;
  draw.entityTraits().assignTrueColor(color);
}

// Shaded faces, tessellated at the drawing's FACETRES and with the database's materials.
OdModelerEdgeDrawing drawShaded(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                OdGiWorldDraw& draw, OdDbDatabase* context) {
  OdModelerGeometryPtr modeler = impl.modeler();
  if (context) modeler->setFacetResolution(OdDbDatabaseImpl::getImpl(context)->m_header.facetres);
  OdDbDatabase* own = entity.hostDatabase();
  OdDbMaterialResolver resolver(context, own ? own : context, impl);
  return odDrawModelerEdges(impl, draw, kBrepDrawShaded, nullptr);
}

}  // namespace

bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw, bool regionEdges) {
  if (!draw || !impl->hasModeler()) return true;
  const OdGiRegenType kind = draw->regenerationKind();
  OdDbDatabase* context = odModelerContextDatabase(*draw);
  assignModelerColor(*entity, *draw);
  OdModelerEdgeDrawing edges;
  switch (kind) {
    case kOdGiStandardDisplay:
      // A region in the standard display shows its faces' edges only, without isolines.
      edges = regionEdges ? odDrawModelerEdges(*impl, *draw, kBrepDrawFaceEdges, nullptr)
                          : odDrawModelerWire(*entity, *impl, *draw, kBrepDrawAllEdges, true, false);
      break;
    case kOdGiForExtents:
      edges = odDrawModelerWire(*entity, *impl, *draw, kBrepDrawAllEdges, true, true);
      break;
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      // The renderer draws the edges in place of shaded faces for now; what it draws here is
      // for this regeneration only and is never kept as the entity's wires.
      edges = drawShaded(*entity, *impl, *draw, context);
      break;
    case kOdGiForExplode:
    case kOdGiSaveWorldDrawForProxy:
      edges = odDrawModelerWire(*entity, *impl, *draw, kBrepDrawFaceEdges, true, false);
      break;
    default:
      return true;
  }
  if (kind == kOdGiForExtents || kind == kOdGiSaveWorldDrawForProxy) return true;
  if (!edges.drawn)
    odGiReportNotDrawn(draw->drawContext(), *entity);
  else if (edges.undrawnEdges > 0)
    odGiReportSolidEdgesNotDrawn(draw->drawContext(), *entity, edges.undrawnEdges);
  return true;
}

void odDbDrawModelerInViewport(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw) {
  if (!draw || !impl->hasModeler()) return;
  const OdGiRegenType kind = draw->regenerationKind();
  if (kind != kOdGiStandardDisplay && kind != kOdGiHideOrShadeCommand) return;
  if (!draw->silhouettesWanted()) return;
  assignModelerColor(*entity, *draw);
  try {
    odDrawModelerSilhouettes(*entity, *impl, *draw);
  } catch (const OdError&) {
  }
}
