// Loading an external reference's drawing: found like any file a drawing names, opened only
// as a regular file, read through the host services, merged into the host (OdDbXrefMerge.h)
// and bound to its block. Each loaded drawing remembers the chain of drawings that led to it,
// so that a chain coming back to a drawing already open is cut at the first repeat, and the
// nesting stays bounded.
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include <exception>
#include <filesystem>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/database/OdDbXrefReport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
using XrefLink = OdDbDatabaseImpl::XrefChainLink;

// The file as one comparable text: made absolute, links and "." / ".." resolved where the file
// system allows, letters in one case (drawings name their files in any case).
std::string comparableXrefPath(const OdString& path) {
  std::string text = path.toUtf8();
  for (char& c : text)
    if (c == '\\') c = '/';
  std::error_code error;
  const std::filesystem::path canonical =
      std::filesystem::weakly_canonical(std::filesystem::path(text), error);
  if (!error) text = canonical.string();
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The chain of the drawing the block belongs to, with that drawing itself at its end.
std::vector<XrefLink> chainThrough(OdDbDatabase* host, const OdString& blockName) {
  const OdDbDatabaseImpl* hostImpl = OdDbDatabaseImpl::getImpl(host);
  std::vector<XrefLink> chain = hostImpl->m_xrefChain;
  chain.push_back({hostImpl->m_fileName, blockName});
  return chain;
}

// Tells the event object's reactors of a step of the load.
template <class Send>
void sendXrefEvent(Send&& send) {
  OdRxEventPtr event = odrxEvent();
  if (auto* events = dynamic_cast<OdRxEventImpl*>(event.get())) events->broadcast(send);
}

// The referenced drawing's symbols merged into the host, in the order the steps depend on one
// another: fixed objects first; registered applications, plot-style names, materials, shape
// files, layers, text styles, layer states and scales entered; then the linetypes the layers
// take, the clones filled, the overlays it attaches cut, the layer states pointed at the host's
// layers, the blocks and dimension styles moved, and the fixed objects and layer-state dictionaries
// forgotten again.
void mergeXrefDatabase(OdDbIdMapping& mapping, OdDbDatabase* host, OdDbDatabase* external,
                       const OdString& blockName, bool retain) {
  const OdDbObjectId blockId = mapping.xrefBlockId();
  if (retain) odXrefClearResolvedMarks(host, blockId, blockName);
  odXrefMapFixedObjects(mapping);
  odXrefCloneRegApps(mapping);
  odXrefMapPlotStyleNames(mapping);
  odXrefMergeMaterials(mapping);
  odXrefMatchShapeFiles(mapping, blockId);
  odXrefCloneTableRecords(mapping, OdDbXrefTable::kLayers);
  odXrefCloneTableRecords(mapping, OdDbXrefTable::kTextStyles);
  odXrefMergeLayerStates(mapping, blockName);
  odXrefCloneScaleList(mapping);
  sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->cloneTranslationStarting(mapping); });
  sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->attachOtherDatabase(host, external); });
  // The linetypes before the clones are filled: the layers take the host's that stand for them.
  odXrefMoveTableRecords(mapping, OdDbXrefTable::kLinetypes);
  odXrefTranslateClones(mapping);
  odXrefMergeNestedReferences(mapping);
  odXrefTranslateLayerStates(mapping);
  odXrefMoveBlocks(mapping);
  odXrefMoveTableRecords(mapping, OdDbXrefTable::kDimStyles);
  odXrefUnmapFixedObjects(mapping);
  odXrefUnmapLayerStateDictionaries(mapping);
}

// A load that failed part way: the reactors hear of it, the host's changes are taken back and
// the reference's ids stand for themselves again.
void abandonXrefLoad(OdDbDatabase* target, OdDbIdMapping* mapping, OdDbDatabase* external,
                     bool inTransaction) {
  if (mapping) {
    sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->cloneAborted(*mapping); });
    sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->attachAborted(external); });
    // The copies go with the host's changes: the layer states among them are no longer imported.
    OdDbLayerStateManager* states = target->layerStateManager();
    for (const OdDbIdPair& pair : mapping->pairs()) {
      if (pair.cloned) states->removeImportedLayerStateId(pair.value);
      if (OdDbStub* stub = pair.key.stub(); stub && external && stub->database() == external)
        stub->setRedirectTarget(nullptr);
    }
    if (external) OdDbDatabaseImpl::getImpl(external)->setXrefIdMapping(nullptr);
  }
  if (!inTransaction) return;
  try {
    target->abortTransaction();
  } catch (const OdError&) {
    // The host stays as the merge left it.
  }
}

// The drawing whose dependent records stand for the symbols of a drawing attached to
// `database`: `database` itself, or for a drawing loaded as an external reference the one it
// was merged into, up the chain.
OdDbDatabase* xrefMergeTarget(OdDbDatabase* database) {
  for (int depth = 0; depth <= kOdDbXrefNestingLimit; ++depth) {
    const OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(database);
    if (!impl->m_xrefIdMapping || !impl->m_xrefIdMapping->destDb()) break;
    database = impl->m_xrefIdMapping->destDb();
  }
  return database;
}

void markFailed(OdDbBlockTableRecordImpl* record, bool notFound) {
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, true);
  if (notFound) record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefFileNotFound, true);
}
}  // namespace

OdResult odXrefLoad(OdDbBlockTableRecord* block) {
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(block);
  if (!(record->m_secondFlags & OdDbBlockTableRecordImpl::kXrefUnloaded) &&
      record->heldXrefDatabase())
    return eOk;
  OdDbDatabase* host = block->hostDatabase();
  if (!host) return eNoDatabase;
  OdDbHostAppServices* services = host->appServices();
  if (!services) return eNoDatabase;
  const OdString name = block->getName();
  const OdString path = record->xrefPathName();
  // Objects checked out into a long transaction are not to be joined by a reference's: the
  // load waits until it ends, and the reference stays as it is (unloaded, not failed).
  if (host->currentLongTransactionId().isLoadedOrLoadable()) {
    odDbReportXrefNotDrawn(services, name, path,
                           OdString(u"not loaded while a long transaction is active"));
    return eTransactionIsActive;
  }
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefUnloaded, false);

  const std::vector<XrefLink> chain = chainThrough(host, name);
  const OdString found = path.isEmpty()
                             ? OdString()
                             : services->searchFile(path, host, OdDbHostAppServices::kXRefDrawing);
  if (found.isEmpty()) {
    markFailed(record, true);
    odDbReportXrefNotDrawn(services, name, path, OdString(u"file not found"));
    return eFileNotFound;
  }

  // A drawing already open further up the chain is not read again: the chain is cut here.
  const std::string wanted = comparableXrefPath(found);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (chain[i].fileName.isEmpty() || comparableXrefPath(chain[i].fileName) != wanted) continue;
    record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefCircular, true);
    const OdString from =
        chain.size() == 1 ? OdString(u"current drawing") : chain[chain.size() - 2].blockName;
    OdString reason;
    reason.format(u"Breaking circular reference from \"%ls\" to \"%ls\"", from.c_str(),
                  name.c_str());
    odDbReportXrefNotDrawn(services, name, path, reason);
    return eOk;
  }
  if (int(chain.size()) > kOdDbXrefNestingLimit) {
    markFailed(record, false);
    odDbReportXrefNotDrawn(services, name, path, OdString(u"nested too deeply"));
    return eOutOfRange;
  }

  // The drawing at the top of the chain takes the symbols of every drawing attached below it:
  // its "<block>|<name>" records decide how nested references draw as well. Under VISRETAIN
  // its copies of the reference's symbols stay as they are kept and those the reference no
  // longer has are purged; without it they take the reference's.
  OdDbDatabase* target = xrefMergeTarget(host);
  const bool retain = target->getVISRETAIN();
  std::shared_ptr<OdDbIdMapping> mapping;
  OdDbDatabasePtr external;
  bool inTransaction = false;
  try {
    target->beginTransaction();
    inTransaction = true;
    OdRxSystemServices* system = odrxSystemServices();
    if (!system) throw OdError(eNotInitializedYet);
    OdStreamBufPtr stream = system->createFile(found, Oda::kFileRead | Oda::kFileNoLinks,
                                               Oda::kShareDenyNo, Oda::kOpenExisting);
    mapping = std::make_shared<OdDbIdMapping>(nullptr, target);
    try {
      external = services->readDrawingStream(stream.get(), false, false, OdString());
    } catch (const OdError&) {
      // A drawing whose plain read fails (damaged, cut short, an object every drawing stands on
      // lost) is read again recovering, as the drawing converted is; when that fails too, the
      // plain read's error says why the reference is not drawn.
      const std::exception_ptr plainReadError = std::current_exception();
      try {
        OdStreamBufPtr again = system->createFile(found, Oda::kFileRead | Oda::kFileNoLinks,
                                                  Oda::kShareDenyNo, Oda::kOpenExisting);
        OdDbAuditInfo audit;
        external = services->salvageDrawingFile(again.get(), &audit, OdString());
      } catch (const OdError&) {
        external = nullptr;
      }
      if (external.isNull()) std::rethrow_exception(plainReadError);
    }
    if (external.isNull()) throw OdError(eNullObjectPointer);
    OdDbDatabaseImpl* externalImpl = OdDbDatabaseImpl::getImpl(external.get());
    externalImpl->m_xrefChain = chain;
    sendXrefEvent(
        [&](OdRxEventReactor* reactor) { reactor->attachStarting(host, path, external.get()); });

    mapping->setOrigDb(external.get());
    mapping->setXrefBlockId(block->selfId());
    mapping->setDeepCloneContext(OdDbIdMapping::kDcXrefLoad);
    mapping->setDuplicateRecordCloning(retain ? OdDbIdMapping::kDrcIgnore
                                              : OdDbIdMapping::kDrcReplace);
    sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->cloneStarting(target, *mapping); });
    mergeXrefDatabase(*mapping, target, external.get(), name, retain);
    externalImpl->setXrefIdMapping(mapping);
    odXrefRedirectMappedIds(*mapping);

    // The block is open for read while it draws: binding goes through its record, as the
    // write-enabled attachXrefDatabase does.
    record->setXrefDatabase(external.get());
    if (host->multiThreadMode() == 1) external->setMultiThreadMode(1);
    record->m_insertUnits = external->getINSUNITS();
    record->setOriginField(external->getINSBASE());
    record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
    record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, false);
    record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
    if (retain) {
      for (OdDbXrefTable which : {OdDbXrefTable::kLayers, OdDbXrefTable::kLinetypes,
                                  OdDbXrefTable::kTextStyles, OdDbXrefTable::kDimStyles})
        odXrefPurgeDependentRecords(target, which, block->selfId(), name);
    }
    inTransaction = false;
    target->finishTransaction();
    sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->cloneEnded(*mapping); });
    sendXrefEvent([&](OdRxEventReactor* reactor) { reactor->attachEnded(target); });
    return eOk;
  } catch (const OdError& error) {
    abandonXrefLoad(target, mapping.get(), external.get(), inTransaction);
    markFailed(record, error.code() == eFileNotFound);
    odDbReportXrefNotDrawn(services, name, path,
                           OdString(u"cannot be read: ") + error.description());
    return error.code() == eOk ? eLoadFailed : error.code();
  } catch (const std::exception&) {
    abandonXrefLoad(target, mapping.get(), external.get(), inTransaction);
    markFailed(record, false);
    odDbReportXrefNotDrawn(services, name, path, OdString(u"cannot be read"));
    return eLoadFailed;
  }
}

std::vector<OdDbBlockTableRecordPtr> odXrefBlocksOf(OdDbDatabase* database) {
  std::vector<OdDbBlockTableRecordPtr> blocks;
  if (!database) return blocks;
  OdDbObjectPtr tableObject = database->idOfBlockTable().openObject();
  const OdDbRecordTable* table = odDbRecordTable(tableObject.get());
  if (!table) return blocks;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
    if (!block.isNull() && OdDbBlockTableRecordImpl::getImpl(block.get())->isXrefOrOverlay())
      blocks.push_back(block);
  }
  return blocks;
}

namespace {
void loadInsertedXrefs(OdDbDatabase* database, int depth) {
  if (depth > kOdDbXrefNestingLimit) return;
  for (const OdDbBlockTableRecordPtr& block : odXrefBlocksOf(database)) {
    if (!block->hasReferences()) continue;
    block->loadExternalDrawingIfNeeded();
    loadInsertedXrefs(block->xrefDatabase(), depth + 1);
  }
}
}  // namespace

void odXrefLoadInserted(OdDbDatabase* database) { loadInsertedXrefs(database, 0); }
