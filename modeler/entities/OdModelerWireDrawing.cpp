#include "modeler/entities/OdModelerWireDrawing.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "gi/OdGiContext.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDummyModelerGeometry.h"
#include "modeler/entities/OdGeomGrabber.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryBudget.h"

namespace {

bool isPlaceholder(OdDbModelerGeometryImpl& impl) {
  OdModelerGeometryPtr now = impl.modeler();
  return now.isNull() || dynamic_cast<OdDummyModelerGeometry*>(now.get()) != nullptr;
}

// Stored wires were made in the entity's colours; an entity of a true colour, or a model with
// a face or edge of a true colour of its own, whose wires may carry an older colour, draws them
// anew. Once checked, the wires stand until they are replaced.
bool wiresMayStand(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl, bool& checked) {
  if (checked) return true;
  if (entity.entityColor().colorMethod() == OdCmEntityColor::kByColor) return false;
  try {
    if (impl.modeler()->hasColoredSubentities()) return false;
  } catch (const OdError&) {
    return false;
  }
  checked = true;
  return true;
}

void replayPlaced(OdGiCommonDraw& draw, OdGiGeometry& geometry, const OdGeMatrix3d& placement,
                  const std::vector<wrWire>& wires, OdDbModelerGeometryImpl& impl) {
  const bool placed = !placement.isEqualTo(OdGeMatrix3d::kIdentity);
  if (placed) geometry.beginModelTransform(placement);
  try {
    odReplayWires(draw, geometry, wires, &impl);
  } catch (...) {
    if (placed) geometry.endModelTransform();
    throw;
  }
  if (placed) geometry.endModelTransform();
}

// What the heap takes beyond the bytes of the wires themselves, as measured: a torus's 4,094
// wires at ISOLINES 2047 took 1.36 MB of the process where their sizes add up to 0.98 MB.
constexpr std::uint64_t kHeapOverheadPercent = 40;

// The drawing stops: the wires of its models would pass the conversion's memory budget.
OdError isolinesOverBudget(const OdMemoryBudget& budget) {
  return OdError(eOutOfMemory, OdString::fromUtf8(odMemoryBudgetMessage(budget.limit())));
}

}  // namespace

OdDbDatabase* odModelerContextDatabase(OdGiCommonDraw& draw) {
  OdGiContext* context = draw.drawContext();
  OdRxObject* object = context ? context->database() : nullptr;
  if (!object) return nullptr;
  OdDbDatabase* database = dynamic_cast<OdDbDatabase*>(object);
  if (!database) odThrowNotThatKindOfClass(object->isA(), OdDbDatabase::desc());
  return database;
}

OdModelerEdgeDrawing odDrawModelerEdges(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw,
                                        OdUInt32 flags, const OdModelerIsolines* counts) {
  OdModelerEdgeDrawing result;
  try {
    OdModelerGeometryPtr modeler = impl.modeler();
    result.drawn = modeler->drawInWorld(&draw, flags, counts);
    // A holder has put the real object in its place by now; one that is still there (no
    // modeler, or a model it cannot read) drew nothing.
    if (isPlaceholder(impl)) result.drawn = false;
    result.undrawnEdges = impl.modeler()->lastUndrawnEdges();
    result.unshadedFaces = impl.modeler()->lastUnshadedFaces();
    result.facesWithoutIsolines = impl.modeler()->lastFacesWithoutIsolines();
  } catch (const OdError&) {
    result.drawn = false;
  }
  return result;
}

OdModelerEdgeDrawing odDrawModelerWire(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                       OdGiWorldDraw& draw, OdUInt32 edgeFlags, bool withIsolines,
                                       bool transient) {
  const OdModelerIsolines* counts = impl.isolineCounts();
  int facesWithoutIsolines = 0;
  if (withIsolines) {
    const bool ownCounts = impl.isolineDrawFlags() == 16 && counts;
    OdModelerIsolines transientCounts;
    OdInt32 key = 0;
    if (transient && ownCounts) {
      transientCounts.u = OdUInt32(counts->u) > 4 ? counts->u : 4;
      transientCounts.v = OdUInt32(counts->v) > 4 ? counts->v : 4;
      key = transientCounts.u + transientCounts.v;
    } else if (transient) {
      key = OdInt32(draw.isolineCount() > 4 ? draw.isolineCount() : 4);
    } else {
      key = ownCounts ? counts->u + counts->v : OdInt32(draw.isolineCount());
    }
    // The extents' pass of a model drawn at the drawing's own count makes the wires the display
    // makes after it: they are kept from the first pass, not made twice (a thousand tori at
    // ISOLINES 2047 spent 7 s on each pass).
    if (transient && !counts && draw.isolineCount() >= 4) transient = false;
    if (odDrawStoredIsolines(entity, impl, draw, draw.worldGeometry(), key)) {
      // The faces the kept wires lack are told again: the pass that made them may have been
      // the extents', whose drawing tells nothing.
      facesWithoutIsolines = impl.cachedIsolines().facesWithoutIsolines;
    } else {
      // Once the budget had no room for a model's isolines the drawing stops there: the models
      // after it do not make theirs only to be refused in turn.
      const std::shared_ptr<OdMemoryBudget> budget = odMemoryBudget();
      if (!transient && budget && budget->stopped()) throw isolinesOverBudget(*budget);
      std::vector<wrWire> captured;
      OdGeomGrabber<OdGiWorldDraw> grabber(captured, draw);
      bool drawn = false;
      try {
        OdModelerGeometryPtr modeler = impl.modeler();
        drawn = modeler->drawInWorld(&grabber, impl.isolineDrawFlags(),
                                     transient ? (counts ? &transientCounts : nullptr) : counts);
        if (drawn) facesWithoutIsolines = impl.modeler()->lastFacesWithoutIsolines();
      } catch (const OdError&) {
        drawn = false;
      }
      if (!transient && drawn && !isPlaceholder(impl)) {
        // The wires are kept as long as the entity: they grow with the drawing (a thousand tori
        // at ISOLINES 2047 kept 1.3 GB), so they are asked of the conversion's budget.
        auto held = std::make_shared<OdMemoryClaim>();
        std::uint64_t bytes = 0;
        for (const wrWire& wire : captured) bytes += odWireBytes(wire);
        bytes += bytes * kHeapOverheadPercent / 100;
        if (!held->grow(bytes)) {
          budget->stop();  // only a budget refuses
          throw isolinesOverBudget(*budget);
        }
        wrIsolines& isolines = impl.cachedIsolines();
        isolines.clear();
        isolines.isolineKey = key;
        isolines.wires = std::move(captured);
        isolines.wires.shrink_to_fit();
        isolines.held = std::move(held);
        isolines.facesWithoutIsolines = facesWithoutIsolines;
        OdGeMatrix3d body;
        if (impl.modeler()->bodyTransform(body)) isolines.wireTransform = body;
      }
    }
  }
  // The edges' drawing asks no isolines: the count of faces without them comes from the one above.
  OdModelerEdgeDrawing result = odDrawModelerEdges(impl, draw, edgeFlags, counts);
  result.facesWithoutIsolines += facesWithoutIsolines;
  return result;
}

namespace {
const OdGeCurve3d* drawableEdgeCurve(OdDbModelerGeometryImpl* impl, const wrWire& wire);
}  // namespace

bool odDrawStoredIsolines(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                          OdGiCommonDraw& draw, OdGiGeometry& geometry, OdInt32 key) {
  wrIsolines& isolines = impl.cachedIsolines();
  if (isolines.isolineKey == -1) return false;
  if (isolines.wires.empty()) return isolines.isolineKey == key;
  if (isolines.isolineKey != key) return false;
  if (!wiresMayStand(entity, impl, isolines.wiresChecked)) return false;
  // An edge-curve wire whose curve the edge model does not give would leave its isoline out of
  // the replay: the isolines are drawn anew instead.
  for (const wrWire& wire : isolines.wires)
    if (wire.kind == 4 && wire.acisIndex >= 0 && !drawableEdgeCurve(&impl, wire)) return false;
  replayPlaced(draw, geometry, isolines.wireTransform, isolines.wires, impl);
  return true;
}

namespace {

OdGeMatrix3d wirePlacement(const wrWireTransform& t) {
  OdGeMatrix3d placement;
  placement.setCoordSystem(t.origin, t.xAxis, t.yAxis, t.zAxis);
  return placement;
}

// The edge curve a kind 4 wire names, when it is one that can be drawn.
const OdGeCurve3d* drawableEdgeCurve(OdDbModelerGeometryImpl* impl, const wrWire& wire) {
  if (!impl || wire.acisIndex < 0) return nullptr;
  const std::vector<std::shared_ptr<OdGeCurve3d>>& curves = impl->edgeCurves();
  if (std::size_t(wire.acisIndex) >= curves.size()) return nullptr;
  const OdGeCurve3d* curve = curves[std::size_t(wire.acisIndex)].get();
  if (!curve) return nullptr;
  if (curve->type() == OdGe::kNurbCurve3d)
    return static_cast<const OdGeNurbCurve3d*>(curve)->numControlPoints() > 0 ? curve : nullptr;
  return curve->type() == OdGe::kEllipArc3d ? curve : nullptr;
}

void drawEdgeCurve(OdGiGeometry& geometry, const OdGeCurve3d& curve) {
  if (curve.type() == OdGe::kNurbCurve3d)
    geometry.drawNurbs(static_cast<const OdGeNurbCurve3d&>(curve));
  else
    geometry.drawEllipArc(static_cast<const OdGeEllipArc3d&>(curve), nullptr, kOdGiArcSimple);
}

}  // namespace

void odReplayWires(OdGiCommonDraw& draw, OdGiGeometry& geometry, const std::vector<wrWire>& wires,
                   OdDbModelerGeometryImpl* impl) {
  OdGiSubEntityTraits& traits = draw.entityTraits();
  const OdCmEntityColor before = traits.currentTrueColor();
  for (const wrWire& wire : wires) {
    if (wire.kind < 1 || wire.kind > 4) continue;
    const OdGeCurve3d* edgeCurve = wire.kind == 4 ? drawableEdgeCurve(impl, wire) : nullptr;
    if (wire.kind == 4 && !edgeCurve) continue;
    traits.assignTrueColor(wire.color);
    traits.assignSelectionMarker(wire.faceIndex < 0 ? 1 - 4 * wire.faceIndex : 0);
    const bool placed = wire.transform.has_value();
    if (placed) geometry.beginModelTransform(wirePlacement(*wire.transform));
    const std::vector<OdGePoint3d>& p = wire.points;
    if (edgeCurve)
      drawEdgeCurve(geometry, *edgeCurve);
    else if (wire.kind == 1 && p.size() >= 2)
      geometry.drawPolyline(OdInt32(p.size()), p.data(), nullptr, -1);
    else if (wire.kind == 2 && p.size() == 3)
      geometry.drawCircle3pt(p[0], p[1], p[2]);
    else if (wire.kind == 3 && p.size() == 3)
      geometry.drawCircularArc3pt(p[0], p[1], p[2], kOdGiArcSimple);
    if (placed) geometry.endModelTransform();
  }
  traits.assignTrueColor(before);
}

namespace {

bool sameDirection(const OdGeVector3d& a, const OdGeVector3d& b) {
  if (a.isZeroLength() || b.isZeroLength()) return false;
  const OdGeVector3d na = a.normal(), nb = b.normal();
  return std::fabs(na.x - nb.x) <= 1e-7 && std::fabs(na.y - nb.y) <= 1e-7 &&
         std::fabs(na.z - nb.z) <= 1e-7;
}

// Replays the record of the draw's viewport when it was made for the same view.
bool drawStoredSilhouettes(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                           wrSilhouetteCache<wrSilhouette>& records, OdGiViewportDraw& draw) {
  wrSilhouette* record = records.findByViewportId(OdDbObjectId(draw.viewportEntityId()));
  if (!record) return false;
  const OdGiViewport& view = draw.viewportInfo();
  if (!sameDirection(record->pointA - record->pointB, view.viewDirection())) return false;
  if (!sameDirection(record->up, view.cameraUpVector())) return false;
  if (record->perspective != view.isPerspective()) return false;
  if (!wiresMayStand(entity, impl, record->wiresChecked)) return false;
  replayPlaced(draw, draw.viewportGeometry(), record->wireTransform, record->wires, impl);
  return true;
}

}  // namespace

void odDrawModelerSilhouettes(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                              OdGiViewportDraw& draw) {
  OdModelerGeometryPtr modeler = impl.modeler();
  OdDbDatabase* database = odModelerContextDatabase(draw);
  if (database) modeler->setFacetResolution(OdDbDatabaseImpl::getImpl(database)->m_header.facetres);

  bool keep = true;
  const OdGeMatrix3d worldToModel = draw.viewportGeometry().worldToModelMatrix();
  if (!worldToModel.isEqualTo(OdGeMatrix3d::kIdentity)) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    worldToModel.getCoordSystem(origin, x, y, z);
    if (!(x.isEqualTo(OdGeVector3d::kXAxis) && y.isEqualTo(OdGeVector3d::kYAxis) &&
          z.isEqualTo(OdGeVector3d::kZAxis))) {
      // Inside a rotated or scaled insert the view differs per reference: nothing to keep.
      modeler->drawInViewport(&draw);
      return;
    }
    keep = false;
  }

  wrSilhouetteCache<wrSilhouette>& records = impl.cachedSilhouettes();
  // Records read from a file know their viewport by its position in the current space only.
  if (database) records.resolveViewportIds(database);
  if (drawStoredSilhouettes(entity, impl, records, draw)) return;

  OdDbStub* viewportId = draw.viewportEntityId();
  if (!viewportId) return;
  std::vector<wrWire> captured;
  OdGeomGrabber<OdGiViewportDraw> grabber(captured, draw);
  if (!modeler->drawInViewport(&grabber) || isPlaceholder(impl)) return;

  wrSilhouette* record = records.findByViewportId(OdDbObjectId(viewportId));
  if (!record) {
    wrSilhouette fresh;
    fresh.viewportId = viewportId;
    records.add(std::move(fresh));
    record = records.findByViewportId(OdDbObjectId(viewportId));
  }
  const OdGiViewport& view = draw.viewportInfo();
  record->wiresChecked = true;
  record->wires = std::move(captured);
  record->wires.shrink_to_fit();
  record->pointA = OdGePoint3d::kOrigin + view.viewDirection();
  record->pointB = OdGePoint3d::kOrigin;
  record->up = view.cameraUpVector();
  record->perspective = view.isPerspective();
  record->keepFlag = keep;
  OdGeMatrix3d body;
  record->wireTransform = impl.modeler()->bodyTransform(body) ? body : OdGeMatrix3d();
}
