// A single W2D stream imported into a database: the entities each opcode family becomes, their
// properties, and the mapping of logical coordinates onto the paper.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include "DwfImportTestSupport.h"
#include "W2dFixture.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbHyperlink.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/images/OdDbEmbeddedPicture.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGroup.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/W2dEntityWriter.h"
#include "platform/gfx/DecodedPicture.h"

using namespace TD_DWF_IMPORT;

namespace {

class W2dImportTest : public DwfImportTest {
 protected:
  int import(const W2dFixture& stream) { return importBytes(stream.bytes()); }
  // The member count of the group of that name; -1 when there is none.
  int groupMembers(const char* name) {
    OdDbDictionaryPtr groups = OdDbDictionary::cast(db->idOfGroupDictionary().openObject().get());
    OdDbObjectPtr object = groups->getAt(OdString::fromUtf8(name)).openObject();
    const OdDbGroup* group = OdDbGroup::cast(object.get()).get();
    return group ? static_cast<int>(group->memberIds().size()) : -1;
  }
};

// Fonts become text styles (one per name, weight, slant and flags, whatever the height) naming
// their TrueType face; texts take the MText codes of what a style cannot hold, and a text with
// flag 0x2000 is turned and slanted into its bounds. (Without font services here the height
// ratio is 1 and no width is measured.)
TEST_F(W2dImportTest, FontsBecomeTextStylesAndTextsTheirCodes) {
  W2dFixture w;
  w.raw("(Units 'Millimeters' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
  w.raw(
      "(Font 'Arial' (Height 12) (Charset 0) (Pitch 2) (Family 32) (Width 1536) (Oblique 2731)"
      " (Spacing 512) (Flags 22))(Text 10,10 'A')");
  w.raw("(Font 'Arial' (Height 20) (Flags 22))(Text 10,30 'B')");  // same style, other height
  w.raw("(Font 'Arial' (Height 12) (Style bold))(Text 10,50 'C')");
  // Bounds whose side leans back past the normal: read the other way round.
  w.raw(
      "(Font 'Arial' (Height 12) (Flags 8192))"
      "(Text 100,100 'D' (Bounds 100,100 200,100 300,90 200,90))");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  std::vector<OdDbMTextPtr> texts;
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
  for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(space.get())->newIterator();
       !it->done(); it->step())
    texts.push_back(OdDbMText::cast(it->entity().get()));
  ASSERT_EQ(texts.size(), 4u);
  const auto styleOf = [](const OdDbMText* text) {
    OdDbObjectPtr object = text->textStyle().openObject();
    return OdDbTextStyleTableRecordPtr(OdDbTextStyleTableRecord::cast(object.get()));
  };
  EXPECT_EQ(texts[0]->textStyle(), texts[1]->textStyle());
  EXPECT_EQ(styleOf(texts[0].get())->getName(), OdString(u"style0"));
  EXPECT_EQ(styleOf(texts[2].get())->getName(), OdString(u"style1"));
  OdString face;
  bool bold = false, italic = false;
  int charset = -1, pitchAndFamily = -1;
  styleOf(texts[0].get())->fetchTypeface(face, bold, italic, charset, pitchAndFamily);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_EQ(charset, 0);
  EXPECT_EQ(pitchAndFamily, 34);
  // Flags 22: vertical (2 is mirrored in x, 4 in y, 16 overline).
  EXPECT_FALSE(styleOf(texts[0].get())->isVertical());
  EXPECT_TRUE(styleOf(texts[0].get())->isBackwards());
  EXPECT_TRUE(styleOf(texts[0].get())->isUpsideDown());
  EXPECT_NEAR(styleOf(texts[0].get())->xScale(), 1.5, 1e-12);
  EXPECT_NEAR(styleOf(texts[0].get())->textSize(), 12.0, 1e-9);
  EXPECT_EQ(texts[0]->contents(), OdString(u"\\W1.5;\\Q15;\\T0.75;\\OA"));
  // B shares A's style, whose width and slant are A's: B says its own plain ones.
  EXPECT_EQ(texts[1]->contents(), OdString(u"\\W1;\\Q0;\\OB"));
  styleOf(texts[2].get())->fetchTypeface(face, bold, italic, charset, pitchAndFamily);
  EXPECT_TRUE(bold);
  // r = 0, the side at -5.71 degrees: t = 95.71 degrees is past 90, so the text turns by pi and
  // t moves by 180 degrees towards 0; the height is the side's distance from the baseline.
  EXPECT_NEAR(texts[3]->rotation(), OdaPI, 1e-12);
  EXPECT_EQ(texts[3]->contents(), OdString(u"\\Q-84.2894;D"));
  EXPECT_NEAR(texts[3]->textHeight(), 10.0, 1e-9);
}

// A W2D string is shown as it is: its backslashes and braces are not formatting codes (a path
// would lose "\T" to tracking, "{x}" its braces), with bounds or without.
TEST_F(W2dImportTest, TextsKeepTheirBackslashesAndBraces) {
  W2dFixture w;
  w.raw("(Font 'Arial' (Height 12))(Text 10,10 'C:\\Temp\\Plan {x}')");
  w.raw("(Font 'Arial' (Height 12) (Flags 8192))");
  w.raw("(Text 10,40 'a\\Pb' (Bounds 10,40 110,40 110,50 10,50))");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  std::vector<OdString> contents;
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
  for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(space.get())->newIterator();
       !it->done(); it->step())
    contents.push_back(OdDbMText::cast(it->entity().get())->contents());
  EXPECT_EQ(contents, (std::vector<OdString>{u"C:\\\\Temp\\\\Plan \\{x\\}", u"\\Q0;a\\\\Pb"}));
}

// Named views become paper-space view records over their mapped boxes: a flat box or an empty
// name makes none, a second view of a name changes the first record.
TEST_F(W2dImportTest, NamedViewsBecomeViewRecords) {
  W2dFixture w;
  w.raw("(Units 'Millimeters' ((10 0 0 0)(0 10 0 0)(0 0 1 0)(0 0 0 1)))");
  w.raw("(NamedView 0,0 500,400 'Detail A')(NamedView 0,0 0,400 'Flat')(NamedView 0,0 10,10 '')");
  w.raw("(NamedView 900,800 100,200 'Detail A')(NamedView 0,0 10,20 'a/b')");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbSymbolTablePtr views = OdDbSymbolTable::cast(db->idOfViewTable().openObject().get());
  EXPECT_TRUE(views->getAt(u"Flat").isNull());
  EXPECT_FALSE(views->getAt(u"a_b").isNull());
  OdDbObjectPtr object = views->getAt(u"Detail A").openObject();
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(object.get());
  ASSERT_FALSE(view.isNull());
  EXPECT_DOUBLE_EQ(view->width(), 80.0);
  EXPECT_DOUBLE_EQ(view->height(), 60.0);
  EXPECT_TRUE(view->centerPoint().isEqualTo(OdGePoint2d(50.0, 50.0)));
  EXPECT_TRUE(view->isPaperspaceView());
}

// The sheet's view fits the model view of model space, or the overall viewport of a paper
// layout (made when the layout has none, and made current), over its mapped box.
TEST_F(W2dImportTest, TheViewFitsTheModelViewOrThePaperViewport) {
  for (const bool model : {true, false}) {
    SCOPED_TRACE(model ? "model space" : "paper space");
    db = newDatabase(true, 1);
    db->setTILEMODE(model);
    W2dFixture w;
    w.raw("(Units 'Millimeters' ((10 0 0 0)(0 10 0 0)(0 0 1 0)(0 0 0 1)))");
    w.raw("L 0,0 1000,1000 (View 100,200 600,600)");
    ASSERT_EQ(import(w.end()), kDwfImportOk);
    double width = 0, height = 0;
    OdGePoint2d centre;
    if (model) {
      OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->idOfViewportTable().openObject().get());
      OdDbObjectPtr object = table->getAt(u"*Active").openObject();
      const OdDbViewportTableRecord* active = OdDbViewportTableRecord::cast(object.get()).get();
      ASSERT_NE(active, nullptr);
      width = active->width();
      height = active->height();
      centre = active->centerPoint();
    } else {
      OdDbObjectPtr layoutObject = OdDbLayoutManager::currentLayoutId(db).openObject();
      const OdDbLayout* layout = OdDbLayout::cast(layoutObject.get()).get();
      ASSERT_NE(layout, nullptr);
      ASSERT_FALSE(layout->overallViewportId().isNull());
      EXPECT_EQ(layout->currentViewportId(), layout->overallViewportId());
      OdDbObjectPtr object = layout->overallViewportId().openObject();
      const OdDbViewport* viewport = OdDbViewport::cast(object.get()).get();
      ASSERT_NE(viewport, nullptr);
      width = viewport->width();
      height = viewport->height();
      centre = OdGePoint2d(viewport->centerPoint().x, viewport->centerPoint().y);
      EXPECT_DOUBLE_EQ(viewport->viewHeight(), 40.0);
      EXPECT_TRUE(viewport->viewCenter().isEqualTo(OdGePoint2d(35.0, 40.0)));
    }
    EXPECT_DOUBLE_EQ(width, 50.0);
    EXPECT_DOUBLE_EQ(height, 40.0);
    EXPECT_TRUE(centre.isEqualTo(OdGePoint2d(35.0, 40.0)));
  }
}

// The stream's document information reaches the drawing's summary information once (the
// build pass alone writes it): six fields of their own, the others as custom entries.
TEST_F(W2dImportTest, MetadataBecomesTheSummaryInformation) {
  W2dFixture w;
  w.raw("(Author 'Ann')(Creator 'Plotter')(Title 'Bridge')(Subject 'Arch')(Keywords 'steel')");
  w.raw("(Comments 'draft')(Description 'Elevation')(Copyright 'none')");
  w.raw("(Created 1459663000 '03.04.2016')(SourceFilename 'bridge.dwg') L 0,0 10,10 ");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  const OdDbDatabaseSummaryInfo& info = db->summaryInfo();
  EXPECT_EQ(info.getAuthor(), OdString(u"Ann"));
  EXPECT_EQ(info.getLastSavedBy(), OdString(u"Plotter"));
  EXPECT_EQ(info.getTitle(), OdString(u"Bridge"));
  EXPECT_EQ(info.getSubject(), OdString(u"Arch"));
  EXPECT_EQ(info.getKeywords(), OdString(u"steel"));
  EXPECT_EQ(info.getComments(), OdString(u"draft"));
  std::vector<std::string> custom;
  for (const auto& [key, value] : info.customEntries())
    custom.push_back(key.toUtf8() + "=" + value.toUtf8());
  EXPECT_EQ(custom,
            (std::vector<std::string>{"Description=Elevation", "Copyright=none",
                                      "Creation time=03.04.2016", "Source file name=bridge.dwg"}));
}

// Every family the stream can hold, binary and ASCII, and what it becomes.
TEST_F(W2dImportTest, EveryOpcodeFamilyBecomesItsEntities) {
  W2dFixture w;
  w.raw("(Units 'Millimeters' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
  w.raw("(Layer 2 'Walls')");
  w.op(kW2dLine16).point({0, 0}, false).point({100, 0}, false);          // line
  w.points(kW2dPolyline32, {{0, 0}, {100, 0}, {100, 100}}, true);          // polyline
  w.points(kW2dPolymarker16, {{5, 5}, {6, 6}}, false);                     // two points
  w.op(kW2dCircle16).point({50, 50}, false).u16(20);                       // circle
  w.op(kW2dEllipse32).point({50, 50}, true).u32(20).u32(20).u16(0).u16(16384).u16(0);  // arc
  w.op(kW2dEllipse32).point({50, 50}, true).u32(30).u32(10).u16(0).u16(0).u16(0);      // ellipse
  w.raw("(FillPattern Slant_Left)").op(kW2dFillOn);
  w.points(kW2dPolygon16, {{0, 0}, {10, 0}, {10, 10}}, false);             // pattern hatch
  w.raw("(FillPattern Solid)");
  w.op(kW2dCircle16).point({30, 30}, false).u16(5);                        // filled circle
  w.op(kW2dContourSet16).count(1).count(3);
  for (W2dPoint p : {W2dPoint{0, 0}, {5, 0}, {5, 5}}) w.point(p, false);   // contour hatch
  w.points(kW2dPolytriangle16, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false);   // strip hatch
  w.op(kW2dGouraudPolytriangle16).count(3);
  w.point({0, 0}, false).u32(0xFFFF0000).point({9, 0}, false).u32(0xFF0000FF).point({0, 9}, false).u32(0xFF00FF00);
  w.op(kW2dFillOff);
  w.raw("(Font 'Arial' (Height 12))(Text 10,10 'Room 1')");               // text
  w.raw("(Polygon 3 0,0 5,0 5,5)");                                        // fill off: polyline
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()),
            (std::vector<std::string>{"AcDbLine", "AcDbPolyline", "AcDbPoint", "AcDbPoint",
                                      "AcDbCircle", "AcDbArc", "AcDbEllipse", "AcDbHatch",
                                      "AcDbHatch", "AcDbHatch", "AcDbHatch", "AcDbHatch",
                                      "AcDbMText", "AcDbPolyline"}));
  EXPECT_EQ(db->getINSUNITS(), 4);
  EXPECT_TRUE(importer.sheetErrors().empty());
}

TEST_F(W2dImportTest, UnitsTransformMapsLogicalPointsToDrawingUnits) {
  W2dFixture w;
  // Logical = drawing * 10 + (1000, 2000): the import inverts it.
  w.raw("(Units '' ((10 0 0 0)(0 10 0 0)(0 0 1 0)(1000 2000 0 1)))");
  w.op(kW2dLine32).point({1000, 2000}, true).point({1100, 2050}, true);
  w.op(kW2dCircle32).point({1500, 2500}, true).u32(40);
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdDbBlockEntityIteratorPtr it = block->newIterator();
  OdDbLinePtr line = OdDbLine::cast(it->entity().get());
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(10, 5, 0)));
  it->step();
  OdDbCirclePtr circle = OdDbCircle::cast(it->entity().get());
  ASSERT_FALSE(circle.isNull());
  EXPECT_TRUE(circle->centerPoint().isEqualTo(OdGePoint3d(50, 50, 0)));
  EXPECT_NEAR(circle->radiusValue(), 4.0, 1e-9);
}

// A view and a viewport's contour, written as text, draw nothing: the relative coordinates of
// the binary line after them start from where the drawing left them (the origin here), not from
// the last corner of the view or the contour.
TEST_F(W2dImportTest, AViewOrAContourLeavesTheCurrentPointWhereItWas) {
  W2dFixture w;
  w.raw("(Units '' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
  w.raw("(View 5000,5000 9000,9000)(NamedView 6000,6000 7000,7000 'n')");
  w.raw("(Viewport '' (Contour 1 4 0,0 1000,0 1000,1000 900,800))");
  w.op(kW2dLine32).point({100, 200}, true).point({300, 400}, true);
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(blocks->getAt(u"Viewport1").openObject().get());
  ASSERT_FALSE(block.isNull());
  OdDbLinePtr line = OdDbLine::cast(block->newIterator()->entity().get());
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(100, 200, 0)))
      << line->startPointValue().x << "," << line->startPointValue().y;
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(300, 400, 0)));
}

TEST_F(W2dImportTest, WithoutUnitsTheContentFitsThePaperWithAMargin) {
  W2dFixture w;
  w.op(kW2dLine32).point({-1000, -500}, true).point({1000, 500}, true);
  importer.settings().PaperWidth = 200.0;
  importer.settings().PaperHeight = 100.0;
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdDbLinePtr line = OdDbLine::cast(block->newIterator()->entity().get());
  ASSERT_FALSE(line.isNull());
  // 0.95 of the fitting scale (0.1), centred on the paper.
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(5, 2.5, 0))) << line->startPointValue().x;
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(195, 97.5, 0))) << line->endPointValue().x;
}

// Only what lies inside the viewport's contour is fitted to the paper: the line far outside it
// is built but does not widen the mapping.
// A viewport's contour bounds what is fitted; what follows each viewport goes into a block of
// its own ("Viewport1", "Viewport2"), inserted once in colour 7; a viewport without a contour
// sends what follows back to the sheet.
TEST_F(W2dImportTest, ViewportsBecomeClippedBlocksAndBoundWhatIsFitted) {
  W2dFixture w;
  w.raw("(Viewport 'vp' (Contour 1 4 0,0 100,0 100,50 0,50))");
  w.raw("L 0,0 100,50 L 10000,10000 20000,20000 ");
  w.raw("(Viewport 'second' (Contour 2 5 3 0,0 50,0 50,50 0,50 0,0 60,60 70,60 70,70))");
  w.raw("L 0,0 10,10 ");
  w.raw("(Viewport '')");
  w.raw("L 0,0 20,20 ");
  importer.settings().PaperWidth = 200.0;
  importer.settings().PaperHeight = 100.0;
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()),
            (std::vector<std::string>{"AcDbBlockReference", "AcDbBlockReference", "AcDbLine"}));
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
  const OdDbObjectId first = blocks->getAt(u"Viewport1");
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(entityClasses(first), (std::vector<std::string>{"AcDbLine", "AcDbLine"}));
  EXPECT_EQ(entityClasses(blocks->getAt(u"Viewport2")), std::vector<std::string>{"AcDbLine"});
  // The contours clip; they are not drawn as frames.
  EXPECT_EQ(odDbHeaderVarText(db, odDbHeaderVarIndex(u"XCLIPFRAME")), OdString(u"0"));

  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(first.openObject().get());
  OdDbLinePtr inside = OdDbLine::cast(block->newIterator()->entity().get());
  ASSERT_FALSE(inside.isNull());
  // 0.95 of the scale that fits 100 x 50 into 200 x 100.
  EXPECT_TRUE(inside->endPointValue().isEqualTo(OdGePoint3d(190, 95, 0))) << inside->endPointValue().x;

  // Each reference is clipped by its viewport's first contour, mapped as the content is; the
  // second viewport's closing point is dropped.
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdDbBlockEntityIteratorPtr it = model->newIterator();
  const std::vector<std::vector<OdGePoint2d>> contours = {
      {{0, 0}, {190, 0}, {190, 95}, {0, 95}}, {{0, 0}, {95, 0}, {95, 95}, {0, 95}}};
  for (const auto& contour : contours) {
    OdDbEntityPtr reference = it->entity();
    EXPECT_EQ(reference->colorIndex(), 7);
    OdDbSpatialFilterPtr clip = odDbSpatialFilterOf(reference.get());
    ASSERT_FALSE(clip.isNull());
    EXPECT_TRUE(clip->isEnabled());
    const OdGePoint2dArray boundary = clip->boundary();
    ASSERT_EQ(boundary.size(), contour.size());
    for (std::size_t i = 0; i < contour.size(); ++i)
      EXPECT_TRUE(boundary[i].isEqualTo(contour[i])) << i << ": " << boundary[i].x << "," << boundary[i].y;
    it->step();
  }
}

// Line patterns become linetypes once a line style gives them a length (pattern scale x sheet
// scale): a predefined pattern by its name, a user dash pattern as "LineType1"; without a
// length, or back on "Solid", lines stay continuous. The binary and ASCII forms of the line
// and dash patterns give the same linetypes.
class W2dLinePatternTest : public W2dImportTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, W2dLinePatternTest, ::testing::Bool());

TEST_P(W2dLinePatternTest, LinePatternsBecomeLinetypesScaledToThePatternLength) {
  const bool binary = GetParam();
  {
    W2dFixture w;
    w.raw("(Units '' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
    const auto line = [&] { w.op(kW2dLine16).point({0, 0}, false).point({100, 0}, false); };
    if (binary) w.op(kW2dSetLinePattern).count(2);
    else w.raw("(LinePattern Dashed)");
    line();                                                 // no pattern scale yet: continuous
    w.raw("(LineStyle (PatternScale 2.95) (Other 1))");
    line();                                                 // "Dashed": 47, 12 over 2.95
    if (binary) w.dashPattern(40, {10, 5, 2, 5});
    else w.raw("(DashPattern 40 10,5,2,5)");
    line();                                                 // the user pattern
    if (binary) w.dashPattern(-1, {});
    else w.raw("(DashPattern -1)");
    line();                                                 // back to "Dashed"
    if (binary) w.op(kW2dSetLinePattern).count(1);
    else w.raw("(LinePattern Solid)");
    line();
    ASSERT_EQ(import(w.end()), kDwfImportOk);
    EXPECT_TRUE(importer.sheetErrors().empty());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
    std::vector<OdDbObjectId> linetypes;
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      linetypes.push_back(OdDbEntity::cast(it->entity().get())->linetypeId());
    ASSERT_EQ(linetypes.size(), 5u);
    EXPECT_EQ(linetypes[0], linetypes[4]);  // both continuous (the default of a new entity)
    EXPECT_EQ(linetypes[1], linetypes[3]);
    OdDbObjectPtr dashedObject = linetypes[1].openObject();
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::cast(dashedObject.get());
    ASSERT_FALSE(dashed.isNull());
    EXPECT_EQ(dashed->getName(), OdString(u"Dashed"));
    ASSERT_EQ(dashed->numDashes(), 2);
    EXPECT_NEAR(dashed->patternLength(), 2.95, 1e-9);
    EXPECT_NEAR(dashed->dashLengthAt(0), 2.35, 1e-9);
    EXPECT_NEAR(dashed->dashLengthAt(1), -0.6, 1e-9);
    OdDbObjectPtr userObject = linetypes[2].openObject();
    OdDbLinetypeTableRecordPtr user = OdDbLinetypeTableRecord::cast(userObject.get());
    ASSERT_FALSE(user.isNull());
    EXPECT_EQ(user->getName(), OdString(u"LineType1"));
    EXPECT_EQ(user->numDashes(), 4);
  }
}

TEST_F(W2dImportTest, ColoursLayersAndLineweightsOfTheRendition) {
  W2dFixture w;
  w.raw("(Layer 7 'A|B')(Layer 8 'A/B')");
  w.op(kW2dLine16).point({0, 0}, false).point({1, 0}, false);  // never coloured: ByLayer
  w.op(kW2dSetColorIndex).op(3).op(kW2dSetLineWeight).u32(7);
  w.op(kW2dLine16).point({0, 0}, false).point({1, 0}, false);
  w.op(kW2dSetColorRgba).u32(0xFF102030);
  w.op(kW2dLine16).point({0, 0}, false).point({1, 0}, false);
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  std::vector<OdDbEntityPtr> lines;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    lines.push_back(OdDbEntity::cast(it->entity().get()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0]->color().isByLayer());
  EXPECT_EQ(lines[1]->color().colorIndex(), 3);
  EXPECT_EQ(lines[1]->lineWeight(), 15);  // 7 * 2.11 lies nearer 15 than 13
  EXPECT_EQ(lines[2]->color().red(), 0x10);
  EXPECT_EQ(lines[2]->color().blue(), 0x30);
  // Both names sanitise to "A_B": one layer.
  EXPECT_EQ(lines[0]->layerId(), lines[2]->layerId());
  OdDbObjectPtr layer = lines[0]->layerId().openObject();
  EXPECT_EQ(OdDbLayerTableRecord::cast(layer.get())->getName(), OdString(u"A_B"));
}

TEST_F(W2dImportTest, LineweightTable) {
  const std::pair<int, int> cases[] = {{0, 0}, {-3, 0}, {100, 211}, {7, 15}, {12, 25}, {1000, 211}};
  for (const auto& [weight, expected] : cases)
    EXPECT_EQ(W2dEntityWriter::lineweightFor(weight), expected) << weight;
}

TEST_F(W2dImportTest, KindOfInputByItsFirstBytes) {
  const auto kind = [](const char* text) {
    return classifyDwfInput(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
  };
  EXPECT_EQ(kind("(DWF V06.00)PK"), DwfInputKind::kPackage);
  EXPECT_EQ(kind("(DWF V05.50)"), DwfInputKind::kOldDwfStream);
  EXPECT_EQ(kind("(W2D V06.00)"), DwfInputKind::kW2dStream);
  EXPECT_EQ(kind("(W2D V05.00)"), DwfInputKind::kUnknown);
  EXPECT_EQ(kind("PK\x03\x04"), DwfInputKind::kZipPackage);
  EXPECT_EQ(kind("AC1027"), DwfInputKind::kUnknown);
}

TEST_F(W2dImportTest, AFaultKeepsWhatWasBuiltAndNamesTheOffset) {
  W2dFixture w;
  w.op(kW2dLine16).point({0, 0}, false).point({1, 0}, false);
  w.op(kW2dPolyline32).op(250);  // 250 points promised, none there
  // The extents pass meets the fault first: nothing is built, the stream is refused.
  EXPECT_EQ(import(w), kDwfImportFailed);
  EXPECT_NE(importer.failure().find("past the end"), std::string::npos);
}

// A stream whose bytes end at an opcode's end, before its "(EndOfDWF)", keeps what it held and
// names the cut as its fault, once; one that ends with it has none.
TEST_F(W2dImportTest, AStreamCutBeforeItsEndKeepsWhatItHeldAndSaysSo) {
  W2dFixture cut;
  cut.op(kW2dLine16).point({0, 0}, false).point({1, 0}, false);
  W2dFixture whole = cut;
  whole.end();
  const struct {
    const W2dFixture& stream;
    std::vector<std::string> faults;
  } cases[] = {
      {cut,
       {"W2D stream: the stream ends before its (EndOfDWF) at offset " +
        std::to_string(cut.bytes().size())}},
      {whole, {}},
  };
  for (const auto& c : cases) {
    db = newDatabase(true, 1);
    ASSERT_EQ(import(c.stream), kDwfImportOk);
    EXPECT_EQ(importer.sheetErrors(), c.faults);
    EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()), std::vector<std::string>{"AcDbLine"});
  }
}

// Opcodes not read are passed over and counted once (the build pass), and what follows them is
// built: extended binary ones by their size, unknown ASCII letters with their operands (up to
// the next byte that cannot be an operand), a letter without operands alone.
TEST_F(W2dImportTest, UnreadOpcodesAreCountedAndPassedOver) {
  W2dFixture w;
  w.op('{').u32(2 + 3 + 1).u16(0x0123).raw("abc}");
  w.op('{').u32(2 + 1).u16(0x0777).raw("}");
  w.raw("S 12 -3,4\n").raw("Q(Layer 3 'after')").raw("Z 1.5 L 0,0 7,7 ");
  w.op(kW2dLine16).point({0, 0}, false).point({10, 10}, false).end();
  ASSERT_EQ(import(w), kDwfImportOk);
  EXPECT_EQ(importer.opcodesNotRead(), 5);
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()), (std::vector<std::string>{"AcDbLine", "AcDbLine"}));
  EXPECT_FALSE(OdDbSymbolTable::cast(db->idOfLayerTable().openObject().get())->getAt(u"after").isNull());
}

// The binary origin resets the point relative coordinates count from; binary object nodes
// number themselves from the last node (the next one, a 16-bit step, or a 32-bit number).
TEST_F(W2dImportTest, BinaryOriginAndObjectNodes) {
  W2dFixture w;
  w.raw("(Units '' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
  w.op(kW2dObjectNode32).u32(40);
  w.op(kW2dLine32).point({5, 5}, true).point({6, 6}, true);
  w.op(kW2dSetOrigin32).u32(1000).u32(2000).origin({1000, 2000});
  w.op(kW2dObjectNodeAuto);
  w.op(kW2dLine16).point({1001, 2001}, false).point({1002, 2002}, false);
  w.op(kW2dObjectNode16).u16(static_cast<std::uint16_t>(-11));
  w.op(kW2dLine16).point({0, 0}, false).point({1, 1}, false);
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  for (const char* name : {"Node40", "Node41", "Node30"}) EXPECT_EQ(groupMembers(name), 1) << name;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdDbBlockEntityIteratorPtr it = block->newIterator();
  it->step();
  OdDbLinePtr line = OdDbLine::cast(it->entity().get());
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(1001, 2001, 0))) << line->startPointValue().x;
}

// "(URL ...)" sets the links every following entity carries (address as the hyperlink's name,
// friendly name as its description) until "(URL)" clears them.
TEST_F(W2dImportTest, UrlsBecomeHyperlinksOfTheEntities) {
  W2dFixture w;
  w.raw("(URL (1 'http://example.com/a' 'Plan A') (2 'file.dwf' ''))L 0,0 1,1 ");
  w.raw("(URL 'http://example.com/b')L 0,0 2,2 (URL)L 0,0 3,3 ");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  std::vector<std::vector<std::string>> found;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    OdDbEntityHyperlinkPEPtr pe = OdDbEntityHyperlinkPE::cast(entity.get());
    ASSERT_FALSE(pe.isNull());
    OdDbHyperlinkCollectionPtr links = pe->hyperlinksOf(entity.get());
    found.emplace_back();
    for (int i = 0; i < links->count(); ++i)
      found.back().push_back(links->item(i)->name().toUtf8() + "|" + links->item(i)->description().toUtf8());
  }
  EXPECT_EQ(found, (std::vector<std::vector<std::string>>{
                       {"http://example.com/a|Plan A", "file.dwf|"}, {"http://example.com/b|"}, {}}));
}

// Object nodes become groups of the entities that follow them: a node met again takes its group
// back, an unnamed node (or one whose name is taken) is "Node" and its number, -1 ends the group.
TEST_F(W2dImportTest, ObjectNodesBecomeGroups) {
  W2dFixture w;
  w.raw("(Node 5 'door|frame') L 0,0 1,1 L 0,0 2,2 (Node 9 '') L 0,0 3,3 (Node 5 '') L 0,0 4,4 ");
  w.raw("(Node 12 'door_frame') L 0,0 5,5 (Node -1 '') L 0,0 6,6 ");
  ASSERT_EQ(import(w.end()), kDwfImportOk);
  EXPECT_EQ(groupMembers("door_frame"), 3);
  EXPECT_EQ(groupMembers("Node9"), 1);
  EXPECT_EQ(groupMembers("Node12"), 1);
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()).size(), 6u);
}

TEST_F(W2dImportTest, MissingDatabaseOrUnknownInput) {
  importer.settings().StreamBytes = W2dFixture().end().bytes();
  EXPECT_EQ(importer.import(), kDwfImportNoDatabase);
  importer.settings().Database = db;
  importer.settings().StreamBytes = W2dFixture("AC1027 drawing").bytes();
  EXPECT_EQ(importer.import(), kDwfImportUnrecognised);
}

}  // namespace

namespace {

// A Group 3 fax picture (8 x 2 pixels: a black run of four in the top row) is written as a TIFF
// file that decodes to its pixels, and placed over its corners like any picture.
TEST_F(W2dImportTest, Group3PictureIsWrittenAsTiffAndDecodes) {
  const std::string group3("\x00\x17\x6E\x00\x33", 5);
  W2dFixture w;
  w.op('{').u32(static_cast<std::uint32_t>(2 + 2 + 2 + 16 + 8 + group3.size() + 1));
  w.u16(kW2dImageGroup3X).u16(8).u16(2).point({0, 0}, true).point({80, 20}, true).u32(0);
  w.u32(static_cast<std::uint32_t>(group3.size())).raw(group3).raw("}").end();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kestrix-dwf-test-group3";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  importer.settings().ImageFolder = folder.string();
  ASSERT_EQ(import(w), kDwfImportOk);
  EXPECT_EQ(importer.imagesNotDrawn(), 0);
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdSmartPtr<OdDbEmbeddedPicture> picture =
      OdDbEmbeddedPicture::cast(block->newIterator()->entity().get());
  ASSERT_FALSE(picture.isNull());
  const std::string path = picture->path().toUtf8();
  EXPECT_EQ(std::filesystem::path(path).extension(), ".tif");
  const kx::gfx::DecodedPicture decoded = kx::gfx::decodePicture(path, 1000);
  ASSERT_EQ(decoded.width, 8);
  ASSERT_EQ(decoded.height, 2);
  ASSERT_EQ(decoded.bitsPerPixel, 1);
  // Rows are stored from the bottom. With white as the palette's first entry, ink is bit 1.
  const bool inkIsOne = decoded.palette.size() >= 4 && decoded.palette[0] == 0xFF;
  const auto ink = [&](std::size_t row) {
    const std::uint8_t bits = decoded.rows[row * decoded.pitch];
    return inkIsOne ? bits : std::uint8_t(~bits);
  };
  EXPECT_EQ(ink(1), 0x3C);  // the top row: pixels 2 to 5
  EXPECT_EQ(ink(0), 0x00);
  std::filesystem::remove_all(folder);
}

// An embedded PNG is written into the caller's folder and placed over its logical corners, raw
// pixels as a BMP; without a folder a picture is counted and left out.
TEST_F(W2dImportTest, EmbeddedPictureIsWrittenAndPlaced) {
  const std::string png = "\x89PNG\r\n\x1a\n fake";
  W2dFixture w;
  w.raw("(Units '' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))");
  w.op('{').u32(static_cast<std::uint32_t>(2 + 2 + 2 + 16 + 8 + png.size() + 1)).u16(kW2dImagePng);
  w.u16(40).u16(20).point({100, 200}, true).point({500, 400}, true).u32(0).u32(static_cast<std::uint32_t>(png.size()));
  w.raw(png).raw("}").end();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrix-dwf-test-picture";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  importer.settings().ImageFolder = folder.string();
  ASSERT_EQ(import(w), kDwfImportOk);
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()), std::vector<std::string>{"AcDbEmbeddedPicture"});
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  OdSmartPtr<OdDbEmbeddedPicture> picture = OdDbEmbeddedPicture::cast(block->newIterator()->entity().get());
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(std::filesystem::file_size(picture->path().toUtf8()), png.size());
  EXPECT_TRUE(picture->imageImpl()->m_origin.isEqualTo(OdGePoint3d(100, 200, 0)));
  EXPECT_TRUE(picture->imageImpl()->m_u.isEqualTo(OdGeVector3d(10, 0, 0)));
  EXPECT_TRUE(picture->imageImpl()->m_v.isEqualTo(OdGeVector3d(0, 10, 0)));
  // Its extents are its rectangle: a sheet of pictures alone is measured by them.
  OdGeExtents3d extents;
  ASSERT_EQ(picture->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(100, 200, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(500, 400, 0)));
  std::filesystem::remove_all(folder);

  // A mapped image (two colours, 2 x 1 pixels) is written as a BMP with its colour map.
  W2dFixture mapped;
  mapped.op('{').u32(2 + 2 + 2 + 16 + 1 + 8 + 4 + 4 + 2 + 1).u16(kW2dImageMapped);
  mapped.u16(2).u16(1).point({0, 0}, true).point({20, 10}, true).count(2).u32(0xFFFF0000u).u32(0xFF0000FFu);
  mapped.u32(7).u32(2).op(1).op(0).raw("}").end();
  OdStaticRxObject<DwfImporter> mappedImporter;
  mappedImporter.settings().Database = newDatabase(true, 1);
  mappedImporter.settings().StreamBytes = mapped.bytes();
  mappedImporter.settings().ImageFolder = folder.string();
  std::filesystem::create_directories(folder);
  ASSERT_EQ(mappedImporter.import(), kDwfImportOk);
  EXPECT_EQ(mappedImporter.imagesNotDrawn(), 0);
  OdDbBlockTableRecordPtr mappedBlock = OdDbBlockTableRecord::cast(
      mappedImporter.settings().Database->idOfModelSpaceBlock().openObject().get());
  OdSmartPtr<OdDbEmbeddedPicture> bmp = OdDbEmbeddedPicture::cast(mappedBlock->newIterator()->entity().get());
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(std::filesystem::path(bmp->path().toUtf8()).extension(), ".bmp");
  EXPECT_EQ(std::filesystem::file_size(bmp->path().toUtf8()), 54u + 8u + 4u);
  std::filesystem::remove_all(folder);

  // Without a folder, or with one its files cannot be written in, the picture is left out
  // and counted as not written, with the reason of the write that failed.
  const struct {
    std::string folder;
    std::string failure;
  } unwritten[] = {{"", ""}, {(folder / "gone").string(), "No such file or directory"}};
  for (const auto& c : unwritten) {
    OdStaticRxObject<DwfImporter> withoutFolder;
    withoutFolder.settings().Database = newDatabase(true, 1);
    withoutFolder.settings().StreamBytes = w.bytes();
    withoutFolder.settings().ImageFolder = c.folder;
    ASSERT_EQ(withoutFolder.import(), kDwfImportOk);
    EXPECT_EQ(withoutFolder.imagesNotDrawn(), 1) << c.folder;
    EXPECT_EQ(withoutFolder.imagesNotWritten(), 1) << c.folder;
    EXPECT_EQ(withoutFolder.imageWriteFailure(), c.failure) << c.folder;
  }
}

}  // namespace
