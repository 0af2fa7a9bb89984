// Reading a drawing into a database: the order of the steps around the file loader, the
// decisions between normal, partial and recover reads, and the completion of the database
// afterwards (repairs, defaults, the closing passes of the classes above the core).
#include <map>
#include <mutex>

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbContentHooks.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbFileLoader.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/core/OdDbObjectReactor.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

OdDbReadPathHooks& odDbReadPathHooks() {
  static OdDbReadPathHooks hooks;
  return hooks;
}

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
      : m_db(db), m_host(host), m_quiet(db->dbImpl(), true) {}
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

// A step of a class above the core: it may fail on a damaged drawing, which then keeps what it
// has. With audit information the failure is reported there.
template <class Step>
void runClosingStep(OdDbAuditInfo* audit, OdDbDatabase* db, const OdChar* what, Step step) {
  try {
    step();
  } catch (const OdError& e) {
    OdString text(what);
    text += u": ";
    text += e.description();
    if (audit) audit->printInfo(text);
    else if (OdDbHostAppServices* host = db->appServices()) host->warning(text);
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

}  // namespace

bool OdDbDatabase::loadedFromDxf() const { return m_pDbImpl->m_loaderKind == 1; }

void OdDbDatabase::readFromStream(OdStreamBuf* stream, bool partialLoad, OdDbAuditInfo* auditInfo,
                                  const OdString& password, bool /*allowCodePageConversion*/) {
  if (!stream) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl* rec = m_pDbImpl;
  OdDbHostAppServices* host = appServices();
  const OdDbReadPathHooks& hooks = odDbReadPathHooks();

  // 1. Dimension blocks are recomputed by their module when the host asks for it.
  if (host && host->getRecomputeDimBlocksRequired()) {
    try {
      odrxLoadModule(OdString(u"RecomputeDimBlock"), true);
    } catch (const OdError&) {
    }
  }
  // 2-3. The read state; a database made without content gets the system's code page.
  setBeingLoaded(true, fileVersion(), -1);
  ReadScope scope(this, host);
  rec->m_fileName = stream->fileName();
  if (idOfBlockTable().isNull()) {
    setINSUNITS(0);
    OdRxSystemServices* services = odrxSystemServices();
    setDWGCODEPAGE(services ? services->systemCodePage() : kOdSystemCodePage);
  }

  // 4-5. The loader, partial or full, threads.
  OdDbFileLoaderPtr loader = odDbCreateFileLoader(stream, auditInfo);
  loader->setPassword(password);
  const OdDbFileLoader::Kind kind = loader->kind();
  const bool partial = partialLoad && !auditInfo && kind == OdDbFileLoader::kDwgLoader && loader->supportsPartialLoad();
  loader->setPartial(partial);
  if (!partial && !auditInfo && isDwgKind(kind) && loader->version() > 24 && host) {
    const int threads = host->numThreads(2);
    if (threads > 1) {
      loader->setThreadCount(threads);
      setMultiThreadMode(2);
    }
  }

  // 6-7. The main step; the loader stays attached until the contents are complete.
  loader->readDatabase(this, scope.meter());
  pendingLoaders().attach(this, loader);
  int maintenance = 0;
  const int version = loader->version(&maintenance);
  rec->m_loaderKind = kind == OdDbFileLoader::kDxfLoader ? 1 : 0;

  // 9. Round-trip header variables of R13-and-later DWG files.
  if (kind == OdDbFileLoader::kDwgLoader && hooks.resolveDwgHeaderRoundTrip) {
    OdDbHostAppProgressMeter* meter = scope.meter();
    if (meter) meter->start(odFormatMessage(836));
    runClosingStep(auditInfo, this, u"Header round trip", [&] { hooks.resolveDwgHeaderRoundTrip(this, version, maintenance); });
    if (meter) meter->stop();
  }
  // 10. A full read completes its contents now.
  if (!partial) {
    readDwgFileContents();
    if (hooks.addLayoutReactor) runClosingStep(auditInfo, this, u"Layouts", [&] { hooks.addLayoutReactor(this); });
  }
  // 13. Text of files before AC1021 is 8-bit in the drawing's code page; a page the kernel has
  // no table for is read as the system's page, and the host hears about it.
  if (version < 27 && host) {
    const int page = getDWGCODEPAGE();
    if (page <= CP_UNDEFINED || page >= CP_CNT) {
      const OdString name(odCodePageName(page));
      host->warning(odFormatMessage(813, name.c_str()));
    }
  }
  // 14. The scale list: a cached id that names nothing is forgotten, and a list whose entries
  // all name objects the file does not hold is given up like an empty one (see below).
  runClosingStep(auditInfo, this, u"Scale list", [&] {
    OdDbObjectId& cached = rec->m_caches[OdDbDatabaseImpl::kScaleListDict];
    if (cached.isNullOrErased()) cached = OdDbObjectId();
    eraseScaleListWithoutScales(this, auditInfo);
    idOfScaleListDictionary(true);
    if (hooks.fixScaleListAfterLoad) hooks.fixScaleListAfterLoad(this);
  });

  // Names that an old file version had to shorten, back from their round-trip data.
  if (hooks.restoreOldVersionNames)
    runClosingStep(auditInfo, this, u"Old version names", [&] { hooks.restoreOldVersionNames(this, version, auditInfo); });

  // 15. The closing steps of each kind of loader.
  switch (kind) {
    case OdDbFileLoader::kDwgLoader:
    case OdDbFileLoader::kDwgRecoverLoader:
      if (loader->ranMultithreaded()) {
        if (hooks.roundTripConversion) runClosingStep(auditInfo, this, u"Round trip", [&] { hooks.roundTripConversion(this, 33); });
        if (hooks.recomposeAfterRead) runClosingStep(auditInfo, this, u"Recompose", [&] { hooks.recomposeAfterRead(this); });
        if (hooks.renumberAnonymousRecords)
          runClosingStep(auditInfo, this, u"Anonymous blocks", [&] { hooks.renumberAnonymousRecords(this, version > 16); });
      } else if (hooks.recomposeAfterRead) {
        runClosingStep(auditInfo, this, u"Recompose", [&] { hooks.recomposeAfterRead(this); });
      }
      if (hooks.fixLayoutsAfterLoad) runClosingStep(auditInfo, this, u"Layouts", [&] { hooks.fixLayoutsAfterLoad(this); });
      break;
    case OdDbFileLoader::kDxfLoader:
      if (hooks.afterDxfRead) runClosingStep(auditInfo, this, u"DXF version steps", [&] { hooks.afterDxfRead(this, version, maintenance); });
      if (hooks.roundTripConversion) runClosingStep(auditInfo, this, u"Round trip", [&] { hooks.roundTripConversion(this, 33); });
      if (hooks.recomposeAfterRead) runClosingStep(auditInfo, this, u"Recompose", [&] { hooks.recomposeAfterRead(this); });
      break;
    case OdDbFileLoader::kDwgR12Loader:
    case OdDbFileLoader::kDwgR12RecoverLoader:
      if (hooks.roundTripConversion) runClosingStep(auditInfo, this, u"Round trip", [&] { hooks.roundTripConversion(this, 33); });
      break;
    default:
      throw OdError(eUnknownFileType);
  }
  if (auditInfo) auditInfo->printInfo(odFormatMessage(743));
  // 16. The entries the read consumed go: the recompose list and the decomposition data.
  if (!partial) runClosingStep(auditInfo, this, u"Recompose data", [&] { eraseConsumedEntries(this); });

  // 17. Defaults every drawing has.
  runClosingStep(auditInfo, this, u"Materials", [&] { idOfMaterialDictionary(true); });
  runClosingStep(auditInfo, this, u"Visual styles", [&] { idOfVisualStyleDictionary(true); });
  const OdDbContentHooks& content = odDbContentHooks();
  if (content.ensureStandardTableStyle)
    runClosingStep(auditInfo, this, u"Table style", [&] { content.ensureStandardTableStyle(this); });
  if (content.ensureCurrentMLeaderStyle)
    runClosingStep(auditInfo, this, u"Multileader style", [&] { content.ensureCurrentMLeaderStyle(this); });
  // 18. Wipeout frames of older files.
  if (version < 30 && hooks.setWipeoutFrameAfterRead)
    runClosingStep(auditInfo, this, u"Wipeout frame", [&] { hooks.setWipeoutFrameAfterRead(this); });
  // 19. A partial read keeps its loader attached.
  if (!partial) pendingLoaders().detach(this);
}

OdResult OdDbDatabase::readDwgFileContents() {
  OdDbFileLoaderPtr loader = pendingLoaders().find(this);
  if (!loader) return eOk;
  OdDbCore::SuppressUndo quiet(m_pDbImpl, true);
  const OdDbReadPathHooks& hooks = odDbReadPathHooks();
  const int version = loader->version();
  loader->loadPendingObjects();
  if (!loader->ranMultithreaded() && hooks.renumberAnonymousRecords)
    hooks.renumberAnonymousRecords(this, !loadedFromDxf() && version > 16);
  pendingLoaders().detach(this);
  if (version <= 23 && loader->kind() != OdDbFileLoader::kDxfLoader && hooks.rebuildEntityLists)
    hooks.rebuildEntityLists(this);
  if (hooks.restoreDynamicBlockNames) hooks.restoreDynamicBlockNames(this);
  // A partial read leaves the consumed entries until its objects are all loaded.
  if (loader->isPartial()) eraseConsumedEntries(this);
  return eOk;
}
