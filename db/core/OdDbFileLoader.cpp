/*
 * Chooses the loader for a drawing stream by showing its first bytes to a list of probes, and runs
 * the completion step of single objects after reading. The probes sit in one list behind a mutex
 * and are tried in the order they were registered, with the DXF probe last; the first to return a
 * loader wins. A completion that throws an OdError or a standard exception is reported to the
 * audit or the host, and the caller goes on.
 */
#include "db/core/OdDbFileLoader.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDxfLoader.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// Built on first use, so a probe can be registered even from the static initialisation of another
// source file.
std::mutex& registryLock() {
  static std::mutex lock;
  return lock;
}
std::vector<OdDbFileLoaderProbe>& probes() {
  static std::vector<OdDbFileLoaderProbe> list;
  return list;
}
}  // namespace

void odDbRegisterFileLoader(OdDbFileLoaderProbe probe) {
  if (!probe) return;
  std::lock_guard<std::mutex> guard(registryLock());
  auto& list = probes();
  if (std::find(list.begin(), list.end(), probe) == list.end()) list.push_back(probe);
}

void odDbUnregisterFileLoader(OdDbFileLoaderProbe probe) {
  std::lock_guard<std::mutex> guard(registryLock());
  auto& list = probes();
  list.erase(std::remove(list.begin(), list.end(), probe), list.end());
}

OdDbFileLoaderPtr odDbCreateFileLoader(OdStreamBuf* stream, OdDbAuditInfo* auditInfo) {
  if (!stream) throw OdError(eNullObjectPointer);
  const OdUInt64 start = stream->tell();
  // A stream shorter than kOdDbProbeBytes leaves the tail zero; size tells the probes how many
  // bytes were really read.
  OdUInt8 head[kOdDbProbeBytes] = {};
  std::size_t size = 0;
  while (size < kOdDbProbeBytes && !stream->isEof()) head[size++] = stream->getByte();
  stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);

  std::vector<OdDbFileLoaderProbe> list;
  {
    // The probes run on a copy, outside the lock: a probe that registered another would otherwise
    // lock the same non-recursive mutex twice.
    std::lock_guard<std::mutex> guard(registryLock());
    list = probes();
  }
  // The DXF probe goes last: DXF is told apart by what it is not as much as by what it is.
  list.push_back(&odDbProbeDxfLoader);
  const bool recover = auditInfo != nullptr;
  for (OdDbFileLoaderProbe probe : list) {
    OdDbFileLoaderPtr loader = probe(head, size, stream, recover);
    // Rewound whether or not the probe matched, so the next probe and the returned loader both
    // begin where the stream stood on entry, which need not be byte 0.
    stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
    if (loader) {
      loader->setAuditInfo(auditInfo);
      return loader;
    }
  }
  throw OdError(eUnknownFileType);
}

namespace {
// One object's completion never ends the read: the object stays as its fields left it.
void reportComposeFailure(OdDbObject* object, OdDbAuditInfo* audit, const OdString& what) {
  const OdString name = odDbGetObjectName(object);
  if (audit) {
    audit->printError(name, what, OdString(u"Load completion failed"), OdString(u"Kept as read"));
    audit->errorsFound(1);
  } else if (OdDbDatabase* db = object->hostDatabase(); db && db->appServices()) {
    db->appServices()->warning(name + u": " + what);
  }
}
}  // namespace

void odDbComposeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) {
  if (!object) return;
  try {
    OdDbObjectImpl::getImpl(object)->composeForLoad(object, format, version, audit);
  } catch (const OdError& e) {
    reportComposeFailure(object, audit, e.description());
  } catch (const std::exception& e) {
    reportComposeFailure(object, audit, OdString::fromUtf8(e.what()));
  }
}
