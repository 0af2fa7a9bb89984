// What a read must leave behind for every object it made: closed, neither new nor modified, and
// no reference but the database's. Shared by the DWG and DXF read-close tests.
#pragma once

#include <gtest/gtest.h>
#include <set>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbResidentObject.h"

namespace readclose {

// The handles of the objects of the database that are in memory, each checked to be closed and
// unchanged.
inline std::set<OdUInt64> checkEveryObjectClosedAndUnchanged(OdDbDatabase* db) {
  std::set<OdUInt64> resident;
  for (OdUInt64 handle = 1; handle < db->handseed(); ++handle) {
    const OdDbObjectId id = db->getOdDbObjectId(handle);
    const OdDbObject* object = id.isNull() ? nullptr : odDbResidentObject(id.stub());
    if (!object) continue;
    resident.insert(handle);
    SCOPED_TRACE(handle);
    EXPECT_EQ(object->currentOpenMode(), -1);
    EXPECT_FALSE(object->isNewObject());
    EXPECT_FALSE(object->isModified());
    // A reference left behind would keep the object alive with the database.
    EXPECT_EQ(object->numRefs(), 1);
  }
  return resident;
}

}  // namespace readclose
