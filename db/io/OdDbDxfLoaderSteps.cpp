#include "db/io/OdDbDxfLoaderSteps.h"
#include <algorithm>
#include <string>
#include "db/annotation/OdDbAnnotationModule.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

namespace OdDbDxfLoad {

namespace {
struct TableSlot {
  const OdChar* dxfName;
  OdDbDatabaseImpl::Table slot;
  const OdChar* tableClass;
};
constexpr TableSlot kTableSlots[] = {
    {u"BLOCK_RECORD", OdDbDatabaseImpl::kBlockTable, u"AcDbBlockTable"},
    {u"LAYER", OdDbDatabaseImpl::kLayerTable, u"AcDbLayerTable"},
    {u"STYLE", OdDbDatabaseImpl::kTextStyleTable, u"AcDbTextStyleTable"},
    {u"LTYPE", OdDbDatabaseImpl::kLinetypeTable, u"AcDbLinetypeTable"},
    {u"VIEW", OdDbDatabaseImpl::kViewTable, u"AcDbViewTable"},
    {u"UCS", OdDbDatabaseImpl::kUCSTable, u"AcDbUCSTable"},
    {u"VPORT", OdDbDatabaseImpl::kViewportTable, u"AcDbViewportTable"},
    {u"APPID", OdDbDatabaseImpl::kRegAppTable, u"AcDbRegAppTable"},
    {u"DIMSTYLE", OdDbDatabaseImpl::kDimStyleTable, u"AcDbDimStyleTable"},
    {u"VX_TABLE_RECORD", OdDbDatabaseImpl::kVXTable, u"AcDbVXTable"},
};

const TableSlot* slotOf(const OdString& name) {
  for (const TableSlot& t : kTableSlots)
    if (name.iCompare(t.dxfName) == 0) return &t;
  return nullptr;
}

// A repair of something the file lacks: an audit error (found and fixed) in recover mode, a
// host warning otherwise; never fails the read.
void repaired(Context& cx, const OdString& object, const OdString& text, const OdString& fix) {
  if (cx.audit) {
    cx.audit->addErrorsFound(1);
    cx.audit->printError(object, text, OdString(u"Missing"), fix);
    cx.audit->addErrorsFixed(1);
  } else {
    cx.note(object, text, fix);
  }
}

// A block record without a name would be lost to its table (and to its BLOCK): it gets a
// generated name of its own, reported.
void nameUnnamedBlock(Context& cx, OdDbRecordTable* records, OdDbObject* record) {
  OdDbNamedRecord* named = odDbNamedRecord(record);
  if (!named || !named->recordName().isEmpty()) return;
  OdDbHostAppServices* host = cx.db->appServices();
  OdString prefix = host ? host->formatMessage(494) : OdString();
  if (prefix.isEmpty()) prefix = odFormatMessage(494);
  OdString name;
  do {
    name.format(u"%ls_%d", prefix.c_str(), cx.generatedBlockNames++);
  } while (!records->recordId(name, true).isNull());
  named->setRecordName(name);
  const OdString object = odDbGetObjectName(record);
  if (cx.audit) {
    cx.audit->printError(object, odFormatMessage(628), odFormatMessage(508), name);
    cx.audit->addErrorsFound(1);
    cx.audit->addErrorsFixed(1);
  } else if (host) {
    host->warning(object + u": " + odFormatMessage(628) + u" - " + name);
  }
}

// An R12 file's later record of a name takes the earlier one's place: the later record joins the
// table in its stead (R12 records have no handles of their own, so nothing refers to the earlier
// record's id). A record that may not be erased (layer "0", the current layer) reads the later
// record's groups instead; its contents are not copied over, since in the middle of a load a copy
// would resolve references (a layer's linetype and material) that may not exist yet. False when
// neither works.
bool replaceEarlierRecord(Context& cx, OdDbRecordTable* records, OdDbObject* record,
                          const OdString& name, const OdDxfRecord& file) {
  OdDbObjectPtr existing = records->recordId(name).openObject(OdDb::kForWrite);
  if (existing.isNull()) return false;
  if (existing->setErasedState(true) == eOk) {
    try {
      records->addRecord(record);
      return true;
    } catch (const OdError&) {
      existing->setErasedState(false);
      return false;
    }
  }
  auto filer = OdDbDxfInFiler::createOnGroups(file.groups, cx.version, cx.db);
  filer->setDwgVersion(cx.version, cx.maintenance);
  filer->setController(&cx.controller);
  filer->nextItem();  // the record's group 0
  try {
    const OdResult result = existing->readDxfRecord(filer.get());
    if (result != eOk && result != eNotApplicable) return false;
  } catch (const OdError&) {
    return false;
  }
  record->setErasedState(true);
  return true;
}

// The rules files expect for names a table refuses: in R12 files a later record of a name
// replaces the earlier one; otherwise a duplicate or empty name leaves the record out, reported
// as ignored. False for any other refusal.
bool takeRefusedName(Context& cx, OdDbRecordTable* records, OdDbObject* record, OdResult code,
                     const OdDxfRecord& file) {
  if (code != eDuplicateRecordName && code != eEmptyRecordName) return false;
  const OdDbNamedRecord* named = odDbNamedRecord(record);
  const OdString name = named ? named->recordName() : OdString();
  const bool block = dynamic_cast<OdDbBlockTableRecord*>(record) != nullptr;
  if (code == eDuplicateRecordName && cx.version < OdDb::vAC10 && !block &&
      replaceEarlierRecord(cx, records, record, name, file))
    return true;
  const OdString message = code == eEmptyRecordName
                               ? OdString(u"Record name is empty")
                               : OdString().format(u"Duplicate record name \"%ls\"", name.c_str());
  const OdString object = odDbGetObjectName(record);
  if (cx.audit) {
    cx.audit->printError(object, odFormatMessage(508), message, odFormatMessage(657));
    cx.audit->addErrorsFound(1);
    cx.audit->addErrorsFixed(1);
  } else if (OdDbHostAppServices* host = cx.db->appServices()) {
    host->warning(object + u": " + message + u" - " + odFormatMessage(657));
  }
  return true;
}

// A new object of a registered class made resident without owner (tables, the root
// dictionary); null when the class is not there.
OdDbObjectId makeOwnerless(Context& cx, const OdChar* className) {
  OdRxObjectPtr made = odrxCreateObject(OdString(className));
  OdDbObjectPtr object = OdDbObjectPtr(made);
  if (object.isNull()) return OdDbObjectId();
  const OdDbObjectId id =
      odDbAddObjectForLoad(cx.db, object.get(), cx.handleForNewObject(), OdDbObjectId());
  // Closed as the records read are: nobody can hear its events yet.
  made.release();
  object.detach()->releaseAfterRead();
  return id;
}

// A new record of `recordClass` named `name` in the table; null when either is missing.
OdDbObjectId makeRecord(Context&, const OdDbObjectId& tableId, const OdChar* recordClass,
                        const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) return OdDbObjectId();
  OdDbObjectPtr record = OdDbObjectPtr(odrxCreateObject(OdString(recordClass)));
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  if (!named) return OdDbObjectId();
  named->setRecordName(name);
  const OdDbObjectId id = records->addRecord(record.get());
  // Closed as the records read are: nobody can hear its events yet.
  record.detach()->releaseAfterRead();
  return id;
}

OdDbObjectId findRecord(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

// A block record the file names only through its BLOCK (R12) or not at all: the record reads
// its name from groups as a block record of the file would carry them, so names that only files
// may give ("*D2", "*U3") are taken the way the record takes them from a file.
OdDbObjectId makeBlock(Context& cx, const OdString& name) {
  const OdDbObjectId tableId = cx.rec->m_tableIds[OdDbDatabaseImpl::kBlockTable];
  OdDbObjectPtr record = OdDbObjectPtr(odrxCreateObject(OdString(u"AcDbBlockTableRecord")));
  if (record.isNull() || tableId.isNull()) return OdDbObjectId();
  const OdDbObjectId id =
      odDbAddObjectForLoad(cx.db, record.get(), cx.handleForNewObject(), tableId);
  const std::vector<OdDxfGroup> groups = {
      OdDxfGroup(0, OdString(u"BLOCK_RECORD")), OdDxfGroup(100, OdString(u"AcDbSymbolTableRecord")),
      OdDxfGroup(100, OdString(u"AcDbBlockTableRecord")), OdDxfGroup(2, name)};
  OdDxfRecord file;
  file.groups = groups;
  try {
    auto filer = OdDbDxfInFiler::createOnGroups(groups, OdDb::vAC15, cx.db);
    filer->setController(&cx.controller);
    filer->nextItem();
    record->readDxfRecord(filer.get());
    OdDbNamedRecord* named = odDbNamedRecord(record.get());
    if (named && named->recordName().isEmpty()) named->setRecordName(name);
  } catch (const OdError& e) {
    cx.problem(e.code(), OdString(u"Block \"") + name + u"\"", e.description(),
               OdString(u"Block left out"));
    record->setErasedState(true);
    return OdDbObjectId();
  }
  addRecordToTable(cx, tableId, record.get(), file);
  noteBlock(cx, name, id);
  return id;
}

OdString headerText(const OdDxfHeaderVariable& v) {
  for (const OdDxfGroup& g : v.groups)
    if (std::holds_alternative<OdString>(g.value)) return g.text();
  return OdString();
}

}  // namespace

OdDbObjectId tableIdByName(Context& cx, const OdString& tableName) {
  const TableSlot* slot = slotOf(tableName);
  return slot ? cx.rec->m_tableIds[slot->slot] : OdDbObjectId();
}

void setTableIdByName(Context& cx, const OdString& tableName, const OdDbObjectId& id) {
  if (const TableSlot* slot = slotOf(tableName)) cx.rec->m_tableIds[slot->slot] = id;
}

void addRecordToTable(Context& cx, const OdDbObjectId& tableId, OdDbObject* record,
                      const OdDxfRecord& file) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite);
  addRecordToTable(cx, table.get(), record, file);
}

bool addRecordToTable(Context& cx, OdDbObject* table, OdDbObject* record, const OdDxfRecord& file) {
  OdDbRecordTable* records = odDbRecordTable(table);
  if (!records) return true;
  // A table's records come one class after another: the casts remember the last class.
  auto* symbolRecord = odCachedCrossCast<OdDbSymbolTableRecord>(record);
  const bool block = odCachedCrossCast<OdDbBlockTableRecord>(record) != nullptr;
  if (symbolRecord && !block && !cx.visRetain && symbolRecord->isXrefDependent()) {
    // What an external drawing lent is not kept without VISRETAIN.
    record->setErasedState(true);
    return true;
  }
  if (block) nameUnnamedBlock(cx, records, record);
  try {
    records->addRecord(record);
    return true;
  } catch (const OdError& e) {
    if (!takeRefusedName(cx, records, record, e.code(), file))
      // The table refusing a record (a name it does not take) is no fault of the file's
      // structure: the record stays out of its table and the read goes on.
      repaired(cx, recordLabel(file), e.description(), OdString(u"Record left out of its table"));
  }
  return false;
}

void noteBlock(Context& cx, const OdString& name, const OdDbObjectId& id) {
  if (name.isEmpty() || id.isNull()) return;
  const OdString key = normalisedBlockName(name);
  cx.blocksToHash.emplace_back(key, id);
  switch (odDxfBlockSpace(key)) {
    case OdDxfBlockSpace::kModelSpace:
      if (cx.modelSpace.isNull()) cx.modelSpace = id;
      break;
    case OdDxfBlockSpace::kPaperSpace:
      if (cx.paperSpace.isNull()) cx.paperSpace = id;
      break;
    default:
      break;
  }
}

void ensureBlockTable(Context& cx) {
  OdDbObjectId& table = cx.rec->m_tableIds[OdDbDatabaseImpl::kBlockTable];
  if (table.isNull()) {
    // R12 files keep their blocks in the BLOCKS section only.
    if (!cx.r12)
      repaired(cx, OdString(u"Database"), OdString(u"Block table missing"), OdString(u"Created"));
    table = makeOwnerless(cx, u"AcDbBlockTable");
    if (table.isNull()) throw OdError(eNotInitializedYet);
  }
  if (cx.modelSpace.isNull()) {
    if (!cx.r12)
      repaired(cx, OdString(u"Block table"), OdString(u"*Model_Space missing"),
               OdString(u"Created"));
    makeBlock(cx, OdString(u"*Model_Space"));
  }
  if (cx.paperSpace.isNull()) {
    if (!cx.r12)
      repaired(cx, OdString(u"Block table"), OdString(u"*Paper_Space missing"),
               OdString(u"Created"));
    makeBlock(cx, OdString(u"*Paper_Space"));
  }
}

OdDbObjectId blockForBegin(Context& cx, const OdDxfRecord& begin) {
  if (const OdUInt64 owner = recordOwnerHandle(begin)) {
    const OdDbObjectId id = cx.idOfHandle(owner);
    if (id.stub() && id.stub()->objectRaw()) return id;
  }
  const OdString name = normalisedBlockName(begin.name());
  if (name.isEmpty()) {
    cx.problem(eBadDxfSequence, recordLabel(begin), OdString(u"Block without a name"),
               OdString(u"Skipped"));
    return OdDbObjectId();
  }
  for (const auto& [key, id] : cx.blocksToHash) cx.blocks.emplace(OdDbNameIdMemo::folded(key), id);
  cx.blocksToHash.clear();
  auto found = cx.blocks.find(OdDbNameIdMemo::folded(name));
  if (found != cx.blocks.end()) return found->second;
  // R12 blocks have no record of their own: the BLOCK makes it.
  if (!cx.r12)
    repaired(cx, recordLabel(begin), OdString(u"Block record missing"), OdString(u"Created"));
  return makeBlock(cx, name);
}

void applyEarlyHeader(Context& cx, const OdDxfFileContents& contents) {
  if (const OdDxfHeaderVariable* v = contents.headerVariable(OdString(u"$VISRETAIN"))) {
    if (const OdDxfGroup* g = v->find(70))
      if (const auto* value = std::get_if<OdInt64>(&g->value)) cx.visRetain = *value != 0;
  }
  if (const OdDxfHeaderVariable* v = contents.headerVariable(OdString(u"$DWGCODEPAGE"))) {
    const std::string name = headerText(*v).toUtf8();
    const OdCodePageId page = odCodePageFromName(name);
    if (page != CP_UNDEFINED) cx.db->setDWGCODEPAGE(page);
  } else if (contents.codePage > 0) {
    cx.db->setDWGCODEPAGE(OdCodePageId(contents.codePage));
  }
  // Texts of height 0 take TEXTSIZE as they are read, before the rest of the header is in. Only
  // the value is taken here: the current style's last height follows with the whole header.
  if (const OdDxfHeaderVariable* v = contents.headerVariable(OdString(u"$TEXTSIZE"))) {
    if (const OdDxfGroup* g = v->find(40))
      if (const auto* value = std::get_if<double>(&g->value); value && *value > 0.0)
        OdDbDatabaseImpl::getImpl(cx.db)->m_header.textsize = *value;
  }
}

std::vector<OdDxfHeaderVariable> applyHeader(Context& cx, const OdDxfFileContents& contents) {
  std::vector<OdDxfHeaderVariable> kept;
  OdDbDatabase* db = cx.db;
  for (const OdDxfHeaderVariable& v : contents.header) {
    OdResult result = eOk;
    try {
      result = odDbSetHeaderVariableFromDxf(db, v);
    } catch (const OdError& e) {
      result = e.code();
    }
    if (result == eOk) continue;
    // A variable the database does not keep, or a value that does not fit it, is kept as read;
    // the header never fails the read.
    if (result != eKeyNotFound) {
      cx.note(OdString(u"Header variable ") + v.name, odResultText(result),
              OdString(u"Kept as read"));
    }
    kept.push_back(v);
  }
  // Variables that name records ($CLAYER "Walls") find them now that the tables are read.
  try {
    odDbResolveHeaderVariableNames(db);
  } catch (const OdError& e) {
    cx.note(OdString(u"Header"), e.description(), OdString(u"Names left unresolved"));
  }
  return kept;
}

void ensureStandardContent(Context& cx) {
  OdDbDatabaseImpl* rec = cx.rec;
  for (const TableSlot& t : kTableSlots) {
    if (!rec->m_tableIds[t.slot].isNull()) continue;
    // DXF files never hold the VX table; R12 files may leave out tables they do not use.
    if (t.slot != OdDbDatabaseImpl::kVXTable && !cx.r12) {
      repaired(cx, OdString(u"Database"), OdString(u"Symbol table ") + t.dxfName + u" missing",
               OdString(u"Created"));
    }
    rec->m_tableIds[t.slot] = makeOwnerless(cx, t.tableClass);
  }

  struct StandardRecord {
    OdDbDatabaseImpl::Table table;
    const OdChar* recordClass;
    const OdChar* name;
    bool inR12;  // R12 files are expected to have it
  };
  static const StandardRecord kRecords[] = {
      {OdDbDatabaseImpl::kLayerTable, u"AcDbLayerTableRecord", u"0", true},
      {OdDbDatabaseImpl::kLinetypeTable, u"AcDbLinetypeTableRecord", u"ByBlock", false},
      {OdDbDatabaseImpl::kLinetypeTable, u"AcDbLinetypeTableRecord", u"ByLayer", false},
      {OdDbDatabaseImpl::kLinetypeTable, u"AcDbLinetypeTableRecord", u"Continuous", false},
      {OdDbDatabaseImpl::kTextStyleTable, u"AcDbTextStyleTableRecord", u"Standard", false},
      {OdDbDatabaseImpl::kRegAppTable, u"AcDbRegAppTableRecord", u"ACAD", false},
      {OdDbDatabaseImpl::kDimStyleTable, u"AcDbDimStyleTableRecord", u"Standard", false},
  };
  const int measurement = cx.db->getMEASUREMENT();
  for (const StandardRecord& r : kRecords) {
    const OdDbObjectId tableId = rec->m_tableIds[r.table];
    if (tableId.isNull() || !findRecord(tableId, OdString(r.name)).isNull()) continue;
    if (!cx.r12 || r.inR12) {
      repaired(cx, OdString(u"Symbol table"), OdString(u"Record \"") + r.name + u"\" missing",
               OdString(u"Created"));
    }
    try {
      const OdDbObjectId id = makeRecord(cx, tableId, r.recordClass, OdString(r.name));
      OdDbObjectPtr made = id.openObject(OdDb::kForWrite);
      if (made.isNull()) continue;
      if (r.table == OdDbDatabaseImpl::kTextStyleTable) odSetUpStandardTextStyle(made.get(), measurement);
      if (r.table == OdDbDatabaseImpl::kDimStyleTable)
        odSetUpDefaultDimStyle(made.get(), measurement, cx.db->idOfStandardTextStyle());
    } catch (const OdError& e) {
      cx.note(OdString(u"Symbol table"), e.description(), OdString(u"Record not created"));
    }
  }

  if (rec->m_rootDictionaryId.isNull()) {
    if (!cx.r12)
      repaired(cx, OdString(u"Database"), OdString(u"Named objects dictionary missing"),
               OdString(u"Created"));
    rec->m_rootDictionaryId = makeOwnerless(cx, u"AcDbDictionary");
  }
  // Dictionaries every drawing has; their makers belong to the classes above the core.
  try {
    cx.db->idOfGroupDictionary(true);
    cx.db->idOfMlineStyleDictionary(true);
  } catch (const OdError&) {
  }
}

void repairOwners(Context& cx) {
  using namespace OdDbStubFlags;
  const OdDbIdMap* map = cx.rec->m_idMap.get();
  // Each stub's state on the walks is two bits of its own (on the walk in progress, settled),
  // not a table of every handle: this runs at the read's end, when the drawing is all there.
  std::size_t dangling = 0;
  std::vector<OdDbStub*> walk;
  // The stubs marked settled, whose marks are taken off at the end without a second walk over
  // every stub (unless there are too many to list).
  constexpr std::size_t kSettledListed = 65536;
  std::vector<OdDbStub*> settled;
  bool settledAllListed = true;
  OdDbStub* ownOwner = nullptr;
  // Kept in the walk's loop: a call for each of a drawing's million stubs cost more than the
  // visit's own work.
  map->forEachStubInHandleOrder([&](OdDbStub * start) __attribute__((always_inline)) {
    if (!start->objectRaw()) {
      ++dangling;
      return;
    }
    // Most objects have the owner of the object before them, settled already: such an object
    // is settled too, and needs no mark (it cannot close a loop: a walk reaching it goes on to
    // its settled owner and stops there).
    if (OdDbStub* owner = start->owner().stub();
        owner && owner == ownOwner && owner != start && owner->hasFlag(kWalkDone))
      return;
    walk.clear();
    OdDbStub* s = start;
    while (s && !s->hasFlag(kWalkOpen | kWalkDone)) {
      s->setFlags(kWalkOpen);
      walk.push_back(s);
      OdDbStub* owner = s->owner().stub();
      // Only the map's own stubs are followed. Most objects share their owner with the object
      // before them: the owner last found the map's own is not searched for again.
      OdDbStub* next = nullptr;
      if (owner && owner != s && (owner == ownOwner || map->find(owner->handle()) == owner))
        next = ownOwner = owner;
      if (next && next->hasFlag(kWalkOpen)) {
        // The chain comes back to itself: the object that closes the loop loses its owner.
        cx.problem(eBadDxfSequence, OdString(u"Object ") + OdDbHandle(s->handle()).ascii(),
                   OdString(u"Owners form a cycle"), OdString(u"Owner cleared"));
        s->setOwner(OdDbObjectId());
        next = nullptr;
      }
      s = next;
    }
    for (OdDbStub* done : walk) {
      done->setFlags(kWalkOpen, false);
      done->setFlags(kWalkDone);
    }
    if (settledAllListed && settled.size() + walk.size() <= kSettledListed)
      settled.insert(settled.end(), walk.begin(), walk.end());
    else
      settledAllListed = false;
  });
  if (settledAllListed)
    for (OdDbStub* s : settled) s->setFlags(kWalkDone, false);
  else
    map->forEachStubInHandleOrder([](OdDbStub* s) { s->setFlags(kWalkDone, false); });
  if (dangling && cx.audit) {
    OdString text(std::to_string(dangling));
    text += u" handles are referenced but name no object";
    cx.audit->printInfo(text);
  }
}

void finishSpaces(Context& cx) {
  OdDbDatabaseImpl* rec = cx.rec;
  if (cx.modelSpace.isNull()) cx.modelSpace = cx.db->idOfModelSpaceBlock();
  rec->m_caches[OdDbDatabaseImpl::kModelSpace] = cx.modelSpace;
  const bool tile = cx.db->getTILEMODE();
  rec->m_currentSpaceBlockId = (tile || cx.paperSpace.isNull()) ? cx.modelSpace : cx.paperSpace;
}

Progress::Progress(OdDbHostAppProgressMeter* meter, OdUInt64 length) : m_meter(meter) {
  if (!m_meter) return;
  // The records are read as they are scanned: the meter follows the bytes read.
  m_steps = OdInt64(std::min<OdUInt64>(length / kBytesPerStep + 1, 0x7fffffff));
  m_meter->setLimit(int(m_steps));
  m_meter->start(OdString(u"Loading DXF file"));
}

Progress::~Progress() {
  if (!m_meter) return;
  while (m_done < m_steps) {
    m_meter->advance();
    ++m_done;
  }
  m_meter->stop();
}

void Progress::atByte(OdUInt64 position) {
  if (!m_meter) return;
  const OdInt64 reached = std::min<OdInt64>(OdInt64(position / kBytesPerStep), m_steps);
  for (; m_done < reached; ++m_done) m_meter->advance();
}

}  // namespace OdDbDxfLoad
