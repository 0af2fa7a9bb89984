/*
 * Keeps the common data of intersection curves and supplies their B-spline approximation on
 * demand. The level decides what is stored: 0 the full curve, 1 a summary, anything else just a
 * base range. Queries go through approximation(), which at level 1 first has completeApproximation
 * build the curve from a pcurve and its support surface. The setters that install a finished curve
 * put the level back to 0, so the next write stores that curve in full. Par_int_cur adds two
 * version-dependent flags to the same field list.
 */
#include "modeler/model/geometry/IntcurveSubtype.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeSurfaceCurve2dTo3d.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

// The slots start with null definitions rather than empty pointers, because writeFields
// dereferences both surfaces.
Int_cur::Int_cur(File* file)
    : SUBTYPE_OBJECT(file),
      m_curve(std::make_unique<BS3_Curve>()),
      m_surface1(std::make_unique<Null_surfaceDef>()),
      m_surface2(std::make_unique<Null_surfaceDef>()),
      m_discontinuities(file) {}

Int_cur::~Int_cur() = default;

// Data version (from 21500); level (from 500, else "full"); by level the curve and fit
// tolerance, the summary with fit tolerance and closure, or the base range and closure; the two
// surfaces; the two pcurves; from 107 the safe range; from 300 the discontinuities; from 21200
// a trailing integer.
void Int_cur::readFields(AUXStreamIn& in) {
  m_dataVersion = 21500;
  if (in.version() >= 21500) in.readInteger(m_dataVersion);
  // Streams below 500 carry no level and always hold the full curve, hence level 0.
  if (in.version() >= 500)
    in.readEnum(m_level);
  else
    m_level.setValue(0);
  m_baseRange = OdGeInterval(1e-12);
  m_cached.reset();
  switch (m_level.value()) {
    case 0:
      if (!m_curve) throw ABException(6);
      m_curve->readFields(in);
      in.readDouble(m_fitTolerance);
      // A null spline has no parameters to ask for, so the base range keeps the default set above.
      if (m_curve->kindName() != "nullbs")
        m_baseRange = OdGeInterval(m_curve->startParam(), m_curve->endParam(), 1e-12);
      break;
    case 1:
      m_summary.readFields(in);
      in.readDouble(m_fitTolerance).readEnum(m_closure);
      if (m_summary.count() != 0)
        m_baseRange = OdGeInterval(m_summary.firstParameter(), m_summary.lastParameter(), 1e-12);
      break;
    default:
      m_storedBaseRange.read(in);
      m_baseRange = m_storedBaseRange.interval();
      in.readEnum(m_closure);
      break;
  }
  m_surface1 = surfaceDefinitionByName(file(), in);
  m_surface2 = surfaceDefinitionByName(file(), in);
  m_pcurve1.readFields(in);
  m_pcurve2.readFields(in);
  if (in.version() >= 107) m_safeRange.read(in);
  if (in.version() >= 300) m_discontinuities.readFields(in);
  m_trailing = 0;
  if (in.version() >= 21200) in.readInteger(m_trailing);
}

void Int_cur::writeFields(AUXStreamOut& out) {
  if (out.version() >= 21500) out.writeInteger(m_dataVersion);
  if (out.version() >= 500) {
    out.writeEnum(m_level);
    switch (m_level.value()) {
      case 0:
        if (!m_curve) throw ABException(6);
        m_curve->writeFields(out);
        out.writeDouble(m_fitTolerance).newLine();
        break;
      case 1:
        m_summary.writeFields(out);
        out.writeDouble(m_fitTolerance).writeEnum(m_closure).newLine();
        break;
      default:
        m_storedBaseRange.write(out);
        out.writeEnum(m_closure).newLine();
        break;
    }
  } else {
    if (!m_curve) throw ABException(6);
    // The older layout has no place for a summary, so a level 1 curve must be built before it can
    // be written; ABException 6 if that fails.
    if (m_level.value() == 1 && m_curve->kindName() == "nullbs" && !completeApproximation())
      throw ABException(6);
    m_curve->writeFields(out);
    out.writeDouble(m_fitTolerance).newLine();
  }
  for (SurfaceDef* surface : {m_surface1.get(), m_surface2.get()}) {
    writeSurfaceDefinition(*surface, out);
    out.newLine();
  }
  m_pcurve1.writeFields(out);
  out.newLine();
  m_pcurve2.writeFields(out);
  out.newLine();
  if (out.version() >= 107) {
    m_safeRange.write(out);
    out.newLine();
  }
  if (out.version() >= 300) m_discontinuities.writeFields(out);
  if (out.version() >= 21200) out.writeInteger(m_trailing);
}

// The result stays owned by this object and is replaced by the setters. It is also null when
// completeApproximation succeeded only through m_cached, since m_curve is then still the null
// spline.
const BS3_Curve* Int_cur::approximation() {
  if (m_level.value() == 1 && !completeApproximation()) return nullptr;
  if (!m_curve || m_curve->kindName() == "nullbs") return nullptr;
  return m_curve.get();
}

double Int_cur::approximationParamOf(const OdGePoint3d& point) {
  const BS3_Curve* curve = approximation();
  if (!curve) throw ABException(6);
  return curve->paramOf(point);
}

double Int_cur::approximationSpan() {
  const BS3_Curve* curve = approximation();
  return curve ? curve->knotSpan() : 0.0;
}

bool Int_cur::isApproximationClosed() {
  const BS3_Curve* curve = approximation();
  if (!curve) throw ABException(6);
  return curve->closedWithinMicron();
}

// Takes ownership but leaves fit tolerance and base range as they are; setApproximationFromSpline
// copies its curve and renews both.
void Int_cur::setApproximation(std::unique_ptr<BS3_Curve> curve) {
  if (!curve) throw ABException(6);
  m_curve = std::move(curve);
  m_level.setValue(0);
}

void Int_cur::setApproximationFromSpline(const BS3_Curve& curve, double tolerance) {
  m_curve = std::make_unique<BS3_Curve>(curve);
  m_fitTolerance = tolerance;
  m_level.setValue(0);
  m_cached.reset();
  m_baseRange = curve.kindName() == "nullbs" || curve.controlPointCount() == 0
                    ? OdGeInterval(1e-12)
                    : OdGeInterval(curve.startParam(), curve.endParam(), 1e-12);
}

void Int_cur::supportGeometry(const BS2_Curve*& pcurve1, SurfaceDef*& surface1,
                              const BS2_Curve*& pcurve2, SurfaceDef*& surface2) const {
  pcurve1 = &m_pcurve1;
  surface1 = m_surface1.get();
  pcurve2 = &m_pcurve2;
  surface2 = m_surface2.get();
}

bool Int_cur::buildCurveOnSurface(const BS2_Curve& pcurve, const OdGeSurface& surface) {
  auto built = std::make_unique<OdGeSurfaceCurve2dTo3dImpl>(pcurve.curve(), surface);
  OdGeInterval interval;
  built->getInterval(interval);
  // The curve on the surface is accepted only if both ends match the summary within 1e-10: against
  // a summary over [0, 2], a curve over [0, 2.1] is dropped and m_cached cleared.
  if (std::fabs(interval.lowerBound() - m_summary.firstParameter()) <= 1e-10 &&
      std::fabs(interval.upperBound() - m_summary.lastParameter()) <= 1e-10) {
    m_cached = std::move(built);
    return true;
  }
  m_cached.reset();
  return false;
}

// The first support with a pcurve and a surface decides the result; the second is tried only if
// the first lacks one of them. An ABException 7 from buildIsoparametric, for a pcurve extent
// outside the isocurve, passes through to the caller.
bool Int_cur::completeApproximation() {
  if ((m_curve && m_curve->kindName() != "nullbs") || m_cached) return true;
  // A support's pcurve that keeps one surface parameter constant gives the surface's isocurve;
  // any other is carried onto its surface. A plane or cone as the second support gives its
  // NURBS form over the pcurve's box.
  for (int which = 1; which <= 2; ++which) {
    const BS2_Curve& pcurve = which == 1 ? m_pcurve1 : m_pcurve2;
    SurfaceDef* surface = which == 1 ? m_surface1.get() : m_surface2.get();
    if (pcurve.kindName() == "nullbs" || !surface) continue;
    OdGeInterval uRange(1e-12), vRange(1e-12);
    if (which == 2 && (surface->geSurfaceKind() == 25 || surface->definitionName(0) == "cone")) {
      if (pcurve.controlPointCount() == 0) return false;
      // Starting from reversed infinities, the first point sets all four bounds: control points
      // (0, 1) and (2, -1) give u [0, 2] and v [-1, 1]. Only kind 25 uses the v bounds; a cone
      // keeps the default v range.
      double u0 = HUGE_VAL, u1 = -HUGE_VAL, v0 = HUGE_VAL, v1 = -HUGE_VAL;
      for (int i = 0; i < pcurve.controlPointCount(); ++i) {
        const OdGePoint3d p = pcurve.controlPointAt(i);
        u0 = std::min(u0, p.x);
        u1 = std::max(u1, p.x);
        v0 = std::min(v0, p.y);
        v1 = std::max(v1, p.y);
      }
      uRange = OdGeInterval(u0, u1, 1e-12);
      if (surface->geSurfaceKind() == 25) vRange = OdGeInterval(v0, v1, 1e-12);
    }
    OdGeNurbSurface nurbs;
    const bool converted = surface->toNurbsSurface(nurbs, uRange, vRange);
    // Kind 25 as second support ends here when it has no NURBS form; other surfaces go on to the
    // curve on the surface.
    if (which == 2 && surface->geSurfaceKind() == 25 && !converted) return false;
    if (converted && buildIsoparametric(pcurve, nurbs)) return true;
    std::unique_ptr<OdGeSurface> ge = surface->createGeSurface();
    return ge && buildCurveOnSurface(pcurve, *ge);
  }
  return false;
}

void Par_int_cur::readFields(AUXStreamIn& in) {
  // Set before reading, so streams below 105 leave m_surf true and those below 21700 leave m_flag
  // false.
  m_surf.set(true);
  m_flag.set(false);
  Int_cur::readFields(in);
  if (in.version() >= 105) in.readLogical(m_surf);
  if (in.version() >= 21700) in.readLogical(m_flag);
}

void Par_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() >= 105) out.writeLogical(m_surf);
  if (out.version() >= 21700) out.writeLogical(m_flag);
}

void Par_int_cur::setOnSurface(const BS3_Curve& curve, double fitTolerance,
                               std::unique_ptr<SurfaceDef> surface, int degree,
                               const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                               const OdGeDoubleArray& weights, bool periodic) {
  try {
    // The pcurve goes first because its data can be refused: ABException 2 then leaves the
    // approximation and support surface unchanged. A null surface keeps the present support.
    pcurveSlot(1).setData(degree, knots, controlPoints, weights, periodic);
  } catch (const OdError&) {
    throw ABException(2);
  }
  setApproximationFromSpline(curve, fitTolerance);
  if (surface) surfaceSlot(1) = std::move(surface);
  m_surf.set(true);
}

}  // namespace ACIS
