// The database-wide OLE counter: the item number the next OLE frame made in the drawing takes.
// It lives in the database's extended data of the application "ACAD" as the string "OLE COUNTER"
// (1000) followed by the counter (1071), and never goes down: a drawing read from a file raises
// it to the item number of every frame it holds. A drawing being read without its tables (a DXF
// file of entities alone) has no application to keep it under yet: nothing is stored then.
#pragma once

#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdTypes.h"

class OdDbDatabase;
class OdDbOle2Frame;

// The database's "ACAD" chain with the counter in it: the chain found, with "OLE COUNTER" and a
// counter 0 appended when it lacks them, or a chain 1001 "ACAD", 1000 "OLE COUNTER", 1071 0 when
// there is none. `counter` is the chain's 1071 buffer. Nothing is stored.
OdResBufPtr odOleCounterEntry(const OdDbDatabase* db, OdResBuf*& counter);
// Stores the counter plus one (as the database's own record: no undo is recorded) and answers it.
OdInt32 odNextOleCounter(OdDbDatabase* db);
// Stores `value` when the counter is below it.
void odRaiseOleCounter(OdDbDatabase* db, OdInt32 value);
// Raises the counter of the frame's database to the item number of its handler.
void odRaiseOleCounterForFrame(const OdDbOle2Frame* frame);
