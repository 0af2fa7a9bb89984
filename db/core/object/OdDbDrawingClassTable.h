// The fixed facts of the drawing classes that have a fixed object type in the DWG format, and of
// the abstract bases they hang from. Registration (OdDbDrawingClasses.h) reads these rows; the
// DWG reader maps a fixed object type to a class through the class map built from them.
#pragma once

#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdTypes.h"

// One class with a fixed DWG object type.
// The names carry their caseless hash, made as the program is compiled.
struct OdDbDrawingClassRow {
  int type;               // index in the class map = fixed DWG object type
  OdRowKey<28> name;      // registered name, e.g. u"AcDbText"
  OdRowText<22> dxfName;  // DXF record name
  OdRowKey<28> parent;    // registered name of the parent class
  int dwgVersion;
  int maintVersion;
  OdUInt32 proxyFlags;
  OdUInt32 classFlags;
};

// One abstract base registered before the drawing classes.
struct OdDbBaseClassRow {
  OdRowKey<28> name;
  OdRowKey<28> parent;  // none for the root "AcDbObject" (parent: the drawable class, if any)
  OdRowText<20> dxfName;
  OdRowText<18> appName;
  int dwgVersion;
  int maintVersion;
  OdUInt32 proxyFlags;
  OdUInt32 classFlags;
};

namespace OdDbDrawingClassTable {
constexpr int kClassCount = 76;
constexpr int kMapSize = 83;  // fixed object types 0..82
constexpr int kBaseCount = 12;
// The application name every drawing class carries.
extern const OdChar* const kAppName;

// The 76 classes in registration order.
extern const OdDbDrawingClassRow kClasses[kClassCount];
// The bases in registration order ("AcDbObject" first); removal runs in reverse.
extern const OdDbBaseClassRow kBases[kBaseCount];

// The row of a registered name, or null.
const OdDbDrawingClassRow* findByName(const OdChar* name);
// The row of a fixed object type, or null for an empty map index.
const OdDbDrawingClassRow* findByType(int type);
}  // namespace OdDbDrawingClassTable
