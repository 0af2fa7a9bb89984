// Vertex, point and wire records.
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {

// Reads and writes the point, vertex and wire records and answers the B-rep access queries about a
// vertex. Each pair of read and write methods handles the same fields in the same order under the
// same version or form tests, so a change to one side needs the same change in the other. Links
// are read first, and resolvePointers and checkLinks then work on them. A vertex has no
// coordinates of its own but takes them from its point record. Its link names a single edge, so
// the queries for its edges and loops search the file's whole record table.
void Point::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPosition(m_position);
  if (!in.standardForm()) in.readInteger(m_ownWord);
}

void Point::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePosition(m_position);
  if (!out.standardForm()) out.writeInteger(m_ownWord);
}

void Vertex::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_edge);
  // Streams before 21200 carry no end number, so the vertex then gets 2, "not said".
  std::int32_t endIndex = 2;
  if (in.version() >= 21200) in.readInteger(endIndex);
  setEndIndex(endIndex);
  in.readPointer(m_point);
}

// The flags' code: 0 for 2 (what a new vertex says), 1 and 2 for 0 and 1, 3 for another number.
std::int32_t Vertex::endIndex() const {
  const int code = int(m_edge.spareFlag(0)) | int(m_edge.spareFlag(1)) << 1;
  return code == 3 ? unlistedNumber() : code == 0 ? 2 : code - 1;
}

// For example, 1 becomes code 2 (first flag clear, second set), while 5 becomes code 3 and is
// itself stored through setUnlistedNumber.
void Vertex::setEndIndex(std::int32_t index) {
  const int code = index == 2 ? 0 : index == 0 || index == 1 ? index + 1 : 3;
  m_edge.setSpareFlag(0, code & 1);
  m_edge.setSpareFlag(1, code & 2);
  if (code == 3) setUnlistedNumber(index);
}

// The start is tested first, so a vertex at both ends of a closed edge gives 0.
std::int32_t Vertex::computedEndIndex() const {
  Edge* e = m_edge.asIf<Edge>(file());
  if (!e) return 2;
  if (e->startVertex() == this) return 0;
  if (e->endVertex() == this) return 1;
  return 2;
}

void Vertex::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_edge, file());
  if (out.version() >= 21200) {
    Edge* e = m_edge.resolved() ? m_edge.asIf<Edge>(file()) : nullptr;
    const std::int32_t kept = endIndex();
    // The kept number is tested before any new one is worked out, so a closed edge's vertex read
    // as 1 stays 1. A number other than 1 or 2 passes if the vertex is the edge's start.
    bool accepted = kept == 2;
    if (!accepted && e) accepted = kept == 1 ? e->endVertex() == this : e->startVertex() == this;
    // This changes the record itself, not just the output. With an unresolved edge link there is
    // nothing to judge by, and the number goes out as kept.
    if (!accepted && m_edge.resolved()) setEndIndex(computedEndIndex());
    out.writeInteger(endIndex());
  }
  out.writePointer(m_point, file());
}

void Vertex::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  if (!collect) m_edge.resolve(file(), false);
  m_point.resolve(file(), collect);
}

void Vertex::checkLinks() const {
  // The results are dropped: the typed lookups are made for their check of the referenced record's
  // kind.
  edge();
  point();
}

void Vertex::setEdge(Edge* edge) { m_edge.set(edge); }

void Vertex::setPoint(Point* point) { m_point.set(point); }

OdGePoint3d Vertex::position() const {
  Point* p = point();
  if (!p) throw ABException(2);
  return p->position();
}

OdIBrFile* Vertex::getFile() const { return file(); }

int Vertex::getSubentityId(int& type, int& index) const {
  // Without a positive list number, type and index are left untouched.
  if (listIndex() <= 0) return 121;
  type = 3;
  index = listIndex();
  return 0;
}

OdGePoint3d& Vertex::getPoint(OdGePoint3d& point) const {
  point = position();
  return point;
}

namespace {

// The walk over the record table that the vertex's edge and loop queries share: from the
// record after the current one, wrapping once, to the next record of kind T that `touches`
// accepts.
template <class T, class I, class Touches>
I* vertexScan(const File* file, I* first, I*& current, Touches touches) {
  ENTITY* from = dynamic_cast<ENTITY*>(current ? current : first);
  const int count = file ? file->recordCount() : 0;
  const int startIndex = from ? from->index() : -1;
  int i = startIndex;
  for (int steps = 0; steps <= count; ++steps) {
    ++i;
    if (i >= count || !file->recordAt(i)) {
      // With neither current nor first, the scan began at record 0, so reaching the end means
      // there is no match.
      if (!from) {
        current = nullptr;
        return nullptr;
      }
      i = 0;
    }
    // Back at the start or at first, the round is over and current becomes first, which tells the
    // caller to stop. With matches at records 3 and 7 of 10, successive calls give 3, 7, then 3
    // again.
    if (i == startIndex || (first && file->recordAt(i) == dynamic_cast<ENTITY*>(first))) break;
    if (T* record = dynamic_cast<T*>(file->recordAt(i)); record && touches(record)) {
      current = record;
      return current;
    }
  }
  current = first;
  return current;
}

}  // namespace

OdIBrEdge* Vertex::nextEdge(OdIBrEdge* first, OdIBrEdge*& current) {
  return vertexScan<Edge>(file(), first, current, [this](Edge* e) { return e->hasVertex(this); });
}

OdIBrLoop* Vertex::nextLoop(OdIBrLoop* first, OdIBrLoop*& current) {
  return vertexScan<Loop>(file(), first, current, [this](Loop* l) { return l->hasVertex(this); });
}

// The vertex has no edge yet; the Edge constructor that takes vertices sets it.
Vertex* acisNewVertexAt(File* file, const OdGePoint3d& position) {
  Point* point = file->create<Point>(position);
  Vertex* vertex = file->create<Vertex>();
  vertex->setPoint(point);
  return vertex;
}

void Wire::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_nextWire).readPointer(m_coedge).readPointer(m_third);
  if (in.version() >= 107) {
    in.readPointer(m_fourth);
    in.readLogical(m_containment);
  }
}

void Wire::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_nextWire, file()).writePointer(m_coedge, file()).writePointer(m_third, file());
  if (out.version() >= 107) {
    out.writePointer(m_fourth, file());
    out.writeLogical(m_containment);
  }
}

void Wire::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_nextWire.resolve(file(), collect);
  m_coedge.resolve(file(), collect);
  m_third.resolve(file(), collect);
  m_fourth.resolve(file(), collect);
}

void Wire::checkLinks() const {
  nextWire();
  coedge();
}

}  // namespace ACIS

namespace ACIS {

bool Vertex::getParamOnLoop(OdGePoint2d& parameters, OdIBrLoop* loop) const {
  auto* modelLoop = dynamic_cast<Loop*>(loop);
  Face* face = modelLoop ? modelLoop->face() : nullptr;
  if (!face || !face->surfaceDefinition()) return false;
  std::unique_ptr<OdGeSurface> surface(face->getSurface());
  if (!surface) return false;
  // position() throws ABException 2 for a vertex without a point, so this query can throw as well
  // as answer false.
  parameters = surface->paramOf(position());
  return true;
}

}  // namespace ACIS
