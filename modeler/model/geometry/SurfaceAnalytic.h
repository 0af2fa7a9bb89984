#pragma once
// The analytic surfaces: plane, cone (with cylinders and elliptic kinds), sphere and torus,
// each as a definition and as its record ("plane-surface", "cone-surface", "sphere-surface",
// "torus-surface"). The definitions keep their fields as read and write them back unchanged;
// the platform surface is built from them.
#include <memory>
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeSphere.h"
#include "platform/ge/OdGeTorus.h"

namespace ACIS {

class PlaneDef : public SurfaceDef {
 public:
  using SurfaceDef::SurfaceDef;
  // Root, normal, from 103 the u direction and the v sense, then the base's ranges.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "plane"; }
  int geSurfaceKind() const override { return 25; }
  std::unique_ptr<OdGeSurface> createGeSurface() override;
  bool projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) override;
  // The bilinear patch over the ranges; false unless both are bounded.
  bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                      const OdGeInterval& vRange) override;

  // The platform plane: origin the root, u axis the u direction, v axis normal × u (negated
  // for a reversed v sense).
  OdGePlane gePlane() const;
  const OdGePoint3d& root() const { return m_root; }
  const OdGeVector3d& normal() const { return m_normal; }
  const OdGeVector3d& uDirection() const { return m_uDirection; }
  bool reverseV() const { return m_reverseV.value(); }
  void set(const OdGePoint3d& root, const OdGeVector3d& normal, const OdGeVector3d& uDirection,
           bool reverseV);

 private:
  // First: it fills the bytes after the base's range flags (a plane record falls one allocator
  // size lower).
  AUXLogicalVDir m_reverseV;
  OdGePoint3d m_root;
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  OdGeVector3d m_uDirection{1.0, 0.0, 0.0};
};

class ConeDef : public SurfaceDef {
 public:
  using SurfaceDef::SurfaceDef;
  // The base ellipse (centre, normal, major axis, ratio, from 106 its range), sine and cosine
  // of the half angle, from 400 the u scale, from 103 the sense, then the base's ranges.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "cone"; }
  // 25 flat, 30 / 74 cylinder, 32 / 73 cone (circular / elliptic base).
  int geSurfaceKind() const override;
  std::unique_ptr<OdGeSurface> createGeSurface() override;
  bool projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) override;
  // A flat cone gives its bilinear patch over both ranges; the others the ruled surface
  // between the sections at the ends of the u range (bounded, else false), a circular cone's
  // range stopping at its apex; v runs round the section from −π to π.
  bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                      const OdGeInterval& vRange) override;

  // The platform surface, built once and kept.
  const OdGeSurface& platformSurface();
  // The axis as stored (the base ellipse's normal).
  const OdGeVector3d& axis() const { return m_normal; }
  double sine() const { return m_sine; }
  double cosine() const { return m_cosine; }
  double uScale() const { return m_uScale; }
  bool reversed() const { return m_sense.value(); }
  bool isCircular() const;

 private:
  // The ruled form of a cone or cylinder over a bounded u range; the platform's error when a
  // section cannot be made.
  bool ruledNurbs(OdGeNurbSurface& out, const OdGeInterval& uRange);

  OdGePoint3d m_centre;
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  OdGeVector3d m_major{1.0, 0.0, 0.0};
  double m_ratio = 1.0;
  OdGeInterval m_ellipseRange{1e-12};
  double m_sine = 0.0;
  double m_cosine = 1.0;
  double m_uScale = 1.0;
  AUXLogicalReverse m_sense;
  std::unique_ptr<OdGeSurface> m_platform;
};

class SphereDef : public SurfaceDef {
 public:
  using SurfaceDef::SurfaceDef;
  // Centre, radius (negative: the normal points inward), from 103 the reference and pole
  // directions and the v sense, then the base's ranges.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "sphere"; }
  int geSurfaceKind() const override { return 29; }
  std::unique_ptr<OdGeSurface> createGeSurface() override;
  // Radial projection; false at the centre.
  bool projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) override;
  // The meridian half circle (u, from the south pole to the north) revolved once round the
  // pole axis (v, from −π to π); the ranges are not used.
  bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                      const OdGeInterval& vRange) override;
  const OdGeSphere& sphere() const { return m_sphere; }
  double signedRadius() const { return m_radius; }

 private:
  void buildSphere(bool withAxes);

  OdGePoint3d m_centre;
  double m_radius = 1.0;
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  OdGeVector3d m_pole{0.0, 0.0, 1.0};
  AUXLogicalVDir m_reverseV;
  OdGeSphere m_sphere;
};

class TorusDef : public SurfaceDef {
 public:
  using SurfaceDef::SurfaceDef;
  // Centre, axis, major and minor radius, from 103 the reference direction and the v sense,
  // then the base's ranges. The tube range is cut for lemon and apple shapes.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "torus"; }
  int geSurfaceKind() const override { return 31; }
  std::unique_ptr<OdGeSurface> createGeSurface() override;
  // Onto the nearest tube circle; false on the axis or on the tube's centre line.
  bool projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) override;
  // The tube circle over the tube range (u) revolved once round the axis (v, from −π to π);
  // the ranges are not used.
  bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                      const OdGeInterval& vRange) override;
  const OdGeTorus& torus() const { return m_torus; }

 private:
  OdGePoint3d m_centre;
  OdGeVector3d m_axis{0.0, 0.0, 1.0};
  double m_major = 2.0;
  double m_minor = 1.0;
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  AUXLogicalVDir m_reverseV;
  OdGeTorus m_torus;
};

// The records: the surface head, then the definition's fields. A record's own word in its type
// name is its definition's name (not a text pointer kept in every record).
template <class Def>
class AnalyticSurface : public Surface {
 public:
  explicit AnalyticSurface(File* file) : Surface(file) {}
  void moveToFile(File* file) override {
    Surface::moveToFile(file);
    m_def.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override {
    Surface::readFields(in);
    m_def.readFields(in);
  }
  void writeFields(AUXStreamOut& out) override {
    Surface::writeFields(out);
    m_def.writeFields(out);
  }
  std::string typeName(int version) const override {
    return composeTypeName(m_def.definitionName(version), Surface::typeName(version));
  }
  SurfaceDef* definition() override { return &m_def; }
  Def& def() { return m_def; }

 private:
  Def m_def;
};

class Plane : public AnalyticSurface<PlaneDef> {
 public:
  explicit Plane(File* file) : AnalyticSurface(file) {}
};
class Cone : public AnalyticSurface<ConeDef> {
 public:
  explicit Cone(File* file) : AnalyticSurface(file) {}
};
class Sphere : public AnalyticSurface<SphereDef> {
 public:
  explicit Sphere(File* file) : AnalyticSurface(file) {}
};
class Torus : public AnalyticSurface<TorusDef> {
 public:
  explicit Torus(File* file) : AnalyticSurface(file) {}
};

}  // namespace ACIS
