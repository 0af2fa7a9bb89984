/*
 * Handles 2D parameter curves: the definitions, their lookup by name, and the PCurve record that
 * uses them. A record of kind 0 carries its own definition; any other kind points to a curve
 * record and keeps only the u and v offsets in its definition. Conversion to a NURBS curve follows
 * the same split, and resolvePointers must have run before the pointed-to curve is used.
 */
#include "modeler/model/geometry/PCurveRecord.h"
#include <strings.h>
#include <cmath>
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/ParCurSubtypes.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeMatrix2d.h"

namespace ACIS {

void PCurveDef::readFields(AUXStreamIn& in) {
  in.readLogical(m_sense);
  m_subtype = readSubtype(file(), in);
  in.readDouble(m_uOffset).readDouble(m_vOffset);
}

void PCurveDef::writeFields(AUXStreamOut& out) {
  out.writeLogical(m_sense);
  // The check comes after the sense is written, so a throw leaves a partly written definition.
  if (out.version() < 105 || !m_subtype) throw ABException(6);
  writeSubtype(*m_subtype, out);
  out.writeDouble(m_uOffset).writeDouble(m_vOffset);
}

void PCurveDef::readOffsets(AUXStreamIn& in) { in.readDouble(m_uOffset).readDouble(m_vOffset); }

void PCurveDef::writeOffsets(AUXStreamOut& out) const {
  out.writeDouble(m_uOffset).writeDouble(m_vOffset);
}

namespace {

void pcurveTranslate(OdGeNurbCurve2d& curve, const OdGeVector2d& offset) {
  curve.transformBy(OdGeMatrix2d::translation(offset));
}

}  // namespace

bool PCurveDef::toGeNurbs2d(OdGeNurbCurve2d& out) const {
  auto* parCur = dynamic_cast<Par_cur*>(m_subtype);
  if (!parCur) return false;
  const BS2_Curve* curve = parCur->pcurveCurve();
  if (!curve || curve->controlPointCount() == 0) return false;
  // Works on a copy, so reversing and shifting leave the subtype's curve unchanged.
  out = curve->curve();
  if (m_sense.value()) reverseNurbs2d(out);
  pcurveTranslate(out, offset());
  return true;
}

std::unique_ptr<PCurveDef> pcurveDefinitionByName(File* file, AUXStreamIn& in) {
  std::string name;
  in.readIdentifier(name);
  std::unique_ptr<PCurveDef> definition;
  // Names match without regard to case, so "PCURVE" is accepted; an unknown name throws, since its
  // fields could not be read.
  if (strcasecmp(name.c_str(), "pcurve") == 0)
    definition = std::make_unique<PCurveDef>(file);
  else if (strcasecmp(name.c_str(), "null_pcurve") == 0)
    definition = std::make_unique<Null_pcurveDef>(file);
  else
    throw ABException(6);
  definition->readFields(in);
  return definition;
}

void PCurve::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readInteger(m_kind);
  if (m_kind == 0) {
    m_def.readFields(in);
  } else {
    in.readPointer(m_curve);
    if (in.version() >= 105) m_def.readOffsets(in);
  }
  m_standardForm = 1;
  if (!in.standardForm()) in.readInteger(m_standardForm);
}

void PCurve::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writeInteger(m_kind);
  if (m_kind == 0) {
    m_def.writeFields(out);
  } else {
    out.writePointer(m_curve, file());
    if (out.version() >= 105) m_def.writeOffsets(out);
  }
  if (!out.standardForm()) out.writeInteger(m_standardForm);
}

void PCurve::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_curve.resolve(file(), collect);
}

void PCurve::referToCurve(Curve* curve, bool reversed) {
  // The sign records the direction and the size picks the pcurve, so this always refers to the
  // first one. Offsets already in m_def stay in force.
  m_kind = reversed ? -1 : 1;
  m_standardForm = 0;
  m_curve.set(curve);
}

bool PCurve::toGeNurbs2d(OdGeNurbCurve2d& out) const {
  if (m_kind == 0) {
    m_def.toGeNurbs2d(out);
    return true;
  }
  auto* record = dynamic_cast<Intcurve*>(m_curve.target(file()));
  if (!record) return false;
  // Kind -2 selects pcurve 2; sizes other than 1 and 2 fail.
  const int which = std::abs(m_kind);
  if (which != 1 && which != 2) return false;
  if (!record->intcurve().pcurveAsNurbs(out, which)) return false;
  if (m_def.offset().length() > 1e-10) pcurveTranslate(out, m_def.offset());
  return true;
}

void reverseNurbs2d(OdGeNurbCurve2d& curve) {
  const int n = curve.numControlPoints();
  if (n == 0) return;
  OdGeInterval interval;
  curve.getInterval(interval);
  const OdGeKnotVector& knots = curve.knots();
  // Checked before the curve is rebuilt, because a trimmed interval must be set again afterwards:
  // 1 to 2 becomes -2 to -1.
  const bool trimmed = std::fabs(interval.lowerBound() - knots[0]) > 1e-10 ||
                       std::fabs(interval.upperBound() - knots[knots.length() - 1]) > 1e-10;
  OdGeDoubleArray reversedKnots;
  // Negating while reversing keeps the knots ascending: 0, 0, 1, 3, 3 becomes -3, -3, -1, 0, 0.
  // The point at t moves to -t.
  for (int i = knots.length() - 1; i >= 0; --i) reversedKnots.push_back(-knots[i]);
  OdGePoint2dArray points;
  OdGeDoubleArray weights;
  for (int i = n - 1; i >= 0; --i) {
    points.push_back(curve.controlPointAt(i));
    // Weights turn round with their points to keep a rational curve's shape; a curve without
    // weights passes an empty array.
    if (curve.numWeights() > 0) weights.push_back(curve.weightAt(i));
  }
  const int degree = curve.degree();
  curve.set(degree, OdGeKnotVector(reversedKnots, knots.tolerance()), points, weights, false);
  if (trimmed)
    curve.setInterval(OdGeInterval(-interval.upperBound(), -interval.lowerBound(), 1e-12));
}

}  // namespace ACIS
