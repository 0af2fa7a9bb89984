#include "modeler/model/geometry/SplineCylinderLaw.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

// The root is kept as the sum's base point too, so that the sum the cylinder is written as
// for old versions is the profile moved along the direction.
void Cyl_sur::readFields(AUXStreamIn& in) {
  setCurves(nullptr, nullptr, OdGePoint3d());
  std::unique_ptr<CurveDef> profile = curveDefinitionByName(file(), in);
  OdGeVector3d direction;
  OdGePoint3d root;
  in.readVector(direction).readPosition(root);
  setCurves(std::move(profile), std::make_unique<StraightDef>(root, direction), root);
  Spl_sur::readFields(in);
}

OdGeVector3d Cyl_sur::direction() const {
  auto* line = dynamic_cast<const StraightDef*>(secondCurve());
  return line ? line->evalPoint(1.0) - line->root() : OdGeVector3d();
}

OdGePoint3d Cyl_sur::root() const {
  auto* line = dynamic_cast<const StraightDef*>(secondCurve());
  return line ? line->root() : OdGePoint3d();
}

void Cyl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() < 20800) {
    Sum_spl_sur::writeFields(out);
    return;
  }
  if (!firstCurve()) throw ABException(6);
  out.newLine();
  out.writeIdentifier(firstCurve()->definitionName(out.version()));
  firstCurve()->writeFields(out);
  out.newLine();
  out.writeVector(direction()).writePosition(root());
  Spl_sur::writeFields(out);
}

void Law_spl_sur::readFields(AUXStreamIn& in) {
  m_subLaws.clear();
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  const bool oldRanges = in.version() < 500;
  if (oldRanges) in.readDouble(u0).readDouble(u1).readDouble(v0).readDouble(v1);
  m_law.readFields(in);
  std::int32_t count = 0;
  in.readInteger(count);
  if (count < 0) throw ABException(2);
  if (count > 0) bsCheckedCount(in, count);
  for (std::int32_t i = 0; i < count; ++i) {
    auto law = std::make_unique<LawDef>(file());
    law->readFields(in);
    m_subLaws.push_back(std::move(law));
  }
  Spl_sur::readFields(in);
  // The common fields start afresh; the ranges the old data gave come back after them.
  if (oldRanges) {
    storeURange(OdGeInterval(u0, u1, 1e-12));
    storeVRange(OdGeInterval(v0, v1, 1e-12));
  }
}

void Law_spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() < 400) {
    writeAsExactSurface(out);
    return;
  }
  if (out.version() < 500) {
    out.writeDouble(uRange().lowerBound()).writeDouble(uRange().upperBound());
    out.writeDouble(vRange().lowerBound()).writeDouble(vRange().upperBound()).newLine();
  }
  m_law.writeFields(out);
  out.writeInteger(static_cast<std::int32_t>(m_subLaws.size()));
  for (const auto& law : m_subLaws) law->writeFields(out);
  Spl_sur::writeFields(out);
}

}  // namespace ACIS
