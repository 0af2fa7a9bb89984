// A database-link record ("OBJECT_PTR") is read as the object it is and written back with its
// common fields (here its extended data), not dropped as an unknown class.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdResBuf.h"

using namespace dxfread;

TEST_F(DxfReadTest, ALinkRecordKeepsItsCommonFieldsThroughARoundTrip) {
  Groups groups = smallDrawing();
  const auto dictionary =
      std::find(groups.begin(), groups.end(), std::pair<int, std::string>{350, "D"});
  ASSERT_NE(dictionary, groups.end());
  groups.insert(dictionary + 1, {{3, "LINK"}, {350, "E0"}});
  const Groups record = {{0, "OBJECT_PTR"}, {5, "E0"}, {330, "C"}, {1001, "ACAD"}, {1000, "row 7"}};
  groups.insert(groups.end() - 2, record.begin(), record.end());
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    kxdump::ReadResult r =
        read(pass == 0 ? dxfText(groups) : kxdump::writeDxf(read(dxfText(groups)).db.get()));
    ASSERT_TRUE(r.db) << r.normalError;
    OdDbObjectPtr link = r.db->getOdDbObjectId(0xE0).openObject();
    ASSERT_FALSE(link.isNull());
    EXPECT_EQ(link->isA()->name().toUtf8(), "CAseDLPNTableRecord");
    OdResBufPtr xdata = link->xdataForApplication(OdString(u"ACAD"));
    ASSERT_FALSE(xdata.isNull());
    ASSERT_NE(xdata->next(), nullptr);
    EXPECT_EQ(xdata->next()->getString().toUtf8(), "row 7");
  }
}
