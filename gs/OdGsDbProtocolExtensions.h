// The graphics system reads a drawing only through protocol extensions that the database side
// attaches to its classes. This table finds their classes by name once the graphics module
// starts; a class not registered leaves its entry empty, and every lookup through it answers
// null, so that the graphics system takes its path without a database.
#pragma once

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGsDbProtocolExtensions {
 public:
  enum Entry {
    kDatabase,
    kHostAppServices,
    kLayer,
    kVisualStyle,
    kLayout,
    kAbstractView,
    kBlock,
    kBlockRef,
    kSortEnts,
    kLongTransaction,
    kHatch,
    kMaterial,
    kAnnotationScale,
    kEntryCount
  };

  // Looks every name up; nothing happens while the table is filled with the registered classes.
  static void fill();
  // Forgets every class; nothing happens when none was found.
  static void release();
  // The database entry tells whether the table is filled.
  static bool isFilled();
  static bool isFound(Entry entry);
  static const OdChar* name(Entry entry);
  // The extension of the entry's class attached to the object's class or an ancestor; null when
  // the table is not filled, the object is null or none is attached.
  static OdRxObjectPtr extensionFor(Entry entry, const OdRxObject* object);
};
