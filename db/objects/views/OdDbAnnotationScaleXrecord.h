// The annotation scale of a view-like object, which names a scale-list record in an xrecord of
// its extension dictionary (a viewport's "ASDK_XREC_ANNOTATION_SCALE_INFO", for one).
#pragma once

#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/object/OdDbObject.h"

// The database's annotation scale of the name the xrecord `xrecordName` gives (its last 340
// group that reaches a scale-list record); null when the database's scales hold no such name.
// An object that names none takes the first unit scale of the scale list, else "1:1", else the
// current scale, else the first one. Null outside a database or without its scales.
OdDbAnnotationScalePtr odAnnotationScaleFromXrecord(const OdDbObject* object,
                                                    const OdString& xrecordName);
