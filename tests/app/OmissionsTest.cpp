// What a conversion leaves out: the kinds and counts of the record, and the real converter
// feeding it from the read and the draw, and telling an empty picture apart.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "app/Omissions.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

TEST(OmissionKinds, ClassesAreNamedInPlainPluralEnglishUnderEitherOfTheirNames) {
  const struct {
    const char* className;
    bool entity;
    const char* plural;
  } cases[] = {
      {"AcDb3dSolid", true, "3D solids"},
      {"3DSOLID", true, "3D solids"},
      {"AcDbRotatedDimension", true, "dimensions"},
      {"AcDbArcDimension", true, "dimensions"},
      {"AcDbExtrudedSurface", true, "surfaces"},
      {"PLANESURFACE", true, "surfaces"},
      {"AcAsSurfBody", true, "surfaces"},
      {"AcDbProxyEntity", true, "proxy entities"},
      {"ACAD_TABLE", true, "tables"},
      {"AcDbPdfReference", true, "underlays"},
      {"AcDbHelix", true, "helixes"},
      {"AcDbBlockTableRecord", true, "external references"},
      // Classes the program has no name for keep the file's.
      {"AcDbGadget", true, "Gadget entities"},
      {"WIDGET", true, "WIDGET entities"},
      {"", true, "entities not read"},
      {"AcDbTable", false, "objects not read"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(omissionKindOfClass(c.className, c.entity).plural, c.plural) << c.className;
}

TEST(Omissions, CountsEachEntityOnceAndListsEntitiesThenObjectsAndFiles) {
  Omissions omissions;
  EXPECT_TRUE(omissions.empty());
  EXPECT_EQ(omissions.text(), "");
  const int solids[3] = {};
  for (const int& solid : solids) omissions.entityNotDrawn("AcDb3dSolid", &solid);
  // The same entity again (another view, the extents pass) is not counted again.
  omissions.entityNotDrawn("AcDb3dSolid", &solids[0]);
  omissions.objectNotRead("ACAD_TABLE", true);
  omissions.objectNotRead("AcDbGadgetData", false);
  omissions.objectNotRead("AcDbGadgetData", false);
  omissions.imageNotFound("../img/site.jpg");
  omissions.imageNotFound("../img/site.jpg");
  // Objects the drawing names and lacks: each name once (a dimension's block is built again).
  omissions.referenceNotFound("arrow block", "1F");
  omissions.referenceNotFound("arrow block", "1F");
  omissions.referenceNotFound("arrow block", "20");
  omissions.referenceNotFound("text style", "1F");
  // A fill past the memory budget: each hatch once, however often it is drawn.
  omissions.fillOverMemoryBudget(&solids[0]);
  omissions.fillOverMemoryBudget(&solids[0]);
  omissions.fillOverMemoryBudget(&solids[1]);
  // A pattern too dense for its area: likewise once a hatch.
  omissions.patternTooDense(&solids[2]);
  omissions.patternTooDense(&solids[2]);
  EXPECT_FALSE(omissions.empty());
  EXPECT_EQ(
      omissions.text(),
      "3 3D solids, 2 fills drawn as their outlines for want of memory, 1 hatch pattern too "
      "dense, drawn as its outline, 1 table, 2 objects "
      "not read, 2 arrow blocks not found, 1 image not found: ../img/site.jpg, 1 text style not "
      "found");

  // A read that failed and is followed by a recover read: only the second read's count stays.
  omissions.forgetRead();
  omissions.objectNotRead("AcDbProxyEntity", true);
  EXPECT_EQ(omissions.text(),
            "3 3D solids, 2 fills drawn as their outlines for want of memory, 1 hatch pattern "
            "too dense, drawn as its outline, 1 proxy entity, 2 arrow blocks not found, 1 image "
            "not found: ../img/site.jpg, 1 text style not found");
  omissions.clear();
  EXPECT_TRUE(omissions.empty());

  // Objects that are not entities are named, but leave the pictures whole; anything else not.
  omissions.objectNotRead("AcDbGadgetData", false);
  EXPECT_FALSE(omissions.picturesLackSomething());
  EXPECT_EQ(omissions.text(), "1 object not read");
  omissions.objectNotRead("", true);
  EXPECT_TRUE(omissions.picturesLackSomething());
}

// Pictures and underlay files are named after their count, each once, in the order met; a shape
// whose shape file is missing is counted once an entity, with the file it lacks.
TEST(Omissions, FilesNotDrawnAreNamedAndShapesSayWhichFontTheyLack) {
  Omissions omissions;
  omissions.imageNotFound("../img/site.jpg");
  omissions.imageNotFound("plan.png");
  omissions.imageNotFound("../img/site.jpg");  // another image of the same file
  omissions.imageNotFound("");                 // a definition naming no file
  omissions.imageNotReadable("/pictures/damaged.png");
  omissions.underlayFileNotUsed("../../../dxf.pdf", false);
  omissions.underlayFileNotUsed("../../../dxf.pdf", false);
  omissions.underlayFileNotUsed("sheet.dwf", true);
  const int shapes[2] = {};
  omissions.shapeFontNotFound(&shapes[0], "C:\\FONTS\\es.shx");
  omissions.shapeFontNotFound(&shapes[0], "C:\\FONTS\\es.shx");
  EXPECT_EQ(
      omissions.text(),
      "1 shape (font es.shx not found), 3 images not found: ../img/site.jpg, plan.png, (no file "
      "name), 1 "
      "image not readable: /pictures/damaged.png, 1 underlay file not found: "
      "../../../dxf.pdf, 1 underlay file not readable: sheet.dwf");
  omissions.shapeFontNotFound(&shapes[1], "es");  // named without its extension
  EXPECT_EQ(omissions.text().substr(0, 32), "2 shapes (font es.shx not found)");
  EXPECT_TRUE(omissions.picturesLackSomething());
  omissions.clear();
  EXPECT_EQ(omissions.text(), "");
}

TEST(Omissions, SolidEdgesAreCountedByTheirNumberOnceAnEntity) {
  Omissions omissions;
  const int solids[2] = {};
  omissions.solidEdgesNotDrawn(&solids[0], 2);
  omissions.solidEdgesNotDrawn(&solids[0], 2);  // drawn again: not counted again
  omissions.solidEdgesNotDrawn(&solids[1], 0);  // every edge drawn: nothing to say
  EXPECT_EQ(omissions.text(), "2 solid edges");
  omissions.solidEdgesNotDrawn(&solids[1], 1);
  EXPECT_EQ(omissions.text(), "3 solid edges");
  EXPECT_TRUE(omissions.picturesLackSomething());
}

TEST(Omissions, SolidFacesNotShadedAreCountedOnceAnEntity) {
  Omissions omissions;
  const int solids[2] = {};
  omissions.solidFacesNotShaded(&solids[0], 1);
  omissions.solidFacesNotShaded(&solids[0], 1);  // another view of the same solid
  EXPECT_EQ(omissions.text(), "1 solid face not shaded");
  omissions.solidFacesNotShaded(&solids[1], 3);
  omissions.solidEdgesNotDrawn(&solids[1], 1);  // counted apart
  EXPECT_EQ(omissions.text(), "1 solid edge, 4 solid faces not shaded");
  omissions.solidFacesWithoutIsolines(&solids[1], 2);
  omissions.solidFacesWithoutIsolines(&solids[1], 2);  // drawn again
  EXPECT_EQ(omissions.text(),
            "1 solid edge, 4 solid faces not shaded, 2 solid faces without isolines");
  omissions.solidNotSectioned(&solids[0]);
  omissions.solidNotSectioned(&solids[0]);  // inserted again
  omissions.solidNotSectioned(&solids[1]);
  EXPECT_NE(omissions.text().find("2 solids drawn uncut by their live section"), std::string::npos)
      << omissions.text();
}

// What is counted once an entity is counted again after a clear (the next drawing's entities may
// lie where the last one's did).
TEST(Omissions, EachOnceAnEntityCountStartsAgainAfterAClear) {
  const int entity = 0;
  const std::vector<std::function<void(Omissions&)>> counts = {
      [&](Omissions& o) { o.entityNotDrawn("AcDbTable", &entity); },
      [&](Omissions& o) { o.shapeFontNotFound(&entity, "es.shx"); },
      [&](Omissions& o) { o.linetypeShapesNotDrawn(&entity, "es.shx"); },
      [&](Omissions& o) { o.underlayContentNotDrawn(&entity, true); },
      [&](Omissions& o) { o.solidEdgesNotDrawn(&entity, 1); },
      [&](Omissions& o) { o.solidFacesNotShaded(&entity, 1); },
      [&](Omissions& o) { o.solidFacesWithoutIsolines(&entity, 1); },
      [&](Omissions& o) { o.solidNotSectioned(&entity); },
      [&](Omissions& o) { o.fillOverMemoryBudget(&entity); },
      [&](Omissions& o) { o.patternTooDense(&entity); },
  };
  for (std::size_t i = 0; i < counts.size(); ++i) {
    Omissions omissions;
    counts[i](omissions);
    const std::string once = omissions.text();
    EXPECT_FALSE(once.empty()) << i;
    omissions.clear();
    counts[i](omissions);
    EXPECT_EQ(omissions.text(), once) << i;
  }
}

TEST(Omissions, FontsSubstitutedAndTheRecoveryAreNotedApartFromWhatWasNotDrawn) {
  Omissions omissions;
  // A substituted font's text is drawn: the font is named, by the name the drawing asks for,
  // once, and nothing is missing from the picture.
  for (const char* font : {"txt.shx", "romans.shx", "TXT.SHX"}) omissions.fontSubstituted(font);
  EXPECT_EQ(omissions.substitutedFonts(), "romans.shx, txt.shx");
  EXPECT_EQ(omissions.text(), "");
  EXPECT_TRUE(omissions.empty());
  EXPECT_FALSE(omissions.picturesLackSomething());

  // The first reason a recovering read gives stays (a reader tells its own before the
  // converter's fallback); the read after a failed one starts without any.
  omissions.readRecovered("the file ends before its ENTITIES section does");
  omissions.readRecovered("Unexpected end of file at line 9");
  EXPECT_EQ(omissions.recoveredBecause(), "the file ends before its ENTITIES section does");
  omissions.forgetRead();
  EXPECT_EQ(omissions.recoveredBecause(), "");
  omissions.readRecovered("object 1F: CRC mismatch");
  omissions.clear();
  EXPECT_EQ(omissions.recoveredBecause(), "");
  EXPECT_EQ(omissions.substitutedFonts(), "");
}

using Groups = std::vector<std::pair<int, std::string>>;

// A drawing (R12 unless another version is given) with an active viewport, the given class
// entries and the given entities in model space.
std::string omissionsDrawingWith(const Groups& entities, const std::string& version = "AC1009",
                                 const Groups& classes = {}) {
  const Groups tables = {
      {0, "SECTION"}, {2, "TABLES"},  {0, "TABLE"},  {2, "VPORT"},   {70, "1"},
      {0, "VPORT"},   {2, "*ACTIVE"}, {70, "0"},     {10, "0.0"},    {20, "0.0"},
      {11, "1.0"},    {21, "1.0"},    {12, "5.0"},   {22, "5.0"},    {40, "10.0"},
      {41, "2.0"},    {0, "ENDTAB"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
  };
  Groups groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {0, "ENDSEC"}};
  if (!classes.empty()) {
    groups.insert(groups.end(), {{0, "SECTION"}, {2, "CLASSES"}});
    groups.insert(groups.end(), classes.begin(), classes.end());
    groups.push_back({0, "ENDSEC"});
  }
  groups.insert(groups.end(), tables.begin(), tables.end());
  groups.insert(groups.end(), entities.begin(), entities.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

const Groups kLine = {{0, "LINE"}, {8, "0"},   {10, "0"}, {20, "0"},
                      {30, "0"},   {11, "10"}, {21, "5"}, {31, "0"}};
// A rotated dimension whose block the file lacks: read, and with nothing to draw while the host
// asks for no blocks to be built (see ConvertedOmissionsTest).
const Groups kDimension = {{0, "DIMENSION"}, {8, "0"},  {2, "*D1"}, {10, "10"}, {20, "0"},
                           {30, "0"},        {11, "5"}, {21, "1"},  {31, "0"},  {70, "0"},
                           {13, "0"},        {23, "0"}, {33, "0"},  {14, "10"}, {24, "0"},
                           {34, "0"},        {50, "0"}};
// An entity of a class no reader knows: left out by the read.
const Groups kUnknown = {{0, "GADGET"}, {8, "0"}, {10, "1"}, {20, "1"}};

class ConvertedOmissionsTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    kxtest::ConverterFixture::SetUp();
    // Dimensions keep the block their file gives them, none here: something the read brings
    // that draws nothing.
    converter().services.setRecomputeDimBlocksRequired(false);
  }
  std::vector<WrittenPicture> convert(const Groups& entities, const std::string& version = "AC1009",
                                      const Groups& classes = {}) {
    const std::string input =
        dir.write("drawing.dxf", omissionsDrawingWith(entities, version, classes));
    converter().OutputFolder = (dir.path() / "out").string();
    fs::create_directories(dir.path() / "out");
    std::string name = (dir.path() / "out" / "drawing").string();
    EXPECT_TRUE(converter().convertFile(input, name)) << converter().failureReason();
    return converter().picturesWritten().value_or(std::vector<WrittenPicture>{});
  }
};

TEST_F(ConvertedOmissionsTest, TheReadAndTheDrawCountWhatThePictureLacks) {
  Groups entities = kLine;
  for (const Groups* more : {&kDimension, &kUnknown, &kUnknown})
    entities.insert(entities.end(), more->begin(), more->end());
  const std::vector<WrittenPicture> pictures = convert(entities);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FALSE(pictures[0].empty);
  EXPECT_EQ(pictures[0].file, (dir.path() / "out" / "drawing.png").string());
  EXPECT_EQ(converter().notDrawn(), "1 dimension, 2 GADGET entities");

  // The next drawing starts its count anew.
  convert(kLine);
  EXPECT_EQ(converter().notDrawn(), "");
}

// A reference to a block the drawing lacks draws nothing, and the picture says so. (An R12
// read makes an empty block of the name.)
TEST_F(ConvertedOmissionsTest, AReferenceToAMissingBlockIsSaidNotDrawn) {
  const Groups missing = {{0, "INSERT"}, {8, "0"}, {2, "NO_SUCH_BLOCK"}, {10, "1"}, {20, "1"}};
  Groups entities = kLine;
  entities.insert(entities.end(), missing.begin(), missing.end());
  entities.insert(entities.end(), missing.begin(), missing.end());
  ASSERT_EQ(convert(entities, "AC1015").size(), 1u);
  EXPECT_EQ(converter().notDrawn(), "2 block references");
}

// A later file whose entities carry no subclass markers (other programs write them so) draws
// them from their groups, and its line says how they were read. Its markers present, the same
// records say nothing.
TEST_F(ConvertedOmissionsTest, ALaterFilesRecordsWithoutMarkersAreDrawnAndSaidRecovered) {
  const Groups unmarked = {{0, "TEXT"}, {8, "0"},       {10, "1"}, {20, "1"},  {30, "0"}, {40, "1"},
                           {1, "Hi"},   {0, "ELLIPSE"}, {8, "0"},  {10, "5"},  {20, "2"}, {30, "0"},
                           {11, "3"},   {21, "0"},      {31, "0"}, {40, "0.5"}};
  const Groups marked = {
      {0, "LINE"}, {100, "AcDbEntity"}, {8, "0"},   {100, "AcDbLine"}, {10, "0"},
      {20, "0"},   {30, "0"},           {11, "10"}, {21, "5"},         {31, "0"}};
  ASSERT_EQ(convert(unmarked, "AC1015").size(), 1u);
  EXPECT_EQ(converter().recoveredBecause(), "records without subclass markers");
  EXPECT_EQ(converter().notDrawn(), "");
  ASSERT_EQ(convert(marked, "AC1015").size(), 1u);
  EXPECT_EQ(converter().recoveredBecause(), "");
  // An R12 file has no markers to miss.
  ASSERT_EQ(convert(kLine).size(), 1u);
  EXPECT_EQ(converter().recoveredBecause(), "");
}

// A later file keeps a record no class reads as a proxy, drawn from the graphics it carries.
// Without graphics it is said to be missing unless an application's class entry claims it: a
// writer other than the authoring program leaves out the entries of the database's own kinds
// (a geographic marker), and with no claiming entry nobody asked for an empty picture.
TEST_F(ConvertedOmissionsTest, ALaterFilesRecordWithoutGraphicsIsMissingUnlessAnAppClaimsIt) {
  const Groups marker = {{0, "POSITIONMARKER"},          {5, "2A"}, {100, "AcDbEntity"}, {8, "0"},
                         {100, "AcDbGeoPositionMarker"}, {90, "1"}, {40, "1.0"}};
  const Groups gadget = {{0, "GADGET"}, {5, "2B"}, {8, "0"}, {10, "1"}, {20, "1"}};
  const Groups gadgetClass = {{0, "CLASS"}, {1, "GADGET"}, {2, "GadgetEntity"}, {3, "Gadget Maker"},
                              {90, "0"},    {280, "0"},    {281, "1"}};
  Groups entities = kLine;
  for (const Groups* more : {&marker, &gadget})
    entities.insert(entities.end(), more->begin(), more->end());
  const struct {
    const char* version;
    Groups classes;
    const char* notDrawn;
  } cases[] = {
      {"AC1009", {}, "1 GADGET entity, 1 geographic marker"},
      {"AC1015", {}, "1 GADGET entity, 1 geographic marker"},
      {"AC1024", {}, "1 GADGET entity, 1 geographic marker"},
      {"AC1024", gadgetClass, "1 geographic marker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.classes.empty() ? "" : " with a class entry"));
    const std::vector<WrittenPicture> pictures = convert(entities, c.version, c.classes);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures[0].empty);
    EXPECT_EQ(converter().notDrawn(), c.notDrawn);
  }
}

// A mesh draws at its smoothing level; the line names the meshes that drew nothing (a level
// above 4, faces naming a vertex the mesh lacks).
TEST_F(ConvertedOmissionsTest, MeshesThatCannotBeDrawnAreNamed) {
  const auto meshWith = [](const char* level, const char* lastIndex) {
    return Groups{{0, "MESH"},    {8, "0"},  {100, "AcDbSubDMesh"},
                  {91, level},    {92, "3"}, {10, "0"},
                  {20, "0"},      {30, "0"}, {10, "1"},
                  {20, "0"},      {30, "0"}, {10, "0"},
                  {20, "1"},      {30, "0"}, {93, "4"},
                  {90, "3"},      {90, "0"}, {90, "1"},
                  {90, lastIndex}};
  };
  const struct {
    Groups mesh;
    const char* notDrawn;
  } cases[] = {
      {meshWith("0", "2"), ""},
      {meshWith("4", "2"), ""},
      {meshWith("5", "2"), "1 mesh smoothed above level 4"},
      {meshWith("2", "3"), "1 mesh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notDrawn);
    Groups entities = kLine;
    entities.insert(entities.end(), c.mesh.begin(), c.mesh.end());
    ASSERT_EQ(convert(entities, "AC1024").size(), 1u);
    EXPECT_EQ(converter().notDrawn(), c.notDrawn);
  }
}

TEST_F(ConvertedOmissionsTest, APictureThatNothingReachedIsEmptyInEveryLayoutMode) {
  for (const int spaceType : {0, 4}) {
    SCOPED_TRACE(spaceType);
    converter().SpaceType = spaceType;
    const std::vector<WrittenPicture> pictures = convert(kDimension);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].empty);
    // Every layout's picture is named as written, and it is there.
    EXPECT_TRUE(fs::is_regular_file(pictures[0].file)) << pictures[0].file;
    EXPECT_EQ(converter().notDrawn(), "1 dimension");
  }
  // Nothing at all: all layouts write no picture, and say so by naming none.
  converter().SpaceType = 4;
  EXPECT_TRUE(convert({}).empty());
}

// A text whose font is not installed is drawn through a substitute: the font is named as the
// drawing asks for it (the standard style's "txt"), not as its substitute, and not as missing.
TEST_F(ConvertedOmissionsTest, AFontFoundThroughASubstituteIsNamedAsTheDrawingAsksForIt) {
  const Groups text = {{0, "TEXT"}, {8, "0"},  {10, "1"},    {20, "1"},
                       {30, "0"},   {40, "1"}, {1, "Hello"}, {7, "STANDARD"}};
  Groups entities = kLine;
  entities.insert(entities.end(), text.begin(), text.end());
  const std::vector<WrittenPicture> pictures = convert(entities);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FALSE(pictures[0].empty);
  EXPECT_EQ(converter().fontsSubstituted(), "txt.shx");
  // The font line names the drawing's font first, then the substitute also not found here.
  EXPECT_EQ(converter().services.missingFonts.substr(0, 8), "txt.shx,");
  EXPECT_EQ(converter().notDrawn(), "");
  EXPECT_FALSE(converter().notDrawnChangesPictures());
}

// A drawing cut short is read in recover mode and drawn as far as it goes; its line says it
// was recovered, in the reader's words for where the file ends, for every reader.
TEST_F(ConvertedOmissionsTest, ACutDrawingSaysItWasRecoveredAndWhereTheFileEnds) {
  const std::string whole = omissionsDrawingWith(kLine);
  const auto cutBefore = [&](const std::string& text) { return whole.substr(0, whole.find(text)); };
  const auto corpusBytes = [](const std::string& relative) {
    std::ifstream in(kxtest::corpusDrawing(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  fs::create_directories(dir.path() / "out");
  const auto convertCut = [&](const std::string& name, const std::string& bytes) {
    const std::string input = dir.write(name, bytes);
    std::string output = (dir.path() / "out" / name).string();
    return converter().convertFile(input, output);
  };
  // A DXF file, whole and cut in each of its parts: it converts as far as it goes.
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } dxfCuts[] = {
      {"whole.dxf", whole, ""},
      {"entities.dxf", cutBefore("0\nENDSEC\n0\nEOF"),
       "the file ends before its ENTITIES section does"},
      {"tables.dxf", cutBefore("0\nENDTAB"), "the file ends before its TABLES section does"},
      {"between.dxf", cutBefore("0\nEOF"), "the file ends before its closing EOF group"},
  };
  for (const auto& cut : dxfCuts) {
    SCOPED_TRACE(cut.name);
    EXPECT_TRUE(convertCut(cut.name, cut.text)) << converter().failureReason();
    EXPECT_EQ(converter().recoveredBecause(), cut.reason);
  }
  if (!kxtest::haveCorpus()) return;
  // Corpus drawings cut short. Before R13 the entities come first, then the tables and blocks;
  // an R2000 file loses its last section, or its object map and what lies before it (its
  // records are then found by a scan), an R2004 file its page and section maps (its pages are
  // then found by a scan), an R2013 file a page of its objects.
  const struct {
    const char* from;
    double kept;  // the share of the file kept
    const char* reason;
  } dwgCuts[] = {
      {"r9/entities.dwg", 0.31, "the file ends before its entity section does"},
      {"r11/entities-2d.dwg", 0.5, "the file ends before its entity section does"},
      {"2000/Arc.dwg", 0.9998, "the file ends before its AcDb:Template section does"},
      {"2000/TS1.dwg", 0.9,
       "the file ends before its AcDb:Handles section does (105 object records found by a scan "
       "of the object data)"},
      {"2004/Arc.dwg", 0.9,
       "the file ends before its page map does (found by a scan of its pages: AcDb:AcDbObjects (3 "
       "pages); 200 object records found by a scan of the object data)"},
      {"2013/Arc.dwg", 0.95,
       "the file ends before its AcDb:AcDbObjects section does (1 of its 2 pages read)"},
  };
  for (const auto& cut : dwgCuts) {
    SCOPED_TRACE(cut.from);
    std::string bytes = corpusBytes(cut.from);
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * cut.kept));
    EXPECT_TRUE(convertCut("cut.dwg", bytes)) << converter().failureReason();
    EXPECT_EQ(converter().recoveredBecause(), cut.reason);
  }
}

}  // namespace
