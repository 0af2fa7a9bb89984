#include "modeler/model/geometry/SplineVarBlend.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"

namespace ACIS {

void Var_blend_spl_sur::readFields(AUXStreamIn& in) {
  Blend_spl_sur::readFields(in);
  m_secondCurve.reset();
  m_secondCurve = curveDefinitionByName(file(), in);
  in.readLogical(m_convex);
  m_envelope.set(true);
  if (in.version() >= 400) in.readLogical(m_envelope);
  if (in.version() >= 21200) {
    in.readInterval(m_range);
    m_firstPCurve.readFields(in);
    m_secondPCurve.readFields(in);
  }
}

void Var_blend_spl_sur::writeFields(AUXStreamOut& out) {
  Blend_spl_sur::writeFields(out);
  writeOwnedCurve(m_secondCurve, out);
  out.newLine();
  out.writeLogical(m_convex).newLine();
  if (out.version() >= 400) out.writeLogical(m_envelope).newLine();
  if (out.version() >= 21200) {
    out.writeInterval(m_range);
    m_firstPCurve.writeFields(out);
    m_secondPCurve.writeFields(out);
  }
}

// The one radius whose version limit is known ahead: an edge offset, which versions before
// 20800 cannot hold. Deciding before the identifier is written keeps the output and the file's
// subtype numbering as if the blend had been written in the fallback form from the start.
bool Srf_srf_v_bl_spl_sur::writableAt(int version) const {
  if (version >= 20800) return true;
  for (const Var_Radius* radius : std::initializer_list<const Var_Radius*>{
           firstRadius(), secondRadius(), crossSection().radius()})
    if (radius && !radius->writableAt(version)) return false;
  return true;
}

std::string Srf_srf_v_bl_spl_sur::typeName(int version) const {
  if (!writableAt(version)) return "exactsur";
  return version >= 21200 ? "srf_srf_v_bl_spl_sur" : "srfsrfblndsur";
}

void Srf_srf_v_bl_spl_sur::writeFields(AUXStreamOut& out) {
  if (!writableAt(out.version())) {
    writeAsExactSurface(out);
    return;
  }
  Var_blend_spl_sur::writeFields(out);
}

}  // namespace ACIS
