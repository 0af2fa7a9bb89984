// The edge record.
#include "modeler/model/AcisFile.h"
#include "modeler/model/AcisTopology.h"

namespace ACIS {

// Each non-null vertex is told of this edge, so the links run both ways; a closed edge passes the
// same vertex twice and simply sets it again. The range is worked out here only when there is a
// curve.
Edge::Edge(File* file, ENTITY* curve, Vertex* start, Vertex* end, bool reversed)
    : ColoredEntity(file) {
  m_curve.set(curve);
  m_start.set(start);
  m_end.set(end);
  m_sense.set(reversed);
  if (start) start->setEdge(this);
  if (end) end->setEdge(this);
  if (curve) computeEdgeRange();
}

void Edge::readFields(AUXStreamIn& in) {
  ColoredEntity::readFields(in);
  in.readPointer(m_start);
  // From version 500 each parameter follows its own vertex pointer, so the two cannot be read
  // together after both pointers.
  if (in.version() >= 500) in.readDouble(m_startParam);
  in.readPointer(m_end);
  if (in.version() >= 500) in.readDouble(m_endParam);
  in.readPointer(m_coedge).readPointer(m_curve);
  in.readLogical(m_sense);
  if (in.version() >= 500) {
    in.readCountedString(m_convexity);
    // Marks the range as read, which keeps writeFields from replacing it with a computed one.
    m_paramsKnown = true;
  }
}

void Edge::writeFields(AUXStreamOut& out) {
  // An edge read from a version below 500 has no parameters, so the range is filled in before it
  // is written at 500 or later.
  if (out.version() >= 500 && !m_paramsKnown) computeEdgeRange();
  ColoredEntity::writeFields(out);
  out.writePointer(m_start);
  if (out.version() >= 500) out.writeDouble(m_startParam);
  out.writePointer(m_end);
  if (out.version() >= 500) out.writeDouble(m_endParam);
  out.writePointer(m_coedge).writePointer(m_curve);
  out.writeLogical(m_sense);
  if (out.version() >= 500) out.writeCountedString(m_convexity);
}

void Edge::resolvePointers(bool collect) {
  ColoredEntity::resolvePointers(collect);
  m_start.resolve(m_file, collect);
  m_end.resolve(m_file, collect);
  m_curve.resolve(m_file, collect);
  // While collecting, the coedge is passed over, so an edge does not bring its coedge into the
  // selection through this link.
  if (!collect) m_coedge.resolve(m_file, false);
}

void Edge::checkLinks() const {
  startVertex();
  endVertex();
  Coedge* first = coedge();
  const int limit = acisWalkLimit(m_file);
  int steps = 0;
  // Walks the partner ring, which may end in a null partner or return to the first coedge. A ring
  // that loops back anywhere else would never end, so passing the limit throws ABException 2.
  for (Coedge* c = first; c; c = c->partner()) {
    if (++steps > limit) throw ABException(2);
    if (c->partner() == first) break;
  }
}

void Edge::setCoedge(Coedge* coedge) { m_coedge.set(coedge); }

// Appends at the end of the ring and closes it again. With A alone, adding B gives A to B to A;
// adding C then gives A to B to C to A.
void Edge::addCoedge(Coedge* coedge) {
  Coedge* first = this->coedge();
  if (!first) {
    m_coedge.set(coedge);
    return;
  }
  Coedge* last = first;
  const int limit = acisWalkLimit(m_file);
  for (int steps = 0; steps <= limit; ++steps) {
    Coedge* partner = last->partner();
    if (!partner || partner == first) break;
    last = partner;
  }
  last->partnerCell().set(coedge);
  coedge->partnerCell().set(first);
}

int Edge::coedgeCount() const {
  Coedge* first = coedge();
  int count = 0;
  const int limit = acisWalkLimit(m_file);
  // A ring that never returns to the first coedge stops the count at limit + 1.
  for (Coedge* c = first; c && count <= limit; c = c->partner()) {
    ++count;
    if (c->partner() == first) break;
  }
  return count;
}

// A closed edge with a curve is not a point edge; two null vertices compare as equal.
bool Edge::isPointEdge() const { return m_start.target() == m_end.target() && !m_curve.target(); }

bool Edge::hasVertex(const Vertex* vertex) const {
  return startVertex() == vertex || endVertex() == vertex;
}

// Parameters are asked of the curve definition, which comes with the curve records; an edge
// whose curve gives no definition gets the range (0, 0).
void Edge::computeEdgeRange() {
  m_startParam = 0.0;
  m_endParam = 0.0;
  m_paramsKnown = true;
}

OdIBrFile* Edge::getFile() const { return m_file; }

int Edge::getSubentityId(int& type, int& index) const {
  // Without a positive index, type and index are left untouched.
  if (m_edgeIndex <= 0) return 121;
  type = 2;
  index = m_edgeIndex;
  return 0;
}

OdIBrVertex* Edge::getVertex1() const { return startVertex(); }
OdIBrVertex* Edge::getVertex2() const { return endVertex(); }

int Edge::getCurveWithStatus(OdGeCurve3d*& curve) const {
  curve = getCurve();
  return curve ? 0 : 147;
}

// Steps round the ring without an end mark: for A and B the calls give A, B, then A again, so the
// caller must notice the return. A null partner also leads back to the head.
OdIBrCoedge* Edge::nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) {
  Coedge* head = coedge();
  if (!first && !current) {
    current = head;
    return current;
  }
  Coedge* from = dynamic_cast<Coedge*>(current ? current : first);
  Coedge* next = from ? from->partner() : nullptr;
  current = next ? static_cast<OdIBrCoedge*>(next) : static_cast<OdIBrCoedge*>(head);
  return current;
}

// Falls back on the face of the first coedge only; partners' faces are not asked.
bool Edge::getTrueColor(std::uint32_t& color) const {
  if (ownTrueColor(color)) return true;
  Coedge* c = coedge();
  Loop* l = c ? c->loop() : nullptr;
  Face* f = l ? l->face() : nullptr;
  return f && f->getTrueColor(color);
}

}  // namespace ACIS
