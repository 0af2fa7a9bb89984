// This library's part of a new database's default content: the standard multiline style, the
// layouts, the "*Active" viewport defaults, the standard table style and the current
// multileader style, and the small setters the core applies to layers and linetypes.
#pragma once

#include "db/core/object/OdDbObject.h"

class OdDbAuditInfo;
class OdDbDatabase;

// A new multiline style "Standard": elements at +0.5 and -0.5, colour ByLayer, the linetype.
OdDbObjectPtr odCreateStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId);
// The "Model" layout of the model space block, added to "ACAD_LAYOUT".
OdDbObjectId odCreateModelLayout(OdDbDatabase* db, const OdDbObjectId& blockId);
// A paper layout named from the host's message 459 ("Layout%d") and the tab order.
OdDbObjectId odCreatePaperLayout(OdDbDatabase* db, const OdDbObjectId& blockId, int tabOrder);
// Metric: view height 297, grid and snap 10; imperial: 9 and 0.5.
void odSetUpActiveViewportDefaults(OdDbObject* viewportRecord, int measurement);
// CTABLESTYLE names a table style: the current one when it is one, else the first style of
// "ACAD_TABLESTYLE", else a new "Standard" with the database's defaults.
void odEnsureStandardTableStyle(OdDbDatabase* db);
// CMLEADERSTYLE names a multileader style, chosen or made like the table style. Under an audit
// an object of another class under that id is replaced by a new "Standard" style that takes its
// id (one error found and fixed).
void odEnsureCurrentMLeaderStyle(OdDbDatabase* db, OdDbAuditInfo* auditInfo = nullptr);
