/*
 * Keeps a list of watched databases and one shared reactor attached to them. Adding a database
 * attaches the reactor and then lists it; an unload tells the model first and then drops the
 * entry; destruction detaches the reactor from whatever is still listed.
 */
#include "gs/cache/OdGsXrefUnloadReactorImpl.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/cache/OdGsBaseModel.h"

namespace {
// Null when no extension is found or the one found is of another type.
OdSmartPtr<OdDbBaseDatabasePE> databaseExtensionOf(const OdRxObject* database) {
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  return OdSmartPtr<OdDbBaseDatabasePE>(dynamic_cast<OdDbBaseDatabasePE*>(found.get()));
}
}  // namespace

OdGsXrefUnloadReactorImpl::~OdGsXrefUnloadReactorImpl() {
  for (const OdRxObjectPtr& database : m_databases)
    if (auto pe = databaseExtensionOf(database.get()))
      pe->detachReactor(database.get(), m_databaseReactor.get());
}

int OdGsXrefUnloadReactorImpl::indexOf(const OdRxObject* database) const {
  for (std::size_t i = 0; i < m_databases.size(); ++i)
    if (m_databases[i].get() == database) return static_cast<int>(i);
  return -1;
}

bool OdGsXrefUnloadReactorImpl::isWatching(const OdRxObject* database) const {
  return indexOf(database) >= 0;
}

int OdGsXrefUnloadReactorImpl::addDatabase(OdRxObject* database) {
  if (!database) return -1;
  if (const int known = indexOf(database); known >= 0) return known;
  auto pe = databaseExtensionOf(database);
  if (pe.isNull()) return -1;
  // The reactor kept from earlier attachments is passed in again: the destructor detaches this
  // single one from every listed database, so they must all share it.
  m_databaseReactor = pe->attachXrefUnloadReactor(database, m_databaseReactor.get(), this);
  m_databases.emplace_back(database);
  // The index holds until an unload: with three databases listed, unloading number 1 moves number
  // 2 down to 1.
  return static_cast<int>(m_databases.size() - 1);
}

void OdGsXrefUnloadReactorImpl::onUnloadXref(const OdRxObject* database) {
  if (!database) return;
  const int index = indexOf(database);
  if (index < 0) return;
  // Held until the model is done with it.
  OdRxObjectPtr unloading = m_databases[static_cast<std::size_t>(index)];
  m_model.onDatabaseUnloading(unloading.get());
  // The database is telling its reactors: taking ours off now would disturb its walk, and a
  // database being unloaded calls nothing again.
  m_databases.erase(m_databases.begin() + index);
}
