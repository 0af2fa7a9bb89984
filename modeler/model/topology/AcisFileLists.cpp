// The model's face, edge and vertex lists, its classification and the walks of OdIBrFile.
#include <algorithm>
#include <array>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {

// The three lists written into their stretches of one buffer, each stretch as long as the
// model's records of its kind: no record enters a list twice, so no stretch overflows.
struct File::ListsBeingMade {
  // Index 0 stands for faces, 1 for edges and 2 for vertices. With 2 faces, 5 edges and 4 vertices
  // the stretches start at 0, 2 and 7.
  std::array<std::size_t, 3> start{};
  // Where the next record of the kind goes; it runs from start to end, so next minus start is the
  // number listed so far.
  std::array<std::size_t, 3> next{};
  // One past the stretch's last position.
  std::array<std::size_t, 3> end{};
};

// Gives the record the next number of its kind and writes its index into that kind's stretch. A
// null record, one without an index or one of another kind is passed over, so the walks can hand
// over whatever they meet.
void File::listAdd(ListsBeingMade& lists, ENTITY* record) {
  // A record already in its list carries its number there (every number is cleared first).
  if (!record || record->index() < 0) return;
  const auto place = [&](std::size_t kind, auto* listed) {
    // An edge is met once for each coedge that uses it and a vertex once for each edge end, so
    // most calls for them find a number already set. The second test keeps one kind from running
    // into the next kind's stretch.
    if (listed->listIndex() > 0 || lists.next[kind] == lists.end[kind]) return;
    // Numbers start at 1 because 0 means not listed. With the edges starting at 2 and the next
    // free position 4, the edge gets number 3.
    listed->setListIndex(int(lists.next[kind] - lists.start[kind]) + 1);
    m_subentities[lists.next[kind]++] = record->index();
  };
  if (auto* face = recordAs<Face>(record))
    place(0, face);
  else if (auto* edge = recordAs<Edge>(record))
    place(1, edge);
  else if (auto* vertex = recordAs<Vertex>(record))
    place(2, vertex);
}

// The order of the calls fixes the numbering: the edge first, then its start vertex, then its end
// vertex. A coedge without an edge adds nothing.
void File::addCoedgeUse(ListsBeingMade& lists, Coedge* coedge) {
  Edge* edge = coedge->edge();
  if (!edge) return;
  listAdd(lists, edge);
  Vertex* start = edge->startVertex();
  Vertex* end = edge->endVertex();
  listAdd(lists, start);
  // A closed edge names one vertex at both ends, which needs listing once.
  if (end != start) listAdd(lists, end);
}

// Lists the faces of a chain and, through their loops, the edges and vertices on their borders.
// Each of the three nested walks ends at a null link, on coming back to its first record, or at
// the limit, so a chain that circles without meeting its first record still ends.
void File::addFaceChain(ListsBeingMade& lists, Face* first, int limit) {
  int faceSteps = 0;
  for (Face* face = first; face && faceSteps <= limit; face = face->nextFace(), ++faceSteps) {
    listAdd(lists, face);
    Loop* firstLoop = face->loop();
    int loopSteps = 0;
    for (Loop* loop = firstLoop; loop && loopSteps <= limit; ++loopSteps) {
      // Null for a loop whose coedges do not close into a ring; such a loop adds no edges or
      // vertices, though its face is listed.
      Coedge* start = loop->startCoedge();
      int steps = 0;
      for (Coedge* c = start; c && steps < limit; ++steps) {
        addCoedgeUse(lists, c);
        c = c->next();
        if (c == start) break;
      }
      loop = loop->nextLoop();
      if (loop == firstLoop) break;
    }
    // Tested before the loop header steps on, so a circular chain is not walked a second time.
    if (face->nextFace() == first) break;
  }
}

// Does for wires what addFaceChain does for loops. A wire may be open: the walk starts at its
// coedge as it stands and accepts a null next as the end, where a loop would need a ring. A record
// that is no wire gives an empty walk.
void File::addWireChain(ListsBeingMade& lists, ENTITY* wireRecord, int limit) {
  Wire* first = recordAs<Wire>(wireRecord);
  int wireSteps = 0;
  for (Wire* wire = first; wire && wireSteps <= limit; wire = wire->nextWire(), ++wireSteps) {
    Coedge* start = wire->coedge();
    int steps = 0;
    for (Coedge* c = start; c && steps < limit; ++steps) {
      addCoedgeUse(lists, c);
      c = c->next();
      if (c == start) break;
    }
    if (wire->nextWire() == first) break;
  }
}

// Works in three passes: clear the old numbers and count the kinds, walk the first body to number
// what it reaches, then close the gaps. It has to run again whenever the records change, as the
// lists hold record indices.
void File::rebuildLists() {
  // By slot, not through m_records: the lists leave a step table as it is.
  const int count = recordCount();
  std::size_t faces = 0, edges = 0, vertices = 0;
  for (int slot = 0; slot < count; ++slot) {
    ENTITY* const record = recordInSlot(slot);
    if (auto* face = recordAs<Face>(record)) {
      // Needed before the walk: listAdd takes a number above 0 to mean that the record is already
      // listed and would leave it out.
      face->setListIndex(0);
      ++faces;
    } else if (auto* edge = recordAs<Edge>(record)) {
      edge->setListIndex(0);
      ++edges;
    } else if (auto* vertex = recordAs<Vertex>(record)) {
      vertex->setListIndex(0);
      ++vertices;
    }
  }
  // Room for the model's records of each kind from the start, not the doubling's spare room,
  // as the lists live as long as the model.
  m_subentities.clear();
  m_subentities.resize(faces + edges + vertices);
  ListsBeingMade lists;
  lists.start = {0, faces, faces + edges};
  lists.next = lists.start;
  lists.end = {faces, faces + edges, faces + edges + vertices};
  const int limit = acisWalkLimit(this);
  // The walk's order decides every number: the body's own wires first, then lump by lump and shell
  // by shell, the shell's faces before its wires. Further bodies are not walked, so what belongs
  // to them alone stays unlisted with number 0.
  if (Body* body = firstBody()) {
    addWireChain(lists, body->wire(), limit);
    Lump* firstLump = body->lump();
    int lumpSteps = 0;
    for (Lump* lump = firstLump; lump && lumpSteps <= limit; lump = lump->nextLump(), ++lumpSteps) {
      Shell* firstShell = lump->shell();
      int shellSteps = 0;
      for (Shell* shell = firstShell; shell && shellSteps <= limit;
           shell = shell->nextShell(), ++shellSteps) {
        // Subshells are kept, not interpreted: their faces are reached through the shell's.
        addFaceChain(lists, shell->face(), limit);
        addWireChain(lists, shell->wire(), limit);
        if (shell->nextShell() == firstShell) break;
      }
      if (lump->nextLump() == firstLump) break;
    }
  } else {
    // Without a body there is nothing to walk from: the edges are listed in slot order, and the
    // face and vertex lists stay empty.
    for (int slot = 0; slot < count; ++slot)
      if (ENTITY* const record = recordInSlot(slot); recordAs<Edge>(record)) listAdd(lists, record);
  }
  // Records the walk did not reach leave their stretches short: the stretches close up.
  m_faceCount = std::uint32_t(lists.next[0]);
  // Taken from what was listed, not from the count of the first pass, which includes records the
  // walk missed.
  m_edgeCount = std::uint32_t(lists.next[1] - lists.start[1]);
  const auto at = [&](std::size_t position) {
    return m_subentities.begin() + std::ptrdiff_t(position);
  };
  // With 3 face records of which 2 were listed, the edges move down from position 3 to 2. Copying
  // towards the front is allowed to overlap, and the edges must go before the vertices, which may
  // land where edges stood.
  auto to = std::copy(at(lists.start[1]), at(lists.next[1]), at(m_faceCount));
  to = std::copy(at(lists.start[2]), at(lists.next[2]), to);
  m_subentities.erase(to, m_subentities.end());
}

// Finds a record by kind (1 face, 2 edge, 3 vertex) and its number from 1. With 2 faces and 5
// edges, vertex 1 is at position 7. Another kind leaves the count at 0, so it gives null like a
// number out of range.
ENTITY* File::subentity(int kind, int number) const {
  std::size_t from = 0, count = 0;
  if (kind == 1) {
    count = m_faceCount;
  } else if (kind == 2) {
    from = m_faceCount;
    count = m_edgeCount;
  } else if (kind == 3) {
    from = std::size_t(m_faceCount) + m_edgeCount;
    count = m_subentities.size() - from;
  }
  if (number < 1 || std::size_t(number) > count) return nullptr;
  return recordAt(m_subentities[from + std::size_t(number - 1)]);
}

Body* File::firstBody() const {
  const int count = recordCount();
  for (int slot = 0; slot < count; ++slot)
    if (auto* body = recordAs<Body>(recordInSlot(slot))) return body;
  return nullptr;
}

// Succeeds when each listed face is a plane and each listed edge a line segment. Edge i of the
// list, counted from 0, then has its start at ends[2i] and its end at ends[2i + 1]. On failure
// ends is empty; a model without faces or edges succeeds with ends empty too.
bool File::straightEdgeOutline(std::vector<OdGePoint3d>& ends) const {
  ends.clear();
  for (int number : faceList()) {
    const Face* face = recordAs<Face>(recordAt(number));
    int kind = 0;
    if (!face || !face->getSurfaceType(kind) || kind != OdGe::kPlane) return false;
  }
  const std::span<const int> edgeNumbers = edgeList();
  ends.reserve(2 * edgeNumbers.size());
  try {
    for (std::size_t i = 0; i < edgeNumbers.size(); ++i) {
      const Edge* edge = recordAs<Edge>(recordAt(edgeNumbers[i]));
      // An edge whose place in the list is not its own would end the list's walk early.
      if (!edge || edge->listIndex() != int(i + 1) || edge->curveKind() != OdGe::kLineSeg3d) {
        ends.clear();
        return false;
      }
      const Vertex* start = edge->startVertex();
      const Vertex* end = edge->endVertex();
      if (!start || !end) {
        ends.clear();
        return false;
      }
      ends.push_back(start->position());
      ends.push_back(end->position());
    }
  } catch (const std::exception&) {
    // A vertex without a point, or a link to a record of another kind.
    ends.clear();
    return false;
  }
  return true;
}

namespace {

// A face counts as open when it has a surface and is double-sided, or when one of its edges is
// used by a number of coedges other than 2 or 4. An edge on a free border has one use, for
// example.
bool fileFaceIsOpen(const Face* face, const File* file) {
  if (face->surface() && face->isDoubleSided()) return true;
  const int limit = acisWalkLimit(file);
  Loop* firstLoop = face->loop();
  int loopSteps = 0;
  for (Loop* loop = firstLoop; loop && loopSteps <= limit; ++loopSteps) {
    Coedge* start = loop->startCoedge();
    if (!start) return false;
    int steps = 0;
    for (Coedge* c = start; c && steps < limit; ++steps) {
      Edge* edge = c->edge();
      if (!edge) return false;
      const int uses = edge->coedgeCount();
      // An edge without a curve that starts and ends at one vertex, as at the tip of a cone, has
      // no length. Its count of uses says nothing about a gap.
      const bool degenerate = edge->startVertex() == edge->endVertex() && !edge->curve();
      if (uses != 2 && uses != 4 && !degenerate) return true;
      c = c->next();
      if (c == start) break;
    }
    loop = loop->nextLoop();
    if (loop == firstLoop) break;
  }
  return false;
}

}  // namespace

// Gives 0 without a body, 3 for a planar sheet, 1 without faces, 4 when some face is open and 2
// when none is. The sheet test comes first, so a planar sheet gives 3 whatever its faces are like.
int File::classifyBody() const {
  Body* body = firstBody();
  if (!body) return 0;
  if (body->isPlanarSheet()) return 3;
  if (faceList().empty()) return 1;
  for (int number : faceList())
    if (auto* face = recordAs<Face>(recordAt(number)); face && fileFaceIsOpen(face, this)) return 4;
  return 2;
}

// Reaches the listed faces only; the result is true even when there are none.
bool File::setFacesDoubleSided(bool doubleSided) {
  for (int number : faceList())
    if (auto* face = recordAs<Face>(recordAt(number))) face->setSided(doubleSided);
  return true;
}

// Steps to the next record of class T in slot order, going round the table. With first and current
// both null it finds the first such record; later calls go on from current. A caller knows the
// round is over when current equals first again.
template <class T, class I>
I* File::scanRecords(I* first, I*& current) {
  // The interface pointer is cast across to the record, whose index gives the slot to go on from.
  // Current takes precedence over first.
  ENTITY* from = dynamic_cast<ENTITY*>(current ? current : first);
  const int count = recordCount();
  if (!from) {
    for (int i = 0; i < count && recordInSlot(i); ++i)
      if (T* record = dynamic_cast<T*>(recordInSlot(i))) {
        current = record;
        return current;
      }
    current = nullptr;
    return nullptr;
  }
  const int startIndex = from->index();
  int i = startIndex;
  // The bound ends the search when the starting slot cannot be met again, such as one lying behind
  // an empty slot.
  for (int steps = 0; steps <= count; ++steps) {
    ++i;
    // The end of the table or an empty slot sends the search back to slot 0. With 6 filled slots
    // and a start at 4 it tries 5, 0, 1, 2 and 3, then stops.
    if (i >= count || !recordInSlot(i)) i = 0;
    if (i == startIndex) break;
    if (T* record = dynamic_cast<T*>(recordInSlot(i))) {
      current = record;
      return current;
    }
  }
  current = first;
  return current;
}

OdIBrComplex* File::nextComplex(OdIBrComplex* first, OdIBrComplex*& current) {
  return scanRecords<Lump>(first, current);
}
OdIBrShell* File::nextShell(OdIBrShell* first, OdIBrShell*& current) {
  return scanRecords<Shell>(first, current);
}
OdIBrVertex* File::nextVertex(OdIBrVertex* first, OdIBrVertex*& current) {
  return scanRecords<Vertex>(first, current);
}
OdIBrBrep* File::nextBrep(OdIBrBrep* first, OdIBrBrep*& current) {
  return scanRecords<Body>(first, current);
}

// Follows the face list rather than the slots, so faces that the list leaves out are not visited.
// After the last face current becomes first again, which tells the caller to stop.
OdIBrFace* File::nextFace(OdIBrFace* first, OdIBrFace*& current) {
  if (!first && !current) {
    current = faceList().empty() ? nullptr : recordAs<Face>(recordAt(faceList().front()));
    return current;
  }
  Face* from = dynamic_cast<Face*>(current ? current : first);
  // List numbers start at 1 and positions at 0, so a face's number is the position of the one
  // after it: face 2 is followed by faceList()[2], the third. A face with number 0 is not listed
  // and has no successor.
  const int position = from ? from->listIndex() : 0;
  Face* next = position >= 1 && position < int(faceList().size())
                   ? recordAs<Face>(recordAt(faceList()[std::size_t(position)]))
                   : nullptr;
  current = next ? static_cast<OdIBrFace*>(next) : first;
  return current;
}

// The same stepping as nextFace, over the edge list and the edges' own numbers.
OdIBrEdge* File::nextEdge(OdIBrEdge* first, OdIBrEdge*& current) {
  if (!first && !current) {
    current = edgeList().empty() ? nullptr : recordAs<Edge>(recordAt(edgeList().front()));
    return current;
  }
  Edge* from = dynamic_cast<Edge*>(current ? current : first);
  const int position = from ? from->listIndex() : 0;
  Edge* next = position >= 1 && position < int(edgeList().size())
                   ? recordAs<Edge>(recordAt(edgeList()[std::size_t(position)]))
                   : nullptr;
  current = next ? static_cast<OdIBrEdge*>(next) : first;
  return current;
}

OdIBrEntity* File::getSubentity(int type, unsigned index) {
  // Numbers start at 1, and one above the largest int would turn negative in the cast below.
  if (index == 0 || index > 0x7fffffffu) return nullptr;
  ENTITY* record = subentity(type, int(index));
  if (auto* face = recordAs<Face>(record)) return face;
  if (auto* edge = recordAs<Edge>(record)) return edge;
  if (auto* vertex = recordAs<Vertex>(record)) return vertex;
  return nullptr;
}

}  // namespace ACIS
