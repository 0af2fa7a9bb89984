// The classes of this library as the database module sees them: at module start they are bound
// to their registered names, the classes outside the class map are registered, and this
// library's field and dimension-style services are handed to the core.
#pragma once

#include "db/core/object/OdDbObject.h"

void odDbAnnotationInitClasses();
void odDbAnnotationUninitClasses();

// Parts of a new database's default content.
// Text style "Standard": width 1, oblique 0, not backward or upside down, size 0, last height
// 2.5 (metric) or 0.2 (imperial), font file "txt".
void odSetUpStandardTextStyle(OdDbObject* textStyleRecord, int measurement);
// A dimension style's variables for the measurement, with its text style.
void odSetUpDefaultDimStyle(OdDbObject* dimStyleRecord, int measurement,
                            const OdDbObjectId& textStyleId);
