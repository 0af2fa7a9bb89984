// A view record's sun: attached to a record in a drawing, owned by it; refused outside one.
#include <gtest/gtest.h>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbSun.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class ViewSun : public DbNewDatabaseTest {};

TEST_F(ViewSun, ASunAttachedToARecordIsOwnedByIt) {
  OdDbObjectPtr table = m_db->idOfViewportTable().openObject(OdDb::kForRead);
  const OdDbObjectId activeId = OdDbViewportTable::cast(table.get())->activeRecordId();
  ASSERT_FALSE(activeId.isNull());
  OdDbViewportTableRecordPtr active =
      OdDbViewportTableRecord::cast(activeId.openObject(OdDb::kForWrite).get());
  OdDbSunPtr sun = OdDbSun::createObject();
  const OdDbObjectId sunId = active->attachSunObject(sun.get());
  EXPECT_FALSE(sunId.isNull());
  EXPECT_EQ(active->sunObjectId(), sunId);
  EXPECT_EQ(sun->owningObjectId(), activeId);

  OdDbViewportTableRecordPtr loose = OdDbViewportTableRecord::createObject();
  OdDbSunPtr other = OdDbSun::createObject();
  try {
    loose->attachSunObject(other.get());
    ADD_FAILURE() << "a record outside a drawing took a sun";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNoDatabase);
  }
  EXPECT_TRUE(loose->sunObjectId().isNull());
}

}  // namespace
