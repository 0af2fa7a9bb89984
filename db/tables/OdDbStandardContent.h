// This library's part of a new database's default content: the standard multiline style, the
// layouts, the "*Active" viewport defaults, the standard table style and the current
// multileader style, and the small setters the core applies to layers and linetypes.
#pragma once

#include "db/core/OdDbContentHooks.h"

class OdDbDatabase;

// A new multiline style "Standard": elements at +0.5 and -0.5, colour ByLayer, the linetype.
OdDbObjectPtr odCreateStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId);
// The "Model" layout of the model space block, added to "ACAD_LAYOUT".
OdDbObjectId odCreateModelLayout(OdDbDatabase* db, const OdDbObjectId& blockId);
// A paper layout named from the host's message 459 ("Layout%d") and the tab order.
OdDbObjectId odCreatePaperLayout(OdDbDatabase* db, const OdDbObjectId& blockId, int tabOrder);
// Metric: view height 297, grid and snap 10; imperial: 9 and 0.5.
void odSetUpActiveViewportDefaults(OdDbObject* viewportRecord, int measurement);
// "ACAD_TABLESTYLE" holds "Standard" and it is CTABLESTYLE.
void odEnsureStandardTableStyle(OdDbDatabase* db);
// CMLEADERSTYLE names a style of "ACAD_MLEADERSTYLE" ("Standard", made when missing).
void odEnsureCurrentMLeaderStyle(OdDbDatabase* db, int flags = 0);

void odDbTablesSetContentHooks(OdDbContentHooks& hooks);
