// A planar region as a one-face body around one closed chain of curves.
#include <algorithm>
#include <cmath>
#include <new>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// Points per curve for the plane fit and the parameter box: enough for the box to hold an
// arc within a fraction of a percent, and a bounded amount of work whatever the curve.
constexpr int kRegionSamplesPerCurve = 64;

struct ChainEnds {
  OdGePoint3d start, end;
};

ChainEnds curveEnds(const OdGeCurve3d& curve, const OdGeInterval& interval) {
  ChainEnds ends;
  if (!curve.hasStartPoint(ends.start)) ends.start = curve.evalPoint(interval.lowerBound());
  if (!curve.hasEndPoint(ends.end)) ends.end = curve.evalPoint(interval.upperBound());
  return ends;
}

}  // namespace

bool File::buildRegion(const std::vector<const OdGeCurve3d*>& curves) {
  clear();
  try {
    auto* body = create<Body>();
    if (curves.empty()) throw ABException(2);
    std::vector<ChainEnds> ends;
    OdGePoint3dArray samples;
    for (const OdGeCurve3d* curve : curves) {
      if (!curve) throw ABException(2);
      OdGeInterval interval;
      curve->getInterval(interval);
      if (!interval.isBounded()) throw ABException(2);
      ends.push_back(curveEnds(*curve, interval));
      OdGePoint3dArray points;
      curve->getSamplePoints(kRegionSamplesPerCurve, points);
      for (const OdGePoint3d& p : points) samples.append(p);
    }
    // An open chain would give edges whose curves do not reach their vertices.
    for (std::size_t i = 0; i < ends.size(); ++i)
      if (!ends[i].end.isEqualTo(ends[(i + 1) % ends.size()].start)) throw ABException(2);

    OdGePlane plane;
    if (odgeFitPlane(samples.asArrayPtr(), samples.length(), plane) != OdGe::kOk)
      throw ABException(2);
    // The loop is the outer boundary: it runs counter-clockwise about the face's normal.
    double twiceArea = 0.0;
    for (unsigned i = 0; i < samples.length(); ++i) {
      const OdGePoint2d a = plane.paramOf(samples[i]);
      const OdGePoint2d b = plane.paramOf(samples[(i + 1) % samples.length()]);
      twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0.0) plane.reverseNormal();
    double uLow = HUGE_VAL, uHigh = -HUGE_VAL, vLow = HUGE_VAL, vHigh = -HUGE_VAL;
    for (const OdGePoint3d& p : samples) {
      const OdGePoint2d uv = plane.paramOf(p);
      uLow = std::min(uLow, uv.x);
      uHigh = std::max(uHigh, uv.x);
      vLow = std::min(vLow, uv.y);
      vHigh = std::max(vHigh, uv.y);
    }
    const OdGeInterval u(uLow, uHigh, 1e-12), v(vLow, vHigh, 1e-12);
    plane.setEnvelope(u, v);

    std::vector<Vertex*> vertices;
    for (const ChainEnds& e : ends) vertices.push_back(acisNewVertexAt(this, e.start));
    Coedge* firstCoedge = nullptr;
    Coedge* lastCoedge = nullptr;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      Curve* record = acisNewCurveRecord(this, *curves[i]);
      auto* edge = create<Edge>(record, vertices[i], vertices[(i + 1) % vertices.size()], false);
      auto* coedge = create<Coedge>(edge, false);
      if (lastCoedge) lastCoedge->linkAfter(coedge);
      if (!firstCoedge) firstCoedge = coedge;
      lastCoedge = coedge;
    }
    auto* loop = create<Loop>();
    loop->setCoedgeRing(firstCoedge);
    body->makePlaneBody(loop, plane);
    rebuildLists();
    return true;
  } catch (const ABException&) {
  } catch (const OdError&) {
  } catch (const std::bad_alloc&) {
  }
  clear();
  return false;
}

}  // namespace ACIS
