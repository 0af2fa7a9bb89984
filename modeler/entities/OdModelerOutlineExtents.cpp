#include "modeler/entities/OdModelerOutlineExtents.h"
#include <vector>
#include "gi/extents/OdGiFastExtCalc.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/OdModelerWireDrawing.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

// The real modeler object over its model, made from the held bytes when the entity still has
// its on-demand holder; null when there is none.
ACIS::File* readModelOf(OdDbModelerGeometryImpl& impl, OdModelerGeometryPtr& holder) {
  holder = impl.modeler();
  if (auto* onDemand = dynamic_cast<OdModelerGeometryOnDemand*>(holder.get()))
    holder = onDemand->realObject();
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(holder.get());
  return real ? real->file() : nullptr;
}

// The edges as a model of straight edges gives them, with the placement the edge drawing
// pushes: the first body's transform, unless it is the identity within the drawing's
// tolerance. False for any other model.
bool outlineOfFile(ACIS::File& model, OdModelerStraightOutline& outline) {
  std::vector<OdGePoint3d> ends;
  if (!model.straightEdgeOutline(ends)) return false;
  outline.setEnds(ends);
  OdIBrBrep* current = nullptr;
  OdIBrBrep* body = model.nextBrep(nullptr, current);
  OdGeMatrix3d placement;
  if (body && body->getTransform(placement) &&
      !placement.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-10, 1e-10)))
    outline.placement = std::make_unique<OdGeMatrix3d>(placement);
  return true;
}

// Draws the edges; with markers, each edge's selection marker first, as the edge drawing gives
// them (6, 10, ... in edge order).
void drawOutline(const OdModelerStraightOutline& outline, OdGiCommonDraw& draw, bool markers) {
  OdGiGeometry& geometry = draw.plainGeometry();
  if (outline.placement) geometry.beginModelTransform(*outline.placement);
  std::int32_t marker = 6;
  for (std::size_t i = 0; i + 1 < outline.edges.size(); i += 2, marker += 4) {
    if (markers) draw.entityTraits().assignSelectionMarker(marker);
    const OdGePoint3d ends[2] = {outline.points[outline.edges[i]],
                                 outline.points[outline.edges[i + 1]]};
    geometry.drawPolyline(2, ends, nullptr, -1);
  }
  if (outline.placement) geometry.endModelTransform();
}

// Whether a body of planes and straight edges draws nothing but its edges: surfaces draw their
// own isoline counts, which planes do draw, and stored wires are replayed.
bool drawsEdgesAlone(OdDbModelerGeometryImpl& impl) {
  return impl.isolineDrawFlags() == 1 && !impl.isolineCounts() &&
         impl.cachedIsolines().wires.empty();
}

}  // namespace

bool odDrawStraightOutlineForExtents(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw) {
  if (!drawsEdgesAlone(impl)) return false;
  if (const OdModelerStraightOutline* kept = impl.straightOutline()) {
    drawOutline(*kept, draw, false);
    return true;
  }
  OdModelerStraightOutline outline;
  try {
    OdModelerGeometryPtr holder;
    ACIS::File* model = readModelOf(impl, holder);
    if (!model || !outlineOfFile(*model, outline)) return false;
  } catch (const OdError&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  drawOutline(outline, draw, false);
  return true;
}

bool odDrawStraightOutlineForDisplay(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw,
                                     OdModelerEdgeDrawing& result) {
  const OdModelerStraightOutline* kept = impl.straightOutline();
  if (!kept || !drawsEdgesAlone(impl)) return false;
  // The drawing of the model asks the deviations of isolines (tracing the faces' loops) and of
  // curves (each edge): the view notes which a drawing depends on.
  if (!kept->points.empty()) {
    draw.deviationFor(kOdGiMaxDevForIsoline, kept->points.front());
    draw.deviationFor(kOdGiMaxDevForCurve, kept->points.front());
  }
  drawOutline(*kept, draw, true);
  result = OdModelerEdgeDrawing();
  result.drawn = true;
  result.facesWithoutIsolines = kept->facesWithoutIsolines;
  return true;
}

std::unique_ptr<OdModelerStraightOutline> odStraightOutlineOf(const OdModelerGeometryPtr& modeler) {
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(modeler.get());
  if (!real || !real->file()) return nullptr;
  auto outline = std::make_unique<OdModelerStraightOutline>();
  try {
    if (!outlineOfFile(*real->file(), *outline)) return nullptr;
    if (modeler->hasColoredSubentities()) return nullptr;
    // What the display's isolines would tell: a plane draws none, but a face whose loops
    // cannot be traced is told as one without isolines.
    OdGiFastExtCalc calc;
    if (!modeler->drawInWorld(&calc, 1, nullptr)) return nullptr;
    outline->facesWithoutIsolines = modeler->lastFacesWithoutIsolines();
  } catch (const OdError&) {
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  return outline;
}
