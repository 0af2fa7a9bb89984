/*
 * Turns a viewport's clip entity into point loops by drawing the entity and collecting the
 * polylines that come out. The builder ends its drawing pipeline in its own collector, which
 * writes straight into the builder's count and point lists, so those lists hold the result once
 * drawing ends. How finely curves are sampled has to be settled before the drawing: by a caller's
 * source, by a graphics view, or by the entity's size. The function at the end picks among these
 * for a viewport and falls back to its rectangle when no loop comes out.
 */
#include "db/graphics/ClippingBoundaryBuilder.h"
#include <algorithm>
#include <cmath>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// ---- the loop collector ------------------------------------------------------------------------

void ClippingBoundaryBuilder::Loops::addPolyline(OdInt32 count, const OdGePoint3d* points) {
  // Fewer than two points make no segment, and the tests below read the first and last point, so
  // such input is dropped.
  if (count < 2 || !points) return;
  const bool open = !points[0].isEqualTo(points[count - 1]);
  // Pieces that arrive end to end thus become one loop: A-B followed by B-C gives a single count
  // of 3 and the points A, B, C. The shared point is stored once, which is why the count grows by
  // one less than the piece has.
  if (m_loopCount > 0 && !m_points.empty() && open && points[0].isEqualTo(m_points.back())) {
    // An open piece that starts where the last loop ends continues it.
    m_counts.back() += count - 1;
    m_points.insert(m_points.end(), points + 1, points + count);
    return;
  }
  ++m_loopCount;
  m_counts.push_back(count);
  m_points.insert(m_points.end(), points, points + count);
}

void ClippingBoundaryBuilder::Loops::plineProc(const OdGiPolyline& polyline,
                                               const OdGeMatrix3d* xform, OdUInt32 firstSegment,
                                               OdUInt32 numSegments) {
  // Without width the base class does the work and its result comes back through the polyline
  // callbacks to addPolyline.
  if (!polyline.hasWidth() && std::fabs(polyline.getConstantWidth()) <= 1e-10) {
    OdGiGeometrySimplifier::plineProc(polyline, xform, firstSegment, numSegments);
    return;
  }
  // A wide outline is not the boundary: its centre line is.
  const unsigned vertices = polyline.numVerts();
  if (vertices == 0) return;
  // Zero means all segments: four vertices give 3 when open and 4 when closed, the last one
  // leading back to the first vertex.
  unsigned segments = numSegments ? numSegments : vertices - 1 + (polyline.isClosed() ? 1 : 0);
  segments = std::min(segments, vertices);  // never more segments than the polyline has
  for (unsigned i = firstSegment; i < firstSegment + segments && i < vertices; ++i) {
    OdGePoint3dArray piece;
    switch (polyline.segType(i)) {
      case OdGiPolyline::kLine: {
        OdGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        piece.push_back(line.startPoint());
        piece.push_back(line.endPoint());
        break;
      }
      case OdGiPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        arc.appendSamplePoints(arc.startAng(), arc.endAng(),
                               deviationFor(kOdGiMaxDevForCircle, arc.center()), piece);
        break;
      }
      // Segments that are neither line nor arc add no points; the continue goes on with the next
      // vertex and skips the addPolyline call.
      default:
        continue;
    }
    // The points were read in the polyline's own coordinates, so they are transformed before
    // addPolyline compares them with the end of the last loop.
    if (xform)
      for (OdGePoint3d& p : piece) p.transformBy(*xform);
    addPolyline(OdInt32(piece.size()), piece.data());
  }
}

void ClippingBoundaryBuilder::Loops::drawMesh(OdInt32 rows, OdInt32 columns,
                                              const OdGePoint3d* vertices, const OdGiEdgeData*,
                                              const OdGiFaceData*, const OdGiVertexData*) {
  // The loop below reads vertices 0 to 3, which takes at least two rows of two.
  if (!vertices || rows < 2 || columns < 2) return;
  // The first four vertices of a 2 by 2 mesh, walked round its edge.
  const OdGePoint3d loop[5] = {vertices[0], vertices[1], vertices[3], vertices[2], vertices[0]};
  addPolyline(5, loop);
}

// ---- deviation ---------------------------------------------------------------------------------

double ClippingBoundaryBuilder::DeviationRedir::deviationFor(OdGiDeviationType kind,
                                                             const OdGePoint3d& point) const {
  const auto* view = dynamic_cast<const OdGsViewImpl*>(m_view);
  return view ? view->deviation(int(kind), point, m_mode == 0) : 0.0;
}

// ---- the builder -------------------------------------------------------------------------------

ClippingBoundaryBuilder::ClippingBoundaryBuilder() {
  // The collector needs this builder as its context and must be the last station before anything
  // is drawn. The deviation set at the end gives curves a sampling value even when no view, source
  // or entity size supplies one.
  m_loops.attachConveyorContext(this);
  finalOutput().attachDestination(m_loops);
  // The outline clips whatever layer its entity is on: an entity on a layer that is off or
  // frozen is not seen, but the viewport it bounds is still cut by it.
  setModeFlags(kDrawLayerOff | kDrawLayerFrozen, true);
  useOwnDeviation(1e-3);
}

void ClippingBoundaryBuilder::useOwnDeviation(double deviation) {
  // The list is emptied first because this runs again for each entity that is sampled by its size.
  m_ownDeviations.clear();
  for (int i = 0; i < 5; ++i) m_ownDeviations.push_back(deviation);
  m_loops.useFixedDeviations(m_ownDeviations);
}

ClippingBoundaryBuilder::~ClippingBoundaryBuilder() {
  // Members are destroyed before the base class is, so the base must let go of the collector here;
  // otherwise its output would still point at a dead object.
  finalOutput().attachDestination(OdGiEmptyGeometry::kind());
  m_loops.attachConveyorContext(nullptr);
}

OdGiContext* ClippingBoundaryBuilder::attachContext(OdGiContext* context) {
  OdGiContext* stored = OdGiBaseVectorizer::attachContext(context);
  m_loops.attachConveyorContext(this);
  return stored;
}

void ClippingBoundaryBuilder::setDeviationFromView(const OdGsView* view, OdUInt8 mode) {
  // A view of another class is stored as null, so hasView() stays false and the collector is not
  // pointed at the redirector.
  m_redir.set(dynamic_cast<const OdGsViewImpl*>(view) ? view : nullptr, mode);
  if (m_redir.hasView()) m_loops.setDeviationSource(&m_redir);
}

void ClippingBoundaryBuilder::setDeviationSource(const OdGiDeviation* source) {
  // The flag keeps collectLoops from replacing the caller's source with a deviation taken from the
  // entity's size.
  m_ownSource = source != nullptr;
  if (source) m_loops.setDeviationSource(source);
}

double ClippingBoundaryBuilder::deviationFor(OdGiDeviationType kind,
                                             const OdGePoint3d& point) const {
  return m_redir.hasView() ? m_redir.deviationFor(kind, point) : 0.0;
}

bool ClippingBoundaryBuilder::collectLoops(const OdDbObjectId& entityId) {
  // The collector's own count and the two lists it writes to are separate, so all three are
  // cleared together; a second call then starts from nothing.
  m_loops.reset();
  m_counts.clear();
  m_points.clear();
  const OdDbObjectPtr object = entityId.openObject(OdDb::kForRead);
  if (object.isNull()) return false;
  const OdDbEntity* entity = OdDbEntity::cast(object.get()).get();
  if (!entity) odThrowNotThatKindOfClass(object->isA(), OdDbEntity::desc());
  if (!m_redir.hasView() && !m_ownSource) {
    // Without a view, curves are sampled to a ten-thousandth of the entity's size: fine on the
    // sheet, and a hostile size cannot ask for millions of points.
    OdGeExtents3d box;
    if (entity->geometricExtents(box) == eOk) {
      const double size = (box.maxPoint() - box.minPoint()).length();
      // An entity whose box has a diagonal of 200 is sampled to 0.02. With no usable extents the
      // deviation set earlier stays in force.
      if (std::isfinite(size) && size > 0.0) useOwnDeviation(size * 1e-4);
    }
  }
  // Begin and end must stay paired, so an exception from the drawing ends the vectorization before
  // it travels on.
  beginViewVectorization();
  try {
    drawNested(entity);
  } catch (...) {
    endViewVectorization();
    throw;
  }
  endViewVectorization();
  return m_loops.loopCount() != 0;
}

// ---- a viewport's clip outline -----------------------------------------------------------------

namespace {

void rectangleOf(const OdDbViewport* viewport, std::vector<int>& counts,
                 std::vector<OdGePoint3d>& points) {
  const OdGePoint3d c = viewport->centerPoint();
  const double w = viewport->width() / 2.0, h = viewport->height() / 2.0;
  // The rectangle has four points and does not repeat its first corner. Centre (10, 5), width 4
  // and height 2 give (8, 4), (8, 6), (12, 6), (12, 4).
  counts.push_back(4);
  points = {OdGePoint3d(c.x - w, c.y - h, 0.0), OdGePoint3d(c.x - w, c.y + h, 0.0),
            OdGePoint3d(c.x + w, c.y + h, 0.0), OdGePoint3d(c.x + w, c.y - h, 0.0)};
}

// The graphics view showing the viewport's sheet (the layout's overall viewport), or null.
const OdGsView* sheetViewOf(const OdDbViewport* viewport) {
  const OdDbObjectId layoutId = viewport->layoutIdOfOwner();
  const OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead).get());
  if (layout.isNull()) return nullptr;
  const OdDbViewportPtr overall =
      OdDbViewport::cast(layout->overallViewportId().openObject(OdDb::kForRead).get());
  return overall.isNull() ? nullptr : overall->attachedGsView();
}

}  // namespace

bool odGetViewportClipLoops(const OdDbViewport* viewport, std::vector<int>& counts,
                            std::vector<OdGePoint3d>& points, const OdGiDeviation* deviation) {
  counts.clear();
  points.clear();
  // A null viewport also answers true, but with both lists empty.
  if (!viewport) return true;
  const OdDbObjectId clipId = viewport->clipEntityId();
  if (viewport->isNonRectClipOn() && !clipId.isNullOrErased()) {
    // The context is declared before the builder, so it is destroyed after it and outlives its use
    // there.
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(viewport->hostDatabase(), false);
    ClippingBoundaryBuilder builder;
    builder.attachContext(&context);
    // The caller's source comes first, then the sheet's view; with neither, collectLoops goes by
    // the size of the entity.
    if (deviation)
      builder.setDeviationSource(deviation);
    else if (const OdGsView* view = sheetViewOf(viewport))
      builder.setDeviationFromView(view, 0);
    if (builder.collectLoops(clipId)) {
      counts = builder.counts();
      points = builder.points();
      return true;
    }
  }
  rectangleOf(viewport, counts, points);
  return true;
}
