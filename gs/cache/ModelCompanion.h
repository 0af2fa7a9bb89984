// What a graphics model needs only in some situations, kept beside it for its whole life: the
// watch on the external drawings whose blocks it drew, the block nodes inserts bind to, and the
// database's multithreaded mode while a regeneration of the model runs on several threads.
#pragma once

#include <memory>
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdTypes.h"

class OdGiDrawable;
class OdGsBaseModel;
class OdGsBlockNode;
class OdGsXrefUnloadReactorImpl;

class ModelCompanion {
 public:
  enum AuxFlags : OdUInt32 {
    kAuxMtRegen = 0x1,   // a regeneration of the model runs on several threads
    kAuxDbMtMode = 0x2,  // this companion switched the database's multithreaded mode on
  };

  explicit ModelCompanion(OdGsBaseModel& model);
  ~ModelCompanion();
  ModelCompanion(const ModelCompanion&) = delete;
  ModelCompanion& operator=(const ModelCompanion&) = delete;

  OdUInt32 auxFlags() const { return m_auxFlags; }
  void setAuxFlags(OdUInt32 bits, bool on) {
    m_auxFlags = on ? m_auxFlags | bits : m_auxFlags & ~bits;
  }
  // Switches the multithreaded mode of `database` (through its database extension) on with a
  // thread count above 0, off with 0; asking for the state it is in changes nothing, and
  // switching off gives 0 as the thread count again.
  void setDatabaseMtMode(bool on, OdRxObject* database, OdUInt32 threadCount);
  OdUInt32 mtThreadCount() const { return m_mtThreadCount; }

  // The block node attached to the block drawable when it is one of this model's, else the
  // model's node for the block's id (made on first need). Null for a block without an id, which
  // cannot be told apart from the next one at its address.
  OdGsBlockNode* blockNodeFor(const OdGiDrawable& block);

  // Has the model told before `database` is unloaded; a database is watched once. False when
  // nothing can watch it (no database extension serves it).
  bool watchDatabaseUnload(OdRxObject* database);
  const OdGsXrefUnloadReactorImpl* xrefUnloadReactor() const { return m_xrefUnloadReactor.get(); }

 private:
  OdGsBaseModel& m_model;
  std::unique_ptr<OdGsXrefUnloadReactorImpl> m_xrefUnloadReactor;
  OdUInt32 m_auxFlags = 0;
  OdUInt32 m_mtThreadCount = 0;
};
