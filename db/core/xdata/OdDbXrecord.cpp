#include "db/core/xdata/OdDbXrecord.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbXrecord, OdDbObject, OdDbXrecordImpl, u"AcDbXrecord")

OdResBufPtr OdDbXrecord::rbChain() const {
  assertReadEnabled();
  return OdDbXrecordImpl::getImpl(this)->m_data;
}

void OdDbXrecord::setFromRbChain(const OdResBuf* chain) {
  assertWriteEnabled();
  // The caller keeps its chain; the record holds a copy so later edits of either stay apart.
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    OdResBufPtr copy = OdResBuf::newRb(item->restype());
    switch (item->value().index()) {
      case 1: copy->setString(item->getString()); break;
      case 2: copy->setInt64(item->getInt64()); break;
      case 3: copy->setDouble(item->getDouble()); break;
      case 4: copy->setPoint3d(item->getPoint3d()); break;
      case 5: copy->setHandle(item->getHandle()); break;
      case 6: copy->setObjectId(item->getObjectId()); break;
      case 7: copy->setBinaryChunk(item->getBinaryChunk()); break;
      default: break;
    }
    if (tail) tail = tail->setNext(copy.get());
    else {
      head = copy;
      tail = head.get();
    }
  }
  OdDbXrecordImpl::getImpl(this)->m_data = head;
}

std::unique_ptr<OdDbXrecordIteratorEx> OdDbXrecord::newIterator() const {
  return std::make_unique<OdDbXrecordIteratorEx>(rbChain());
}
