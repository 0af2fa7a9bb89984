#include "db/io/OdDbDwgLoader.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <span>
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbReadOmissionReport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbDwgLinesOnDemand.h"
#include "db/io/OdDbDwgLostTables.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecordLoad.h"
#include "platform/dwg/DwgDataStorage.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFilePreR13.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// A referenced stub: the block table's after-reading pass erases anonymous blocks that no
// reference reached, so every stub a record names is marked.
constexpr OdUInt32 kStubReferenced = 0x40;

// The fixed object types of the registered-application table and its records: they are read
// before every other object, because extended data names its application by handle and the
// object base looks the application's name up while it reads.
constexpr OdUInt16 kTypeRegAppTable = 66;
constexpr OdUInt16 kTypeRegApp = 67;
constexpr OdUInt16 kTypeBlockBegin = 4;
constexpr OdUInt16 kTypeBlockEnd = 5;
constexpr OdUInt16 kTypeBlockTable = 48;
constexpr OdUInt16 kTypeLine = 19;
// Proxy entities and objects: their records name their real class themselves.
constexpr OdUInt16 kTypeProxyEntity = OdProxyStuff::kProxyEntityType;
constexpr OdUInt16 kTypeProxyObject = OdProxyStuff::kProxyObjectType;

std::string hex(OdUInt64 value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string errorText(const std::exception& e) { return e.what(); }

class IdMapResolver : public DwgIdResolver {
 public:
  explicit IdMapResolver(OdDbIdMap* map) : m_map(map) {}
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    return OdDbObjectId(referenced(handle));
  }
  void resolveAll(const OdUInt64* handles, std::size_t count, OdDb::ReferenceType,
                  OdDbObjectId* ids) override {
    for (std::size_t i = 0; i < count; ++i)
      ids[i] = OdDbObjectId(handles[i] ? referenced(handles[i]) : nullptr);
  }

 private:
  OdDbStub* referenced(OdUInt64 handle) {
    OdDbStub* stub = m_map->findOrInsert(handle);
    // Marked once: a change of the flags is a locked instruction, and a layer or a block is
    // referenced by each of its entities.
    if (stub && !stub->hasFlag(kStubReferenced)) stub->setFlags(kStubReferenced);
    return stub;
  }
  OdDbIdMap* m_map;
};

// The audit information of a recover read and the file's classes by number, as the objects'
// own field code reaches them.
class LoaderController : public OdDbFilerController {
 public:
  LoaderController(OdDbAuditInfo* audit, OdDbDatabase* db) : m_audit(audit), m_db(db) {}
  OdDbAuditInfo* auditInfo() const override { return m_audit; }
  OdRxClass* classOfNumber(int number) const override { return m_db->classAt(number - 500); }

 private:
  OdDbAuditInfo* m_audit;
  OdDbDatabase* m_db;
};

// The filer a load reads the header or the objects through, with the id map and the classes it
// resolves by.
class LoadFiler {
 public:
  LoadFiler(OdDbDatabase* db, OdDbAuditInfo* audit)
      : m_resolver(OdDbDatabaseImpl::getImpl(db)->idMap()), m_controller(audit, db) {
    m_filer.setDatabase(db);
    m_filer.setController(&m_controller);
    m_filer.setResolver(&m_resolver);
  }
  LoadFiler(const LoadFiler&) = delete;
  LoadFiler& operator=(const LoadFiler&) = delete;
  OdDwgFileStream& filer() { return m_filer; }

 private:
  IdMapResolver m_resolver;
  LoaderController m_controller;
  OdStaticRxObject<OdDwgFileStream> m_filer;
};

// The application name memo of a load, ended on every way out of the objects' read.
class AppNameMemoScope {
 public:
  explicit AppNameMemoScope(OdDbDatabaseImpl* db) : m_db(db) {}
  AppNameMemoScope(const AppNameMemoScope&) = delete;
  AppNameMemoScope& operator=(const AppNameMemoScope&) = delete;
  ~AppNameMemoScope() { m_db->endAppNameMemo(); }
  void start() { m_db->startAppNameMemo(); }

 private:
  OdDbDatabaseImpl* m_db;
};

}  // namespace

// The objects of the map, framed, with the class each is made of.
struct OdDbDwgLoader::Plan {
  // What the read of one object needs of its framed record, kept small: a drawing has one for
  // every object, all made before the first is read. Bit positions count from the record's data
  // and fit 32 bits, as no record reaches 512 MB.
  struct Item {
    // A drawing's objects are planned all at once, so the item is kept to 32 bytes: the record's
    // byte offset in 38 bits (256 GB, far beyond any record a section can hold), the bit where
    // its fields start in 8 (past a type, a size word and a handle of at most 178 bits), and
    // the string stream's bounds (R2007 on) found again when the object is read: the record's
    // last bits say where they are, a few reads. These share one word written whole: bit fields
    // would be read before being written, faulting each fresh page of the plan in twice.
    static constexpr OdUInt64 kMaxDataOffset = (OdUInt64(1) << 38) - 1;
    static constexpr unsigned kFieldsStartShift = 38;
    static constexpr unsigned kTypeShift = 46;
    static constexpr OdUInt64 kHasStringStream = OdUInt64(1) << 62;
    static constexpr OdUInt64 kEntity = OdUInt64(1) << 63;

    // The record's handle is the stub's own.
    OdDbObjectId id;
    // The object as made, still open for write, from its making to its read (see
    // Plan::keepsObjectsOpen); null when it was closed at once.
    OdDbObjectPtr made;
    OdUInt64 packed = 0;
    OdUInt32 size = 0;
    OdUInt32 handleStreamStart = 0;

    bool entity() const { return (packed & kEntity) != 0; }
    OdUInt16 type() const { return OdUInt16(packed >> kTypeShift); }

    static Item of(const DwgRawObject& raw, const OdDbObjectId& id, bool entity) {
      // A record's bit positions lie within its size in bits.
      if (raw.bitSize() > 0xFFFFFFFFu) dwgThrowCorrupt("the record is larger than a record can be");
      if (raw.dataOffset > kMaxDataOffset || raw.fieldsStart > 0xFF)
        dwgThrowCorrupt("the record lies beyond what a record can be");
      Item item;
      item.id = id;
      item.packed = raw.dataOffset | (raw.fieldsStart << kFieldsStartShift) |
                    (OdUInt64(raw.type) << kTypeShift) |
                    (raw.hasStringStream ? kHasStringStream : 0) | (entity ? kEntity : 0);
      item.size = raw.size;
      item.handleStreamStart = OdUInt32(raw.handleStreamStart);
      return item;
    }
    DwgRawObject raw(const DwgFile& file) const {
      DwgRawObject raw;
      raw.handle = id.stub()->handle();
      raw.dataOffset = packed & kMaxDataOffset;
      raw.size = size;
      raw.type = type();
      raw.storedHandle = raw.handle;
      raw.fieldsStart = (packed >> kFieldsStartShift) & 0xFF;
      raw.handleStreamStart = handleStreamStart;
      if (packed & kHasStringStream) {
        // Found where framing found it: the same bits of the same record.
        DwgStringStream strings;
        if (!dwgFindStringStream(file.objectReader(raw), raw.handleStreamStart, strings))
          dwgThrowCorrupt("the record's string stream is gone");
        raw.hasStringStream = true;
        raw.stringStart = strings.start;
        raw.stringEnd = strings.end;
      }
      return raw;
    }
  };
  static_assert(sizeof(Item) == 32, "a plan item per object: keep it small");
  std::vector<Item> items;

  // While nothing can listen to the database and no undo is recorded, each object stays open
  // from its making until its read, instead of being closed once made and opened again to be
  // read: the close and the open were a fifth of the work of reading a line.
  bool keepsObjectsOpen = false;

  // The block record the last entities read belong to, kept open while the entities of the map
  // keep belonging to it: an entity closes by telling its owner, which would otherwise open and
  // close the block once for each of them.
  OdDbObjectPtr block;
  OdDbObjectId blockId;

  Plan() = default;
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  // A read that fails closes the block it kept open on the way out, without ending the program
  // over a failure of that close.
  ~Plan() {
    try {
      letBlockGo();
    } catch (...) {
    }
    // A read that stops early closes the objects it had not come to as they would have been
    // closed once made.
    for (Item& item : items) {
      try {
        if (!item.made.isNull()) item.made.detach()->releaseAfterRead();
      } catch (...) {
      }
    }
  }
  void letBlockGo() {
    blockId = OdDbObjectId();
    block.release();
  }
  void keepBlockOpen(const OdDbObjectId& owner) {
    if (owner.stub() == blockId.stub() || owner.isNull()) return;
    const OdRxObject* resident = owner.stub() ? owner.stub()->objectRaw() : nullptr;
    if (!resident || !resident->isKindOf(OdDbBlockTableRecord::desc())) return;
    letBlockGo();
    block = owner.openObject(OdDb::kForRead);
    if (!block.isNull()) blockId = owner;
  }
};

namespace {

// The object an item kept open since it was made, as an open for write through its id would
// give it: still the object its stub holds, not erased, open for write and for nothing else.
// Anything else (an earlier read that erased or replaced it) closes it as made and answers null:
// the read then opens it through its id, as any object.
OdDbObjectPtr takeMadeObject(OdDbObjectPtr& kept, const OdDbObjectId& id) {
  OdDbObjectPtr made = std::move(kept);
  if (made.isNull()) return made;
  const OdDbObjectImpl* impl = made->impl();
  OdDbStub* stub = id.stub();
  constexpr OdUInt32 kOtherOpens =
      OdDbStatus::kOpenForNotify | OdDbStatus::kOpenForUndo | OdDbStatus::kNotifying;
  if (stub && stub->objectRaw() == made.get() && impl->m_pStub == stub &&
      !stub->hasFlag(OdDbStubFlags::kErasedMask | OdDbStubFlags::kRedirected |
                     OdDbStubFlags::kPlaceholderMask | OdDbStubFlags::kPinned) &&
      impl->isSet(OdDbStatus::kOpenForWrite) && !impl->isSet(kOtherOpens))
    return made;
  made.detach()->releaseAfterRead();
  return OdDbObjectPtr();
}

// Whether a lineweight byte of a record reads as the entity's read takes it (its index to its
// lineweight, and back) to "by layer": asked of every plain line, so answered from a table.
bool lineweightByteIsByLayer(unsigned byte) {
  static const std::array<bool, 256> byLayer = [] {
    std::array<bool, 256> table{};
    for (unsigned index = 0; index < table.size(); ++index)
      table[index] = odDbEntityIndexOfLineweight(odDbEntityLineweightOfIndex(index)) ==
                     OdDbEntityImpl::kLineweightIndexByLayer;
    return table;
  }();
  return byLayer[byte & 0xFF];
}

// The plainest LINE's fields (OdDbDwgLinesOnDemand.h) of a record of 2010 on, decoded from the
// bits the line's read takes them from, in its order, without its object: false as soon as one
// is not what such a line holds, or the record ends.
bool decodePlainLine(const DwgFile& file, const DwgRawObject& raw,
                     OdDbDwgLinesOnDemand::Line& line) {
  try {
    const int version = file.version().version;
    DwgBitReader main = file.objectReader(raw);
    DwgBitReader handles = main;
    handles.setBitPosition(raw.handleStreamStart);
    main.setBitPosition(raw.fieldsStart);
    main.setBitLimit(raw.hasStringStream ? raw.stringStart : raw.handleStreamStart - 1);
    // The next handle of the handle stream, 0 for the null reference (as the loader's filer
    // reads an id).
    const auto nextHandle = [&] {
      const DwgHandleRef ref = handles.readHandle();
      return ref.value == 0 && ref.code != 6 && ref.code != 8 ? 0 : ref.absolute(raw.handle);
    };
    // The head of the record up to its points, in one look: the extended data's size (BS) 0,
    // no graphics (B), the owner's mode (BB, any), no reactors (BL 0) and no extension
    // dictionary (B), from AC1027 on the last flag (B, any); the colour index 256, by layer,
    // with no book colour or transparency (BS), the linetype scale 1 (BD); then the plain tail
    // of the entity's read: linetype, material and plot style by layer (BB each), no shadow
    // flags (RC), no visual style (3 B), visible (BS 0) and the lineweight byte (RC); then the
    // flag of a flat line (B, any). A value coded in a longer form (a raw 1.0, say) is not
    // taken: the line is then made and read.
    const bool lastFlag = version >= OdDb::vAC27First;
    const unsigned headBits = 41 - (lastFlag ? 0 : 1);
    OdUInt64 head = 0;
    if (!main.peekBits(headBits, head)) return false;
    // Before AC1027 the head lacks the last flag: its first eight bits move up by one.
    if (!lastFlag) head = ((head >> 32) << 33) | (head & 0xFFFFFFFFu);
    // From the first bit down: 10 0 oo 10 1 f 11 01 | 00 00 00000000 00 000 10 | wwwwwwww | z.
    constexpr OdUInt64 kAny = (OdUInt64(3) << 36) | (OdUInt64(1) << 32) | (OdUInt64(0xFF) << 1) | 1;
    constexpr OdUInt64 kPlainHead = (OdUInt64(0b100) << 38) | (OdUInt64(0b101) << 33) |
                                    (OdUInt64(0b1101) << 28) | (OdUInt64(0b10) << 9);
    if ((head & ~kAny) != kPlainHead) return false;
    if (!lineweightByteIsByLayer(unsigned(head >> 1) & 0xFF)) return false;
    line.ownerMode = OdUInt8((head >> 36) & 3);
    const bool flat = (head & 1) != 0;
    main.skipBits(headBits);
    // The points as the loader's filer reads a pair: each coordinate of the start raw, the
    // same of the end relative to it.
    OdGePoint3d& start = line.ends[0];
    OdGePoint3d& end = line.ends[1];
    main.readRawDoubleAndDefaulted(start.x, end.x);
    main.readRawDoubleAndDefaulted(start.y, end.y);
    if (flat)
      start.z = end.z = 0.0;
    else
      main.readRawDoubleAndDefaulted(start.z, end.z);
    // No thickness, the world Z axis: their one-bit forms (BT, BE).
    OdUInt64 defaults = 0;
    if (!main.peekBits(2, defaults) || defaults != 3) return false;
    main.skipBits(2);
    line.partlyRead = main.bitsLeft() >= 8;
    // The handles: the owner's when it is a block's, then the layer's.
    if (line.ownerMode == 0 && (line.owner = nextHandle()) == 0) return false;
    line.layer = nextHandle();
    return line.layer != 0;
  } catch (const std::exception&) {
    // The read reports what the record lacks: it is made and read so.
    return false;
  }
}

// What of the objects every drawing stands on a plain read named and could not read (its tables,
// the named objects dictionary, the two spaces' records); null when it read them all.
const char* lostFoundation(OdDbDatabase* db) {
  const OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  const auto lost = [](const OdDbObjectId& id) {
    return !id.isNull() && id.openObject(OdDb::kForRead, true).isNull();
  };
  static constexpr const char* kTables[OdDbDatabaseImpl::kTableCount] = {
      "the block table",    "the layer table",       "the text style table",
      "the linetype table", "the view table",        "the UCS table",
      "the viewport table", "the application table", "the dimension style table",
      "the VX table"};
  for (int table = 0; table < OdDbDatabaseImpl::kTableCount; ++table)
    if (lost(impl->m_tableIds[table])) return kTables[table];
  if (lost(impl->m_rootDictionaryId)) return "the named objects dictionary";
  if (db->idOfModelSpaceBlock().openObject().isNull()) return "the model space's block record";
  if (db->idOfPaperSpaceBlock().openObject().isNull()) return "the paper space's block record";
  return nullptr;
}

}  // namespace

namespace {
std::atomic<bool> g_dwgLeavesPlainLines{true};
}  // namespace

void OdDbDwgLoader::setLeavesPlainLines(bool leaves) { g_dwgLeavesPlainLines = leaves; }
bool OdDbDwgLoader::leavesPlainLines() { return g_dwgLeavesPlainLines; }

OdDbDwgLoader::OdDbDwgLoader(OdDbDatabase* db, OdDbAuditInfo* audit) : m_db(db), m_audit(audit) {}
OdDbDwgLoader::~OdDbDwgLoader() = default;

bool OdDbDwgLoader::isDwgFile(const OdUInt8* data, std::size_t size) {
  return dwgIdentify(data, size).layout != DwgLayout::kUnknown;
}

void OdDbDwgLoader::report(const DwgIssue& issue) {
  const std::string& where = issue.where;
  const std::string& what = issue.what;
  m_stats.issues.push_back(issue);
  if (m_audit) {
    if (m_stats.issues.size() == 1) odDbReportReadRecovered(m_db, OdString(dwgIssueReason(issue)));
    m_audit->addErrorsFound(1);
    m_audit->addErrorsFixed(1);
    m_audit->printError(OdString(where), OdString(what), OdString(u"Invalid"),
                        OdString(u"Removed"));
  } else if (OdDbHostAppServices* host = m_db->appServices()) {
    host->warning(OdString(where + ": " + what));
  }
}

void OdDbDwgLoader::read(OdStreamBuf* stream, const OdString& password,
                         OdDbHostAppProgressMeter* meter) {
  if (!stream) throw OdError(eNullObjectPointer);
  stream->rewind();
  const OdUInt64 length = stream->length();
  if (length > kDwgMaxAllocation)
    dwgThrow(eDwgNeedsRecovery, "the file is larger than a drawing can be");
  // A file is read with pread where it is needed: from R2004 on page by page into memory used
  // again, so that no fresh memory is taken for a copy of the file; the older layouts whole. A
  // file cut short meanwhile by another process reads short, an end-of-file error. (Only a read
  // stream: one open for writing may hold bytes not in the file yet.)
  const auto* file = dynamic_cast<const OdFileStreamBuf*>(stream);
  if (file && !file->isReadStream()) file = nullptr;
  if (file) {
    OdUInt8 head[16] = {};
    const std::size_t known =
        file->readAt(0, head, std::size_t(std::min<OdUInt64>(length, sizeof head)));
    if (dwgIdentify(head, known).layout != DwgLayout::kPreR13) {
      const DwgReadOptions options = readOptions(stream->fileName());
      readStructure([&] { return DwgFile::readFromFile(*file, length, options); },
                    stream->fileName(), password);
      return;
    }
  }
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(length));
  if (file) {
    if (file->readAt(0, bytes.data(), bytes.size()) < bytes.size())
      throw OdError_EndOfFile(stream->fileName());
  } else if (!bytes.empty()) {
    stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  }
  readBytes(std::move(bytes), stream->fileName(), password, meter);
}

// The old format gives what an R12 DXF file holds: the DXF loader makes the objects.
void OdDbDwgLoader::readPreR13(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options,
                               OdDbHostAppProgressMeter* meter) {
  const DwgPreR13Result read = dwgReadPreR13(bytes, options);
  m_stats.version = read.version;
  m_stats.headerRead = true;
  for (const DwgIssue& issue : read.issues) report(issue);
  for (const auto& [kind, count] : read.omitted)
    for (int i = 0; i < count; ++i) objectNotRead(kind, true);
  for (const auto& [table, count] : read.omittedRecords)
    for (int i = 0; i < count; ++i) objectNotRead(table, false);
  // The variables of the old head that are not read keep the defaults of a new drawing.
  OdDbDatabaseImpl::getImpl(m_db)->setHeaderDefaults(0);
  // Those releases had no insertion units: the drawing stays unitless, as a DXF file of theirs.
  m_db->setINSUNITS(0);
  odDbLoadDxfContents(m_db, m_audit, read.contents, meter);
  tellObjectsNotRead();
}

void OdDbDwgLoader::tellObjectsNotRead() {
  for (const auto& [className, entity] : m_notRead)
    odDbReportObjectNotRead(m_db, className, entity);
  m_notRead.clear();
}

DwgReadOptions OdDbDwgLoader::readOptions(const OdString& fileName) const {
  DwgReadOptions options;
  options.recover = m_audit != nullptr;
  options.fileName = fileName.toUtf8();
  return options;
}

void OdDbDwgLoader::readBytes(std::vector<OdUInt8> bytes, const OdString& fileName,
                              const OdString& password, OdDbHostAppProgressMeter* meter) {
  const DwgReadOptions options = readOptions(fileName);
  if (dwgIdentify(bytes.data(), bytes.size()).layout == DwgLayout::kPreR13) {
    readPreR13(bytes, options, meter);
    return;
  }
  readStructure([&] { return DwgFile::read(std::move(bytes), options); }, fileName, password);
}

void OdDbDwgLoader::readStructure(const std::function<std::unique_ptr<DwgFile>()>& readFile,
                                  const OdString& fileName, const OdString& password) {
  std::unique_ptr<DwgFile> file;
  try {
    file = readFile();
  } catch (const OdError& e) {
    if (e.code() != eInvalidPassword) throw;
    // The host is asked for the password as for any protected drawing. The sections are
    // encrypted with the Windows cryptographic provider's key derivation, which this system does
    // not have, so whatever the answer, the drawing cannot be opened: say so plainly.
    OdString given = password;
    if (given.isEmpty())
      if (OdDbHostAppServices* host = m_db->appServices())
        host->promptPassword(fileName, false, given);
    throw OdError(eInvalidPassword, OdString(u"The drawing is password-protected; encrypted "
                                             u"drawings cannot be read on this system"));
  }

  m_stats.version = file->version().version;
  m_stats.maintenance = file->version().maintenance;
  for (const DwgIssue& issue : file->issues()) report(issue);

  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(m_db);
  const bool wasLoading = m_db->isBeingLoaded();
  if (!wasLoading) m_db->setBeingLoaded(true, m_stats.version, 0);
  if (file->codePage() != 0) m_db->setDWGCODEPAGE(OdCodePageId(file->codePage()));
  loadClasses(*file);
  // The map is walked once, as the objects are made, and let go of then: the objects' records
  // are found through what the plan and the lines left in the object data keep of it.
  std::vector<DwgObjectLocation> map = file->takeObjectMap();
  // The plainest LINEs of a drawing from 2010 on are left in the object data, which the
  // drawing then keeps, while nothing can listen to the objects and no audit reads them.
  std::shared_ptr<const DwgFile> shared(std::move(file));
  if (!m_audit && m_stats.version >= OdDb::vAC24 && impl->closesReadObjectsPlainly() &&
      !impl->m_onDemandSource && leavesPlainLines()) {
    m_lines = OdDbDwgLinesOnDemand::create(m_db, shared, &odDbDwgReadRecordAgain);
    impl->m_onDemandSource = m_lines;
  }
  file = nullptr;
  const DwgFile* const fileRead = shared.get();
  struct LetSourceGo {
    OdDbDwgLoader& loader;
    OdDbDatabaseImpl* impl;
    ~LetSourceGo() {
      // Nothing kept: the drawing does not keep the file.
      if (loader.m_lines && loader.m_lines->linesKept() == 0 &&
          impl->m_onDemandSource.get() == loader.m_lines.get())
        impl->m_onDemandSource = nullptr;
      loader.m_lines = nullptr;
    }
  } letSourceGo{*this, impl};
  Plan plan;
  createObjects(*fileRead, map, plan);
  std::vector<DwgObjectLocation>().swap(map);
  readHeader(*fileRead);
  if (fileRead->measurement() >= 0) m_db->setMEASUREMENT(OdInt16(fileRead->measurement()));
  // Files after AC1024 keep records beside the objects (layout previews among them): stored
  // before the objects are read, for each owner to take its own after loading.
  if (m_stats.version > OdDb::vAC24)
    if (const DwgSection* storage = fileRead->section(kDwgSectionDataStorage))
      for (const DwgDataStorageRecord& record : dwgReadDataStorage(storage->data))
        impl->storeDataRecord(
            record.handle, {storage->data.begin() + std::ptrdiff_t(record.offset),
                            storage->data.begin() + std::ptrdiff_t(record.offset + record.size)});
  if (m_audit) makeLostTables(*fileRead, plan);
  readObjects(*fileRead, plan);
  if (m_audit) makeLostRecords(plan);
  // A drawing without one of its tables, its named objects dictionary or a space's record
  // cannot be drawn or kept whole: a recovering read makes it again, and its entries (a space's
  // entities) join it.
  else if (const char* lost = lostFoundation(m_db))
    dwgThrow(eDwgNeedsRecovery, std::string(lost) + " could not be read");
  if (m_stats.version <= OdDb::vAC15) linkEntityChains(plan);
  // R13 and R14 name the dimension arrowhead blocks by text: they resolve once the blocks exist.
  if (m_stats.version < OdDb::vAC150) odDbResolveHeaderVariableNames(m_db);
  impl->m_fileVersion = impl->m_lastReadVersion = m_stats.version;
  impl->m_maintenanceVersion = impl->m_lastReadMaintenance = m_stats.maintenance;
  if (!wasLoading) m_db->setBeingLoaded(false, m_stats.version, 0);
  tellObjectsNotRead();
}

void OdDbDwgLoader::loadClasses(const DwgFile& file) {
  for (const DwgClassRecord& record : file.classes()) {
    try {
      OdRxClassPtr cls = odrxFindClass(record.cppName);
      if (cls.isNull()) {
        // A class this program does not know keeps its number and its numbers from the file,
        // so that later classes keep theirs; its objects are left out.
        auto proxy = OdRxObjectImpl<OdProxyClass>::createObject();
        OdRxClass* parent = record.isEntity ? OdDbEntity::desc() : OdDbObject::desc();
        proxy->init(nullptr, parent, nullptr, record.cppName, record.dxfName, record.appName, 0,
                    m_stats.version, 0, record.proxyFlags, 0);
        cls = proxy;
      }
      m_db->addClassAtNumber(record.number, cls.get());
    } catch (const OdError& e) {
      report("class " + record.cppName.toUtf8(), errorText(e));
    }
  }
}

void OdDbDwgLoader::createObjects(const DwgFile& file, const std::vector<DwgObjectLocation>& map,
                                  Plan& plan) {
  m_stats.objectsInMap = map.size();
  plan.items.reserve(map.size());
  OdDbDwgClassMap& classMap = odDbDwgClassMap();
  // Runs of objects of one class are the rule (a drawing's lines one after another): whether
  // the class is an entity is asked once per run.
  OdRxClass* lastClass = nullptr;
  bool lastClassIsEntity = false;
  // Likewise whether what a class makes is a database object, which depends on the made
  // object's class alone.
  OdRxClass* lastMadeClass = nullptr;
  bool lastMadeIsObject = false;
  OdRxClass* lastRecordedClass = nullptr;
  // The class of the type met last: a type's registered class does not change meanwhile.
  int lastRegisteredType = -1;
  OdRxClass* lastRegisteredClass = nullptr;
  OdRxClass* const lineClass = OdDbLine::desc();
  bool anyAdded = false;
  const OdDbDatabaseLink* link = OdDbDatabaseImpl::getImpl(m_db);
  plan.keepsObjectsOpen = link->closesReadObjectsPlainly();
  for (const DwgObjectLocation& location : map) {
    // What the object would have been, for the host's count of what the read left out.
    OdRxClass* cls = nullptr;
    bool entity = false;
    try {
      const DwgRawObject raw = file.frameObject(location);
      if (raw.storedHandle != location.handle)
        dwgThrowCorrupt("the record names handle " + hex(raw.storedHandle));
      const OdUInt16 type = raw.type;
      OdDbObjectPtr object;
      OdRxClass* objectClass = nullptr;  // the made object's class, once known
      if (type == kTypeProxyEntity || type == kTypeProxyObject) {
        // The record's own header names the class it stands for.
        entity = type == kTypeProxyEntity;
        object = odDbCreateProxyFor(nullptr, entity);
        cls = object->isA();
      } else if (type < 500) {
        if (type != lastRegisteredType) {
          lastRegisteredClass = classMap.registeredClass(type);
          lastRegisteredType = type;
        }
        cls = lastRegisteredClass;
        if (!cls) dwgThrowCorrupt("unknown object type " + std::to_string(type));
      } else {
        cls = m_db->classAt(type - 500);
        if (!cls)
          dwgThrowCorrupt("object type " + std::to_string(type) + " is not in the classes section");
      }
      if (cls != lastClass) {
        lastClass = cls;
        lastClassIsEntity = cls->isDerivedFrom(OdDbEntity::desc());
      }
      entity = lastClassIsEntity;
      OdDbDwgLinesOnDemand::Line line;
      if (m_lines && type == kTypeLine && cls == lineClass && decodePlainLine(file, raw, line) &&
          OdDbDwgLinesOnDemand::fitsRecord(location, line)) {
        // Left in the object data, its fields decoded; its turn resolves its layer (readObject).
        const OdDbObjectId id = odDbAddUnloadedForLoad(
            m_db, location.handle, OdDbObjectId(), m_lines.get(), m_lines->leave(location, line));
        anyAdded = true;
        plan.items.push_back(Plan::Item::of(raw, id, true));
        continue;
      }
      // The class's descriptor says whether it made a database object: cheaper than a cast,
      // and every object of the drawing passes here.
      if (object.isNull()) {
        OdRxObjectPtr created = cls->create();
        if (OdRxObject* made = created.get()) {
          OdRxClass* madeClass = made->isA();
          if (madeClass != lastMadeClass) {
            lastMadeClass = madeClass;
            lastMadeIsObject = odDbObjectOrNull(made) != nullptr;
          }
          if (lastMadeIsObject) {
            // The made reference passes over as it is.
            object.attach(static_cast<OdDbObject*>(created.detach()));
            objectClass = madeClass;
          }
        }
      }
      // A class this program cannot make is kept as a proxy with the record's data.
      if (object.isNull()) object = odDbCreateProxyFor(cls, entity);
      // The database's class list only grows: a class is recorded once per run of its objects.
      if (!objectClass) objectClass = object->isA();
      const OdDbObjectId id = odDbAddObjectForLoad(
          m_db, object.get(), location.handle, OdDbObjectId(), objectClass != lastRecordedClass);
      if (id.isNull()) dwgThrowCorrupt("the object could not be added");
      lastRecordedClass = objectClass;
      anyAdded = true;
      plan.items.push_back(Plan::Item::of(raw, id, entity));
      if (plan.keepsObjectsOpen)
        plan.items.back().made = std::move(object);
      else
        // Nothing can listen to the new object yet: it is closed as a read closes it.
        object.detach()->releaseAfterRead();
    } catch (const OdError& e) {
      ++m_stats.objectsSkipped;
      report("object " + hex(location.handle), errorText(e));
      objectNotRead(cls ? cls->name() : OdString(), entity);
    }
  }
  // What adding each object one by one would have marked.
  if (anyAdded) OdDbDatabaseImpl::getImpl(m_db)->markDatabaseModified();
}

void OdDbDwgLoader::readHeader(const DwgFile& file) {
  if (!file.headerData()) return;
  const int version = file.version().version;
  LoadFiler load(m_db, m_audit);
  OdDwgFileStream& filer = load.filer();
  try {
    DwgBitReader main(file.headerData(), file.headerSize(), version, "header variables");
    main.setCodePage(file.codePage());
    if (version >= OdDb::vAC21) {
      // From R2007 on the header keeps its texts and handles in streams of their own, as an
      // object does; its first word is the size of the data and texts in bits.
      const OdUInt64 endBit = OdUInt32(main.readRawLong());
      DwgBitReader handles = main;
      handles.setBitPosition(endBit);
      DwgStringStream stream;
      DwgBitReader probe(file.headerData(), file.headerSize(), version, "header variables");
      const bool hasStrings = dwgFindStringStream(probe, endBit, stream);
      std::optional<DwgBitReader> strings;
      if (hasStrings) {
        strings = probe;
        strings->setCodePage(file.codePage());
        strings->setBitLimit(stream.end);
        strings->setBitPosition(stream.start);
      }
      main.setBitLimit(hasStrings ? stream.start : endBit - 1);
      filer.setStreams(main, strings, handles, !hasStrings);
    } else {
      filer.setStreams(main, std::nullopt, std::nullopt);
    }
    filer.setVersion(version, file.version().maintenance);
    OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(m_db);
    const OdResult result = impl->readDwgHeader(&filer);
    if (result != eOk) dwgThrow(result, "the header variables could not be read");
    m_stats.headerRead = true;
    // The short trailing part after the variables is discarded; some files end their data
    // before it, which is no damage. Most files of the 2010 and later releases end right after
    // the variables: they are not read past their end (the error thrown and caught there cost
    // a small drawing's conversion some 50,000 instructions and the page faults of the tables
    // the unwinding reads).
    if (filer.main().bitsLeft() > 0) {
      try {
        impl->readHeaderExtension(&filer);
      } catch (const OdError& e) {
        if (e.code() != eEndOfFile) throw;
      }
    }
  } catch (const OdError& e) {
    if (!m_audit) throw;
    report("header variables", errorText(e));
  }
}

void OdDbDwgLoader::readObjects(const DwgFile& file, Plan& plan) {
  // Registered applications first (see kTypeRegApp); then the block table, which names the
  // model and paper space blocks, and the block begin and end markers, whose owner a paper or
  // model space marker takes from there (a block record checks, as it reads, that its markers
  // name it as owner: read after it, they would not yet); then the map's order.
  // Four ranks, each read in map order.
  auto rank = [&](std::size_t i) {
    const OdUInt16 type = plan.items[i].type();
    if (type == kTypeRegAppTable || type == kTypeRegApp) return 0;
    if (type == kTypeBlockTable) return 1;
    return type == kTypeBlockBegin || type == kTypeBlockEnd ? 2 : 3;
  };
  // The first three ranks are a few objects each; the last, nearly every object, is walked in
  // the plan itself rather than listed.
  std::vector<std::size_t> early[3];
  for (std::size_t i = 0; i < plan.items.size(); ++i)
    if (const int r = rank(i); r < 3) early[r].push_back(i);
  // Once the applications are read, their names are remembered for the extended data of the
  // rest (see OdDbDatabaseImpl::startAppNameMemo).
  AppNameMemoScope appNames(OdDbDatabaseImpl::getImpl(m_db));
  const std::size_t applications = early[0].size();
  // One filer for every object: each read sets its streams and handle anew.
  LoadFiler load(m_db, m_audit);
  OdDwgFileStream& filer = load.filer();
  std::size_t at = 0;
  const auto readInTurn = [&](std::size_t index) {
    if (at++ == applications) appNames.start();
    // The block kept open is read as any other object: closed before.
    // (Ids of one database are one target when they are one stub.)
    if (plan.items[index].id.stub() == plan.blockId.stub()) plan.letBlockGo();
    if (readObject(file, plan, index, filer))
      ++m_stats.objectsRead;
    else
      ++m_stats.objectsSkipped;
  };
  for (const std::vector<std::size_t>& indices : early)
    for (const std::size_t index : indices) readInTurn(index);
  for (std::size_t index = 0; index < plan.items.size(); ++index) {
    if (rank(index) != 3) continue;
    // A plain line left in the object data (no block record, never the one kept open) takes its
    // turn without the read of an object around it: most of a large drawing's objects.
    if (m_lines && at != applications && keepsLineAtItsTurn(plan.items[index].id.stub())) {
      ++at;
      ++m_stats.objectsRead;
      continue;
    }
    readInTurn(index);
  }
  plan.letBlockGo();
}

std::vector<OdDbObjectId> OdDbDwgLoader::idsOf(const Plan& plan, bool entitiesOnly) {
  std::vector<OdDbObjectId> ids;
  for (const Plan::Item& item : plan.items)
    if (!entitiesOnly || item.entity()) ids.push_back(item.id);
  return ids;
}

void OdDbDwgLoader::makeLostTables(const DwgFile& file, const Plan& plan) {
  try {
    if (!file.headerData()) {
      // The header variables went with the part of the file that is lost: a new drawing's.
      OdDbDatabaseImpl::getImpl(m_db)->setHeaderDefaults(0);
      report("database", "header variables not found: a new drawing's taken");
    }
    for (const std::string& made : odDbDwgMakeLostTables(m_db, idsOf(plan, false)))
      report("database", made + " not found: made anew, empty");
  } catch (const OdError& e) {
    report("database", "lost tables not made again: " + errorText(e));
  }
}

void OdDbDwgLoader::makeLostRecords(const Plan& plan) {
  try {
    std::vector<OdDbObjectId> madeBlocks;
    for (const std::string& made :
         odDbDwgMakeLostStandardRecords(m_db, idsOf(plan, false), madeBlocks))
      report("database", made + " not found: made anew, empty");
    // From R2004 on a block record lists its entities itself: those of a record made anew join
    // it here (before, the chains each entity keeps make the lists).
    if (m_stats.version > OdDb::vAC15 && !madeBlocks.empty()) {
      for (const Plan::Item& item : plan.items) {
        if (!item.entity() || item.type() == kTypeBlockBegin || item.type() == kTypeBlockEnd)
          continue;
        OdDbObjectPtr entity = item.id.openObject(OdDb::kForWrite);
        if (entity.isNull()) continue;
        const OdDbObjectId owner = entity->owningObjectId();
        if (std::find(madeBlocks.begin(), madeBlocks.end(), owner) == madeBlocks.end()) continue;
        OdDbObjectPtr block = owner.openObject(OdDb::kForWrite);
        if (!block.isNull()) odDbBlockRecordAppendLoadedEntity(block.get(), entity.get());
      }
    }
    if (const std::size_t moved = odDbDwgRehomeEntitiesOfLostRecords(m_db, idsOf(plan, true)))
      report("database", std::to_string(moved) +
                             " entities whose layer or linetype was not found put on layer \"0\" "
                             "and linetype ByLayer");
  } catch (const OdError& e) {
    report("database", "lost records not made again: " + errorText(e));
  }
}

void OdDbDwgLoader::linkEntityChains(const Plan& plan) {
  // Files up to R2000 list no entities in a block record: each entity names its owner and its
  // neighbours in the block. The lists are made from those chains, every entity of an owner
  // taken once: chains in file order from each entity whose previous one is not the owner's,
  // then whatever a broken or circular chain left out, in the order of the object map.
  OdRxClass* const blockRecordClass = OdDbBlockTableRecord::desc();
  if (!blockRecordClass) throw OdError(eNotInitializedYet);
  std::map<OdUInt64, std::vector<OdDbObjectId>> byOwner;
  std::map<OdUInt64, OdDbObjectId> owners;
  std::map<OdUInt64, OdDbEntityLinks> links;
  for (const Plan::Item& item : plan.items) {
    if (!item.entity()) continue;
    // A block's begin and end markers belong to its record, not to the entities it holds.
    if (item.type() == kTypeBlockBegin || item.type() == kTypeBlockEnd) continue;
    OdDbObjectPtr object = item.id.openObject(OdDb::kForRead);
    if (object.isNull()) continue;
    const OdDbObjectId owner = object->owningObjectId();
    if (owner.isNull()) continue;
    byOwner[owner.handle()].push_back(item.id);
    owners[owner.handle()] = owner;
    const OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(object.get());
    if (impl->entityRare().m_links) links[item.id.handle()] = *impl->entityRare().m_links;
  }
  for (const auto& [ownerHandle, members] : byOwner) {
    try {
      // Only block records list their entities; complex entities keep their own chains.
      OdDbObjectPtr container = owners[ownerHandle].openObject(OdDb::kForRead);
      if (container.isNull() || !container->isKindOf(blockRecordClass)) continue;
      container->upgradeToWrite();
      std::map<OdUInt64, OdDbObjectId> memberIds;
      for (const OdDbObjectId& id : members) memberIds[id.handle()] = id;
      std::set<OdUInt64> taken;
      auto take = [&](const OdDbObjectId& id) {
        if (!taken.insert(id.handle()).second) return false;
        OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
        if (!entity.isNull()) odDbBlockRecordAppendLoadedEntity(container.get(), entity.get());
        return true;
      };
      auto linkOf = [&](const OdDbObjectId& id) {
        auto found = links.find(id.handle());
        return found == links.end() ? OdDbEntityLinks{} : found->second;
      };
      for (const OdDbObjectId& start : members) {
        const OdDbObjectId previous = linkOf(start).previous;
        if (!previous.isNull() && memberIds.count(previous.handle())) continue;
        for (OdDbObjectId id = start; !id.isNull() && memberIds.count(id.handle()) && take(id);)
          id = linkOf(id).next;
      }
      for (const OdDbObjectId& id : members) take(id);
    } catch (const OdError& e) {
      report("entities of block " + hex(ownerHandle), e.description().toUtf8());
    }
  }
}

namespace {

// Reads the record's fields into `object` (open for write, bound to its stub) through `filer`,
// as every object of a load is read; `where` names the object for an error.
template <class Where>
void readRecordFields(const DwgFile& file, const DwgRawObject& raw, bool entity, OdDbObject* object,
                      OdDwgFileStream& filer, OdDbAuditInfo* audit, const Where& where) {
  const int version = file.version().version;
  const DwgBitReader record = odDbDwgSetRecordStreams(file, raw, filer);
  DwgBitReader& main = filer.main();

  // Extended data names its applications inline. Most objects carry none: their size of 0 is
  // read here, and the object is left to read only what there is.
  const OdUInt64 xdataStart = main.bitPosition();
  if (main.readBitShort() != 0) {
    main.setBitPosition(xdataStart);
    filer.setIdsInline(true);
    object->readXDataDwg(&filer);
    filer.setIdsInline(false);
  } else if (OdDbObjectImpl* impl = object->impl(); impl->rareIfAny()) {
    impl->dropXdata();
  }

  DwgBitReader& data = filer.main();
  if (entity && data.readBit()) {
    // The entity's own graphics (proxy graphics) are kept only by proxies, which draw from
    // them; every other entity is drawn from its data.
    const OdUInt64 size =
        version >= OdDb::vAC24 ? data.readBitLongLong() : OdUInt32(data.readRawLong());
    if (size > data.bitsLeft() / 8) dwgThrowEnd("read past the end of " + where() + " (graphics)");
    if (odDbProxyStuff(object)) {
      std::vector<OdUInt8>& graphics =
          OdDbEntityImpl::getImpl(object)->entityRareForWrite().m_graphicsData;
      graphics.resize(std::size_t(size));
      if (size) data.readBytes(graphics.data(), std::size_t(size));
    } else {
      data.setBitPosition(data.bitPosition() + size * 8);
    }
  }
  OdUInt64 handleStart = raw.handleStreamStart;
  if (version < OdDb::vAC15) {
    // R13 and R14 say where the handles start only here.
    handleStart = OdUInt32(data.readRawLong());
    if (handleStart > raw.bitSize() || handleStart < data.bitPosition())
      dwgThrowCorrupt(where() + ": data size beyond the record");
    data.setBitLimit(handleStart);
  }
  filer.setRecordHandleStream(record, handleStart);

  const OdResult result = object->readDwgFields(&filer);
  filer.setWriteCheckedObject(nullptr);
  if (result != eOk) dwgThrow(result, "the object's fields could not be read");
  odDbComposeForLoad(object, 0, version, audit);
}

}  // namespace

void odDbDwgReadRecordAgain(OdDbDatabase* database, const DwgFile& file, const DwgRawObject& raw,
                            OdDbObject* object) {
  LoadFiler load(database, nullptr);
  OdDwgFileStream& filer = load.filer();
  filer.setWriteCheckedObject(object);
  const auto where = [&raw] { return "object " + hex(raw.handle); };
  readRecordFields(file, raw, true, object, filer, nullptr, where);
}

bool OdDbDwgLoader::keepsLineAtItsTurn(OdDbStub* stub) {
  if (!stub || !odDbIsUnloaded(stub) || stub->objectRaw() != m_lines.get()) return false;
  // A plain LINE left unmade: its owner and layer resolved as its read resolves them (the
  // handles marked referenced), and kept when its layer is there as its read finds it.
  OdDbDwgLinesOnDemand::Record* const kept = m_lines->recordAt(odDbUnloadedWhere(stub));
  if (!kept) return false;
  OdDbDwgLinesOnDemand::Record& line = *kept;
  OdDbIdMap* map = OdDbDatabaseImpl::getImpl(m_db)->idMap();
  const auto resolve = [map](OdUInt64 handle) {
    OdDbStub* referenced = map->findOrInsert(handle);
    if (referenced && !referenced->hasFlag(kStubReferenced)) referenced->setFlags(kStubReferenced);
    return OdDbObjectId(referenced);
  };
  // Runs of lines name one layer and one owner.
  const OdUInt64 layerHandle = line.named.handles.layer;
  if (layerHandle != m_lastLineLayer.handle) m_lastLineLayer = {layerHandle, resolve(layerHandle)};
  OdDbObjectId owner;
  if (line.ownerMode != 0)
    owner = (line.ownerMode & 1) ? m_db->idOfPaperSpaceBlock() : m_db->idOfModelSpaceBlock();
  else if (const OdUInt64 ownerHandle = line.named.handles.owner;
           ownerHandle == m_lastLineOwner.handle)
    owner = m_lastLineOwner.id;
  else
    owner = (m_lastLineOwner = {ownerHandle, resolve(ownerHandle)}).id;
  const OdDbObjectId layer = m_lastLineLayer.id;
  if (owner.isNull() || layer.isNull() || !layer.isLoadedOrLoadable()) return false;
  stub->setOwner(owner);
  m_lines->keepLine(line, owner.stub(), layer.stub());
  if (line.partlyRead) ++m_stats.objectsPartlyRead;
  return true;
}

bool OdDbDwgLoader::readObject(const DwgFile& file, Plan& plan, std::size_t index,
                               OdDwgFileStream& filer) {
  Plan::Item& item = plan.items[index];
  if (m_lines && keepsLineAtItsTurn(item.id.stub())) return true;
  const DwgRawObject raw = item.raw(file);
  // The object's label is formatted only for an error: every object of the drawing passes here.
  OdDbObject* opened = nullptr;
  const auto where = [&raw, &opened] {
    std::string text = "object " + hex(raw.handle);
    if (opened && opened->isA()) text += " (" + opened->isA()->name().toUtf8() + ")";
    return text;
  };
  try {
    OdDbStub* const stub = item.id.stub();
    if (m_lines && stub && odDbIsUnloaded(stub) && stub->objectRaw() == m_lines.get()) {
      // Its owner or layer did not resolve: made and read now, as its read reports it.
      const OdUInt64 word = odDbUnloadedWhere(stub);
      m_lines->markMade(word);
      stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
      stub->setObjectRaw(nullptr);
      OdDbObjectPtr object = OdDbLine::desc()->create();
      if (odDbAddObjectForLoad(m_db, object.get(), raw.handle, OdDbObjectId(), false).isNull())
        dwgThrowCorrupt("the object could not be added");
      if (plan.keepsObjectsOpen)
        item.made = std::move(object);
      else
        object.detach()->releaseAfterRead();
    } else if (m_lines && item.type() == kTypeLine && stub && item.made.isNull() &&
               stub->hasFlag(kOdDbStubReadOnDemand) &&
               m_lines->madeBefore(odDbUnloadedWhere(stub))) {
      // Opened before its turn: read then, as it would have been now.
      return true;
    }
    OdDbObjectPtr object = takeMadeObject(item.made, item.id);
    // An object kept open since its making passed its write check then (odDbAddObjectForLoad,
    // while the database records no undo and nothing listens): it would change nothing now.
    filer.setWriteCheckedObject(object.get());
    if (object.isNull()) object = item.id.openObject(OdDb::kForWrite);
    if (object.isNull()) dwgThrow(eNotOpenForWrite, "the object could not be opened");
    opened = object.get();
    readRecordFields(file, raw, item.entity(), object.get(), filer, m_audit, where);
    if (item.entity()) plan.keepBlockOpen(object->owningObjectId());
    // A whole byte or more left over means the class read less than the record holds.
    if (filer.main().bitsLeft() >= 8) ++m_stats.objectsPartlyRead;
    object.detach()->releaseAfterRead();
    return true;
  } catch (const std::exception& e) {
    report(where(), errorText(e));
    objectNotRead(opened && opened->isA() ? opened->isA()->name() : OdString(), item.entity());
  }
  // Leave the object out: its stub stays, empty, as for a reference to a missing object.
  if (OdDbStub* stub = item.id.stub()) stub->detachObject();
  return false;
}

// ---- the read path's view ----------------------------------------------------------------------

OdDbDwgFileLoader::OdDbDwgFileLoader(OdStreamBuf* stream, bool recover, bool oldFormat)
    : m_stream(stream), m_recover(recover), m_oldFormat(oldFormat) {}

OdDbFileLoader::Kind OdDbDwgFileLoader::kind() const {
  if (m_oldFormat) return m_recover ? kDwgR12RecoverLoader : kDwgR12Loader;
  return m_recover ? kDwgRecoverLoader : kDwgLoader;
}

void OdDbDwgFileLoader::readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) {
  if (m_oldFormat) {
    readOldFormat(database, meter);
    return;
  }
  OdDbDwgLoader loader(database, m_recover ? auditInfo() : nullptr);
  try {
    loader.read(m_stream.get(), password());
  } catch (...) {
    m_stats = loader.stats();
    throw;
  }
  m_stats = loader.stats();
}

void OdDbDwgFileLoader::readOldFormat(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) {
  if (!database || !m_stream) throw OdError(eNullObjectPointer);
  OdDbDwgLoader loader(database, m_recover ? auditInfo() : nullptr);
  try {
    loader.read(m_stream.get(), password(), meter);
  } catch (...) {
    m_stats = loader.stats();
    throw;
  }
  m_stats = loader.stats();
}

int OdDbDwgFileLoader::version(int* maintenance) const {
  if (maintenance) *maintenance = m_stats.maintenance;
  return m_stats.version;
}

namespace {

OdDbFileLoaderPtr probeDwg(const OdUInt8* head, std::size_t size, OdStreamBuf* stream,
                           bool recover) {
  const DwgLayout layout = dwgIdentify(head, size).layout;
  if (layout == DwgLayout::kUnknown) return nullptr;
  // The older format is taken too, so that it fails with its own clear error rather than as
  // an unknown file.
  return std::make_shared<OdDbDwgFileLoader>(stream, recover, layout == DwgLayout::kPreR13);
}

}  // namespace

void odDbRegisterDwgLoaders() { odDbRegisterFileLoader(&probeDwg); }

DwgBitReader odDbDwgSetRecordStreams(const DwgFile& file, const DwgRawObject& raw,
                                     OdDwgFileStream& filer) {
  const int version = file.version().version;
  filer.setObjectHandle(raw.handle);
  const DwgBitReader record = file.objectReader(raw);
  filer.setRecordStreams(record, version >= OdDb::vAC21 && !raw.hasStringStream);
  if (version >= OdDb::vAC21 && raw.hasStringStream)
    filer.setRecordStringStream(record, raw.stringStart, raw.stringEnd);
  DwgBitReader& main = filer.main();
  main.setBitPosition(raw.fieldsStart);
  if (version >= OdDb::vAC21)
    main.setBitLimit(raw.hasStringStream ? raw.stringStart : raw.handleStreamStart - 1);
  else if (version >= OdDb::vAC15)
    main.setBitLimit(raw.handleStreamStart);
  filer.setVersion(version, file.version().maintenance);
  return record;
}
