// What the zoom to extents measures when an entity reaches beyond any drawing: the shown
// entities one by one, a layer's state leaving out the same in model space and on a sheet.
#include <string>
#include "DbGraphicsTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "platform/ge/OdGeBoundBlock3d.h"

namespace {

class FarEntityZoomLayersTest : public DbGraphicsTest {};

enum class LayerState { kFrozen, kOff, kFrozenInTheSheetsViewport };

// Each space holds a 10-unit line, a 40-unit line on the layer "HIDDEN" and a line out to
// 1e308 (on "HIDDEN" or on "0"), the sheet with its own viewport first. Measured with the far
// line left out, the space reaches x 40 when it takes in "HIDDEN", x 10 when it does not: a
// frozen layer is left out in both spaces, one that is only off is measured in both (as the
// space's own measure takes it), and one frozen in the sheet's viewport is left out of the
// sheet alone.
TEST_F(FarEntityZoomLayersTest, ALayerLeavesTheSameOutOfModelSpaceAndOfASheet) {
  const struct {
    const char* name;
    LayerState state;
    double modelReach, sheetReach;
  } cases[] = {
      {"frozen", LayerState::kFrozen, 10, 10},
      {"off", LayerState::kOff, 40, 40},
      {"frozen in the sheet's viewport", LayerState::kFrozenInTheSheetsViewport, 40, 10},
  };
  for (const auto& c : cases) {
    for (const bool farOnHidden : {false, true}) {
      for (const bool sheet : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (farOnHidden ? ", far line on it" : ", far line on 0") +
                     (sheet ? ", sheet" : ", model space"));
        OdDbDatabasePtr db = newDatabase();
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(u"HIDDEN");
        layer->setIsFrozen(c.state == LayerState::kFrozen);
        layer->setIsOff(c.state == LayerState::kOff);
        const OdDbObjectId hidden =
            OdDbSymbolTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
        layer.release();
        const OdDbObjectId spaceId = sheet ? db->idOfPaperSpaceBlock() : db->idOfModelSpaceBlock();
        OdDbBlockTableRecordPtr space = spaceId.openObject(OdDb::kForWrite);
        OdDbObjectId sheetViewportId;
        if (sheet) {
          OdDbViewportPtr viewport = OdDbViewport::createObject();
          viewport->setCenterPoint(OdGePoint3d(5, 5, 0));
          viewport->setWidth(10);
          viewport->setHeight(10);
          viewport->setViewHeight(10);
          sheetViewportId = space->appendOdDbEntity(viewport.get());
          if (c.state == LayerState::kFrozenInTheSheetsViewport)
            viewport->freezeLayersInViewport({hidden});
        }
        const auto addLine = [&](OdGePoint3d from, OdGePoint3d to, const OdDbObjectId& on) {
          OdDbLinePtr line = OdDbLine::createObject();
          line->setStartPointValue(from);
          line->setEndPointValue(to);
          space->appendOdDbEntity(line.get());
          if (!on.isNull()) line->setLayer(on);
        };
        addLine({0, 0, 0}, {10, 5, 0}, OdDbObjectId());
        addLine({0, 0, 0}, {40, 0, 0}, hidden);
        addLine({5, 3, 0}, {1e308, 3, 0}, farOnHidden ? hidden : OdDbObjectId());
        space.release();

        OdGeExtents3d measured;
        if (sheet) {
          OdDbViewportPtr viewport = sheetViewportId.openObject();
          ASSERT_TRUE(viewport->isOverallViewport());
          OdGeBoundBlock3d block;
          ASSERT_TRUE(odDbViewportEntityViewPE()->plotExtents(viewport.get(), block, false, false));
          measured = block.extents();
        } else {
          const OdDbObjectId active =
              OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
          OdDbObjectPtr record = active.openObject();
          ASSERT_TRUE(odDbViewportRecordViewPE()->viewportObjectExtents(record.get(), measured, 0));
        }
        EXPECT_DOUBLE_EQ(measured.maxPoint().x, sheet ? c.sheetReach : c.modelReach);
        EXPECT_DOUBLE_EQ(measured.maxPoint().y, 5);
      }
    }
  }
}

}  // namespace
