#include "db/core/xdata/OdDbXrecord.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbXrecord, OdDbObject, OdDbXrecordImpl, u"AcDbXrecord")

const OdResBufPtr& OdDbXrecordImpl::data() const {
  if (m_chainPending.load(std::memory_order_acquire)) makeChain();
  return m_data;
}

OdResBufPtr& OdDbXrecordImpl::dataToChange() {
  makeChain();
  m_kept = {};
  return m_data;
}

void OdDbXrecordImpl::setData(OdResBufPtr head) {
  m_data = std::move(head);
  m_kept = {};
  m_chainPending.store(false, std::memory_order_release);
}

void OdDbXrecordImpl::keepItems(std::vector<KeptItem> items) {
  m_data.release();
  m_kept = std::move(items);
  m_chainPending.store(!m_kept.empty(), std::memory_order_release);
}

void OdDbXrecordImpl::makeChain() const {
  std::lock_guard<std::mutex> making(m_makingChain);
  if (!m_chainPending.load(std::memory_order_relaxed)) return;
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const KeptItem& kept : m_kept) {
    OdResBufPtr item = OdResBuf::newRb(kept.code);
    item->setValue(kept.value);
    if (tail)
      tail = tail->setNext(item.get());
    else {
      head = item;
      tail = head.get();
    }
  }
  m_data = head;
  m_chainPending.store(false, std::memory_order_release);
}

std::vector<OdResBufView> OdDbXrecordImpl::itemViews() const {
  std::vector<OdResBufView> views;
  if (m_chainPending.load(std::memory_order_acquire)) {
    views.reserve(m_kept.size());
    for (const KeptItem& kept : m_kept) views.emplace_back(kept.code, kept.value);
    return views;
  }
  for (const OdResBuf* item = m_data.get(); item; item = item->next()) views.emplace_back(*item);
  return views;
}

OdResBufPtr OdDbXrecord::rbChain() const {
  assertReadEnabled();
  return OdDbXrecordImpl::getImpl(this)->data();
}

std::vector<OdResBufView> OdDbXrecord::itemViews() const {
  assertReadEnabled();
  return OdDbXrecordImpl::getImpl(this)->itemViews();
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
  OdDbXrecordImpl::getImpl(this)->setData(head);
}

std::unique_ptr<OdDbXrecordIteratorEx> OdDbXrecord::newIterator() const {
  return std::make_unique<OdDbXrecordIteratorEx>(rbChain());
}
