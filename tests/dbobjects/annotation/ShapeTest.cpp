// Shapes: one glyph of a shape-file style, handed to the geometry placed like a character, and
// their file fields.
#include <cmath>
#include <utility>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbShape.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/QuietFontServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The arguments of one drawShape call. The style is held by value, so it can be examined after the
// drawing that passed it has ended.
struct ShapeCall {
  OdGePoint3d position;
  OdGeVector3d normal, direction;
  int number = 0;
  OdGiTextStyle style;
};

// Takes the place of the base's drawShape and keeps the arguments themselves, which the tests
// compare as numbers rather than as log text. The style is dereferenced, so a shape has to pass
// one.
class ShapeGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                 const OdGeVector3d& direction, int number, const OdGiTextStyle* style) override {
    calls.push_back(ShapeCall{position, normal, direction, number, *style});
  }
  std::vector<ShapeCall> calls;
};

class ShapeDraw : public KxRecordingDrawT<OdGiWorldDraw, ShapeGeometry> {
 public:
  ShapeDraw(KxDrawLog& log, KxRecordingTraits& traits) : KxRecordingDrawT(log, traits) {}
  // The interface hands out a mutable geometry from a const method, hence the cast; the calls
  // gather in this object's own m_geometry, which draw() reads afterwards.
  OdGiWorldGeometry& worldGeometry() const override {
    return const_cast<ShapeGeometry&>(m_geometry);
  }
  void drawNestedDrawable(const OdGiDrawable*) override {}
};

// Font services whose only shape font is "es.shx", holding shapes 130 "TRACK1" and 135 "ZIGZAG".
class ShapeNameServices : public KxQuietFontServices {
 public:
  OdString shapeNameByNumber(const OdGiTextStyle& style, OdRxObject*, OdUInt16 number) override {
    // A style of another font gets an empty name, and a number of 0 in the reverse lookup, which
    // is how a search through the text styles learns to go on to the next one.
    if (!isOurs(style)) return OdString();
    return number == 130 ? OdString(u"TRACK1") : number == 135 ? OdString(u"ZIGZAG") : OdString();
  }
  OdUInt16 shapeNumberByName(const OdGiTextStyle& style, OdRxObject*,
                             const OdString& name) override {
    if (!isOurs(style)) return 0;
    return name.iCompare(u"track1") == 0 ? 130 : name.iCompare(u"zigzag") == 0 ? 135 : 0;
  }

 private:
  // Both conditions count: a style that is not flagged as a shape file is refused even if its font
  // file has the right name.
  static bool isOurs(const OdGiTextStyle& style) {
    return style.isShape() && style.fontFileName().iCompare(u"es.shx") == 0;
  }
};

class CoreShape : public AnnotationDrawingTest {
 protected:
  // Adds one shape-file style beside those the database already has. The flag is set through the
  // implementation object, and the record is complete before it enters the table; add() returns
  // the id the tests compare with.
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    OdDbTextStyleTableRecordPtr shapes = OdDbTextStyleTableRecord::createObject();
    OdDbObjectImpl* impl = OdDbObjectImpl::getImpl(shapes.get());
    static_cast<OdDbTextStyleTableRecordImpl*>(impl)->setFlags(
        OdDbTextStyleTableRecordImpl::kShapeFile);
    shapes->setFileName(u"es.shx");
    OdDbSymbolTablePtr styles =
        OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
    m_shapeStyle = styles->add(shapes.get());
  }
  // Gives a complete shape in model space: style, number 130 and size 2. Tests that want an
  // incomplete one take a part away again, and those that read fields back first reset what the
  // reading has to supply.
  OdDbShapePtr addShape() {
    OdDbShapePtr shape = OdDbShape::createObject();
    shape->applyDatabaseCurrentProperties(m_db.get());
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(shape.get());
    shape->setStyleId(m_shapeStyle);
    shape->setShapeNumber(130);
    shape->setSize(2.0);
    return shape;
  }
  // drawInWorld must return true even when the shape draws nothing, so the absence of a shape
  // shows in the empty list alone. The calls are returned as a copy because the draw object ends
  // here.
  std::vector<ShapeCall> draw(const OdDbShape* shape) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    ShapeDraw worldDraw(log, traits);
    EXPECT_TRUE(shape->drawInWorld(&worldDraw));
    return worldDraw.geometry().calls;
  }

  OdDbObjectId m_shapeStyle;
};

TEST_F(CoreShape, AShapeIsDrawnThroughItsShapeFileStyle) {
  OdDbShapePtr shape = addShape();
  shape->setWidthFactor(-2.0);
  shape->setOblique(0.25);
  shape->setNormal(OdGeVector3d(0, 0, -1));
  shape->setPosition(OdGePoint3d(1, 2, 3));
  shape->setRotation(OdaPI / 6);
  const std::vector<ShapeCall> calls = draw(shape.get());
  ASSERT_EQ(calls.size(), 1u);
  const ShapeCall& call = calls[0];
  EXPECT_EQ(call.number, 130);
  // The position arrives in world coordinates. In the plane system of the normal (0,0,-1) the same
  // point would be (-1,2,-3), so a missing conversion shows in x and z.
  EXPECT_NEAR(call.position.x, 1.0, 1e-12);
  EXPECT_NEAR(call.position.y, 2.0, 1e-12);
  EXPECT_NEAR(call.position.z, 3.0, 1e-12);
  EXPECT_EQ(call.normal, OdGeVector3d(0, 0, -1));
  // Seen from below, 30 degrees in the plane run to the world's -X side.
  EXPECT_NEAR(call.direction.x, -std::cos(OdaPI / 6), 1e-12);
  EXPECT_NEAR(call.direction.y, std::sin(OdaPI / 6), 1e-12);
  EXPECT_TRUE(call.style.isShape());
  EXPECT_TRUE(call.style.isBackward());  // a negative width mirrors
  // The width factor -2 is split in two: its size becomes the x scale 2, its sign the backward
  // flag checked above.
  EXPECT_EQ(call.style.xScale(), 2.0);
  EXPECT_EQ(call.style.textSize(), 2.0);
  EXPECT_EQ(call.style.fontFileName(), OdString(u"es.shx"));

  // A style that is no shape file, or none at all, draws nothing.
  shape->setStyleId(m_db->idOfStandardTextStyle());
  // The number is still 130 here; the style alone decides that nothing is drawn.
  EXPECT_TRUE(draw(shape.get()).empty());
  shape->setStyleId(OdDbObjectId());
  EXPECT_TRUE(draw(shape.get()).empty());
}

TEST_F(CoreShape, FieldsRoundTripThroughDwgAndDxf) {
  OdDbShapePtr shape = addShape();
  shape->setRotation(0.5);
  shape->setWidthFactor(0.75);
  shape->setThickness(1.5);
  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, m_db.get());
  shape->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbShapePtr copy = addShape();
  // addShape() already gave the copy number 130, so it is reset to 0; the 130 expected below can
  // then come only from the filer.
  copy->setShapeNumber(0);
  ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(copy->shapeNumber(), 130);
  EXPECT_EQ(copy->styleId(), m_shapeStyle);
  EXPECT_EQ(copy->rotation(), 0.5);
  EXPECT_EQ(copy->widthFactor(), 0.75);
  EXPECT_EQ(copy->thickness(), 1.5);

  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  shape->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbShapePtr back = addShape();
  back->setShapeNumber(0);
  ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(back->shapeNumber(), 130);
  // The angle is compared with a tolerance because DXF keeps angles in degrees, and the conversion
  // there and back may change the last digits. The binary fields above return it exactly.
  EXPECT_NEAR(back->rotation(), 0.5, 1e-12);
  EXPECT_EQ(back->size(), 2.0);
}

TEST_F(CoreShape, ScalingAndTurningFollowTheMatrix) {
  OdDbShapePtr shape = addShape();
  shape->setPosition(OdGePoint3d(1, 0, 0));
  OdGeMatrix3d xform;
  xform.setToRotation(OdaPI / 2, OdGeVector3d::kZAxis);
  // The right-hand matrix acts first: (1,0,0) is scaled to (3,0,0) and then turned to (0,3,0). The
  // size grows from 2 to 6, while the width factor, being a ratio, stays 1 under a uniform
  // scaling.
  xform = xform * OdGeMatrix3d().setToScaling(3.0);
  ASSERT_EQ(shape->transformBy(xform), eOk);
  EXPECT_NEAR(shape->size(), 6.0, 1e-12);
  EXPECT_NEAR(shape->rotation(), OdaPI / 2, 1e-12);
  EXPECT_NEAR(shape->widthFactor(), 1.0, 1e-12);
  EXPECT_NEAR(shape->oblique(), 0.0, 1e-12);
  EXPECT_NEAR(shape->position().y, 3.0, 1e-12);
}

}  // namespace

TEST_F(CoreShape, NamesResolveThroughTheShapeFontOfSomeTextStyle) {
  OdStaticRxObject<ShapeNameServices> fonts;
  // The service is registered by address and lives on this function's stack, so it is removed at
  // the end of the test, before the object goes.
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  OdDbShapePtr shape = addShape();
  EXPECT_EQ(shape->shapeName(), OdString(u"TRACK1"));

  // A file gives the name; a shape without style finds the style that knows it (the Standard
  // style comes first in the table and does not).
  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  shape->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbShapePtr back = addShape();
  // Without style and number the reader has nothing but the name in the record to find both.
  back->setStyleId(OdDbObjectId());
  back->setShapeNumber(0);
  ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(back->shapeNumber(), 130);
  EXPECT_EQ(back->styleId(), m_shapeStyle);
  // A name that resolves is not reported; the count of one warning further down relies on this.
  EXPECT_TRUE(m_host.warnings.empty());

  EXPECT_EQ(back->setShapeName(u"zigzag"), eOk);
  EXPECT_EQ(back->shapeNumber(), 135);
  // The name comes back as it was given, "zigzag", not as the font spells it, although the lookup
  // ignored case.
  EXPECT_EQ(back->shapeName(), OdString(u"zigzag"));
  // An unknown name returns an error and sets the number to 0, but the shape keeps the name: the
  // record written next still carries NOSUCH, as the warning shows.
  EXPECT_EQ(back->setShapeName(u"NOSUCH"), eRecordNotInTable);
  EXPECT_EQ(back->shapeNumber(), 0);

  // A name no style knows is reported with the name and leaves the number 0.
  OdDbMemoryDxfFilerPtr unknown =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  back->writeDxfFields(unknown.get());
  unknown->rewind();
  OdDbShapePtr lost = addShape();
  // Reading succeeds although the name is unknown, so one shape that cannot be resolved does not
  // stop the reading of a file. The 130 from addShape() must give way to 0.
  ASSERT_EQ(lost->readDxfFields(unknown.get()), eOk);
  EXPECT_EQ(lost->shapeNumber(), 0);
  ASSERT_EQ(m_host.warnings.size(), 1u);
  EXPECT_EQ(m_host.warnings[0], "Can't resolve Shape name \"NOSUCH\"");
  odrxRemoveService(OdString(u"OdDbFontServices"));
}

// R1.x and the old binary formats keep a shape's number, not its name; their readers hand it
// on as group 70 of an R12 record, which finds the style whose shape file knows it.
TEST_F(CoreShape, AnR12RecordsNumberFindsItsStyleAndName) {
  OdStaticRxObject<ShapeNameServices> fonts;
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  // 135 is known to the shape font of the fixture's style, 99 to no style at all. Both numbers
  // have to survive the reading.
  for (const auto& [number, found] : {std::pair{135, true}, std::pair{99, false}}) {
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
    filer->wrDouble(10, 6.0);
    filer->wrDouble(20, 6.0);
    filer->wrDouble(40, 1.0);
    filer->wrInt16(70, OdInt16(number));
    // Group 50 is in degrees, so 30 becomes pi/6 in the shape.
    filer->wrDouble(50, 30.0);
    filer->rewind();
    OdDbShapePtr shape = addShape();
    shape->setStyleId(OdDbObjectId());
    shape->setShapeNumber(0);
    ASSERT_EQ(shape->readDxfR12Fields(filer.get()), eOk);
    EXPECT_EQ(shape->shapeNumber(), number);
    EXPECT_NEAR(shape->rotation(), OdaPI / 6, 1e-12);
    if (found) {
      EXPECT_EQ(shape->styleId(), m_shapeStyle);
      // The record held no name, so this one comes from the font and has its spelling.
      EXPECT_EQ(shape->shapeName(), OdString(u"ZIGZAG"));
    } else {
      // No shape file knows it: left unstyled, as a shape whose file is missing.
      EXPECT_TRUE(shape->styleId().isNull());
    }
  }
  odrxRemoveService(OdString(u"OdDbFontServices"));
}

namespace {
// Keeps the reported lines for comparison. The using declaration brings back the overloads of
// printError that the override would otherwise hide. Nothing is counted here, so the error counts
// checked below do not come from this method.
class CollectingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString& value, const OdString& validation,
                  const OdString& fix) override {
    lines.push_back(value.toUtf8() + "|" + validation.toUtf8() + "|" + fix.toUtf8());
  }
  std::vector<std::string> lines;
};

TEST_F(CoreShape, AuditReportsAShapeWithoutStyleOrNumberAndErasesItWhenFixing) {
  // Missing style and missing number are found independently, so a shape lacking both gives two
  // lines and two errors, both counted as fixed by the one erasing. The line ends in "Removed"
  // even when nothing is being fixed.
  struct Case {
    bool style, number, fix;
    std::vector<std::string> lines;
  };
  const std::string noStyle = "Shape Style (font file) is not set|Invalid|Removed";
  const std::string noNumber = "Shape number is not set|Invalid|Removed";
  const Case cases[] = {{true, true, true, {}},
                        {false, true, false, {noStyle}},
                        {true, false, true, {noNumber}},
                        {false, false, true, {noStyle, noNumber}}};
  for (const Case& c : cases) {
    OdDbShapePtr shape = addShape();
    if (!c.style) shape->setStyleId(OdDbObjectId());
    if (!c.number) shape->setShapeNumber(0);
    CollectingAudit audit;
    audit.setFixErrors(c.fix);
    const OdDbObjectId id = shape->selfId();
    shape->auditObject(&audit);
    EXPECT_EQ(audit.lines, c.lines);
    EXPECT_EQ(audit.numErrors(), int(c.lines.size()));
    EXPECT_EQ(audit.errorsFixed(), c.fix ? int(c.lines.size()) : 0);
    // An erased object opens as null. The shape must be gone exactly when fixing was asked for and
    // there was something to report; a sound shape survives a fixing audit.
    EXPECT_EQ(id.openObject(OdDb::kForRead).isNull(), c.fix && !c.lines.empty());
  }
}

TEST_F(CoreShape, ASaveLeavesOutAShapeWithoutAName) {
  OdStaticRxObject<ShapeNameServices> fonts;
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  // Each write gets a fresh filer. The temporary pointer lives to the end of the full expression,
  // so the filer outlasts the call it is passed to.
  auto filer = [&](OdDb::FilerType type) {
    return OdDbMemoryDwgFiler::createObject(type, OdDb::kDHL_CURRENT, m_db.get());
  };
  OdDbShapePtr named = addShape();
  EXPECT_TRUE(named->writeToDwgFiler(filer(OdDb::kFileFiler).get()));

  OdDbShapePtr nameless = addShape();
  nameless->setShapeNumber(99);  // the shape font has no such shape
  EXPECT_FALSE(nameless->writeToDwgFiler(filer(OdDb::kFileFiler).get()));
  // The same nameless shape is accepted by a bag filer: a missing name matters when saving to a
  // file, not here. No warning is added either.
  EXPECT_TRUE(nameless->writeToDwgFiler(filer(OdDb::kBagFiler).get()));
  nameless->setStyleId(OdDbObjectId());
  // A missing style is refused even by the copy filer.
  EXPECT_FALSE(nameless->writeToDwgFiler(filer(OdDb::kCopyFiler).get()));
  const std::vector<std::string> expected = {"Can't get Shape name without \"es.shx\"",
                                             "Shape Style (font file) is not set"};
  // One warning for each of the two refusals, in their order; the first names the font file that
  // lacks the shape, the second has no style to take a file from.
  EXPECT_EQ(m_host.warnings, expected);
  odrxRemoveService(OdString(u"OdDbFontServices"));
}
}  // namespace
