/*
 * Checks the faces, loops and edges gathered by a boundary representation builder and reports the
 * first failure by throwing. The geometry pass walks each face's loops, testing that curves are
 * bounded, lie on the surface, join end to end, close and do not cross. The type pass then
 * requires NURBS geometry throughout. Validation runs the geometry pass first, so its errors come
 * ahead of type errors.
 */
#include "modeler/entities/AcisBBValidator.h"
#include <algorithm>
#include "modeler/entities/OdTrimmingLoopChecks.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/kernel/OdError.h"

void BrepBuilderValidator::checkGeometry() const {
  const double distance = m_tolerance.equalPoint();
  for (const OdBrepBuilderBase::FaceRecord& face : m_builder.faces()) {
    std::vector<OdGePoint3d> polygon;
    OdGePoint3d loopStart, previousEnd;
    for (OdUInt32 loopId : face.loops) {
      const OdBrepBuilderBase::LoopRecord& loop = m_builder.loops()[loopId];
      // Without coedges there would be no start or end point to compare further down.
      if (loop.coedges.empty()) throw OdError(eTrimmingLoopUndefined);
      for (std::size_t i = 0; i < loop.coedges.size(); ++i) {
        const OdBrepBuilderBase::CoedgeRecord& coedge = loop.coedges[i];
        const OdGeCurve3d& curve = *m_builder.edges()[coedge.edge];
        OdGeInterval interval(1e-12);
        OdGePoint3d start, end;
        curve.getInterval(interval, start, end);
        // Sampling needs two finite limits, so an unbounded curve is refused before its bounds are
        // used.
        if (!interval.isBounded()) throw OdError(eInvalidInput);
        if (coedge.paramCurve && odTrimIntervalsDiffer(curve, *coedge.paramCurve))
          throw OdError(eCurveIntervalsDiffer);
        OdGePoint3dArray samples;
        curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), 0.0, samples);
        // A curve of points that are not numbers compares as near to anything.
        for (const OdGePoint3d& s : samples)
          if (!odTrimIsFinite(s)) throw OdError(eInvalidInput);
        // Every sample costs a search on the surface, and the crossing test their square.
        if (polygon.size() + samples.size() > odTrimMaxCrossingPoints + 1)
          throw OdError(eInvalidInput);
        // Samples and end points are turned round together, so that both follow the direction of
        // the loop. For an edge from A to B used in reverse, the start becomes B and must meet the
        // previous coedge's end.
        if (coedge.reversed) {
          std::reverse(samples.begin(), samples.end());
          std::swap(start, end);
        }
        // With a parameter curve, its points are mapped through the surface and each must lie
        // within tolerance of the 3D curve. This also catches a parameter curve that lies on the
        // surface but follows another path.
        if (coedge.paramCurve) {
          OdGeInterval range(1e-12);
          coedge.paramCurve->getInterval(range);
          OdGePoint2dArray uvs;
          coedge.paramCurve->getSamplePoints(range.lowerBound(), range.upperBound(), 0.001, uvs);
          for (const OdGePoint2d& uv : uvs) {
            const OdGePoint3d x = face.surface->evalPoint(uv);
            if (curve.evalPoint(curve.paramOf(x)).distanceTo(x) > distance)
              throw OdError(eTrimmingLoopNotOnFace);
          }
        } else {
          // Without a parameter curve, each 3D sample is projected onto the surface and the
          // distance to its projection is measured.
          for (const OdGePoint3d& s : samples)
            if (face.surface->evalPoint(face.surface->paramOf(s)).distanceTo(s) > distance)
              throw OdError(eTrimmingLoopNotOnFace);
        }
        // The last sample is left out because the next coedge begins at the same point: 5 and 3
        // samples add 4 and 2 points. This is why the limit above allows one extra. The empty test
        // keeps end() - 1 valid.
        if (!samples.isEmpty()) polygon.insert(polygon.end(), samples.begin(), samples.end() - 1);
        if (i == 0)
          loopStart = start;
        else if (!previousEnd.isEqualTo(start, m_tolerance))
          throw OdError(eEdgesNotOrdered);
        previousEnd = end;
      }
    }
    // A face without loops has no boundary to test, so it passes this check.
    if (face.loops.empty()) continue;
    if (!loopStart.isEqualTo(previousEnd, m_tolerance)) throw OdError(eTrimmingLoopNotClosed);
    if (odTrimPolylineCrosses(polygon, 2, true, m_tolerance))
      throw OdError(eSelfIntersectingTrimmingLoop);
  }
}

// Stricter than the geometry pass, which accepts a coedge without a parameter curve; here one is
// required, and it, the edge curve and the surface must all be NURBS.
void AcisBBValidator::checkTypes() const {
  for (const OdBrepBuilderBase::FaceRecord& face : m_builder.faces())
    for (OdUInt32 loopId : face.loops)
      for (const OdBrepBuilderBase::CoedgeRecord& coedge : m_builder.loops()[loopId].coedges) {
        const OdGeCurve3d* curve = m_builder.edges()[coedge.edge];
        if (curve->type() != OdGe::kNurbCurve3d || !coedge.paramCurve ||
            coedge.paramCurve->type() != OdGe::kNurbCurve2d ||
            face.surface->type() != OdGe::kNurbSurface)
          throw OdError(eIllegalEntityType);
      }
}

void AcisBBValidator::validate() const {
  // When disabled, validation accepts the builder's contents without looking at them.
  if (!m_enabled) return;
  try {
    checkGeometry();
  } catch (const OdError& error) {
    // A loop found off its face does not reject the input here; it ends the geometry pass and
    // control goes on to the type check. Every other error reaches the caller.
    if (error.code() != eTrimmingLoopNotOnFace) throw;
  }
  checkTypes();
}
