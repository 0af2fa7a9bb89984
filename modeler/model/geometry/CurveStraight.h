#pragma once
// The straight curve: an infinite line given by its point at parameter 0 and its step per
// unit of parameter (not normalised), as a definition ("straight") and as its record
// ("straight-curve").
#include "modeler/model/geometry/CurveRecord.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace ACIS {

class StraightDef : public CurveDef {
 public:
  StraightDef() = default;
  StraightDef(const OdGePoint3d& root, const OdGeVector3d& direction)
      : m_root(root), m_direction(direction) {}

  // Root point, direction, then the base's range.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "straight"; }

  OdGePoint3d evalPoint(double param) const override { return m_root + m_direction * param; }
  // The ends of the range where it is bounded, else minus and plus infinity.
  double startParam() const override;
  double endParam() const override;
  bool isPeriodic() const override { return false; }
  double period() const override { return 0.0; }
  double paramOf(const OdGePoint3d& point) const override;
  bool toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const override;
  // ABException 5: a straight keeps no NURBS curve.
  const OdGeNurbCurve3d* cachedNurbs() override;
  // A line segment from the root along the direction (0 at the root, 1 one step on), its
  // interval the range when that is bounded.
  std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval& range) const override;

  const OdGePoint3d& root() const { return m_root; }
  const OdGeVector3d& direction() const { return m_direction; }

 private:
  OdGeLineSeg3d workLine() const { return OdGeLineSeg3d(m_root, m_direction); }

  OdGePoint3d m_root;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

class Straight : public Curve {
 public:
  explicit Straight(File* file) : Curve(file) {}
  Straight(File* file, const OdGePoint3d& root, const OdGeVector3d& direction)
      : Curve(file), m_def(root, direction) {}
  void moveToFile(File* file) override {
    Curve::moveToFile(file);
    m_def.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("straight", Curve::typeName(version));
  }
  CurveDef* definition() override { return &m_def; }
  int curveKind() const override { return 0; }
  StraightDef& straight() { return m_def; }

 private:
  StraightDef m_def;
};

// Reverses a line segment in place: the same points, run the other way (the interval [a, b]
// becomes [-b, -a]).
void reverseGeLine(OdGeLineSeg3d& line);

}  // namespace ACIS
