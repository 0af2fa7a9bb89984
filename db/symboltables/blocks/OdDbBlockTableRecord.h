// OdDbBlockTableRecord: a named container of entities: model space, each paper space layout,
// every block definition, every anonymous block and every external reference. It owns its
// entities (in list order) and two markers, the block-begin and block-end entities that stand
// for the BLOCK and ENDBLK records of the files.
//
// A record keeps two names: the base name (an anonymous block's two-character prefix such as
// "*U", or "*Paper_Space" for the extra paper spaces) and the full name that getName answers
// and the table sorts by (the prefix and its number, "*U12"). They are equal for ordinary
// blocks and for model space and the active paper space.
#pragma once

#include <memory>
#include <string_view>
#include <vector>
#include "db/core/database/FileDependencyHolder.h"
#include "db/core/object/OdDbCompactIdList.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbDatabase;
class OdDbBlockEntityIterator;
using OdDbBlockEntityIteratorPtr = OdSmartPtr<OdDbBlockEntityIterator>;

class OdDbBlockNestingWalk;
class OdDbStubSet;

class OdDbBlockTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // Record flags (group 70).
  static constexpr OdUInt8 kAnonymous = 0x01;
  static constexpr OdUInt8 kHasAttributeDefinitions = 0x02;
  static constexpr OdUInt8 kExternalReference = 0x04;
  static constexpr OdUInt8 kOverlay = 0x08;
  // Second flags.
  static constexpr OdUInt16 kXrefLoadFailed = 0x01;
  static constexpr OdUInt16 kXrefUnloaded = 0x02;
  static constexpr OdUInt16 kXrefFileNotFound = 0x04;
  static constexpr OdUInt16 kNameNotGenerated = 0x08;  // the name read is not in a generated form
  static constexpr OdUInt16 kReferencesChanged = 0x10;
  static constexpr OdUInt16 kBeingDrawn = 0x20;
  static constexpr OdUInt16 kComputingExtents = 0x40;
  static constexpr OdUInt16 kTransient = 0x80;
  static constexpr OdUInt16 kEntityListChanged = 0x100;
  // An external reference cut because its drawing is already open further up the chain of
  // attachments: it draws nothing and is not loaded.
  static constexpr OdUInt16 kXrefCircular = 0x200;

  OdDbBlockTableRecordImpl();
  ~OdDbBlockTableRecordImpl() override;

  static OdDbBlockTableRecordImpl* getImpl(const OdDbObject* record) {
    return static_cast<OdDbBlockTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
  }

  // ---- names ----
  OdString name() const override { return m_fullName; }
  const OdString& nameInPlace() const override { return m_fullName; }
  // Full name, then the base name from it.
  void assignName(const OdString& name) override;
  void setNameAndIndex(const OdString& name) override;
  int verifyName(const OdString& name, bool allowAnonymous) const override;
  bool writesDxfFlags() const override { return false; }
  // Block records have no external-reference dependency of their own to audit.
  int auditXrefDependency(OdDbObject*, OdDbAuditInfo*) override { return 0; }
  // Generated names that are not in a recognised form are cut back to their prefix.
  int auditName(OdDbObject* self, OdDbAuditInfo* audit) override;
  // A name read from a file: "," for an empty one in a recover read, else 106.
  void setNameFromFile(const OdString& name, int version, bool recover);
  // The full name: the base followed by the number; -1 takes the record's position in the
  // table's sorted index. The table's space records keep the base.
  OdString composeNumberedName(const OdString& base, const OdDbObject* table, int number) const;
  void renumberAnonymousName(const OdDbObject* table, int number);
  bool isAnonymous() const { return (flags() & kAnonymous) != 0; }
  bool isXrefOrOverlay() const { return (flags() & (kExternalReference | kOverlay)) != 0; }
  void setSecondFlag(OdUInt16 bit, bool on) {
    m_secondFlags = on ? OdUInt16(m_secondFlags | bit) : OdUInt16(m_secondFlags & ~bit);
  }

  // Every entity that may be listed: entities, but no markers, sequence ends, vertices, face
  // records or attributes.
  static bool acceptsEntityClass(const OdRxClass* cls);
  // The record's extents (block coordinates relative to the origin): 35 when none, and for the
  // inner visit of a block that contains itself.
  OdResult computeExtents(OdGeExtents3d& extents) const;
  // The extents of the block's own entities, measured anew.
  OdResult measureEntities(OdGeExtents3d& extents, OdDbBlockNestingWalk& walk) const;
  // What a picture leaves out of the block's entities, as its display draws none of it: the
  // entities set invisible, and those on the layers frozen in the drawing (or in the drawing that
  // attaches it, for an external reference's drawing measured for that one). Layer "0" of a block
  // that is no layout's is drawn on its reference's layer and stays in.
  struct LeftOutOfPicture {
    const std::vector<const OdDbStub*>* frozen = nullptr;  // sorted; null: no layer left out
    const OdDbStub* inherited = nullptr;
    bool invisible = false;
    bool any() const { return frozen && !frozen->empty(); }
    bool leavesOut(const OdDbStub* layer) const;
  };
  // For the picture the drawing's memo serves now (nothing left out when none serves).
  LeftOutOfPicture leftOutOfPicture() const;
  // A bound external reference's extents: its drawing's model space, relative to the origin.
  OdResult measureXrefModelSpace(OdGeExtents3d& extents) const;
  // Holds an external database (reference counted; null releases).
  void setXrefDatabase(OdDbDatabase* database);

  // ---- older file versions ----
  // Before a save in `version` (format 0 DWG, else DXF; `saveKind` 1 and 2 are the conversions
  // that drop the space records of R12 files): what the version cannot hold moves into extended
  // data, extension-dictionary entries and the name. May erase `record` (R12 space records).
  void convertForSaveVersion(OdDbObject* record, int format, int version, int saveKind = 0);
  // After reading a file of `version`: the data back into the record's own fields.
  void convertAfterLoad(OdDbObject* record, int format, int version) override;
  // The "Edit" xrecord of "AcDbBlockTableRecordData": block scaling and explodable.
  void readEditXrecord(OdDbObject* record);
  void writeEditXrecord(OdDbObject* record);
  // Insert units in the "ACAD" extended data after "DesignCenter Data" (0 when absent or
  // malformed).
  static OdInt16 readDesignCenterUnits(const OdDbObject* record);
  void writeDesignCenterUnits(OdDbObject* record);
  // The name a dynamic block had before an older version made it anonymous; `table` is the
  // block table (opened by the caller).
  void restoreDynamicBlockName(OdDbObject* record, const OdDbObject* table);

  // What few records hold, apart: made on first use (a drawing of dimensions holds a block
  // record for each, and none of them has any of it).
  struct RareFields {
    RareFields();
    std::vector<OdDbObjectPtr> memoryEntities;  // entities of a record that is not resident
    std::vector<OdUInt8> preview;
    // The external reference's path: its file name, listed in the drawing's file dependencies
    // under "Acad:XRef" while the record is in the drawing and not erased.
    FileDependencyHolder xrefPath;
    OdDbObjectIdArray nestedXrefIds;
    OdDbObjectId layoutId;                 // a layout's block: its layout
    OdDbDatabase* xrefDatabase = nullptr;  // a bound reference's drawing: one reference held
    // A block whose base point is not the origin, or that is described.
    OdGePoint3d origin;
    OdString description;
  };
  // The rare fields to change, made when the record has none yet.
  RareFields& editRare() {
    if (!m_rare) m_rare = std::make_unique<RareFields>();
    return *m_rare;
  }
  const std::vector<OdDbObjectPtr>& memoryEntities() const;
  const std::vector<OdUInt8>& preview() const;
  const OdString& xrefPathName() const;
  const OdDbObjectIdArray& nestedXrefIds() const;
  // Gives the path `path` (nothing is made for an empty path of a record without one).
  void changeXrefPath(const OdString& path, OdDbDatabase* database, bool updateList);

  // The layout of a layout's block (null for any other), and the drawing a bound external
  // reference holds (null for any other): kept with the rare fields.
  OdDbObjectId layoutId() const { return m_rare ? m_rare->layoutId : OdDbObjectId(); }
  void setLayoutIdField(const OdDbObjectId& id) {
    if (m_rare || !id.isNull()) editRare().layoutId = id;
  }
  OdDbDatabase* heldXrefDatabase() const { return m_rare ? m_rare->xrefDatabase : nullptr; }
  // The base point and the description, kept with the rare fields: a block at the origin
  // without one (every dimension's) keeps neither. A base point of -0.0 is kept as it came.
  const OdGePoint3d& origin() const { return m_rare ? m_rare->origin : OdGePoint3d::kOrigin; }
  void setOriginField(const OdGePoint3d& origin);
  const OdString& description() const;
  void setDescriptionField(const OdString& description) {
    if (m_rare || !description.isEmpty()) editRare().description = description;
  }

  OdDbCompactIdList m_entities;  // list order
  OdString m_fullName;
  OdDbObjectIdArray m_referenceIds;
  OdDbObjectId m_beginId;
  OdDbObjectId m_endId;
  std::unique_ptr<RareFields> m_rare;
  // The small fields side by side: a drawing of dimensions holds a record per dimension.
  OdUInt16 m_secondFlags = kNameNotGenerated;
  OdInt16 m_insertUnits = 0;
  OdUInt8 m_blockScaling = 0;
  OdUInt8 m_explodable = 1;
};

class OdDbBlockTableRecord : public OdDbSymbolTableRecord,
                             public OdDbLayoutBlock,
                             public OdDbEntityBlock {
 public:
  OdDbObjectId layoutObjectId() const override { return getLayoutId(); }
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);

  // ---- read check ----
  OdDbObjectId getLayoutId() const;
  bool isLayout() const;
  bool hasAttributeDefinitions() const;
  bool isAnonymous() const;
  bool isFromExternalReference() const;
  bool isFromOverlayReference() const;
  bool isUnloaded() const;
  OdString pathName() const;
  OdDbDatabase* xrefDatabase() const;
  OdUInt8 blockScaling() const;
  bool isExplodable() const;
  OdGePoint3d origin() const;
  OdString comments() const;
  OdInt16 blockInsertUnits() const;
  OdUInt16 secondFlags() const;
  // 0 not an xref, 2 unloaded, 1 resolved, 4 file not found, 3 unreferenced, 5 unresolved.
  int xrefStatus() const;

  // ---- write check ----
  void setLayoutId(const OdDbObjectId& id);
  void setUnloaded(bool unloaded);
  // A new path clears "file not found".
  void setPathName(const OdString& path);
  void setBlockScaling(OdUInt8 scaling);
  void setExplodable(bool explodable);
  void setOrigin(const OdGePoint3d& origin);
  void setComments(const OdString& text);
  void setBlockInsertUnits(OdInt16 units);
  // Attaches the loaded external drawing (origin and units from its header, INSBASE and
  // INSUNITS, resolved) or detaches it (null); "load failed" is cleared either way.
  void attachXrefDatabase(OdDbDatabase* database);

  // ---- entities ----
  // 20 null, 25 a class the list refuses, 31 owned elsewhere, 132 resident entity on a record
  // that is not. Sets "has attribute definitions" for an attribute definition.
  OdDbObjectId appendOdDbEntity(OdDbObject* entity);
  OdDbObjectId addEntity(OdDbObject* entity) { return appendOdDbEntity(entity); }
  OdDbObjectId appendEntity(OdDbObject* entity) override { return appendOdDbEntity(entity); }
  // Moves entities from their blocks into this one; nothing moves on a failure.
  OdResult assumeOwnershipOf(const OdDbObjectIdArray& ids);
  // The markers opened in `mode`, made when missing (null for a record without database).
  OdDbObjectPtr openBlockBegin(OdDb::OpenMode mode = OdDb::kForRead);
  OdDbObjectPtr openBlockEnd(OdDb::OpenMode mode = OdDb::kForRead);
  OdDbObjectId blockBeginId() const;
  OdDbObjectId blockEndId() const;
  // Makes the markers a read left out, as opening them does; markers in memory of their own
  // class are left unopened (a load asks this of every block).
  void ensureBoundaryMarkers();
  // Walks the entities: an xref with its drawing walks that drawing's model space; in draw
  // order when asked and the block has an "ACAD_SORTENTS" table.
  OdDbBlockEntityIteratorPtr newIterator(bool fromStart = true, bool skipErased = true,
                                         bool inDrawOrder = false) const;
  // The block's draw-order table (an object with OdDbDrawOrderTable), made when asked.
  OdDbObjectPtr getSortentsTable(bool create = false);
  OdResult geometricExtents(OdGeExtents3d& extents) const override;

  // ---- references ----
  static bool addReferenceId(OdDbObject* record, const OdDbObjectId& referenceId);
  // Appends the references to the list in their order (a load registers its INSERTs so, a block
  // at a time); null ids are passed over. False when the record is no block table record.
  static bool addReferenceIds(OdDbObject* record, const std::vector<OdDbObjectId>& referenceIds);
  static bool addReferenceIdIfMissing(const OdDbObjectId& recordId,
                                      const OdDbObjectId& referenceId);
  static bool removeReferenceId(OdDbObject* record, const OdDbObjectId& referenceId);
  bool hasReferences() const;
  // Direct references, or (directOnly false) also those inside blocks that insert it, breadth
  // first. 122 without database when validity is forced.
  void getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly = true,
                            bool forceValidity = false) const;
  OdDbObjectIdArray nestedXrefIds() const;
  void appendNestedXrefId(const OdDbObjectId& id);
  void removeNestedXrefId(const OdDbObjectId& id);
  void clearNestedXrefIds();

  // ---- filing ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override {
    (void)filer;
    return eNotApplicable;
  }
  void closeHook() override;
  // The xref path leaves the file dependency list with an erase and comes back with an un-erase.
  OdResult eraseHook(bool erasing) override;
  // Markers, the attribute-definition flag, the draw-order entry and the anonymous flag.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // ---- drawing ----
  // Blocks draw their entities nested: traits answer "uses nesting".
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  // Walks the entities in draw order (not for explode) and hands each to the geometry; a block
  // met again inside its own drawing draws nothing. An unresolved xref is loaded once first.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // Loads the drawing of an external reference that is neither resolved, unloaded, cut as
  // circular nor failed before (odXrefLoad); 0 for every other record.
  OdResult loadExternalDrawingIfNeeded();

 protected:
  explicit OdDbBlockTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBlockTableRecordImpl* blockImpl() const {
    return static_cast<OdDbBlockTableRecordImpl*>(impl());
  }
  OdDbObjectPtr openMarker(OdDbObjectId& slot, const OdChar* className, OdDb::OpenMode mode);
  void ensureMarker(OdDbObjectId& slot, std::u16string_view className);
};
using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;

// What a block's draw-order table offers ("ACAD_SORTENTS" of the block's extension
// dictionary). The table class itself belongs to the database services; whatever object is
// stored there and implements this is used.
class OdDbDrawOrderTable {
 public:
  virtual ~OdDbDrawOrderTable() = default;
  virtual void setBlockId(const OdDbObjectId& blockId) = 0;
  // Every entity of `listOrder` in draw order (entities the table does not list sort by their
  // own handle).
  virtual OdDbObjectIdArray entitiesInDrawOrder(const OdDbObjectIdArray& listOrder) = 0;
  // Whether the draw order of `listOrder` is that list as it stands, known without building
  // the order: a block's walk then takes the block's own list rather than a copy of it.
  virtual bool keepsListOrder(const OdDbCompactIdList& /*listOrder*/) { return false; }
  // Drops the cached order so the next use rebuilds it from the block's current list.
  virtual void invalidateCache() = 0;
};

// Walks the entities of a block (a snapshot of the order taken at creation).
class OdDbBlockEntityIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockEntityIterator);
  // The walk holds `ids` as they are when it starts: a change to the block's list after that
  // leaves them (the list's buffer is shared until one of the two is changed).
  static OdDbBlockEntityIteratorPtr create(OdDbCompactIdList ids,
                                           std::vector<OdDbObjectPtr> memoryEntities,
                                           bool fromStart, bool skipErased);

  void start(bool fromStart = true, bool skipErased = true);
  bool done() const { return m_index >= length(); }
  OdDbObjectId objectId() const {
    return m_index < m_idCount ? OdDbObjectId(m_stubs[m_index]) : OdDbObjectId();
  }
  // The entity opened in `mode` (erased ones refused); memory entities as they are.
  OdDbObjectPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // False when the entity here is in memory and of no class derived from `cls`: walks that
  // look for one kind of entity pass over the others without opening them. True whenever only
  // opening can tell (an entity still on file, a redirected id).
  bool mayBeKindOf(const OdRxClass* cls) const;
  void step(bool forward = true, bool skipErased = true);
  // Steps forward, as step() does, from the entity here to the first one that may be of `cls`
  // (see mayBeKindOf); answers whether one is left. Walks that look for one kind of entity pass
  // over the others here in one loop.
  bool seekKindOf(const OdRxClass* cls);
  // seekKindOf for a walk that knows the stubs of every entity of `cls` in the database
  // (OdDbStubSet): the ids of the others are passed over without a look at their stubs. An
  // entity in memory only is asked about its class.
  bool seekAmong(const OdDbStubSet& among, const OdRxClass* cls);
  bool seek(const OdDbObjectId& id);
  // For a walk that takes a run of ids in one pass: the ids as the walk reads them, how many
  // they are, and where it stands among them (at or past their count: the entities in memory).
  const OdDbCompactIdList::Stubs& idStubs() const { return m_stubs; }
  OdUInt32 idCount() const { return m_idCount; }
  OdUInt32 idIndex() const { return m_index; }
  // Stands at the id at `index`, one that is not erased, after the ids such a walk took.
  void standAt(OdUInt32 index) { m_index = index; }

 protected:
  OdDbBlockEntityIterator() = default;
  OdUInt32 length() const { return OdUInt32(m_idCount + m_memory.size()); }
  void skipFrom(int direction);

  // Never changed once the walk starts: its stubs and count are looked up once, for every step.
  OdDbCompactIdList m_ids;
  OdDbCompactIdList::Stubs m_stubs;
  OdUInt32 m_idCount = 0;
  std::vector<OdDbObjectPtr> m_memory;
  OdUInt32 m_index = 0;
  bool m_skipErased = true;
  // The last class asked about in mayBeKindOf, for the class of the entity it was asked at.
  struct KindMemo {
    const OdRxClass* own = nullptr;
    const OdRxClass* asked = nullptr;
    bool answer = false;
  };
  mutable KindMemo m_kindMemo;
};

// Every record of the database's block table after a read: the older-version data back into
// the records (for the version read), then the dynamic block names restored, then the clips and
// owned lists of their entities. `toFinish`, when given, holds every entity in memory that may
// have a clip or an owned list to complete (one with an extension dictionary or of a class that
// owns a list): the others are passed over without a look at their stubs. Null: every entity is
// looked at.
void odDbBlockTableConvertAfterLoad(OdDbDatabase* database, int version, OdDbAuditInfo* auditInfo,
                                    const OdDbStubSet* toFinish = nullptr);

// The written forms of the space block names by version: "$MODEL_SPACE" / "$PAPER_SPACE" up to
// version 16, "*Model_Space" / "*Paper_Space" above.
OdString odModelSpaceName(int version);
OdString odPaperSpaceName(int version);
bool odIsModelSpaceName(const OdString& name, int version = 33);
bool odIsPaperSpaceName(const OdString& name, int version = 33);
// `name` becomes the base name, `fullName` the input; answers whether the form was recognised.
bool odNormalizeBlockName(OdString& name, OdString& fullName, int version);
