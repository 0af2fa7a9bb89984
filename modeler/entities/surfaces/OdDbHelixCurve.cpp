// The helix's curve made from its parameters, and the operations that change the parameters
// and the curve together: transformation, reversal, the plain spline it explodes into and the
// control frame it draws.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "gi/OdGiCommonDraw.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
// One full turn in radians.
constexpr double kTwoPi = 6.283185307179586476925286766559;
// The interpolation behind a rebuild solves a system of one row per point, dense in memory:
// a helix of more turns keeps the spline it has (a file may name any number of turns).
constexpr double kMostRebuiltTurns = 256.0;
// Together with the next constant this bounds the versions that get a plain spline: 17 up to and
// including 21.
constexpr int kFirstDxfVersionWithHelix = 22;
constexpr int kFirstDxfVersionWithoutHelix = 17;

bool finitePoint(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool finiteVector(const OdGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool OdDbHelixImpl::rebuildCurve() {
  // A helix whose parameters were not read keeps the curve it has, as its parameters may be mere
  // defaults.
  if (!(m_helixFlags & kParametersRead)) return false;
  // Everything is checked before any arithmetic, because one NaN or infinity would spread to all
  // points, and a zero axis defines no plane.
  if (!finitePoint(m_axisBasePoint) || !finitePoint(m_startPoint) || !finiteVector(m_axisVector) ||
      !std::isfinite(m_topRadius) || !std::isfinite(m_turnHeight) || !std::isfinite(m_turns) ||
      m_turns <= 0.0 || m_turns > kMostRebuiltTurns || m_axisVector.isZeroLength())
    return false;
  // The work is done in a plane frame whose z runs along the axis, so a point is a circle position
  // plus a height.
  const OdGeMatrix3d planeToWorld = OdGeMatrix3d::planeToWorld(m_axisVector);
  const OdGeMatrix3d worldToPlane = OdGeMatrix3d::worldToPlane(m_axisVector);
  // Eight intervals a turn, plus the closing point: 1 turn gives 9 points, 2.5 turns give 21, and
  // 256 turns give 2049.
  const int count = int(std::lround(m_turns * 8.0 + 1.0));
  // Below a sixteenth of a turn the count rounds to 1, and the step would divide by zero.
  if (count < 2) return false;

  const OdGePoint3d start = worldToPlane * m_startPoint;
  const OdGePoint3d base = worldToPlane * m_axisBasePoint;
  const double hand = (m_helixFlags & kRightHanded) ? 1.0 : -1.0;
  // A left-handed helix is computed as a right-handed one mirrored in y. The sign goes in here and
  // again where y is computed, so the first point falls on the start point's angle: for an offset
  // of (0, -1) the angle is 90 degrees and y comes out as -1.
  const double startAngle = std::atan2(hand * (start.y - base.y), start.x - base.x);
  const double baseRadius = std::hypot(start.x - base.x, start.y - base.y);
  const double sweep = m_turns * kTwoPi;
  // For 2.5 turns the sweep of 5 pi over 20 intervals gives pi / 4.
  const double step = sweep / double(count - 1);

  OdGePoint3dArray points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    const double t = double(i) * step;
    const double angle = startAngle + t;
    // The radius changes linearly with the angle: from 2 to 4 over one turn, it is 3 at t = pi.
    // The height grows by one turn height for each 2 pi of t.
    const double radius = baseRadius + t * (m_topRadius - baseRadius) / sweep;
    const OdGePoint3d inPlane(base.x + radius * std::cos(angle),
                              base.y + hand * radius * std::sin(angle),
                              base.z + t * m_turnHeight / kTwoPi);
    points.push_back(planeToWorld * inPlane);
  }

  // The derivatives by the angle over the whole sweep at both ends.
  const double growth = m_topRadius - baseRadius;
  // Radius times sweep is the speed along the circle when the whole sweep counts as one unit of
  // parameter. At the end it equals top radius times sweep, since growth is the difference of the
  // radii.
  const double startSpeed = baseRadius * sweep;
  const double endSpeed = startSpeed + growth * sweep;
  const double endAngle = startAngle + sweep;
  const double rise = m_turnHeight * m_turns;
  OdGeVector3d startTangent(growth * std::cos(startAngle) - startSpeed * std::sin(startAngle),
                            startSpeed * std::cos(startAngle) + growth * std::sin(startAngle),
                            rise);
  OdGeVector3d endTangent(growth * std::cos(endAngle) - endSpeed * std::sin(endAngle),
                          endSpeed * std::cos(endAngle) + growth * std::sin(endAngle), rise);
  // The same mirroring in y as for the points, done before the tangents leave the plane frame.
  startTangent.y *= hand;
  endTangent.y *= hand;
  startTangent.transformBy(planeToWorld).normalize(OdGeTol(1e-10));
  endTangent.transformBy(planeToWorld).normalize(OdGeTol(1e-10));

  try {
    // Built in a local, so that m_curve is replaced only when the interpolation has succeeded.
    OdGeNurbCurve3d curve(points, startTangent, endTangent);
    curve.purgeFitData();
    m_curve = curve;
  } catch (const OdError&) {
    return false;  // all points in one place: the helix has no extent
  }
  // The fit data is purged, so the spline must no longer claim to be defined by fit points.
  m_splineFlags &= ~OdUInt32(kFitMethod);
  m_knotParam = kControlDataParam;
  invalidatePlanarity();
  return true;
}

void OdDbHelixImpl::rebuildKeepingParameterRange() {
  // A copy, taken first because the rebuild replaces m_curve and its knots.
  const OdGeKnotVector stored = m_curve.knots();
  if (!rebuildCurve() || stored.isEmpty()) return;
  const double oldFirst = stored.startParam();
  const double oldLast = stored.endParam();
  OdGeKnotVector knots = m_curve.knots();
  const double newLast = knots.endParam();
  // Written as negated comparisons so that NaN fails too. The rebuilt curve then keeps its own
  // range.
  if (!(oldLast > oldFirst) || !(newLast > 0.0)) return;
  // Maps knots that start at 0 onto the stored range: with a new end of 8 and a stored range of 2
  // to 6, knot 4 becomes 4 * 4 / 8 + 2 = 4, and 8 becomes 6.
  for (int i = 0; i < knots.length(); ++i)
    knots[i] = knots[i] * (oldLast - oldFirst) / newLast + oldFirst;
  m_curve.set(m_curve.degree(), knots, m_curve.controlPoints(), m_curve.weights(), false);
  m_knotParam = kControlDataParam;
}

void OdDbHelixImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                          bool saveRoundTrip) {
  OdDbSplineImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (format != 1 || version < kFirstDxfVersionWithoutHelix || version >= kFirstDxfVersionWithHelix)
    return;
  OdDbSplinePtr spline = static_cast<OdDbHelix*>(object)->toSpline();
  object->handOverIdentityAndGsNode(spline.get(), true, true);
}

OdDbSplinePtr OdDbHelix::toSpline() const {
  assertReadEnabled();
  OdDbSplinePtr spline = OdDbSpline::createObject();
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray controlPoints;
  OdGeDoubleArray knots, weights;
  double tolerance = 1e-10;
  // Reads the curve in control-point form. When there are no control points the new spline is left
  // without a curve but still gets the properties.
  getNurbsDefinition(degree, rational, closed, periodic, controlPoints, knots, weights, tolerance);
  if (!controlPoints.isEmpty())
    spline->setNurbsDefinition(degree, rational, closed, periodic, controlPoints,
                               OdGeKnotVector(knots), weights, tolerance);
  spline->setPropertiesFrom(this, false);
  return spline;
}

bool OdDbHelix::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  OdDbSpline::drawInWorldImpl(worldDraw);
  const OdDbDatabase* db = odDbOldPolylineDrawDatabase(this, worldDraw);
  if (!odDbSplineFrameShown(db)) return true;
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  OdGePoint3dArray frame = curve.controlPoints();
  if (frame.isEmpty()) return true;
  // The frame of a closed curve returns to its first point, so 4 control points draw 5 vertices.
  if (isClosedCurve()) frame.push_back(frame.first());
  odDbUseContinuousLinetype(db, worldDraw);
  worldDraw->worldGeometry().drawPolyline(OdInt32(frame.size()), frame.getPtr(), nullptr, -1);
  return true;
}

OdResult OdDbHelix::transformByDefault(const OdGeMatrix3d& xform) {
  // Other matrices would turn the circular turns into ellipses, which these parameters cannot
  // describe.
  if (!xform.isUniformOrthogonal()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbHelixImpl* impl = helixImpl();
  impl->m_axisBasePoint.transformBy(xform);
  impl->m_startPoint.transformBy(xform);
  OdGeVector3d axis = impl->m_axisVector.normal();
  // Taken from the old axis, before it is transformed below: a vector square to the axis and as
  // long as the top radius, whose transformed length is the new radius. Radius 3 under a scale of
  // 2 gives 6.
  const OdGeVector3d radial = axis.perpVector().normal() * impl->m_topRadius;
  // The axis carries the turn height as its length through the transform, so 5 under a scale of 2
  // comes back as 10. With almost no height there is no length to measure, and only the direction
  // is transformed.
  if (std::fabs(impl->m_turnHeight) > 1e-10) {
    axis *= impl->m_turnHeight;
    axis.transformBy(xform);
    impl->m_turnHeight = axis.length();
    axis.normalize();
  } else {
    axis.transformBy(xform).normalize();
  }
  impl->m_axisVector = axis;
  if (axis.isZeroLength())
    impl->m_topRadius *= xform.scale();
  else
    impl->m_topRadius = OdGeVector3d(radial).transformBy(xform).length();
  // A mirror swaps handedness, and a second mirror restores it. The rebuild reads this bit, so it
  // has to be flipped before.
  if (xform.isMirrored()) impl->m_helixFlags ^= OdDbHelixImpl::kRightHanded;
  // A helix made here rather than read keeps no parameters of its own: its curve moves as is.
  if (!impl->rebuildCurve()) {
    impl->m_curve.transformBy(xform);
    impl->invalidatePlanarity();
  }
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbHelix::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  pieces.push_back(OdRxObjectPtr(toSpline().get()));
  return eOk;
}

OdResult OdDbHelix::reverseDirection() {
  assertWriteEnabled();
  OdDbHelixImpl* impl = helixImpl();
  const OdGeNurbCurve3d& curve = impl->m_curve;
  // The old base radius becomes the top radius, so it must be measured before the start point and
  // the base point are overwritten.
  impl->m_topRadius = impl->m_startPoint.distanceTo(impl->m_axisBasePoint);
  // Evaluated while the curve still runs the old way; the base class reverses it at the end.
  impl->m_startPoint = curve.isEmpty() ? OdGePoint3d::kOrigin : curve.evalPoint(curve.endParam());
  impl->m_axisBasePoint += impl->m_axisVector * (impl->m_turns * impl->m_turnHeight);
  impl->m_axisVector = -impl->m_axisVector;
  return OdDbSpline::reverseDirection();
}
