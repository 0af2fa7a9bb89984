// Reading a drawing into a database: the order of the steps around the file loader, the
// decisions between normal, partial and recover reads, and the completion of the database
// afterwards (repairs, defaults, the closing passes of the tables, entities and objects).
#include "db/io/OdDbDatabaseRead.h"
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionBlocksAfterLoad.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbLeaderAfterRead.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextLoadAlignment.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchAfterLoad.h"
#include "db/io/OdDbConvertAfterLoad.h"
#include "db/io/OdDbDrawingPropertiesReader.h"
#include "db/io/OdDbFileLoader.h"
#include "db/io/OdDbHeaderRoundTripXrecord.h"
#include "db/io/OdDbHeaderVars2007Reader.h"
#include "db/io/OdDbLoadedClasses.h"
#include "db/io/OdDbVariableDictionaryReader.h"
#include "db/objects/OdDbGroupAfterLoad.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/views/OdDbVXTableRecord.h"
#include "db/objects/OdDbWipeoutVariables.h"
#include "db/objects/proxies/OdProxyRestore.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayoutRepair.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/viewports/OdDbViewInfoVisualStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableRoundTrip.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// The loader attached to a database between its read and the completion of its contents. The
// database record keeps no slot for it, so the read path keeps the attachment here and drops it
// when the database says goodbye.
class PendingLoaders : public OdDbDatabaseReactor {
 public:
  void attach(OdDbDatabase* db, OdDbFileLoaderPtr loader) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_loaders[db] = std::move(loader);
    }
    db->addReactor(this);
  }
  OdDbFileLoaderPtr find(const OdDbDatabase* db) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_loaders.find(db);
    return it == m_loaders.end() ? nullptr : it->second;
  }
  void detach(OdDbDatabase* db) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_loaders.erase(db);
    }
    db->removeReactor(this);
  }
  void goodbye(const OdDbDatabase* db) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_loaders.erase(db);
  }

 private:
  std::mutex m_lock;
  std::map<const OdDbDatabase*, OdDbFileLoaderPtr> m_loaders;
};

PendingLoaders& pendingLoaders() {
  static OdStaticRxObject<PendingLoaders> loaders;
  return loaders;
}

bool isDwgKind(OdDbFileLoader::Kind kind) {
  return kind == OdDbFileLoader::kDwgLoader || kind == OdDbFileLoader::kDwgRecoverLoader;
}

// Ends the read state whatever way the read leaves: the being-loaded flag, the meter, the
// multithreaded mode, the undo suppression.
class ReadScope {
 public:
  ReadScope(OdDbDatabase* db, OdDbHostAppServices* host)
      : m_db(db), m_host(host), m_quiet(OdDbDatabaseImpl::getImpl(db), true) {}
  ~ReadScope() {
    if (m_meter && m_host) m_host->releaseProgressMeter(m_meter);
    m_db->setMultiThreadMode(0);
    m_db->setBeingLoaded(false);
  }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  OdDbHostAppProgressMeter* meter() {
    if (!m_meter && m_host) m_meter = m_host->newProgressMeter();
    return m_meter;
  }

 private:
  OdDbDatabase* m_db;
  OdDbHostAppServices* m_host;
  OdDbCore::SuppressUndo m_quiet;
  OdDbHostAppProgressMeter* m_meter = nullptr;
};

// A closing step of the tables, entities or objects: it may fail on a damaged drawing, which then
// keeps what it has. With audit information the failure is reported there.
template <class Step>
void runClosingStep(OdDbAuditInfo* audit, OdDbDatabase* db, const OdChar* what, Step step) {
  try {
    step();
  } catch (const OdError& e) {
    OdString text(what);
    text += u": ";
    text += e.description();
    if (audit)
      audit->printInfo(text);
    else if (OdDbHostAppServices* host = db->appServices())
      host->warning(text);
  }
}

// A scale list whose every entry names an object the file does not hold: writers of versions
// without scale records keep the dictionary and drop the records. Kept, it would offer no scale
// at all and be written back empty; erased, the scale list getter makes the default list, as it
// does for an empty one.
void eraseScaleListWithoutScales(OdDbDatabase* db, OdDbAuditInfo* audit) {
  OdDbObjectId listId;
  {
    OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
    if (!entries) return;
    listId = entries->findIdByName(OdString(u"ACAD_SCALELIST"));
  }
  OdDbObjectPtr list = listId.openObject(OdDb::kForRead);
  const OdDbEntryDictionary* scales = odDbEntryDictionary(list.get());
  if (!scales || scales->numEntries() == 0) return;
  for (const auto& entry : scales->entries())
    if (!entry.second.openObject(OdDb::kForRead).isNull()) return;
  list.release();
  OdDbObjectPtr erasing = listId.openObject(OdDb::kForWrite);
  if (erasing.isNull()) return;
  erasing->setErasedState(true);
  const OdString text(u"ACAD_SCALELIST: every scale it names is missing");
  if (audit) audit->printInfo(text + u" (Replaced by the default scales)");
}

// Whether the named objects dictionary lists a scale list with at least one entry.
bool holdsScaleListEntries(OdDbDatabase* db) {
  OdDbObjectPtr list = db->idOfScaleListDictionary(false).openObject(OdDb::kForRead);
  const OdDbEntryDictionary* scales = odDbEntryDictionary(list.get());
  return scales && scales->numEntries() > 0;
}

// The named objects dictionary's entries that only the read uses. The core reaches no removal
// of dictionary entries: their objects are erased, which the dictionary's walks and its file
// output pass over (and a lookup by name answers as erased).
void eraseConsumedEntries(OdDbDatabase* db) {
  std::vector<OdDbObjectId> consumed;
  {
    OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
    if (!entries) return;
    for (const OdChar* name : {u"ACDB_RECOMPOSE_DATA", u"AcDsDecomposeData"})
      consumed.push_back(entries->findIdByName(OdString(name)));
  }
  for (const OdDbObjectId& id : consumed) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull()) object->setErasedState(true);
  }
}

// Files before AC1021 maintenance release 15 knew no MSLTSCALE: their model space linetypes are
// not scaled by the annotation scale.
void clearMsltscaleOfOlderFiles(OdDbDatabase* db, int version, int maintenance) {
  if (version < 27 || (version == 27 && maintenance < 15)) db->setMSLTSCALE(false);
}

// The classes whose objects the closing steps below act on alone: the pass that notes the
// classes of the drawing notes where their objects are, and those steps go there directly.
void watchClassesOfClosingSteps(OdDbLoadedClasses& held) {
  held.watch(OdDbViewport::desc());
  held.watch(OdDbMText::desc());
  held.watch(OdDbProxyEntity::desc());
  held.watch(OdDbProxyObject::desc());
  held.watch(OdDbDimension::desc());
  held.watch(OdDbLeader::desc());
  held.watchExtensionDictionaries();
  held.watchObjectsToFinish();
}

// Every proxy the drawing holds, when the pass could tell.
std::optional<std::vector<OdDbStub*>> heldProxies(OdDbLoadedClasses& held) {
  const OdDbStubSet* entities = held.objectsOf(OdDbProxyEntity::desc());
  const OdDbStubSet* objects = held.objectsOf(OdDbProxyObject::desc());
  if (!entities || !objects) return std::nullopt;
  std::vector<OdDbStub*> proxies = entities->stubs();
  proxies.insert(proxies.end(), objects->stubs().begin(), objects->stubs().end());
  return proxies;
}

// The contents of a full read completed (odDbReadDwgFileContents), noting the classes the
// drawing holds in `held` for the closing steps that follow.
OdResult completeFileContents(OdDbDatabase* db, OdDbLoadedClasses& held);

}  // namespace

void odDbReadFromStream(OdDbDatabase* db, OdStreamBuf* stream, bool partialLoad,
                        OdDbAuditInfo* auditInfo, const OdString& password,
                        bool /*allowCodePageConversion*/) {
  if (!stream) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  OdDbHostAppServices* host = db->appServices();

  // 1. Dimension blocks are recomputed by their module when the host asks for it.
  if (host && host->getRecomputeDimBlocksRequired()) {
    try {
      odrxLoadModule(OdString(u"RecomputeDimBlock"), true);
    } catch (const OdError&) {
    }
  }
  // 2-3. The read state; a database made without content gets the system's code page.
  db->setBeingLoaded(true, db->fileVersion(), -1);
  ReadScope scope(db, host);
  rec->m_fileName = stream->fileName();
  if (db->idOfBlockTable().isNull()) {
    db->setINSUNITS(0);
    OdRxSystemServices* services = odrxSystemServices();
    db->setDWGCODEPAGE(services ? services->systemCodePage() : kOdSystemCodePage);
  }

  // 4-5. The loader, partial or full, threads.
  OdDbFileLoaderPtr loader = odDbCreateFileLoader(stream, auditInfo);
  loader->setPassword(password);
  const OdDbFileLoader::Kind kind = loader->kind();
  const bool partial = partialLoad && !auditInfo && kind == OdDbFileLoader::kDwgLoader &&
                       loader->supportsPartialLoad();
  loader->setPartial(partial);
  if (!partial && !auditInfo && isDwgKind(kind) && loader->version() > 24 && host) {
    const int threads = host->numThreads(2);
    if (threads > 1) {
      loader->setThreadCount(threads);
      db->setMultiThreadMode(2);
    }
  }

  // 6-7. The main step; the loader stays attached until the contents are complete.
  loader->readDatabase(db, scope.meter());
  if (OdDbIdMap* stubs = rec->idMap()) stubs->settle();
  pendingLoaders().attach(db, loader);
  int maintenance = 0;
  const int version = loader->version(&maintenance);
  rec->m_loaderKind = kind == OdDbFileLoader::kDxfLoader ? 1 : 0;
  // The working version starts as the file's; the conversion after the read raises it.
  db->setFileVersionAlt(version, maintenance);

  // 9. Round-trip header variables of R13-and-later DWG files.
  if (kind == OdDbFileLoader::kDwgLoader) {
    // The space TILEMODE names is the current one, as a DXF read makes it; the variables of the
    // current layout read it.
    if (rec->m_currentSpaceBlockId.isNull())
      rec->m_currentSpaceBlockId =
          db->getTILEMODE() ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
    OdDbHostAppProgressMeter* meter = scope.meter();
    if (meter) meter->start(odFormatMessage(836));
    clearMsltscaleOfOlderFiles(db, version, maintenance);
    runClosingStep(auditInfo, db, u"Header round trip", [&] {
      if (version <= 21) odReadHeaderRoundTripXrecord(db);
      if (version <= 23)
        odReadVariableDictionaryOlder(db, auditInfo);
      else
        odReadVariableDictionaryNewer(db, auditInfo);
      if (version < 27) odRead2007HeaderVarsRoundTrip(db, auditInfo);
    });
    if (meter) meter->stop();
  }
  // The closing steps that convert the objects of one class are passed over when the drawing
  // holds none of it: each would walk every object. One record of the classes serves the
  // completion of the contents and the steps below, kept up to date as objects are added.
  OdDbLoadedClasses held(db);
  watchClassesOfClosingSteps(held);
  // 10. A full read completes its contents now.
  if (!partial) completeFileContents(db, held);
  // Proxies of classes this program implements (written by a program that lacked them) become
  // their real objects before anything else converts them.
  if (held.mayHold(OdDbProxyEntity::desc()) || held.mayHold(OdDbProxyObject::desc())) {
    // Only a restored proxy changes its object's class (a step that fails midway may have
    // restored some). One that no longer opens is erased, and every closing step passes over
    // erased objects.
    int restored = 1;
    runClosingStep(auditInfo, db, u"Proxies", [&] {
      const std::optional<std::vector<OdDbStub*>> proxies = heldProxies(held);
      restored = odDbRestoreProxiesAfterLoad(db, kind == OdDbFileLoader::kDxfLoader ? 1 : 0,
                                             version, auditInfo, proxies ? &*proxies : nullptr);
    });
    if (restored != 0) held.forget();
  }
  // 13. Text of files before AC1021 is 8-bit in the drawing's code page; a page the kernel has
  // no table for is read as the system's page, and the host hears about it.
  if (version < 27 && host) {
    const int page = db->getDWGCODEPAGE();
    if (page <= CP_UNDEFINED || page >= CP_CNT) {
      const OdString name(odCodePageName(page));
      host->warning(odFormatMessage(813, name.c_str()));
    }
  }
  // 14. The scale list: a cached id that names nothing is forgotten, and a list whose entries
  // all name objects the file does not hold is given up like an empty one (see below).
  const auto completeScaleList = [&] {
    db->idOfScaleListDictionary(true);
    odScaleListLoadFixup(db);
  };
  bool scaleListMissing = false;
  runClosingStep(auditInfo, db, u"Scale list", [&] {
    OdDbObjectId& cached = rec->m_caches[OdDbDatabaseImpl::kScaleListDict];
    if (cached.isNullOrErased()) cached = OdDbObjectId();
    eraseScaleListWithoutScales(db, auditInfo);
    scaleListMissing = !holdsScaleListEntries(db);
    if (!scaleListMissing) completeScaleList();
  });

  // Names that an old file version had to shorten, back from their round-trip data.
  runClosingStep(auditInfo, db, u"Old version names",
                 [&] { OdDbOldNames::restoreDatabaseAfterLoad(db, version, auditInfo); });
  // A drawing without scales of its own gets the default list only now: the walk above would
  // open each of its 33 new records for nothing (they hold no round-trip data), and it makes no
  // object, so the list takes the same handles as before it.
  if (scaleListMissing) runClosingStep(auditInfo, db, u"Scale list", completeScaleList);

  // Layouts that point at the right blocks, one for each space, tabs without gaps.
  if (!partial) {
    runClosingStep(auditInfo, db, u"Layouts", [&] {
      odFixLayoutsAfterLoad(db, !db->loadedFromDxf() || held.mayHold(OdDbViewport::desc()));
    });
  }
  // Viewports close their read: those of files up to AC1018 take back the settings their
  // round-trip groups keep, their suns drop what the older file marked, and a viewport without
  // a visual style gets the one of its render mode (a DWG read does it once its objects are
  // loaded, below).
  const bool dwg = kind == OdDbFileLoader::kDwgLoader || kind == OdDbFileLoader::kDwgRecoverLoader;
  // Whether one of the three steps below ran (the class record is then taken anew after the
  // recomposition, whatever that does).
  bool restoredOlderData = false;
  if (!dwg && held.mayHold(OdDbViewport::desc())) {
    restoredOlderData = true;
    runClosingStep(auditInfo, db, u"Viewports", [&] {
      odDbViewportsRestoreAfterLoad(db, db->loadedFromDxf() ? 1 : 0, version,
                                    held.objectsOf(OdDbViewport::desc()));
    });
  }
  // Multiline text takes back what older versions kept for it, and annotative text its
  // per-scale columns (a DWG read does it once its objects are loaded, below).
  if (!dwg && held.mayHold(OdDbMText::desc())) {
    restoredOlderData = true;
    runClosingStep(auditInfo, db, u"Multiline text of older versions", [&] {
      odDbMTextsRestoreAfterLoad(db, version, held.objectsOf(OdDbMText::desc()));
    });
  }
  // Tables take back the cell values an older version keeps beside them (a DWG read does it
  // once its objects are loaded, below).
  if (!dwg && held.mayHold(OdDbTable::desc())) {
    restoredOlderData = true;
    runClosingStep(auditInfo, db, u"Tables of older versions",
                   [&] { odDbTablesRestoreAfterLoad(db); });
  }

  // 15. The closing steps of each kind of loader (undo is suppressed for the whole read).
  bool mayHaveReplaced = true;
  auto convertVersion = [&] {
    runClosingStep(auditInfo, db, u"Version conversion", [&] {
      odConvertDatabaseVersion(db, kind == OdDbFileLoader::kDxfLoader, auditInfo);
    });
  };
  switch (kind) {
    case OdDbFileLoader::kDwgLoader:
    case OdDbFileLoader::kDwgRecoverLoader:
      mayHaveReplaced = loader->ranMultithreaded();
      if (mayHaveReplaced) convertVersion();
      {
        // A drawing without the recompose list has nothing recomposed; a step that fails
        // midway may have.
        bool recomposed = true;
        runClosingStep(auditInfo, db, u"Recompose",
                       [&] { recomposed = odRecomposeAfterRead(db); });
        mayHaveReplaced = mayHaveReplaced || recomposed;
      }
      if (loader->ranMultithreaded())
        runClosingStep(auditInfo, db, u"Anonymous blocks",
                       [&] { odDbRenumberAnonymousBlocksAfterRead(db, version > 16); });
      db->setFileVersionAlt(33, 4);
      break;
    case OdDbFileLoader::kDxfLoader:
      clearMsltscaleOfOlderFiles(db, version, maintenance);
      if (version > 23)
        runClosingStep(auditInfo, db, u"Header round trip",
                       [&] { odReadVariableDictionaryNewer(db, auditInfo); });
      {
        convertVersion();
        // The conversion of a DXF read only takes header values back: it puts no object in
        // another's place. The recomposition may, when the file lists objects for it, and so may
        // the restores of older data above; when none of them ran, the classes noted so far
        // still stand and the steps below need no second walk of the whole drawing.
        bool recomposed = true;
        runClosingStep(auditInfo, db, u"Recompose", [&] { recomposed = odRecomposeAfterRead(db); });
        mayHaveReplaced = recomposed || restoredOlderData;
        break;
      }
    case OdDbFileLoader::kDwgR12Loader:
    case OdDbFileLoader::kDwgR12RecoverLoader:
      convertVersion();
      break;
    default:
      throw OdError(eUnknownFileType);
  }
  // The version conversion and the recomposition may put one object in another's place.
  if (mayHaveReplaced) held.forget();
  // Multi-line attributes that older versions keep split into single lines come back whole,
  // once every reference holds its attributes. Only definitions and the references' attributes
  // are looked at: a drawing of references without attributes has none to convert.
  if (held.mayHold(OdDbAttributeDefinition::desc()) || held.mayHold(OdDbAttribute::desc()))
    runClosingStep(auditInfo, db, u"Multi-line attributes of older versions",
                   [&] { odDbAttributesConvertAfterLoad(db, version); });
  // Justified text of a DXF file, placed from its alignment points when the host asks for it
  // (every style and block is in the drawing by now). Drawings older than R13 come through the
  // same records and keep the same points.
  if (kind == OdDbFileLoader::kDxfLoader || kind == OdDbFileLoader::kDwgR12Loader ||
      kind == OdDbFileLoader::kDwgR12RecoverLoader)
    if (held.mayHold(OdDbText::desc()))
      runClosingStep(auditInfo, db, u"Text alignment", [&] { odDbTextsRealignAfterDxfLoad(db); });
  // Every extension dictionary read with its object converts once the drawing is whole.
  if (!partial)
    runClosingStep(auditInfo, db, u"Extension dictionaries",
                   [&] {
                     odDbConvertExtDictsAfterLoad(db, db->loadedFromDxf() ? 1 : 0, version,
                                                  held.objectsWithExtensionDictionaries());
                   });
  runClosingStep(auditInfo, db, u"Groups", [&] { odDbGroupsAfterLoad(db); });
  // Old DWG files keep the viewports' on/off state in their viewport entity headers.
  if (dwg) runClosingStep(auditInfo, db, u"Viewport headers", [&] { odDbVXRecordsAfterLoad(db); });
  if (auditInfo) auditInfo->printInfo(odFormatMessage(743));
  // 16. The entries the read consumed go: the recompose list and the decomposition data.
  if (!partial) runClosingStep(auditInfo, db, u"Recompose data", [&] { eraseConsumedEntries(db); });

  // The drawing properties older formats keep in a record of their own, and some writers of the
  // newer ones too.
  runClosingStep(auditInfo, db, u"Drawing properties", [&] { odReadDrawingProperties(db); });
  // 17. Defaults every drawing has.
  runClosingStep(auditInfo, db, u"Materials", [&] { odEnsureMaterialDictionary(db); });
  runClosingStep(auditInfo, db, u"Visual styles", [&] { odEnsureVisualStyleDictionary(db); });
  // Views the file left without a visual style take the one its version gives their render
  // mode, now that the standard styles are there (a partial read's viewports take theirs when
  // the rest of the file is loaded).
  runClosingStep(auditInfo, db, u"View visual styles", [&] {
    odDbViewportRecordsTakeDefaultVisualStyles(db, version);
    if (!partial && held.mayHold(OdDbViewport::desc()))
      odDbViewportsTakeDefaultVisualStyles(db, version, held.objectsOf(OdDbViewport::desc()));
  });
  runClosingStep(auditInfo, db, u"Table style", [&] { odEnsureStandardTableStyle(db); });
  runClosingStep(auditInfo, db, u"Multileader style", [&] { odEnsureCurrentMLeaderStyle(db); });
  // 18. Wipeout frames of older files.
  if (version < 30)
    runClosingStep(auditInfo, db, u"Wipeout frame", [&] { odDbSetWipeoutFrameAfterRead(db); });
  // Dimensions take back what older versions keep elsewhere, and those that came without their
  // block get one built (when the recompute is loaded), once every style, block and layer is in
  // place.
  // A recover read audits the header's dimension variables.
  if (auditInfo)
    runClosingStep(auditInfo, db, u"Dimension variables", [&] {
      odAuditDimensionVariables(db->dimensionVariables(), auditInfo, db, nullptr);
    });
  if (!partial && held.mayHold(OdDbDimension::desc()))
    runClosingStep(auditInfo, db, u"Dimensions", [&] {
      odDbDimensionsAfterLoad(db, kind == OdDbFileLoader::kDxfLoader ? 1 : 0, version, auditInfo,
                              held.objectsOf(OdDbDimension::desc()));
    });
  // Leaders take their arrowhead from the overrides of older files and measure their note's
  // box again, once their notes and styles are in place.
  if (!partial && held.mayHold(OdDbLeader::desc()))
    runClosingStep(auditInfo, db, u"Leaders", [&] {
      odDbLeadersRestoreAfterRead(db, version, auditInfo, held.objectsOf(OdDbLeader::desc()));
    });
  // 19. A partial read keeps its loader attached.
  if (!partial) pendingLoaders().detach(db);
  // The drawing is the file's now: what is changed from here on is recorded for undo, as on a
  // new drawing after its default content (the read's own scope still suppresses until it ends).
  OdDbDatabaseImpl::getImpl(db)->endFirstContentUndoHold();
}

OdResult odDbReadDwgFileContents(OdDbDatabase* db) {
  OdDbLoadedClasses held(db);
  watchClassesOfClosingSteps(held);
  return completeFileContents(db, held);
}

namespace {

OdResult completeFileContents(OdDbDatabase* db, OdDbLoadedClasses& held) {
  OdDbFileLoaderPtr loader = pendingLoaders().find(db);
  if (!loader) return eOk;
  OdDbCore::SuppressUndo quiet(OdDbDatabaseImpl::getImpl(db), true);
  const int version = loader->version();
  loader->loadPendingObjects();
  if (!loader->ranMultithreaded())
    odDbRenumberAnonymousBlocksAfterRead(db, !db->loadedFromDxf() && version > 16);
  pendingLoaders().detach(db);
  // The entity lists of files up to R2000 are made from their next-entity links by the DWG
  // loader itself, while its table of loaded objects is at hand.
  // The older-version data of every block record back into its fields, and the dynamic block
  // names.
  odDbBlockTableConvertAfterLoad(db, OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion, nullptr,
                                 held.objectsToFinish());
  // Each of the steps below walks every block for its class: passed over when the drawing
  // holds none.
  // Hatches of files before R2004 take back the gradients kept beside them, and those of files
  // before R14 come back from the references that stood for them (references of later files
  // stand for no hatch: a drawing of many references and no hatch skips the walk).
  const int readVersion = OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion;
  if (readVersion < 25 &&
      (held.mayHold(OdDbHatch::desc()) ||
       (readVersion <= OdDb::vAC13 && held.mayHold(OdDbBlockReference::desc())))) {
    odDbHatchesConvertAfterLoad(db, OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion, nullptr);
    // A hatch takes the id of the reference it came from.
    held.forget();
  }
  // Viewports, multiline text and tables take back what older versions kept beside them; a
  // read of any other kind does it in its closing steps, and once is enough (twice would
  // decode multiline text's escapes twice).
  const bool dwgRead = isDwgKind(loader->kind());
  if (dwgRead && held.mayHold(OdDbViewport::desc())) {
    odDbViewportsRestoreAfterLoad(db, db->loadedFromDxf() ? 1 : 0,
                                  OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion,
                                  held.objectsOf(OdDbViewport::desc()));
    // A partial read closed before its viewports were here, its standard styles made.
    if (loader->isPartial())
      odDbViewportsTakeDefaultVisualStyles(db, OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion,
                                           held.objectsOf(OdDbViewport::desc()));
  }
  if (dwgRead && held.mayHold(OdDbMText::desc()))
    odDbMTextsRestoreAfterLoad(db, OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion,
                               held.objectsOf(OdDbMText::desc()));
  if (dwgRead && held.mayHold(OdDbTable::desc())) odDbTablesRestoreAfterLoad(db);
  // A partial read leaves the consumed entries until its objects are all loaded.
  if (loader->isPartial()) eraseConsumedEntries(db);
  return eOk;
}

}  // namespace
