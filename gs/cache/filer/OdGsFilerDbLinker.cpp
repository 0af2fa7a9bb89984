/*
 * Translates between object ids and handles by asking the database's protocol extension, which is
 * looked up once on construction and kept for all later calls.
 */
#include "gs/cache/filer/OdGsFilerDbLinker.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "platform/kernel/OdRxObjectImpl.h"

std::vector<OdUInt8> OdGsFilerDbLinker::databaseHash(const OdRxObject*) const { return {}; }

OdGsFilerDbLinkerImpl::OdGsFilerDbLinkerImpl(OdRxObject* database) : m_database(database) {
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  // The cast gives null when no extension is found or it has another type; every translation below
  // then answers 0 or null.
  m_databasePE = OdSmartPtr<OdDbBaseDatabasePE>(dynamic_cast<OdDbBaseDatabasePE*>(found.get()));
}

OdGsFilerDbLinkerPtr OdGsFilerDbLinkerImpl::createObject(OdRxObject* database) {
  return OdGsFilerDbLinkerPtr(new OdRxObjectImpl<OdGsFilerDbLinkerImpl>(database), kOdRxObjAttach);
}

OdUInt64 OdGsFilerDbLinkerImpl::handleOf(OdDbStub* id) const {
  return id && !m_databasePE.isNull() ? m_databasePE->handleOfId(id) : 0;
}

OdDbStub* OdGsFilerDbLinkerImpl::idOf(OdUInt64 handle) const {
  // Handle 0 stands for no object, as handleOf answers it for a null id.
  if (!handle || m_databasePE.isNull() || !m_database) return nullptr;
  return m_databasePE->idForHandle(m_database, handle);
}

OdRxObject* OdGsFilerDbLinkerImpl::databaseOf(OdDbStub* id) const {
  return id && !m_databasePE.isNull() ? m_databasePE->databaseOfId(id) : nullptr;
}
