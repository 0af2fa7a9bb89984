#pragma once
// Tolerant edges, coedges and vertices ("tedge-edge", "tcoedge-coedge", "tvertex-vertex"):
// topology whose pieces meet only within a tolerance. The drawing sees ordinary edges,
// coedges and vertices; the extra fields are kept so that the model is written back unchanged.
#include <memory>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {

class Tedge : public Edge {
 public:
  using Edge::Edge;
  Tedge(File* file, ENTITY* curve, Vertex* start, Vertex* end, bool reversed, double tolerance)
      : Edge(file, curve, start, end, reversed), m_tolerance(tolerance) {}
  // The edge fields, the tolerance and, from version 21500, an integer (read and dropped,
  // written as 21301).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("tedge", Edge::typeName(version));
  }
  double tolerance() const { return m_tolerance; }

 private:
  double m_tolerance = 0.0;
};

class Tcoedge : public Coedge {
 public:
  explicit Tcoedge(File* file);
  Tcoedge(File* file, Edge* edge, bool reversed, double startParam, double endParam);
  void moveToFile(File* file) override;
  // The coedge fields, the parameter range, from 21200 the curve reference, from 21800 the
  // own-curve flag and, when it is set or the data is SAB, the own curve definition.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("tcoedge", Coedge::typeName(version));
  }
  void resolvePointers(bool collect) override;

  double startParam() const { return m_startParam; }
  double endParam() const { return m_endParam; }
  ENTITY* curveRecord() const { return m_curve.target(file()); }
  std::int32_t ownCurveFlag() const { return m_ownCurveFlag; }
  // Never none: a null curve definition stands in when no curve was read.
  CurveDef& ownCurve() { return *m_ownCurve; }

 private:
  double m_startParam = 0.0;
  double m_endParam = 0.0;
  AUXPointer m_curve;
  std::int32_t m_ownCurveFlag = 0;
  std::unique_ptr<CurveDef> m_ownCurve;
};

class Tvertex : public Vertex {
 public:
  using Vertex::Vertex;
  // The vertex fields, the tolerance and, from version 21500, two further values (equal to
  // the tolerance below).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("tvertex", Vertex::typeName(version));
  }
  double tolerance() const { return m_tolerance[0]; }
  double toleranceValue(int index) const { return m_tolerance[index]; }

 private:
  double m_tolerance[3] = {0.0, 0.0, 0.0};
};

}  // namespace ACIS
