// The extended data of dimension styles and dimensions kept under the applications whose names
// begin "ACAD_DSTYLE_": the persistent entries (inspection, jag, extension arcs, DIMTALN), which
// have no other home in any file form and are read where they are needed. Each entry is one
// application's group of 1070 key / value pairs; keys 376 to 396 name the values.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdDbDimension;

// Registers the application name in the object's database (nothing without one).
void odRegisterDimXdataApp(const OdDbObject* object, const OdChar* appName);

// The value item behind the key item equal to `key` in a chain that starts with its 1001 item
// (`head`), or null. Pairs are walked key, value, key, value; a key item that holds no integer
// raises OdError_InvalidResBuf.
OdResBufPtr odFindXdataKeyValue(const OdResBuf* head, int key);

// The jag height factor of jogged linear dimensions (key 388 of "ACAD_DSTYLE_DIMJAG") of a style
// or a dimension, 0 when absent; odDimjagOrDefault: that value, or 1.5 when it is about 0.
double odDimjagFromXdata(const OdDbObject* object);
double odDimjagOrDefault(const OdDbObject* object);

// Inspection dimensions ("ACAD_DSTYLE_DIMINSPECT"): on when key 393 is exactly 1; the flags of
// key 394 (0x10 shows the first text, 0x20 the second) and the texts of keys 395 and 396.
bool odDimInspectionEnabled(const OdDbDimension* dimension);
OdInt16 odDimInspectionFlags(const OdDbDimension* dimension);
OdString odDimInspectionFirstText(const OdDbDimension* dimension);
OdString odDimInspectionSecondText(const OdDbDimension* dimension);

// The jag of a jogged linear dimension ("ACAD_DSTYLE_DIMJAG_POSITION"): bit 0 of key 387 says the
// dimension has one, key 389 holds it (the origin when absent). Storing sets bit 1 of an existing
// key 387 (a stored position is not by itself switched on) or adds 387 = 3.
bool odDimHasJagPosition(const OdDbDimension* dimension);
OdGePoint3d odDimJagPosition(const OdDbDimension* dimension);
void odDimStoreJagPosition(OdDbDimension* dimension, const OdGePoint3d& position);
double odDimJagHeightFactor(const OdDbDimension* dimension);

// Extension arcs of angular ("ACAD_DSTYLE_DIMANGULAR_EXTENSION") and radial
// ("ACAD_DSTYLE_DIMRADIAL_EXTENSION") dimensions: on when key 387 is not 0; the radial arc runs
// from the angle of key 388 to that of key 390.
bool odDimHasAngularExtensionArc(const OdDbDimension* dimension);
bool odDimHasRadialExtensionArc(const OdDbDimension* dimension);
double odDimRadialExtensionStartAngle(const OdDbDimension* dimension);
double odDimRadialExtensionEndAngle(const OdDbDimension* dimension);

// DIMTALN: key 392 of the dimension's "ACAD_DSTYLE_DIMTALN", else of its style's; false without
// either.
bool odDimTextAlignedToLine(const OdDbDimension* dimension);
