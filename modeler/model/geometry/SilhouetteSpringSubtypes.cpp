/*
 * Streams the few fields that these intersection curves add after the common part, which has to be
 * read and written first.
 */
#include "modeler/model/geometry/SilhouetteSpringSubtypes.h"

namespace ACIS {

void Para_silh_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  in.readVector(m_direction).readDouble(m_value);
}

void Para_silh_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  out.writeVector(m_direction).writeDouble(m_value);
}

void Surf_int_cur::readFields(AUXStreamIn& in) {
  // Reset first, so that a stream below 105, which lacks the field, leaves no earlier value
  // behind.
  m_surf.set(false);
  Int_cur::readFields(in);
  if (in.version() >= 105) in.readLogical(m_surf);
}

void Surf_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() >= 105) out.writeLogical(m_surf);
}

void Spring_int_cur::readFields(AUXStreamIn& in) {
  m_side.setValue(1);
  Int_cur::readFields(in);
  if (in.version() >= 21200) {
    in.readEnum(m_side);
    return;
  }
  AUXLogicalSide left;
  in.readLogical(left);
  // The logical yields only 0 or 2, so a side of 1 written below 21200 comes back as 0.
  m_side.setValue(left ? 0 : 2);
}

void Spring_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() >= 21200) {
    out.writeEnum(m_side);
    return;
  }
  out.writeLogical(AUXLogicalSide(m_side.value() != 2));
}

}  // namespace ACIS
