// How a cache file names drawing objects: by their handles in one drawing database, turned back
// into that database's ids when the file is read. The database is reached only through its
// protocol extension; without one the link translates nothing (handles 0, null ids).
#pragma once

#include <vector>
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdDbBaseDatabasePE;

class OdGsFilerDbLinker : public OdRxObject {
 public:
  // No hash provider exists here: the base answers the empty array.
  virtual std::vector<OdUInt8> databaseHash(const OdRxObject* database) const;
  virtual OdUInt64 handleOf(OdDbStub* id) const = 0;
  // The id the linked database holds for the handle; null when it holds none (none is made).
  virtual OdDbStub* idOf(OdUInt64 handle) const = 0;
  virtual OdRxObject* databaseOf(OdDbStub* id) const = 0;
  virtual OdRxObject* linkedDatabase() const = 0;
};
using OdGsFilerDbLinkerPtr = OdSmartPtr<OdGsFilerDbLinker>;

class OdGsFilerDbLinkerImpl : public OdGsFilerDbLinker {
 public:
  // The database is not held: the client keeps it alive while the filer works on it.
  static OdGsFilerDbLinkerPtr createObject(OdRxObject* database);

  OdUInt64 handleOf(OdDbStub* id) const override;
  OdDbStub* idOf(OdUInt64 handle) const override;
  OdRxObject* databaseOf(OdDbStub* id) const override;
  OdRxObject* linkedDatabase() const override { return m_database; }

  explicit OdGsFilerDbLinkerImpl(OdRxObject* database);

 private:
  OdRxObject* m_database;
  OdSmartPtr<OdDbBaseDatabasePE> m_databasePE;
};
