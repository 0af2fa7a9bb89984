// The pieces every round-trip header reader shares: the conversions of the texts that drawings
// of older formats keep header variables as, and the report of a value that cannot be restored.
// Each conversion raises an OdError when the text names nothing usable; the readers catch it and
// report the variable.
#pragma once

#include <vector>
#include "db/core/values/OdCmColor.h"
#include "platform/dxf/OdDxfGroup.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbObject;

// "BYLAYER" 0, "BYBLOCK" 0x01000000, "." 0x03000000, a whole percentage 0..90 the by-alpha word
// (alpha = (1 - p/100) * 255 cut toward zero); blanks around and case do not matter. An empty
// text raises 5 "Invalid input", anything else 145 "Out of range".
OdUInt32 odRoundTripTransparencyFromText(const OdString& text);
// "." none, "BYLAYER", "BYBLOCK", "RGB:r,g,b" or "r,g,b" (exactly two commas, each 0..255), the
// seven colour names, or a colour index 0..256; quotes at both ends and case do not matter.
// Anything else raises 5 "Invalid input".
OdCmColor odRoundTripColorFromText(const OdString& text);
// Empty or "." the null id, else the layer of that name (5 "Invalid input" when there is none).
OdDbObjectId odRoundTripLayerIdFromName(const OdString& name, OdDbDatabase* db);
// A style of a style dictionary: an empty name stands for "Standard" (the null id when the
// drawing has none), any other name must be an entry (5 "Invalid input" otherwise).
OdDbObjectId odRoundTripStyleIdFromName(const OdString& name, const OdDbObjectId& dictionaryId);
// A detail or section view style. The drawing's default style ("Metric50" when MEASUREMENT is
// 1, else "Imperial24") is made first when it is missing, whatever the name asked for: an empty
// name stands for it, any other name must be an entry (5 "Invalid input" otherwise, the default
// style staying). 255 "Not initialized yet" when the style class is not registered.
OdDbObjectId odRoundTripDetailViewStyleIdFromName(const OdString& name, OdDbDatabase* db);
OdDbObjectId odRoundTripSectionViewStyleIdFromName(const OdString& name, OdDbDatabase* db);
// The annotation scale of that name after the scale list has been brought into line; null when
// no scale has that name.
OdRxObjectPtr odRoundTripAnnotationScaleFromName(const OdString& name, OdDbDatabase* db);

// The leading decimal integer of a text (blanks and a sign allowed, a text without digits gives
// 0, values beyond 32 bits the nearest limit); false for an empty text.
bool odRoundTripIntFromText(const OdString& text, OdInt32& value);
// The text read as a decimal real ("." as decimal point, optional exponent, a text not beginning
// with a number gives 0); false for an empty text.
bool odRoundTripRealFromText(const OdString& text, double& value);

// A round-trip value was refused by its conversion or its header variable. With an audit report
// it receives one error line ("Database header", the variable, "Invalid", "Ignored") and the
// entry is erased when the audit fixes errors; without one the host hears "Cannot set NAME to
// that value." and the entry is erased. `entry` may be null.
void odReportUnrestoredSysVar(OdDbDatabase* db, OdDbAuditInfo* audit, const OdString& name,
                              OdDbObject* entry);

// Stores one header or dimension variable from the groups of its value, with the range the
// variable allows where it has one; a refused value raises 5 "Invalid input" or 145 "Out of
// range". A variable the database does not keep is passed over.
void odRoundTripStoreVariable(OdDbDatabase* db, const OdString& name,
                              const std::vector<OdDxfGroup>& groups);
