// Whether anything in a drawing refers to a visual style: a viewport or view record, a viewport
// of a layout, or a layout's shade plot. An anonymous style of type 10 (the private copies the
// visual-style variables make) that nothing uses need not be kept.
#pragma once

#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;

// The tables are searched first, then the layouts of "ACAD_LAYOUT" (never made here). Records,
// layouts and viewports that do not open, or are of another class, are passed over;
// NotThatKindOfClass for a table or layout dictionary of another class.
bool odIsVisualStyleInUse(OdDbDatabase* db, const OdDbObjectId& styleId);
