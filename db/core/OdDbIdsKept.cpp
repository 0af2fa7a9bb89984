/*
 * Tests whether an id is in the kept list, asking short lists directly and longer ones through a
 * set of stubs that noteNew extends with the entries added since the last call.
 */
#include "db/core/OdDbIdsKept.h"

bool OdDbIdsKept::contains(const OdDbObjectId& id) {
  if (kept_.size() <= kSearchedUpTo) return kept_.contains(id);
  noteNew();
  if (id.isNull()) return keepsNull_;
  // The set speaks for one database only; other cases go back to the list.
  if (mixed_ || id.databaseOfStub() != database_) return kept_.contains(id);
  return stubs_.count(id.stub()) != 0;
}

void OdDbIdsKept::noteNew() {
  for (; noted_ < kept_.size(); ++noted_) {
    const OdDbObjectId& id = kept_[noted_];
    if (id.isNull()) {
      keepsNull_ = true;
      continue;
    }
    if (stubs_.empty())
      database_ = id.databaseOfStub();
    else if (id.databaseOfStub() != database_)
      mixed_ = true;
    stubs_.insert(id.stub());
  }
}
