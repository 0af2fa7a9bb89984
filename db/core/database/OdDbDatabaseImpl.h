// The implementation record of a drawing database: the object part of the database itself, the
// handle map, the class dictionary, the reactors, the header values, the ids of the standard
// tables and dictionaries with their caches, and the bookkeeping of loading and annotation.
// It is also the link through which objects, ids and stubs reach their database.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/database/OdDbMutexPool.h"
#include "db/core/database/OdDbUndoRecorder.h"
#include "db/core/database/OdFileDependencyManager.h"
#include "db/core/header/OdDbHeaderValues.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbIdMapping.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/values/OdDbUnitsFormatter.h"
#include "gi/raster/OdGiRasterImage.h"
#include "platform/dxf/OdDxfRecordSource.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbDwgFiler;
class OdDbHostAppServices;
class OdDbTransactionReactor;
struct OdDbSharedPhotometricWeb;

class OdDbDatabaseImpl : public OdDbObjectImpl, public OdDbDatabaseLink {
 public:
  // Ten symbol tables, in the order a new database makes them.
  enum Table {
    kBlockTable,
    kLayerTable,
    kTextStyleTable,
    kLinetypeTable,
    kViewTable,
    kUCSTable,
    kViewportTable,
    kRegAppTable,
    kDimStyleTable,
    kVXTable,
    kTableCount
  };
  // Cache slots of the standard objects.
  enum Cache {
    kLayerZero,
    kContinuous,
    kByLayer,
    kByBlock,
    kModelSpace,
    kAcadRegApp,
    kGroupDict,
    kMlineStyleDict,
    kLayoutDict,
    kPlotSettingsDict,
    kColorDict,
    kTableStyleDict,
    kMLeaderStyleDict,
    kPlotStyleNameDict,
    kScaleListDict,
    kDetailViewStyleDict,
    kSectionViewStyleDict,
    kMaterialDict,
    kVisualStyleDict,
    kCacheCount
  };

  // The record of a new, empty database: handle map with next handle 1, undo suppressed until
  // the drawing has its first content (see endFirstContentUndoHold), loaded-file version 33,
  // loader kind -1.
  OdDbDatabaseImpl();
  ~OdDbDatabaseImpl() override;

  // Ends the undo suppression the record is made with: what a new drawing's default content or a
  // read from a file makes is not recorded, what is changed afterwards is. Once only; later
  // calls change nothing.
  void endFirstContentUndoHold();

  static OdDbDatabaseImpl* getImpl(const OdDbDatabase* db);

  // Stores the default of every header value for the measurement (0 imperial, any other
  // metric): the dimension variables, every variable of the header list, a new
  // FINGERPRINTGUID, the fixed VERSIONGUID, code page 30, no current annotation scale.
  void setHeaderDefaults(int measurement);

  // The current annotation scale (CANNOSCALE of model space), null when none is set yet.
  OdRxObjectPtr currentAnnotationScale() const { return m_currentAnnotationScale; }
  // Holds the scale and makes it the current context of "ACDB_ANNOTATIONSCALES", so that what
  // scales by that collection (linetypes under MSLTSCALE) follows CANNOSCALE. An object that is
  // no annotation scale raises OdError_NotThatKindOfClass and changes nothing.
  void setCurrentAnnotationScale(OdRxObjectPtr scale);

  // Annotative entities joining or leaving the database.
  void annotativeObjectAdded();
  void annotativeObjectRemoved();

  // ---- OdDbDatabaseLink ----
  OdDbDatabase* linkedDatabase() const override { return m_pOwnDatabase; }
  OdDbIdMap* idMap() const override { return m_idMap.get(); }
  // Objects record their transaction and undo marks against the transaction depth.
  OdInt32 currentUndoStep() const override { return m_transactionDepth; }
  void enterTransaction(OdDbObject* object) override;
  // The recorder takes changes inside transactions and, outside them, once a step has begun.
  OdDbUndoFiler* undoFiler() const override {
    if (m_undoRecorder.isNull() || (m_transactionDepth == 0 && !m_undoRecorder->hasOpenStep()))
      return nullptr;
    return m_undoRecorder.get();
  }
  const OdArray<OdDbDatabaseReactor*>* databaseReactors() const override { return &m_reactors; }
  bool closesReadObjectsPlainly() const override {
    return m_beingLoaded && multiThreadMode() == 0 && !undoFiler() && m_reactors.isEmpty();
  }
  void markDatabaseModified() override { m_changeState |= 0x4; }
  // The mode the objects of this database open in, and in mode 1 their locks: an object is
  // opened and let go under its lock while several threads draw the database.
  int multiThreadMode() const override { return m_multiThreadMode; }
  OdDbMutexPool* objectLocks() const override { return &m_objectLocks; }
  void warning(const OdString& text) override;
  // Whether the root dictionary's "ACDB_RECOMPOSE_DATA" xrecord lists the object (a 330 item of
  // its handle): the objects a save decomposed, to be rebuilt after the read. No list, or an
  // entry of another class, lists nothing; a root that does not open raises 21 or 88, one of
  // another class OdError_NotThatKindOfClass.
  bool isListedInRecomposeData(const OdDbObjectId& id) const;
  // The objects a save for an older version decomposed (a block reference standing for per-scale
  // copies, an entity moved onto a per-scale layer, a multi-line attribute of a copy): the save
  // lists them in "ACDB_RECOMPOSE_DATA" so that a later read builds them back. Each id once.
  void addToRecomposeList(const OdDbObjectId& id);
  const std::vector<OdDbObjectId>& recomposeList() const { return m_recomposeList; }
  void clearRecomposeList() { m_recomposeList.clear(); }
  OdDbObjectId namedObjectsDictionaryId() const override { return m_rootDictionaryId; }
  OdDbObjectId regAppTableId() const override { return m_tableIds[kRegAppTable]; }
  OdDbObjectId registeredAppId(const OdString& name) const override;
  OdString registeredAppName(const OdDbObjectId& id) const override;
  OdDbObjectId addRegisteredApp(const OdString& name) override;
  OdDbObjectId addObject(OdDbObject* object, const OdDbObjectId& owner) override;

  // ---- fields ----
  OdDbDatabase* m_pOwnDatabase = nullptr;
  std::unique_ptr<OdDbIdMap> m_idMap;
  OdUInt64 m_handseed = 0;
  // Classes the database holds that are not built in, in file order. A name moved to the end
  // appears twice; lookups find its last entry.
  std::vector<std::pair<OdString, OdRxClassPtr>> m_classes;
  // The descriptors of objects added whose names m_classes lists: it only grows, so a class found
  // there once is found every time after, and each object added is checked by its pointer.
  std::vector<const OdRxClass*> m_listedClasses;
  bool m_classesChanged = false;
  OdArray<OdDbDatabaseReactor*> m_reactors;
  // The graphics cache the layout helpers of this database share (their own record); empty
  // while no helper keeps a model.
  OdRxObjectPtr m_graphicsCache;
  OdUInt32 m_changeState = 0;  // 0x2 undo on, 0x4 modified
  OdDbHostAppServices* m_pHostApp = nullptr;
  OdUInt32 m_hostValue = 0;
  OdRxObjectPtr m_objectContextManager;
  OdRxObjectPtr m_currentAnnotationScale;
  std::vector<OdDbObjectId> m_recomposeList;
  // The layer state manager, made on first ask (OdDbDatabase::layerStateManager).
  OdRxObjectPtr m_layerStateManager;
  OdInt32 m_annotativeCount = 0;
  bool m_beingLoaded = false;
  // Layers found by name while the database is being loaded: entities name their layer one by
  // one, and a load meets the same few names again and again. Only finds are kept (a name not
  // found yet may be added later); emptied when a load starts or ends.
  std::unordered_map<OdString, OdDbObjectId> m_loadLayerNames;
  // Layers found by name, asked before the map: a few slots chosen by a cheap hash of the name,
  // a find taking the place of the one in its slot. Emptied with the map.
  struct LoadLayerSlot {
    OdString name;
    OdDbObjectId id;
  };
  static constexpr std::size_t kLoadLayerSlots = 64;  // a power of two
  std::array<LoadLayerSlot, kLoadLayerSlots> m_loadLayerSlots;
  // The paper-space block as the block table named it when a load first asked (null until
  // then): every entity of a block asks whether its owner is the paper space, and during a load
  // the table's paper space, once set, stays (a layout switch or a table read anew forgets it).
  // Emptied when a load starts or ends.
  struct LoadPaperSpace {
    OdDbObjectId table;
    OdDbObjectId block;
  };
  LoadPaperSpace m_loadPaperSpace;
  // Layers a DXF load found missing, by name: the loader's controller that queued the resolver
  // and the resolver, which gathers every entity naming that layer. Emptied with the above.
  std::unordered_map<OdString, std::pair<const void*, OdRxObjectPtr>> m_loadMissingLayers;
  // Names of registered applications by record, kept while a DWG load reads the objects after
  // the applications: every extended data group names its application by id, and the table
  // stays as it is meanwhile. Applications added empty it. Kept only between the two calls.
  void startAppNameMemo();
  void endAppNameMemo();

  int m_multiThreadMode = 0;
  mutable OdDbMutexPool m_objectLocks;
  // Where the objects a reader left in their file are read from when opened (null when none
  // is: OdDbObjectsOnDemand.h).
  OdSmartPtr<OdDbOnDemandSource> m_onDemandSource;
  // The "Standard" text style and the default dimension style, null until first asked; once
  // found they keep answering.
  OdDbObjectId m_standardTextStyleId;
  OdDbObjectId m_standardDimStyleId;
  // Number of active transactions.
  int m_transactionDepth = 0;
  // Number of open change brackets.
  int m_changeBracketDepth = 0;
  // The objects changed inside the active transactions, oldest first; an object appears again
  // for each deeper level it is changed at. Each entry holds a reference to the object and its
  // fields as they were before its first change at that level (for an abort to put back).
  struct TransactionEntry {
    OdRxObjectPtr object;
    OdRxObjectPtr fieldsBefore;
    // The level the change belongs to: the depth it was made at, lowered as levels end.
    OdInt32 level = 0;
  };
  std::vector<TransactionEntry> m_transactionObjects;
  // Not reference counted: a reactor removes itself before it goes.
  OdArray<OdDbTransactionReactor*> m_transactionReactors;
  // Set when the outermost transaction ends or is aborted.
  bool m_transactionCompleted = false;
  // Made by the first undo step, mark or group; none until then, so a drawing that is only read
  // and drawn keeps no undo data.
  OdDbUndoRecorderPtr m_undoRecorder;
  // An undo or redo is being performed.
  bool m_performingUndo = false;
  // The undo flag word the database's bookkeeping records read and write (OdDbUndoBookkeeping.h).
  enum UndoFlags : OdUInt32 {
    kUndoGroupOpen = 0x1,    // an undo group is open
    kUndoBookkeeping = 0x2,  // set by the undo machinery, cleared by a replayed mark or group
    kUndoEndReplayed = 0x4   // a replay passed the end of a run
  };
  OdUInt32 m_undoFlags = 0;
  // The current long transaction (OdDbDatabase::setCurrentLongTransactionId).
  OdDbObjectId m_currentLongTransactionId;
  // The construction's undo suppression is still held (see endFirstContentUndoHold).
  bool m_firstContentUndoHold = true;
  OdDbUndoRecorder* undoRecorder(bool create) {
    if (m_undoRecorder.isNull() && create)
      m_undoRecorder = OdDbUndoRecorder::createObject(m_pOwnDatabase);
    return m_undoRecorder.get();
  }
  // The outside files the database's objects name.
  OdFileDependencyManager m_fileDependencies;
  int m_loadedVersion = 33;
  int m_loaderKind = -1;  // 1 DXF loader, 0 other loader, -1 none
  OdDbObjectId m_tableIds[kTableCount];
  OdDbObjectId m_rootDictionaryId;
  OdDbObjectId m_caches[kCacheCount];
  // The viewport entity header of the first paper-space viewport (files up to AC1015).
  OdDbObjectId m_firstVXRecordId;
  OdDbObjectId m_currentSpaceBlockId;
  OdDbHeaderValues m_header;
  // USERS1 to USERS5 and BINDTYPE: reached by name only, not kept in files.
  OdString m_userStrings[5];
  OdInt16 m_bindType = 0;
  // The drawing's units formatter, bound to m_pOwnDatabase when the database is made.
  OdStaticRxObject<OdDbUnitsFormatterImpl> m_unitsFormatter;
  OdDbDatabaseSummaryInfo m_summaryInfo;

  // ---- header: DWG header section, versions, names awaiting their records ----
  // Reads the header variables of a DWG header section in their fixed order for the filer's
  // version; HANDSEED only from a file filer. Answers eOk; filer errors propagate.
  OdResult readDwgHeader(OdDbDwgFiler* filer);
  // The mirror of readDwgHeader: the same fields in the same order.
  void writeDwgHeader(OdDbDwgFiler* filer) const;
  // Reads and drops the short part after the variables (versions 20 and later).
  void readHeaderExtension(OdDbDwgFiler* filer);

  bool isBeingLoadedFlag() const { return m_beingLoaded; }
  // True while createDefaultContent runs: its objects take a fixed sequence of handles, so
  // nothing may be made on the side (block markers come on demand later).
  bool m_makingDefaultContent = false;
  // Bit 0x2 of the change-state word: undo is recorded only while it is set.
  void setUndoRecordingFlag(bool on) {
    m_changeState = on ? (m_changeState | 0x2u) : (m_changeState & ~0x2u);
  }

  // File version and maintenance version of the drawing (33 and 4 for a new one), and those of
  // the file it was last read from.
  int m_fileVersion = 33;
  int m_maintenanceVersion = 4;
  int m_lastReadVersion = 33;
  // Objects whose closing step of the read waits for their first open (a visual style's
  // round-trip values): finishStepsLeftForFirstOpen opens those not opened since.
  std::vector<OdDbObjectId> m_stepsLeftForFirstOpen;
  int m_lastReadMaintenance = 4;
  int m_workingVersion = 33;
  int m_workingMaintenance = 4;
  OdString m_fileName;
  // Non-zero: an object whose data fails to read fails the read; 0: it is erased and the read
  // goes on.
  OdInt32 m_readAuditInfo = 0;

  // Values the DWG header carries without a variable name; kept to be written back as read.
  struct DwgHeaderExtras {
    double reals[4] = {412148564080.0, 1.0, 1.0, 1.0};
    OdString texts[4] = {OdString(u"m"), OdString(), OdString(), OdString()};
    OdInt32 longs[2] = {0, 0};
    OdInt16 oldShort = 0;                      // files before AC1500
    OdDbObjectId currentViewportEntityHeader;  // files before AC1018
    OdDbObjectId modelOrthoRefUcs;
    OdDbObjectId paperOrthoRefUcs;
    OdDbObjectId furtherDictionary;  // files after AC1024
    OdDbObjectId paperSpaceBlock;    // as read from the header section
    OdDbObjectId materialDictionary;
    OdDbObjectId visualStyleDictionary;
  } m_dwgExtras;

  // Object-valued header variables that a file names (or gives by handle) before their objects
  // are read; odDbResolveHeaderVariableNames sets them once the tables and objects exist.
  struct PendingHeaderRef {
    OdString variable;    // "CLAYER", "DIMBLK", ...
    OdString name;        // the record or entry name, when given by name
    OdUInt64 handle = 0;  // the object's handle, when given by handle
  };
  std::vector<PendingHeaderRef> m_pendingHeaderNames;

  // The anonymous block ("*U", numbered by the block table) that the external-reference graph
  // keeps in the database; made and added to the block table when the stored id is null or
  // erased.
  OdDbObjectId xrefScratchBlockId();
  OdDbObjectId m_xrefScratchBlockId;
  // A drawing loaded as an external reference: the drawings that led to it, outermost first,
  // each file with the name of the block through which the next one was attached. The loader
  // refuses a file already on this chain (a circular reference) and bounds its length.
  struct XrefChainLink {
    OdString fileName;
    OdString blockName;
  };
  std::vector<XrefChainLink> m_xrefChain;
  // A drawing loaded as an external reference keeps the mapping its load built (its symbols
  // to the host's dependent ones) and the host's block that references it; null ends both.
  void setXrefIdMapping(std::shared_ptr<OdDbIdMapping> mapping) {
    m_xrefHostBlockId = mapping ? mapping->xrefBlockId() : OdDbObjectId();
    m_xrefIdMapping = std::move(mapping);
  }
  std::shared_ptr<OdDbIdMapping> m_xrefIdMapping;
  OdDbObjectId m_xrefHostBlockId;

  // ---- objects a save conversion changed ----
  // A save to an older version may rewrite an object in memory (contents simplified, pieces
  // split off into new entities); the saver finds here which ones, in the order they were
  // noted, each once. Null ids are not kept.
  void noteObjectChangedForSave(const OdDbObjectId& id);
  const std::vector<OdDbObjectId>& objectsChangedForSave() const { return m_objectsChangedForSave; }
  void clearObjectsChangedForSave() { m_objectsChangedForSave.clear(); }
  std::vector<OdDbObjectId> m_objectsChangedForSave;

  // ---- the data-storage records of files after AC1024 ----
  // Binary records a file keeps beside its objects, by the owner's handle (a layout's preview
  // as PNG); the reader stores them, each owner takes its own out after loading.
  void storeDataRecord(OdUInt64 handle, std::vector<OdUInt8> bytes);
  // The record kept for the handle, taken out of the map; empty when there is none.
  std::vector<OdUInt8> takeDataRecord(OdUInt64 handle);
  // A copy of the record kept for the handle; empty when there is none.
  std::vector<OdUInt8> dataRecord(OdUInt64 handle) const;
  // A solid's model a DXF file left in its data storage, kept as the place of its record in the
  // file: the two above read its bytes back from there (none when the file no longer holds
  // them). A handle has bytes or a place, the last stored.
  void storeDataRecordPlace(OdUInt64 handle, OdDxfRecordPlace place);
  // The place kept for the handle; empty when its record is bytes, or there is none.
  OdDxfRecordPlace dataRecordPlace(OdUInt64 handle) const;

  // ---- the pictures decoded for the drawing's image definitions ----
  // One copy per picture file, however many definitions name it, its memory held from the
  // conversion's budget by the picture while it lives (OdGiRasterImageLoaderForDbDatabase).
  struct DecodedPicture {
    OdGiRasterImagePtr image;
    OdString failure;
  };
  std::map<OdString, DecodedPicture> m_decodedPictures;
  std::mutex m_decodedPicturesLock;

  // ---- the photometric webs of the drawing's web lights ----
  // One web per file found, however many lights name it (odDbSharedPhotometricWeb), its tables
  // held from the conversion's budget while a light keeps it.
  std::map<OdString, std::shared_ptr<const OdDbSharedPhotometricWeb>> m_photometricWebs;
  std::mutex m_photometricWebsLock;

 private:
  OdString lookUpAppName(const OdDbObjectId& id) const;

  std::map<OdUInt64, std::vector<OdUInt8>> m_dataStorage;
  std::map<OdUInt64, OdDxfRecordPlace> m_dataStoragePlaces;
  bool m_appNameMemoOn = false;
  mutable std::unordered_map<const OdDbStub*, OdString> m_appNameMemo;
  mutable std::mutex m_dataStorageLock;
};
