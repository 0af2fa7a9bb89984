// Drawing a block reference through a recording geometry: the insertion transform with the
// base point, balanced pushes when a nested drawable throws, the placeholder of an unresolved
// external reference, and the attributes after the block.
#include <cmath>
#include "BlockRefTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/QuietFontServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {
// Stands in for the nested drawing of the geometry: notes the model transform at which each
// nested drawable arrives and can make a nested drawable fail.
class CapturingDrawer : public KxNestedDrawer {
 public:
  explicit CapturingDrawer(OdGiGeometry& geometry) : m_geometry(geometry) {}
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    transforms.push_back(m_geometry.modelToWorldMatrix());
    drawn.push_back(drawable);
    if (throwOnNested) throw OdError(eInvalidInput);
  }
  std::vector<OdGeMatrix3d> transforms;
  std::vector<const OdGiDrawable*> drawn;
  bool throwOnNested = false;

 private:
  OdGiGeometry& m_geometry;
};

int count(const KxDrawLog& log, const std::string& word) {
  return int(log.only({word}).size());
}

void makeXref(const OdDbObjectId& blockId, const char16_t* path, bool fileNotFound) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
  auto* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
  impl->setFlag(OdDbBlockTableRecordImpl::kExternalReference, true);
  block->setPathName(OdString(path));
  impl->setSecondFlag(OdDbBlockTableRecordImpl::kXrefFileNotFound, fileNotFound);
}
}  // namespace

TEST_F(BlockRefTest, BlockRefDrawMapsTheBasePointToTheInsertionPoint) {
  const OdDbObjectId block = addBlock("BASE", OdGePoint3d(5, 5, 0));
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setPosition(OdGePoint3d(0, 0, 0));
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  CapturingDrawer drawer(draw.geometry());
  draw.geometry().setNestedDrawer(&drawer);
  EXPECT_TRUE(ref->drawInWorld(&draw));

  ASSERT_EQ(drawer.transforms.size(), 1u);
  OdGePoint3d base(5, 5, 0);
  EXPECT_TRUE(base.transformBy(drawer.transforms[0]).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_EQ(count(log, "beginModelTransform"), count(log, "endModelTransform"));

  // Inserted at (10, 0, 0), turned a quarter and scaled 2: (6, 5, 0) lands at (10, 2, 0).
  ref->setPosition(OdGePoint3d(10, 0, 0));
  ref->setRotation(M_PI / 2);
  ref->setScaleFactors(OdGeScale3d(2, 2, 2));
  drawer.transforms.clear();
  ref->drawInWorld(&draw);
  OdGePoint3d point(6, 5, 0);
  EXPECT_TRUE(point.transformBy(drawer.transforms.at(0)).isEqualTo(OdGePoint3d(10, 2, 0)));
}

TEST_F(BlockRefTest, BlockRefDrawPopsWhatItPushedWhenANestedEntityThrows) {
  const OdDbObjectId block = addBlock("FAILS");
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setPosition(OdGePoint3d(3, 4, 0));
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  CapturingDrawer drawer(draw.geometry());
  drawer.throwOnNested = true;
  draw.geometry().setNestedDrawer(&drawer);
  EXPECT_THROW(ref->drawInWorld(&draw), OdError);
  EXPECT_EQ(count(log, "beginModelTransform"), 1);
  EXPECT_EQ(count(log, "endModelTransform"), 1);
  EXPECT_TRUE(draw.geometry().modelToWorldMatrix().isIdentity());

  // The next draw starts from a clean stack.
  drawer.throwOnNested = false;
  drawer.transforms.clear();
  ref->drawInWorld(&draw);
  EXPECT_TRUE(drawer.transforms.at(0).isEqualTo(ref->blockTransform()));
}

TEST_F(BlockRefTest, BlockRefUnresolvedXrefDrawsItsPathOnly) {
  const OdDbObjectId block = addBlock("XR");
  makeXref(block, u"plans/site.dwg", true);
  OdDbBlockReferencePtr ref = addReference(block);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_EQ(ref->applyTraits(&draw.traits()) & 0x2004u, 0x2004u);
  EXPECT_TRUE(ref->drawInWorld(&draw));
  EXPECT_EQ(log.only({"drawText", "drawNested"}),
            (std::vector<std::string>{"drawText (0,0,0) \"Xref plans/site.dwg\" cooked 1"}));

  // Explode and other kinds of drawing show nothing for it.
  log.lines.clear();
  draw.setRegenType(kOdGiForExplode);
  ref->drawInWorld(&draw);
  EXPECT_TRUE(log.only({"drawText", "drawNested"}).empty());
  EXPECT_EQ(count(log, "beginModelTransform"), count(log, "endModelTransform"));
}

// Text services whose every character is a cell as wide as the text is high.
class CellTextServices : public KxQuietFontServices {
 public:
  void measureTextBox(OdGiContext&, const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32, OdGePoint3d& low, OdGePoint3d& high, OdGePoint3d*) override {
    const OdInt32 count = length < 0 ? OdInt32(OdString(text).getLength()) : length;
    low = OdGePoint3d::kOrigin;
    high = OdGePoint3d(count * style.textSize(), style.textSize(), 0.0);
  }
};

TEST_F(BlockRefTest, BlockRefUnresolvedXrefIsMeasuredByItsPlaceholder) {
  // A picture framed to the drawing's extents must show where the missing drawing would be.
  OdStaticRxObject<CellTextServices> fonts;
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  struct Unregister {
    ~Unregister() { odrxRemoveService(OdString(u"OdDbFontServices")); }
  } unregister;
  const OdDbObjectId block = addBlock("GONE");
  makeXref(block, u"nothere.dwg", true);
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setPosition(OdGePoint3d(20, 0, 0));
  OdGeExtents3d extents;
  ASSERT_EQ(ref->geometricExtents(extents), eOk);
  EXPECT_NEAR(extents.minPoint().x, 20.0, 0.5);
  EXPECT_GT(extents.maxPoint().x, 25.0);  // "Xref nothere.dwg", one unit high
  EXPECT_NEAR(extents.minPoint().y, 0.0, 0.5);
  EXPECT_NEAR(extents.maxPoint().y, 1.0, 0.5);
}

// A picture does not frame what it does not show: an attribute on a frozen layer is left out
// of its reference's extents, one on layer "0" draws on the reference's layer and counts.
// Extents asked outside a picture take every attribute in.
TEST_F(BlockRefTest, BlockRefPictureLeavesAttributesOnFrozenLayersOutOfExtents) {
  OdStaticRxObject<CellTextServices> fonts;
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  struct Unregister {
    ~Unregister() { odrxRemoveService(OdString(u"OdDbFontServices")); }
  } unregister;
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(u"HIDDEN"));
  layer->setIsFrozen(true);
  const OdDbObjectId frozen =
      OdDbSymbolTable::cast(m_db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
  const OdDbObjectId block = addBlock("TITLE");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
  OdDbBlockReferencePtr ref = addReference(block);
  auto attach = [&](const OdGePoint3d& at, const OdDbObjectId& layerId) {
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->storeTag(u"T");
    attribute->storeTextString(u"value");
    attribute->storeHeight(1.0);
    attribute->storePosition(at);
    ref->appendAttribute(attribute.get());
    attribute->setLayer(layerId);
  };
  attach(OdGePoint3d(1000, 1000, 0), frozen);
  attach(OdGePoint3d(-50, 0, 0), m_db->idOfLayerZero());
  OdGeExtents3d extents;
  ASSERT_EQ(ref->geometricExtents(extents), eOk);
  EXPECT_GT(extents.maxPoint().x, 1000.0);
  OdDbPictureMemo memo(m_db.get());
  ASSERT_EQ(ref->geometricExtents(extents), eOk);
  EXPECT_NEAR(extents.minPoint().x, -50.0, 1e-9);
  EXPECT_NEAR(extents.maxPoint().x, 10.0, 1e-9);
  EXPECT_NEAR(extents.maxPoint().y, 10.0, 1e-9);
}

TEST_F(BlockRefTest, BlockRefDrawsAttributesAfterTheBlockWithoutItsTransform) {
  const OdDbObjectId block = addBlock("TAGGED");
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setPosition(OdGePoint3d(7, 0, 0));
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  ref->appendAttribute(attribute.get());
  attribute.release();
  EXPECT_THROW(ref->appendAttribute(OdDbBlockReference::createObject().get()), OdError);

  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  CapturingDrawer drawer(draw.geometry());
  draw.geometry().setNestedDrawer(&drawer);
  ref->drawInWorld(&draw);
  EXPECT_EQ(log.only({"beginModelTransform", "endModelTransform", "drawNested"}),
            (std::vector<std::string>{"beginModelTransform", "drawNested begin", "drawNested end", "endModelTransform",
                                      "beginModelTransform", "drawNested begin", "drawNested end",
                                      "endModelTransform"}));
  ASSERT_EQ(drawer.transforms.size(), 2u);
  EXPECT_TRUE(drawer.transforms[1].isIdentity());

  // The explode sink takes the block only.
  log.lines.clear();
  draw.setRegenType(kOdGiForExplode);
  ref->drawInWorld(&draw);
  EXPECT_EQ(count(log, "drawNested"), 2);  // begin and end of the block alone
}

TEST_F(BlockRefTest, BlockRefAnnotativeBlockIsDrawnPerViewportBelowExtents) {
  const OdDbObjectId block = addBlock("ANNO");
  {
    OdDbObjectPtr record = block.openObject(OdDb::kForWrite);
    odSetAnnotativeXData(record.get(), OdString(u"AcadAnnotative"));
  }
  OdDbBlockReferencePtr ref = addReference(block);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_FALSE(ref->drawInWorld(&draw));
  EXPECT_TRUE(log.only({"drawNested"}).empty());
  draw.setRegenType(kOdGiForExtents);
  EXPECT_TRUE(ref->drawInWorld(&draw));
  EXPECT_EQ(count(log, "drawNested"), 2);
}
