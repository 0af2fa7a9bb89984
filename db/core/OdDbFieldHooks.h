// How the object base reaches what it needs of fields and dictionaries. The field class and the
// dictionary live in libraries above the core; the annotation library fills these at module
// start. Without them an object stores no fields (setField raises 255 "Not initialized yet").
#pragma once

#include "db/core/OdDbObject.h"

struct OdDbFieldHooks {
  // A new dictionary whose entries it owns hard: the field dictionary "ACAD_FIELD".
  OdDbObjectPtr (*newFieldDictionary)() = nullptr;
  // Removes the entry holding `id` from an open dictionary.
  void (*removeDictionaryEntry)(OdDbObject* dictionary, const OdDbObjectId& id) = nullptr;
  // Whether the object is a field; a field's own list of child fields.
  bool (*isField)(const OdDbObject* object) = nullptr;
  void (*appendChildField)(OdDbObject* field, const OdDbObjectId& childId) = nullptr;
  bool (*removeChildField)(OdDbObject* field, const OdDbObjectId& childId) = nullptr;
};

OdDbFieldHooks& odDbFieldHooks();
