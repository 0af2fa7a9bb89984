// Work a block reference leaves for the end of a DXF load: an R12 INSERT may name a block that
// the file defines only later, or never; and a load that offers a list of pending references
// (OdDbPendingBlockReferences.h) puts every INSERT on its block's list of references at its end.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbBlockReference;
class OdDbDxfFiler;
class OdDbPendingBlockReferences;

// Under a DXF loader: queues the binding of the reference to the block of that name, run after
// the whole file is read; a block that is still missing then is created (an anonymous name keeps
// only its "*X" kind, so the table numbers it anew) and reported. Under any other filer nothing
// is deferred: the reference stays without block.
void odDbBlockRefDeferNameResolution(OdDbDxfFiler* filer, OdDbBlockReference* ref, const OdString& name);

// Puts the pending references on their blocks' lists: each block opened once, its references in
// the order they were read. A reference bound to another block since, or whose block is gone
// or no block, is left off (and registers itself the next time it is changed). The list is
// left empty.
void odDbBlockRefRegisterPending(OdDbPendingBlockReferences& pending);
