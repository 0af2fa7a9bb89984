// What the cache file tests share: a drawing database stand-in whose ids are test ids and whose
// handles are their positions, attached as the database extension of every drawable, and a
// memory stream's bytes.
#pragma once

#include <map>
#include <vector>
#include "GsLayoutExtensionDoubles.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdMemoryStream.h"

// Handles 1, 2, ... for the ids given, in order; an id it was not given has none.
class KxHandleDatabasePE : public KxModelSpaceDatabasePE {
 public:
  std::vector<OdDbStub*> ids;
  OdString fileName;
  OdDbStub* idForHandle(OdRxObject*, OdUInt64 handle) const override {
    return handle >= 1 && handle <= ids.size() ? ids[handle - 1] : nullptr;
  }
  OdUInt64 handleOfId(OdDbStub* id) const override {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return i + 1;
    return 0;
  }
  OdRxObject* databaseOfId(OdDbStub* id) const override { return id ? database : nullptr; }
  OdString fileNameOf(const OdRxObject*) const override { return fileName; }
  OdRxObject* database = nullptr;
};

// Makes every drawable answer the extension while it lives.
class KxHandleDatabaseRegistration {
 public:
  explicit KxHandleDatabaseRegistration(KxHandleDatabasePE& pe) {
    odgsRegisterDatabasePEClasses();
    OdGsDbProtocolExtensions::release();
    OdGsDbProtocolExtensions::fill();
    OdGiDrawable::desc()->addX(OdDbBaseDatabasePE::desc(), &pe);
  }
  ~KxHandleDatabaseRegistration() {
    OdGiDrawable::desc()->delX(OdDbBaseDatabasePE::desc());
    OdGsDbProtocolExtensions::release();
    odgsUnregisterDatabasePEClasses();
  }
  KxHandleDatabaseRegistration(const KxHandleDatabaseRegistration&) = delete;
  KxHandleDatabaseRegistration& operator=(const KxHandleDatabaseRegistration&) = delete;
};

inline std::vector<OdUInt8> streamBytes(OdStreamBuf& stream) {
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(stream.length()));
  stream.rewind();
  if (!bytes.empty()) stream.getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream.rewind();
  return bytes;
}

inline OdMemoryStreamPtr streamOf(const std::vector<OdUInt8>& bytes) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (!bytes.empty()) stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream->rewind();
  return stream;
}
