#include "db/io/OdDbDxfLoader.h"
#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdDbReadOmissionReport.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/blockrefs/OdDbBlockReferenceLoad.h"
#include "db/entities/polylines/OdDbVertex.h"
#include "db/io/OdDbDxfLoaderContext.h"
#include "db/io/OdDbDxfLoaderOnDemand.h"
#include "db/io/OdDbDxfLoaderSteps.h"
#include "db/io/OdDbDxfR1Loader.h"
#include "db/io/OdDbFileLoader.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecordLoad.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbTextStyleTable.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/dxf/OdDxfMessageText.h"
#include "platform/dxf/OdDxfR1Text.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdUsableCores.h"

using namespace OdDbDxfLoad;

namespace {

// Why a recovering read of a DXF file was needed, in plain words, from a problem its scan went
// past: a file cut short says which section it ends in.
OdString dxfRecoveryReason(const OdDxfIssue& issue) {
  if (issue.code != eEndOfFile) return issue.message();
  if (issue.section.isEmpty()) return OdString(u"the file ends before its closing EOF group");
  OdString reason(u"the file ends before its ");
  reason += issue.section;
  reason += u" section does";
  return reason;
}

// Reads records into new objects of their classes, bound to the records' handles, through one
// filer for the whole load.
class RecordReader {
 public:
  // comments: whether the records may hold comments (contents a caller made), or come from the
  // scan, which leaves them out.
  RecordReader(Context& cx, OdDbDxfInFiler::Comments comments) : m_cx(cx), m_comments(comments) {
    static const std::vector<OdDxfGroup> kNoGroups;
    m_filer = OdDbDxfInFiler::createOnGroups(kNoGroups, cx.version, cx.db);
    m_filer->setDwgVersion(cx.version, cx.maintenance);
    m_filer->setController(&cx.controller);
    m_filer->setHandleResolver(
        [&cx](const OdDbHandle& h, int) { return cx.idOfHandle(h.value()); });
  }

  // The file the records are read from, when they can be read again from it.
  void setRecordSource(std::shared_ptr<const OdDxfRecordSource> source) {
    m_filer->setRecordSource(std::move(source));
  }

  // Answers the object (still referenced by the caller) or null when the record made none.
  // entity: the record stands among a block's entities.
  OdDbObjectPtr read(const OdDxfRecord& record, const OdDbObjectId& owner,
                     const OdString& tableName = OdString(), int parentPolylineFlags = 0,
                     bool entity = false) {
    Context& cx = m_cx;
    OdRxClass* cls = cx.classOfRecord(record, tableName, parentPolylineFlags);
    OdDbObjectPtr object;
    // A record of a class this program does not implement is kept as a proxy (records in the
    // tables, and those without a name, excepted: they have no place to go).
    if (!cls && tableName.isEmpty() && !record.type().isEmpty() && !cx.r12)
      object = odDbCreateProxyFor(cx.proxiedClassOfRecord(record, entity), entity);
    if (!cls && object.isNull()) {
      cx.skip(record.type().isEmpty() ? OdString(u"(no name)") : record.type(), record.where,
              entity);
      return OdDbObjectPtr();
    }
    if (object.isNull()) {
      // Asked of the class's descriptor, cheaper than the cast of the conversion, which is kept
      // for what is no database object (it raises "not that kind of class"). Whether the class
      // makes database objects is asked once for a run of records of one class, and the new
      // object's reference passes to the database object's pointer.
      OdRxObjectPtr created = cls->create();
      const OdRxClass* made = created.isNull() ? nullptr : created->isA();
      if (made && (made == m_lastDatabaseClass || odDbObjectOrNull(created.get()))) {
        m_lastDatabaseClass = made;
        object = OdDbObjectPtr(static_cast<OdDbObject*>(created.detach()), kOdRxObjAttach);
      } else if (!created.isNull()) {
        object = OdDbObjectPtr(created);
      }
    }
    if (object.isNull()) {
      cx.skip(record.type(), record.where, entity);
      return OdDbObjectPtr();
    }
    OdUInt64 handle = recordHandle(record);
    if (handle >= OdDbIdMap::kHandleCeiling) {
      // A handle at the top would leave the counter nowhere to go: a recover read renumbers it.
      cx.problem(eDwgNeedsRecovery, recordLabel(record),
                 OdString(u"Handle at the top of the handle range"), OdString(u"New handle"));
      handle = cx.handleForNewObject();
    }
    // A run of records of one class records the class in the database once.
    const OdRxClass* objectClass = object->isA();
    const bool recordClass = !objectClass || objectClass != m_lastRecordedClass;
    OdDbObjectId added;
    try {
      added = odDbAddObjectForLoad(cx.db, object.get(), handle, owner, recordClass);
    } catch (const OdError& e) {
      if (e.code() != eHandleExists) throw;
      cx.problem(eHandleExists, recordLabel(record), OdString(u"Handle already in use"),
                 OdString(u"New handle"));
      added = odDbAddObjectForLoad(cx.db, object.get(), cx.handleForNewObject(), owner,
                                   recordClass);
    }
    if (!added.isNull()) m_lastRecordedClass = objectClass;

    // Some programs write the entities of files from R13 on without any subclass marker: such
    // a record is read in the form that has none, as its class reads an R12 file (the marked
    // form would stop at the first marker it misses and keep the defaults). A record with
    // markers, in whatever order, is read in the marked form, and so is a proxy (its groups
    // are kept as they come).
    const bool unmarked = !cx.r12 && tableName.isEmpty() && !recordHasSubclassMarker(record) &&
                          object->isKindOf(OdDbEntity::desc()) && !odDbProxyStuff(object.get());
    m_filer->restartOnGroups(record.groups, m_comments);
    m_filer->setRecordPlace(record.offset, record.length);
    m_filer->nextItem();  // the record's group 0
    OdResult result = eOk;
    try {
      if (unmarked) [[unlikely]] {
        cx.readWithoutSubclassMarkers = true;
        result = object->readDxfRecordWithoutSubclassMarkers(m_filer.get());
      } else {
        result = object->readDxfRecord(m_filer.get());
      }
    } catch (const OdError& e) {
      cx.problem(e.code(), recordLabel(record), e.description(),
                 OdString(u"Object kept as read so far"));
    }
    // An R12 record of a class without an R12 reader keeps its defaults: that is no error.
    // A proxy whose groups name no class the file knows cannot be kept.
    // A record without markers of a class that reads no groups of its own in the form without
    // them (its groups would be lost) is left out, and counted.
    if (result == eMakeMeProxy || (result == eNoClassId && odDbProxyStuff(object.get())) ||
        (unmarked && result == eNotApplicable)) {
      cx.skip(record.type(), record.where, entity,
              result == eNotApplicable ? u"its class reads no groups without subclass markers"
                                       : u"no class reads this record");
      object->setErasedState(true);
      return OdDbObjectPtr();
    }
    if (result != eOk && !(cx.r12 && result == eNotApplicable)) {
      cx.problem(result, recordLabel(record), odResultText(result),
                 OdString(u"Object kept as read so far"));
    }
    odDbComposeForLoad(object.get(), 1, cx.version, cx.audit);
    return object;
  }

 private:
  Context& m_cx;
  OdDbDxfInFiler::Comments m_comments;
  OdDbDxfInFilerPtr m_filer;
  // The class of the last new object found to be a database object.
  const OdRxClass* m_lastDatabaseClass = nullptr;
  // The class the database's class list was last given (an object of it joined the database).
  const OdRxClass* m_lastRecordedClass = nullptr;
};

// Closes an object the load has finished with as a read closes it: nothing can listen to it
// yet, so the events and the owner's open of the ordinary close are spared where they cannot
// matter (OdDbObject::releaseAfterRead falls back to the ordinary close otherwise).
void closeReadObject(OdDbObjectPtr& object) {
  if (!object.isNull()) object.detach()->releaseAfterRead();
}

// The name the record's own fields gave it, or the file's group 2 when they gave none (a class
// whose reader does not read names yet still joins its table under its name).
OdString ensureRecordName(Context& cx, OdDbObject* object, const OdDxfRecord& record) {
  OdDbNamedRecord* named = odDbNamedRecord(object);
  if (!named) return OdString();
  OdString name = named->recordName();
  if (name.isEmpty() && !record.name().isEmpty()) {
    name = isText(record.type().view(), u"BLOCK_RECORD") ? normalisedBlockName(record.name())
                                                               : record.name();
    try {
      named->setRecordName(name);
    } catch (const OdError& e) {
      cx.problem(e.code(), recordLabel(record), e.description() + u" \"" + name + u"\"",
                 OdString(u"Name not set"));
    }
  }
  return name;
}

// ---- TABLES ----

class TableLoader {
 public:
  TableLoader(Context& cx, RecordReader& reader) : m_cx(cx), m_reader(reader) {}
  // A load cut short by an error closes the table it kept open on the way out: a failure of
  // that close must not end the program while the error is on its way to the caller.
  ~TableLoader() {
    try {
      closeTable();
    } catch (...) {
    }
  }
  TableLoader(const TableLoader&) = delete;
  TableLoader& operator=(const TableLoader&) = delete;

  void take(const OdDxfRecord& record) {
    Context& cx = m_cx;
    const std::u16string_view type = record.type().view();
    if (isText(type, u"TABLE")) {
      closeTable();
      m_tableName = record.name();
      m_tableId = tableIdByName(cx, m_tableName);
      if (!m_tableId.isNull()) return;  // a second TABLE of one name adds to the first
      OdDbObjectPtr table =
          m_reader.read(record, cx.idOfHandle(recordOwnerHandle(record)), m_tableName);
      if (table.isNull()) return;
      m_tableId = table->selfId();
      setTableIdByName(cx, m_tableName, m_tableId);
      closeReadObject(table);
      return;
    }
    if (isText(type, u"ENDTAB")) {
      closeTable();
      m_tableId = OdDbObjectId();
      m_tableName = OdString();
      return;
    }
    if (m_tableId.isNull()) {
      cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"Record outside a table"),
                 OdString(u"Skipped"));
      return;
    }
    OdDbObjectPtr object = m_reader.read(record, m_tableId);
    if (object.isNull()) return;
    const OdString name = ensureRecordName(cx, object.get(), record);
    if (isText(type, u"STYLE"))
      odDbTakeTextStyleFlagsFromFile(object.get(), int(recordInt(record, 70)));
    // The table stays open for write while its records come: it closes once, at its ENDTAB,
    // not once for each record.
    if (m_table.isNull()) openTable();
    if (!addRecordToTable(cx, m_table.get(), object.get(), record)) endVouch();
    // A block that came without a name has been given one by now.
    if (isText(type, u"BLOCK_RECORD"))
      noteBlock(cx, name.isEmpty() ? odDbNamedRecord(object.get())->recordName() : name,
                object->selfId());
    closeReadObject(object);
  }

  // A new TABLES section starts outside any table.
  void endSection() {
    closeTable();
    m_tableId = OdDbObjectId();
    m_tableName = OdString();
  }

 private:
  // Nothing but this loader's adds touches the table's names while it is open: its name index,
  // checked to be in order, stays so, and the records a file lists in name order each go after
  // the last without a search. A record the table refuses takes other paths (an earlier record
  // read again in place), which end the vouch.
  void openTable() {
    m_table = m_tableId.openObject(OdDb::kForWrite);
    if (auto* table = OdDbSymbolTable::cast(m_table.get()).get())
      m_vouched = OdDbSymbolTableImpl::getImpl(table)->vouchForOrder() ? table : nullptr;
  }
  void endVouch() {
    if (m_vouched) OdDbSymbolTableImpl::getImpl(m_vouched)->endVouch();
    m_vouched = nullptr;
  }
  void closeTable() {
    endVouch();
    m_table.release();
  }

  Context& m_cx;
  RecordReader& m_reader;
  OdDbObjectId m_tableId;
  OdDbSymbolTable* m_vouched = nullptr;  // m_table, while it keeps its index in order
  // The table of m_tableId, open for write once its first record came.
  OdDbObjectPtr m_table;
  OdString m_tableName;
};

// ---- BLOCKS and ENTITIES ----

class EntityLoader {
 public:
  EntityLoader(Context& cx, RecordReader& reader) : m_cx(cx), m_reader(reader) {}
  // A load cut short by an error closes the block it kept open on the way out: a failure of
  // that close must not end the program while the error is on its way to the caller.
  ~EntityLoader() {
    try {
      releaseContainer();
    } catch (...) {
    }
  }
  EntityLoader(const EntityLoader&) = delete;
  EntityLoader& operator=(const EntityLoader&) = delete;

  // A block opens for write once for its BLOCK, its entities and its ENDBLK, and closes once at
  // the ENDBLK: the BLOCK writes its header into the record already open (its own open of the
  // record is a nested one, whose close costs a count, not a write close of the record).
  void takeBlockRecord(const OdDxfRecord& record) {
    const std::u16string_view type = record.type().view();
    if (isText(type, u"BLOCK")) {
      releaseContainer();
      closeComplex(record);
      m_block = blockForBegin(m_cx, record);
      if (!m_block.isNull()) blockForAppend(m_block);
      m_blockDrawnOnce = !record.name().isEmpty() && record.name().view().front() == u'*';
      // A plain BLOCK gives its block record the header now and stays in the file: nothing
      // draws or lists it either.
      OdDbBlockBeginHeader header;
      const OdDbObjectId left =
          m_leftInFile ? m_leftInFile->leaveBlockBegin(record, m_block, header) : OdDbObjectId();
      if (!left.isNull()) {
        if (auto* block = OdDbBlockTableRecord::cast(blockForAppend(m_block)).get()) {
          odDbBlockBeginTakeHeader(block, header);
          odDbBlockRecordSetBoundaryId(block, left, false);
        }
        return;
      }
      OdDbObjectPtr begin = m_reader.read(record, m_block);
      if (!begin.isNull()) attachBoundary(m_block, begin.get(), false);
      closeReadObject(begin);
      return;
    }
    if (isText(type, u"ENDBLK")) {
      closeComplex(record);
      if (m_block.isNull()) {
        releaseContainer();
        m_cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"ENDBLK without BLOCK"),
                     OdString(u"Skipped"));
        return;
      }
      // Nothing draws a block's end or lists it: a plain one stays in the file until opened.
      const OdDbObjectId left =
          m_leftInFile ? m_leftInFile->leaveBlockEnd(record, m_block) : OdDbObjectId();
      if (!left.isNull()) {
        if (OdDbObject* block = blockForAppend(m_block))
          odDbBlockRecordSetBoundaryId(block, left, true);
      } else {
        OdDbObjectPtr end = m_reader.read(record, m_block);
        if (!end.isNull()) attachBoundary(m_block, end.get(), true);
        closeReadObject(end);
      }
      releaseContainer();
      m_block = OdDbObjectId();
      return;
    }
    if (m_block.isNull()) {
      m_cx.problem(eBadDxfSequence, recordLabel(record), OdString(u"Entity outside a block"),
                   OdString(u"Skipped"));
      return;
    }
    // The plain entities of a block drawn once may stay in the file as model space's do:
    // drawings whose dimensions each keep an anonymous block hold most of their entities
    // there, their texts and arrowheads among them. A named block's are read now: inserted
    // again and again, each insert would make them anew.
    if (m_leftInFile && m_blockDrawnOnce && m_complex.isNull()) {
      const OdDbObjectId left = m_leftInFile->leave(record, m_block);
      if (!left.isNull()) {
        if (blockForAppend(m_block)) queueAppend(left, nullptr);
        return;
      }
    }
    loadEntity(record, m_block);
  }

  // The ENTITIES section says where its entities lie: without group 67 in model space, with it in
  // paper space, whatever block record their group 330 names. Writers have been seen to give the
  // model-space record another name, and a damaged block table loses it; the entities still
  // belong to the drawing's model space.
  void takeEntity(const OdDxfRecord& record) {
    // An INSERT, the most common record that is never plain, is not offered. A record of paper
    // space is never left (its group 67 is looked at there), so the groups are searched for it
    // only when the record is read now.
    if (m_leftInFile && m_complex.isNull() && !isText(record.type().view(), u"INSERT")) {
      const OdDbObjectId left = m_leftInFile->leave(record, m_cx.modelSpace);
      if (!left.isNull()) {
        if (blockForAppend(m_cx.modelSpace)) queueAppend(left, nullptr);
        return;
      }
    }
    const bool paper = recordInt(record, 67) != 0;
    loadEntity(record, paper ? m_cx.paperSpace : m_cx.modelSpace, true);
  }

  // Plain entities of ENTITIES may stay in the file (null: every record is read).
  void leaveInFile(EntitiesLeftInFile* left) { m_leftInFile = left; }

  // The end of a BLOCKS or ENTITIES section closes an open complex entity and an open block.
  void endSection() {
    closeComplex(OdDxfRecord());
    m_block = OdDbObjectId();
    releaseContainer();
  }

 private:
  // The record types the entity loader treats apart from the others.
  enum class EntityKind { kOther, kVertex, kAttrib, kSeqEnd, kPolyline, kInsert };

  // Asked once for each entity of a section: a type of another length is passed over at once.
  static EntityKind entityKindOf(std::u16string_view type) {
    if (isText(type, u"INSERT")) return EntityKind::kInsert;
    if (isText(type, u"VERTEX")) return EntityKind::kVertex;
    if (isText(type, u"ATTRIB")) return EntityKind::kAttrib;
    if (isText(type, u"SEQEND")) return EntityKind::kSeqEnd;
    if (isText(type, u"POLYLINE")) return EntityKind::kPolyline;
    return EntityKind::kOther;
  }

  static bool isSubEntity(EntityKind kind) {
    return kind == EntityKind::kVertex || kind == EntityKind::kAttrib ||
           kind == EntityKind::kSeqEnd;
  }

  static bool isLoaded(const OdDbObjectId& id) { return id.stub() && id.stub()->objectRaw(); }

  // A paper-space layout block other than the current one ("*Paper_Space0"): files may keep the
  // entities of every layout in ENTITIES, each naming its own block.
  static bool isPaperLayoutBlock(const OdDbObjectId& id) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (!dynamic_cast<OdDbBlockTableRecord*>(object.get())) return false;
    const OdDbNamedRecord* named = odDbNamedRecord(object.get());
    return named && named->recordName().left(12).iCompare(u"*Paper_Space") == 0;
  }

  // The block an entity of a section joins: the section's block unless the file's owner is one
  // the section allows. A file owner that is set aside is reported once for all its entities.
  OdDbObjectId placement(const OdDxfRecord& record, const OdDbObjectId& fileOwner,
                         const OdDbObjectId& sectionBlock, bool entitiesSection) {
    if (fileOwner == sectionBlock) return sectionBlock;
    const bool loaded = isLoaded(fileOwner);
    if (loaded &&
        (!entitiesSection || (sectionBlock == m_cx.paperSpace && isPaperLayoutBlock(fileOwner))))
      return fileOwner;
    if (m_setAside.insert(fileOwner.handle()).second) {
      // A damaged block table whose spaces were made anew, or a space under another name.
      m_cx.note(recordLabel(record),
                loaded ? OdString(u"Owner is not the block of its section")
                       : OdString(u"Owner not found"),
                OdString(u"Placed in its section's block"));
    }
    return sectionBlock;
  }

  void loadEntity(const OdDxfRecord& record, const OdDbObjectId& defaultOwner,
                  bool entitiesSection = false) {
    const EntityKind kind = entityKindOf(record.type().view());
    const OdUInt64 ownerHandle = recordOwnerHandle(record);
    OdDbObjectId owner = ownerHandle ? m_cx.idOfHandle(ownerHandle) : defaultOwner;
    const bool subEntity = isSubEntity(kind);
    if (!subEntity) owner = placement(record, owner, defaultOwner, entitiesSection);
    if (subEntity) {
      // A file that names the parent by handle needs no 66 flag to place its sub-entities.
      if (m_complex.isNull() && ownerHandle && isLoaded(owner) && owner != m_cx.modelSpace &&
          owner != m_cx.paperSpace && owner != defaultOwner) {
        m_complex = owner;
      }
      if (m_complex.isNull()) {
        m_cx.problem(eBadDxfSequence, recordLabel(record),
                     OdString(u"Sub-entity without its parent"), OdString(u"Skipped"));
        return;
      }
      owner = m_complex;
    } else {
      closeComplex(record);
    }
    OdDbObjectPtr entity = m_reader.read(record, owner, OdString(), m_complexFlags, true);
    if (kind == EntityKind::kSeqEnd) {
      if (!entity.isNull()) appendTo(owner, entity.get(), true);
      m_complex = OdDbObjectId();
      closeReadObject(entity);
      return;
    }
    if (entity.isNull()) return;
    appendTo(owner, entity.get(), subEntity);
    // Vertices follow every POLYLINE; attributes follow an INSERT only when 66 says so.
    if (kind == EntityKind::kPolyline ||
        (kind == EntityKind::kInsert && recordInt(record, 66) != 0)) {
      m_complex = entity->selfId();
      m_complexFlags = int(recordInt(record, 70));
    }
    closeReadObject(entity);
  }

  // A complex entity whose SEQEND never came: reported, and its list ends here.
  void closeComplex(const OdDxfRecord& next) {
    if (m_complex.isNull()) return;
    m_complex = OdDbObjectId();
    m_cx.problem(eBadDxfSequence,
                 next.groups.empty() ? OdString(u"End of section") : recordLabel(next),
                 OdString(u"SEQEND missing"), OdString(u"List closed"));
  }

  // The block record entities go to stays open while they keep going there: a section's
  // entities mostly follow one another into one block, which then closes once, not once for
  // each of them.
  OdDbObject* blockForAppend(const OdDbObjectId& owner) {
    if (m_container.isNull() || m_containerId != owner) {
      releaseContainer();
      m_container = owner.openObject(OdDb::kForWrite);
      m_containerId = owner;
    }
    return m_container.get();
  }

  void appendTo(const OdDbObjectId& owner, OdDbObject* entity, bool subEntity) {
    if (owner.isNull()) return;
    if (!subEntity) {
      if (!blockForAppend(owner)) return;
      takeOwner(entity, owner);
      queueAppend(entity->selfId(), entity);
      return;
    }
    appendSubEntity(owner, entity);
  }

  // The entities bound for the open block record go to it a run at a time (one call for the
  // run, not one for each), in file order, and always before the record closes: nothing reads
  // a block's list while the load still adds to it. The run stays short, so that the ids wait
  // in no second copy of a long list.
  void queueAppend(const OdDbObjectId& id, const OdDbObject* resident) {
    m_toAppend.push_back(OdDbEntityToAppend{id, resident});
    if (m_toAppend.size() >= kAppendRun) [[unlikely]]
      appendQueued();
  }

  void appendQueued() {
    if (m_toAppend.empty()) return;
    if (!m_container.isNull())
      odDbBlockRecordAppendEntities(m_container.get(), m_toAppend.data(), m_toAppend.size());
    m_toAppend.clear();
  }

  void releaseContainer() {
    appendQueued();
    m_container.release();
  }

  // The entity's own group 330 named the owner the file gave it; the container it joins may be
  // another (its section's block, when the file's owner was set aside).
  static void takeOwner(OdDbObject* entity, const OdDbObjectId& owner) {
    const OdDbStub* stub = entity->selfId().stub();
    if (stub && stub->owner() != owner) entity->assignOwner(owner);
  }

  [[gnu::noinline]] void appendSubEntity(const OdDbObjectId& owner, OdDbObject* entity) {
    OdDbObjectPtr complex = owner.openObject(OdDb::kForWrite);
    if (complex.isNull()) return;
    takeOwner(entity, owner);
    // A record its complex entity refuses (a vertex after an INSERT) stays under it, off its list.
    try {
      odDbAppendLoadedSubEntity(complex.get(), entity);
    } catch (const OdError& e) {
      m_cx.note(odDbGetObjectName(entity), e.description(),
                OdString(u"Not added to its owner's list"));
    }
  }

  // The record is the one the block's entities go to: it stays open for them.
  void attachBoundary(const OdDbObjectId& block, OdDbObject* boundary, bool end) {
    if (OdDbObject* record = blockForAppend(block))
      odDbBlockRecordSetBoundary(record, boundary, end);
  }

  Context& m_cx;
  RecordReader& m_reader;
  EntitiesLeftInFile* m_leftInFile = nullptr;
  OdDbObjectId m_block;
  // The BLOCK names an anonymous block or a space: one reference or its layout draws it.
  bool m_blockDrawnOnce = false;
  OdDbObjectId m_complex;
  int m_complexFlags = 0;
  // The block record entities were last appended to, open for write.
  OdDbObjectPtr m_container;
  OdDbObjectId m_containerId;
  // Entities for m_container not handed to it yet (see queueAppend).
  static constexpr std::size_t kAppendRun = 256;
  std::vector<OdDbEntityToAppend> m_toAppend;
  // Owner handles whose entities went to their section's block instead (reported once).
  std::set<OdUInt64> m_setAside;
};

// ---- OBJECTS ----

void loadObject(Context& cx, RecordReader& reader, const OdDxfRecord& record) {
  const OdUInt64 ownerHandle = recordOwnerHandle(record);
  OdDbObjectPtr object = reader.read(record, cx.idOfHandle(ownerHandle));
  if (object.isNull()) return;
  // The first owner-less dictionary is the named objects dictionary.
  if (cx.rec->m_rootDictionaryId.isNull() && ownerHandle == 0 && odDbEntryDictionary(object.get()))
    cx.rec->m_rootDictionaryId = object->selfId();
  closeReadObject(object);
}

// ---- the load as the scan goes ----

// Loads every record as soon as the scan has read it; the scan keeps only the header variables
// and classes. What must be known before the first record (the version, the classes, the early
// header variables) is taken from what the scan has read when the first record comes.
class StreamingLoad : public OdDxfRecordSink {
 public:
  StreamingLoad(OdDbDatabase* database, OdDbAuditInfo* audit,
                std::map<OdString, std::size_t>& skipped, OdStreamBuf* stream,
                OdDbHostAppProgressMeter* meter)
      : m_database(database),
        m_audit(audit),
        m_skipped(skipped),
        m_stream(stream),
        m_meter(meter),
        // Asked before the scan starts: the scan may read the stream on a thread of its own.
        m_streamLength(stream ? stream->length() : 0),
        m_streamBase(stream ? stream->tell() : 0) {}

  void record(OdDxfRecordSection section, const OdDxfRecord& record,
              const OdDxfFileContents& soFar) override {
    if (!m_cx) begin(soFar);
    // A file's problems are rare: most records pass with one comparison.
    if (m_issuesReported < soFar.issues.size()) [[unlikely]]
      reportNewIssues(soFar);
    if (section != m_section || !m_inSection) switchTo(section);
    switch (section) {
      case OdDxfRecordSection::kTables:
        m_tables->take(record);
        break;
      case OdDxfRecordSection::kBlocks:
        m_entities->takeBlockRecord(record);
        break;
      case OdDxfRecordSection::kEntities:
        m_entities->takeEntity(record);
        break;
      case OdDxfRecordSection::kObjects:
        loadObject(*m_cx, *m_reader, record);
        break;
    }
    // The meter follows the records' ends: the stream is the scan's.
    if (m_stream && m_progress->metered())
      m_progress->atByte(m_streamBase + record.offset + record.length);
  }

  // After the scan: the sections left open are closed.
  void finish(const OdDxfFileContents& contents) {
    if (!m_cx) {
      if (contents.sectionNames.empty() && contents.header.empty()) {
        reportNewIssues(contents);
        // Nothing of a drawing was found: even a recover read has nothing to build on.
        throw OdError(eDwgNeedsRecovery, OdString(u"No DXF section found"));
      }
      begin(contents);
    }
    reportNewIssues(contents);
    if (m_audit) tellRecovery(contents);
    leaveSection();
    // Told after the damage a recovering read went past, which the line names first.
    if (m_cx->readWithoutSubclassMarkers)
      odDbReportReadRecovered(m_database, OdString(u"records without subclass markers"));
    if (!m_blockTableChecked) ensureBlockTable(*m_cx);
    m_cx->endOfRecords();
  }

  Context& context() { return *m_cx; }
  // Entities of ENTITIES may be left unread, `source` keeping their values.
  void leaveEntitiesIn(OdDbDxfRecordsOnDemandPtr source) { m_onDemand = std::move(source); }
  // Records may be read again from the stream (a text file without a byte order mark).
  void allowRereading() { m_rereadable = true; }
  // Their source once the load has begun; null when they cannot be read again.
  const std::shared_ptr<const OdDxfRecordSource>& recordSource() const { return m_recordSource; }
  std::size_t entitiesLeftInFile() const { return m_leftInFile ? m_leftInFile->left() : 0; }
  int version() const { return m_version; }
  int maintenance() const { return m_maintenance; }

 private:
  void begin(const OdDxfFileContents& soFar) {
    // Files that do not name their version: without subclass markers they follow the R12 rules.
    m_version = soFar.version >= 0
                    ? soFar.version
                    : (soFar.isR12OrOlder() ? int(OdDb::vAC09) : int(OdDb::kDHL_CURRENT));
    m_maintenance = soFar.maintenanceVersion;
    const int rulesVersion =
        std::max(std::min(std::max(m_version, 0), int(OdDb::kDHL_CURRENT)), int(OdDb::vAC09));
    m_database->setBeingLoaded(true, rulesVersion, 1);
    m_cx.emplace(m_database, m_audit, rulesVersion, m_maintenance, m_skipped);
    Context& cx = *m_cx;
    if (const OdDxfHeaderVariable* seed = soFar.headerVariable(OdString(u"$HANDSEED"))) {
      if (const OdDxfGroup* g = seed->find(5)) {
        if (const auto* h = std::get_if<OdDbHandle>(&g->value)) {
          // A seed at the top would leave no handle for the objects the read itself adds.
          if (h->value() < OdDbIdMap::kHandleCeiling) {
            m_database->setHandseed(h->value());
            cx.setHandleSeed(h->value());
          } else {
            cx.problem(eDwgNeedsRecovery, OdString(u"$HANDSEED"),
                       OdString(u"Handle at the top of the handle range"), OdString(u"Ignored"));
          }
        }
      }
    }
    m_progress.emplace(m_meter, m_streamLength);
    for (const OdDxfClassRecord& cls : soFar.classes) cx.addFileClass(cls);
    applyEarlyHeader(cx, soFar);
    m_reader.emplace(cx, m_stream ? OdDbDxfInFiler::kNoComments : OdDbDxfInFiler::kMayHoldComments);
    if (m_rereadable) {
      m_recordSource =
          OdDxfRecordSource::forStream(m_stream, m_streamBase, soFar.version, soFar.textCodePage);
      m_reader->setRecordSource(m_recordSource);
    }
    m_tables.emplace(cx, *m_reader);
    m_entities.emplace(cx, *m_reader);
    if (m_onDemand) {
      m_onDemand->setReading(m_database, rulesVersion, m_maintenance);
      cx.rec->m_onDemandSource = m_onDemand;
      m_leftInFile.emplace(cx, m_onDemand);
      m_entities->leaveInFile(&*m_leftInFile);
    }
  }

  void switchTo(OdDxfRecordSection section) {
    leaveSection();
    m_section = section;
    m_inSection = true;
    // Blocks and entities go into block records: the block table and the spaces must be there.
    if (!m_blockTableChecked &&
        (section == OdDxfRecordSection::kBlocks || section == OdDxfRecordSection::kEntities)) {
      m_blockTableChecked = true;
      ensureBlockTable(*m_cx);
    }
  }

  void leaveSection() {
    if (!m_inSection) return;
    m_inSection = false;
    if (m_section == OdDxfRecordSection::kTables) m_tables->endSection();
    if (m_section == OdDxfRecordSection::kBlocks || m_section == OdDxfRecordSection::kEntities)
      m_entities->endSection();
  }

  // Why the recovering read was needed, told to the host once the scan is done: the file's early
  // end when it has one (a value cut in half before it is no more than its sign), else the first
  // problem the scan went past.
  void tellRecovery(const OdDxfFileContents& contents) {
    if (contents.issues.empty()) return;
    const auto end = std::find_if(contents.issues.rbegin(), contents.issues.rend(),
                                  [](const OdDxfIssue& issue) { return issue.code == eEndOfFile; });
    odDbReportReadRecovered(
        m_database,
        dxfRecoveryReason(end != contents.issues.rend() ? *end : contents.issues.front()));
  }

  void reportNewIssues(const OdDxfFileContents& contents) {
    if (!m_cx) return;
    for (; m_issuesReported < contents.issues.size(); ++m_issuesReported) {
      const OdDxfIssue& issue = contents.issues[m_issuesReported];
      if (!m_cx->problemsTold()) {
        m_cx->problem(issue.code, OdString(), OdString(), OdString());  // counted only
        continue;
      }
      static const OdString kSkipped(u"Skipped");
      const OdString where =
          (OdDxfMessageText() << std::string_view("Line or offset ") << OdUInt64(issue.where))
              .text();
      m_cx->problem(issue.code, where, issue.message(), kSkipped);
    }
  }

  OdDbDatabase* m_database;
  OdDbAuditInfo* m_audit;
  std::map<OdString, std::size_t>& m_skipped;
  OdStreamBuf* m_stream;
  OdDbHostAppProgressMeter* m_meter;
  OdUInt64 m_streamLength;
  OdUInt64 m_streamBase;
  int m_version = -1;
  int m_maintenance = 0;
  std::optional<Context> m_cx;
  std::optional<Progress> m_progress;
  std::optional<RecordReader> m_reader;
  std::optional<TableLoader> m_tables;
  std::optional<EntityLoader> m_entities;
  OdDbDxfRecordsOnDemandPtr m_onDemand;
  std::optional<EntitiesLeftInFile> m_leftInFile;
  OdDxfRecordSection m_section = OdDxfRecordSection::kTables;
  bool m_inSection = false;
  bool m_blockTableChecked = false;
  bool m_rereadable = false;
  std::shared_ptr<const OdDxfRecordSource> m_recordSource;
  std::size_t m_issuesReported = 0;
};

}  // namespace

OdDbDxfLoader::~OdDbDxfLoader() = default;

int OdDbDxfLoader::version(int* maintenance) const {
  if (maintenance) *maintenance = m_maintenance;
  return m_version;
}

namespace {

// What follows the records, the same for a scanned file and for ready-made contents.
// The data storage's bytes are moved out of contents the load owns (`owned`), else copied: a
// drawing of solids of a newer file holds its models' bytes once, not twice, as its load ends.
void finishDxfLoad(StreamingLoad& load, const OdDxfFileContents& contents,
                   std::vector<OdDxfHeaderVariable>& keptHeader,
                   OdDxfFileContents* owned = nullptr) {
  load.finish(contents);
  Context& cx = load.context();
  // The models of newer files' solids come after their records: each takes its own by handle
  // when it is first asked for its model.
  for (std::size_t i = 0; i < contents.dataStorage.size(); ++i) {
    const OdDxfDataStorageRecord& record = contents.dataStorage[i];
    if (record.bytesInFile) {
      // Left in the file: read back when its solid asks (a record the file ended in is lost).
      OdDxfRecordPlace place{load.recordSource(), record.offset, record.length};
      if (record.handle != 0 && place)
        OdDbDatabaseImpl::getImpl(cx.db)->storeDataRecordPlace(record.handle, std::move(place));
      continue;
    }
    if (record.handle == 0 || record.bytes.empty()) continue;
    OdDbDatabaseImpl::getImpl(cx.db)->storeDataRecord(
        record.handle,
        owned ? std::move(owned->dataStorage[i].bytes) : std::vector<OdUInt8>(record.bytes));
  }
  // First of the steps after the records: the lists are as if each INSERT had registered itself.
  odDbBlockRefRegisterPending(*cx.controller.pendingBlockReferences());
  if (contents.issueCount > contents.issues.size()) {
    OdString more(std::to_string(contents.issueCount - contents.issues.size()));
    more += u" more problems of the file";
    cx.problem(eBadDxfSequence, OdString(u"File"), more, OdString(u"Skipped"));
  }

  ensureStandardContent(cx);
  keptHeader = applyHeader(cx, contents);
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
  for (const auto& [recordName, entity] : cx.notRead)
    odDbReportObjectNotRead(cx.db, recordName, entity);
  cx.notRead.clear();
}

}  // namespace

void OdDbDxfLoader::readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) {
  if (!database) throw OdError(eNullObjectPointer);
  if (!m_stream) throw OdError(eNullObjectPointer);

  OdDxfScanOptions options;
  options.recover = m_auditInfo != nullptr;
  // A host that reads no audit lines is told only the first problem's text, as the reason
  // the drawing needed recovering.
  if (m_auditInfo && !m_auditInfo->wantsErrorLines()) options.issueDetails = 1;
  if (OdRxSystemServices* services = odrxSystemServices())
    options.defaultCodePage = services->systemCodePage();
  StreamingLoad load(database, m_auditInfo, m_skipped, m_stream, meter);
  OdDxfGroupReader reader(m_stream);
  const bool rereadable =
      !reader.isBinary() && !reader.utf8Marked() && OdDxfRecordSource::canReadAgain(m_stream);
  if (rereadable) load.allowRereading();
  // A large text file without an audit may leave plain entities unread, their values kept,
  // until they are opened (OdDbDxfLoaderOnDemand.h).
  if (!m_auditInfo && !reader.isBinary() && m_stream->length() >= onDemandThreshold())
    load.leaveEntitiesIn(OdDbDxfRecordsOnDemand::create());
  // A large file is read on a thread of its own while the load takes the records read before,
  // when the load may keep more than one core busy: not while a batch converts a drawing on
  // every core, where the thread only took turns with the others (a folder batch on 8 cores:
  // some 15 % more processor time).
  options.readAhead = m_stream->length() >= readAheadThreshold() && odWorkThreads() > 1;
  // The solids' models of a newer file's data storage stay in the file until each is asked for.
  options.dataStoragePlaces = rereadable;
  OdDxfFileContents contents = odDxfScan(reader, options, &load);
  finishDxfLoad(load, contents, m_keptHeader, &contents);
  // Nothing was left unread: the drawing keeps no values.
  if (load.entitiesLeftInFile() == 0)
    OdDbDatabaseImpl::getImpl(database)->m_onDemandSource.release();
  m_version = load.version();
  m_maintenance = load.maintenance();
}

void odDbLoadDxfContents(OdDbDatabase* database, OdDbAuditInfo* auditInfo,
                         const OdDxfFileContents& contents, OdDbHostAppProgressMeter* meter) {
  if (!database) throw OdError(eNullObjectPointer);
  std::map<OdString, std::size_t> skipped;
  StreamingLoad load(database, auditInfo, skipped, nullptr, meter);
  const std::pair<OdDxfRecordSection, const std::vector<OdDxfRecord>*> sections[] = {
      {OdDxfRecordSection::kTables, &contents.tables},
      {OdDxfRecordSection::kBlocks, &contents.blocks},
      {OdDxfRecordSection::kEntities, &contents.entities}};
  for (const auto& [section, records] : sections)
    for (const OdDxfRecord& record : *records) load.record(section, record, contents);
  std::vector<OdDxfHeaderVariable> kept;
  finishDxfLoad(load, contents, kept);
}

namespace {
std::atomic<OdUInt64> g_dxfOnDemandThreshold{OdDbDxfLoader::kDefaultOnDemandThreshold};
}  // namespace

void OdDbDxfLoader::setOnDemandThreshold(OdUInt64 bytes) { g_dxfOnDemandThreshold = bytes; }
OdUInt64 OdDbDxfLoader::onDemandThreshold() { return g_dxfOnDemandThreshold; }

namespace {
std::atomic<OdUInt64> g_dxfReadAheadThreshold{OdDbDxfLoader::kDefaultReadAheadThreshold};
}  // namespace

void OdDbDxfLoader::setReadAheadThreshold(OdUInt64 bytes) { g_dxfReadAheadThreshold = bytes; }
OdUInt64 OdDbDxfLoader::readAheadThreshold() { return g_dxfReadAheadThreshold; }

OdDbFileLoaderPtr odDbProbeDxfLoader(const OdUInt8* head, std::size_t size, OdStreamBuf* stream,
                                     bool) {
  if (!head || !stream) return nullptr;
  const std::string_view bytes(reinterpret_cast<const char*>(head), size);
  constexpr std::string_view kSentinel("AutoCAD Binary DXF");
  if (bytes.substr(0, kSentinel.size()) == kSentinel)
    return std::make_shared<OdDbDxfLoader>(stream);
  std::size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < bytes.size() &&
         (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
    ++i;
  // The first releases' files have no group codes: each item is a line "NAME,layer".
  const std::string_view firstLine = bytes.substr(i, bytes.find('\n', i) - i);
  if (odDxfIsR1TextItemLine(firstLine)) return std::make_shared<OdDbDxfR1Loader>(stream);
  if (i < bytes.size() && bytes[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    ++i;
    ++digits;
  }
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
  // A group code line: digits and then the end of the line (or of what the probe saw).
  const bool codeLine =
      digits > 0 && digits <= 6 && (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n');
  return codeLine ? std::make_shared<OdDbDxfLoader>(stream) : nullptr;
}
