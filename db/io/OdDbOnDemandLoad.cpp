#include "db/io/OdDbOnDemandLoad.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/objects/proxies/OdDbProxyObject.h"

OdRxObjectPtr odDbKeepSourceWhileReading(OdDbOnDemandSource* source, OdDbDatabase* database) {
  if (database && OdDbDatabaseImpl::getImpl(database)->m_onDemandSource.get() == source)
    return OdRxObjectPtr();
  return OdRxObjectPtr(source);
}

void odDbSettleReadBack(OdDbStub* stub, OdDbObject* object) {
  OdDbObjectImpl* record = object->impl();
  record->setModified(false);
  record->setFlags(OdDbStatus::kOpenForWrite | OdDbStatus::kNewObject, false);
  record->applyOpenMode(-1);
  stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
}

OdDbObject* odDbStandInForUnreadable(OdDbStub* stub, const OdDbOnDemandSource* source,
                                     OdRxClass* cls) {
  // The stub points either at the source or at an object read so far. Which one must be told
  // before the pointer is replaced, since each leaves the stub by a different call.
  const bool bound = stub->objectRaw() != source;
  stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
  if (bound)
    stub->detachObject();  // the object read so far leaves the stub
  else
    stub->setObjectRaw(nullptr);
  OdDbObjectPtr standIn = odDbCreateProxyFor(cls ? cls : OdDbEntity::desc(), true);
  if (standIn.isNull()) return nullptr;
  stub->setObjectPointer(standIn.get());
  odDbSettleReadBack(stub, standIn.get());
  odDbMarkReadOnDemand(stub);
  return standIn.detach();
}
