// DWFx packages: each fixed page is a sheet whose paths, fills and glyphs reach the drawing
// through the W2D sink, placed on the page's paper in millimetres, with the W2X attributes
// (layers, visibility) of the elements they name.
#include <gtest/gtest.h>
#include "DwfImportTestSupport.h"
#include "ZipFixture.h"
#include "db/entities/OdDbLine.h"
#include "db/tables/OdDbLayerTableRecord.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbLayoutManager.h"
#include "dwfimport/DwfImporter.h"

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
// the first page.
ZipFixture dwfxPackage(const std::vector<std::pair<std::string, std::string>>& pages,
                       const std::string& extension = {}) {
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
  OdDbObjectPtr object = planBlock.openObject();
  OdDbLinePtr line =
      OdDbLine::cast(OdDbBlockTableRecord::cast(object.get())->newIterator()->entity().get());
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
    DwfImporter fresh;
    fresh.properties().Database = db;
    fresh.properties().Stream =
        dwfxPackage(
            {{"Bad", c.content}, {"Good", "<Path Data=\"M 0,0 L 9,9\" Stroke=\"#FF000000\"/>"}})
            .bytes();
    ASSERT_EQ(fresh.import(), kDwfImportOk) << c.reason;
    ASSERT_EQ(fresh.sheetErrors().size(), 1u) << c.reason;
    EXPECT_NE(fresh.sheetErrors()[0].find(c.reason), std::string::npos) << fresh.sheetErrors()[0];
  }
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<Canvas>";
  for (int i = 0; i < 100; ++i) deep += "</Canvas>";
  ASSERT_EQ(import(dwfxPackage({{"Deep", deep}})), kDwfImportOk);
  ASSERT_EQ(importer.sheetErrors().size(), 1u);
  EXPECT_NE(importer.sheetErrors()[0].find("nested too deep"), std::string::npos);
  // A zip that is neither kind of package.
  DwfImporter other;
  other.properties().Database = db;
  other.properties().Stream = ZipFixture("").add("a.txt", "x").bytes();
  EXPECT_EQ(other.import(), kDwfImportFailed);
  EXPECT_NE(other.failure().find("no manifest"), std::string::npos) << other.failure();
}

}  // namespace
