// The queries of a body of one face on a spline surface: what a NURBS surface entity reads of
// its model. Each reads the face's NURBS definition afresh.
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "platform/kernel/OdError.h"

OdResult OdModelerGeometryNRImpl::singleFaceSurface(OdGeNurbSurface& surface) const {
  if (!m_file || m_file->faceCount() != 1) return eInvalidInput;
  try {
    auto* face = dynamic_cast<ACIS::Face*>(m_file->subentity(1, 1));
    if (!face || !dynamic_cast<ACIS::SplineDef*>(face->surfaceDefinition())) return eInvalidInput;
    return face->getSurfaceAsNurb(surface) ? eOk : eInvalidInput;
  } catch (...) {
    return eInvalidInput;
  }
}

namespace {

double periodOf(const OdGeNurbSurface& surface, bool inU) {
  const int properties = inU ? surface.propertiesInU() : surface.propertiesInV();
  const OdGeKnotVector& knots = inU ? surface.uKnots() : surface.vKnots();
  if (!(properties & OdGeNurbSurface::kPeriodic) || knots.length() == 0) return 0.0;
  return knots[knots.length() - 1] - knots[0];
}

// Runs `take` on the only face's surface when there is one; the result of the lookup.
template <class Take>
OdResult withSurface(OdResult found, const OdGeNurbSurface& surface, Take take) {
  if (found == eOk) take(surface);
  return found;
}

}  // namespace

#define KX_SINGLE_FACE(take)                         \
  OdGeNurbSurface surface;                           \
  const OdResult found = singleFaceSurface(surface); \
  return withSurface(found, surface, [&](const OdGeNurbSurface& s) { take; })

OdResult OdModelerGeometryNRImpl::surfaceDegreeU(int& degree) {
  KX_SINGLE_FACE(degree = s.degreeInU());
}
OdResult OdModelerGeometryNRImpl::surfaceDegreeV(int& degree) {
  KX_SINGLE_FACE(degree = s.degreeInV());
}
OdResult OdModelerGeometryNRImpl::surfaceControlPointCountU(int& count) {
  KX_SINGLE_FACE(count = s.numControlPointsInU());
}
OdResult OdModelerGeometryNRImpl::surfaceControlPointCountV(int& count) {
  KX_SINGLE_FACE(count = s.numControlPointsInV());
}
OdResult OdModelerGeometryNRImpl::surfaceKnotCountU(int& count) {
  KX_SINGLE_FACE(count = s.uKnots().length());
}
OdResult OdModelerGeometryNRImpl::surfaceKnotCountV(int& count) {
  KX_SINGLE_FACE(count = s.vKnots().length());
}
OdResult OdModelerGeometryNRImpl::surfaceKnotsU(OdGeKnotVector& knots) {
  KX_SINGLE_FACE(knots = s.uKnots());
}
OdResult OdModelerGeometryNRImpl::surfaceKnotsV(OdGeKnotVector& knots) {
  KX_SINGLE_FACE(knots = s.vKnots());
}
OdResult OdModelerGeometryNRImpl::isSurfaceClosedInU(bool& closed) {
  KX_SINGLE_FACE(closed = s.isClosedInU());
}
OdResult OdModelerGeometryNRImpl::isSurfaceClosedInV(bool& closed) {
  KX_SINGLE_FACE(closed = s.isClosedInV());
}
OdResult OdModelerGeometryNRImpl::isSurfacePeriodicInU(bool& periodic) {
  KX_SINGLE_FACE(periodic = (s.propertiesInU() & OdGeNurbSurface::kPeriodic) != 0);
}
OdResult OdModelerGeometryNRImpl::isSurfacePeriodicInV(bool& periodic) {
  KX_SINGLE_FACE(periodic = (s.propertiesInV() & OdGeNurbSurface::kPeriodic) != 0);
}
OdResult OdModelerGeometryNRImpl::surfacePeriodU(double& period) {
  KX_SINGLE_FACE(period = periodOf(s, true));
}
OdResult OdModelerGeometryNRImpl::surfacePeriodV(double& period) {
  KX_SINGLE_FACE(period = periodOf(s, false));
}
OdResult OdModelerGeometryNRImpl::surfaceControlPoints(int& uCount, int& vCount,
                                                       OdGePoint3dArray& points) {
  KX_SINGLE_FACE({
    uCount = s.numControlPointsInU();
    vCount = s.numControlPointsInV();
    points = s.controlPoints();
  });
}
OdResult OdModelerGeometryNRImpl::nurbSurfaceData(int& degreeU, int& degreeV, bool& rational,
                                                  int& uCount, int& vCount,
                                                  OdGePoint3dArray& points,
                                                  OdGeDoubleArray& /*weights*/,
                                                  OdGeKnotVector& uKnots, OdGeKnotVector& vKnots) {
  KX_SINGLE_FACE({
    degreeU = s.degreeInU();
    degreeV = s.degreeInV();
    rational = s.isRationalInU() && s.isRationalInV();
    uCount = s.numControlPointsInU();
    vCount = s.numControlPointsInV();
    points = s.controlPoints();
    uKnots = s.uKnots();
    vKnots = s.vKnots();
  });
}

#undef KX_SINGLE_FACE

OdResult OdModelerGeometryNRImpl::surfaceControlPointAt(int i, int j, OdGePoint3d& point,
                                                        double& weight, bool& closedInU) {
  OdGeNurbSurface surface;
  const OdResult found = singleFaceSurface(surface);
  if (found != eOk) return found;
  const OdGePoint3dArray& points = surface.controlPoints();
  // (i, j) where surfaceControlPoints puts it: i × V count + j.
  const long long at = (long long)surface.numControlPointsInV() * i + j;
  if (i < 0 || j < 0 || at >= (long long)points.size()) throw OdError(eInvalidIndex);
  point = points[std::size_t(at)];
  const OdGeDoubleArray& weights = surface.weights();
  weight = at < (long long)weights.size() ? weights[std::size_t(at)] : 0.0;
  return isSurfaceClosedInU(closedInU);
}
