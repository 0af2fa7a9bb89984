// The item store of a symbol table: one item per record (its name and id) and an index that
// orders the items by name, caselessly ("Abb" < "ABC" < "abd"), sorted lazily on lookup.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdBaseDictionaryImpl.h"
#include "platform/kernel/OdString.h"

struct OdSymbolTableItem {
  OdString name;
  OdDbObjectId id;
  const OdString& getKey() const { return name; }
};

using OdSymbolTableItemStore = OdBaseDictionaryImpl<OdString, OdDbObjectId, lessnocase<OdString>, OdSymbolTableItem>;
