/*
 * Turns the edges of a modeler wire body into one curve entity. Drawing the body sends its edges
 * to a sink, which keeps them as owned curves in world coordinates and counts them by sort. The
 * curves are then put in order in place, and the connection test and the fill methods rely on that
 * order, since they read the vector from front to back. The number of NURBS curves and the
 * requested kind choose the entity that is filled.
 */
#include "modeler/entities/PolylineFromSATBuilder.h"
#include <array>
#include <cmath>
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/kernel/OdError.h"

namespace {
// Ends closer than this meet.
const OdGeTol kChainTolerance(1e-8, 1e-8);
// The modeler draws a wire's edges in its edge mode.
constexpr OdUInt32 kDrawEdges = 2;

OdGePoint3d startOf(const OdGeCurve3d& curve) { return curve.startPoint(); }
OdGePoint3d endOf(const OdGeCurve3d& curve) { return curve.endPoint(); }
}  // namespace

// ---- the sink ----

void PolylineFromSATBuilder::Segments::keep(std::unique_ptr<OdGeCurve3d> curve) {
  // The curve passed in is the sink's own copy, so transforming it leaves the geometry of the
  // caller alone. The matrix is read as each curve arrives, not once for the whole wire.
  const OdGeMatrix3d toWorld = modelToWorldMatrix();
  if (!toWorld.isEqualTo(OdGeMatrix3d::kIdentity)) curve->transformBy(toWorld);
  curves.push_back(std::move(curve));
}

void PolylineFromSATBuilder::Segments::drawPolyline(OdInt32 count, const OdGePoint3d* points,
                                                    const OdGeVector3d*, OdInt32) {
  // Four points give three segments; a count of 0 or 1 gives none.
  for (OdInt32 i = 1; i < count; ++i) {
    keep(std::make_unique<OdGeLineSeg3d>(points[i - 1], points[i]));
    ++lineCount;
  }
}

void PolylineFromSATBuilder::Segments::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*,
                                                    OdGiArcType) {
  keep(std::make_unique<OdGeEllipArc3d>(arc));
  ++arcCount;
}

void PolylineFromSATBuilder::Segments::drawCircle(const OdGePoint3d& center, double radius,
                                                  const OdGeVector3d& normal) {
  try {
    // Going through the elliptical arc leaves one arc type for the fill methods to handle.
    drawEllipArc(OdGeEllipArc3d(OdGeCircArc3d(center, normal, radius)), nullptr, kOdGiArcSimple);
  } catch (const OdError&) {
    // A circle without a plane: nothing to chain.
  }
}

void PolylineFromSATBuilder::Segments::drawCircularArc3pt(const OdGePoint3d& start,
                                                          const OdGePoint3d& point,
                                                          const OdGePoint3d& end, OdGiArcType) {
  try {
    drawEllipArc(OdGeEllipArc3d(OdGeCircArc3d(start, point, end)), nullptr, kOdGiArcSimple);
  } catch (const OdError&) {
    // Three points that define no circle become a straight segment, counted as a line. The
    // temporary array lives until the call returns, so its pointer stays valid.
    drawPolyline(2, std::array<OdGePoint3d, 2>{start, end}.data(), nullptr, -1);
  }
}

void PolylineFromSATBuilder::Segments::drawNurbs(const OdGeNurbCurve3d& curve) {
  // Skipping empty curves means a nurbsCount above 0 stands for a curve that is really in the
  // vector.
  if (curve.isEmpty()) return;
  keep(std::make_unique<OdGeNurbCurve3d>(curve));
  ++nurbsCount;
}

// Grows a chain at the front of the vector: curves[0..end] is the chain so far and next is end +
// 1. With A 0 to 1, B 3 to 2 and C 1 to 2, the first pass moves C behind A, the second turns B
// into 2 to 3, and the result is 2. The result is the same when pieces do not meet, so
// isConnectedChain() has to be asked.
int PolylineFromSATBuilder::Segments::orderChain() {
  const int count = int(curves.size());
  if (count == 0) return 0;
  int end = 0;
  int next = 1;
  while (end < count - 1) {
    const OdGePoint3d chainEnd = endOf(*curves[end]);
    const OdGePoint3d chainStart = startOf(*curves[0]);
    for (int j = next; j < count; ++j) {
      OdGeCurve3d& candidate = *curves[j];
      int place = -1;
      if (startOf(candidate).isEqualTo(chainEnd, kChainTolerance)) {
        place = next;
      } else if (endOf(candidate).isEqualTo(chainEnd, kChainTolerance)) {
        candidate.reverseParam();
        place = next;
      } else if (endOf(candidate).isEqualTo(chainStart, kChainTolerance)) {
        place = 0;
      } else if (startOf(candidate).isEqualTo(chainStart, kChainTolerance)) {
        candidate.reverseParam();
        place = 0;
      }
      if (place < 0) continue;
      // The curve is moved out first because erase would destroy it. The place is never behind j,
      // so erasing does not shift it, and the scan must stop here because the indices have
      // changed.
      std::unique_ptr<OdGeCurve3d> moved = std::move(curves[j]);
      curves.erase(curves.begin() + j);
      curves.insert(curves.begin() + place, std::move(moved));
      break;
    }
    // This also runs when nothing matched, so the loop ends; the curve at next then joins the
    // chain with a gap before it.
    ++end;
    ++next;
  }
  return count - 1;
}

bool PolylineFromSATBuilder::Segments::isConnectedChain() const {
  if (curves.empty()) return false;
  for (std::size_t i = 1; i < curves.size(); ++i)
    if (!startOf(*curves[i]).isEqualTo(endOf(*curves[i - 1]), kChainTolerance)) return false;
  return true;
}

bool PolylineFromSATBuilder::Segments::isClosedChain() const {
  // A single curve is compared with itself, so a full circle counts as closed.
  return !curves.empty() &&
         startOf(*curves.front()).isEqualTo(endOf(*curves.back()), kChainTolerance);
}

// ---- the builder ----

PolylineFromSATBuilder::PolylineFromSATBuilder() : m_draw(segments, kOdGiForExplode) {}

bool PolylineFromSATBuilder::capture(OdModelerGeometry* modeler) {
  // Nothing is cleared first: a second capture would add to the curves already held.
  return modeler && modeler->drawInWorld(&m_draw, kDrawEdges, nullptr);
}

void PolylineFromSATBuilder::fillSpline(OdDbSpline* spline) const {
  // Needs at least one captured curve, as front() of an empty vector is undefined.
  const auto* curve = dynamic_cast<const OdGeNurbCurve3d*>(segments.curves.front().get());
  if (!curve) return;
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots(1e-9);
  OdGePoint3dArray controlPoints;
  OdGeDoubleArray weights;
  curve->getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
  knots.setTolerance(1e-9);
  spline->setNurbsDefinition(degree, rational, curve->isClosed(), periodic, controlPoints, knots,
                             weights, 1e-10);
}

bool PolylineFromSATBuilder::fillLightweightPolyline(OdDbPolyline* polyline) const {
  const auto& curves = segments.curves;
  if (curves.empty()) return false;
  OdGePoint3dArray samples;
  for (const auto& curve : curves) {
    if (curve->type() == OdGe::kLineSeg3d) {
      samples.push_back(curve->startPoint());
    } else if (curve->type() == OdGe::kEllipArc3d) {
      OdGePoint3dArray arcPoints;
      // The two ends of an arc do not fix its plane, so points along it join the fit.
      curve->getSamplePoints(5, arcPoints);
      samples.append(arcPoints);
    }
  }
  if (samples.isEmpty()) return false;
  samples.push_back(curves.back()->endPoint());

  OdGePlane plane;
  if (odgeFitPlane(samples.getPtr(), unsigned(samples.size()), plane) != OdGe::kOk) {
    // All on one line (or one point): any plane through the line.
    plane = OdGePlane(samples.first(), OdGeVector3d::kZAxis);
    // Looks from the last sample backwards for one that differs from the first. A normal
    // perpendicular to that direction keeps the line in the plane; if all points coincide, the Z
    // axis stays.
    for (std::size_t i = samples.size() - 1; i >= 1; --i) {
      const OdGeVector3d along = samples[i] - samples.first();
      if (along.isZeroLength()) continue;
      plane = OdGePlane(samples.first(), along.perpVector());
      break;
    }
  }
  const OdGeVector3d normal = plane.normal();
  polyline->setNormal(normal);
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);

  auto addVertex = [&](const OdGePoint3d& world, double bulge) {
    // Only x and y go into the vertex; the z that the points of a plane share is kept once, as the
    // elevation.
    const OdGePoint3d local = toPlane * world;
    polyline->insertVertex(polyline->vertexCount(), OdGePoint2d(local.x, local.y), bulge, -1, -1);
  };
  const double elevation = (toPlane * curves.front()->startPoint()).z;
  for (const auto& curve : curves) {
    if (curve->type() == OdGe::kLineSeg3d) {
      addVertex(curve->startPoint(), 0.0);
    } else if (curve->type() == OdGe::kEllipArc3d) {
      const auto& arc = static_cast<const OdGeEllipArc3d&>(*curve);
      // A bulge is the tangent of a quarter of the sweep: a half circle gives tan(45°) = 1, a
      // quarter circle about 0.414. It is positive for counterclockwise, so an arc whose normal
      // points against the polyline's changes sign.
      double bulge = std::tan((arc.endAng() - arc.startAng()) / 4.0);
      if (arc.normal().dotProduct(normal) < 0.0) bulge = -bulge;
      addVertex(arc.startPoint(), bulge);
    }
  }
  // A bulge belongs to the segment leaving its vertex, so the last vertex gets 0.
  addVertex(curves.back()->endPoint(), 0.0);
  polyline->setElevation(elevation);
  polyline->setClosed(segments.isClosedChain());
  return true;
}

bool PolylineFromSATBuilder::fill3dPolyline(OdDb3dPolyline* polyline) const {
  const auto& curves = segments.curves;
  if (curves.empty()) return false;
  auto append = [&](const OdGePoint3d& point) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(point);
    polyline->appendVertex(vertex.get());
  };
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (curves[i]->type() != OdGe::kLineSeg3d) continue;
    append(curves[i]->startPoint());
    // Each line adds its start, so an open chain of three lines needs this one end point to reach
    // four vertices.
    if (i + 1 == curves.size()) append(curves[i]->endPoint());
  }
  if (segments.isClosedChain()) polyline->markClosed();
  return true;
}

OdDbEntityPtr odEntityFromModelerWire(OdModelerGeometry* modeler, int kind) {
  PolylineFromSATBuilder builder;
  // The result can go unused: a null modeler leaves no curves, and the connection test below then
  // gives a null entity.
  builder.capture(modeler);
  builder.segments.orderChain();
  if (!builder.segments.isConnectedChain()) return OdDbEntityPtr();
  if (builder.segments.nurbsCount > 0) {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    builder.fillSpline(spline.get());
    return OdDbEntityPtr(spline.get());
  }
  if (kind != 16) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    builder.fillLightweightPolyline(polyline.get());
    return OdDbEntityPtr(polyline.get());
  }
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
  builder.fill3dPolyline(polyline.get());
  return OdDbEntityPtr(polyline.get());
}
