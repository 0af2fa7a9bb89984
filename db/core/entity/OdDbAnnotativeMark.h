// The annotative mark: extended data of the application "AcadAnnotative" whose group
// "AnnotativeData" holds, between its braces, a version and the annotative flag (both 1070).
#pragma once

class OdDbObject;

// True when the object carries the mark with a nonzero flag. A style that was annotative once
// keeps the group with the flag 0, and a damaged group (no flag) marks nothing. Read check.
bool odDbHasAnnotativeMark(const OdDbObject* object);
