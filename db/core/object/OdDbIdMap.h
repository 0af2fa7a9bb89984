// The database's map from handle to stub, with the next handle it would give out, and the stub
// factory that makes and frees stubs. The map owns its stubs and frees them when it goes.
#pragma once

#include <vector>
#include "db/core/object/OdDbHandleTable.h"
#include "platform/filers/OdDbStub.h"

// Makes and frees stubs. One process-wide factory is in use (odDbStubFactory).
class OdDbStubFactory {
 public:
  virtual ~OdDbStubFactory() = default;
  // A new stub: flags 0, no extension, the handle, no object, null owner, the origin's database.
  // `origin` outlives the stub.
  virtual OdDbStub* createStub(const OdDbStubOrigin* origin, OdUInt64 handle) = 0;
  // Detaches the object (the object lives on outside the database when others hold it), drops
  // the stub's reference to it and frees the stub.
  virtual void freeStub(OdDbStub* stub) = 0;
};

class OdDbStubExtFactory : public OdDbStubFactory {
 public:
  OdDbStub* createStub(const OdDbStubOrigin* origin, OdUInt64 handle) override;
  void freeStub(OdDbStub* stub) override;
};

OdDbStubFactory* odDbStubFactory();

class OdDbIdMap {
 public:
  OdDbIdMap(OdDbDatabase* database, OdDbDatabaseLink* link,
            OdDbStubFactory* factory = odDbStubFactory());
  // Frees every stub through the factory: objects held only by their stubs are destroyed.
  ~OdDbIdMap();
  OdDbIdMap(const OdDbIdMap&) = delete;
  OdDbIdMap& operator=(const OdDbIdMap&) = delete;

  // The stub of a handle, or null.
  OdDbStub* find(OdUInt64 handle) const;
  // A new stub for the handle; null when the handle is 0 or taken. Moves the next handle past it.
  OdDbStub* insert(OdUInt64 handle);
  // The stub of the handle, made when missing (null for handle 0). Looked up once: a handle the
  // table lacks goes in without a second search. In line: a load asks for every object and
  // reference it reads.
  OdDbStub* findOrInsert(OdUInt64 handle) {
    if (handle == 0) return nullptr;
    if (OdDbStub* stub = m_stubs.find(handle)) return stub;
    return insertMissing(handle);
  }

  // Handles from here to the top leave no room for the objects a drawing adds after its read:
  // they never move the next handle, which so never wraps to 0.
  static constexpr OdUInt64 kHandleCeiling = ~OdUInt64(0) - 0xFFFFFFFFu;

  // The next handle the map would give (1 at construction); never goes down.
  OdUInt64 nextHandle() const { return m_nextHandle; }
  void setNextHandle(OdUInt64 handle) { m_nextHandle = handle; }

  // The database's own stub (handle 0, flag 0x80000), kept apart from the handle index. Its
  // object is the database itself; the map never drops that reference (the database owns the
  // map). Made on first call.
  OdDbStub* databaseStub();

  std::size_t size() const { return m_stubs.size(); }
  // After a read: the handles the index had to hash while the file's records were far apart
  // go to its pages where the budget allows them now (OdDbHandleTable::settle).
  void settle() { m_stubs.settle(); }
  // Every stub, ordered by handle.
  std::vector<OdDbStub*> stubsInHandleOrder() const;
  // Every stub, ordered by handle, without a list of them; the visit adds no stub.
  template <class Visit>
  void forEachStubInHandleOrder(Visit visit) const {
    m_stubs.forEachInHandleOrder(visit);
  }
  // The next at most `most` stubs in handle order from `from` up to `to`, in place of `out`'s
  // contents (OdDbHandleTable::nextInHandleOrder); false when there are none.
  bool nextStubsInHandleOrder(OdUInt64 from, OdUInt64 to, std::size_t most,
                              std::vector<OdDbStub*>& out) const {
    return m_stubs.nextInHandleOrder(from, to, most, out);
  }
  // Every stub whose handle is in [from, to), in no particular order; the visit adds no stub.
  template <class Visit>
  void forEachStubInHandleRange(OdUInt64 from, OdUInt64 to, Visit visit) const {
    m_stubs.forEachInRange(from, to, visit);
  }

 private:
  OdDbStubOrigin m_origin;  // every stub of the map points here
  OdDbStubFactory* m_factory;
  OdDbHandleTable m_stubs;
  // A new stub for a handle (not 0) known to be missing.
  OdDbStub* insertMissing(OdUInt64 handle);

  OdDbStub* m_ownStub = nullptr;
  OdUInt64 m_nextHandle = 1;
};
