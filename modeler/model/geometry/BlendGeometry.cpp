/*
 * Reads and writes the parts a blend surface is described by: boundaries, radii, cross-sections
 * and supports. For boundaries, radii and supports, the read function takes a name from the
 * stream, has the matching create function make the object and lets it read its own fields; the
 * write function puts out the name for the target version and then the fields. Fields carry no
 * tags, so each writer must keep the order and version tests of its reader. Surface and curve
 * supports can also project a point onto their geometry.
 */
#include "modeler/model/geometry/BlendGeometry.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/geometry/SurfaceSpline.h"

namespace ACIS {

namespace {

// The name goes out before the fields because curveDefinitionByName needs it to choose the curve
// class. A missing curve throws ABException 6 before any of it is written.
void blendWriteCurve(const std::unique_ptr<CurveDef>& curve, AUXStreamOut& out) {
  if (!curve) throw ABException(6);
  out.writeIdentifier(curve->definitionName(out.version()));
  curve->writeFields(out);
}

// The surface counterpart of blendWriteCurve, with the same exception when there is nothing to
// write.
void blendWriteSurface(const std::unique_ptr<SurfaceDef>& surface, AUXStreamOut& out) {
  if (!surface) throw ABException(6);
  writeSurfaceDefinition(*surface, out);
}

}  // namespace

// --- boundary geometry -------------------------------------------------------------------

void BdyGeom::readFields(AUXStreamIn& in) {
  // The test is for 105 exactly: versions on either side of it carry the logicals and the vector.
  if (in.version() != 105) {
    in.readLogical(m_cross).readVector(m_vector);
    in.readLogical(m_firstSmooth).readLogical(m_secondSmooth);
  }
  in.readDouble(m_value);
}

void BdyGeom::writeFields(AUXStreamOut& out) {
  if (out.version() != 105) {
    out.writeLogical(m_cross).writeVector(m_vector);
    out.writeLogical(m_firstSmooth).writeLogical(m_secondSmooth);
  }
  out.writeDouble(m_value);
}

void BdyGeom_Plane::readFields(AUXStreamIn& in) {
  BdyGeom::readFields(in);
  in.readVector(m_normal).readDouble(m_first).readDouble(m_second);
  // The old curve is released first, so if reading the new one throws, the member is null and does
  // not hold a curve from earlier data.
  m_curve.reset();
  m_curve = curveDefinitionByName(file(), in);
}

void BdyGeom_Plane::writeFields(AUXStreamOut& out) {
  BdyGeom::writeFields(out);
  out.writeVector(m_normal).writeDouble(m_first).writeDouble(m_second);
  blendWriteCurve(m_curve, out);
}

void BdyGeom_Circle::readFields(AUXStreamIn& in) {
  BdyGeom::readFields(in);
  m_curve.reset();
  m_curve = curveDefinitionByName(file(), in);
  // Version 106 has a layout of its own: a point present only when the flag is not 0, and an
  // integer where the others end with a logical. It returns early to skip the common tail.
  if (in.version() == 106) {
    in.readInteger(m_legacyFlag);
    if (m_legacyFlag != 0) in.readPosition(m_legacyPoint);
    in.readDouble(m_first).readDouble(m_second).readInteger(m_legacyLast);
    return;
  }
  if (in.version() >= 200) {
    in.readEnum(m_surfaceType);
    // The type decides what follows: 1 a position, 2 a 2D curve with a logical and a double, 3 two
    // vectors, and other types nothing. A new case here needs the same case in writeFields, or the
    // fields after it are read from the wrong place.
    switch (m_surfaceType.value()) {
      case 1:
        in.readPosition(m_torusCentre);
        break;
      case 2:
        m_pipeCurve.readFields(in);
        in.readLogical(m_pipeReversed).readDouble(m_pipeValue);
        break;
      case 3:
        in.readVector(m_firstTwist).readVector(m_secondTwist);
        break;
      default:
        break;
    }
  } else {
    // Versions below 200 other than 106 store a plain integer in place of the surface type and its
    // data.
    in.readInteger(m_legacyType);
  }
  in.readDouble(m_first).readDouble(m_second).readLogical(m_reversed);
}

void BdyGeom_Circle::writeFields(AUXStreamOut& out) {
  BdyGeom::writeFields(out);
  blendWriteCurve(m_curve, out);
  // The legacy members are filled only by old versions. A boundary newly read at version 500 and
  // written at 106 puts out flag 0 and therefore no point.
  if (out.version() == 106) {
    out.writeInteger(m_legacyFlag);
    if (m_legacyFlag != 0) out.writePosition(m_legacyPoint);
    out.writeDouble(m_first).writeDouble(m_second).writeInteger(m_legacyLast);
    return;
  }
  if (out.version() >= 200) {
    out.writeEnum(m_surfaceType);
    switch (m_surfaceType.value()) {
      case 1:
        out.writePosition(m_torusCentre);
        break;
      case 2:
        m_pipeCurve.writeFields(out);
        out.writeLogical(m_pipeReversed).writeDouble(m_pipeValue);
        break;
      case 3:
        out.writeVector(m_firstTwist).writeVector(m_secondTwist);
        break;
      default:
        break;
    }
  } else {
    out.writeInteger(m_legacyType);
  }
  out.writeDouble(m_first).writeDouble(m_second).writeLogical(m_reversed);
}

void BdyGeom_PCurve::readFields(AUXStreamIn& in) {
  BdyGeom::readFields(in);
  m_surface.reset();
  m_surface = surfaceDefinitionByName(file(), in);
  m_pcurve.readFields(in);
  // This m_value is the class's own and hides the private one in BdyGeom, which the base call has
  // already read; both are in the stream.
  in.readLogical(m_reversed).readDouble(m_value);
}

void BdyGeom_PCurve::writeFields(AUXStreamOut& out) {
  BdyGeom::writeFields(out);
  blendWriteSurface(m_surface, out);
  m_pcurve.writeFields(out);
  out.writeLogical(m_reversed).writeDouble(m_value);
}

void BdyGeom_DegPoint::readFields(AUXStreamIn& in) {
  BdyGeom::readFields(in);
  // Exactly three vectors, with no count in the stream.
  for (auto& v : m_vectors) in.readVector(v);
}

void BdyGeom_DegPoint::writeFields(AUXStreamOut& out) {
  BdyGeom::writeFields(out);
  for (const auto& v : m_vectors) out.writeVector(v);
}

// Both the number and the word are accepted whatever the stream's version. An unknown name gives
// null, which readBdyGeom turns into an exception.
std::unique_ptr<BdyGeom> createBdyGeom(File* file, const std::string& name) {
  if (keywordEqualsNoCase(name, "2") || keywordEqualsNoCase(name, "circle"))
    return std::make_unique<BdyGeom_Circle>(file);
  if (keywordEqualsNoCase(name, "1") || keywordEqualsNoCase(name, "plane"))
    return std::make_unique<BdyGeom_Plane>(file);
  if (keywordEqualsNoCase(name, "0") || keywordEqualsNoCase(name, "pcurve"))
    return std::make_unique<BdyGeom_PCurve>(file);
  if (keywordEqualsNoCase(name, "3") || keywordEqualsNoCase(name, "deg"))
    return std::make_unique<BdyGeom_DegPoint>(file);
  return nullptr;
}

std::unique_ptr<BdyGeom> readBdyGeom(File* file, AUXStreamIn& in) {
  std::string name;
  in.readIdentifier(name);
  std::unique_ptr<BdyGeom> boundary = createBdyGeom(file, name);
  // Nothing in the stream tells where an unknown boundary's fields end, so it cannot be skipped.
  if (!boundary) throw ABException(6);
  boundary->readFields(in);
  return boundary;
}

void writeBdyGeom(BdyGeom& boundary, AUXStreamOut& out) {
  // The name depends on the version: a plane is written as "1" at 106 and as "plane" at 200.
  out.writeIdentifier(boundary.definitionName(out.version()));
  boundary.writeFields(out);
}

// --- radius ------------------------------------------------------------------------------

void Var_Radius::readCommon(AUXStreamIn& in) {
  // The leading fields shared by the radius kinds; derived classes read them here and then add
  // their own.
  in.readLogical(m_calibrated).readDouble(m_first).readDouble(m_second);
}

void Var_Radius::writeCommon(AUXStreamOut& out) const {
  out.writeLogical(m_calibrated).writeDouble(m_first).writeDouble(m_second);
}

void Var_Radius::readFields(AUXStreamIn& in) { readCommon(in); }
void Var_Radius::writeFields(AUXStreamOut& out) { writeCommon(out); }

void Var_rad_two_ends::readFields(AUXStreamIn& in) {
  readCommon(in);
  in.readDouble(m_start).readDouble(m_end);
}

void Var_rad_two_ends::writeFields(AUXStreamOut& out) {
  writeCommon(out);
  out.writeDouble(m_start).writeDouble(m_end);
}

void Var_rad_rot_ellipse::readFields(AUXStreamIn& in) {
  // Below version 200 this kind has no common fields, so those members keep the values they had.
  // writeFields makes the same test.
  if (in.version() >= 200) readCommon(in);
  for (double& value : m_values) in.readDouble(value);
  in.readLogical(m_side);
}

void Var_rad_rot_ellipse::writeFields(AUXStreamOut& out) {
  if (out.version() >= 200) writeCommon(out);
  for (double value : m_values) out.writeDouble(value);
  out.writeLogical(m_side);
}

void Var_rad_fixed_width::readFields(AUXStreamIn& in) {
  readCommon(in);
  in.readDouble(m_width);
}

void Var_rad_fixed_width::writeFields(AUXStreamOut& out) {
  writeCommon(out);
  out.writeDouble(m_width);
}

void Var_rad_functional::readFields(AUXStreamIn& in) {
  readCommon(in);
  m_function.readFields(in);
}

void Var_rad_functional::writeFields(AUXStreamOut& out) {
  writeCommon(out);
  m_function.writeFields(out);
}

void Var_rad_edge_offset::readFields(AUXStreamIn& in) {
  readCommon(in);
  in.readDouble(m_offset);
}

void Var_rad_edge_offset::writeFields(AUXStreamOut& out) {
  // Thrown before any field is written, but writeVarRadius has already put out the name by then;
  // writableAt answers the same question in advance.
  if (out.version() < 20800) throw ABException(10);
  writeCommon(out);
  out.writeDouble(m_offset);
}

// The plain "var_radius" makes the base class itself, which has only the common fields. Null means
// the name is unknown.
std::unique_ptr<Var_Radius> createVarRadius(File* file, const std::string& name) {
  if (keywordEqualsNoCase(name, "var_radius")) return std::make_unique<Var_Radius>(file);
  if (keywordEqualsNoCase(name, "two_ends")) return std::make_unique<Var_rad_two_ends>(file);
  if (keywordEqualsNoCase(name, "elliptical")) return std::make_unique<Var_rad_rot_ellipse>(file);
  if (keywordEqualsNoCase(name, "fixed_width")) return std::make_unique<Var_rad_fixed_width>(file);
  if (keywordEqualsNoCase(name, "functional")) return std::make_unique<Var_rad_functional>(file);
  if (keywordEqualsNoCase(name, "edge_offset")) return std::make_unique<Var_rad_edge_offset>(file);
  return nullptr;
}

std::unique_ptr<Var_Radius> readVarRadius(File* file, AUXStreamIn& in) {
  std::string name;
  in.readIdentifier(name);
  std::unique_ptr<Var_Radius> radius = createVarRadius(file, name);
  // As with boundaries, an unknown kind ends the read because the length of its fields is not
  // known.
  if (!radius) throw ABException(6);
  radius->readFields(in);
  return radius;
}

void writeVarRadius(Var_Radius& radius, AUXStreamOut& out) {
  out.writeIdentifier(radius.definitionName(out.version()));
  radius.writeFields(out);
}

// --- cross-section -----------------------------------------------------------------------

void Var_Cross_Section::readFields(AUXStreamIn& in) {
  // Form 1 carries two weights and form 3 a logical with an optional radius. Other values are
  // accepted here with no further data, though writeFields may refuse them.
  in.readEnum(m_form);
  switch (m_form.value()) {
    case 1:
      in.readDouble(m_firstWeight).readDouble(m_secondWeight);
      break;
    case 3:
      in.readLogical(m_hasRadius);
      if (m_hasRadius) {
        m_radius.reset();
        m_radius = readVarRadius(file(), in);
      }
      break;
    default:
      break;
  }
}

void Var_Cross_Section::writeFields(AUXStreamOut& out) {
  out.writeEnum(m_form);
  // Forms that can be written return from their case; whatever breaks out reaches the throw at the
  // end. The form itself is already in the stream by then.
  switch (m_form.value()) {
    case 0:
      return;
    case 1:
      out.writeDouble(m_firstWeight).writeDouble(m_secondWeight);
      return;
    case 2:
      // Form 2 has no data of its own and exists only from version 200; at 106, for example, it
      // falls through to ABException 2.
      if (out.version() >= 200) return;
      break;
    case 3:
      out.writeLogical(m_hasRadius);
      if (m_hasRadius) {
        // The logical has just promised a radius, so leaving it out would make a reader take the
        // next fields for one.
        if (!m_radius) throw ABException(6);
        writeVarRadius(*m_radius, out);
      }
      return;
    default:
      break;
  }
  throw ABException(2);
}

// --- supports ----------------------------------------------------------------------------

void BlendSupport::readFields(AUXStreamIn& in) {
  m_surface.reset();
  m_surface = surfaceDefinitionByName(file(), in);
  m_curve.reset();
  m_curve = curveDefinitionByName(file(), in);
  m_firstPCurve.readFields(in);
  in.readPosition(m_position);
  // The defaults are restored before the version test, so a support read from below 21200, or with
  // flag 0, has five values of 1.0 and nothing left from an earlier read.
  for (double& value : m_values) value = 1.0;
  m_flag = 0;
  if (in.version() < 21200) return;
  m_secondPCurve.readFields(in);
  in.readInteger(m_flag);
  // The five doubles are in the stream only when the flag is not 0; the third curve follows either
  // way.
  if (m_flag != 0)
    for (double& value : m_values) in.readDouble(value);
  m_thirdPCurve.readFields(in);
}

void BlendSupport::writeFields(AUXStreamOut& out) {
  blendWriteSurface(m_surface, out);
  blendWriteCurve(m_curve, out);
  m_firstPCurve.writeFields(out);
  out.writePosition(m_position);
  // Below 21200 the second and third curves, the flag and the values are not written, so they do
  // not survive a save to such a version.
  if (out.version() < 21200) return;
  m_secondPCurve.writeFields(out);
  out.writeInteger(m_flag);
  if (m_flag != 0)
    for (double value : m_values) out.writeDouble(value);
  m_thirdPCurve.writeFields(out);
}

// The zero, cos and point kinds do not override this, so they answer false and leave the result
// untouched.
bool BlendSupport::supportPoint(const OdGePoint3d&, double, OdGePoint3d&) { return false; }

bool BlendSupport_sur::supportPoint(const OdGePoint3d& point, double, OdGePoint3d& result) {
  SurfaceDef* support = surface();
  if (!support) return false;
  // A spline is searched through its NURBS form with a tolerance of 1e-5, and without that form
  // there is no answer. Other surfaces use their own projectPoint.
  if (auto* spline = dynamic_cast<SplineDef*>(support)) {
    const OdGeNurbSurface* nurbs = spline->evaluableNurbs();
    if (!nurbs) return false;
    result = nurbs->closestPointTo(point, OdGeTol(1e-5, 1e-5));
    return true;
  }
  return support->projectPoint(point, result);
}

bool BlendSupport_cur::supportPoint(const OdGePoint3d& point, double, OdGePoint3d& result) {
  CurveDef* support = curve();
  if (!support) return false;
  // A straight line is evaluated directly, without building a platform curve.
  if (auto* straight = dynamic_cast<StraightDef*>(support)) {
    result = straight->evalPoint(straight->paramOf(point));
    return true;
  }
  // Other curves get a temporary platform curve on every call, over an interval given only a
  // tolerance and so without bounds.
  std::unique_ptr<OdGeCurve3d> geCurve = support->createGeCurve(OdGeInterval(1e-12));
  if (!geCurve) return false;
  result = geCurve->evalPoint(geCurve->paramOf(point));
  return true;
}

// The comparison is exact, unlike the boundary and radius names, which ignore letter case. Both
// names of a kind are accepted at any version.
std::unique_ptr<BlendSupport> createBlendSupport(File* file, const std::string& name) {
  if (name == "blendsupsur" || name == "blend_support_surface")
    return std::make_unique<BlendSupport_sur>(file);
  if (name == "blendsupcur" || name == "blend_support_curve")
    return std::make_unique<BlendSupport_cur>(file);
  if (name == "blendsupzro" || name == "blend_support_zero_curve")
    return std::make_unique<BlendSupport_zro>(file);
  if (name == "blendsupcos" || name == "blend_support_cos_curve")
    return std::make_unique<BlendSupport_cos>(file);
  if (name == "blendsuppnt" || name == "blend_support_point_curve")
    return std::make_unique<BlendSupport_pnt>(file);
  return nullptr;
}

std::unique_ptr<BlendSupport> readBlendSupport(File* file, AUXStreamIn& in) {
  std::string name;
  // Support names are counted strings, not identifiers as for boundaries and radii, so
  // writeBlendSupport must write them the same way.
  in.readCountedString(name);
  std::unique_ptr<BlendSupport> support = createBlendSupport(file, name);
  // An unknown support cannot be skipped either, since its fields have no length in front.
  if (!support) throw ABException(6);
  support->readFields(in);
  return support;
}

void writeBlendSupport(BlendSupport& support, AUXStreamOut& out) {
  // From version 21200 the long name is used, for example "blend_support_curve" in place of
  // "blendsupcur".
  out.writeCountedString(support.supportName(out.version()));
  support.writeFields(out);
}

}  // namespace ACIS
