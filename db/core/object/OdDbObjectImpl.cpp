#include "db/core/object/OdDbObjectImpl.h"

#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXData.h"

using namespace OdDbStatus;

OdDbObjectImpl::OdDbObjectImpl() : m_nRefCounter(-1) {
  // Publish the first reference only once every field is in place: a release store orders the
  // fields before it. An exchange would do the same at the price of a full fence, which waits
  // for every pending store of the fresh record to reach the cache, on every object made.
  m_nRefCounter.store(1, std::memory_order_release);
}

OdDbObjectRareFields::OdDbObjectRareFields() = default;
OdDbObjectRareFields::~OdDbObjectRareFields() = default;

OdDbObjectImpl::~OdDbObjectImpl() {
  // The graphics node belongs to the graphics cache: it only forgets its drawable.
  if (m_pGsNode) m_pGsNode->setDrawableNull();
  if (!m_rare) return;
  m_rare->m_xdata.reset();
  // A free-standing object owns its in-memory fields dictionary; a resident one's extension
  // dictionary is an object of the database and is left alone.
  if (!m_pStub) m_rare->m_pFieldsDictionary.release();
  m_rare->m_transientReactors.clear();
  m_rare->m_persistentReactors.clear();
}

const OdDbObjectRareFields& OdDbObjectImpl::noRareFields() {
  // Never destroyed: objects torn down by static destructors at exit still read it.
  static const OdDbObjectRareFields& none = *new OdDbObjectRareFields();
  return none;
}

OdDbObjectRareFields& OdDbObjectImpl::rareForWrite() {
  if (!m_rare) m_rare = std::make_unique<OdDbObjectRareFields>();
  return *m_rare;
}

bool OdDbObjectRareFields::holdsNothing() const {
  return !m_databaseApart && m_xDictionaryId.isNull() && m_pFieldsDictionary.isNull() &&
         m_persistentReactors.isEmpty() && m_transientReactors.isEmpty() && !m_xdata;
}

void OdDbObjectImpl::setDatabase(OdDbDatabase* database) {
  if ((m_pStub ? m_pStub->database() : nullptr) == database) {
    if (!m_rare) return;
    m_rare->m_databaseApart = false;
    m_rare->m_database = nullptr;
    // The part was most likely made for the database alone, before the stub came.
    if (m_rare->holdsNothing()) m_rare.reset();
    return;
  }
  OdDbObjectRareFields& rare = rareForWrite();
  rare.m_database = database;
  rare.m_databaseApart = true;
}

OdDbObjectImpl* OdDbObjectImpl::getImpl(const OdDbObject* object) { return object ? object->impl() : nullptr; }

void OdDbObjectImpl::setModified(bool modified) {
  if (modified) m_flags |= kModified;
  else m_flags &= ~(kModified | kXDataModified);
}

bool OdDbObjectImpl::hasXdataForVersion(int version) const { return xdata() && version > 13; }

bool OdDbObjectImpl::isErasedById() const { return m_pStub && m_pStub->hasFlag(OdDbStubFlags::kErasedMask); }

OdDbXData& OdDbObjectImpl::xdataForWrite() {
  std::unique_ptr<OdDbXData>& xdata = rareForWrite().m_xdata;
  if (!xdata) xdata = std::make_unique<OdDbXData>();
  return *xdata;
}

// moveFieldsIntoDatabase lives with the field storage (OdDbFieldStorage.cpp).

void OdDbObjectImpl::dropXdata() {
  if (m_rare) m_rare->m_xdata.reset();
}
