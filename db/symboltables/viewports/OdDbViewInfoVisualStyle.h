// The visual style a view takes after a read when its file gave it none: the one rule shared by
// viewport entities and VPORT records, so that the same settings resolve alike in both.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdTypes.h"

class OdDbDatabase;
class OdDbObject;
class OdDbStubSet;

// The standard style name that shows a render mode (0 to 6; anything else "2dWireframe").
const OdChar* odVisualStyleNameOfRenderMode(int renderMode);

// When `visualStyleId` is null and `owner` is in a database: marks the owner modified (it must
// be open for write), then gives the view the style of the drawing's visual style dictionary
// that `version`, the version of the file read, calls for. Files after AC1018 (versions above
// 25) had visual styles of their own, so a view without one is "2dWireframe" and its render
// mode goes to 0; older files had only the render mode, which picks the style and is kept. A
// drawing whose dictionary lacks the style (or has no dictionary) leaves the id null; the
// standard styles are not made here.
void odViInfoDefaultVisualStyleFromRenderMode(OdDbObject* owner, int version, OdUInt8& renderMode,
                                              OdDbObjectId& visualStyleId);

// The rule above, after a read of `version` and once the drawing's standard visual styles are in
// place: for every VPORT record of the drawing; for every viewport entity of its layouts
// (`among`, when given, the stubs of all of them).
void odDbViewportRecordsTakeDefaultVisualStyles(OdDbDatabase* db, int version);
void odDbViewportsTakeDefaultVisualStyles(OdDbDatabase* db, int version,
                                          const OdDbStubSet* among = nullptr);
