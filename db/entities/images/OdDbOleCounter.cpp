#include "db/entities/images/OdDbOleCounter.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/images/OdDbOle2Frame.h"

namespace {

const OdChar* const kOleCounterApplication = u"ACAD";
const OdChar* const kOleCounterName = u"OLE COUNTER";
constexpr OdUInt32 kOleCounterXdataLimit = 0x4000;

// Written as the database's own record, past the undo a setter records, its application
// registered first. A drawing read without its tables (a DXF file of entities alone) has nowhere
// to register it while it is read: its counter is not kept then.
void storeOleCounter(OdDbDatabase* db, const OdResBuf* chain) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (impl->regAppTableId().isNull()) return;
  if (impl->registeredAppId(kOleCounterApplication).isNull())
    impl->addRegisteredApp(kOleCounterApplication);
  impl->setXdataFromChain(chain, false, kOleCounterXdataLimit, false);
}

}  // namespace

OdResBufPtr odOleCounterEntry(const OdDbDatabase* db, OdResBuf*& counter) {
  OdResBufPtr chain = db->xdataForApplication(kOleCounterApplication);
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kOleCounterApplication));
  for (OdResBuf* item = chain->next(); item != nullptr; item = item->next()) {
    if (item->restype() == 1000 && item->getString() == kOleCounterName && item->next() &&
        item->next()->restype() == 1071) {
      counter = item->next();
      return chain;
    }
  }
  OdResBuf* name = chain->last()->setNext(OdResBuf::newRb(1000, OdString(kOleCounterName)).get());
  counter = name->setNext(OdResBuf::newRb(1071, OdInt64(0)).get());
  return chain;
}

OdInt32 odNextOleCounter(OdDbDatabase* db) {
  OdResBuf* counter = nullptr;
  const OdResBufPtr chain = odOleCounterEntry(db, counter);
  const OdInt32 next = counter->getInt32() + 1;
  counter->setInt32(next);
  storeOleCounter(db, chain.get());
  return next;
}

void odRaiseOleCounter(OdDbDatabase* db, OdInt32 value) {
  OdResBuf* counter = nullptr;
  const OdResBufPtr chain = odOleCounterEntry(db, counter);
  if (counter->getInt32() >= value) return;
  counter->setInt32(value);
  storeOleCounter(db, chain.get());
}

void odRaiseOleCounterForFrame(const OdDbOle2Frame* frame) {
  if (OdDbDatabase* db = frame->hostDatabase())
    odRaiseOleCounter(db, OdInt32(frame->itemHandler()->itemNumber()));
}
