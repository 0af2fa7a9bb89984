#include "db/io/OdDbDxfLoader.h"

#include <algorithm>
#include <string>

#include "db/core/OdDbComposeForLoad.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/io/OdDbDxfLoaderContext.h"
#include "db/io/OdDbDxfLoaderSteps.h"
#include "db/io/OdDbFileLoader.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/entities/OdDbVertex.h"
#include "db/tables/OdDbBlockTableRecordLoad.h"
#include "db/tables/OdDbTextStyleTable.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxSystemServices.h"

using namespace OdDbDxfLoad;

namespace {

// Reads one record into a new object of its class, bound to the record's handle. Answers the
// object (still referenced by the caller) or null when the record made none.
OdDbObjectPtr loadRecord(Context& cx, const OdDxfRecord& record, const OdDbObjectId& owner,
                         const OdString& tableName = OdString(), int parentPolylineFlags = 0) {
  OdRxClass* cls = cx.classOfRecord(record, tableName, parentPolylineFlags);
  if (!cls) {
    cx.skip(record.type().isEmpty() ? OdString(u"(no name)") : record.type(), record.where);
    return OdDbObjectPtr();
  }
  OdDbObjectPtr object = OdDbObjectPtr(cls->create());
  if (object.isNull()) {
    cx.skip(record.type(), record.where);
    return OdDbObjectPtr();
  }
  OdUInt64 handle = recordHandle(record);
  if (handle >= OdDbIdMap::kHandleCeiling) {
    cx.problem(eDwgNeedsRecovery, recordLabel(record),
               OdString(u"Handle at the top of the handle range"), OdString(u"New handle"));
    handle = 0;
  }
  OdDbObjectId id;
  try {
    id = odDbAddObjectForLoad(cx.db, object.get(), handle, owner);
  } catch (const OdError& e) {
    if (e.code() != eHandleExists) throw;
    cx.problem(eHandleExists, recordLabel(record), OdString(u"Handle already in use"), OdString(u"New handle"));
    id = odDbAddObjectForLoad(cx.db, object.get(), 0, owner);
  }

  auto filer = OdDbDxfInFiler::createOnGroups(record.groups, cx.version, cx.db);
  filer->setDwgVersion(cx.version, cx.maintenance);
  filer->setController(&cx.controller);
  filer->setHandleResolver([&cx](const OdDbHandle& h, int) { return cx.idOfHandle(h.value()); });
  filer->nextItem();  // the record's group 0
  OdResult result = eOk;
  try {
    result = object->readDxfRecord(filer.get());
  } catch (const OdError& e) {
    cx.problem(e.code(), recordLabel(record), e.description(), OdString(u"Object kept as read so far"));
  }
  // An R12 record of a class without an R12 reader keeps its defaults: that is no error.
  if (result == eMakeMeProxy) {
    cx.skip(record.type(), record.where);
    object->setErasedState(true);
    return OdDbObjectPtr();
  }
  if (result != eOk && !(cx.r12 && result == eNotApplicable)) {
    cx.problem(result, recordLabel(record), odResultText(result), OdString(u"Object kept as read so far"));
  }
  odDbComposeForLoad(object.get(), 1, cx.version, cx.audit);
  return object;
}

// The name the record's own fields gave it, or the file's group 2 when they gave none (a class
// whose reader does not read names yet still joins its table under its name).
OdString ensureRecordName(Context& cx, OdDbObject* object, const OdDxfRecord& record) {
  OdDbNamedRecord* named = odDbNamedRecord(object);
  if (!named) return OdString();
  OdString name = named->recordName();
  if (name.isEmpty() && !record.name().isEmpty()) {
    name = record.type() == OdString(u"BLOCK_RECORD") ? normalisedBlockName(record.name()) : record.name();
    try {
      named->setRecordName(name);
    } catch (const OdError& e) {
      cx.problem(e.code(), recordLabel(record), e.description() + u" \"" + name + u"\"", OdString(u"Name not set"));
    }
  }
  return name;
}

// ---- TABLES ----

void loadTables(Context& cx, const std::vector<OdDxfRecord>& records) {
  OdDbObjectId tableId;
  OdString tableName;
  for (const OdDxfRecord& record : records) {
    const OdString& type = record.type();
    if (type == OdString(u"TABLE")) {
      tableName = record.name();
      tableId = tableIdByName(cx, tableName);
      if (!tableId.isNull()) continue;  // a second TABLE of one name adds to the first
      OdDbObjectPtr table = loadRecord(cx, record, cx.idOfHandle(recordOwnerHandle(record)), tableName);
      if (table.isNull()) continue;
      tableId = table->selfId();
      setTableIdByName(cx, tableName, tableId);
      continue;
    }
    if (type == OdString(u"ENDTAB")) {
      tableId = OdDbObjectId();
      tableName = OdString();
      continue;
    }
    if (tableId.isNull()) {
      cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"Record outside a table"), OdString(u"Skipped"));
      continue;
    }
    OdDbObjectPtr object = loadRecord(cx, record, tableId);
    if (object.isNull()) continue;
    const OdString name = ensureRecordName(cx, object.get(), record);
    if (type == OdString(u"STYLE")) odDbTakeTextStyleFlagsFromFile(object.get(), int(recordInt(record, 70)));
    addRecordToTable(cx, tableId, object.get(), record);
    if (type == OdString(u"BLOCK_RECORD")) noteBlock(cx, name, object->selfId());
  }
}

// ---- BLOCKS and ENTITIES ----

class EntityLoader {
 public:
  explicit EntityLoader(Context& cx) : m_cx(cx) {}

  void loadBlocks(const std::vector<OdDxfRecord>& records) {
    for (const OdDxfRecord& record : records) {
      const OdString& type = record.type();
      if (type == OdString(u"BLOCK")) {
        closeComplex(record);
        m_block = blockForBegin(m_cx, record);
        OdDbObjectPtr begin = loadRecord(m_cx, record, m_block);
        if (!begin.isNull()) attachBoundary(m_block, begin.get(), false);
        continue;
      }
      if (type == OdString(u"ENDBLK")) {
        closeComplex(record);
        if (m_block.isNull()) {
          m_cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"ENDBLK without BLOCK"), OdString(u"Skipped"));
          continue;
        }
        OdDbObjectPtr end = loadRecord(m_cx, record, m_block);
        if (!end.isNull()) attachBoundary(m_block, end.get(), true);
        m_block = OdDbObjectId();
        continue;
      }
      if (m_block.isNull()) {
        m_cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"Entity outside a block"), OdString(u"Skipped"));
        continue;
      }
      loadEntity(record, m_block);
    }
    closeComplex(OdDxfRecord());
  }

  void loadEntities(const std::vector<OdDxfRecord>& records) {
    for (const OdDxfRecord& record : records) {
      const OdDbObjectId space = recordInt(record, 67) ? m_cx.paperSpace : m_cx.modelSpace;
      loadEntity(record, space);
    }
    closeComplex(OdDxfRecord());
  }

 private:
  static bool isSubEntity(const OdString& type) {
    return type == OdString(u"VERTEX") || type == OdString(u"ATTRIB") || type == OdString(u"SEQEND");
  }

  void loadEntity(const OdDxfRecord& record, const OdDbObjectId& defaultOwner) {
    const OdString& type = record.type();
    const OdUInt64 ownerHandle = recordOwnerHandle(record);
    OdDbObjectId owner = ownerHandle ? m_cx.idOfHandle(ownerHandle) : defaultOwner;
    if (!isSubEntity(type) && owner != defaultOwner && !(owner.stub() && owner.stub()->objectRaw())) {
      // The owner the file names was never read (a damaged block table whose spaces were made
      // anew): the entity belongs where its section puts it.
      m_cx.note(recordLabel(record), OdString(u"Owner not found"), OdString(u"Placed in its section's block"));
      owner = defaultOwner;
    }
    if (isSubEntity(type)) {
      // A file that names the parent by handle needs no 66 flag to place its sub-entities.
      if (m_complex.isNull() && ownerHandle && owner.stub() && owner.stub()->objectRaw() &&
          owner != m_cx.modelSpace && owner != m_cx.paperSpace && owner != defaultOwner) {
        m_complex = owner;
      }
      if (m_complex.isNull()) {
        m_cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"Sub-entity without its parent"), OdString(u"Skipped"));
        return;
      }
      owner = m_complex;
    } else {
      closeComplex(record);
    }
    OdDbObjectPtr entity = loadRecord(m_cx, record, owner, OdString(), m_complexFlags);
    if (type == OdString(u"SEQEND")) {
      if (!entity.isNull()) appendTo(owner, entity.get(), true);
      m_complex = OdDbObjectId();
      return;
    }
    if (entity.isNull()) return;
    appendTo(owner, entity.get(), isSubEntity(type));
    // Vertices follow every POLYLINE; attributes follow an INSERT only when 66 says so.
    if (type == OdString(u"POLYLINE") || (type == OdString(u"INSERT") && recordInt(record, 66) != 0)) {
      m_complex = entity->selfId();
      m_complexFlags = int(recordInt(record, 70));
    }
  }

  // A complex entity whose SEQEND never came: reported, and its list ends here.
  void closeComplex(const OdDxfRecord& next) {
    if (m_complex.isNull()) return;
    m_complex = OdDbObjectId();
    m_cx.problem(eBadDxfSequence, next.groups.empty() ? OdString(u"End of section") : recordLabel(next),
                 OdString(u"SEQEND missing"), OdString(u"List closed"));
  }

  void appendTo(const OdDbObjectId& owner, OdDbObject* entity, bool subEntity) {
    auto append = subEntity ? &odDbAppendLoadedSubEntity : &odDbBlockRecordAppendLoadedEntity;
    if (owner.isNull()) return;
    OdDbObjectPtr container = owner.openObject(OdDb::kForWrite);
    if (container.isNull()) return;
    if (!subEntity) {
      append(container.get(), entity);
      return;
    }
    // A record its complex entity refuses (a vertex after an INSERT) stays under it, off its list.
    try {
      append(container.get(), entity);
    } catch (const OdError& e) {
      m_cx.note(odDbGetObjectName(entity), e.description(), OdString(u"Not added to its owner's list"));
    }
  }

  void attachBoundary(const OdDbObjectId& block, OdDbObject* boundary, bool end) {
    OdDbObjectPtr record = block.openObject(OdDb::kForWrite);
    if (!record.isNull()) odDbBlockRecordSetBoundary(record.get(), boundary, end);
  }

  Context& m_cx;
  OdDbObjectId m_block;
  OdDbObjectId m_complex;
  int m_complexFlags = 0;
};

// ---- OBJECTS ----

void loadObjects(Context& cx, const std::vector<OdDxfRecord>& records) {
  for (const OdDxfRecord& record : records) {
    const OdUInt64 ownerHandle = recordOwnerHandle(record);
    OdDbObjectPtr object = loadRecord(cx, record, cx.idOfHandle(ownerHandle));
    if (object.isNull()) continue;
    // The first owner-less dictionary is the named objects dictionary.
    if (cx.rec->m_rootDictionaryId.isNull() && ownerHandle == 0 && odDbEntryDictionary(object.get()))
      cx.rec->m_rootDictionaryId = object->selfId();
  }
}

void reportScanIssues(Context& cx, const OdDxfFileContents& contents) {
  for (const OdDxfIssue& issue : contents.issues) {
    OdString where(u"Line or offset ");
    where += OdString(std::to_string(issue.where));
    cx.problem(issue.code, where, issue.message, OdString(u"Skipped"));
  }
  if (contents.issueCount > contents.issues.size()) {
    OdString more(std::to_string(contents.issueCount - contents.issues.size()));
    more += u" more problems of the file";
    cx.problem(eBadDxfSequence, OdString(u"File"), more, OdString(u"Skipped"));
  }
}

// The largest handle the file gives any record, so that objects the loader makes get handles
// no later record claims.
OdUInt64 largestHandle(const OdDxfFileContents& contents) {
  OdUInt64 largest = 0;
  for (const auto* section : {&contents.tables, &contents.blocks, &contents.entities, &contents.objects})
    for (const OdDxfRecord& r : *section)
      if (recordHandle(r) < OdDbIdMap::kHandleCeiling) largest = std::max(largest, recordHandle(r));
  return largest;
}

}  // namespace

OdDbDxfLoader::~OdDbDxfLoader() = default;

int OdDbDxfLoader::version(int* maintenance) const {
  if (maintenance) *maintenance = m_maintenance;
  return m_version;
}

void OdDbDxfLoader::readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) {
  if (!database) throw OdError(eNullObjectPointer);
  if (!m_stream) throw OdError(eNullObjectPointer);

  OdDxfScanOptions options;
  options.recover = m_auditInfo != nullptr;
  if (OdRxSystemServices* services = odrxSystemServices()) options.defaultCodePage = services->systemCodePage();
  const OdDxfFileContents contents = odDxfScanStream(m_stream, options);

  // Files that do not name their version: without subclass markers they follow the R12 rules.
  m_version = contents.version >= 0 ? contents.version
                                    : (contents.isR12OrOlder() ? int(OdDb::vAC09) : int(OdDb::kDHL_CURRENT));
  m_maintenance = contents.maintenanceVersion;
  const int rulesVersion = std::min(std::max(m_version, 0), int(OdDb::kDHL_CURRENT));
  database->setBeingLoaded(true, std::max(rulesVersion, int(OdDb::vAC09)), 1);

  Context cx(database, m_auditInfo, std::max(rulesVersion, int(OdDb::vAC09)), m_maintenance, m_skipped);
  reportScanIssues(cx, contents);
  if (contents.sectionNames.empty() && contents.header.empty()) {
    // Nothing of a drawing was found: even a recover read has nothing to build on.
    throw OdError(eDwgNeedsRecovery, OdString(u"No DXF section found"));
  }

  OdDbIdMap* map = cx.rec->m_idMap.get();
  const OdUInt64 largest = largestHandle(contents);
  if (largest >= map->nextHandle()) map->setNextHandle(largest + 1);
  if (const OdDxfHeaderVariable* seed = contents.headerVariable(OdString(u"$HANDSEED"))) {
    if (const OdDxfGroup* g = seed->find(5)) {
      if (const auto* h = std::get_if<OdDbHandle>(&g->value)) {
        // A seed at the top would leave no handle for the objects the read itself adds.
        if (h->value() < OdDbIdMap::kHandleCeiling)
          database->setHandseed(h->value());
        else
          cx.problem(eDwgNeedsRecovery, OdString(u"$HANDSEED"),
                     OdString(u"Handle at the top of the handle range"), OdString(u"Ignored"));
      }
    }
  }
  const OdInt64 steps = OdInt64(contents.tables.size() + contents.blocks.size() + contents.entities.size() +
                                contents.objects.size());
  Progress progress(meter, steps);

  for (const OdDxfClassRecord& cls : contents.classes) cx.addFileClass(cls);
  applyEarlyHeader(cx, contents);

  loadTables(cx, contents.tables);
  progress.advance(contents.tables.size());
  ensureBlockTable(cx);

  EntityLoader entities(cx);
  entities.loadBlocks(contents.blocks);
  progress.advance(contents.blocks.size());
  entities.loadEntities(contents.entities);
  progress.advance(contents.entities.size());
  loadObjects(cx, contents.objects);
  progress.advance(contents.objects.size());

  ensureStandardContent(cx);
  m_keptHeader = applyHeader(cx, contents);
  // Resolvers run once the header is in: some fall back on its current values (an R12
  // dimension style without a text style takes TEXTSTYLE).
  cx.controller.runAll([&cx]() {
    try {
      throw;
    } catch (const OdError& e) {
      cx.problem(e.code(), OdString(u"Load resolver"), e.description(), OdString(u"Ignored"));
    }
  });
  repairOwners(cx);
  finishSpaces(cx);
}

namespace {
// The oldest DXF files have no group codes: each entry is a line "NAME,count" followed by its
// values. Told apart here so that they are refused as what they are, not as unknown files.
bool isPreGroupCodeDxf(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() &&
         ((line[i] >= 'A' && line[i] <= 'Z') || line[i] == '$' || line[i] == '_'))
    ++i;
  if (i == 0 || i == line.size() || line[i] != ',') return false;
  const std::size_t digitsFrom = ++i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  return i > digitsFrom && i < line.size() && (line[i] == '\r' || line[i] == '\n');
}
}  // namespace

OdDbFileLoaderPtr odDbProbeDxfLoader(const OdUInt8* head, std::size_t size, OdStreamBuf* stream, bool) {
  if (!head || !stream) return nullptr;
  const std::string_view bytes(reinterpret_cast<const char*>(head), size);
  constexpr std::string_view kSentinel("AutoCAD Binary DXF");
  if (bytes.substr(0, kSentinel.size()) == kSentinel) return std::make_shared<OdDbDxfLoader>(stream);
  std::size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  if (isPreGroupCodeDxf(bytes.substr(i)))
    throw OdError(eInvalidDwgVersion,
                  OdString(u"unsupported old DXF format: files without group codes are not read"));
  if (i < bytes.size() && bytes[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    ++i;
    ++digits;
  }
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  // A group code line: digits and then the end of the line (or of what the probe saw).
  const bool codeLine = digits > 0 && digits <= 6 && (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n');
  return codeLine ? std::make_shared<OdDbDxfLoader>(stream) : nullptr;
}
