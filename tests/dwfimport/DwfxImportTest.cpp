// DWFx packages: each fixed page is a sheet whose paths, fills and glyphs reach the drawing
// through the W2D sink, placed on the page's paper in millimetres, with the W2X attributes
// (layers, visibility) of the elements they name.
#include <gtest/gtest.h>
#include <filesystem>
#include "DwfImportTestSupport.h"
#include "ZipFixture.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/images/OdDbEmbeddedPicture.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/DwfXml.h"
#include "platform/kernel/OdMemoryBudget.h"

using namespace TD_DWF_IMPORT;

namespace {

constexpr const char* kFixedRepresentation =
    "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr const char* kExtension =
    "http://schemas.autodesk.com/dwfx/2007/relationships/graphics2dextensionresource";

std::string relationships(const std::string& type, const std::string& target) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"R1\" Type=\"" +
         type + "\" Target=\"" + target + "\"/></Relationships>";
}

// A DWFx package of pages (name and content), each 4 x 3 inches; `extension` is the W2X stream of
// the first page; the document names the `missing` pages too, which the package lacks.
ZipFixture dwfxPackage(const std::vector<std::pair<std::string, std::string>>& pages,
                       const std::string& extension = {},
                       const std::vector<std::string>& missing = {}) {
  ZipFixture zip("");
  zip.add("[Content_Types].xml", "<Types/>");
  zip.add("_rels/.rels", relationships(kFixedRepresentation, "/FixedDocumentSequence.fdseq"));
  zip.add("FixedDocumentSequence.fdseq",
          "<FixedDocumentSequence><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
          "</FixedDocumentSequence>");
  std::string document = "<FixedDocument>";
  for (const auto& [name, content] : pages) {
    document += "<PageContent Source=\"Pages/" + name + ".fpage\"/>";
    zip.add("Documents/1/Pages/" + name + ".fpage",
            "<FixedPage Width=\"384\" Height=\"288\" "
            "xmlns=\"http://schemas.microsoft.com/xps/2005/06\">" +
                content + "</FixedPage>",
            true);
  }
  for (const std::string& name : missing)
    document += "<PageContent Source=\"Pages/" + name + ".fpage\"/>";
  zip.add("Documents/1/FixedDocument.fdoc", document + "</FixedDocument>");
  if (!extension.empty()) {
    zip.add("Documents/1/Pages/_rels/" + pages.front().first + ".fpage.rels",
            relationships(kExtension, "../Extension.w2x"));
    zip.add("Documents/1/Extension.w2x", "<W2X>" + extension + "</W2X>");
  }
  return zip;
}

class DwfxImportTest : public DwfImportTest {
 protected:
  int import(const ZipFixture& zip) { return importBytes(zip.bytes()); }

  std::vector<OdDbEntityPtr> entitiesOf(const OdDbObjectId& blockId) {
    return sheetEntities(blockId);
  }
};

TEST_F(DwfxImportTest, PagesBecomeSheetsOfPathsFillsAndText) {
  const std::string plan =
      "<Path Name=\"edge\" Data=\"M 0,288 L 96,288\" Stroke=\"#FF0000\" StrokeThickness=\"2\"/>"
      "<Canvas RenderTransform=\"1,0,0,1,96,0\">"
      "<Path Data=\"M 0,0 L 48,0 L 48,48 Z\" Fill=\"#8000FF00\"/>"
      "<Path Stroke=\"#000000\"><Path.Data><PathGeometry><PathFigure StartPoint=\"0,0\" "
      "IsClosed=\"true\">"
      "<PolyLineSegment Points=\"10,0 10,10\"/></PathFigure></PathGeometry></Path.Data></Path>"
      "</Canvas>"
      "<Glyphs OriginX=\"10\" OriginY=\"100\" FontRenderingEmSize=\"12\" "
      "FontUri=\"/Resources/Arial.ttf\" "
      "UnicodeString=\"Room 1\" Fill=\"#FF000000\"/>"
      "<Path Data=\"M 0,0 L 1,1\" Stroke=\"#00000000\"/>";  // transparent: nothing
  const std::string w2x = "<Layer refName=\"edge\" Number=\"3\" Name=\"Walls\"/>";
  ASSERT_EQ(import(dwfxPackage(
                {{"Plan", plan}, {"Detail", "<Path Data=\"M 0,0 L 9,9\" Stroke=\"#000\"/>"}}, w2x)),
            kDwfImportOk)
      << importer.failure();
  EXPECT_EQ(importer.layoutNames(), (std::vector<std::string>{"Plan", "Detail"}));
  EXPECT_TRUE(importer.sheetErrors().empty());
  EXPECT_TRUE(
      entityClasses(blockOfLayout("Detail")).empty());  // "#000" is no colour of a page: no stroke
  const OdDbObjectId planBlock = blockOfLayout("Plan");
  EXPECT_EQ(entityClasses(planBlock),
            (std::vector<std::string>{"AcDbLine", "AcDbHatch", "AcDbPolyline", "AcDbMText"}));
  OdDbLinePtr line = OdDbLine::cast(sheetEntities(planBlock).front().get());
  ASSERT_FALSE(line.isNull());
  // The page's bottom edge, one inch long, in millimetres from the paper's lower left corner.
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(0, 0, 0), OdGeTol(1e-6)))
      << line->startPointValue().y;
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(25.4, 0, 0), OdGeTol(1e-6)))
      << line->endPointValue().x;
  EXPECT_EQ(line->color().red(), 255);
  OdDbObjectPtr layer = line->layerId().openObject();
  EXPECT_EQ(OdDbLayerTableRecord::cast(layer.get())->getName(), OdString(u"Walls"));
}

// Arcs of path markup and of ArcSegment elements are arcs where the page keeps shapes, and
// flattened where a skew does not; a linear gradient fills a convex figure with gradient
// triangles and another figure with its stops' mean colour; nothing is drawn at opacity 0 or
// wholly outside a clip, partial opacity becomes the entity's transparency, and what crosses
// the clip is cut to its bounds (a stroke, a fill's contour, a gradient triangle).
TEST_F(DwfxImportTest, ArcsGradientsOpacityAndClipping) {
  const std::string page =
      // Over the top from (0,96) to (96,96): centre (12.7, 50.8) mm, from 0 to pi.
      "<Path Data=\"M 0,96 A 48,48 0 0 1 96,96\" Stroke=\"#FF0000FF\"/>"
      // A line, an arc and a line in one figure.
      "<Path Stroke=\"#FF000000\"><Path.Data><PathGeometry><PathFigure StartPoint=\"0,0\">"
      "<LineSegment Point=\"10,0\"/><ArcSegment Point=\"20,0\" Size=\"5,5\" "
      "SweepDirection=\"Clockwise\"/><LineSegment Point=\"30,0\"/></PathFigure>"
      "</PathGeometry></Path.Data></Path>"
      // Skewed: the arc is flattened into its polyline.
      "<Canvas RenderTransform=\"1,0,0.5,1,0,0\"><Path Data=\"M 0,96 A 48,48 0 0 1 96,96\" "
      "Stroke=\"#FF000000\"/></Canvas>"
      // A square (two gradient triangles) and an L (not convex: one solid fill).
      "<Path Data=\"M 0,0 L 48,0 48,48 0,48 Z M 100,0 L 140,0 140,10 110,10 110,40 100,40 Z\">"
      "<Path.Fill><LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"48,0\">"
      "<LinearGradientBrush.GradientStops><GradientStop Color=\"#FF0000FF\" Offset=\"0\"/>"
      "<GradientStop Color=\"#FFFF0000\" Offset=\"1\"/></LinearGradientBrush.GradientStops>"
      "</LinearGradientBrush></Path.Fill></Path>"
      "<Canvas Opacity=\"0\"><Path Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/></Canvas>"
      "<Path Opacity=\"0.5\" Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/>"
      "<Canvas Clip=\"M 0,0 L 50,0 50,50 0,50 Z\">"
      "<Path Data=\"M 200,200 L 210,210\" Stroke=\"#FF000000\"/>"
      "<Glyphs OriginX=\"200\" OriginY=\"200\" FontRenderingEmSize=\"12\" "
      "UnicodeString=\"out\" Fill=\"#FF000000\"/>"
      "<Path Data=\"M 40,40 L 60,60\" Stroke=\"#FF000000\"/>"
      "<Path Data=\"M 40,10 L 60,10 60,20 40,20 Z\" Fill=\"#FF00FF00\"/>"
      "<Path Data=\"M 40,30 L 60,30 40,40 Z\"><Path.Fill><LinearGradientBrush StartPoint=\"40,0\" "
      "EndPoint=\"60,0\"><LinearGradientBrush.GradientStops><GradientStop Color=\"#FF0000FF\" "
      "Offset=\"0\"/><GradientStop Color=\"#FFFF0000\" Offset=\"1\"/>"
      "</LinearGradientBrush.GradientStops></LinearGradientBrush></Path.Fill></Path></Canvas>";
  ASSERT_EQ(import(dwfxPackage({{"Plan", page}})), kDwfImportOk) << importer.failure();
  EXPECT_TRUE(importer.sheetErrors().empty());
  const OdDbObjectId plan = blockOfLayout("Plan");
  EXPECT_EQ(entityClasses(plan),
            (std::vector<std::string>{"AcDbArc", "AcDbLine", "AcDbArc", "AcDbLine",
                                      "AcDbPolyline", "AcDbHatch", "AcDbHatch", "AcDbHatch",
                                      "AcDbLine", "AcDbLine", "AcDbHatch", "AcDbHatch",
                                      "AcDbHatch"}));
  const std::vector<OdDbEntityPtr> entities = entitiesOf(plan);
  ASSERT_EQ(entities.size(), 13u);
  OdDbArcPtr arc = OdDbArc::cast(entities[0].get());
  EXPECT_TRUE(arc->centerPoint().isEqualTo(OdGePoint3d(12.7, 50.8, 0), OdGeTol(1e-3)))
      << arc->centerPoint().x << " " << arc->centerPoint().y;
  EXPECT_NEAR(arc->radiusValue(), 12.7, 1e-3);
  EXPECT_NEAR(arc->startAngleValue(), 0.0, 1e-3);
  EXPECT_NEAR(arc->endAngleValue(), OdaPI, 1e-3);
  // Clockwise on the page (Y down) from (10,0) to (20,0): over the top, above the line once Y
  // is turned up.
  OdDbArcPtr small = OdDbArc::cast(entities[2].get());
  EXPECT_NEAR(small->radiusValue(), 5 * 25.4 / 96, 0.005);  // to the logical 1/100 mm
  EXPECT_NEAR(small->startAngleValue(), 0.0, 1e-3);
  EXPECT_NEAR(small->endAngleValue(), OdaPI, 1e-3);
  EXPECT_TRUE(OdDbHatch::cast(entities[5].get())->isGradientFill());
  EXPECT_TRUE(OdDbHatch::cast(entities[6].get())->isGradientFill());
  OdDbHatchPtr mean = OdDbHatch::cast(entities[7].get());
  EXPECT_FALSE(mean->isGradientFill());
  EXPECT_EQ(mean->color().red(), 128);
  EXPECT_EQ(mean->color().blue(), 128);

  EXPECT_EQ(entities[8]->transparency(), 0x02000080u);  // opacity 0.5 of alpha 255
  EXPECT_EQ(entities[0]->transparency() >> 24, 0u);      // opaque: left by layer
  // The clip's right edge, page x 50, lies at 13.229 mm.
  const double edge = 50 * 25.4 / 96;
  OdDbLinePtr cut = OdDbLine::cast(entities[9].get());
  ASSERT_FALSE(cut.isNull());
  EXPECT_NEAR(cut->endPointValue().x, edge, 0.01);
  EXPECT_NEAR(cut->endPointValue().y, (288 - 50) * 25.4 / 96, 0.01);
  for (std::size_t i : {10u, 11u, 12u}) {
    OdGeExtents3d box;
    ASSERT_EQ(entities[i]->geometricExtents(box), eOk) << i;
    EXPECT_NEAR(box.maxPoint().x, edge, 0.01) << i;
    EXPECT_NEAR(box.minPoint().x, 40 * 25.4 / 96, 0.01) << i;
  }
  // The gradient triangle cut at the edge is a fan of two gradient triangles.
  EXPECT_TRUE(OdDbHatch::cast(entities[11].get())->isGradientFill());
  EXPECT_TRUE(OdDbHatch::cast(entities[12].get())->isGradientFill());
}

// An ImageBrush's picture (a part of the package named from the page) is placed over its
// viewport as W2D pictures are; one the package lacks is counted as not drawn.
TEST_F(DwfxImportTest, ImageBrushesBecomePictures) {
  // A PNG signature and header of 4 x 2 pixels: enough to place it.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x02\x08\x06\0\0\0", 29);
  const std::string page =
      "<Path Data=\"M 0,0 L 96,0 96,48 0,48 Z\"><Path.Fill><ImageBrush "
      "ImageSource=\"../../../Resources/pic.png\" Viewport=\"0,0,96,48\" "
      "ViewportUnits=\"Absolute\"/></Path.Fill></Path>"
      "<Path Data=\"M 0,0 L 9,0 9,9 Z\"><Path.Fill><ImageBrush ImageSource=\"/none.png\" "
      "Viewport=\"0,0,9,9\" ViewportUnits=\"Absolute\"/></Path.Fill></Path>";
  ZipFixture zip = dwfxPackage({{"Plan", page}});
  zip.add("Resources/pic.png", png);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kestrix-dwfx-test-picture";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  importer.settings().ImageFolder = folder.string();
  ASSERT_EQ(import(zip), kDwfImportOk) << importer.failure();
  EXPECT_TRUE(importer.sheetErrors().empty());
  EXPECT_EQ(importer.imagesNotDrawn(), 1);
  const std::vector<OdDbEntityPtr> entities = entitiesOf(blockOfLayout("Plan"));
  ASSERT_EQ(entities.size(), 1u);
  OdSmartPtr<OdDbEmbeddedPicture> picture = OdDbEmbeddedPicture::cast(entities[0].get());
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(std::filesystem::file_size(picture->path().toUtf8()), png.size());
  EXPECT_EQ(picture->imageImpl()->m_columns, 4u);
  EXPECT_EQ(picture->imageImpl()->m_rows, 2u);
  // The page's top strip, one inch by half an inch: 25.4 x 12.7 mm at 63.5 mm up.
  EXPECT_TRUE(picture->imageImpl()->m_origin.isEqualTo(OdGePoint3d(0, 63.5, 0), OdGeTol(1e-3)));
  EXPECT_NEAR(picture->imageImpl()->m_u.x * 4, 25.4, 1e-3);
  EXPECT_NEAR(picture->imageImpl()->m_v.y * 2, 12.7, 1e-3);
  std::filesystem::remove_all(folder);
}

// Geometries, brushes and transforms a page keeps in its resource dictionaries are what its
// references name, the nearest dictionary first; a key no dictionary holds leaves its element
// out, counted, and the page goes on.
TEST_F(DwfxImportTest, ResourceReferencesNameTheNearestDictionarysEntry) {
  const std::string dictionary =
      "<ResourceDictionary xmlns:x=\"http://schemas.microsoft.com/xps/2005/06/"
      "resourcedictionary-key\">";
  const std::string page =
      "<FixedPage.Resources>" + dictionary +
      "<PathGeometry x:Key=\"Square\" Figures=\"M 0,0 L 96,0 L 96,96 L 0,96 Z\"/>"
      "<SolidColorBrush x:Key=\"Ink\" Color=\"#FFFF0000\"/>"
      "<MatrixTransform x:Key=\"Right\" Matrix=\"1,0,0,1,96,0\"/>"
      "</ResourceDictionary></FixedPage.Resources>"
      "<Path Data=\"{StaticResource Square}\" Fill=\"{StaticResource Ink}\"/>"
      "<Canvas RenderTransform=\"{StaticResource Right}\"><Canvas.Resources>" +
      dictionary +
      "<SolidColorBrush x:Key=\"Ink\" Color=\"#FF0000FF\"/></ResourceDictionary>"
      "</Canvas.Resources><Path Data=\"M 0,0 L 96,0\" Stroke=\"{StaticResource Ink}\"/></Canvas>"
      "<Path Data=\"{StaticResource Missing}\" Fill=\"#FF00FF00\"/>"
      "<Path Data=\"M 0,0 L 0,96\" Stroke=\"#FF000000\"/>";
  ASSERT_EQ(import(dwfxPackage({{"Plan", page}})), kDwfImportOk) << importer.failure();
  EXPECT_TRUE(importer.sheetErrors().empty());
  EXPECT_EQ(importer.opcodesNotRead(), 1);
  const std::vector<OdDbEntityPtr> entities = sheetEntities(blockOfLayout("Plan"));
  ASSERT_EQ(entityClasses(blockOfLayout("Plan")),
            (std::vector<std::string>{"AcDbHatch", "AcDbLine", "AcDbLine"}));
  EXPECT_EQ(entities[0]->color().red(), 255);
  // The canvas's own ink, and its transform: one inch to the right.
  OdDbLinePtr moved = OdDbLine::cast(entities[1].get());
  EXPECT_EQ(moved->color().blue(), 255);
  EXPECT_NEAR(moved->startPointValue().x, 25.4, 1e-6);
}

// Glyphs of indices alone are counted as not read; glyphs filled with a gradient are drawn in the
// mean of its stops.
TEST_F(DwfxImportTest, GlyphsOfIndicesAreCountedAndGradientGlyphsDrawn) {
  const std::string glyphs =
      "<Glyphs OriginX=\"10\" OriginY=\"100\" FontRenderingEmSize=\"12\" "
      "FontUri=\"/Resources/Arial.ttf\" ";
  const std::string page =
      glyphs + "Indices=\"43;72;79\" Fill=\"#FF000000\"/>" + glyphs +
      "UnicodeString=\"Ramp\"><Glyphs.Fill><LinearGradientBrush StartPoint=\"0,0\" "
      "EndPoint=\"10,0\"><LinearGradientBrush.GradientStops>"
      "<GradientStop Color=\"#FF0000FF\" Offset=\"0\"/><GradientStop Color=\"#FFFF0000\" "
      "Offset=\"1\"/></LinearGradientBrush.GradientStops></LinearGradientBrush></Glyphs.Fill>"
      "</Glyphs>";
  ASSERT_EQ(import(dwfxPackage({{"Text", page}})), kDwfImportOk) << importer.failure();
  EXPECT_EQ(importer.opcodesNotRead(), 1);
  const std::vector<OdDbEntityPtr> entities = sheetEntities(blockOfLayout("Text"));
  ASSERT_EQ(entityClasses(blockOfLayout("Text")), std::vector<std::string>{"AcDbMText"});
  EXPECT_EQ(entities[0]->color().red(), 128);
  EXPECT_EQ(entities[0]->color().blue(), 128);
}

// A stroke's dash array is a linetype of its dashes and gaps, in stroke thicknesses: one
// linetype for one array and thickness, another for another, none for a plain stroke.
TEST_F(DwfxImportTest, DashArraysBecomeLinetypesOfTheirLengths) {
  const std::string dashed =
      "<Path Data=\"M 0,0 L 96,0\" Stroke=\"#FF000000\" StrokeThickness=\"2\" ";
  const std::string page = dashed + "StrokeDashArray=\"3 1\"/>" + dashed +
                           "StrokeDashArray=\"3 1\"/>" + dashed + "StrokeDashArray=\"1\"/>" +
                           dashed + "/>";
  ASSERT_EQ(import(dwfxPackage({{"Dashes", page}})), kDwfImportOk) << importer.failure();
  const std::vector<OdDbEntityPtr> lines = sheetEntities(blockOfLayout("Dashes"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]->linetypeId(), lines[1]->linetypeId());
  EXPECT_NE(lines[0]->linetypeId(), lines[2]->linetypeId());
  OdDbObjectPtr object = lines[0]->linetypeId().openObject();
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(object.get());
  ASSERT_FALSE(linetype.isNull());
  // 3 + 1 thicknesses of 2/96 inch: 2.117 mm, a dash of three quarters and a gap.
  ASSERT_EQ(linetype->numDashes(), 2);
  EXPECT_NEAR(linetype->patternLength(), 4 * 2 * 25.4 / 96, 1e-3);
  EXPECT_NEAR(linetype->dashLengthAt(0), 3 * 2 * 25.4 / 96, 1e-3);
  EXPECT_NEAR(linetype->dashLengthAt(1), -1 * 2 * 25.4 / 96, 1e-3);
  // The plain stroke after them is continuous again.
  EXPECT_NE(lines[3]->linetypeId(), lines[0]->linetypeId());
  EXPECT_NE(lines[3]->linetypeId(), lines[2]->linetypeId());
}

TEST_F(DwfxImportTest, DamagedPagesFailTheirSheetAlone) {
  const struct {
    const char* content;
    const char* reason;
  } cases[] = {
      {"<Path Data=\"M 0,0 L 1e999,2\" Stroke=\"#FF000000\"/>", "not a number"},
      {"<Path Data=\"0,0\" Stroke=\"#FF000000\"/>", "out of place"},
      {"<Path Data=\"M 0,0 K 1,1\" Stroke=\"#FF000000\"/>", "unknown path command"},
  };
  for (const auto& c : cases) {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes =
        dwfxPackage(
            {{"Bad", c.content}, {"Good", "<Path Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/>"}})
            .bytes();
    ASSERT_EQ(fresh.import(), kDwfImportOk) << c.reason;
    ASSERT_EQ(fresh.sheetErrors().size(), 1u) << c.reason;
    EXPECT_NE(fresh.sheetErrors()[0].find(c.reason), std::string::npos) << fresh.sheetErrors()[0];
  }
  // A last sheet whose page was refused does not leave its empty sheet current: the last sheet
  // that drew is.
  {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes =
        dwfxPackage({{"Drawn", "<Path Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/>"},
                     {"Refused", "<Path Data=\"0,0\" Stroke=\"#FF000000\"/>"}})
            .bytes();
    ASSERT_EQ(fresh.import(), kDwfImportOk);
    EXPECT_EQ(fresh.layoutNames(), (std::vector<std::string>{"Drawn", "Refused"}));
    EXPECT_EQ(OdDbLayoutManager::currentLayoutId(db),
              OdDbLayoutManager::findLayoutNamed(db, OdString(u"Drawn")));
  }
  // Half circles flatten to 16 points each: 280,000 of them are more than a path may hold. A
  // package of that one page draws nothing, and fails with the page's reason.
  std::string halves = "<Path Data=\"M 0,0";
  for (int i = 0; i < 140000; ++i) halves += " A 1,1 0 1 1 2,0 A 1,1 0 1 1 0,0";
  {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes =
        dwfxPackage({{"Long", halves + "\" Stroke=\"#FF000000\"/>"}}).bytes();
    ASSERT_EQ(fresh.import(), kDwfImportFailed);
    ASSERT_EQ(fresh.sheetErrors().size(), 1u);
    EXPECT_NE(fresh.failure().find("too many points"), std::string::npos) << fresh.failure();
  }
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<Canvas>";
  for (int i = 0; i < 100; ++i) deep += "</Canvas>";
  ASSERT_EQ(import(dwfxPackage({{"Deep", deep}})), kDwfImportFailed);
  ASSERT_EQ(importer.sheetErrors().size(), 1u);
  EXPECT_NE(importer.failure().find("Deep: "), std::string::npos) << importer.failure();
  EXPECT_NE(importer.failure().find("nested too deep"), std::string::npos) << importer.failure();
  // A page the document names but the package lacks is counted, not passed over in silence;
  // a package of only such pages fails with the reason.
  {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes =
        dwfxPackage({{"Here", "<Path Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/>"}}, {}, {"Gone"})
            .bytes();
    ASSERT_EQ(fresh.import(), kDwfImportOk);
    EXPECT_EQ(fresh.layoutNames(), std::vector<std::string>{"Here"});
    ASSERT_EQ(fresh.sheetErrors().size(), 1u);
    EXPECT_NE(fresh.sheetErrors()[0].find("Pages/Gone.fpage: the package has no such page"),
              std::string::npos)
        << fresh.sheetErrors()[0];
  }
  {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes = dwfxPackage({}, {}, {"Gone"}).bytes();
    ASSERT_EQ(fresh.import(), kDwfImportFailed);
    EXPECT_NE(fresh.failure().find("has no such page"), std::string::npos) << fresh.failure();
  }
  // A zip that is neither kind of package.
  OdStaticRxObject<DwfImporter> other;
  other.settings().Database = db;
  other.settings().StreamBytes = ZipFixture("").add("a.txt", "x").bytes();
  EXPECT_EQ(other.import(), kDwfImportFailed);
  EXPECT_NE(other.failure().find("no manifest"), std::string::npos) << other.failure();
}

}  // namespace

namespace {

// A page of many small filled figures: its XML takes many times its text, and each figure is a
// hatch. Under a budget too small for the XML, or for the hatches once the XML fits, the import
// fails alone with the budget's message; under one large enough every figure is a hatch.
TEST_F(DwfxImportTest, ManyFillsFailAloneUnderASmallMemoryBudget) {
  constexpr int kFigures = 20000;
  std::string content;
  for (int i = 0; i < kFigures; ++i) {
    const std::string x = std::to_string(i % 380), y = std::to_string(i / 380 % 280);
    content += "<Path Data=\"M " + x + "," + y + " l 3,0 0,3 Z\" Fill=\"#FF00FF00\"/>";
  }
  const ZipFixture zip = dwfxPackage({{"Plan", content}});
  const std::vector<std::uint8_t> page(content.begin(), content.end());
  const std::uint64_t tree = DwfXmlDocument::treeBytes(page);
  for (const std::uint64_t limit : {tree / 2, tree + 2 * page.size() + (1u << 20)}) {
    const OdMemoryBudgetScope scope(std::make_shared<OdMemoryBudget>(limit));
    EXPECT_EQ(import(zip), kDwfImportFailed) << limit;
    EXPECT_EQ(importer.failure(), odMemoryBudgetMessage(limit));
    db = newDatabase(true, 1);
  }
  // Another importer: the first one's layout names stay with it.
  OdStaticRxObject<DwfImporter> fitting;
  fitting.settings().Database = db;
  fitting.settings().StreamBytes = zip.bytes();
  const OdMemoryBudgetScope scope(std::make_shared<OdMemoryBudget>(256u << 20));
  ASSERT_EQ(fitting.import(), kDwfImportOk) << fitting.failure();
  const OdDbObjectId plan = blockOfLayout("Plan");
  ASSERT_FALSE(plan.isNull());
  const std::vector<std::string> classes = entityClasses(plan);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), "AcDbHatch"), kFigures);
}

// A page is read past the ten megabytes after which the XML reader, left to its defaults,
// refuses a document read from memory as soon as it needs more text (a page that ends in a long
// path read as not well-formed).
TEST_F(DwfxImportTest, APageOfMoreThanTenMegabytesIsRead) {
  // Comments of letters that deflate within the package's ratio, a megabyte each.
  std::string content;
  std::uint32_t seed = 1;
  for (int i = 0; i < 11; ++i) {
    content += "<!--";
    for (int c = 0; c < (1 << 20); ++c)
      content += static_cast<char>('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
    content += "-->";
  }
  content += "<Path Data=\"M 10,10";
  for (int i = 0; i < 200; ++i)
    content += " L " + std::to_string(10 + i) + "," + std::to_string(10 + i % 7 * 40);
  content += " Z\" Fill=\"#FF00FF00\"/>";
  ASSERT_EQ(import(dwfxPackage({{"Plan", content}})), kDwfImportOk) << importer.failure();
  EXPECT_EQ(entityClasses(blockOfLayout("Plan")), std::vector<std::string>{"AcDbHatch"});
}

}  // namespace
