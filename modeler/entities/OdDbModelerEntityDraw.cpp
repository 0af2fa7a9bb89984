#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDbMaterialResolver.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerOutlineExtents.h"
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

// The host's choice for explode ("AcisSaveAsMode") or proxy graphics ("AcisProxyMode"): 0 asks
// for shaded faces, anything else for edges and isolines; without a database the edges.
bool wantsShadedFaces(OdDbDatabase* context, OdGiRegenType kind) {
  if (!context || !context->appServices()) return false;
  const OdDbHostAppServices& host = *context->appServices();
  return (kind == kOdGiForExplode ? host.getAcisSaveAsMode() : host.getAcisProxyMode()) == 0;
}

}  // namespace

bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw, bool regionEdges) {
  if (!draw) return true;
  const OdGiRegenType kind = draw->regenerationKind();
  if (!impl->hasModeler()) {
    // Files keep no solid without a model: its data was lost (a data storage record missing,
    // no model lines), and the picture would lack it without a word.
    if (kind == kOdGiStandardDisplay || kind == kOdGiHideOrShadeCommand ||
        kind == kOdGiRenderCommand)
      odGiReportNotDrawn(draw->drawContext(), *entity);
    return false;
  }
  OdDbDatabase* context = odModelerContextDatabase(*draw);
  assignModelerColor(*entity, *draw);
  OdModelerEdgeDrawing edges;
  switch (kind) {
    case kOdGiStandardDisplay:
      // A region in the standard display shows its faces' edges only, without isolines.
      if (regionEdges)
        edges = odDrawModelerEdges(*impl, *draw, kBrepDrawFaceEdges, nullptr);
      else if (!odDrawStraightOutlineForDisplay(*impl, *draw, edges))
        edges = odDrawModelerWire(*entity, *impl, *draw, kBrepDrawAllEdges, true, false);
      break;
    case kOdGiForExtents:
      // A body of planes and straight edges is measured by its edges' end points; the isolines
      // the drawing would have made here (none, on planes) are made by the display instead.
      if (odDrawStraightOutlineForExtents(*impl, *draw)) break;
      edges = odDrawModelerWire(*entity, *impl, *draw, kBrepDrawAllEdges, true, true);
      break;
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      // Faces as shells, so that hidden-line views hide what lies behind them; faces that
      // cannot be shaded yet show their edges.
      edges = drawShaded(*entity, *impl, *draw, context);
      break;
    case kOdGiForExplode:
    case kOdGiSaveWorldDrawForProxy:
      edges = wantsShadedFaces(context, kind)
                  ? drawShaded(*entity, *impl, *draw, context)
                  : odDrawModelerWire(*entity, *impl, *draw, kBrepDrawFaceEdges, true, false);
      break;
    default:
      return false;
  }
  if (kind == kOdGiForExtents || kind == kOdGiSaveWorldDrawForProxy) return false;
  if (!edges.drawn)
    odGiReportNotDrawn(draw->drawContext(), *entity);
  else if (edges.undrawnEdges > 0)
    odGiReportSolidEdgesNotDrawn(draw->drawContext(), *entity, edges.undrawnEdges);
  if (edges.drawn && edges.unshadedFaces > 0)
    odGiReportSolidFacesNotShaded(draw->drawContext(), *entity, edges.unshadedFaces);
  if (edges.drawn && edges.facesWithoutIsolines > 0)
    odGiReportSolidFacesWithoutIsolines(draw->drawContext(), *entity, edges.facesWithoutIsolines);
  return false;
}

void odDbDrawModelerInViewport(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw) {
  if (!draw || !impl->hasModeler()) return;
  const OdGiRegenType kind = draw->regenerationKind();
  if (kind != kOdGiStandardDisplay && kind != kOdGiHideOrShadeCommand) return;
  // A hidden-line view whose context draws the silhouettes itself (bit 0) needs none of ours.
  if (kind == kOdGiHideOrShadeCommand && draw->drawContext() &&
      (draw->drawContext()->hiddenLineOptions() & 0x1) != 0)
    return;
  if (!draw->silhouettesWanted()) return;
  assignModelerColor(*entity, *draw);
  try {
    odDrawModelerSilhouettes(*entity, *impl, *draw);
  } catch (const OdError&) {
  }
}

void odDbDrawModelerForVersion(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiWorldDraw* draw, int version) {
  if (!draw || !impl->hasModeler()) return;
  OdDbDatabase* context = odModelerContextDatabase(*draw);
  if (context && context->appServices() && context->appServices()->getAcisSaveAsMode() == 0) {
    OdModelerGeometryPtr modeler = impl->modeler();
    modeler->setFacetResolution(OdDbDatabaseImpl::getImpl(context)->m_header.facetres);
    modeler->drawInWorld(draw, kBrepDrawShaded, nullptr);
    return;
  }
  // R12 files keep no isolines.
  odDrawModelerWire(*entity, *impl, *draw, kBrepDrawFaceEdges, version > 16, false);
}
