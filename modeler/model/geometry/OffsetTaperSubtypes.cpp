/*
 * Reads, writes and builds B-spline forms for surfaces derived from another surface: offsets and
 * tapers. Each readFields resets its state, reads the base surface and then the fields its version
 * has; writeFields mirrors that order. buildApproximation returns the stored form at level 0 and
 * otherwise works from the definition: offsets shift the progenitor's NURBS form, while tapers
 * rule lines from an edge curve. Both correct the NURBS normal with nurbsNormalSense, so distances
 * and rulings follow the definition's own normal. The taper classes chain their field methods,
 * each adding to what its parent handled.
 */
#include "modeler/model/geometry/OffsetTaperSubtypes.h"
#include <cmath>
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// +1 when the NURBS form's normal (du × dv) agrees with the definition's own surface normal,
// -1 when it points the other way (a sphere's NURBS form runs its meridians so that du × dv
// points inward), judged in the middle of the NURBS form.
double nurbsNormalSense(SurfaceDef& definition, const OdGeNurbSurface& nurbs) {
  // Without an own surface, or when an evaluation throws OdError, the sense falls back to +1 and
  // the NURBS normal is used as it is.
  try {
    std::unique_ptr<OdGeSurface> own = definition.createGeSurface();
    if (!own) return 1.0;
    OdGeInterval u, v;
    nurbs.getEnvelope(u, v);
    const OdGePoint2d middle(u.lowerBound() + u.length() / 2, v.lowerBound() + v.length() / 2);
    const OdGePoint3d p = nurbs.evalPoint(middle);
    // The point is projected onto the own surface because the two forms need not share parameters.
    // With normals (0,0,1) and (0,0,-1) the dot product is -1, so an offset distance of 5 is
    // applied as -5.
    const OdGeVector3d n = own->normalAt(own->paramOf(p));
    return n.dotProduct(nurbs.normalAt(middle)) < 0.0 ? -1.0 : 1.0;
  } catch (const OdError&) {
    return 1.0;
  }
}

}  // namespace

void Off_spl_sur::completeOffsetRanges() {
  if (!m_progenitor) return;
  m_offsetU = m_progenitor->uRange();
  m_offsetV = m_progenitor->vRange();
  // If only one range is open, both are still replaced by the NURBS envelope. If the conversion
  // fails, the progenitor's ranges stay, open ends included.
  if (m_offsetU.isBounded() && m_offsetV.isBounded()) return;
  OdGeNurbSurface nurbs;
  if (m_progenitor->toNurbsSurface(nurbs, OdGeInterval(1e-12), OdGeInterval(1e-12)) &&
      !nurbs.isEmpty())
    nurbs.getEnvelope(m_offsetU, m_offsetV);
}

void Off_spl_sur::readFields(AUXStreamIn& in) {
  m_progenitor.reset();
  m_distance = 0.0;
  // The defaults matter for older streams: below 202 m_secondReversed is not stored and stays
  // true.
  m_offsetU = m_offsetV = OdGeInterval(1e-12);
  m_firstReversed.set(false);
  m_secondReversed.set(true);
  m_firstFlag.set(false);
  m_secondFlag.set(false);
  m_progenitor = surfaceDefinitionByName(file(), in);
  in.readDouble(m_distance);
  // The ranges are derived here, not read, so the progenitor must already be loaded.
  if (in.version() >= 500) {
    completeOffsetRanges();
  } else {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    in.readDouble(u0).readDouble(u1).readDouble(v0).readDouble(v1);
    m_offsetU = OdGeInterval(u0, u1, 1e-12);
    m_offsetV = OdGeInterval(v0, v1, 1e-12);
  }
  in.readLogical(m_firstReversed);
  if (in.version() >= 202) in.readLogical(m_secondReversed);
  if (in.version() >= 21500) in.readLogical(m_firstFlag);
  if (in.version() >= 21600) in.readLogical(m_secondFlag);
  if (in.version() >= 500) Spl_sur::readFields(in);
}

void Off_spl_sur::writeFields(AUXStreamOut& out) {
  if (!m_progenitor) throw ABException(6);
  writeSurfaceDefinition(*m_progenitor, out);
  out.writeDouble(m_distance);
  if (out.version() < 500) {
    if (!m_offsetU.isBounded() || !m_offsetV.isBounded()) completeOffsetRanges();
    // Four plain doubles cannot mark an open end, so an end still open after completion is written
    // as 0.
    auto bound = [](const OdGeInterval& range, bool upper) {
      if (upper) return range.isBoundedAbove() ? range.upperBound() : 0.0;
      return range.isBoundedBelow() ? range.lowerBound() : 0.0;
    };
    out.writeDouble(bound(m_offsetU, false)).writeDouble(bound(m_offsetU, true));
    out.writeDouble(bound(m_offsetV, false)).writeDouble(bound(m_offsetV, true));
  }
  out.writeLogical(m_firstReversed);
  if (out.version() >= 202) out.writeLogical(m_secondReversed);
  if (out.version() >= 21500) out.writeLogical(m_firstFlag);
  if (out.version() >= 21600) out.writeLogical(m_secondFlag);
  out.newLine();
  if (out.version() >= 500) Spl_sur::writeFields(out);
}

bool Off_spl_sur::buildApproximation(BS3_Surface& out) const {
  if (level() == 0) return Spl_sur::buildApproximation(out);
  if (!m_progenitor) return false;
  BS3_Surface surface;
  if (!m_progenitor->toNurbsSurface(surface, m_progenitor->uRange(), m_progenitor->vRange())) {
    // An elliptical cylinder of a summary needs its ranges from the summary.
    if (m_progenitor->geSurfaceKind() != 74 || level() != 1) return false;
    // This branch takes u from the summary and a full turn, -pi to pi, for v, because the
    // progenitor's own ranges gave no NURBS form.
    OdGeInterval u, v;
    summaryRanges(u, v);
    if (!u.isBounded() ||
        !m_progenitor->toNurbsSurface(surface, u, OdGeInterval(-OdaPI, OdaPI, 1e-12)) ||
        !surface.offsetBy(m_distance * nurbsNormalSense(*m_progenitor, surface)))
      return false;
    if (m_firstReversed.value()) surface.reverseU();
    // Set after the reversal so the result runs over the summary's u bounds.
    surface.setURange(u.lowerBound(), u.upperBound());
    out = surface;
    return true;
  }
  if (!surface.offsetBy(m_distance * nurbsNormalSense(*m_progenitor, surface))) return false;
  if (m_offsetU.isBounded() && m_offsetV.isBounded()) {
    surface.setURange(m_offsetU.lowerBound(), m_offsetU.upperBound());
    surface.setVRange(m_offsetV.lowerBound(), m_offsetV.upperBound());
  } else {
    // The offset ranges are mutable, so this const method changes the object: the envelope is
    // kept, and with bounded ranges the next build takes the branch above.
    surface.getEnvelope(m_offsetU, m_offsetV);
  }
  out = surface;
  return true;
}

OdGeVector3d taperRuling(const OdGeVector3d& draft, double a, double b,
                         const OdGeVector3d& normal) {
  const bool scaled = std::fabs(b) > 1e-10;
  // Dividing by b is avoided near zero. With a = 2 and b = 4, p = 0.25 and q = 0.5; with a = -1
  // and b = 0, p = 0 and q = -1, which yields the normal itself.
  const double p = scaled ? 1.0 / b : b, q = scaled ? a / b : a;
  return draft * p - normal * q;
}

void Taper_spl_sur::readFields(AUXStreamIn& in) {
  m_edge.curve.reset();
  m_support.reset();
  m_draft = OdGeVector3d();
  // With -1 and 0 taperRuling returns the support normal, so a taper that reads no coefficients
  // rules along it.
  m_a = -1.0;
  m_b = 0.0;
  m_value = 0.0;
  reset();
  m_support = surfaceDefinitionByName(file(), in);
  m_edge.read(file(), in);
  if (in.version() < 300) in.readVector(m_draft).readDouble(m_a).readDouble(m_b);
  if (in.version() >= 500) {
    m_pcurve.readFields(in);
    in.readDouble(m_value);
    Spl_sur::readFields(in);
    // At level 1 the ranges come from the summary; buildApproximation needs a bounded v range and
    // has no other source for it.
    if (level() == 1) {
      OdGeInterval u, v;
      summaryRanges(u, v);
      storeURange(u);
      storeVRange(v);
    }
    return;
  }
  // Below 500 there are no common fields, so ranges and u form are read directly, and the
  // discontinuities only from 300.
  OdGeInterval u(1e-12), v(1e-12);
  std::int32_t form = 0;
  in.readInterval(u).readInterval(v).readInteger(form);
  storeURange(u);
  storeVRange(v);
  setUForm(form);
  if (in.version() >= 300) {
    uDiscontinuities().readFields(in);
    vDiscontinuities().readFields(in);
  }
}

void Taper_spl_sur::writeFields(AUXStreamOut& out) {
  if (!m_support) throw ABException(6);
  writeSurfaceDefinition(*m_support, out);
  out.newLine();
  m_edge.write(out);
  out.newLine();
  if (out.version() < 300) out.writeVector(m_draft).writeDouble(m_a).writeDouble(m_b);
  if (out.version() >= 500) {
    m_pcurve.writeFields(out);
    out.writeDouble(m_value).newLine();
    Spl_sur::writeFields(out);
    return;
  }
  out.writeInterval(uRange()).writeInterval(vRange());
  out.writeInteger(uForm()).newLine();
  if (out.version() >= 300) {
    uDiscontinuities().writeFields(out);
    vDiscontinuities().writeFields(out);
  }
}

bool Taper_spl_sur::buildApproximation(BS3_Surface& out) const {
  if (level() == 0) return Spl_sur::buildApproximation(out);
  if (!m_edge.curve || !m_support) return false;
  std::unique_ptr<OdGeCurve3d> edge = m_edge.curve->createGeCurve(OdGeInterval(1e-12));
  if (!edge) return false;
  OdGeInterval u = uRange();
  // An open u range falls back to the edge curve's own interval; v has no such fallback.
  if (!u.isBounded()) edge->getInterval(u);
  const OdGeInterval& v = vRange();
  if (!u.isBounded() || !v.isBounded() || !(u.length() > 0.0)) return false;
  OdGeNurbSurface support;
  if (!m_support->toNurbsSurface(support, OdGeInterval(1e-12), OdGeInterval(1e-12))) return false;
  // The edge sampled evenly over the u range; each sample ruled along the draft direction at
  // the support's normal there.
  constexpr int kSamples = 33;
  const double sense = nurbsNormalSense(*m_support, support);
  std::vector<double> params;
  std::vector<OdGeNurbs::Vec> first, second;
  try {
    for (int k = 0; k < kSamples; ++k) {
      // Dividing by 32 puts samples on both ends: over u from 0 to 8, k = 4 gives 1 and k = 32
      // gives 8.
      const double t = u.lowerBound() + u.length() * k / (kSamples - 1);
      const OdGePoint3d c = edge->evalPoint(t);
      const OdGeVector3d n = support.normalAt(support.paramOf(c)) * sense;
      const OdGeVector3d ruling = taperRuling(m_draft, m_a, m_b, n);
      // With c = (1,0,0), ruling (0,0,1) and v from 0 to 2, p is (1,0,0) and q is (1,0,2).
      const OdGePoint3d p = c + ruling * v.lowerBound(), q = c + ruling * v.upperBound();
      params.push_back(t);
      first.push_back({p.x, p.y, p.z});
      second.push_back({q.x, q.y, q.z});
    }
  } catch (const OdError&) {
    return false;
  }
  std::vector<double> knots, secondKnots;
  std::vector<OdGeNurbs::Vec> firstPoles, secondPoles;
  // The surface takes one u knot vector, the first row's. This relies on both rows sharing degree
  // and parameters, so they must be sampled together.
  if (!OdGeNurbs::interpolate(3, first, params, {}, {}, knots, firstPoles) ||
      !OdGeNurbs::interpolate(3, second, params, {}, {}, secondKnots, secondPoles))
    return false;
  OdGePoint3dArray points;
  // Poles alternate between the rows, since the two v poles of each u index must be adjacent.
  for (std::size_t i = 0; i < firstPoles.size(); ++i) {
    points.push_back(OdGePoint3d(firstPoles[i].x, firstPoles[i].y, firstPoles[i].z));
    points.push_back(OdGePoint3d(secondPoles[i].x, secondPoles[i].y, secondPoles[i].z));
  }
  // Degree 1 with two poles needs four knots; v from 0 to 2 gives 0, 0, 2, 2.
  const double vKnots[] = {v.lowerBound(), v.lowerBound(), v.upperBound(), v.upperBound()};
  try {
    // Earlier failures leave out untouched, but a throw from set comes after this reset, so
    // callers must check the result.
    out.reset();
    out.set(3, 1, OdGeNurbSurface::kOpen, OdGeNurbSurface::kOpen, int(firstPoles.size()), 2, points,
            OdGeDoubleArray(), OdGeKnotVector(int(knots.size()), knots.data(), 1e-9),
            OdGeKnotVector(4, vKnots, 1e-9));
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void Under_Taper_spl_sur::readFields(AUXStreamIn& in) {
  Taper_spl_sur::readFields(in);
  // Cleared after the parent's fields; from 21500 m_flag gets its value in readTrailingFields,
  // which must therefore run after this method.
  m_flag.set(false);
  if (in.version() >= 300) in.readLogical(in.version() < 21500 ? m_flag : trailingLogical());
}

void Under_Taper_spl_sur::writeFields(AUXStreamOut& out) {
  Taper_spl_sur::writeFields(out);
  if (out.version() >= 300) out.writeLogical(out.version() < 21500 ? m_flag : trailingLogical());
}

void Edge_taper_spl_sur::readFields(AUXStreamIn& in) {
  Taper_spl_sur::readFields(in);
  m_flag.set(false);
  if (in.version() >= 21500) in.readLogical(m_flag);
  // Reading stops at the draft vector; the swept and ruled overrides read the two coefficients
  // that writeFields puts after it.
  if (in.version() >= 300) in.readVector(m_draft);
}

void Edge_taper_spl_sur::writeFields(AUXStreamOut& out) {
  Taper_spl_sur::writeFields(out);
  if (out.version() >= 21500) out.writeLogical(m_flag);
  if (out.version() >= 300) out.writeVector(m_draft).writeDouble(m_a).writeDouble(m_b);
}

void Swept_taper_spl_sur::readFields(AUXStreamIn& in) {
  Edge_taper_spl_sur::readFields(in);
  if (in.version() >= 300) in.readDouble(m_a).readDouble(m_b);
}

void Swept_taper_spl_sur::writeFields(AUXStreamOut& out) {
  // This limit must match typeName, which returns "exactsur" below 201, so that name and fields
  // agree.
  if (out.version() <= 200) {
    writeAsExactSurface(out);
    return;
  }
  Edge_taper_spl_sur::writeFields(out);
}

void Ruled_taper_spl_sur::readFields(AUXStreamIn& in) {
  // Streams below 600 do not store this number, so it is set to 1 before reading.
  m_ruled = 1;
  Edge_taper_spl_sur::readFields(in);
  if (in.version() >= 300) in.readDouble(m_a).readDouble(m_b);
  if (in.version() >= 600) in.readInteger(m_ruled);
}

void Ruled_taper_spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() <= 200) {
    writeAsExactSurface(out);
    return;
  }
  Edge_taper_spl_sur::writeFields(out);
  if (out.version() >= 600) out.writeInteger(m_ruled);
}

}  // namespace ACIS
