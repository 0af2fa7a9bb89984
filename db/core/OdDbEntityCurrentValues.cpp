// The current entity values of a database. The header keeps only some of them so far; the others
// read as the defaults of a new drawing, which is what a header without them stands for.
#include "db/core/OdDbEntityCurrentValues.h"

#include "db/core/OdDbDatabase.h"

OdDbEntityCurrentValues odDbEntityCurrentValues(const OdDbDatabase* database) {
  OdDbEntityCurrentValues values;
  if (!database) return values;
  values.layer = database->getCLAYER();
  values.linetype = database->getCELTYPE();
  return values;
}
