#include "platform/filers/OdDbMemoryDwgFiler.h"

#include "platform/kernel/OdError.h"

namespace {
// The calls nine copies in ten of the entities of read drawings record, or fewer.
constexpr std::size_t kCopyItems = 32;
}  // namespace

const OdDbDwgValueLog::Item& OdDbDwgValueLog::take(Kind kind) {
  if (m_position >= m_items.size()) throw OdError_EndOfFile();
  const Item& item = m_items[m_position];
  // A field list that reads another type than was written is out of step: stop here.
  if (item.kind != kind) throw OdError(eDwgObjectImproperlyRead);
  ++m_position;
  return item;
}

void OdDbDwgValueLog::setPosition(std::size_t position) {
  if (position > m_items.size()) throw OdError_EndOfFile();
  m_position = position;
}

void odDbCheckByteCount(std::size_t recorded, OdUInt32 asked) {
  if (recorded != asked) throw OdError(eDwgObjectImproperlyRead);
}

OdSmartPtr<OdDbMemoryDwgFiler> OdDbMemoryDwgFiler::createObject(OdDb::FilerType type, int version,
                                                                OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbMemoryDwgFiler>::createObject();
  filer->setFilerType(type);
  filer->setDwgVersion(version);
  filer->setDatabase(database);
  // A copy records one object's whole record, an entity's some 30 calls: room for them at once
  // spares the six reallocations (and moves of every item) of a log grown from empty.
  if (type == OdDb::kCopyFiler) filer->log().reserve(kCopyItems);
  return filer;
}

OdSmartPtr<OdDbMemoryUndoFiler> OdDbMemoryUndoFiler::createObject(OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbMemoryUndoFiler>::createObject();
  filer->setFilerType(OdDb::kUndoFiler);
  filer->setDatabase(database);
  return filer;
}
