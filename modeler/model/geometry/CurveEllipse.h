#pragma once
// The ellipse curve: centre, normal, major axis (direction times major radius) and the ratio
// of the radii, as a definition ("ellipse", also the base ellipse of cones) and as its record
// ("ellipse-curve"). Its parameter is the eccentric angle over [0, 2π].
#include "modeler/model/geometry/CurveRecord.h"
#include "platform/ge/OdGeEllipArc3d.h"

namespace ACIS {

class EllipseDef : public CurveDef {
 public:
  EllipseDef();
  explicit EllipseDef(const OdGeEllipArc3d& ellipse);

  // Centre, normal, major axis, radius ratio, then the base's range. An ellipse the platform
  // cannot hold (a zero major axis, a normal along it) is kept as read and evaluates at its
  // centre. A model written as read writes the fields read.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "ellipse"; }

  OdGePoint3d evalPoint(double param) const override { return m_ellipse.evalPoint(param); }
  double startParam() const override { return 0.0; }
  double endParam() const override;
  bool isPeriodic() const override { return true; }
  double period() const override;
  double paramOf(const OdGePoint3d& point) const override;
  // The arc over the range (over [0, 2π] when it is unbounded) as a rational quadratic.
  bool toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const override;
  // Built once, over the definition's range or [-π, π], and kept.
  const OdGeNurbCurve3d* cachedNurbs() override;
  // A copy of the ellipse, its angles the range when that is bounded.
  std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval& range) const override;

  const OdGeEllipArc3d& ellipse() const { return m_ellipse; }
  OdGeVector3d majorAxis() const { return m_ellipse.majorAxis(); }
  OdGeVector3d minorAxis() const { return m_ellipse.minorAxis(); }
  OdGeVector3d normal() const { return m_ellipse.normal(); }

 private:
  OdGeEllipArc3d m_ellipse;
  std::unique_ptr<OdGeNurbCurve3d> m_cached;
  // The fields as read, written back as they were (the platform ellipse may be unable to take
  // them: it is then a unit circle at the centre).
  bool m_asRead = false;
  bool m_degenerate = false;
  OdGeVector3d m_readNormal;
  OdGeVector3d m_readMajor;
  double m_readRatio = 1.0;
};

class Ellipse : public Curve {
 public:
  explicit Ellipse(File* file) : Curve(file) {}
  Ellipse(File* file, const OdGeEllipArc3d& ellipse) : Curve(file), m_def(ellipse) {}
  void moveToFile(File* file) override {
    Curve::moveToFile(file);
    m_def.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("ellipse", Curve::typeName(version));
  }
  CurveDef* definition() override { return &m_def; }
  int curveKind() const override { return 1; }
  EllipseDef& ellipse() { return m_def; }

 private:
  EllipseDef m_def;
};

// Reverses an ellipse in place: the minor axis negated and the angles [a, b] made [-b, -a],
// so that it runs through the same points the other way.
void reverseGeEllipse(OdGeEllipArc3d& ellipse);

}  // namespace ACIS
