/*
 * Reads and writes the fields shared by curve records and definitions, and creates both. From a
 * stream, a name is looked up in a table of kinds and the new definition reads its own fields;
 * from a Ge curve, the curve's type selects the record to create in the file. The stream's version
 * and form decide which shared fields are present, so each reader and writer pair must test the
 * same condition.
 */
#include "modeler/model/geometry/CurveRecord.h"
#include <algorithm>
#include <cctype>
#include <type_traits>
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace ACIS {

void Curve::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  if (!in.standardForm()) in.readInteger(m_ownWord);
}

void Curve::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  if (!out.standardForm()) out.writeInteger(m_ownWord);
}

void CurveDef::readFields(AUXStreamIn& in) {
  // Version 105 data holds no range: nothing is consumed and the current range stays. Version 106
  // is the first to carry one, and writeFields uses the same limit.
  if (in.version() < 106) return;
  OdGeInterval range(1e-12);
  in.readInterval(range);
  setParameterRange(range);
}

void CurveDef::writeFields(AUXStreamOut& out) {
  if (out.version() >= 106) out.writeInterval(parameterRange());
}

double Null_curveDef::paramOf(const OdGePoint3d&) const { throw ABException(6); }

namespace {

// Only the kinds that hold the model's subtypes keep its file.
template <class T>
std::unique_ptr<CurveDef> curveDefCreate(File* file) {
  // IntcurveDef has a File* constructor and gets the file; EllipseDef has none and is
  // default-built. A plain if would not compile, as both branches would be instantiated for each
  // kind.
  if constexpr (std::is_constructible_v<T, File*>)
    return std::make_unique<T>(file);
  else
    return std::make_unique<T>();
}

struct CurveDefKind {
  const char* name;
  std::unique_ptr<CurveDef> (*create)(File*);
};

// In search order.
const CurveDefKind kCurveDefKinds[] = {
    {"ellipse", &curveDefCreate<EllipseDef>},
    {"intcurve", &curveDefCreate<IntcurveDef>},
    {"straight", &curveDefCreate<StraightDef>},
    {"degenerate_curve", &curveDefCreate<Degenerate_curveDef>},
    {"null_curve", &curveDefCreate<Null_curveDef>},
};

}  // namespace

std::unique_ptr<CurveDef> createCurveDefinition(File* file, const std::string& name) {
  for (const CurveDefKind& kind : kCurveDefKinds)
    if (keywordEqualsNoCase(name, kind.name)) return kind.create ? kind.create(file) : nullptr;
  return nullptr;
}

std::unique_ptr<CurveDef> curveDefinitionByName(File* file, AUXStreamIn& in) {
  std::string name;
  in.readIdentifier(name);
  std::unique_ptr<CurveDef> definition = createCurveDefinition(file, name);
  // An unknown name stops here, before any field is read, because the length of its data is not
  // known.
  if (!definition) throw ABException(6);
  definition->readFields(in);
  return definition;
}

Curve* makeCurveRecord(File* file, const OdGeCurve3d& curve) {
  if (!file) throw ABException(1);
  switch (curve.type()) {
    case OdGe::kCircArc3d:
      // A circle becomes an ellipse with equal radii, so it needs no record kind of its own.
      return file->create<Ellipse>(OdGeEllipArc3d(static_cast<const OdGeCircArc3d&>(curve)));
    case OdGe::kEllipArc3d:
      return file->create<Ellipse>(static_cast<const OdGeEllipArc3d&>(curve));
    case OdGe::kLineSeg3d: {
      const auto& segment = static_cast<const OdGeLineSeg3d&>(curve);
      // The straight's parameter runs from the segment's point at 0 by its direction per unit.
      const OdGePoint3d root = segment.evalPoint(0.0);
      // Points (1, 0, 0) at 0 and (4, 0, 0) at 1 give root (1, 0, 0) and direction (3, 0, 0). The
      // direction is not normalised, which keeps the segment's parameter values.
      return file->create<Straight>(root, segment.evalPoint(1.0) - root);
    }
    case OdGe::kNurbCurve3d: {
      auto* record = file->create<Intcurve>();
      // setSubtype accepts this because the new record holds no subtype yet.
      record->intcurve().setSubtype(
          exactCurveFromNurbs(file, static_cast<const OdGeNurbCurve3d&>(curve)));
      return record;
    }
    default:
      throw ABException(2);
  }
}

}  // namespace ACIS
