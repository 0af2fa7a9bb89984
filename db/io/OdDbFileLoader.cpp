#include "db/io/OdDbFileLoader.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "db/core/database/OdDbDatabase.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"

namespace {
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
  OdUInt8 head[kOdDbProbeBytes] = {};
  std::size_t size = 0;
  if (const auto* file = dynamic_cast<const OdFileStreamBuf*>(stream);
      file && file->isReadStream()) {
    // As the file is now: one cut short since it was opened gives a short head (and then an
    // error of its loader).
    size = file->readAt(start, head, std::size_t(std::min<OdUInt64>(kOdDbProbeBytes, stream->length() - start)));
  } else {
    while (size < kOdDbProbeBytes && !stream->isEof()) head[size++] = stream->getByte();
  }
  stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);

  std::vector<OdDbFileLoaderProbe> list;
  {
    std::lock_guard<std::mutex> guard(registryLock());
    list = probes();
  }
  // The DXF probe goes last: DXF is told apart by what it is not as much as by what it is.
  list.push_back(&odDbProbeDxfLoader);
  const bool recover = auditInfo != nullptr;
  for (OdDbFileLoaderProbe probe : list) {
    OdDbFileLoaderPtr loader = probe(head, size, stream, recover);
    stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
    if (loader) {
      loader->setAuditInfo(auditInfo);
      return loader;
    }
  }
  throw OdError(eUnknownFileType);
}
