// Loop and coedge records.
#include <exception>
#include <new>
#include <unordered_set>
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/topology/EdgeGeCurve.h"

namespace ACIS {

// The order is that of the fields in the record and must stay the same as in writeFields.
void Loop::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_nextLoop).readPointer(m_coedge).readPointer(m_face);
}

void Loop::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_nextLoop, file()).writePointer(m_coedge, file()).writePointer(m_face, file());
}

void Loop::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_nextLoop.resolve(file(), collect);
  m_coedge.resolve(file(), collect);
  m_face.resolve(file(), collect);
}

// The accessors are called for the exceptions they raise on a bad link; their results are not
// needed. A loop may have no coedge, but one with a coedge must have a ring.
void Loop::checkLinks() const {
  nextLoop();
  face();
  if (coedge() && !startCoedge()) throw ABException(2);
  // Every coedge of the ring must name its neighbours by records of their kind.
  Coedge* start = startCoedge();
  const int limit = acisWalkLimit(file());
  int steps = 0;
  for (Coedge* c = start; c; c = c->next()) {
    // A walk longer than the limit has gone round without meeting the start, so the links are bad.
    if (++steps > limit) throw ABException(2);
    c->previous();
    c->edge();
    if (c->next() == start) break;
  }
}

// Finds a coedge that lies on the ring even when the stored one only leads into it: for A to B to
// C to D and back to B the result is B. The other walks stop on meeting their start again, which
// they would never do from A. The result is kept for later calls.
Coedge* Loop::startCoedge() const {
  if (m_startCoedge) return m_startCoedge;
  Coedge* head = coedge();
  if (!head) return nullptr;
  // The first coedge met twice is where the ring begins (the head itself for a ring without a
  // tail); a walk that reaches a null next has no ring.
  std::unordered_set<const Coedge*> passed;
  passed.insert(head);
  const int limit = acisWalkLimit(file());
  Coedge* q = head;
  for (int i = 0; i <= limit; ++i) {
    q = q->next();
    if (!q) return nullptr;
    if (!passed.insert(q).second) {
      m_startCoedge = q;
      return q;
    }
  }
  return nullptr;
}

// Gives a loop its coedges and makes it the owner of each. This works once: a loop that already
// names a coedge raises an exception.
void Loop::setCoedgeRing(Coedge* coedge) {
  if (m_coedge.target(file())) throw ABException(6);
  m_coedge.set(coedge);
  // The kept start belongs to the links as they were and has to be found anew.
  m_startCoedge = nullptr;
  const int limit = acisWalkLimit(file());
  int steps = 0;
  for (Coedge* c = coedge; c && steps <= limit; ++steps) {
    c->setLoop(this);
    c = c->next();
    if (c == coedge) break;
  }
}

// A face can be set once; a second call raises an exception instead of moving the loop.
void Loop::setFace(Face* face) {
  if (m_face.target(file())) throw ABException(6);
  m_face.set(face);
}

// Walks to the last loop of the chain and hangs the new one after it, so calling it on any loop of
// a chain ended by null has the same effect.
void Loop::appendLoop(Loop* loop) {
  Loop* last = this;
  const int limit = acisWalkLimit(file());
  for (int steps = 0; last->nextLoop() && steps <= limit; ++steps) last = last->nextLoop();
  last->m_nextLoop.set(loop);
}

namespace {

// Gives the first coedge in ring order that passes the test, or null. A loop without a ring has no
// start and so finds nothing.
template <class Test>
Coedge* loopFindCoedge(const Loop& loop, const File* file, Test test) {
  Coedge* start = loop.startCoedge();
  const int limit = acisWalkLimit(file);
  int steps = 0;
  for (Coedge* c = start; c && steps <= limit; ++steps) {
    if (test(c)) return c;
    c = c->next();
    if (c == start) break;
  }
  return nullptr;
}

}  // namespace

bool Loop::hasVertex(const Vertex* vertex) const {
  return loopFindCoedge(*this, file(), [vertex](Coedge* c) {
           Edge* edge = c->edge();
           return edge && edge->hasVertex(vertex);
         }) != nullptr;
}

Coedge* Loop::coedgeStartingAt(const Vertex* vertex) const {
  // The edge is tested first because startVertex raises an exception for a coedge without one.
  return loopFindCoedge(*this, file(),
                        [vertex](Coedge* c) { return c->edge() && c->startVertex() == vertex; });
}

Coedge* Loop::coedgeOnEdge(const Edge* edge) const {
  return loopFindCoedge(*this, file(), [edge](Coedge* c) { return c->edge() == edge; });
}

OdIBrFile* Loop::getFile() const { return file(); }

OdIBrFace* Loop::getFace() const { return face(); }

// Starts at the ring's start when both pointers are null, otherwise steps to the coedge after
// current. The ring has no end of its own: the caller stops when first comes round again.
OdIBrCoedge* Loop::nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) {
  Coedge* start = startCoedge();
  if (!first && !current) {
    current = start;
    return current;
  }
  Coedge* from = dynamic_cast<Coedge*>(current ? current : first);
  Coedge* next = from ? from->next() : nullptr;
  current = next ? static_cast<OdIBrCoedge*>(next) : static_cast<OdIBrCoedge*>(start);
  return current;
}

// Steps from a vertex to the next by way of the coedge that starts there. It finishes by setting
// current back to first.
OdIBrVertex* Loop::nextVertex(OdIBrVertex* first, OdIBrVertex*& current) {
  Coedge* start = startCoedge();
  if (!first && !current) {
    current = start && start->edge() ? start->startVertex() : nullptr;
    return current;
  }
  Vertex* from = dynamic_cast<Vertex*>(current ? current : first);
  Coedge* at = from ? coedgeStartingAt(from) : nullptr;
  Coedge* next = at ? at->next() : nullptr;
  if (!next) next = start;
  Coedge* firstCoedge =
      dynamic_cast<Vertex*>(first) ? coedgeStartingAt(dynamic_cast<Vertex*>(first)) : nullptr;
  // In a triangle with vertices 1, 2 and 3 and first at 1, the step from 3 reaches the coedge
  // starting at 1, which is firstCoedge, so the round is over. A vertex not on the loop ends it as
  // well.
  if (!at || !next || next == firstCoedge || !next->edge()) {
    current = first;
    return current;
  }
  current = next->startVertex();
  return current;
}

OdIBrCoedge* Loop::coedgeOfEdge(OdIBrEdge* edge) const {
  return coedgeOnEdge(dynamic_cast<Edge*>(edge));
}

// Parameter-space curves come with the parameter-curve records; until then none.
// The coedge's parameter-space curve record as a 2D NURBS curve.
bool Loop::getParamCurve(OdIBrCoedge* coedge, OdGeNurbCurve2d& curve) const {
  Coedge* c = dynamic_cast<Coedge*>(coedge);
  auto* pcurve = c ? dynamic_cast<PCurve*>(c->pcurve()) : nullptr;
  if (!pcurve) return false;
  try {
    // Filled apart from the caller's curve, which therefore changes only on success.
    OdGeNurbCurve2d made;
    if (!pcurve->toGeNurbs2d(made) || made.isEmpty()) return false;
    curve = made;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The caller owns the curve returned. On failure the result is null and the new curve is freed
// here.
OdGeNurbCurve2d* Loop::newParamCurve(OdIBrCoedge* coedge) const {
  auto curve = std::make_unique<OdGeNurbCurve2d>();
  return getParamCurve(coedge, *curve) ? curve.release() : nullptr;
}

// Gives the curve in the coedge's direction, not the edge's; the caller owns it.
OdGeCurve3d* Loop::newOrientedCurve(OdIBrCoedge* coedge) const {
  Coedge* c = dynamic_cast<Coedge*>(coedge);
  return c ? c->orientedCurve(2).release() : nullptr;
}

bool Loop::getOrientedCurve(OdIBrCoedge* coedge, OdGeCurve3d& curve) const {
  Coedge* c = dynamic_cast<Coedge*>(coedge);
  return c && c->orientedCurveInto(curve, 2);
}

// False means reversed, but also a null coedge or one of another class.
bool Loop::getEdgeOrientToLoop(OdIBrCoedge* coedge) const {
  Coedge* c = dynamic_cast<Coedge*>(coedge);
  return c && c->isForward();
}

// Mode 2 takes the edge's curve of mode 1 and turns it round for a reversed coedge. Other modes go
// straight to the edge, and the coedge's sense plays no part.
std::unique_ptr<OdGeCurve3d> Coedge::orientedCurve(int mode) const {
  Edge* e = recordAs<Edge>(m_edge.target(file()));
  if (!e) return nullptr;
  if (mode != 2) return e->edgeCurve(mode);
  std::unique_ptr<OdGeCurve3d> curve = e->edgeCurve(1);
  if (curve && isReversed()) {
    try {
      reverseGeCurve(*curve);
    } catch (const std::exception&) {
      // A curve that cannot be reversed gives null rather than one running the wrong way.
      return nullptr;
    }
  }
  return curve;
}

bool Coedge::orientedCurveInto(OdGeCurve3d& curve, int mode) const {
  std::unique_ptr<OdGeCurve3d> made = orientedCurve(mode);
  return made && copyGeCurveInto(curve, *made);
}

// The new coedge is a ring of one, its own next and previous, so that linkAfter can join others to
// it without a special case. The edge is told of its new use.
Coedge::Coedge(File* file, Edge* edge, bool reversed) : ENTITYPatTemplate(file) {
  m_edge.set(edge);
  setSense(reversed);
  m_next.set(this);
  m_previous.set(this);
  if (edge) edge->addCoedge(this);
}

void Coedge::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_next).readPointer(m_previous).readPointer(m_partner).readPointer(m_edge);
  // Up to version 201 the sense is an integer, where any value but 0 means reversed; later
  // versions have a logical. writeFields tests the same limits.
  if (in.version() > 201) {
    AUXLogicalReverse sense;
    in.readLogical(sense);
    setSense(sense);
  } else {
    std::int32_t sense = 0;
    in.readInteger(sense);
    setSense(sense != 0);
  }
  in.readPointer(m_owner);
  // This field is present from version 21800 on. Reading it from an older record would take the
  // next field, the parameter curve, in its place.
  if (in.version() > 21799) in.readInteger(m_ownWord);
  in.readPointer(m_pcurve);
}

void Coedge::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_next, file())
      .writePointer(m_previous, file())
      .writePointer(m_partner, file())
      .writePointer(m_edge, file());
  // The version written decides the form, not the one read: a sense read as integer 1 can go out
  // as a logical.
  if (out.version() > 201)
    out.writeLogical(AUXLogicalReverse(isReversed()));
  else
    out.writeInteger(isReversed() ? 1 : 0);
  out.writePointer(m_owner, file());
  if (out.version() > 21799) out.writeInteger(m_ownWord);
  out.writePointer(m_pcurve, file());
}

void Coedge::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_next.resolve(file(), collect);
  m_previous.resolve(file(), collect);
  m_edge.resolve(file(), collect);
  m_owner.resolve(file(), collect);
  m_pcurve.resolve(file(), collect);
  // The partner lies on the neighbouring face, so collecting through it would draw the neighbours
  // into a face copy. relinkEdgeCoedges deals with the edges this affects.
  if (!collect) m_partner.resolve(file(), false);
}

// Calls the accessors for their exceptions on a bad link. A coedge without a partner passes.
void Coedge::checkLinks() const {
  next();
  previous();
  edge();
  loop();
  wire();
  // The partner ring must end or come back to this coedge.
  const int limit = acisWalkLimit(file());
  int steps = 0;
  for (Coedge* p = partner(); p && p != this; p = p->partner())
    if (++steps > limit) throw ABException(2);
}

// The start in the coedge's direction, which is the edge's end when the coedge is reversed. A
// coedge without an edge raises an exception.
Vertex* Coedge::startVertex() const {
  Edge* e = edge();
  if (!e) throw ABException(2);
  return isReversed() ? e->endVertex() : e->startVertex();
}

// Puts the other coedge between this one and its next: with A before C, linking B after A gives A,
// B, C. For a ring of one the old next is A itself, and A and B end up naming each other both
// ways.
void Coedge::linkAfter(Coedge* other) {
  Coedge* oldNext = next();
  other->m_next.set(oldNext);
  other->m_previous.set(this);
  if (oldNext) oldNext->m_previous.set(other);
  m_next.set(other);
  // The other coedge joins this one's loop; one of a wire keeps its wire.
  if (Loop* own = loop())
    other->m_owner.set(own);
  else if (!other->wire())
    other->m_owner.set(nullptr);
}

// Makes a parameter curve record in this coedge's file that refers to the given curve with the
// coedge's sense. A record that is no curve, a coedge without a file and a lack of memory raise
// the same exception.
void Coedge::attachParamCurve(ENTITY* curve) {
  auto* record = recordAs<Curve>(curve);
  if (!record || !file()) throw ABException(1);
  try {
    auto* pcurve = file()->create<PCurve>();
    pcurve->referToCurve(record, isReversed());
    m_pcurve.set(pcurve);
  } catch (const std::bad_alloc&) {
    throw ABException(1);
  }
}

// Returns the loop that owned the coedge before, or null when there was none or a wire owned it.
Loop* Coedge::setLoop(Loop* loop) {
  Loop* old = this->loop();
  if (old != loop) m_owner.set(loop);
  return old;
}

// The owner link names either a loop or a wire. A wire gives null, as does no owner, and any other
// kind of record raises an exception.
Loop* Coedge::loop() const {
  ENTITY* owner = m_owner.target(file());
  if (!owner) return nullptr;
  switch (owner->recordFamily()) {
    case RecordFamily::kLoop:
      return static_cast<Loop*>(owner);
    case RecordFamily::kWire:
      return nullptr;
    default:
      throw ABException(6);
  }
}

// Reads the same owner link as loop(), so a coedge never has both a loop and a wire.
Wire* Coedge::wire() const { return m_owner.asIf<Wire>(file()); }

OdIBrFile* Coedge::getFile() const { return file(); }

OdIBrEdge* Coedge::getEdge() const { return edge(); }

OdIBrLoop* Coedge::getLoop() const { return loop(); }

// Starts with this coedge and follows the partner links. A coedge without a partner sends current
// back to first, which ends the round just as a closed partner ring does.
OdIBrCoedge* Coedge::nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) {
  if (!first && !current) {
    current = this;
    return current;
  }
  Coedge* from = dynamic_cast<Coedge*>(current ? current : first);
  Coedge* next = from ? from->partner() : nullptr;
  current = next ? static_cast<OdIBrCoedge*>(next) : first;
  return current;
}

}  // namespace ACIS
