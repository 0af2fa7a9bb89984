#pragma once
// Curve records and curve definitions. A curve record ("...-curve") holds one curve
// definition: the geometry that evaluates, turns into a platform NURBS curve, or gives the
// B-rep drawing its Ge curve. The concrete kinds are the straight and the ellipse
// (CurveStraight.h, CurveEllipse.h); other kinds read as this base with their tokens kept.
#include <cstdint>
#include <memory>
#include <string>
#include "modeler/model/geometry/PackedRange.h"
#include "modeler/model/records/AcisEntity.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

class CurveDef;

class Curve : public ENTITYPatTemplate {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  // The common head, then one integer when the stream is not in standard form.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "curve"; }
  RecordFamily recordFamily() const override { return RecordFamily::kCurve; }

  // The embedded definition; none for a curve record of a kind this model does not know.
  virtual CurveDef* definition() { return nullptr; }
  const CurveDef* definition() const { return const_cast<Curve*>(this)->definition(); }
  // 0 straight, 1 ellipse, 2 interpolated curve; -1 for a kind this model does not know.
  virtual int curveKind() const { return -1; }
  std::int32_t extraInteger() const { return m_ownWord; }

 private:
};

// A curve definition keeps no model file: a record embeds it, and what is read and written
// through it names the model by the stream (AUXStreamOut::writesAsRead). A kind that holds
// subtypes of its model keeps the file itself.
class CurveDef : public MODEL_OBJECT {
 public:
  CurveDef() = default;
  void moveToFile(File*) override {}
  // The name this definition is written and found under in its creator table. Each kind of
  // definition declares it itself, not through a shared interface base: a second base would
  // give every definition, so every curve and surface record, a second table pointer.
  virtual std::string definitionName(int version) const = 0;

  // The parameter range, from version 106.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

  OdGePoint3d startPoint() const { return evalPoint(startParam()); }
  OdGePoint3d endPoint() const { return evalPoint(endParam()); }
  virtual OdGePoint3d evalPoint(double param) const = 0;
  virtual double startParam() const = 0;
  virtual double endParam() const = 0;
  virtual bool isPeriodic() const = 0;
  virtual double period() const = 0;
  virtual double paramOf(const OdGePoint3d& point) const = 0;
  // The definition as a platform NURBS curve, cut to the range when it is bounded.
  virtual bool toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const = 0;
  // The definition's own NURBS curve, or none.
  virtual const OdGeNurbCurve3d* cachedNurbs() = 0;
  // A new Ge curve cut to the range when it is bounded, or none.
  virtual std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval& range) const = 0;

  void setParameterRange(const OdGeInterval& range) {
    packRange(range, m_rangeLower, m_rangeUpper, m_rangeFlags, 0);
  }
  OdGeInterval parameterRange() const {
    return unpackRange(m_rangeLower, m_rangeUpper, m_rangeFlags, 0);
  }

 private:
  // The range packed (PackedRange.h), its flags last: a straight record falls one allocator
  // size lower.
  double m_rangeLower = 0.0, m_rangeUpper = 0.0;
  std::uint8_t m_rangeFlags = 0;
};

// A curve definition without data ("null_curve").
class Null_curveDef : public CurveDef {
 public:
  using CurveDef::CurveDef;
  void readFields(AUXStreamIn&) override {}
  void writeFields(AUXStreamOut&) override {}
  std::string definitionName(int) const override { return "null_curve"; }
  OdGePoint3d evalPoint(double) const override { return OdGePoint3d(); }
  double startParam() const override { return 0.0; }
  double endParam() const override { return 1.0; }
  bool isPeriodic() const override { return true; }
  double period() const override { return 1.0; }
  double paramOf(const OdGePoint3d&) const override;  // ABException 6
  bool toNurbs(OdGeNurbCurve3d&, const OdGeInterval&) const override { return false; }
  const OdGeNurbCurve3d* cachedNurbs() override { return nullptr; }
  std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval&) const override { return nullptr; }
};

// Reads a curve definition that stands alone in the data: its name (any letter case), then
// its fields. ABException 6 for a name without a definition kind here.
std::unique_ptr<CurveDef> curveDefinitionByName(File* file, AUXStreamIn& in);
// A new definition of the named kind for the file; none for an unknown name.
std::unique_ptr<CurveDef> createCurveDefinition(File* file, const std::string& name);

// A curve record for a Ge curve: an ellipse record for a circular or elliptic arc, a straight
// record for a line segment, an intersection-curve record on an exact curve for a NURBS curve.
// ABException 2 for any other kind of curve.
Curve* makeCurveRecord(File* file, const OdGeCurve3d& curve);
// The same, under the name the topology builders use.
inline Curve* acisNewCurveRecord(File* file, const OdGeCurve3d& curve) {
  return makeCurveRecord(file, curve);
}

}  // namespace ACIS
