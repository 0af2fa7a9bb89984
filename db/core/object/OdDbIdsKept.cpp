/*
 * Files ids by stub and answers from the stubs only where these settle the matter.
 */
#include "db/core/object/OdDbIdsKept.h"

void OdDbIdStubs::note(const OdDbObjectId& id) {
  if (id.isNull()) {
    hasNull_ = true;
    return;
  }
  // The first non-null id fixes the database the others are held against.
  if (stubs_.empty())
    database_ = id.databaseOfStub();
  else if (id.databaseOfStub() != database_)
    mixed_ = true;
  stubs_.insert(id.stub());
}

bool OdDbIdStubs::noted(const OdDbObjectId& id, bool& told) const {
  told = true;
  if (id.isNull()) return hasNull_;
  if (mixed_ || (!stubs_.empty() && id.databaseOfStub() != database_)) {
    told = false;
    return false;
  }
  return stubs_.count(id.stub()) != 0;
}
