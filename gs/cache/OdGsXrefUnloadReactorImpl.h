// Watches the external drawings whose blocks a graphics model drew. Such a drawing can be
// unloaded while the model lives; what was drawn of it must then never be played again, so the
// model hears of the unloading before it happens.
#pragma once

#include <vector>
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGsBaseModel;

class OdGsXrefUnloadReactorImpl : public OdDbBaseDatabasePE::DatabaseUnloadReactor {
 public:
  explicit OdGsXrefUnloadReactorImpl(OdGsBaseModel& model) : m_model(model) {}
  ~OdGsXrefUnloadReactorImpl() override;
  OdGsXrefUnloadReactorImpl(const OdGsXrefUnloadReactorImpl&) = delete;
  OdGsXrefUnloadReactorImpl& operator=(const OdGsXrefUnloadReactorImpl&) = delete;

  // The database's place in the watched list; a database is watched once. -1 for a database
  // that cannot be watched (no database extension serves it).
  int addDatabase(OdRxObject* database);
  bool isWatching(const OdRxObject* database) const;
  std::size_t watchedCount() const { return m_databases.size(); }

  // The model drops what it drew of the database, which is watched no longer.
  void onUnloadXref(const OdRxObject* database) override;

 private:
  int indexOf(const OdRxObject* database) const;

  OdGsBaseModel& m_model;
  // Held, so that the reactor is never taken off a database that died first.
  std::vector<OdRxObjectPtr> m_databases;
  OdRxObjectPtr m_databaseReactor;
};
