// The explode sink: a block reference's graphics become entities placed by its insertion, a
// circle that the insertion stretches becomes an ellipse, and what draws nothing explodes into
// nothing.
#include "BlockRefTestSupport.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGeScale3d.h"

TEST_F(BlockRefTest, ExplodeSinkPlacesTheBlocksGraphics) {
  const OdDbObjectId block = addBlock("PARTS");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(OdGePoint3d(2, 0, 0));
    circle->setRadiusValue(1);
    circle->setColorIndex(3);
    OdDbObjectPtr record = block.openObject(OdDb::kForWrite);
    OdDbBlockTableRecord::cast(record.get())->appendEntity(circle.get());
  }
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setPosition(OdGePoint3d(10, 0, 0));
  ref->setScaleFactors(OdGeScale3d(2, 1, 1));

  OdRxObjectPtrArray pieces;
  ASSERT_EQ(odExplodeGeometry(ref.get(), pieces), eOk);
  ASSERT_EQ(pieces.size(), 2u);
  OdDbLinePtr line = OdDbLine::cast(pieces[0].get());
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(12, 1, 0)));
  OdDbEllipsePtr ellipse = OdDbEllipse::cast(pieces[1].get());
  ASSERT_FALSE(ellipse.isNull()) << "the stretched circle";
  EXPECT_TRUE(ellipse->centerPoint().isEqualTo(OdGePoint3d(14, 0, 0)));
  EXPECT_NEAR(ellipse->majorAxisVector().length(), 2.0, 1e-9);
  EXPECT_EQ(ellipse->colorIndex(), 3);

  // An empty block draws nothing: nothing to explode into.
  OdDbBlockReferencePtr empty = addReference(addBlock("EMPTY"));
  OdRxObjectPtrArray none;
  EXPECT_EQ(odExplodeGeometry(empty.get(), none), eCannotExplodeEntity);
  EXPECT_TRUE(none.isEmpty());
}
