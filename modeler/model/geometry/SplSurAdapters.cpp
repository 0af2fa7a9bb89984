/*
 * Presents a revolved surface and a blend support to the platform as external surfaces. The
 * revolved adapter builds its profile curve on first use and evaluates by turning a profile point
 * about the axis; paramOf goes the other way, finding the angle first and then the profile
 * parameter of the point turned back. isOn chains both directions. The support adapter answers the
 * nearest-point query, while its other geometric queries end in reportAdapterNotImplemented. Both
 * adapters borrow their model object, which has to outlive them.
 */
#include "modeler/model/geometry/SplSurAdapters.h"
#include <cmath>
#include <cstdio>
#include <limits>
#include "modeler/model/geometry/BlendGeometry.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

namespace ACIS {

namespace {

// One whole turn in radians, the period of v.
constexpr double kAdapterTurn = 6.283185307179586;

// Callers pass c_str() of the returned temporary, which lives until the end of the full call
// expression and so covers the report.
std::string revolvedName(const char* operation) {
  return std::string("ACIS::spl_sur_ExternalImpl::") + operation;
}

std::string supportName(const char* operation) {
  return std::string("ACIS::blendSupportExternalImpl::") + operation;
}

// Moves v by whole turns towards the range; an unbounded side is no limit.
double turnIntoRange(double v, const OdGeInterval& range) {
  // An infinite or NaN angle cannot be moved by a count of turns.
  if (!std::isfinite(v)) return v;
  // With the range [0, 6.283] and v = 7, the excess 0.717 is a fraction of a turn, rounded up to
  // one, and v becomes 0.717.
  if (range.isBoundedAbove() && v > range.upperBound())
    v -= std::ceil((v - range.upperBound()) / kAdapterTurn) * kAdapterTurn;
  // Done after the upper bound, so v ends at or above the lower bound but may be past the upper
  // one again when the range is short.
  if (range.isBoundedBelow() && v < range.lowerBound())
    v += std::ceil((range.lowerBound() - v) / kAdapterTurn) * kAdapterTurn;
  if (range.isBounded() && v > range.upperBound()) {
    // A range shorter than a turn: the candidate nearer its own end of the range.
    const double below = v - kAdapterTurn;
    // For [0, 1] and v = 6 the steps above give -0.283 and then 6 again; -0.283 misses its end by
    // 0.283 and 6 misses by 5, so -0.283 is returned. The result can thus lie outside the range,
    // and isOn checks for that.
    if (std::fabs(below - range.lowerBound()) < std::fabs(v - range.upperBound())) v = below;
  }
  return v;
}

}  // namespace

void reportAdapterNotImplemented(const char* operation) {
  try {
    odgeNotImplemented(eNotImplementedYet);
  } catch (const OdError& e) {
    // Only the not-implemented code is turned into the named error; the bare throw passes on the
    // original exception object.
    if (e.code() != eNotImplementedYet) throw;
    char message[256];
    // A message too long for the buffer is cut short, not written past its end.
    std::snprintf(message, sizeof message, "%s method %s for Ge type %s", "Not implemented",
                  operation, odgeEntityKindName(OdGe::kExternalSurface));
    throw OdError_GeNotImplemted(OdString(message));
  }
}

// --- revolved surface --------------------------------------------------------------------

spl_sur_ExternalImpl::~spl_sur_ExternalImpl() = default;

void spl_sur_ExternalImpl::set(const Rot_spl_sur* surface, int, bool owned) {
  if (owned) reportAdapterNotImplemented(revolvedName("set").c_str());
  m_surface = surface;
  m_owned = owned;
  // The cached curve belongs to the previous surface. It and the tried flag are cleared together,
  // otherwise profileCurve would go on returning the old or the missing curve.
  m_profile.reset();
  m_profileTried = false;
}

void spl_sur_ExternalImpl::makeOwnedCopy() {
  if (!m_owned) set(m_surface, 0, true);
}

OdIGeExternalSurface& spl_sur_ExternalImpl::assign(const OdIGeExternalSurface& other) {
  const auto* adapter = dynamic_cast<const spl_sur_ExternalImpl*>(&other);
  if (!adapter) reportAdapterNotImplemented(revolvedName("operator =").c_str());
  // Assigning to itself is skipped, which also keeps the profile already built.
  if (adapter != this) {
    set(adapter->m_surface, 0, adapter->m_owned);
    m_normalReversed = adapter->m_normalReversed;
  }
  return *this;
}

std::unique_ptr<OdIGeExternalSurface> spl_sur_ExternalImpl::clone() const {
  auto copy = std::make_unique<spl_sur_ExternalImpl>();
  copy->set(m_surface, 0, m_owned);
  // set leaves the normal's sense alone, so it is copied separately. The profile is not shared:
  // the copy builds its own on first use.
  copy->m_normalReversed = m_normalReversed;
  return copy;
}

const OdGeCurve3d* spl_sur_ExternalImpl::profileCurve() const {
  if (!m_profileTried && m_surface && m_surface->profile()) {
    // Set before the attempt, so a profile that yields no curve is not tried again on each call.
    // Without a surface or profile the flag stays false and a later call looks again.
    m_profileTried = true;
    m_profile = m_surface->profile()->createGeCurve(OdGeInterval(1e-12));
    // The curve is requested without bounds and trimmed afterwards, and only when the u range is
    // bounded.
    if (m_profile && m_surface->uRange().isBounded()) m_profile->setInterval(m_surface->uRange());
  }
  return m_profile.get();
}

OdGePoint3d spl_sur_ExternalImpl::turned(const OdGePoint3d& point, double angle) const {
  // transformBy changes the point in place, so the caller's point is copied first.
  OdGePoint3d result = point;
  return result.transformBy(
      OdGeMatrix3d::rotation(angle, m_surface->axisDirection(), m_surface->axisPoint()));
}

void spl_sur_ExternalImpl::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  // Without a surface both ranges keep what the caller put in them.
  if (!m_surface) return;
  uRange = m_surface->uRange();
  vRange = m_surface->vRange();
}

bool spl_sur_ExternalImpl::isClosedInU(const OdGeTol& tol) const {
  if (!m_surface) return false;
  if (m_surface->uForm() == 1 || m_surface->uForm() == 2) return true;
  const OdGeCurve3d* curve = profileCurve();
  if (!curve || !curve->isClosed(tol)) return false;
  OdGeInterval interval;
  curve->getInterval(interval);
  const OdGeInterval& u = m_surface->uRange();
  // An unbounded u range counts as infinitely long, so it covers any bounded closed profile; the
  // 1e-10 below absorbs rounding when both lengths are meant to be equal.
  const double uLength = u.isBounded() ? u.length() : std::numeric_limits<double>::infinity();
  return interval.isBounded() && interval.length() - 1e-10 <= uLength;
}

bool spl_sur_ExternalImpl::isClosedInV(const OdGeTol&) const {
  if (!m_surface) return false;
  if (m_surface->vForm() == 1 || m_surface->vForm() == 2) return true;
  const OdGeInterval& v = m_surface->vRange();
  // Compared without a tolerance: a range of [0, 6.28] is just short of a turn and counts as open.
  return v.isBounded() && v.length() >= 6.283185307079586;
}

OdGePoint3d spl_sur_ExternalImpl::evalPoint(const OdGePoint2d& param) const {
  const OdGeCurve3d* curve = profileCurve();
  // A curve exists only while m_surface is set, so this test also covers the use of m_surface in
  // turned.
  if (!curve) return OdGePoint3d();
  return turned(curve->evalPoint(param.x), param.y);
}

OdGePoint3d spl_sur_ExternalImpl::evalPoint(const OdGePoint2d& param, int numDeriv,
                                            OdGeVector3dArray& derivatives) const {
  // Both first derivatives are delivered even when 0 are asked for, and the overload with a normal
  // relies on that.
  if (numDeriv > 1) reportAdapterNotImplemented(revolvedName("evalPoint").c_str());
  derivatives.clear();
  const OdGeCurve3d* curve = profileCurve();
  // The derivatives stay empty here, which makes the overload with a normal throw eInvalidIndex.
  if (!curve) return OdGePoint3d();
  OdGeVector3dArray curveDerivatives;
  const OdGePoint3d onProfile = curve->evalPoint(param.x, 1, curveDerivatives);
  if (curveDerivatives.empty()) odgeThrow(eInvalidIndex);
  const OdGeVector3d& axis = m_surface->axisDirection();
  const OdGePoint3d point = turned(onProfile, param.y);
  OdGeVector3d du = curveDerivatives[0];
  // The profile's tangent turns with its point, but being a vector it is rotated only and not
  // moved by the axis point.
  du.rotateBy(param.y, axis);
  // The change of the point per radian of v. For the z axis through the origin and the point (2,
  // 0, 5) it is (0, 2, 0), as long as the distance from the axis.
  OdGeVector3d dv = axis.crossProduct(point - m_surface->axisPoint());
  // On the axis turning does not move the point, so dv is zero; a direction square to the axis and
  // du stands in, to give the normal something to work with.
  if (dv.isZeroLength()) dv = axis.crossProduct(du);
  derivatives.push_back(du);
  derivatives.push_back(dv);
  return point;
}

OdGePoint3d spl_sur_ExternalImpl::evalPoint(const OdGePoint2d& param, int numDeriv,
                                            OdGeVector3dArray& derivatives,
                                            OdGeVector3d& normal) const {
  const OdGePoint3d point = evalPoint(param, numDeriv, derivatives);
  if (derivatives.size() < 2) odgeThrow(eInvalidIndex);
  normal = derivatives[0].crossProduct(derivatives[1]);
  normal.normalizeGetLength(1e-10);
  // Only the normal is flipped; the derivatives keep their directions, so their cross product may
  // then point opposite to it.
  if (m_normalReversed) normal = -normal;
  return point;
}

OdGePoint2d spl_sur_ExternalImpl::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeCurve3d* curve = profileCurve();
  if (!curve) return OdGePoint2d();
  const OdGePoint3d& a = m_surface->axisPoint();
  OdGeVector3d d = m_surface->axisDirection();
  // foot needs a unit direction for its projection, and a zero axis defines no angle at all.
  if (d.normalizeGetLength() == 0.0) return OdGePoint2d();
  auto foot = [&](const OdGePoint3d& p) { return a + d * (p - a).dotProduct(d); };
  auto axisDistance = [&](const OdGePoint3d& p) { return p.distanceTo(foot(p)); };

  OdGeInterval interval;
  curve->getInterval(interval);
  OdGePoint3d reference;
  bool haveReference = false;
  OdGePlane plane;
  // When the axis lies in the profile's plane, the profile points on one side of the axis share
  // one angle, so the middle of the profile can serve as reference.
  if (interval.isBounded() && curve->isPlanar(plane) && plane.isOn(a) &&
      std::fabs(plane.normal().dotProduct(d)) < 1e-10) {
    reference = curve->evalPoint(interval.lowerBound() + interval.length() / 2.0);
    haveReference = true;
  }
  if (!haveReference && interval.isBounded()) {
    OdGePoint3dArray samples;
    curve->getSamplePoints(interval.lowerBound(), interval.upperBound(), 1e-6, samples);
    // Turning keeps both the height along the axis and the distance from it. The reference is
    // therefore sought where the sampled profile passes the point's height, taking the crossing
    // whose distance from the axis matches best.
    const double target = axisDistance(point);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
      const double s0 = (samples[i] - point).dotProduct(d);
      const double s1 = (samples[i + 1] - point).dotProduct(d);
      // Skips chords wholly above or below the point's height, and level ones, for which the
      // division below would be by zero.
      if ((s0 > 0.0 && s1 > 0.0) || (s0 < 0.0 && s1 < 0.0) || s0 == s1) continue;
      // With s0 = -1 and s1 = 3 the factor is -1 / -4 = 0.25, a quarter of the way along the
      // chord.
      const OdGePoint3d crossing = samples[i] + (samples[i + 1] - samples[i]) * (s0 / (s0 - s1));
      const double difference = std::fabs(axisDistance(crossing) - target);
      if (difference < best) {
        best = difference;
        reference = crossing;
        haveReference = true;
      }
    }
    // No chord reaches the point's height, so the sample closest in height is used and the result
    // is only an approximation.
    if (!haveReference) {
      double nearest = std::numeric_limits<double>::infinity();
      for (const OdGePoint3d& sample : samples) {
        const double distance = std::fabs((sample - point).dotProduct(d));
        if (distance < nearest) {
          nearest = distance;
          reference = sample;
          haveReference = true;
        }
      }
    }
  }
  // Reached for an unbounded profile outright, since it has no middle and no ends to sample
  // between.
  if (!haveReference) reference = curve->evalPoint(0.0);
  const double angle = (reference - foot(reference)).angleTo(point - foot(point), d);
  // Turning back by the same angle brings the point to the profile, where the curve's own
  // inversion finds u.
  const double u = curve->paramOf(turned(point, -angle));
  // The angle is known only up to whole turns: for a v range of [-3.142, 3.142] an angle of 4
  // becomes -2.283.
  return OdGePoint2d(u, turnIntoRange(angle, m_surface->vRange()));
}

bool spl_sur_ExternalImpl::isOn(const OdGePoint3d& point, const OdGeTol& tol) const {
  if (!m_surface) return false;
  const OdGePoint2d param = paramOf(point, tol);
  // paramOf gives an answer even for points off the surface, so the parameters are checked against
  // the ranges first and the evaluated point is then compared with the given one.
  if (!m_surface->uRange().contains(param.x) || !m_surface->vRange().contains(param.y))
    return false;
  return evalPoint(param).isEqualTo(point, tol);
}

OdGePoint3d spl_sur_ExternalImpl::closestPointTo(const OdGePoint3d&, const OdGeTol&) const {
  // No return statement is needed because the reporter is declared noreturn; the support adapter's
  // methods below depend on this too.
  reportAdapterNotImplemented(revolvedName("closestPointTo").c_str());
}

double spl_sur_ExternalImpl::distanceTo(const OdGePoint3d&, const OdGeTol&) const {
  reportAdapterNotImplemented(revolvedName("distanceTo").c_str());
}

// --- blend support -----------------------------------------------------------------------

bool blendSupportExternalImpl::isPlane() const {
  // Unlike the revolved adapter, which answers false, a support raises even for these kind tests,
  // so code that probes a surface's kind must expect the exception.
  reportAdapterNotImplemented(supportName("isPlane").c_str());
}
bool blendSupportExternalImpl::isSphere() const {
  reportAdapterNotImplemented(supportName("isSphere").c_str());
}
bool blendSupportExternalImpl::isCylinder() const {
  reportAdapterNotImplemented(supportName("isCylinder").c_str());
}
bool blendSupportExternalImpl::isCone() const {
  reportAdapterNotImplemented(supportName("isCone").c_str());
}
bool blendSupportExternalImpl::isEllipCylinder() const {
  reportAdapterNotImplemented(supportName("isEllipCylinder").c_str());
}
bool blendSupportExternalImpl::isEllipCone() const {
  reportAdapterNotImplemented(supportName("isEllipCone").c_str());
}
bool blendSupportExternalImpl::isTorus() const {
  reportAdapterNotImplemented(supportName("isTorus").c_str());
}
bool blendSupportExternalImpl::isOwnerOfSurface() const {
  reportAdapterNotImplemented(supportName("isOwnerOfSurface").c_str());
}
void blendSupportExternalImpl::getEnvelope(OdGeInterval&, OdGeInterval&) const {
  reportAdapterNotImplemented(supportName("getEnvelope").c_str());
}
bool blendSupportExternalImpl::isClosedInU(const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("isClosedInU").c_str());
}
bool blendSupportExternalImpl::isClosedInV(const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("isClosedInV").c_str());
}
OdGePoint3d blendSupportExternalImpl::evalPoint(const OdGePoint2d&, int, OdGeVector3dArray&,
                                                OdGeVector3d&) const {
  reportAdapterNotImplemented(supportName("evalPoint").c_str());
}
OdGePoint3d blendSupportExternalImpl::evalPoint(const OdGePoint2d&, int, OdGeVector3dArray&) const {
  reportAdapterNotImplemented(supportName("evalPoint").c_str());
}
OdGePoint3d blendSupportExternalImpl::evalPoint(const OdGePoint2d&) const {
  reportAdapterNotImplemented(supportName("evalPoint").c_str());
}
// Points cannot be taken through parameters on a support; supportPointQuery is the way to a
// nearest point.
OdGePoint2d blendSupportExternalImpl::paramOf(const OdGePoint3d&, const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("paramOf").c_str());
}
bool blendSupportExternalImpl::isOn(const OdGePoint3d&, const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("isOn").c_str());
}
OdGePoint3d blendSupportExternalImpl::closestPointTo(const OdGePoint3d&, const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("closestPointTo").c_str());
}
double blendSupportExternalImpl::distanceTo(const OdGePoint3d&, const OdGeTol&) const {
  reportAdapterNotImplemented(supportName("distanceTo").c_str());
}

bool blendSupportExternalImpl::supportPointQuery(const OdGePoint3d& point,
                                                 OdGePoint3d& result) const {
  // Without a support the call is skipped, so result is left as it was.
  return m_support && m_support->supportPoint(point, 0.0, result);
}

void blendSupportExternalImpl::set(BlendSupport* support, int, bool owned) {
  if (owned) reportAdapterNotImplemented(supportName("set").c_str());
  // Nothing derived from the support is cached, so replacing the pointer is enough, unlike in the
  // revolved adapter.
  m_support = support;
  m_owned = owned;
}

void blendSupportExternalImpl::makeOwnedCopy() {
  if (!m_owned) set(m_support, 0, true);
}

OdIGeExternalSurface& blendSupportExternalImpl::assign(const OdIGeExternalSurface& other) {
  const auto* adapter = dynamic_cast<const blendSupportExternalImpl*>(&other);
  if (!adapter) reportAdapterNotImplemented(supportName("operator =").c_str());
  if (adapter != this) {
    set(adapter->m_support, 0, adapter->m_owned);
    // Copied here because set does not touch the normal's sense.
    m_normalReversed = adapter->m_normalReversed;
  }
  return *this;
}

std::unique_ptr<OdIGeExternalSurface> blendSupportExternalImpl::clone() const {
  auto copy = std::make_unique<blendSupportExternalImpl>();
  // The copy refers to the same support, so that support has to outlive both adapters.
  copy->set(m_support, 0, m_owned);
  copy->m_normalReversed = m_normalReversed;
  return copy;
}

}  // namespace ACIS
