/*
 * Walks a vector of ids by position. Erased ids are passed over at creation and after each step,
 * so that the walk comes to rest on an id not erased at that moment, or at the end.
 */
#include "db/graphics/OdDbIdListIterator.h"

#include "platform/kernel/OdRxObjectImpl.h"

OdRxIteratorPtr OdDbIdListIterator::create(std::vector<OdDbObjectId> ids, bool skipErased) {
  OdSmartPtr<OdDbIdListIterator> iterator = OdRxObjectImpl<OdDbIdListIterator>::createObject();
  iterator->m_ids = std::move(ids);
  iterator->m_skipErased = skipErased;
  iterator->skipErasedFromHere();
  return OdRxIteratorPtr(iterator.get());
}

void OdDbIdListIterator::skipErasedFromHere() {
  while (m_skipErased && m_position < m_ids.size() && m_ids[m_position].isErased()) ++m_position;
}

bool OdDbIdListIterator::done() const { return m_position >= m_ids.size(); }

bool OdDbIdListIterator::next() {
  if (!done()) ++m_position;
  skipErasedFromHere();
  return !done();
}

OdDbObjectId OdDbIdListIterator::objectId() const { return done() ? OdDbObjectId() : m_ids[m_position]; }

OdRxObjectPtr OdDbIdListIterator::object() const {
  OdDbObjectPtr object;
  // An id that does not open answers null while done() is still false, so a null object does not
  // mean the end.
  if (done() || objectId().tryOpenReferenced(object, OdDb::kForRead, !m_skipErased) != eOk) return OdRxObjectPtr();
  return OdRxObjectPtr(object.get());
}
