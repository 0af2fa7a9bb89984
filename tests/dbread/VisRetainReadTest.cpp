// Layers that depend on an external reference are kept by a read only while the drawing's
// VISRETAIN is on.
#include <algorithm>
#include "DxfReadTestSupport.h"

using namespace dxfread;

namespace {
// Both places are found by value with no check that they exist, so smallDrawing must hold a HEADER
// section. The layer goes before the first ENDTAB of all, which is the LAYER table's only while
// that table comes first.
Groups drawingWithDependentLayer(const char* visRetain) {
  Groups groups = smallDrawing();
  auto header = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("HEADER")));
  groups.insert(header + 1, {{9, "$VISRETAIN"}, {70, visRetain}});
  // Searched for only now, because the insertion above leaves older iterators into the groups
  // invalid.
  auto endTab = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("ENDTAB")));
  groups.insert(endTab, {{0, "LAYER"},
                         {5, "15"},
                         {330, "2"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbLayerTableRecord"},
                         {2, "SITE|Trees"},
                         {70, "48"},
                         {62, "3"},
                         {6, "Continuous"}});
  return groups;
}
}  // namespace

using VisRetainRead = DxfReadTest;

TEST_F(VisRetainRead, DependentLayersFollowTheDrawingsSetting) {
  // The two readings differ in the one header value alone. A recovered read is ruled out first, so
  // the names come from the normal read.
  kxdump::ReadResult kept = read(dxfText(drawingWithDependentLayer("1")));
  ASSERT_FALSE(kept.recovered) << kept.normalError;
  EXPECT_EQ(kxdump::tableRecordNames(kept.db.get(), "LAYER"),
            (std::vector<std::string>{"0", "Walls", "SITE|Trees"}));

  kxdump::ReadResult dropped = read(dxfText(drawingWithDependentLayer("0")));
  ASSERT_FALSE(dropped.recovered) << dropped.normalError;
  EXPECT_EQ(kxdump::tableRecordNames(dropped.db.get(), "LAYER"),
            (std::vector<std::string>{"0", "Walls"}));
}
