#pragma once
// Parameter-space curves: the definition ("pcurve": sense, a parameter-space subtype, an
// offset), the empty one ("null_pcurve") and the record ("pcurve") that a coedge refers to,
// which holds its own definition or refers to a pcurve of an intersection-curve record.
#include <cstdint>
#include <memory>
#include <string>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "platform/ge/OdGeNurbCurve2d.h"

namespace ACIS {

class Curve;

class PCurveDef : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  // Sense, the subtype block, the u and v offsets; writing below 105 is ABException 6 (after
  // the sense).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  virtual std::string definitionName(int) const { return "pcurve"; }

  // The subtype's 2D curve, reversed for a reversed sense and moved by the offset; false when
  // the subtype is not a parameter-space curve or has no curve.
  bool toGeNurbs2d(OdGeNurbCurve2d& out) const;
  // Offsets kept beside a reference.
  void readOffsets(AUXStreamIn& in);
  void writeOffsets(AUXStreamOut& out) const;
  OdGeVector2d offset() const { return OdGeVector2d(m_uOffset, m_vOffset); }
  bool reversed() const { return m_sense.value(); }
  SUBTYPE_OBJECT* subtype() const { return m_subtype; }

 private:
  AUXLogicalReverse m_sense;
  SUBTYPE_OBJECT* m_subtype = nullptr;
  double m_uOffset = 0.0, m_vOffset = 0.0;
};

class Null_pcurveDef : public PCurveDef {
 public:
  using PCurveDef::PCurveDef;
  void readFields(AUXStreamIn&) override {}
  void writeFields(AUXStreamOut&) override {}
  std::string definitionName(int) const override { return "null_pcurve"; }
};

// "pcurve" and "null_pcurve" by name (any letter case), read from the stream; ABException 6
// for another name.
std::unique_ptr<PCurveDef> pcurveDefinitionByName(File* file, AUXStreamIn& in);

class PCurve : public ENTITYPatTemplate {
 public:
  explicit PCurve(File* file) : ENTITYPatTemplate(file), m_def(file) {}
  void moveToFile(File* file) override {
    ENTITYPatTemplate::moveToFile(file);
    m_def.moveToFile(file);
  }
  // The kind; for 0 the definition's fields, else the intersection-curve record and (from 105)
  // the offsets; the standard-form integer when the stream is not in standard form.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "pcurve"; }
  void resolvePointers(bool collect) override;

  // Makes the record refer to the first pcurve of an intersection-curve record.
  void referToCurve(Curve* curve, bool reversed);
  // The curve as a platform 2D NURBS curve; false when there is none.
  bool toGeNurbs2d(OdGeNurbCurve2d& out) const;
  int kind() const { return m_kind; }
  PCurveDef& definition() { return m_def; }

 private:
  std::int32_t m_kind = 0;
  PCurveDef m_def;
  AUXPointer m_curve;
  std::int32_t m_standardForm = 1;
};

// Reverses a 2D NURBS curve in place: weights, control points and knots in reverse order, the
// knots negated, so that the interval [a, b] becomes [-b, -a].
void reverseNurbs2d(OdGeNurbCurve2d& curve);

}  // namespace ACIS
