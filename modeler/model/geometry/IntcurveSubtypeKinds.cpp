/*
 * Reads and writes the procedural fields that each intersection-curve kind keeps after the common
 * Int_cur fields. Each readFields and writeFields pair must go through the same fields in the same
 * order with the same version limits, because values are taken from the stream purely by position.
 * Both start their stream work with the Int_cur method, so the base range and the approximation
 * are in place before a kind's own fields are handled. Nested base curves go through
 * OwnedCurveDef, while exactCurveFromNurbs and setLaw fill a curve from values in memory.
 */
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

void OwnedCurveDef::read(File* file, AUXStreamIn& in) {
  // The old curve is dropped first, so a read that throws leaves the holder empty rather than with
  // a stale curve.
  curve.reset();
  curve = curveDefinitionByName(file, in);
}

void OwnedCurveDef::write(AUXStreamOut& out) const {
  // Checked before the name goes out, so a missing curve adds nothing to the stream here.
  if (!curve) throw ABException(6);
  out.writeIdentifier(curve->definitionName(out.version()));
  curve->writeFields(out);
}

void Exact_int_cur::readFields(AUXStreamIn& in) {
  // Older streams lack these fields, so the defaults must be put back first: a version 20800
  // record has a range but leaves both extend types at 4, and one below 201 leaves the default
  // range too.
  m_firstExtend.setValue(4);
  m_secondExtend.setValue(4);
  m_range = StoredInterval();
  Int_cur::readFields(in);
  if (in.version() >= 201) m_range.read(in);
  if (in.version() >= 21500) in.readEnum(m_firstExtend).readEnum(m_secondExtend);
}

void Exact_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() >= 201) m_range.write(out);
  if (out.version() >= 21500) out.writeEnum(m_firstExtend).writeEnum(m_secondExtend);
}

Exact_int_cur* exactCurveFromNurbs(File* file, const OdGeNurbCurve3d& curve) {
  if (!file) throw ABException(6);
  auto* exact = file->createSubtype<Exact_int_cur>();
  exact->setApproximation(std::make_unique<BS3_Curve>(curve));
  return exact;
}

void Offset_int_cur::readFields(AUXStreamIn& in) {
  m_base.curve.reset();
  // Only one pair is read, the laws or the older values, so both are cleared and the unread pair
  // stays null or zero. A curve read at 202 or later and then written below 202 carries two zeros
  // in place of its laws.
  m_first = m_second = m_firstLegacy = m_secondLegacy = 0.0;
  m_direction = OdGeVector3d();
  m_firstLaw.setNullLaw();
  m_secondLaw.setNullLaw();
  Int_cur::readFields(in);
  m_base.read(file(), in);
  in.readDouble(m_first).readDouble(m_second).readVector(m_direction);
  if (in.version() >= 202) {
    m_firstLaw.readFields(in);
    m_secondLaw.readFields(in);
  } else {
    in.readDouble(m_firstLegacy).readDouble(m_secondLegacy);
  }
}

void Offset_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  m_base.write(out);
  out.writeDouble(m_first).writeDouble(m_second).writeVector(m_direction);
  if (out.version() >= 202) {
    m_firstLaw.writeFields(out);
    m_secondLaw.writeFields(out);
  } else {
    out.writeDouble(m_firstLegacy).writeDouble(m_secondLegacy);
  }
}

void Law_int_cur::readFields(AUXStreamIn& in) {
  m_auxiliary.clear();
  Int_cur::readFields(in);
  if (in.version() >= 500) {
    m_start = baseRange().lowerBound();
    m_end = baseRange().upperBound();
  } else {
    in.readDouble(m_start).readDouble(m_end);
    // Equal limits count as not given, and the end is moved by the knot span of the approximation:
    // 0 and 0 with knots from 2 to 7 become 0 and 5. Without an approximation the span is 0 and
    // they stay equal.
    if (m_start == m_end) m_end = m_start + approximationSpan();
  }
  m_law.readFields(in);
  std::int32_t count = 0;
  in.readInteger(count);
  // A positive count is checked before any law is created; a zero or negative one skips the loop
  // and leaves the list empty.
  if (count > 0) bsCheckedCount(in, count);
  for (std::int32_t i = 0; i < count; ++i) {
    auto law = std::make_unique<LawDef>(file());
    law->readFields(in);
    m_auxiliary.push_back(std::move(law));
  }
}

void Law_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() < 500) out.writeDouble(m_start).writeDouble(m_end);
  m_law.writeFields(out);
  out.writeInteger(std::int32_t(m_auxiliary.size()));
  for (const auto& law : m_auxiliary) law->writeFields(out);
}

void Law_int_cur::setLaw(double start, double end, const std::string& text) {
  m_start = start;
  m_end = end;
  // From 500 on the limits are not written separately and a reader takes them from the base range,
  // so the two must agree.
  setBaseRange(OdGeInterval(start, end, 1e-12));
  m_law.setText(text);
  m_auxiliary.clear();
}

void Subset_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  in.readEnum(m_extension);
  m_base.read(file(), in);
}

void Subset_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  out.writeEnum(m_extension);
  m_base.write(out);
}

void Blend_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  if (in.version() >= 105) in.readLogical(m_which);
}

void Blend_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  if (out.version() >= 105) out.writeLogical(m_which);
}

void Off_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  in.readDouble(m_first).readDouble(m_second);
}

void Off_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  out.writeDouble(m_first).writeDouble(m_second);
}

void Persp_silh_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  in.readPosition(m_view);
}

void Persp_silh_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  out.writePosition(m_view);
}

void Off_surf_int_cur::readFields(AUXStreamIn& in) {
  Int_cur::readFields(in);
  m_firstRange.read(in);
  m_secondRange.read(in);
  // The base curve sits between the second and third ranges in the stream, so the three ranges
  // cannot be read in one run.
  m_base.read(file(), in);
  m_thirdRange.read(in);
  in.readDouble(m_first).readDouble(m_second).readDouble(m_third);
}

void Off_surf_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  m_firstRange.write(out);
  m_secondRange.write(out);
  m_base.write(out);
  m_thirdRange.write(out);
  out.writeDouble(m_first).writeDouble(m_second).writeDouble(m_third);
}

void Proj_int_cur::readFields(AUXStreamIn& in) {
  m_which.set(false);
  Int_cur::readFields(in);
  m_base.read(file(), in);
  if (in.version() < 21200) {
    // The value is not kept, but it must be consumed or the logical after it would be read from
    // the wrong place.
    OdGeInterval dropped;
    in.readInterval(dropped);
  }
  in.readLogical(m_which);
}

void Proj_int_cur::writeFields(AUXStreamOut& out) {
  Int_cur::writeFields(out);
  m_base.write(out);
  if (out.version() < 21200) {
    const OdGeInterval& own = m_base.curve ? m_base.curve->parameterRange() : baseRange();
    // An unbounded range, such as that of an infinite line, gives way to the base range of the
    // common part.
    out.writeInterval(own.isBounded() ? own : baseRange());
  }
  out.writeLogical(m_which);
}

}  // namespace ACIS
