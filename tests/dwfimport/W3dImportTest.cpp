// W3D models of DWF packages: segments become blocks inserted into their parents (the outermost
// ones into model space, Y-up turned to Z-up), attributes of a segment apply to what is created
// in it afterwards, the geometry opcodes become their entities, and a damaged model fails alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include "DwfImportTestSupport.h"
#include "W2dFixture.h"
#include "W3dFixture.h"
#include "ZipFixture.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/values/OdCmColor.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/W3dReader.h"

using namespace TD_DWF_IMPORT;

namespace {

// A package of model sections, one W3D stream each, then one ePlot sheet of one line.
ZipFixture modelPackage(const std::vector<std::string>& models) {
  std::string manifest = "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\"><dwf:Sections>";
  ZipFixture zip;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const std::string folder = "m" + std::to_string(i);
    manifest += "<dwf:Section type=\"com.autodesk.dwf.eModel\" name=\"" + folder +
                "\" title=\"Model " + std::to_string(i) +
                "\"><dwf:Toc><dwf:Resource role=\"3d streaming graphics\" "
                "mime=\"application/x-w3d\" href=\"" +
                folder + "\\model.w3d\"/></dwf:Toc></dwf:Section>";
    zip.add(folder + "\\model.w3d", models[i], true);
  }
  manifest +=
      "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"s\" title=\"Sheet\"><dwf:Toc>"
      "<dwf:Resource role=\"2d streaming graphics\" mime=\"application/x-w2d\" href=\"s\\p.w2d\"/>"
      "</dwf:Toc></dwf:Section></dwf:Sections></dwf:Manifest>";
  W2dFixture page;
  page.op(kW2dLine16).point({0, 0}, false).point({10, 0}, false);
  zip.add("manifest.xml", manifest).add("s\\p.w2d", page.end().text());
  return zip;
}

class W3dImportTest : public DwfImportTest {
 protected:
  int import(const std::vector<std::string>& models) {
    return importBytes(modelPackage(models).bytes());
  }
  OdDbObjectId block(const char* name) {
    OdDbObjectPtr table = db->idOfBlockTable().openObject();
    return OdDbBlockTable::cast(table.get())->findIdByName(OdString::fromUtf8(name));
  }
  template <class T>
  OdSmartPtr<T> entityAt(const OdDbObjectId& blockId, int index) {
    OdDbObjectPtr object = blockId.openObject();
    OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(object.get())->newIterator();
    for (int i = 0; i < index && !it->done(); ++i) it->step();
    return it->done() ? OdSmartPtr<T>() : OdSmartPtr<T>(T::cast(it->entity().get()));
  }
};

TEST_F(W3dImportTest, OutermostSegmentIsABlockInsertedIntoModelSpaceWithZUp) {
  W3dFixture w;
  w.open("model").line({1, 2, 3, 4, 5, 6}).close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk) << importer.failure();
  EXPECT_TRUE(importer.sheetErrors().empty());
  const OdDbObjectId modelBlock = block("model");
  ASSERT_FALSE(modelBlock.isNull());
  OdDbLinePtr line = entityAt<OdDbLine>(modelBlock, 0);
  ASSERT_FALSE(line.isNull());
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(1, 2, 3)));  // stream coordinates
  // Model space: the sheet's line went to its own layout; the reference is the only entity.
  const std::vector<std::string> model = entityClasses(db->idOfModelSpaceBlock());
  ASSERT_EQ(std::count(model.begin(), model.end(), "AcDbBlockReference"), 1);
  OdDbBlockReferencePtr reference = entityAt<OdDbBlockReference>(db->idOfModelSpaceBlock(), 0);
  ASSERT_FALSE(reference.isNull());
  EXPECT_EQ(reference->blockTableRecord(), modelBlock);
  OdGePoint3d p(1, 2, 3);
  p.transformBy(reference->blockTransform());
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, -3, 2))) << p.x << " " << p.y << " " << p.z;
}

TEST_F(W3dImportTest, SegmentNamesLibrariesAndReferences) {
  W3dFixture w;
  w.open("_Include Library_parts").line({0, 0, 0, 1, 0, 0}).close();
  w.open("a/b?c");
  w.open("").line({0, 0, 0, 0, 1, 0}).close();
  w.op('<').name("_Include Library_parts");
  w.op('<').name("defined later");  // not known yet: nothing
  w.close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  EXPECT_TRUE(importer.sheetErrors().empty());
  ASSERT_FALSE(block("_Include Library_parts").isNull());
  const OdDbObjectId named = block("a_b_c");
  ASSERT_FALSE(named.isNull());
  // The anonymous segment, then the library inserted by reference.
  EXPECT_EQ(entityClasses(named),
            (std::vector<std::string>{"AcDbBlockReference", "AcDbBlockReference"}));
  OdDbBlockReferencePtr anonymous = entityAt<OdDbBlockReference>(named, 0);
  OdDbObjectPtr anonymousBlock = anonymous->blockTableRecord().openObject();
  EXPECT_EQ(OdDbBlockTableRecord::cast(anonymousBlock.get())->getName().left(2), OdString(u"*U"));
  EXPECT_EQ(entityAt<OdDbBlockReference>(named, 1)->blockTableRecord(),
            block("_Include Library_parts"));
  // Model space inserts the named segment only: the library was not inserted there.
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()),
            (std::vector<std::string>{"AcDbBlockReference"}));
}

TEST_F(W3dImportTest, SegmentAttributesApplyToWhatFollowsAndTheMatrixToWhatCameBefore) {
  W3dFixture w;
  w.open("s");
  w.line({0, 0, 0, 1, 0, 0});         // before the colour: keeps its own
  w.colour(4 | 1, 0.5f, 1.0f, 0.0f);  // lines and faces
  w.line({0, 0, 0, 2, 0, 0});
  w.op('V').u32(1).u32(0);  // faces hidden
  w.points('G', {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Translation by (10, 0, 0), stored in the last column.
  w.op('%').floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
  w.close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  const OdDbObjectId s = block("s");
  EXPECT_EQ(entityClasses(s),
            (std::vector<std::string>{"AcDbLine", "AcDbLine", "AcDb3dPolyline", "AcDbSolid"}));
  OdDbLinePtr first = entityAt<OdDbLine>(s, 0), second = entityAt<OdDbLine>(s, 1);
  EXPECT_TRUE(first->color().isByLayer());
  EXPECT_EQ(second->color().red(), 127);
  EXPECT_EQ(second->color().green(), 255);
  EXPECT_TRUE(first->startPointValue().isEqualTo(OdGePoint3d(10, 0, 0)));  // moved by the matrix
  EXPECT_EQ(entityAt<OdDbEntity>(s, 2)->visibility(), 0);  // a line kind: not hidden
  EXPECT_EQ(entityAt<OdDbEntity>(s, 3)->visibility(), 1);  // the solid: a face kind
}

TEST_F(W3dImportTest, GeometryOpcodesBecomeTheirEntities) {
  W3dFixture w;
  w.open("g");
  w.points('G', {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 2, 0}, {0, 1, 0}});  // 3D polyline only
  w.points('L', {{0, 0, 0}, {1, 0, 0}});
  w.op('C').floats({1, 0, 0, 0, 1, 0, -1, 0, 0});                    // circle
  w.op('c').floats({1, 0, 0, 0, 1, 0, -1, 0, 0});                    // arc
  w.op('c').floats({0, 0, 0, 1, 0, 0, 2, 0, 0});                     // collinear: line
  w.op('w').floats({1, 0, 0, 0, 1, 0, -1, 0, 0});                    // chord: nothing
  w.op('E').floats({0, 0, 0, 2, 0, 0, 0, 1, 0});                     // ellipse and fill
  w.op('N').u8(0).u8(2).u32(3).floats({0, 0, 0, 1, 1, 0, 2, 0, 0});  // spline
  w.op('F').u32(0x2).f(2.5f).u8(0);                                  // text height
  w.op('T').floats({1, 1, 0}).u32(2).op('H').op('i');
  // A quadrilateral, and a pentagon made of triangles.
  w.shell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 1.5f, 0}},
          {4, 0, 1, 2, 3, 5, 0, 1, 2, 4, 3});
  // Ignored opcodes are read past.
  w.op('P').u8(1).op('=').f(1).u8(0).op('U').u32(2).u8(0).u8(0).op('o').floats({0, 0, 1, 1});
  w.close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  EXPECT_TRUE(importer.sheetErrors().empty()) << importer.sheetErrors()[0];
  EXPECT_EQ(entityClasses(block("g")),
            (std::vector<std::string>{"AcDb3dPolyline", "AcDb3dPolyline", "AcDbCircle", "AcDbArc",
                                      "AcDbLine", "AcDbEllipse", "AcDbHatch", "AcDbSpline",
                                      "AcDbText", "AcDbPolyFaceMesh"}));
  OdDbEntityPtr mesh = entityAt<OdDbEntity>(block("g"), 9);
  OdRxObjectPtrArray faces;
  ASSERT_EQ(mesh->explode(faces), eOk);
  ASSERT_EQ(faces.size(), 4u);  // the quadrilateral, and three triangles
  OdDbFacePtr quad = OdDbFace::cast(faces[0].get());
  ASSERT_FALSE(quad.isNull());
  EXPECT_TRUE(quad->vertexAt(2).isEqualTo(OdGePoint3d(1, 1, 0)));
}

// A short polygon's solid is the polygon: a quadrilateral's corners run across it (no bow tie)
// and a triangle repeats its last point (no corner left at the block's origin).
TEST_F(W3dImportTest, ShortPolygonsBecomeSolidsOfTheirOwnOutline) {
  W3dFixture w;
  w.open("p");
  w.points('G', {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
  w.points('G', {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}});
  w.close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  const struct {
    int index;
    OdGePoint3d corners[4];
  } cases[] = {
      {1, {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}}},
      {3, {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}, {5, 6, 0}}},
  };
  for (const auto& c : cases) {
    OdDbSolidPtr solid = entityAt<OdDbSolid>(block("p"), c.index);
    ASSERT_FALSE(solid.isNull()) << c.index;
    for (unsigned i = 0; i < 4; ++i) {
      const OdGePoint3d corner = solid->cornerPoint(i);
      EXPECT_TRUE(corner.isEqualTo(c.corners[i]))
          << c.index << " corner " << i << ": " << corner.x << "," << corner.y;
    }
  }
}

// A text is drawn in the font in force: the style the font opcode made, named after its face;
// before any font opcode the drawing's own style.
TEST_F(W3dImportTest, TextsTakeTheStyleOfTheFontInForce) {
  W3dFixture w;
  w.open("t");
  w.op('T').floats({0, 0, 0}).u32(1).op('a');
  w.op('F').u32(0x1 | 0x2).name("Arial").f(2.5f).u8(0);
  w.op('T').floats({0, 5, 0}).u32(1).op('b');
  w.close();
  const OdDbObjectId standard = db->getTEXTSTYLE();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  OdDbTextPtr before = entityAt<OdDbText>(block("t"), 0), after = entityAt<OdDbText>(block("t"), 1);
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(before->fetchTextStyle(), standard);
  ASSERT_NE(after->fetchTextStyle(), standard);
  OdDbObjectPtr style = after->fetchTextStyle().openObject();
  OdString face;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  OdDbTextStyleTableRecord::cast(style.get())
      ->fetchTypeface(face, bold, italic, charset, pitchAndFamily);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_NEAR(after->fetchHeight(), 2.5, 1e-6);
}

// A reference whose segment scales unevenly is exploded into the segment, and what cannot take
// the scale becomes what can: a circle an ellipse, a nested reference its own pieces.
TEST_F(W3dImportTest, AReferenceScaledUnevenlyKeepsItsScaleInItsPieces) {
  W3dFixture w;
  w.open("_Include Library_ring").op('C').floats({0, -5, 0, 5, 0, 0, 0, 5, 0}).close();
  w.open("_Include Library_pair").op('<').name("_Include Library_ring").close();
  w.open("model");
  w.open("wide").op('%').floats({3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 80, 0, 0, 1});
  w.op('<').name("_Include Library_ring").op('<').name("_Include Library_pair");
  w.close().close();
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  EXPECT_TRUE(importer.sheetErrors().empty());
  ASSERT_EQ(entityClasses(block("wide")), (std::vector<std::string>{"AcDbEllipse", "AcDbEllipse"}));
  for (int i = 0; i < 2; ++i) {
    OdDbEllipsePtr ellipse = entityAt<OdDbEllipse>(block("wide"), i);
    ASSERT_FALSE(ellipse.isNull());
    EXPECT_TRUE(ellipse->centerPoint().isEqualTo(OdGePoint3d(80, 0, 0)))
        << ellipse->centerPoint().x;
    EXPECT_NEAR(ellipse->majorAxisVector().length(), 15.0, 1e-9);
    EXPECT_NEAR(ellipse->radiusRatioValue(), 1.0 / 3.0, 1e-9);
  }
}

TEST_F(W3dImportTest, ActiveViewportCameraTurnsToZUp) {
  W3dFixture w;
  w.op('}').u8(0).floats({0, 0, 10, 0, 0, 0, 0, 1, 0, 4, 3});
  ASSERT_EQ(import({w.end().text()}), kDwfImportOk);
  OdDbObjectPtr table = db->idOfViewportTable().openObject();
  OdDbObjectPtr active = OdDbViewportTable::cast(table.get())->activeRecordId().openObject();
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(active.get());
  ASSERT_FALSE(record.isNull());
  EXPECT_TRUE(record->viewDirection().normal().isEqualTo(OdGeVector3d(0, -1, 0)));
}

// A damaged model fails alone, with what it built before the fault; the sheet and the other
// models import.
TEST_F(W3dImportTest, FaultsEndTheirModelOnly) {
  W3dFixture duplicate;
  duplicate.open("a").line({0, 0, 0, 1, 0, 0}).close().open("a").close();
  W3dFixture truncated;
  truncated.open("t").op('L').u32(1000000).f(1);
  W3dFixture deep;
  for (int i = 0; i < 300; ++i) deep.open("");
  W3dFixture unknown;
  unknown.open("u").op('Q');
  W3dFixture fine;
  fine.open("fine").line({0, 0, 0, 1, 0, 0});
  ASSERT_EQ(import({duplicate.text(), truncated.text(), deep.text(), unknown.text(), fine.text()}),
            kDwfImportOk);
  ASSERT_EQ(importer.sheetErrors().size(), 4u);
  const char* reasons[] = {"Model 0: W3D stream: ", "a count larger than the stream",
                           "segments nested too deep", "unknown opcode 81"};
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(importer.sheetErrors()[i].find(reasons[i]), std::string::npos)
        << importer.sheetErrors()[i];
  EXPECT_EQ(entityClasses(block("a")), std::vector<std::string>{"AcDbLine"});
  EXPECT_EQ(entityClasses(block("fine")), std::vector<std::string>{"AcDbLine"});
  EXPECT_EQ(importer.layoutNames().size(), 1u);
}

TEST(W3dReaderTest, ShellFacesMustNamePointsAndValuesBeFinite) {
  const auto fails = [](const W3dFixture& w, const char* reason) {
    W3dSink sink;
    try {
      W3dReader(w.bytes(), sink).read();
    } catch (const W3dFormatError& e) {
      return std::string(e.what()).find(reason) != std::string::npos;
    }
    return false;
  };
  EXPECT_TRUE(fails(W3dFixture().shell({{0, 0, 0}}, {3, 0, 0, 1}), "names a point"));
  EXPECT_TRUE(fails(W3dFixture().shell({{0, 0, 0}}, {5, 0}), "runs past its list"));
  W3dFixture compressed;
  compressed.op('S').u8(0x2).u32(1).floats({0, 0, 0}).u32(0);
  EXPECT_TRUE(fails(compressed, "a compressed shell"));
  EXPECT_TRUE(
      fails(W3dFixture().line({0, 0, 0, 1, 0, std::numeric_limits<float>::infinity()}), "finite"));
}

}  // namespace
