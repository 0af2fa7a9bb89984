// Work a block reference leaves for the end of a DXF load: an R12 INSERT may name a block that
// the file defines only later, or never.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbBlockReference;
class OdDbDxfFiler;

// Under a DXF loader: queues the binding of the reference to the block of that name, run after
// the whole file is read; a block that is still missing then is created (an anonymous name keeps
// only its "*X" kind, so the table numbers it anew) and reported. Under any other filer nothing
// is deferred: the reference stays without block.
void odDbBlockRefDeferNameResolution(OdDbDxfFiler* filer, OdDbBlockReference* ref, const OdString& name);
