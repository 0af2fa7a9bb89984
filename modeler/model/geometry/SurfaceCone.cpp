/*
 * Reads and writes a cone definition, sorts it into flat, cylinder or cone by its sine, cosine and
 * ratio, and builds two geometric forms from it. The platform surface is built on first use and
 * serves evaluation, projection and the flat patch. The NURBS form of the other kinds is computed
 * from the stored fields, not from that surface, so both paths must place the section at a given u
 * alike. Reading new fields drops the kept platform surface.
 */
#include <cmath>
#include <vector>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGeCone.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeEllipCone.h"
#include "platform/ge/OdGeEllipCylinder.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

void ConeDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_centre).readVector(m_normal).readVector(m_major).readDouble(m_ratio);
  if (in.version() >= 106) in.readInterval(m_ellipseRange);
  in.readDouble(m_sine).readDouble(m_cosine);
  // Before 400 the u scale is taken as the major axis length, which makes the factor e in
  // platformSurface 1.
  if (in.version() >= 400)
    in.readDouble(m_uScale);
  else
    m_uScale = m_major.length();
  m_sense.set(false);
  if (in.version() >= 103) in.readLogical(m_sense);
  SurfaceDef::readFields(in);
  // A NaN fails each tolerance test in geSurfaceKind, so a damaged sine could otherwise pass as a
  // cone.
  if (!std::isfinite(m_ratio) || !std::isfinite(m_sine) || !std::isfinite(m_cosine) ||
      !std::isfinite(m_uScale))
    throw ABException(2);
  m_platform.reset();
}

void ConeDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_centre).writeVector(m_normal).writeVector(m_major).writeDouble(m_ratio);
  if (out.version() >= 106) out.writeInterval(m_ellipseRange);
  out.writeDouble(m_sine).writeDouble(m_cosine);
  // Below 400 the u scale is dropped, and reading the data back gives the major axis length
  // instead.
  if (out.version() >= 400) out.writeDouble(m_uScale);
  if (out.version() >= 103) out.writeLogical(m_sense);
  SurfaceDef::writeFields(out);
}

bool ConeDef::isCircular() const { return std::fabs(std::fabs(m_ratio) - 1.0) <= 1e-8; }

int ConeDef::geSurfaceKind() const {
  // The cosine comes first: at zero the section never leaves the base plane, whatever the sine.
  // Sine 0 and cosine 1 give 30 with ratio 1 or -1, and 74 with ratio 0.5.
  if (std::fabs(m_cosine) <= 1e-8) return 25;
  if (std::fabs(m_sine) <= 1e-8) return isCircular() ? 30 : 74;
  return isCircular() ? 32 : 73;
}

const OdGeSurface& ConeDef::platformSurface() {
  if (m_platform) return *m_platform;
  double majorRadius = m_major.length();
  OdGeVector3d x = m_major, axis = m_normal;
  if (x.normalizeGetLength() == 0.0) x = m_normal.perpVector();
  if (axis.normalizeGetLength() == 0.0) axis = OdGeVector3d::kZAxis;
  if (!(majorRadius > 0.0)) majorRadius = 1.0;
  const double minorRadius = majorRadius * std::fabs(m_ratio);
  const OdGeVector3d y = axis.crossProduct(x);
  const OdGeInterval unbounded;
  const int kind = geSurfaceKind();
  if (kind == 25) {
    auto plane = std::make_unique<OdGePlane>();
    if (!plane->trySet(m_centre, axis)) plane->trySet(m_centre, OdGeVector3d::kZAxis);
    // This gives the plane the cone's own u and v directions. If it throws, for instance because a
    // major axis parallel to the normal makes y zero, the plane set above stays in use.
    try {
      plane->set(m_centre, x, y);
    } catch (const OdError&) {
    }
    m_platform = std::move(plane);
    return *m_platform;
  }
  std::unique_ptr<OdGeSurface> built;
  if (kind == 30 || kind == 74) {
    std::unique_ptr<OdGeEllipCylinder> cylinder;
    if (kind == 30)
      cylinder = std::make_unique<OdGeCylinder>();
    else
      cylinder = std::make_unique<OdGeEllipCylinder>();
    cylinder->set(minorRadius, majorRadius, m_centre, axis, x, unbounded, -OdaPI, OdaPI);
    cylinder->setIsOuterNormal(m_cosine >= 0.0);
    built = std::move(cylinder);
  } else {
    std::unique_ptr<OdGeEllipCone> cone;
    if (kind == 32)
      cone = std::make_unique<OdGeCone>();
    else
      cone = std::make_unique<OdGeEllipCone>();
    cone->set(m_cosine, m_sine, m_centre, minorRadius, majorRadius, axis, x, unbounded, -OdaPI,
              OdaPI);
    built = std::move(cone);
  }
  // Slant height per unit of u, divided by the major radius: radius 2 with u scale 1 gives 0.5. A
  // reversed sense negates it.
  double e = std::fabs(majorRadius - m_uScale) > 1e-10 ? m_uScale / majorRadius : 1.0;
  if (m_sense.value()) e = -e;
  // A cylinder needs the call even when e is 1, since its direction has to turn: cosine 1 gives
  // -1.
  if (auto* cylinder = dynamic_cast<OdGeEllipCylinder*>(built.get())) {
    // The platform cylinder runs along its axis; the model's, like its cones, moves its section
    // by −axis·cosine per unit of slant height.
    cylinder->setReparameterization(false, m_cosine >= 0.0 ? -e : e, 1.0, 0.0, 0.0);
  } else if (std::fabs(e - 1.0) > 1e-10) {
    static_cast<OdGeEllipCone*>(built.get())->setReparameterization(false, e, 1.0, 0.0, 0.0);
  }
  // Stored only when complete, so an exception above leaves nothing half built and the next call
  // tries again.
  m_platform = std::move(built);
  return *m_platform;
}

std::unique_ptr<OdGeSurface> ConeDef::createGeSurface() { return wrapInAdapter(platformSurface()); }

bool ConeDef::projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) {
  projected = platformSurface().closestPointTo(point, OdGeTol(1e-10));
  return true;
}

namespace {

// The frame of the base ellipse as the platform surface takes it.
struct ConeFrame {
  OdGePoint3d centre;
  // Here y is axis × x, of unit length only when the stored normal and major axis are
  // perpendicular.
  OdGeVector3d axis, x, y;
  double major = 1.0, minor = 1.0;
};

}  // namespace

bool ConeDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                             const OdGeInterval& vRange) {
  const int kind = geSurfaceKind();
  if (kind == 25) {
    if (!uRange.isBounded() || !vRange.isBounded()) return false;
    bilinearPlanePatch(platformSurface(), uRange, vRange, out);
    return true;
  }
  if (!uRange.isBounded()) return false;
  try {
    return ruledNurbs(out, uRange);
  } catch (const OdError&) {
    // A section the platform cannot hold (a zero or infinite radius of a damaged model).
    return false;
  }
}

bool ConeDef::ruledNurbs(OdGeNurbSurface& out, const OdGeInterval& uRange) {
  const int kind = geSurfaceKind();
  // The frame, its fallbacks for zero vectors and the factor e repeat those of platformSurface; a
  // change to one has to go into the other, or the two forms drift apart.
  ConeFrame f;
  f.centre = m_centre;
  f.major = m_major.length();
  f.x = m_major;
  f.axis = m_normal;
  if (f.x.normalizeGetLength() == 0.0) f.x = m_normal.perpVector();
  if (f.axis.normalizeGetLength() == 0.0) f.axis = OdGeVector3d::kZAxis;
  if (!(f.major > 0.0)) f.major = 1.0;
  f.minor = f.major * std::fabs(m_ratio);
  f.y = f.axis.crossProduct(f.x);
  const double s = m_sine, k = m_cosine;
  // The slant height of the section at u, as the platform surface places it.
  double e = std::fabs(f.major - m_uScale) > 1e-10 ? m_uScale / f.major : 1.0;
  if (m_sense.value()) e = -e;
  auto slantAt = [&](double u) { return f.major * e * u; };
  const bool apexed = std::fabs(s) > 1e-8;
  const OdGePoint3d apex = apexed ? f.centre - f.axis * (f.major * k / s) : f.centre;

  // A circular cone's range stops at the apex: beyond it the sections would open again.
  double w0 = uRange.lowerBound(), w1 = uRange.upperBound();
  // The radius major - s·h reaches zero at slant height t = major / s, which is u = 1 / (s·e).
  // With major 2, sine 0.5 and e 1, t is 4 and the apex lies at u = 2, so a range of 0 to 3
  // becomes 0 to 2. A negative sine puts the apex on the other side, hence the two comparisons.
  if (kind == 32) {
    const double uApex = 1.0 / (s * e);
    const double t = f.major / s;
    auto beyond = [&](double u) { return t >= 0.0 ? slantAt(u) > t : slantAt(u) < t; };
    if (beyond(w0)) w0 = uApex;
    if (beyond(w1)) w1 = uApex;
  }
  // A range wholly beyond the apex has both ends moved to it and ends here.
  if (!(w0 < w1)) return false;

  // One row per end: the section there, or the apex where it has collapsed.
  auto section = [&](double h, std::vector<AUXpPoint>& row) {
    const double radius = f.major - s * h;
    const ABc_NURBSEllipse ellipse(
        OdGeEllipArc3d(f.centre - f.axis * (k * h), f.x, f.y, std::fabs(radius),
                       std::fabs(radius) * f.minor / f.major, -OdaPI, OdaPI),
        -OdaPI, OdaPI, ABc_NURBSEllipse::kAngleKnots, OdGeInterval(0.0, 1.0), 1);
    const bool collapsed = apexed && std::fabs(radius) <= 1e-10;
    row = ellipse.controlPoints();
    // The points move to the apex but keep their number and weights, so the row still pairs with
    // the other one.
    if (collapsed)
      for (AUXpPoint& p : row) p = AUXpPoint(apex, p.weight());
    return collapsed;
  };
  const double h0 = slantAt(uRange.lowerBound()), h1 = slantAt(uRange.upperBound());
  std::vector<AUXpPoint> row0, row1;
  // A cut end takes its slant height straight from major / s, not through u, so the radius comes
  // out at zero within rounding and the row counts as collapsed.
  const bool collapsed0 = section(kind == 32 && w0 != uRange.lowerBound() ? f.major / s : h0, row0);
  const bool collapsed1 = section(kind == 32 && w1 != uRange.upperBound() ? f.major / s : h1, row1);
  const int count = int(row0.size());
  if (count == 0 || row1.size() != row0.size()) return false;
  // Bit 0x20 records a collapsed first row, 0x40 a collapsed last row, and 0x10 is set when
  // neither is: a cylinder gets 0x11, a cone cut at its upper end 0x41.
  int uFlags = collapsed0 ? 0x21 : 1;
  if (collapsed1) uFlags |= 0x40;
  if (!(uFlags & 0x60)) uFlags |= 0x10;

  // Only the v knots of this ellipse are used; the sections are built with the same angles and
  // knot settings.
  const ABc_NURBSEllipse base(OdGeEllipArc3d(f.centre, f.x, f.y, f.major, f.minor, -OdaPI, OdaPI),
                              -OdaPI, OdaPI, ABc_NURBSEllipse::kAngleKnots, OdGeInterval(0.0, 1.0),
                              1);
  std::vector<AUXpPoint> net;
  // The u index runs fastest: both ends of one generator, then the next generator.
  for (int j = 0; j < count; ++j) {
    net.push_back(row0[std::size_t(j)]);
    net.push_back(row1[std::size_t(j)]);
  }
  // Centre and radius change linearly with u, so two rows with doubled end knots suffice. The
  // knots carry the cut range, keeping u in step with the rows.
  const double uKnots[] = {w0, w0, w1, w1};
  const std::vector<double>& vKnots = base.knotValues();
  ABc_NURBSSurface surface(std::move(net), 2, count, uKnots, 4, vKnots.data(), int(vKnots.size()));
  surface.setFlags(uFlags, 30);
  return surface.toPlatformSurface(out);
}

}  // namespace ACIS
