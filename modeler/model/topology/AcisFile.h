// One solid model in memory: the ordered table of its records, the header values, the face,
// edge and vertex lists that give subentities their numbers, and the subtype objects. It reads
// a model from SAT or SAB data and writes it back at a chosen version, answers the B-rep access
// interface of the whole model, and offers the model-level queries of the modeler facade.
//
// Type word (what reading reports and writing takes): bits 0-23 the version (0 on writing
// keeps the model's own), 0x1000000 SAT, 0x2000000 SAB, 0x80000000 write record numbers (SAT).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"
#include "modeler/model/topology/OdIBr.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdStreamBuf.h"

class OdGeNurbSurface;

namespace ACIS {

class ENTITY;
class SUBTYPE_OBJECT;
class Body;
class Face;
class Edge;
class Vertex;
class Coedge;
struct FaceAttributeRecord;

constexpr std::uint32_t kTypeWordVersionMask = 0xFFFFFF;
constexpr std::uint32_t kTypeWordSat = 0x1000000;
constexpr std::uint32_t kTypeWordSab = 0x2000000;
constexpr std::uint32_t kTypeWordRecordNumbers = 0x80000000u;

// The converter a solid's data goes through.
class ISATConverter {
 public:
  virtual ~ISATConverter() = default;
  // Reads the model (no single-body check); false on any failure.
  virtual bool in(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm) = 0;
  // Writes the model; false on any failure.
  virtual bool out(OdStreamBuf& stream, std::uint32_t typeWord, bool standardForm) = 0;
  virtual OdIBrFile* brepFile() = 0;
};

// Versions the model reads: 105 to 1100, and exactly 20800, 21200, 21500, 21600, 21700, 21800
// and 22300.
bool acisVersionSupported(int version);

class File : public ISATConverter, public OdIBrFile {
 public:
  File();
  ~File() override;

  // Records. A record enters the table when it is made; records are numbered by position.
  // While the record block has room, a record is made in it, else on the heap after a word of
  // its own holding its file (ENTITY::file).
  template <class T, class... Args>
  T* create(Args&&... args) {
    static_assert(alignof(T) <= ENTITY::kHomeStep);
    if (void* room = recordRoom(sizeof(T), alignof(T))) {
      const MakingRecord making(*this, true);
      T* record = ::new (room) T(this, std::forward<Args>(args)...);
      record->markInRecordBlock();
      addRecord(std::unique_ptr<ENTITY>(record));
      return record;
    }
    std::byte* const raw = static_cast<std::byte*>(::operator new(ENTITY::kHomeStep + sizeof(T)));
    ::new (raw) File*(this);
    T* record = nullptr;
    try {
      const MakingRecord making(*this, false);
      record = ::new (raw + ENTITY::kHomeStep) T(this, std::forward<Args>(args)...);
    } catch (...) {
      ::operator delete(raw);
      throw;
    }
    addRecord(std::unique_ptr<ENTITY>(record));
    return record;
  }
  // A block for `bytes` of records made next, laid end to end after the word holding the
  // file: a model read from SAT text reserves what its records' names say they take, so that
  // its records take no more than their own size (the heap rounds each up to its size class)
  // and come from one allocation. The block lives as long as the file, or the file the
  // records are merged into.
  void reserveRecordBlock(std::size_t bytes);
  int addRecord(std::unique_ptr<ENTITY> record);
  // The slot the record create() is making will take, -1 outside create().
  int slotOfRecordBeingMade() const { return m_makingRecord ? int(tableSize()) : -1; }
  // The home (ENTITY::file) of the record create() is making at that address: the steps back
  // to the start of its block, or to the word before it on the heap; 0 outside create().
  std::uint32_t homeOfRecordBeingMade(const ENTITY* record) const {
    if (!m_makingRecord) return 0;
    if (!m_makingInBlock) return 1;
    return std::uint32_t(
        (reinterpret_cast<const std::byte*>(record) - m_recordBlocks.back().get()) /
        ENTITY::kHomeStep);
  }
  // The number of the record in the slot, as the last numbering gave it (-1 for none); a
  // slot not yet in the table has none.
  int numberOfSlot(int slot) const {
    if (slot < 0 || std::size_t(slot) >= tableSize()) return -1;
    return m_numbers && std::size_t(slot) < m_numbers->size() ? (*m_numbers)[std::size_t(slot)]
                                                              : slot;
  }
  void setNumberOfSlot(int slot, int number);
  ENTITY* recordAt(int number) const;
  // The slot of the record recordAt gives, -1 for none.
  int slotOfNumber(int number) const {
    const int shift = m_linkWork ? m_linkWork->readShift : 0;
    if (m_linkWork && (m_linkWork->byNumber || m_linkWork->readOrder)) {
      const ENTITY* record = recordAt(number);
      return record ? record->slot() : -1;
    }
    if (number < 0 || number >= int(tableSize()) - shift) return -1;
    return number + shift;
  }
  int recordCount() const { return int(tableSize()); }
  // The record in the table's slot, which a link names; ABException 6 for a slot not there.
  [[gnu::always_inline]] ENTITY* recordInSlot(int slot) const {
    if (m_stepTable) {
      const StepTableHead& head = stepTableHead();
      if (std::size_t(slot) >= head.count) [[unlikely]]
        AUXPointer::throwLinkFault();
      return std::launder(reinterpret_cast<ENTITY*>(
          head.base + std::size_t(stepTableSteps()[slot]) * ENTITY::kHomeStep));
    }
    if (std::size_t(slot) >= m_records.size()) [[unlikely]]
      AUXPointer::throwLinkFault();
    return m_records[std::size_t(slot)].get();
  }
  // Takes the record out of the table (renumbering the rest) and gives it to the caller; a
  // record made in the file's block must not outlive the file.
  std::unique_ptr<ENTITY> removeRecord(ENTITY* record, bool rebuildLists);
  // Takes the record out of the table and deletes it.
  void destroyRecord(ENTITY* record);
  void renumber(bool rebuildLists, int firstNumber = 0);
  void clear();

  // What was read of the records that have rare fields (RecordAsRead), by record: made when
  // missing; none; dropped; taken out.
  RecordAsRead& recordAsRead(const ENTITY* record);
  const RecordAsRead* findRecordAsRead(const ENTITY* record) const {
    return const_cast<File*>(this)->findRecordAsRead(record);
  }
  RecordAsRead* findRecordAsRead(const ENTITY* record) {
    if (!m_recordsAsRead) return nullptr;
    const auto found = m_recordsAsRead->find(record);
    return found == m_recordsAsRead->end() ? nullptr : &found->second;
  }
  void dropRecordAsRead(const ENTITY* record) {
    if (m_recordsAsRead) m_recordsAsRead->erase(record);
  }
  RecordAsRead takeRecordAsRead(const ENTITY* record);

  // Subtype objects.
  template <class T, class... Args>
  T* createSubtype(Args&&... args) {
    auto made = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* subtype = made.get();
    addSubtype(std::move(made));
    return subtype;
  }
  void addSubtype(std::unique_ptr<SUBTYPE_OBJECT> subtype);
  int nextSubtypeIndex() { return m_subtypeCounter++; }
  SUBTYPE_OBJECT* subtypeByIndex(int index) const;
  void resetSubtypeIndices();
  int subtypeCounter() const { return m_subtypeCounter; }
  void setSubtypeCounter(int value) { m_subtypeCounter = value; }
  int subtypeCount() const { return m_subtypes ? int(m_subtypes->size()) : 0; }

  // Reading and writing. standardForm set: the curve, surface, pcurve and point records carry
  // no extra integer.
  bool readStream(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm, bool singleBody);
  bool writeStream(OdStreamBuf& stream, std::uint32_t typeWord, bool standardForm);
  bool in(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm) override;
  bool out(OdStreamBuf& stream, std::uint32_t typeWord, bool standardForm) override;
  OdIBrFile* brepFile() override { return this; }
  // Reads a SAT text (the primitive templates) with the single-body check on.
  bool readTemplate(const std::string& text);
  // Reads a model and splits it into one model per body; false when it holds no body.
  static bool readBodies(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm,
                         std::vector<std::unique_ptr<File>>& models);

  int version() const { return m_header.version; }
  // Whether a write at `version` writes the model as it was read (a model read from data, at
  // the version it was read in): records then keep the values and the layout they were read in.
  bool writesAsRead(int version) const {
    return m_header.stringsRead && version == m_header.version;
  }
  const AcisHeader& header() const { return m_header; }
  double units() const { return m_header.units; }
  void setUnits(double units) { m_header.units = units; }

  // Subentity lists (1-based numbers of faces, edges and vertices).
  void rebuildLists();
  int faceCount() const { return int(m_faceCount); }
  int edgeCount() const { return int(m_edgeCount); }
  int vertexCount() const { return int(m_subentities.size() - m_faceCount - m_edgeCount); }
  // kind 1 face, 2 edge, 3 vertex; null outside 1..count or for another kind.
  ENTITY* subentity(int kind, int number) const;

  Body* firstBody() const;
  // The end points of every edge in the edge list's order, each edge's start then its end, when
  // the model is drawn as nothing else: every face of the list on a plane (a plane draws no
  // isolines of its own) and every edge a straight line between two vertices with points.
  // False, and `ends` empty, for any other model.
  bool straightEdgeOutline(std::vector<OdGePoint3d>& ends) const;
  // 0 no body; 3 a planar sheet; 1 no faces; 4 some face open; 2 otherwise.
  int classifyBody() const;
  bool setFacesDoubleSided(bool doubleSided);
  // Gives every face and edge the colour: the kinds of the mask (1 colour index, 2 true colour,
  // 4 rgb) set or attached, with removeOthers the other colour attributes removed.
  void applyColor(std::uint32_t trueColorValue, std::uint16_t index, std::uint8_t mask,
                  bool removeOthers);
  // Gives every face the material handle (with onlyUnset only faces without one), replacing
  // the one it had.
  void applyMaterial(std::uint64_t material, bool onlyUnset);
  // Gives every face, then every edge, then every vertex of the lists a per-subentity history
  // attribute of the history id, numbered from 1 in that order. Always 0.
  int addSubentityHistory(std::int32_t historyId);
  // Gives every face the mapper (projection, tiling and automatic-transform codes, matrix).
  void applyMaterialMapper(const std::array<std::int32_t, 3>& codes, const OdGeMatrix3d& matrix,
                           bool onlyUnset);
  // Replaces the model's content by a planar region: one face on the curves' plane bounded by
  // one loop, a forward coedge and an edge per curve in chain order (each curve's end meets
  // the next one's start, the last meets the first). False, the model cleared, when the chain
  // is empty, open, not planar or a record cannot be made.
  bool buildRegion(const std::vector<const OdGeCurve3d*>& curves);
  // Replaces the model's content by a one-face body on the NURBS surface, trimmed by loops of
  // curves (the first the outer boundary), each 3D curve with its parameter-space NURBS curve
  // at the same place of the matching 2D loop. A loop around one of the surface's poles (the
  // first pole point) gets a pole edge. 0 when made; 5, the model cleared, when a loop's 3D
  // and 2D arrays differ in length, the first loop is empty or a record cannot be made.
  int buildFromNurbSurface(const OdGeNurbSurface& surface,
                           const std::vector<std::vector<const OdGeCurve3d*>>& loops,
                           const std::vector<std::vector<const OdGeCurve2d*>>& paramLoops,
                           const std::vector<OdGePoint3d>& poles);
  // Replaces the model's content by the body of a polygon mesh (`CSubDMeshConverter`, whose
  // inputs these are; missing edges are appended to `edges`). 0 when made; else the
  // converter's code (225 an open mesh for a solid, 5 broken data or a face that splits into
  // no planar pieces), 5 on any exception, the model cleared either way.
  int meshToBody(const std::vector<OdGePoint3d>& vertices, std::vector<std::int32_t>& edges,
                 const std::vector<std::int32_t>& faces,
                 const std::vector<std::int32_t>& colorFaces,
                 const std::vector<std::int32_t>& materialFaces,
                 const std::vector<FaceAttributeRecord>& records, bool notSolid);

  // File topology operations.
  int collectMode() const { return m_collectMode; }
  // 0 normally; 1 or 2 while a whole-model operation runs (the colour and material
  // operations of faces and edges then answer false and change nothing while it is 1).
  int operationMode() const { return m_operationMode; }
  void setOperationMode(int mode) { m_operationMode = mode; }
  void setCollectMode(int mode) { m_collectMode = mode; }
  void collectReference(ENTITY* record);
  void collectClosure(ENTITY* start);
  const std::vector<int>& selection() const;
  std::unique_ptr<File> extractFace(Face* face);
  std::unique_ptr<File> extractBody(Body* body);
  bool extractFaceBySubentity(int type, int index, std::unique_ptr<File>& model);
  bool explodeToFaces(std::vector<std::unique_ptr<File>>& models,
                      std::vector<std::unique_ptr<OdGeCurve3d>>& curves,
                      std::vector<OdGePoint3d>& points);
  bool explodeToBodies(std::vector<std::unique_ptr<File>>& models);
  bool mergeFiles(std::vector<std::unique_ptr<File>>& models, bool reread);
  // The new slot of a link's old one while the slots move, or null when they do not.
  const std::vector<std::int32_t>* newSlots() const {
    return m_linkWork ? m_linkWork->newSlots : nullptr;
  }

  // Primitive solids (each replaces the model's content).
  void buildSphere(double radius);
  void buildBox(double a, double b, double c);
  void buildWedge(double a, double b, double c);
  void buildFrustum(double height, double r1, double r2, double r3);
  void buildTorus(double majorRadius, double minorRadius);

  // OdIBrEntity and OdIBrFile.
  OdIBrFile* getFile() const override { return const_cast<File*>(this); }
  bool isPlaceholder() const override { return false; }
  int getSubentityId(int& type, int& index) const override {
    type = 0;
    index = 0;
    return 0;
  }
  OdIBrComplex* nextComplex(OdIBrComplex* first, OdIBrComplex*& current) override;
  OdIBrEdge* nextEdge(OdIBrEdge* first, OdIBrEdge*& current) override;
  OdIBrFace* nextFace(OdIBrFace* first, OdIBrFace*& current) override;
  OdIBrShell* nextShell(OdIBrShell* first, OdIBrShell*& current) override;
  OdIBrVertex* nextVertex(OdIBrVertex* first, OdIBrVertex*& current) override;
  OdIBrBrep* nextBrep(OdIBrBrep* first, OdIBrBrep*& current) override;
  OdIBrEntity* getSubentity(int type, unsigned index) override;

 private:
  bool readRecords(OdStreamBuf& stream, std::uint32_t* typeWord, bool standardForm,
                   bool singleBody);
  void writeRecords(AUXStreamOut& out, bool recordNumbers);
  void resolveAll();
  // After the table is reordered (records taken out, moved or merged in): every link of the
  // records takes its target's new slot (none for a record no longer in the table), and each
  // record learns its own. Each record's slot (ENTITY::slot) is still the one before, and
  // `tableBefore` the table's size then; the links of a record just taken out move too.
  void relinkSlots(std::size_t tableBefore, ENTITY* takenOut = nullptr);
  // Relinks the records from `first` on, whose slots were those of another model's table.
  void relinkSlotsFrom(std::size_t first, std::size_t tableBefore);
  void checkAll() const;
  void dropEmptySlots();
  struct ListsBeingMade;
  void addFaceChain(ListsBeingMade& lists, Face* face, int limit);
  void addWireChain(ListsBeingMade& lists, ENTITY* wire, int limit);
  void addCoedgeUse(ListsBeingMade& lists, Coedge* coedge);
  void listAdd(ListsBeingMade& lists, ENTITY* record);
  // The numbers of the faces, edges and vertices of the lists.
  std::span<const int> faceList() const { return {m_subentities.data(), m_faceCount}; }
  std::span<const int> edgeList() const {
    return {m_subentities.data() + m_faceCount, m_edgeCount};
  }
  template <class T, class I>
  I* scanRecords(I* first, I*& current);
  std::string writeSelection();
  void addFaceOwners(Face* face);
  int renumberSelection();
  void relinkEdgeCoedges();
  void repairVertexEdges();
  static std::unique_ptr<File> readModel(const std::string& text);
  // The collected records' numbers, made when first needed.
  std::vector<int>& selectionList();

  // Marks the file as making a record, in its block or on the heap, for as long as it lives (a
  // constructor may throw, or make records of its own).
  class MakingRecord {
   public:
    MakingRecord(File& file, bool inBlock)
        : m_file(file), m_before(file.m_makingRecord), m_beforeInBlock(file.m_makingInBlock) {
      m_file.m_makingRecord = true;
      m_file.m_makingInBlock = inBlock;
    }
    ~MakingRecord() {
      m_file.m_makingRecord = m_before;
      m_file.m_makingInBlock = m_beforeInBlock;
    }
    MakingRecord(const MakingRecord&) = delete;
    MakingRecord& operator=(const MakingRecord&) = delete;

   private:
    File& m_file;
    bool m_before, m_beforeInBlock;
  };
  // Puts each record from `first` on at its place in the table as its slot, carrying its
  // number along when the numbers are not the slots; records from another model (a merge)
  // take their slots as numbers until the next numbering.
  void setSlotsInTableOrder(std::size_t first, bool fromThisTable);

  // What the step table (m_stepTable) holds before its steps.
  struct StepTableHead {
    std::byte* base;
    std::size_t count;
  };
  using Step = std::uint16_t;
  [[gnu::always_inline]] std::size_t tableSize() const {
    return m_stepTable ? stepTableHead().count : m_records.size();
  }
  const StepTableHead& stepTableHead() const {
    return *std::launder(reinterpret_cast<const StepTableHead*>(m_stepTable.get()));
  }
  const Step* stepTableSteps() const {
    return std::launder(reinterpret_cast<const Step*>(m_stepTable.get() + sizeof(StepTableHead)));
  }
  // The table as m_records, made from the step table when that holds it.
  std::vector<std::unique_ptr<ENTITY>>& records() {
    if (m_stepTable) [[unlikely]]
      widenTable();
    return m_records;
  }
  // Turns m_records into a step table when every record lies in the one block.
  void makeStepTable();
  void widenTable();
  // Destroys the records of the step table, in table order, and drops it.
  void destroyStepTable();

  // Room in the record block for a record of this size and alignment, or null.
  void* recordRoom(std::size_t size, std::size_t alignment) {
    if (!m_blockNext) return nullptr;
    const std::size_t skip =
        (alignment - reinterpret_cast<std::uintptr_t>(m_blockNext) % alignment) % alignment;
    if (std::size_t(m_blockEnd - m_blockNext) < skip + size) return nullptr;
    void* room = m_blockNext + skip;
    m_blockNext += skip + size;
    return room;
  }

  // Before the records, which are destroyed in them.
  std::vector<std::unique_ptr<std::byte[]>> m_recordBlocks;
  std::byte* m_blockNext = nullptr;
  std::byte* m_blockEnd = nullptr;
  // What a drawing's thousands of models nearly all leave empty is made when first needed, so
  // that a model's file object falls into the allocator's smaller size.
  // Before the records, which drop their entries as they go.
  std::unique_ptr<std::unordered_map<const ENTITY*, RecordAsRead>> m_recordsAsRead;
  // The table, unless the step table below holds it.
  std::vector<std::unique_ptr<ENTITY>> m_records;
  // A table whose records all lie in the file's one block (nearly every model read from SAT
  // text), as each record's steps from the block's start: 2 bytes a record, not 8. Made when
  // the read ends; the first change to the table, or a walk over it that is not a lookup,
  // turns it back into m_records (records()). It owns the records as m_records does.
  std::unique_ptr<std::byte[]> m_stepTable;
  // Made with the first subtype object: a model of planes and straight lines has none.
  std::unique_ptr<std::vector<std::unique_ptr<SUBTYPE_OBJECT>>> m_subtypes;
  AcisHeader m_header;
  // The spellings of the reals of the SAT text read: none for SAB, for new models and once
  // the read finds that the writer spells every real itself.
  std::unique_ptr<AcisRealSpellings> m_realSpellings;
  // The records a topology operation collected (collectReference), by number.
  std::unique_ptr<std::vector<int>> m_selection;
  // The face list, then the edge list, then the vertex list: one allocation, as a model keeps
  // them as long as it lives.
  std::vector<int> m_subentities;
  std::uint32_t m_faceCount = 0;
  std::uint32_t m_edgeCount = 0;
  // The records' numbers by slot, made only once a numbering differs from the slots (a table
  // with empty slots, a selection written): a model read has none.
  std::unique_ptr<std::vector<std::int32_t>> m_numbers;
  // What resolving links needs while a read resolves them or the table's slots move, held on
  // the stack of the one doing it: the rest of the time the file holds one null word for it.
  struct LinkWork {
    // A read with record numbers: the records sorted by number (the read's own table).
    const std::vector<std::pair<int, ENTITY*>>* byNumber = nullptr;
    // A read without: the records in the order read, when the table is in another order, else
    // how many records the read put before them.
    const std::vector<ENTITY*>* readOrder = nullptr;
    int readShift = 0;
    // While the table's slots move (relinkSlots): each old slot's new one, -1 for a record gone.
    const std::vector<std::int32_t>* newSlots = nullptr;
  };
  // Sets the work for as long as it lives, on every exit.
  class LinkWorkScope {
   public:
    LinkWorkScope(File& file, const LinkWork& work) : m_file(file) { m_file.m_linkWork = &work; }
    ~LinkWorkScope() { m_file.m_linkWork = nullptr; }
    LinkWorkScope(const LinkWorkScope&) = delete;
    LinkWorkScope& operator=(const LinkWorkScope&) = delete;

   private:
    File& m_file;
  };
  const LinkWork* m_linkWork = nullptr;
  int m_subtypeCounter = 0;
  int m_collectMode = 0;
  int m_operationMode = 0;
  bool m_copyOption = true;
  bool m_makingRecord = false;
  bool m_makingInBlock = false;
};
// A drawing holds a model file for each of its solids: the file stays in the allocator's
// 256-byte size.
static_assert(sizeof(File) <= 256);

ENTITY* AUXPointer::target(const File* file) const {
  if (m_word & kUnresolved) [[unlikely]]
    throwLinkFault();
  const std::uint32_t number = m_word >> kIndexShift;
  if (number == 0) return nullptr;
  if (!file) [[unlikely]]
    throwLinkFault();
  return file->recordInSlot(int(number - 1));
}

inline ENTITY::ENTITY(File* file)
    : m_slot(file ? file->slotOfRecordBeingMade() : -1),
      m_home(file ? file->homeOfRecordBeingMade(this) : 0) {
  if (m_home == 0 && claimAllocatedHome(this, file)) m_home = 1;
}

int ENTITY::index() const {
  const File* model = file();
  return model ? model->numberOfSlot(m_slot) : -1;
}

void ENTITY::setIndex(int index) {
  if (File* model = file()) model->setNumberOfSlot(m_slot, index);
}

}  // namespace ACIS
