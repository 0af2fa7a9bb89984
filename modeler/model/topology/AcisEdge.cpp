// The edge record.
#include <exception>
#include <iterator>
#include <utility>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/topology/EdgeGeCurve.h"

namespace ACIS {

// The range is computed last because it reads the curve, both vertices and the sense set above it.
// Without a curve it's left unknown, to be worked out when first needed.
Edge::Edge(File* file, ENTITY* curve, Vertex* start, Vertex* end, bool reversed)
    : ColoredEntity(file) {
  m_curve.set(curve);
  m_start.set(start);
  m_end.set(end);
  setSense(reversed);
  if (start) start->setEdge(this);
  if (end) end->setEdge(this);
  if (curve) computeEdgeRange();
}

// From version 500 on, each vertex is followed by its parameter, and a convexity word ends the
// record. Older data has neither, so the parameters stay marked unknown and are computed on
// demand.
void Edge::readFields(AUXStreamIn& in) {
  ColoredEntity::readFields(in);
  in.readPointer(m_start);
  if (in.version() >= 500) in.readDouble(m_startParam);
  in.readPointer(m_end);
  if (in.version() >= 500) in.readDouble(m_endParam);
  in.readPointer(m_coedge).readPointer(m_curve);
  AUXLogicalReverse sense;
  in.readLogical(sense);
  setSense(sense);
  if (in.version() >= 500) {
    std::string convexity;
    in.readCountedString(convexity);
    setConvexity(convexity);
    setParamsKnown();
  }
}

void Edge::writeFields(AUXStreamOut& out) {
  // An edge read from older data has no stored parameters, so they must be computed before the
  // fields go out in a version that carries them.
  if (out.version() >= 500 && !paramsKnown()) computeEdgeRange();
  ColoredEntity::writeFields(out);
  out.writePointer(m_start, file());
  if (out.version() >= 500) out.writeDouble(m_startParam);
  out.writePointer(m_end, file());
  if (out.version() >= 500) out.writeDouble(m_endParam);
  out.writePointer(m_coedge, file()).writePointer(m_curve, file());
  out.writeLogical(AUXLogicalReverse(isReversed()));
  if (out.version() >= 500) out.writeCountedString(std::string(convexity()));
}

namespace {

// The convexity words edges carry, the first the default.
constexpr std::string_view kConvexityWords[] = {
    "unknown", "convex", "concave", "tangent", "tangent_convex", "tangent_concave", "knife"};

}  // namespace

std::string_view Edge::convexity() const {
  if (const std::string* text = unlistedWord()) return *text;
  return kConvexityWords[convexityWord()];
}

// A listed word is kept as its index, so "concave" is stored as 2. Other text is kept verbatim and
// takes precedence when read back, so a listed word must also clear it, or the old text would
// still be reported.
void Edge::setConvexity(std::string_view text) {
  for (std::size_t word = 0; word < std::size(kConvexityWords); ++word) {
    if (kConvexityWords[word] == text) {
      setConvexityWord(std::uint8_t(word));
      clearUnlistedWord();
      return;
    }
  }
  setUnlistedWord(text);
}

void Edge::resolvePointers(bool collect) {
  ColoredEntity::resolvePointers(collect);
  m_start.resolve(file(), collect);
  m_end.resolve(file(), collect);
  m_curve.resolve(file(), collect);
  // The coedge is resolved only when `collect` is false; the vertices and the curve are resolved
  // in both cases.
  if (!collect) m_coedge.resolve(file(), false);
}

void Edge::checkLinks() const {
  startVertex();
  endVertex();
  m_curve.as<Curve>(file());
  Coedge* first = coedge();
  const int limit = acisWalkLimit(file());
  int steps = 0;
  // The partner chain may end in null or return to the first coedge; one that does neither within
  // the record count is refused.
  for (Coedge* c = first; c; c = c->partner()) {
    if (++steps > limit) throw ABException(2);
    if (c->partner() == first) break;
  }
}

void Edge::setCoedge(Coedge* coedge) { m_coedge.set(coedge); }

// Leaves the partners as a closed ring with the new coedge last: if A has no partner, adding B
// gives A to B and B to A. The very first coedge is stored alone, with its partner link untouched.
void Edge::addCoedge(Coedge* coedge) {
  Coedge* first = this->coedge();
  if (!first) {
    m_coedge.set(coedge);
    return;
  }
  Coedge* last = first;
  const int limit = acisWalkLimit(file());
  for (int steps = 0; steps <= limit; ++steps) {
    Coedge* partner = last->partner();
    if (!partner || partner == first) break;
    last = partner;
  }
  last->partnerCell().set(coedge);
  coedge->partnerCell().set(first);
}

// On a chain that never closes the count stops at one above the walk limit, so the result is
// bounded but isn't then a true number of coedges.
int Edge::coedgeCount() const {
  Coedge* first = coedge();
  int count = 0;
  const int limit = acisWalkLimit(file());
  for (Coedge* c = first; c && count <= limit; c = c->partner()) {
    ++count;
    if (c->partner() == first) break;
  }
  return count;
}

// Compares the vertex records, not their positions; two missing vertices also count as the same
// one.
bool Edge::isPointEdge() const {
  return m_start.target(file()) == m_end.target(file()) && !m_curve.target(file());
}

bool Edge::hasVertex(const Vertex* vertex) const {
  return startVertex() == vertex || endVertex() == vertex;
}

CurveDef* Edge::curveDefinition() const {
  auto* record = recordAs<Curve>(m_curve.target(file()));
  return record ? record->definition() : nullptr;
}

// Answers -1 both for a missing curve record and for a record without a definition, so any other
// answer means that `curveDefinition()` isn't null.
int Edge::curveRecordKind() const {
  auto* record = recordAs<Curve>(m_curve.target(file()));
  return record && record->definition() ? record->curveKind() : -1;
}

int Edge::curveKind() const {
  switch (curveRecordKind()) {
    case 0:
      return OdGe::kLineSeg3d;
    case 1:
      return OdGe::kEllipArc3d;
    case 2:
      try {
        if (curveDefinition()->cachedNurbs()) return OdGe::kNurbCurve3d;
      } catch (const std::exception&) {
      }
      return OdGe::kExternalCurve3d;
    default:
      return OdGe::kExternalCurve3d;
  }
}

namespace {

// On straight, elliptic and interpolated curves a reversed edge's parameter t is the curve's
// -t; on the other kinds the edge keeps the curve's parameters.
bool edgeKindNegatesParams(int recordKind) { return recordKind >= 0 && recordKind <= 2; }

// More whole periods than this to bring a range home means the data is not a usable range.
constexpr int kEdgePeriodStepLimit = 10000;

}  // namespace

void Edge::computeEdgeRange() {
  // Marked known before any work, so that a range that falls back to zeros is kept and not
  // computed again on each use.
  setParamsKnown();
  CurveDef* def = curveDefinition();
  if (!def) {
    m_startParam = 0.0;
    m_endParam = 0.0;
    return;
  }
  const bool reversed = isReversed();
  const bool negates = edgeKindNegatesParams(curveRecordKind());
  auto paramAt = [&](const AUXPointer& cell, double fallback) {
    try {
      auto* vertex = recordAs<Vertex>(cell.target(file()));
      return vertex ? def->paramOf(vertex->position()) : fallback;
    } catch (const std::exception&) {
      return fallback;
    }
  };
  double s = paramAt(m_start, 0.0);
  double e = paramAt(m_end, 1.0);
  // Negating keeps the range ascending: a reversed edge from curve parameter 5 to 2 gets -5 to -2.
  if (reversed && negates) {
    s = -s;
    e = -e;
  }
  // Equal parameters mean a closed edge or no usable vertices: a periodic curve is given one full
  // period, another its own ends.
  if (s == e) {
    try {
      if (def->isPeriodic()) {
        e = s + def->period();
      } else {
        s = def->startParam();
        e = def->endParam();
      }
    } catch (const std::exception&) {
      s = e = 0.0;
    }
  }
  try {
    double lo = 0.0, hi = 0.0;
    const OdGeInterval& range = def->parameterRange();
    bool known = false;
    if (range.isBounded()) {
      lo = range.lowerBound();
      hi = range.upperBound();
      known = true;
    } else if (def->isPeriodic()) {
      lo = def->startParam();
      hi = def->endParam();
      known = true;
    }
    if (known && reversed) {
      // The bounds are mirrored like the parameters, so 0 to 6 becomes -6 to 0.
      if (negates) {
        const double low = lo;
        lo = -hi;
        hi = -low;
      } else {
        std::swap(lo, hi);
      }
    }
    if (def->isPeriodic()) {
      const double period = def->period();
      const double eps = 1e-6;
      int steps = 0;
      auto step = [&steps] {
        // One counter serves all three loops. The throw is caught below and gives the range 0 to
        // 0, so a zero period can't hang the loops.
        if (++steps > kEdgePeriodStepLimit) throw ABException(2);
      };
      // First the end is lifted to the start or past it, then both move together, which keeps the
      // span. With period 10 and bounds 0 to 10, 8 to 3 becomes 8 to 13, then -2 to 3.
      while (e < s) {
        step();
        e += period;
      }
      while (s < lo + eps || e < lo + eps) {
        step();
        s += period;
        e += period;
      }
      while (e > hi + eps || s > hi + eps) {
        step();
        s -= period;
        e -= period;
      }
    }
  } catch (const std::exception&) {
    s = e = 0.0;
  }
  m_startParam = s;
  m_endParam = e;
}

// Mode 0 gives the curve in its own direction, mode 1 in the edge's. Other modes, a missing
// definition and any failure on the way give null.
std::unique_ptr<OdGeCurve3d> Edge::edgeCurve(int mode) const {
  if (mode != 0 && mode != 1) return nullptr;
  CurveDef* def = curveDefinition();
  if (!def) return nullptr;
  try {
    auto* start = recordAs<Vertex>(m_start.target(file()));
    auto* end = recordAs<Vertex>(m_end.target(file()));
    std::unique_ptr<OdGeCurve3d> curve;
    // Coinciding ends leave no span to cut out, so the curve is made over an unbounded interval.
    if (start && end && start->position().isEqualTo(end->position())) {
      curve = def->createGeCurve(OdGeInterval(1e-12));
    } else {
      if (!paramsKnown()) const_cast<Edge*>(this)->computeEdgeRange();
      double lo = m_startParam, hi = m_endParam;
      if (isReversed()) {
        // Undoes the negation of the stored range: -5 to -2 becomes 2 to 5 on the curve.
        if (edgeKindNegatesParams(curveRecordKind())) {
          lo = -m_endParam;
          hi = -m_startParam;
        } else {
          lo = -m_startParam;
          hi = -m_endParam;
        }
      }
      curve = def->createGeCurve(OdGeInterval(lo, hi, 1e-12));
    }
    if (curve && mode == 1 && isReversed()) reverseGeCurve(*curve);
    return curve;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Edge::edgeCurveInto(OdGeCurve3d& curve, int mode) const {
  std::unique_ptr<OdGeCurve3d> made = edgeCurve(mode);
  return made && copyGeCurveInto(curve, *made);
}

OdIBrFile* Edge::getFile() const { return file(); }

// Before the edge has a positive list index it returns 121 and leaves both outputs unset.
int Edge::getSubentityId(int& type, int& index) const {
  if (listIndex() <= 0) return 121;
  type = 2;
  index = listIndex();
  return 0;
}

OdIBrVertex* Edge::getVertex1() const { return startVertex(); }
OdIBrVertex* Edge::getVertex2() const { return endVertex(); }

int Edge::getCurveWithStatus(OdGeCurve3d*& curve) const {
  curve = getCurve();
  if (curve) return 0;
  // A curve record of a kind not built yet (or whose definition fails) is not the same as no
  // curve at all: the renderer reports the first and passes over the second.
  return m_curve.target(file()) ? 3 : 147;
}

// Unlike the walks over shells and faces, `first` isn't compared: in a closed ring the partner
// link itself leads back, and an open chain wraps to the head.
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

// The edge's own color wins; otherwise the face reached through the first coedge and its loop
// decides, and a gap on that path gives false.
bool Edge::getTrueColor(std::uint32_t& color) const {
  if (ownTrueColor(color)) return true;
  Coedge* c = coedge();
  Loop* l = c ? c->loop() : nullptr;
  Face* f = l ? l->face() : nullptr;
  return f && f->getTrueColor(color);
}

}  // namespace ACIS
