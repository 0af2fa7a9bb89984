// The steps every source of objects left in their file takes as it reads one back: the source
// kept alive through the read, the object closed as the load leaves the objects it made, and a
// stand-in for a record that no longer reads.
#pragma once

#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectsOnDemand.h"

class OdDbDatabase;
class OdDbObject;
class OdRxClass;
class OdDbStub;

// A reference that keeps `source` alive while it reads an object: the stub holds one reference
// of the source until the object takes its place, and the drawing holds another only while it
// keeps the source; null when the drawing does.
OdRxObjectPtr odDbKeepSourceWhileReading(OdDbOnDemandSource* source, OdDbDatabase* database);

// Runs `read` with the drawing marked as being loaded, as the load read the other records.
template <class Read>
auto odDbReadAsLoaded(OdDbDatabaseImpl* drawing, Read read) {
  struct Restore {
    OdDbDatabaseImpl* drawing;
    bool loading;
    ~Restore() { drawing->m_beingLoaded = loading; }
  } restore{drawing, drawing->m_beingLoaded};
  drawing->m_beingLoaded = true;
  return read();
}

// Closes an object just read back, unchanged, as the read leaves the objects it made.
void odDbSettleReadBack(OdDbStub* stub, OdDbObject* object);

// The record of `stub` no longer reads: an object that draws nothing and tells the drawing so,
// standing for `cls`, takes the place of what was read (the stub bound to `source` or to an
// object read so far). Answers it with one reference for the caller; null when none can be made.
OdDbObject* odDbStandInForUnreadable(OdDbStub* stub, const OdDbOnDemandSource* source,
                                     OdRxClass* cls);
