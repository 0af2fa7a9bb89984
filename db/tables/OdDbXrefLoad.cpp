// Loading an external reference's drawing: found like any file a drawing names, opened only
// as a regular file, read through the host services and bound to its block. Each loaded
// drawing remembers the chain of drawings that led to it, so that a chain coming back to a
// drawing already open is cut at the first repeat, and the nesting stays bounded.
#include "db/tables/OdDbXrefLoad.h"
#include <exception>
#include <filesystem>
#include <string>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/core/OdDbXrefReport.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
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

void markFailed(OdDbBlockTableRecordImpl* record, bool notFound) {
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, true);
  if (notFound) record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefFileNotFound, true);
}
}  // namespace

OdResult odXrefLoad(OdDbBlockTableRecord* block) {
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(block);
  if (!(record->m_secondFlags & OdDbBlockTableRecordImpl::kXrefUnloaded) && record->m_pXrefDatabase)
    return eOk;
  OdDbDatabase* host = block->hostDatabase();
  if (!host) return eNoDatabase;
  OdDbHostAppServices* services = host->appServices();
  if (!services) return eNoDatabase;
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefUnloaded, false);

  const OdString name = block->getName();
  const OdString path = record->m_xrefPath.fileName();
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

  try {
    OdRxSystemServices* system = odrxSystemServices();
    if (!system) throw OdError(eNotInitializedYet);
    OdStreamBufPtr stream =
        system->createFile(found, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr external = services->readDrawingStream(stream.get(), false, false, OdString());
    if (external.isNull()) throw OdError(eNullObjectPointer);
    OdDbDatabaseImpl::getImpl(external.get())->m_xrefChain = chain;
    // The block is open for read while it draws: binding goes through its record, as the
    // write-enabled attachXrefDatabase does.
    record->setXrefDatabase(external.get());
    if (host->multiThreadMode() == 1) external->setMultiThreadMode(1);
    record->m_insertUnits = external->getINSUNITS();
    record->m_origin = external->getINSBASE();
    record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
    record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, false);
    record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
    return eOk;
  } catch (const OdError& error) {
    markFailed(record, error.code() == eFileNotFound);
    odDbReportXrefNotDrawn(services, name, path,
                           OdString(u"cannot be read: ") + error.description());
    return error.code() == eOk ? eLoadFailed : error.code();
  } catch (const std::exception&) {
    markFailed(record, false);
    odDbReportXrefNotDrawn(services, name, path, OdString(u"cannot be read"));
    return eLoadFailed;
  }
}
