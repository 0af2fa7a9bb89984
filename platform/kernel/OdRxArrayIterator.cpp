#include "platform/kernel/OdRxArrayIterator.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdRxArrayIterator> OdRxArrayIterator::create(std::shared_ptr<const Objects> objects) {
  OdSmartPtr<OdRxArrayIterator> iterator = OdRxObjectImpl<OdRxArrayIterator>::createObject();
  iterator->m_objects = objects ? std::move(objects) : std::make_shared<const Objects>();
  return iterator;
}

bool OdRxArrayIterator::done() const { return m_index >= m_objects->size(); }

bool OdRxArrayIterator::next() {
  if (done()) return false;
  ++m_index;
  return !done();
}

OdRxObjectPtr OdRxArrayIterator::object() const {
  return done() ? OdRxObjectPtr() : (*m_objects)[m_index];
}
