/*
 * Reads and writes the fields of the parameter-space curve subtypes, each writer keeping the field
 * order of its reader. The law form puts its own fields after the explicit ones, while the
 * implicit form stores no 2D curve of its own and looks it up in the intersection curve it holds.
 */
#include "modeler/model/geometry/ParCurSubtypes.h"

namespace ACIS {

void Exp_par_cur::readFields(AUXStreamIn& in) {
  m_curve.readFields(in);
  in.readDouble(m_d);
  m_surface = surfaceDefinitionByName(file(), in);
}

void Exp_par_cur::writeFields(AUXStreamOut& out) {
  m_curve.writeFields(out);
  out.writeDouble(m_d);
  if (!m_surface) throw ABException(6);
  writeSurfaceDefinition(*m_surface, out);
  out.newLine();
}

void Law_par_cur::readFields(AUXStreamIn& in) {
  Exp_par_cur::readFields(in);
  m_law.readFields(in);
  double lower = 0.0, upper = 0.0;
  in.readDouble(lower).readDouble(upper);
  // The stream carries only the two ends, so the tolerance is supplied here, equal to the member's
  // default.
  m_range = OdGeInterval(lower, upper, 1e-12);
}

void Law_par_cur::writeFields(AUXStreamOut& out) {
  Exp_par_cur::writeFields(out);
  m_law.writeFields(out);
  out.writeDouble(m_range.lowerBound()).writeDouble(m_range.upperBound());
}

void Imp_par_cur::readFields(AUXStreamIn& in) {
  m_intcurve.readFields(in);
  in.readLogical(m_side);
}

void Imp_par_cur::writeFields(AUXStreamOut& out) {
  m_intcurve.writeFields(out);
  out.writeLogical(m_side);
}

const BS2_Curve* Imp_par_cur::pcurveCurve() const {
  // Null until the definition has an intersection curve; the pointer returned is borrowed from
  // that curve.
  Int_cur* base = m_intcurve.intCur();
  return base ? &base->pcurve(m_side.value() ? 1 : 2) : nullptr;
}

SurfaceDef* Imp_par_cur::pcurveSurface() const {
  Int_cur* base = m_intcurve.intCur();
  return base ? base->surface(m_side.value() ? 1 : 2) : nullptr;
}

}  // namespace ACIS
