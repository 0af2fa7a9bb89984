// File topology operations: copying one face or one body of a model into a model of its own,
// splitting a model into faces or bodies, and merging models. Each copy collects the records
// the face or body needs, writes only those as SAT text (references to records left out become
// "$-1") and reads that text back as a new model.
#include <algorithm>
#include <iterator>
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/kernel/OdMemoryStream.h"

namespace ACIS {

// Notes a referenced record for the copy being made. Mode 0 notes nothing, mode 1 is for copying a
// face and mode 2 for copying a body. Bodies are left out in each mode, or a link to a body could
// draw it into another's copy. A record may be noted repeatedly; sortUnique drops the repeats.
void File::collectReference(ENTITY* record) {
  if (m_collectMode == 0 || !record || recordAs<Body>(record)) return;
  // In a face copy these links would lead on to the neighbouring faces. The face and its own
  // shell, lump and body are put in by addFaceOwners instead.
  if (m_collectMode == 1 && (recordAs<Shell>(record) || recordAs<Face>(record) ||
                             recordAs<Lump>(record) || recordAs<Wire>(record)))
    return;
  selectionList().push_back(record->index());
}

}  // namespace ACIS

namespace ACIS {
namespace {

// Sets a file's collect mode for one operation and puts 0 back on every exit.
class CollectModeScope {
 public:
  CollectModeScope(File& file, int mode) : m_file(file) { m_file.setCollectMode(mode); }
  ~CollectModeScope() { m_file.setCollectMode(0); }
  CollectModeScope(const CollectModeScope&) = delete;
  CollectModeScope& operator=(const CollectModeScope&) = delete;

 private:
  File& m_file;
};

// The set_difference in collectClosure needs both its lists sorted.
void sortUnique(std::vector<int>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

// Gathers what the start record refers to, directly or through others, round by round until a
// round finds nothing new. If the start names 4 and 7 and these name 9, the rounds handle {4, 7}
// and then {9}. A collect mode other than 0 must be set, or nothing is noted. The start record is
// not added here; the callers see to that.
void File::collectClosure(ENTITY* start) {
  selectionList().clear();
  if (!start) return;
  start->resolvePointers(true);
  sortUnique(selectionList());
  // A copy, because resolving the records appends to the selection list while this one is being
  // walked.
  std::vector<int> fresh = selectionList();
  std::vector<int> seen;
  while (!fresh.empty()) {
    for (int number : fresh)
      if (ENTITY* record = recordAt(number)) record->resolvePointers(true);
    sortUnique(selectionList());
    fresh.clear();
    // Leaves the numbers that were not there in the round before, so no record is resolved in two
    // rounds and links that form a cycle come to an end.
    std::set_difference(selectionList().begin(), selectionList().end(), seen.begin(), seen.end(),
                        std::back_inserter(fresh));
    seen = selectionList();
  }
}

// Adds the face and the owners above it, which mode 1 does not collect. The chain of owners may
// break off at any level; those missing are left out. Sorting again puts the copy's records in the
// order of this table.
void File::addFaceOwners(Face* face) {
  Shell* shell = face->shell();
  Lump* lump = shell ? shell->lump() : nullptr;
  Body* body = lump ? lump->body() : nullptr;
  for (ENTITY* owner : {static_cast<ENTITY*>(body), static_cast<ENTITY*>(lump),
                        static_cast<ENTITY*>(shell), static_cast<ENTITY*>(face)})
    if (owner) selectionList().push_back(owner->index());
  sortUnique(selectionList());
}

// Numbers the selected records 0, 1, 2 and so on in the list's order and gives the others -1, so
// that links come out in the copy's numbering. With {2, 5, 9} selected, record 5 becomes 1. Until
// renumber(false) runs, index() is no table position.
int File::renumberSelection() {
  auto& table = records();
  for (auto& record : table)
    if (record) record->setIndex(-1);
  int k = 0;
  for (int number : selectionList())
    if (number >= 0 && number < int(table.size()) && table[std::size_t(number)])
      table[std::size_t(number)]->setIndex(k++);
  return k;
}

// An edge may name a coedge on a face that is not copied. It is then pointed at that coedge's
// partner, so that the copied edge does not lose its link. This must follow renumberSelection,
// whose -1 marks the records left out, and it changes this model's own edges.
void File::relinkEdgeCoedges() {
  for (int number : selectionList()) {
    auto* edge = recordAs<Edge>(recordAt(number));
    if (!edge) continue;
    Coedge* coedge = edge->coedge();
    if (coedge && coedge->index() == -1) edge->setCoedge(coedge->partner());
  }
}

std::string File::writeSelection() {
  // Records are reached by their table position while their indices are the selection's.
  std::vector<ENTITY*> selected;
  for (int number : selectionList())
    if (number >= 0 && number < recordCount())
      if (ENTITY* record = recordInSlot(number)) selected.push_back(record);
  AUXStreamOutTextOD out(m_header.version, m_header.absoluteResolution);
  out.setStandardForm(true);
  out.setWritesAsRead(writesAsRead(m_header.version));
  AcisHeader header = m_header;
  // The copy has fewer records than this model, so the model's count cannot stand in its header;
  // the end marker closes the records instead.
  header.recordCount = 0;
  out.writeHeaderCounts(header).newLine();
  if (m_header.version >= 200) out.writeHeaderStrings(header);
  for (ENTITY* record : selected) {
    // No number means not part of the copy.
    if (record->index() < 0) continue;
    out.writeRecordNumber(record->index());
    acisWriteRecord(*record, out);
  }
  out.writeEndMarker();
  return out.bytes();
}

// Reads the text into a new model. Text that cannot be read ends in an exception, so a caller
// never gets a null or half-read model.
std::unique_ptr<File> File::readModel(const std::string& text) {
  auto model = std::make_unique<File>();
  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  if (!text.empty()) stream->putBytes(text.data(), OdUInt32(text.size()));
  // Writing left the position at the end of the stream, where there is nothing to read.
  stream->rewind();
  if (!model->readStream(stream.get(), nullptr, true, false)) throw ABException(2);
  return model;
}

// Gives a vertex without an edge link the first edge in the table that has it as an end. A vertex
// that no edge names stays without one.
void File::repairVertexEdges() {
  auto& table = records();
  for (auto& record : table) {
    auto* vertex = recordAs<Vertex>(record.get());
    if (!vertex || vertex->edge()) continue;
    for (auto& other : table)
      if (auto* edge = recordAs<Edge>(other.get()); edge && edge->hasVertex(vertex)) {
        vertex->setEdge(edge);
        break;
      }
  }
}

// Copies one face with its shell, lump and body as a model of its own. The owners are pointed at
// the face while the text is written and get their first records back afterwards. The caller sets
// collect mode 1.
std::unique_ptr<File> File::extractFace(Face* face) {
  collectClosure(face);
  addFaceOwners(face);
  Shell* shell = face->shell();
  Lump* lump = shell ? shell->lump() : nullptr;
  Body* body = lump ? lump->body() : nullptr;
  // The three firsts are remembered here because the owners' links are about to change.
  Face* firstFace = shell ? shell->face() : nullptr;
  Shell* firstShell = lump ? lump->shell() : nullptr;
  Lump* firstLump = body ? body->lump() : nullptr;
  std::string text;
  try {
    renumberSelection();
    // With a shell of faces A, B and C and B to be copied, the shell would name A, which is left
    // out. It is made to name B, whose link to C is written as null, so the copy has B alone. The
    // lump and the body are treated the same way.
    if (shell && firstFace != face) shell->faceCell().set(face);
    if (lump && firstShell != shell) lump->shellCell().set(shell);
    if (body && firstLump != lump) body->lumpCell().set(lump);
    relinkEdgeCoedges();
    text = writeSelection();
  } catch (...) {
    // The copy's numbering must not outlast a failure, since the rest of the class reads index()
    // as a table position.
    renumber(false);
    resetSubtypeIndices();
    throw;
  }
  renumber(false);
  resetSubtypeIndices();
  if (shell) shell->faceCell().set(firstFace);
  if (lump) lump->shellCell().set(firstShell);
  if (body) body->lumpCell().set(firstLump);
  // Reading comes after the owners have their links back, so an exception from it leaves them as
  // they were.
  std::unique_ptr<File> model = readModel(text);
  // Cut from its neighbours, the face no longer helps to enclose a volume, so it is to be seen
  // from both sides.
  if (auto* first = recordAs<Face>(model->subentity(1, 1))) first->setSided(true);
  model->repairVertexEdges();
  return model;
}

// Copies one body with the records reachable from it; the caller sets collect mode 2, which lets
// lumps, shells, faces and wires in. No links need changing, since the body is copied whole.
std::unique_ptr<File> File::extractBody(Body* body) {
  collectClosure(body);
  selectionList().erase(std::remove(selectionList().begin(), selectionList().end(), body->index()),
                        selectionList().end());
  // At the front of the list the body gets number 0 and is written first. With body 1 and records
  // 6 and 9, the list {1, 6, 9} is numbered 0, 1 and 2.
  selectionList().insert(selectionList().begin(), body->index());
  std::string text;
  try {
    renumberSelection();
    text = writeSelection();
  } catch (...) {
    renumber(false);
    resetSubtypeIndices();
    throw;
  }
  renumber(false);
  resetSubtypeIndices();
  std::unique_ptr<File> model = readModel(text);
  model->repairVertexEdges();
  return model;
}

// Takes type 1 only, with the face's number from 1 in the face list. When it returns false, model
// is as the caller left it.
bool File::extractFaceBySubentity(int type, int index, std::unique_ptr<File>& model) {
  if (type != 1) return false;
  auto* face = recordAs<Face>(subentity(1, index));
  if (!face) return false;
  CollectModeScope scope(*this, 1);
  model = extractFace(face);
  return model != nullptr;
}

// Breaks the model into simpler pieces. Wire edges go to curves and points, and each listed face
// becomes a model. A single face with loops and no wire curves beside it is broken down further,
// into the curves of its border. The result is true even when there was nothing to take.
bool File::explodeToFaces(std::vector<std::unique_ptr<File>>& models,
                          std::vector<std::unique_ptr<OdGeCurve3d>>& curves,
                          std::vector<OdGePoint3d>& points) {
  CollectModeScope scope(*this, 1);
  const int limit = acisWalkLimit(this);
  // An edge gives its Ge curve, or its start point when it has none.
  auto takeEdge = [&](Edge* edge) {
    // True means that a curve was added. An edge giving only a point counts as none, so it does
    // not set wireCurves.
    if (!edge) return false;
    if (std::unique_ptr<OdGeCurve3d> curve = edge->edgeCurve(0)) {
      curves.push_back(std::move(curve));
      return true;
    }
    if (edge->startVertex()) points.push_back(edge->startVertex()->position());
    return false;
  };
  bool wireCurves = false;
  for (auto& record : records()) {
    auto* wire = recordAs<Wire>(record.get());
    if (!wire) continue;
    Coedge* first = wire->coedge();
    // Marks the coedges passed, by index, so that a wire running into a cycle beyond its first
    // coedge does not give the same edges again.
    std::vector<char> marked(records().size(), 0);
    int steps = 0;
    for (Coedge* c = first; c && steps <= limit; ++steps) {
      if (c->index() >= 0 && std::size_t(c->index()) < marked.size()) {
        if (marked[std::size_t(c->index())]) break;
        marked[std::size_t(c->index())] = 1;
      }
      if (takeEdge(c->edge())) wireCurves = true;
      Coedge* next = c->next();
      if (next == first || next == c) break;
      c = next;
    }
  }
  auto extractWithLinksKept = [&](Face* face) {
    // The copy relinks edges to coedges it keeps; the model keeps its own links.
    std::vector<std::pair<Edge*, Coedge*>> links;
    for (auto& record : records())
      if (auto* edge = recordAs<Edge>(record.get())) links.emplace_back(edge, edge->coedge());
    std::unique_ptr<File> model;
    try {
      model = extractFace(face);
    } catch (...) {
      // The links go back even when the copy fails, before the exception travels on.
      for (auto& [edge, coedge] : links) edge->setCoedge(coedge);
      throw;
    }
    for (auto& [edge, coedge] : links) edge->setCoedge(coedge);
    models.push_back(std::move(model));
  };
  // A model without faces also goes this way and adds nothing, so past this block the face list
  // has exactly one entry.
  if (wireCurves || faceCount() != 1) {
    const std::vector<int> faces(faceList().begin(), faceList().end());
    for (int number : faces)
      if (auto* face = recordAs<Face>(recordAt(number))) extractWithLinksKept(face);
    return true;
  }
  auto* face = recordAs<Face>(recordAt(faceList().front()));
  if (!face) return true;
  // A face without a border, such as a whole sphere, has no edges to give and is copied as a face.
  if (!face->loop()) {
    extractWithLinksKept(face);
    return true;
  }
  Loop* firstLoop = face->loop();
  int loopSteps = 0;
  for (Loop* loop = firstLoop; loop && loopSteps <= limit; ++loopSteps) {
    Coedge* start = loop->startCoedge();
    int steps = 0;
    for (Coedge* c = start; c && steps < limit; ++steps) {
      takeEdge(c->edge());
      c = c->next();
      if (c == start) break;
    }
    loop = loop->nextLoop();
    if (loop == firstLoop) break;
  }
  return true;
}

// Makes one model for each body standing at the front of the table. With fewer than two it returns
// false and leaves models alone, so the caller can keep the model whole.
bool File::explodeToBodies(std::vector<std::unique_ptr<File>>& models) {
  CollectModeScope scope(*this, 2);
  std::vector<Body*> bodies;
  // By slot, not through m_records: a model of one body keeps its step table.
  const int count = recordCount();
  for (int slot = 0; slot < count; ++slot) {
    ENTITY* const record = recordInSlot(slot);
    // The header record may stand before the bodies and does not end the search.
    if (dynamic_cast<Attrib_Unknown_AsmHeader*>(record)) continue;
    auto* body = recordAs<Body>(record);
    // The bodies stand together, so the first other record ends the search: header, body, body,
    // lump gives two.
    if (!body) break;
    bodies.push_back(body);
  }
  if (bodies.size() < 2) return false;
  for (Body* body : bodies) models.push_back(extractBody(body));
  return true;
}

// Moves the records of the other models into this one without copying them, then brings all bodies
// to the front. The merged models are left empty, but the caller still owns them.
bool File::mergeFiles(std::vector<std::unique_ptr<File>>& models, bool reread) {
  for (auto& model : models) {
    if (!model || model.get() == this) continue;
    auto& moving = model->records();
    // Both sizes are needed by the relinking below and are taken before either table changes.
    const std::size_t sourceTable = moving.size();
    const std::size_t firstMoved = records().size();
    auto first = moving.begin();
    if (first != moving.end() && dynamic_cast<Attrib_Unknown_AsmHeader*>(first->get()))
      first = moving.erase(first);
    // Each record learns its new file before its ownership passes to this table.
    for (auto it = first; it != moving.end(); ++it) {
      if (!*it) continue;
      (*it)->moveToFile(this);
      records().push_back(std::move(*it));
    }
    moving.clear();
    model->m_numbers.reset();
    // The records moved live in the other model's blocks: the blocks come with them, and
    // their records find this file through them.
    for (auto& block : model->m_recordBlocks) ::new (block.get()) File*(this);
    // The records moved name each other by their slots in the other model's table.
    relinkSlotsFrom(firstMoved, sourceTable);
    // A record is told its home from the last block, which is now one of theirs: this file's
    // room left, if any, takes no more records (they go on the heap).
    if (!model->m_recordBlocks.empty()) m_blockNext = m_blockEnd = nullptr;
    // The blocks must live as long as the records within them, which this file now owns.
    for (auto& block : model->m_recordBlocks) m_recordBlocks.push_back(std::move(block));
    model->m_recordBlocks.clear();
    model->m_blockNext = model->m_blockEnd = nullptr;
    if (model->m_subtypes)
      for (auto& subtype : *model->m_subtypes) {
        subtype->moveToFile(this);
        addSubtype(std::move(subtype));
      }
    model->m_subtypes.reset();
    // With its table empty this clears the other model's lists, which would otherwise name records
    // that have left.
    model->rebuildLists();
  }
  resetSubtypeIndices();
  // Skips a header and the bodies already in front; position is then the first slot holding
  // something else. explodeToBodies counts on the bodies standing together there.
  std::size_t position = 0;
  auto& table = records();
  if (!table.empty() && dynamic_cast<Attrib_Unknown_AsmHeader*>(table.front().get())) position = 1;
  while (position < table.size() && recordAs<Body>(table[position].get())) ++position;
  // Slots before position hold bodies, and those from position up to i do not. For body, lump,
  // shell, body, the body in slot 3 changes places with the lump in slot 1.
  for (std::size_t i = position + 1; i < table.size(); ++i)
    if (recordAs<Body>(table[i].get())) std::swap(table[i], table[position++]);
  // The swaps changed which record stands in which slot, so links that name slots have to follow.
  relinkSlots(table.size());
  renumber(true);
  // Writes the merged model in binary form and reads it back into this same file. The result is
  // then that of the write and the read.
  if (reread) {
    OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
    if (!writeStream(*stream, kTypeWordSab | std::uint32_t(m_header.version), m_copyOption))
      return false;
    stream->rewind();
    return readStream(stream.get(), nullptr, m_copyOption, false);
  }
  return true;
}

// Reads a stream and adds one model for each body to models. A stream that cannot be read or has
// no body adds nothing.
bool File::readBodies(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm,
                      std::vector<std::unique_ptr<File>>& models) {
  auto model = std::make_unique<File>();
  if (!model->readStream(stream, typeWord, standardForm, false) || !model->firstBody())
    return false;
  try {
    // Gathered apart from the caller's list, so a copy that fails halfway leaves that list
    // unchanged.
    std::vector<std::unique_ptr<File>> bodies;
    if (model->explodeToBodies(bodies)) {
      for (auto& body : bodies) models.push_back(std::move(body));
      return true;
    }
  } catch (const ABException&) {
    return false;
  }
  // Fewer than two bodies were found, so the model just read is handed over as it is.
  models.push_back(std::move(model));
  return true;
}

}  // namespace ACIS
