#include "platform/filers/OdDbMemoryDwgFiler.h"

#include "platform/kernel/OdError.h"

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
  return filer;
}

OdSmartPtr<OdDbMemoryUndoFiler> OdDbMemoryUndoFiler::createObject(OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbMemoryUndoFiler>::createObject();
  filer->setFilerType(OdDb::kUndoFiler);
  filer->setDatabase(database);
  return filer;
}
