/*
 * Walks a list through one index that serves two vectors, of ids or of held objects, with
 * m_holdsObjects choosing which one counts. The factories fill a vector and then call restart,
 * which needs the list and that flag in place to find the starting entry. Stepping and skipping
 * move only the index, and isDone compares it with the size of the chosen vector. Erased state is
 * looked up during the walk, not when the list is taken.
 */
#include "db/core/object/OdDbObjectIterator.h"
#include <algorithm>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectIterator, OdRxObject)

void odDbRegisterObjectIteratorClass() { OdDbObjectIterator::rxInitClass(); }
void odDbUnregisterObjectIteratorClass() { OdDbObjectIterator::rxUninitClass(); }

OdDbObjectIteratorPtr OdDbObjectIterator::overIds(std::vector<OdDbObjectId> ids, bool fromStart,
                                                  bool skipErased) {
  OdSmartPtr<OdDbObjectIterator> iterator(new OdRxObjectImpl<OdDbObjectIterator>(), kOdRxObjAttach);
  iterator->m_ids = std::move(ids);
  iterator->restart(fromStart, skipErased);
  return iterator;
}

OdDbObjectIteratorPtr OdDbObjectIterator::overObjects(std::vector<OdDbObjectPtr> objects,
                                                      bool fromStart) {
  OdSmartPtr<OdDbObjectIterator> iterator(new OdRxObjectImpl<OdDbObjectIterator>(), kOdRxObjAttach);
  iterator->m_objects = std::move(objects);
  iterator->m_holdsObjects = true;
  iterator->restart(fromStart, false);
  return iterator;
}

OdDbObjectIteratorPtr OdDbObjectIterator::copy() const {
  OdSmartPtr<OdDbObjectIterator> iterator(new OdRxObjectImpl<OdDbObjectIterator>(), kOdRxObjAttach);
  iterator->m_ids = m_ids;
  iterator->m_objects = m_objects;
  iterator->m_holdsObjects = m_holdsObjects;
  // The position is copied as it stands; a restart here would lose it and could skip an erased
  // entry.
  iterator->m_index = m_index;
  return iterator;
}

void OdDbObjectIterator::restart(bool fromStart, bool skipErased) {
  const std::size_t size = m_holdsObjects ? m_objects.size() : m_ids.size();
  // An empty list gets index 0 in both directions, since size - 1 would wrap; 0 >= 0 already reads
  // as done.
  m_index = fromStart || size == 0 ? 0 : size - 1;
  if (skipErased) skip(fromStart);
}

bool OdDbObjectIterator::isDone() const {
  // The test is >= because stepping back from entry 0 leaves the largest size_t, not the size.
  return m_index >= (m_holdsObjects ? m_objects.size() : m_ids.size());
}

OdDbObjectId OdDbObjectIterator::currentId() const {
  if (m_holdsObjects) throw OdError(eNotApplicable);
  return isDone() ? OdDbObjectId() : m_ids[m_index];
}

OdDbObjectPtr OdDbObjectIterator::openCurrent(OdDb::OpenMode mode, bool openErased) const {
  if (isDone()) return OdDbObjectPtr();
  // Held objects ignore both mode and openErased.
  if (m_holdsObjects) return m_objects[m_index];
  OdDbObjectPtr object;
  // Any refusal becomes null, so a null result does not by itself mean the end: isDone tells.
  if (m_ids[m_index].tryOpenReferenced(object, mode, openErased) != eOk) return OdDbObjectPtr();
  return object;
}

void OdDbObjectIterator::stepOnce(bool forward, bool skipErased) {
  if (isDone()) return;
  // Stepping back from the first entry leaves the list, as stepping on from the last does.
  m_index = forward ? m_index + 1 : (m_index == 0 ? std::size_t(-1) : m_index - 1);
  if (skipErased) skip(forward);
}

bool OdDbObjectIterator::skippable(std::size_t index) const {
  // The range check also ends the loop in skip once the index leaves the list at either end.
  return !m_holdsObjects && index < m_ids.size() && m_ids[index].isNullOrErased();
}

void OdDbObjectIterator::skip(bool forward) {
  while (skippable(m_index))
    m_index = forward ? m_index + 1 : (m_index == 0 ? std::size_t(-1) : m_index - 1);
}

bool OdDbObjectIterator::seekToId(const OdDbObjectId& id) {
  if (m_holdsObjects) return false;
  // When nothing matches, the distance equals the size, so isDone is true and the old position is
  // lost.
  m_index = std::size_t(std::find(m_ids.begin(), m_ids.end(), id) - m_ids.begin());
  return !isDone();
}

bool OdDbObjectIterator::seekToObject(const OdDbObject* object) {
  if (!object) return false;
  if (!m_holdsObjects) return seekToId(object->selfId());
  m_index =
      std::size_t(std::find_if(m_objects.begin(), m_objects.end(),
                               [&](const OdDbObjectPtr& held) { return held.get() == object; }) -
                  m_objects.begin());
  return !isDone();
}
