// Planar regions from curve entities given head to tail: the curves are gathered into closed
// loops and each loop becomes a region body of its own.
#include <memory>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdModelerGeometryCreatorABImpl.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlanarity.h"

namespace {

using CurveStore = std::vector<std::unique_ptr<OdGeCurve3d>>;
using LoopStore = std::vector<CurveStore>;

// Points each curve gives the planarity test: a bounded amount of work whatever the curve.
constexpr int kPlanaritySamples = 16;

// The arc from its start point counter-clockwise about its normal to its end: an end angle
// below the start angle is a turn through zero, not a sweep backwards.
std::unique_ptr<OdGeCurve3d> arcCurve(const OdDbArc& arc) {
  constexpr double kTwoPi = 6.28318530717958647692;
  OdGePoint3d start;
  arc.startPointOf(start);
  const OdGePoint3d centre = arc.centerPoint();
  double sweep = arc.endAngleValue() - arc.startAngleValue();
  if (sweep < 0.0) sweep += kTwoPi;
  return std::make_unique<OdGeCircArc3d>(centre, arc.normalValue(), start - centre,
                                         arc.radiusValue(), 0.0, sweep);
}

void appendLwPolylineSegments(CurveStore& store, const OdDbPolyline& polyline) {
  for (unsigned i = 0; i < polyline.numVerts(); ++i) {
    switch (polyline.segmentKindAt(i)) {
      case OdDbPolyline::kLine: {
        auto line = std::make_unique<OdGeLineSeg3d>();
        polyline.lineSegment3dAt(i, *line);
        store.push_back(std::move(line));
        break;
      }
      case OdDbPolyline::kArc: {
        auto arc = std::make_unique<OdGeCircArc3d>();
        polyline.arcSegment3dAt(i, *arc);
        store.push_back(std::move(arc));
        break;
      }
      default:
        break;
    }
  }
}

void append3dPolylineSegments(CurveStore& store, const OdDb3dPolyline& polyline) {
  OdRxObjectPtrArray pieces;
  if (polyline.explode(pieces) != eOk) return;
  for (const OdRxObjectPtr& piece : pieces)
    if (const auto* line = dynamic_cast<const OdDbLine*>(piece.get()))
      store.push_back(
          std::make_unique<OdGeLineSeg3d>(line->startPointValue(), line->endPointValue()));
}

// The pieces of the exploded polyline, each turned to run in vertex order.
void append2dPolylineSegments(CurveStore& store, const OdDb2dPolyline& polyline) {
  const std::size_t first = store.size();
  OdRxObjectPtrArray pieces;
  if (polyline.explode(pieces) != eOk) return;
  for (const OdRxObjectPtr& piece : pieces) {
    if (const auto* line = dynamic_cast<const OdDbLine*>(piece.get()))
      store.push_back(
          std::make_unique<OdGeLineSeg3d>(line->startPointValue(), line->endPointValue()));
    else if (const auto* arc = dynamic_cast<const OdDbArc*>(piece.get()))
      store.push_back(arcCurve(*arc));
  }
  std::size_t next = first;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(&polyline)) {
    if (next >= store.size()) break;
    const auto* vertex = dynamic_cast<const OdDb2dVertex*>(object.get());
    if (!vertex) continue;
    OdGeCurve3d& curve = *store[next++];
    const OdGePoint3d at = vertex->position();
    if (!curve.startPoint().isEqualTo(at) && curve.endPoint().isEqualTo(at)) curve.reverseParam();
  }
}

bool hasNoVertices(const OdDbEntity& entity) {
  if (const auto* lw = dynamic_cast<const OdDbPolyline*>(&entity)) return lw->numVerts() == 0;
  if (dynamic_cast<const OdDb2dPolyline*>(&entity) || dynamic_cast<const OdDb3dPolyline*>(&entity))
    return odDbPolylineLiveEntities(&entity).empty();
  return false;
}

// The curves one entity adds; false for a kind that adds none.
bool appendCurves(CurveStore& store, const OdDbEntity& entity) {
  if (const auto* p2 = dynamic_cast<const OdDb2dPolyline*>(&entity)) {
    append2dPolylineSegments(store, *p2);
  } else if (const auto* p3 = dynamic_cast<const OdDb3dPolyline*>(&entity)) {
    append3dPolylineSegments(store, *p3);
  } else if (const auto* lw = dynamic_cast<const OdDbPolyline*>(&entity)) {
    appendLwPolylineSegments(store, *lw);
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(&entity)) {
    store.push_back(arcCurve(*arc));
  } else if (dynamic_cast<const OdDbSpline*>(&entity) ||
             dynamic_cast<const OdDbEllipse*>(&entity) ||
             dynamic_cast<const OdDbCircle*>(&entity) || dynamic_cast<const OdDbLine*>(&entity)) {
    std::unique_ptr<OdGeCurve3d> curve;
    if (static_cast<const OdDbCurve&>(entity).toGeCurve(curve, 1e-9) != eOk || !curve) return false;
    store.push_back(std::move(curve));
  } else {
    return false;
  }
  return true;
}

bool isPlanar(const CurveStore& curves) {
  OdGePoint3dArray points;
  for (const auto& curve : curves) {
    OdGePoint3dArray samples;
    curve->getSamplePoints(kPlanaritySamples, samples);
    for (const OdGePoint3d& p : samples) points.append(p);
  }
  OdGePlane plane;
  return odgeCalculatePlanarity(points, plane) != OdGe::kNonPlanar;
}

// 5 for a closed loop whose curves are not in one plane; 0 otherwise. The scan stops at the
// first curve that does not continue an open loop, the loops closed before it kept.
int collectCurveLoops(const OdRxObjectPtrArray& entities, LoopStore& loops) {
  CurveStore working;
  OdGePoint3d loopStart, previousEnd;
  bool newLoop = true;
  for (const OdRxObjectPtr& object : entities) {
    const auto* entity = dynamic_cast<const OdDbEntity*>(object.get());
    const auto* curve = dynamic_cast<const OdDbCurve*>(object.get());
    // Kinds that add no curve are passed over like empty polylines.
    if (!entity || !curve || hasNoVertices(*entity)) continue;
    OdGePoint3d start, end;
    if (curve->startPointOf(start) != eOk || curve->endPointOf(end) != eOk) continue;
    // An entity that gives no curve (a polyline that cannot explode outside a drawing) would
    // close an empty loop.
    const std::size_t before = working.size();
    if (!appendCurves(working, *entity) || working.size() == before) continue;
    if (newLoop) loopStart = start;
    if (end.isEqualTo(loopStart)) {
      if (!isPlanar(working)) return 5;
      loops.push_back(std::move(working));
      working.clear();
      newLoop = true;
      continue;
    }
    if (newLoop)
      newLoop = false;
    else if (!previousEnd.isEqualTo(start))
      return 0;
    previousEnd = end;
  }
  return 0;
}

}  // namespace

OdResult OdModelerGeometryCreatorABImpl::createRegionsFromCurves(
    const OdRxObjectPtrArray& curves, std::vector<OdModelerGeometryPtr>& regions) {
  try {
    LoopStore loops;
    if (collectCurveLoops(curves, loops) != 0) return eInvalidInput;
    for (const CurveStore& loop : loops) {
      auto file = std::make_unique<ACIS::File>();
      std::vector<const OdGeCurve3d*> pointers;
      for (const auto& curve : loop) pointers.push_back(curve.get());
      if (!file->buildRegion(pointers)) return eInvalidInput;
      OdModelerGeometryPtr modeler = createModelerObject();
      auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(modeler.get());
      if (!real) return eOutOfMemory;
      real->setFile(std::move(file));
      regions.push_back(modeler);
    }
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
