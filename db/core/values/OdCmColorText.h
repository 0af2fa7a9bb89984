// A colour written as text, as drawings keep colours among their variables and as people type
// them: quotes around it dropped, blanks and case ignored; "." none, "BYLAYER", "BYBLOCK", three
// components 0..255 separated by commas (optionally after "RGB:"), the names of the first seven
// indexes ("RED" .. "WHITE"), or an index 0..256. Anything else raises 5 "Invalid input".
#pragma once

#include "db/core/values/OdCmColor.h"
#include "platform/kernel/OdString.h"

OdCmColor odColorFromText(const OdString& text);
