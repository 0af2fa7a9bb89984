/*
 * Answers curve queries for an intersection curve through its subtype's B-spline approximation.
 * The sense decides which curve is used: the approximation itself, or a reversed copy that
 * cachedNurbs builds on demand and the range, conversion and Ge methods share. A subtype must be
 * read or set before those queries, otherwise they raise ABException 6. The degenerate curve at
 * the end just stores a point and the base's range.
 */
#include "modeler/model/geometry/CurveIntcurve.h"
#include <algorithm>
#include "platform/ge/OdGeExtents3d.h"

namespace ACIS {

void IntcurveDef::readFields(AUXStreamIn& in) {
  in.readLogical(m_sense);
  if (in.version() < 103) throw ABException(6);
  m_subtype = readSubtype(file(), in);
  // A back-reference to no block read before leaves a curve that can be neither drawn nor
  // written: the model fails here, where the reference is.
  if (!m_subtype) throw ABException(6);
  // The reversed copy belongs to the former subtype's approximation, so it goes when the subtype
  // is replaced.
  m_reversed.reset();
  CurveDef::readFields(in);
}

void IntcurveDef::writeFields(AUXStreamOut& out) {
  out.writeLogical(m_sense);
  if (out.version() < 103) throw ABException(6);
  if (!m_subtype) throw ABException(6);
  writeSubtype(*m_subtype, out);
  CurveDef::writeFields(out);
}

OdGePoint3d IntcurveDef::evalPoint(double) const { throw ABException(5); }

double IntcurveDef::startParam() const {
  const OdGeNurbCurve3d* curve = nurbs();
  if (!curve) throw ABException(6);
  return curve->startParam();
}

double IntcurveDef::endParam() const {
  const OdGeNurbCurve3d* curve = nurbs();
  if (!curve) throw ABException(6);
  return curve->endParam();
}

// Periodic here means that the approximation closes on itself; period() then gives its parameter
// span.
bool IntcurveDef::isPeriodic() const {
  Int_cur* base = intCur();
  if (!m_subtype || !base) throw ABException(6);
  return base->isApproximationClosed();
}

double IntcurveDef::period() const {
  Int_cur* base = intCur();
  if (!m_subtype || !base) throw ABException(6);
  return base->approximationSpan();
}

double IntcurveDef::paramOf(const OdGePoint3d& point) const {
  // The subtype knows only the unreversed approximation, so a reversed curve searches its own
  // reversed copy instead.
  if (m_sense.value()) {
    const OdGeNurbCurve3d* curve = nurbs();
    if (!curve) throw ABException(6);
    // The global tolerance, its second value scaled by the size of the control polygon.
    OdGeTol tol = OdGeContext::gTol;
    if (curve->numControlPoints() > 0) {
      OdGeExtents3d box;
      for (int i = 0; i < curve->numControlPoints(); ++i) box.addPoint(curve->controlPointAt(i));
      // With an equalVector of 1e-10 and a box diagonal of 50 the second tolerance is 50 * 1e-10 *
      // 100 = 5e-7. Without control points the global tolerance stands.
      tol = OdGeTol(tol.equalPoint(),
                    box.minPoint().distanceTo(box.maxPoint()) * tol.equalVector() * 100.0);
    }
    return curve->paramOf(point, tol);
  }
  Int_cur* base = intCur();
  if (!base) throw ABException(6);
  return base->approximationParamOf(point);
}

bool IntcurveDef::toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const {
  const OdGeNurbCurve3d* own = nurbs();
  if (!own) return false;
  // Cutting works on the caller's copy, since the source is shared with the subtype or kept in
  // m_reversed.
  curve = *own;
  if (range.isBounded()) curve.setInterval(range);
  return true;
}

const OdGeNurbCurve3d* IntcurveDef::cachedNurbs() {
  Int_cur* base = intCur();
  if (!base) throw ABException(6);
  const BS3_Curve* approximation = base->approximation();
  if (!m_sense.value()) return approximation ? &approximation->curve() : nullptr;
  // reverseParam works in place, so it needs a copy to leave the subtype's curve alone. While
  // there is no approximation nothing is stored, and a later call tries again.
  if (!m_reversed && approximation) {
    m_reversed = std::make_unique<OdGeNurbCurve3d>(approximation->curve());
    m_reversed->reverseParam();
  }
  return m_reversed.get();
}

std::unique_ptr<OdGeCurve3d> IntcurveDef::createGeCurve(const OdGeInterval& range) const {
  std::unique_ptr<OdGeCurve3d> curve;
  if (const OdGeNurbCurve3d* own = nurbs()) {
    curve = std::make_unique<OdGeNurbCurve3d>(*own);
  } else if (Int_cur* base = intCur(); base && base->cachedCurve()) {
    // This fallback reverses by itself because cachedCurve() does not carry the sense, whereas
    // nurbs() above has already applied it.
    curve = base->cachedCurve()->copy();
    if (m_sense.value()) curve->reverseParam();
  }
  if (curve && range.isBounded()) curve->setInterval(range);
  return curve;
}

void IntcurveDef::setSubtype(SUBTYPE_OBJECT* subtype) {
  // A subtype can be set only while none is held, so m_reversed cannot be left describing another
  // one.
  if (m_subtype) throw ABException(6);
  m_subtype = subtype;
}

SUBTYPE_OBJECT* IntcurveDef::subtype() const {
  if (!m_subtype) throw ABException(6);
  return m_subtype;
}

bool IntcurveDef::pcurveAsNurbs(OdGeNurbCurve2d& out, int which) const {
  Int_cur* base = intCur();
  if (!base) return false;
  const BS2_Curve& pcurve = base->pcurve(which);
  // A null or empty pcurve returns false and leaves the output untouched.
  if (pcurve.kindName() == "nullbs" || pcurve.controlPointCount() == 0) return false;
  out = pcurve.curve();
  return true;
}

void Intcurve::readFields(AUXStreamIn& in) {
  Curve::readFields(in);
  m_def.readFields(in);
}

void Intcurve::writeFields(AUXStreamOut& out) {
  Curve::writeFields(out);
  m_def.writeFields(out);
}

void Degenerate_curveDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_point);
  CurveDef::readFields(in);
}

void Degenerate_curveDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_point);
  CurveDef::writeFields(out);
}

}  // namespace ACIS
