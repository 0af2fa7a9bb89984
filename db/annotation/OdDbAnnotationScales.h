// The default annotation scales: the scale list "ACAD_SCALELIST" and the collections of
// db/core/OdDbAnnotationScaleCollection.h are filled together.
#pragma once

#include <map>
#include <vector>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// One of the 33 default scales.
struct OdDbDefaultScale {
  OdRowText<4> key;
  OdRowText<17> name;
  double paperUnits;
  double drawingUnits;
};
inline constexpr int kDefaultScaleCount = 33;
extern const OdDbDefaultScale kDefaultScales[kDefaultScaleCount];

// Makes "ACAD_SCALELIST" when missing; fills it, when empty, with the 33 default scales (keys
// "A0" to "D2") and adds them to both collections; "1:1" becomes the current annotation scale.
void odFillDefaultScaleList(OdDbDatabase* db);

// After a load: builds both collections from the scale list, one context per distinct name
// (the first record of a name wins); an empty list gets the default scales. Nothing when the
// collections hold scales already.
void odScaleListLoadFixup(OdDbDatabase* db);

// The scale named `name` of the "ACDB_ANNOTATIONSCALES" collection, else "1:1", else the first;
// it becomes the collection's current scale. Null when the collection has none.
OdRxObjectPtr odPickAnnotationScale(OdDbDatabase* db, const OdString& name);

class OdResBuf;
// The by-name setter of CANNOSCALE: the scale list is ensured, the scale named by the buffer's
// text becomes CANNOSCALE; a name no scale carries raises OdError_InvalidSysvarValue
// ("CANNOSCALE"). Nothing for a null database.
void odSetCANNOSCALEByName(OdDbDatabase* db, const OdResBuf* buffer);
