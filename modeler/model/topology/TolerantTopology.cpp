#include "modeler/model/topology/TolerantTopology.h"

namespace ACIS {

void Tedge::readFields(AUXStreamIn& in) {
  Edge::readFields(in);
  in.readDouble(m_tolerance);
  if (in.version() >= 21500) {
    std::int32_t dropped = 0;
    in.readInteger(dropped);
  }
}

void Tedge::writeFields(AUXStreamOut& out) {
  Edge::writeFields(out);
  out.writeDouble(m_tolerance);
  if (out.version() >= 21500) out.writeInteger(21301);
}

Tcoedge::Tcoedge(File* file) : Coedge(file), m_ownCurve(std::make_unique<Null_curveDef>()) {}

Tcoedge::Tcoedge(File* file, Edge* edge, bool reversed, double startParam, double endParam)
    : Coedge(file, edge, reversed),
      m_startParam(startParam),
      m_endParam(endParam),
      m_ownCurve(std::make_unique<Null_curveDef>()) {}

void Tcoedge::moveToFile(File* file) {
  Coedge::moveToFile(file);
  moveHeldToFile(m_ownCurve, file);
}

void Tcoedge::readFields(AUXStreamIn& in) {
  m_startParam = m_endParam = 0.0;
  m_ownCurveFlag = 0;
  m_curve = AUXPointer();
  m_ownCurve.reset();
  Coedge::readFields(in);
  in.readDouble(m_startParam).readDouble(m_endParam);
  if (in.version() >= 21200) in.readPointer(m_curve);
  if (in.version() >= 21800) {
    in.readInteger(m_ownCurveFlag);
    if (m_ownCurveFlag != 0 || in.binary()) m_ownCurve = curveDefinitionByName(file(), in);
  }
  if (!m_ownCurve) m_ownCurve = std::make_unique<Null_curveDef>();
}

void Tcoedge::writeFields(AUXStreamOut& out) {
  Coedge::writeFields(out);
  out.writeDouble(m_startParam).writeDouble(m_endParam);
  if (out.version() >= 21200) out.writePointer(m_curve, file());
  if (out.version() >= 21800) {
    out.writeInteger(m_ownCurveFlag);
    if (m_ownCurveFlag != 0 || out.binary()) {
      out.writeIdentifier(m_ownCurve->definitionName(out.version()));
      m_ownCurve->writeFields(out);
    }
  }
}

void Tcoedge::resolvePointers(bool collect) {
  Coedge::resolvePointers(collect);
  m_curve.resolve(file(), collect);
}

void Tvertex::readFields(AUXStreamIn& in) {
  Vertex::readFields(in);
  in.readDouble(m_tolerance[0]);
  if (in.version() >= 21500) {
    in.readDouble(m_tolerance[1]).readDouble(m_tolerance[2]);
  } else {
    m_tolerance[1] = m_tolerance[2] = m_tolerance[0];
  }
}

void Tvertex::writeFields(AUXStreamOut& out) {
  Vertex::writeFields(out);
  out.writeDouble(m_tolerance[0]);
  if (out.version() >= 21500) out.writeDouble(m_tolerance[1]).writeDouble(m_tolerance[2]);
}

}  // namespace ACIS
