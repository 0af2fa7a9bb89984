#pragma once
// The small data items blend surfaces are described by: the geometry along a vertex blend's
// boundary, the supports a blend rolls on, its cross-section and its radius. Each is read and
// written inside its surface's fields and chosen by a name from its own table; they are kept
// and written back, and the supports also answer the nearest point of what they stand for.
#include <memory>
#include <string>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {

// --- boundary geometry -------------------------------------------------------------------

class BdyGeom : public BASE_OBJECT {
 public:
  // The name this definition is written and found under in its creator table.
  virtual std::string definitionName(int version) const = 0;
  using BASE_OBJECT::BASE_OBJECT;
  // Except in version 105: the cross logical, a vector and two smooth logicals; then a double.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

 private:
  double m_value = 0.0;
  AUXLogicalCross m_cross;
  OdGeVector3d m_vector;
  AUXLogicalSmooth m_firstSmooth, m_secondSmooth;
};

class BdyGeom_Plane : public BdyGeom {
 public:
  using BdyGeom::BdyGeom;
  void moveToFile(File* file) override {
    BdyGeom::moveToFile(file);
    moveHeldToFile(m_curve, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int version) const override { return version >= 200 ? "plane" : "1"; }

 private:
  OdGeVector3d m_normal;
  double m_first = 0.0, m_second = 0.0;
  std::unique_ptr<CurveDef> m_curve;
};

class BdyGeom_Circle : public BdyGeom {
 public:
  using BdyGeom::BdyGeom;
  void moveToFile(File* file) override {
    BdyGeom::moveToFile(file);
    moveHeldToFile(m_curve, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int version) const override { return version >= 200 ? "circle" : "2"; }

 private:
  std::unique_ptr<CurveDef> m_curve;
  Enum::SfType m_surfaceType;
  OdGePoint3d m_torusCentre;
  BS2_Curve m_pipeCurve;
  AUXLogicalReverse m_pipeReversed;
  double m_pipeValue = 0.0;
  OdGeVector3d m_firstTwist, m_secondTwist;
  std::int32_t m_legacyType = 0;
  std::int32_t m_legacyFlag = 0, m_legacyLast = 0;
  OdGePoint3d m_legacyPoint;
  double m_first = 0.0, m_second = 0.0;
  AUXLogicalReverse m_reversed;
};

class BdyGeom_PCurve : public BdyGeom {
 public:
  using BdyGeom::BdyGeom;
  void moveToFile(File* file) override {
    BdyGeom::moveToFile(file);
    moveHeldToFile(m_surface, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int version) const override { return version >= 200 ? "pcurve" : "0"; }

 private:
  std::unique_ptr<SurfaceDef> m_surface;
  BS2_Curve m_pcurve;
  AUXLogicalReverse m_reversed;
  double m_value = 0.0;
};

class BdyGeom_DegPoint : public BdyGeom {
 public:
  using BdyGeom::BdyGeom;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int version) const override { return version >= 200 ? "deg" : "3"; }

 private:
  OdGeVector3d m_vectors[3];
};

// A new boundary of the kind an identifier names ("circle"/"2", "plane"/"1", "pcurve"/"0",
// "deg"/"3", any letter case), read from the stream; ABException 6 for another name.
std::unique_ptr<BdyGeom> readBdyGeom(File* file, AUXStreamIn& in);
std::unique_ptr<BdyGeom> createBdyGeom(File* file, const std::string& name);
// The boundary's identifier for the stream's version, then its fields.
void writeBdyGeom(BdyGeom& boundary, AUXStreamOut& out);

// --- radius ------------------------------------------------------------------------------

class Var_Radius : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  // The calibrated logical and two doubles.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  virtual std::string definitionName(int) const { return "var_radius"; }
  // False for a version that has no form for this radius.
  virtual bool writableAt(int) const { return true; }

 protected:
  void readCommon(AUXStreamIn& in);
  void writeCommon(AUXStreamOut& out) const;

 private:
  AUXLogicalCalibrated m_calibrated;
  double m_first = 0.0, m_second = 0.0;
};

class Var_rad_two_ends : public Var_Radius {
 public:
  using Var_Radius::Var_Radius;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "two_ends"; }
  double startRadius() const { return m_start; }
  double endRadius() const { return m_end; }

 private:
  double m_start = 0.0, m_end = 0.0;
};

class Var_rad_rot_ellipse : public Var_Radius {
 public:
  using Var_Radius::Var_Radius;
  // The common fields only from version 200.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "elliptical"; }

 private:
  double m_values[6] = {};
  AUXLogicalSide m_side{true};
};

class Var_rad_fixed_width : public Var_Radius {
 public:
  using Var_Radius::Var_Radius;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "fixed_width"; }

 private:
  double m_width = 0.0;
};

class Var_rad_functional : public Var_Radius {
 public:
  using Var_Radius::Var_Radius;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "functional"; }

 private:
  BS2_Curve m_function;
};

class Var_rad_edge_offset : public Var_Radius {
 public:
  using Var_Radius::Var_Radius;
  void readFields(AUXStreamIn& in) override;
  // ABException 10 below version 20800, which has no such radius.
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "edge_offset"; }
  bool writableAt(int version) const override { return version >= 20800; }

 private:
  double m_offset = 0.0;
};

// A new radius of the kind an identifier names (any letter case), read from the stream;
// ABException 6 for another name.
std::unique_ptr<Var_Radius> readVarRadius(File* file, AUXStreamIn& in);
std::unique_ptr<Var_Radius> createVarRadius(File* file, const std::string& name);
void writeVarRadius(Var_Radius& radius, AUXStreamOut& out);

// --- cross-section -----------------------------------------------------------------------

class Var_Cross_Section : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  void moveToFile(File* file) override {
    BASE_OBJECT::moveToFile(file);
    moveHeldToFile(m_radius, file);
  }
  // The form; two thumbweights for "thumbweights"; the radius logical and a radius for
  // "rounded_chamfer".
  void readFields(AUXStreamIn& in) override;
  // ABException 2 for a form that has no written form (or "rotated_ellipse" below 200).
  void writeFields(AUXStreamOut& out) override;
  int form() const { return m_form.value(); }
  const Var_Radius* radius() const { return m_radius.get(); }

 private:
  Enum::Cross_Section_Form m_form;
  double m_firstWeight = 0.0, m_secondWeight = 0.0;
  AUXLogicalRadius m_hasRadius{true};
  std::unique_ptr<Var_Radius> m_radius;
};

// --- supports ----------------------------------------------------------------------------

class BlendSupport : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  void moveToFile(File* file) override {
    BASE_OBJECT::moveToFile(file);
    moveHeldToFile(m_surface, file);
    moveHeldToFile(m_curve, file);
  }
  // The surface definition, the curve definition, a 2D B-spline and a position; from 21200 a
  // second 2D B-spline, a flag, five doubles when it is not 0, and a third 2D B-spline.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  virtual std::string supportName(int version) const = 0;

  // The point of what the support stands for nearest to the point; false when it answers none.
  virtual bool supportPoint(const OdGePoint3d& point, double, OdGePoint3d& result);

  SurfaceDef* surface() const { return m_surface.get(); }
  CurveDef* curve() const { return m_curve.get(); }
  // The distance a blend keeps from the support: set by the blend from its offset, not data.
  double radius() const { return m_radius; }
  void setRadius(double radius) { m_radius = radius; }

 private:
  std::unique_ptr<SurfaceDef> m_surface;
  std::unique_ptr<CurveDef> m_curve;
  BS2_Curve m_firstPCurve, m_secondPCurve, m_thirdPCurve;
  OdGePoint3d m_position;
  std::int32_t m_flag = 0;
  double m_values[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
  double m_radius = 0.0;
};

// On a surface: its nearest point.
class BlendSupport_sur : public BlendSupport {
 public:
  using BlendSupport::BlendSupport;
  std::string supportName(int version) const override {
    return version >= 21200 ? "blend_support_surface" : "blendsupsur";
  }
  bool supportPoint(const OdGePoint3d& point, double, OdGePoint3d& result) override;
};

// On a curve: the curve's point at the parameter of the point.
class BlendSupport_cur : public BlendSupport {
 public:
  using BlendSupport::BlendSupport;
  std::string supportName(int version) const override {
    return version >= 21200 ? "blend_support_curve" : "blendsupcur";
  }
  bool supportPoint(const OdGePoint3d& point, double, OdGePoint3d& result) override;
};

class BlendSupport_zro : public BlendSupport {
 public:
  using BlendSupport::BlendSupport;
  std::string supportName(int version) const override {
    return version >= 21200 ? "blend_support_zero_curve" : "blendsupzro";
  }
};

class BlendSupport_cos : public BlendSupport {
 public:
  using BlendSupport::BlendSupport;
  std::string supportName(int version) const override {
    return version >= 21200 ? "blend_support_cos_curve" : "blendsupcos";
  }
};

class BlendSupport_pnt : public BlendSupport {
 public:
  using BlendSupport::BlendSupport;
  std::string supportName(int version) const override {
    return version >= 21200 ? "blend_support_point_curve" : "blendsuppnt";
  }
};

// A new support of the kind a counted string names (exactly, either name of a kind), read
// from the stream; ABException 6 for another name.
std::unique_ptr<BlendSupport> readBlendSupport(File* file, AUXStreamIn& in);
std::unique_ptr<BlendSupport> createBlendSupport(File* file, const std::string& name);
// The support's name for the stream's version (a counted string), then its fields.
void writeBlendSupport(BlendSupport& support, AUXStreamOut& out);

}  // namespace ACIS
