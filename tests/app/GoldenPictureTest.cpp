// Whole conversions of real drawings compared with pictures a person has looked at and found
// right (tests/app/golden/README.md says how they are reviewed and renewed). They catch what
// the narrow tests cannot: an entity drawn in the wrong place, shape or colour, or not at all,
// anywhere on the path from the file to the saved picture.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>
#include "app/ConsoleCapture.h"
#include "app/DwfUnderlayContent.h"
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbRText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/images/OdDbUnderlayReference.h"
#include "db/entities/images/OdDbWipeout.h"
#include "db/entities/images/OdOleItemHandler.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbSortentsTable.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/tableentity/OdDbTable.h"
#include "fonts/OdFont.h"
#include "gi/OdGiModule.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/Metafile.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ConverterFixture.h"
#include "tests/app/NestedFormsPdf.h"
#include "tests/app/PictureFileBytes.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/SolidSatFixture.h"
#include "tests/dwfimport/FontPackageFixture.h"
#include "tests/dwfimport/W2dFixture.h"
#include "tests/dwfimport/W3dFixture.h"
#include "tests/dwfimport/ZipFixture.h"
#include "tests/gfx/CompoundDocumentFixture.h"
#include "tests/support/Corpus.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/TrueTypeFixture.h"

namespace {

namespace fs = std::filesystem;

// Small enough to keep the goldens tiny, large enough to show the shape of every entity.
constexpr int kGoldenWidth = 320;
constexpr int kGoldenHeight = 240;

// The goldens are reviewed from the drawings of one release. The other releases hold the same
// entities (their property dumps agree), so each must give the same picture: that checks every
// release's reader along the whole path to the picture.
constexpr const char* kReviewedRelease = "2010";
const char* const kReleases[] = {"2000", "2004", "2007", "2010", "2013"};

// Only drawings whose picture was compared by eye with the screenshot beside the drawing.
const char* const kGoldenDrawings[] = {
    "Arc",        "circle",  "ConstructionLine", "Donut", "Ellipse", "Line", "Point",
    "PolyLine3D", "Polygon", "Polyline",         "RAY",   "Spline",  "Text",
};

// Drawings of one release only, each reviewed on its own (folder, name).
const char* const kSingleDrawings[][2] = {
    {"2013", "gh109_1"},      // a dash-dot linetype on a layer, a hatch
    {"2004", "HatchG"},       // gradient fills, one with an arc-bulged boundary
    {"2000", "TS1"},          // pattern hatches among other entities, an OLE object's bitmap
    {"2004", "Underlay"},     // PDF underlays whose file is missing: clip outlines, the file named
    {"2010", "Leader"},       // a spline leader, a leader to a tolerance frame, a multileader
    {"2000", "Cone"},         // a cone solid in plan view: its base circle (the apex is no edge)
    {"2007", "ATMOS-DC22S"},  // 58 solids drawn as their edges, in an isometric view
};

struct Golden {
  std::string release;
  std::string drawing;
  int spaceType = 0;  // 0 model space, 1 the first paper layout
  std::string reviewedRelease = kReviewedRelease;
  fs::path input() const { return kxtest::corpusDrawing(release + "/" + drawing + ".dwg"); }
  std::string name() const { return release + "_" + drawing + (spaceType == 1 ? "_paper" : ""); }
  std::string picture() const {
    return reviewedRelease + "_" + drawing + (spaceType == 1 ? "_paper" : "") + ".png";
  }
  bool reviewed() const { return release == reviewedRelease; }
};

// Names the drawing in failure messages instead of printing the parameter's bytes.
void PrintTo(const Golden& golden, std::ostream* out) { *out << golden.input(); }

std::vector<Golden> allGoldens() {
  std::vector<Golden> goldens;
  for (const char* release : kReleases)
    for (const char* drawing : kGoldenDrawings) goldens.push_back({release, drawing});
  // A paper layout: the model seen through a floating viewport, clipped to it, on the sheet.
  goldens.push_back({"2018", "Dynblocks", 1, "2018"});
  // Drawings of one release only, each reviewed on its own.
  for (const auto& single : kSingleDrawings)
    goldens.push_back({single[0], single[1], 0, single[0]});
  return goldens;
}

bool renewing() {
  const char* renew = std::getenv("KESTRIX_RENEW_GOLDEN");
  return renew != nullptr && std::string(renew) == "1";
}

bool hasColourNear(const kx::gfx::Image& picture, int x, int y, std::uint32_t colour) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= picture.width() || ny >= picture.height()) continue;
      if (picture.pixel(nx, ny) == colour) return true;
    }
  }
  return false;
}

// Pixels that differ with no match one pixel away, either way round: a line that moved by a
// rounding step passes, one that vanished, appeared or changed colour does not.
int unmatchedPixels(const kx::gfx::Image& actual, const kx::gfx::Image& golden) {
  int unmatched = 0;
  for (int y = 0; y < golden.height(); ++y) {
    for (int x = 0; x < golden.width(); ++x) {
      const std::uint32_t want = golden.pixel(x, y);
      const std::uint32_t got = actual.pixel(x, y);
      if (got == want) continue;
      if (!hasColourNear(golden, x, y, got) || !hasColourNear(actual, x, y, want)) ++unmatched;
    }
  }
  return unmatched;
}

// Compares a picture with its golden, or renews the golden; failures keep the picture drawn.
// The picture drawn is kept under `keepName` (the golden's own name when empty).
void compareWithGolden(const std::string& output, const std::string& name,
                       const std::string& keepName = {}) {
  const fs::path goldenPath = fs::path(KX_GOLDEN_DIR) / name;
  if (renewing()) {
    fs::copy_file(output, goldenPath, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "renewed " << goldenPath << ": look at it before committing";
  }
  ASSERT_TRUE(fs::exists(goldenPath)) << goldenPath << " is missing";
  const kx::gfx::Image actual = kx::gfx::loadImage(output);
  const kx::gfx::Image expected = kx::gfx::loadImage(goldenPath.string());
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  const int unmatched = unmatchedPixels(actual, expected);
  if (unmatched != 0) {
    // Keep what was drawn where a reviewer can look at it next to the golden.
    const fs::path keep = fs::path(KX_GOLDEN_ACTUAL_DIR) / (keepName.empty() ? name : keepName);
    fs::create_directories(keep.parent_path());
    fs::copy_file(output, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << unmatched << " pixels differ from " << goldenPath << "; the picture drawn is "
                  << keep;
  }
}

// A started program converting corpus files at the golden size.
template <class Base>
class CorpusConversionTest : public Base {
 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    app.InitInstance({"/?"});
    started = true;
    // The defaults of a fresh settings record but for PNG output at a fixed pixel size.
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
    converter().createBatchMetafile();
  }
  void TearDown() override {
    if (!started) return;
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
  bool started = false;
};

class GoldenPictureTest : public CorpusConversionTest<::testing::TestWithParam<Golden>> {};

TEST_P(GoldenPictureTest, ConversionMatchesTheReviewedPicture) {
  const Golden& golden = GetParam();
  const fs::path input = golden.input();
  ASSERT_TRUE(fs::exists(input)) << input;
  std::string output = (dir.path() / golden.drawing).string();
  converter().SpaceType = golden.spaceType;
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  ASSERT_EQ(fs::path(output).extension(), ".png");

  if (renewing() && !golden.reviewed())
    GTEST_SKIP() << "only the reviewed release renews the goldens";
  compareWithGolden(output, golden.picture(), golden.name() + ".png");
}

// ---- a drawing made by the test: linetypes under LTSCALE, CELTSCALE and PSLTSCALE ----

// Draws a drawing the test made into the picture `output` as a conversion does, with the plot
// style table of the file `plotStyles` when one is named.
std::string renderFixture(CIMGOpenDwg& converter, OdDbDatabase* db, std::string output,
                          const fs::path& plotStyles = {}) {
  OutputSurface surface = converter.makeOutputSurface();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db, true);
  if (!plotStyles.empty()) {
    OdStreamBufPtr stream =
        odrxSystemServices()->createFile(OdString::fromUtf8(plotStyles.string()), Oda::kFileRead,
                                         Oda::kShareDenyNo, Oda::kOpenExisting);
    context.loadPlotStyleTable(stream.get());
    EXPECT_NE(context.plotStyleTable(), nullptr) << plotStyles;
  }
  converter.oleItems.clear();
  converter.renderDrawing(db, context);
  context.bindDatabase(nullptr, false);
  // The pictures the device noted, drawn on top as the conversion draws them.
  converter.drawCollectedPictures(fs::path(output).parent_path().string());
  converter.oleItems.clear();
  converter.savePicture(surface, output);
  return output;
}

class LinetypePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance({"/?"});
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
    converter().createBatchMetafile();
    db = converter().services.newDatabase(true, 1);
    // A drawing made here has no folder of its own: the files it names are the test's.
    converter().services.allowNamedFileFolder(dir.str());
    db->setLTSCALE(0.5);
    dashed = addLinetype(u"DASHED", {2.0, -1.0});
    dotted = addLinetype(u"DOT", {0.0, -1.0});
    OdDbLayerTablePtr layers = OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr hidden = OdDbLayerTableRecord::createObject();
    hidden->setName(OdString(u"HIDDEN"));
    hidden->setColorIndex(1);
    hidden->setLinetypeObjectId(dashed);
    hiddenLayer = layers->add(hidden.get());
  }
  void TearDown() override {
    db.release();
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  OdDbObjectId addLinetype(const char16_t* name, std::vector<double> dashes) {
    OdDbLinetypeTablePtr table =
        OdDbLinetypeTablePtr(db->idOfLinetypeTable().openObject(OdDb::kForWrite));
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::createObject();
    record->setName(OdString(name));
    record->setNumDashes(int(dashes.size()));
    double length = 0.0;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
      record->setDashLengthAt(int(i), dashes[i]);
      length += std::fabs(dashes[i]);
    }
    record->setPatternLength(length);
    return table->add(record.get());
  }
  // Lines 40 units long, one per row from y 0 up, and a circle beside them. The second row is
  // made with the drawing's current values, so it takes CELTSCALE (2) as its linetype scale.
  void addModel() {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    const auto line = [&](double y, OdDbObjectId linetype, bool current, OdInt16 colour) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPointValue(OdGePoint3d(0, y, 0));
      l->setEndPointValue(OdGePoint3d(40, y, 0));
      if (current) l->applyDatabaseCurrentProperties(db.get());
      model->appendOdDbEntity(l.get());
      l->setColorIndex(colour);
      if (!linetype.isNull()) l->setLinetypeId(linetype);
      return l;
    };
    line(0, dashed, false, 7);  // LTSCALE 0.5: dashes of 1
    db->setCELTSCALE(2.0);
    line(4, dashed, true, 3);  // CELTSCALE 2: dashes of 2
    db->setCELTSCALE(1.0);
    line(8, dotted, false, 5);  // dots 0.5 apart
    OdDbLinePtr byLayer = line(12, OdDbObjectId(), false, 256);
    byLayer->setLayer(hiddenLayer);  // red, dashed through its layer
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(OdGePoint3d(52, 6, 0));
    circle->setRadiusValue(6);
    model->appendOdDbEntity(circle.get());
    circle->setColorIndex(2);
    circle->setLinetypeId(dashed);
  }
  // A viewport on the sheet at (x, y), w by h, showing the model around `center`.
  static OdDbObjectId addViewport(OdDbBlockTableRecord* paper, double x, double y, double w,
                                  double h, OdGePoint2d center, double viewHeight) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(x, y, 0));
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewCenter(center);
    viewport->setViewHeight(viewHeight);
    viewport->setOn(true);
    return paper->appendOdDbEntity(viewport.get());
  }
  std::string render(const char* name) {
    return renderFixture(converter(), db.get(), (dir.path() / name).string());
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
  OdDbDatabasePtr db;
  OdDbObjectId dashed, dotted, hiddenLayer;
};

TEST_F(LinetypePictureTest, ModelSpaceDashesFollowLtscaleAndEachEntitysScale) {
  addModel();
  compareWithGolden(render("linetypes_model"), "fixture_linetypes_model.png");
}

// The length of the most frequent run of lit pixels of `colour` along the picture's rows, in the
// left half (x below the middle) or the right half: the length of a dash as drawn.
int commonDashRun(const kx::gfx::Image& picture, std::uint32_t colour, bool rightHalf) {
  std::map<int, int> runs;
  const int from = rightHalf ? picture.width() / 2 : 0;
  const int to = rightHalf ? picture.width() : picture.width() / 2;
  for (int y = 0; y < picture.height(); ++y) {
    int run = 0;
    for (int x = from; x <= to; ++x) {
      if (x < to && (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
        ++run;
      } else if (run > 1) {
        ++runs[run];
        run = 0;
      } else {
        run = 0;
      }
    }
  }
  int best = 0, count = 0;
  for (const auto& [length, seen] : runs)
    if (seen > count) best = length, count = seen;
  return best;
}

// Two viewports show the same model at zooms 1:1 and 1:2. With PSLTSCALE the dashes keep their
// paper length in both; without it the zoomed-out viewport shows them half as long.
TEST_F(LinetypePictureTest, PsltscaleKeepsDashesThePaperLengthInEveryViewport) {
  addModel();
  db->setLTSCALE(2.0);  // dashes long enough to see on the sheet
  for (const bool scaled : {true, false}) {
    db->setTILEMODE(false);
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    if (scaled) {
      addViewport(paper.get(), 80, 30, 160, 60, OdGePoint2d(80, 30), 60);  // the sheet
      addViewport(paper.get(), 40, 30, 76, 56, OdGePoint2d(29, 6), 56);    // 1:1
      addViewport(paper.get(), 120, 30, 76, 56, OdGePoint2d(29, 6), 112);  // 1:2
    }
    OdDbLayoutPtr layout = OdDbLayoutPtr(paper->getLayoutId().openObject(OdDb::kForWrite));
    layout->setPsLtScaleFlag(scaled);
    layout.release();
    paper.release();
    const std::string picture = render(scaled ? "paper_scaled" : "paper_plain");
    // The red line's dashes (its layer's linetype), 1:1 on the left and 1:2 on the right.
    const kx::gfx::Image drawn = kx::gfx::loadImage(picture);
    const std::uint32_t red = 0xFF0000;
    const int full = commonDashRun(drawn, red, false), half = commonDashRun(drawn, red, true);
    ASSERT_GT(full, 3);
    if (scaled)
      EXPECT_NEAR(half, full, 1) << "PSLTSCALE 1 keeps the dashes' paper length";
    else
      EXPECT_NEAR(half, full / 2.0, 1.0) << "PSLTSCALE 0 scales the dashes with the view";
    compareWithGolden(
        picture, scaled ? "fixture_linetypes_psltscale.png" : "fixture_linetypes_no_psltscale.png");
  }
}

// A viewport clipped by a paper-space polyline shows the model only inside the outline; the
// outline is drawn, the viewport's rectangle is not.
TEST_F(LinetypePictureTest, EntityClippedViewportShowsTheModelInsideTheOutline) {
  addModel();
  db->setTILEMODE(false);
  OdDbBlockTableRecordPtr paper =
      OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
  addViewport(paper.get(), 80, 30, 160, 60, OdGePoint2d(80, 30), 60);  // the sheet
  const OdDbObjectId clipped = addViewport(paper.get(), 80, 30, 120, 56, OdGePoint2d(29, 6), 40);
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[5] = {{30, 4}, {130, 4}, {130, 20}, {80, 56}, {30, 20}};
  for (unsigned i = 0; i < 5; ++i) outline->insertVertex(i, corners[i]);
  outline->setClosed(true);
  const OdDbObjectId outlineId = paper->appendOdDbEntity(outline.get());
  outline->setColorIndex(4);
  outline.release();
  paper.release();
  OdDbViewportPtr(clipped.openObject(OdDb::kForWrite))->setClipEntity(outlineId);
  compareWithGolden(render("paper_clipped"), "fixture_viewport_clipped.png");
}

// ---- a drawing made by the test: the frames of a sheet's viewports ----

// The longest run of pixels of `colour` along a row and along a column of the picture.
struct LongestRuns {
  int across = 0;
  int down = 0;
};
LongestRuns longestRuns(const kx::gfx::Image& picture, std::uint32_t colour) {
  LongestRuns longest;
  const auto is = [&](int x, int y) { return (picture.pixel(x, y) & 0xFFFFFF) == colour; };
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0, run = 0; x < picture.width(); ++x)
      longest.across = std::max(longest.across, run = is(x, y) ? run + 1 : 0);
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0, run = 0; y < picture.height(); ++y)
      longest.down = std::max(longest.down, run = is(x, y) ? run + 1 : 0);
  return longest;
}

// A floating viewport on the red layer FRAMES draws its rectangle on the sheet in its layer's
// colour, and none while the layer is off or frozen (what it shows of the model stays). The
// sheet's own viewport, cyan and smaller than the sheet's content, draws no rectangle.
TEST_F(LinetypePictureTest, FloatingViewportsDrawTheirFrameAndTheSheetsViewportNone) {
  addModel();
  OdDbObjectId framesLayer;
  {
    OdDbLayerTablePtr layers = OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr frames = OdDbLayerTableRecord::createObject();
    frames->setName(OdString(u"FRAMES"));
    frames->setColorIndex(1);
    framesLayer = layers->add(frames.get());
  }
  db->setTILEMODE(false);
  {
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    const OdDbObjectId sheet = addViewport(paper.get(), 80, 30, 60, 20, OdGePoint2d(80, 30), 20);
    const OdDbObjectId floating = addViewport(paper.get(), 80, 30, 160, 60, OdGePoint2d(29, 6), 30);
    paper.release();
    OdDbViewportPtr(sheet.openObject(OdDb::kForWrite))->setColorIndex(4);
    OdDbViewportPtr(floating.openObject(OdDb::kForWrite))->setLayer(framesLayer);
  }
  constexpr std::uint32_t red = 0xFF0000, cyan = 0x00FFFF;
  const struct {
    const char* name;
    bool off, frozen;
  } cases[] = {
      {"layer_on", false, false}, {"layer_off", true, false}, {"layer_frozen", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      OdDbLayerTableRecordPtr layer =
          OdDbLayerTableRecordPtr(framesLayer.openObject(OdDb::kForWrite));
      layer->setIsOff(c.off);
      layer->setIsFrozen(c.frozen);
    }
    const std::string output = render(c.name);
    const kx::gfx::Image picture = kx::gfx::loadImage(output);
    const LongestRuns runs = longestRuns(picture, red);
    const bool framed = !c.off && !c.frozen;
    // The frame spans nearly the whole picture's width and half its height; the model's red
    // line, half as long, runs across alone.
    EXPECT_EQ(runs.across > picture.width() * 3 / 4, framed) << runs.across;
    EXPECT_EQ(runs.down > picture.height() / 3, framed) << runs.down;
    EXPECT_EQ(longestRuns(picture, cyan).across, 0) << "the sheet's own viewport drew a frame";
    if (framed) compareWithGolden(output, "fixture_viewport_frame.png");
  }
}

// ---- a drawing made by the test: ByLayer and ByBlock resolved for every entity ----

// A horizontal line found in a picture: its colour and the fraction of its length drawn.
struct DrawnLine {
  std::uint32_t colour = 0;
  double drawn = 0.0;
};

// The horizontal lines of a picture, top to bottom: runs of pixel rows of which at least a
// quarter differs from the background. A line's length runs from its first drawn pixel to its
// last; its colour is the one most of its pixels have.
std::vector<DrawnLine> horizontalLines(const kx::gfx::Image& picture, std::uint32_t background) {
  const int width = picture.width();
  const auto isLineRow = [&](int y) {
    int drawn = 0;
    for (int x = 0; x < width; ++x) drawn += picture.pixel(x, y) != background;
    return drawn >= width / 4;
  };
  std::vector<DrawnLine> lines;
  for (int y = 0; y < picture.height(); ++y) {
    if (!isLineRow(y)) continue;
    const int top = y;
    while (y + 1 < picture.height() && isLineRow(y + 1)) ++y;
    std::vector<bool> columns(static_cast<std::size_t>(width), false);
    std::map<std::uint32_t, int> colours;
    for (int row = top; row <= y; ++row) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = picture.pixel(x, row);
        if (pixel == background) continue;
        columns[static_cast<std::size_t>(x)] = true;
        ++colours[pixel];
      }
    }
    const auto first = std::find(columns.begin(), columns.end(), true);
    const auto last = std::find(columns.rbegin(), columns.rend(), true).base();
    DrawnLine line;
    line.drawn = double(std::count(first, last, true)) / double(last - first);
    line.colour =
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    lines.push_back(line);
  }
  return lines;
}

// Lines 40 units long one under another, on a red continuous layer and a blue dashed one, drawn
// alone and through blocks. Each takes its linetype and colour from its own layer, its own
// settings or the block reference that draws it, whatever the lines drawn before it took.
class TraitResolutionPictureTest : public LinetypePictureTest {
 protected:
  enum class Holder { kModel, kByBlockBlock, kLayerZeroBlock, kNestedBlock };
  enum class Linetype { kByLayer, kByBlock, kContinuous, kDashed };
  struct Row {
    const char* what;
    Holder holder;   // the line itself, or a reference to a block that holds it
    bool onDashes;   // the entity's layer: DASHES (blue, dashed) or SOLID (red, continuous)
    OdInt16 colour;  // 256 ByLayer, 0 ByBlock
    Linetype linetype;
    std::uint32_t wantColour;
    bool wantDashed;
  };

  void SetUp() override {
    LinetypePictureTest::SetUp();
    solidLayer = addLayer(u"SOLID", 1, db->idOfContinuousLinetype());
    dashesLayer = addLayer(u"DASHES", 5, dashed);
    // The line is on SOLID: a ByBlock read off the line's own layer would draw it red, solid.
    byBlockBlock = addBlock(u"BYBLOCK_LINE", [&](OdDbBlockTableRecord* block) {
      addLine(block, 0, solidLayer, 0, db->idOfByBlockLinetype());
    });
    layerZeroBlock = addBlock(u"LAYER0_LINE", [&](OdDbBlockTableRecord* block) {
      addLine(block, 0, db->idOfLayerZero(), 256, db->idOfByLayerLinetype());
    });
    nestedBlock = addBlock(u"NESTED", [&](OdDbBlockTableRecord* block) {
      addReference(block, byBlockBlock, 0, solidLayer, 0, db->idOfByBlockLinetype());
    });
  }
  OdDbObjectId addLayer(const char16_t* name, OdInt16 colour, OdDbObjectId linetype) {
    OdDbLayerTablePtr layers = OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setColorIndex(colour);
    layer->setLinetypeObjectId(linetype);
    return layers->add(layer.get());
  }
  template <class Fill>
  OdDbObjectId addBlock(const char16_t* name, Fill fill) {
    OdDbBlockTablePtr table = OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(name));
    const OdDbObjectId id = table->addRecord(block.get());
    fill(block.get());
    return id;
  }
  static void setTraits(OdDbEntity* entity, OdDbObjectId layer, OdInt16 colour,
                        OdDbObjectId linetype) {
    entity->setLayer(layer);
    entity->setColorIndex(colour);
    entity->setLinetypeId(linetype);
  }
  static void addLine(OdDbBlockTableRecord* owner, double y, OdDbObjectId layer, OdInt16 colour,
                      OdDbObjectId linetype) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(0, y, 0));
    line->setEndPointValue(OdGePoint3d(40, y, 0));
    owner->appendOdDbEntity(line.get());
    setTraits(line.get(), layer, colour, linetype);
  }
  static void addReference(OdDbBlockTableRecord* owner, OdDbObjectId block, double y,
                           OdDbObjectId layer, OdInt16 colour, OdDbObjectId linetype) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    owner->appendOdDbEntity(ref.get());
    ref->setBlockTableRecord(block);
    ref->setPosition(OdGePoint3d(0, y, 0));
    setTraits(ref.get(), layer, colour, linetype);
  }
  OdDbObjectId linetypeId(Linetype linetype) const {
    const OdDbObjectId ids[] = {db->idOfByLayerLinetype(), db->idOfByBlockLinetype(),
                                db->idOfContinuousLinetype(), dashed};
    return ids[static_cast<int>(linetype)];
  }
  // One row per entry, the first at the top.
  void addRows(const std::vector<Row>& rows) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    double y = 0.0;
    for (const Row& row : rows) {
      const OdDbObjectId layer = row.onDashes ? dashesLayer : solidLayer;
      const OdDbObjectId linetype = linetypeId(row.linetype);
      if (row.holder == Holder::kModel) {
        addLine(model.get(), y, layer, row.colour, linetype);
      } else {
        const OdDbObjectId block = row.holder == Holder::kByBlockBlock     ? byBlockBlock
                                   : row.holder == Holder::kLayerZeroBlock ? layerZeroBlock
                                                                           : nestedBlock;
        addReference(model.get(), block, y, layer, row.colour, linetype);
      }
      y -= 2.0;
    }
  }

  OdDbObjectId solidLayer, dashesLayer, byBlockBlock, layerZeroBlock, nestedBlock;
};

// Each line's colour and dashes are measured in the picture: a continuous line is drawn over its
// whole length, a dashed one (dashes 1, gaps 0.5 under LTSCALE 0.5) over two thirds of it.
TEST_F(TraitResolutionPictureTest, EveryLineTakesTheColourAndLinetypeItsLayerOrBlockGivesIt) {
  using H = Holder;
  using L = Linetype;
  constexpr std::uint32_t red = 0xFFFF0000u, yellow = 0xFFFFFF00u, green = 0xFF00FF00u,
                          cyan = 0xFF00FFFFu, blue = 0xFF0000FFu, magenta = 0xFFFF00FFu,
                          white = 0xFFFFFFFFu;
  const std::vector<Row> rows = {
      {"ByLayer on SOLID", H::kModel, false, 256, L::kByLayer, red, false},
      {"ByLayer on DASHES", H::kModel, true, 256, L::kByLayer, blue, true},
      {"ByLayer on SOLID after DASHES", H::kModel, false, 256, L::kByLayer, red, false},
      {"ByLayer on DASHES after SOLID", H::kModel, true, 256, L::kByLayer, blue, true},
      {"dashed over SOLID's linetype", H::kModel, false, 256, L::kDashed, red, true},
      {"continuous over DASHES's linetype", H::kModel, true, 256, L::kContinuous, blue, false},
      {"ByBlock outside any block", H::kModel, true, 0, L::kByBlock, white, false},
      {"ByBlock block, green and dashed", H::kByBlockBlock, false, 3, L::kDashed, green, true},
      {"ByBlock block, yellow and continuous on DASHES", H::kByBlockBlock, true, 2, L::kContinuous,
       yellow, false},
      {"ByBlock block, ByLayer on DASHES", H::kByBlockBlock, true, 256, L::kByLayer, blue, true},
      {"layer-0 block on SOLID", H::kLayerZeroBlock, false, 256, L::kByLayer, red, false},
      {"layer-0 block on DASHES", H::kLayerZeroBlock, true, 256, L::kByLayer, blue, true},
      {"ByBlock block nested, magenta and dashed", H::kNestedBlock, false, 6, L::kDashed, magenta,
       true},
      {"ByBlock block nested, cyan and continuous", H::kNestedBlock, true, 4, L::kContinuous, cyan,
       false},
  };
  addRows(rows);
  const std::string output = render("bylayer_byblock");
  const std::vector<DrawnLine> lines = horizontalLines(kx::gfx::loadImage(output), 0xFF000000u);
  ASSERT_EQ(lines.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    EXPECT_EQ(lines[i].colour, rows[i].wantColour) << std::hex << lines[i].colour;
    if (rows[i].wantDashed)
      EXPECT_LT(lines[i].drawn, 0.9);
    else
      EXPECT_EQ(lines[i].drawn, 1.0);
  }
  compareWithGolden(output, "fixture_bylayer_byblock.png");
}

// ---- a drawing made by the test: clipped block references ----

// One block (a yellow wide square ring, a red circle, white diagonals) inserted twice
// side by side; each reference is clipped by the same L-shaped boundary around it, the second
// one inverted: it keeps what the first drops.
class ClipPictureTest : public LinetypePictureTest {
 protected:
  OdDbObjectId addBlock() {
    OdDbBlockTablePtr table = OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"CLIPPED"));
    const OdDbObjectId id = table->addRecord(block.get());
    // A wide square ring: filled faces.
    OdDbPolylinePtr ring = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    for (unsigned i = 0; i < 4; ++i) ring->insertVertex(i, corners[i]);
    ring->setClosed(true);
    ring->setConstantWidth(2.0);
    block->appendOdDbEntity(ring.get());
    ring->setColorIndex(2);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadiusValue(9);
    block->appendOdDbEntity(circle.get());
    circle->setColorIndex(1);
    for (double sign : {1.0, -1.0}) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(OdGePoint3d(-11, -11 * sign, 0));
      line->setEndPointValue(OdGePoint3d(11, 11 * sign, 0));
      block->appendOdDbEntity(line.get());
      line->setColorIndex(7);
    }
    return id;
  }
  // A reference at x with an L-shaped boundary (the upper right quarter cut away).
  void addClippedReference(const OdDbObjectId& block, double x, bool inverted) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    model->appendOdDbEntity(ref.get());
    ref->setBlockTableRecord(block);
    ref->setPosition(OdGePoint3d(x, 0, 0));
    OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
    OdGePoint2dArray boundary;
    for (const OdGePoint2d& p : {OdGePoint2d(-8, -8), OdGePoint2d(8, -8), OdGePoint2d(8, 2),
                                 OdGePoint2d(2, 2), OdGePoint2d(2, 8), OdGePoint2d(-8, 8)})
      boundary.append(OdGePoint2d(p.x + x, p.y));
    filter->setDefinitionByPlane(boundary, OdGeVector3d::kZAxis, 0.0, kOdDbSpatialFilterNoClip,
                                 kOdDbSpatialFilterNoClip, true);
    filter->setInverseBlockMatrix(ref->blockTransform().inverse());
    if (inverted) {
      // Files carry the inverted flag as group 280 after the definition.
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db.get());
      filter->writeDxfFields(dxf.get());
      dxf->wrInt8(280, 1);
      dxf->rewind();
      filter = OdDbSpatialFilter::createObject();
      ASSERT_EQ(filter->readDxfFields(dxf.get()), eOk);
    }
    ref->createExtensionDictionary();
    OdDbDictionaryPtr xdict =
        OdDbDictionary::cast(ref->xdictionaryId().openObject(OdDb::kForWrite).get());
    OdDbDictionaryPtr filters = OdDbDictionary::createObject();
    xdict->setAt(u"ACAD_FILTER", filters.get());
    filters->setAt(u"SPATIAL", filter.get());
    EXPECT_EQ(filter->isInverted(), inverted);
  }
};

TEST_F(ClipPictureTest, ClippedBlockReferencesDrawOnlyInsideOrOutsideTheirBoundary) {
  const OdDbObjectId block = addBlock();
  addClippedReference(block, 0.0, false);
  addClippedReference(block, 26.0, true);
  compareWithGolden(render("clipped_references"), "fixture_clipped_references.png");
}

// Filled shells cut by a clip boundary: a blue-to-yellow gradient square under a red ring with
// a square hole, in a block referenced twice with the L-shaped boundary (the second inverted).
// The cut gradient keeps its shading up to the boundary and the ring keeps its hole.
TEST_F(ClipPictureTest, ClippedShellsKeepTheirShadingAndHoles) {
  OdDbBlockTablePtr table = OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(u"FILLS"));
  const OdDbObjectId id = table->addRecord(block.get());
  auto square = [](double half, bool outer) {
    OdDbHatchLoop loop;
    loop.flags = OdDbHatchLoop::kPolyline | (outer ? OdDbHatchLoop::kExternal : 0);
    loop.vertices = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    return loop;
  };
  OdDbHatchPtr gradient = OdDbHatch::createObject();
  OdDbHatchImpl* g = gradient->hatchImpl();
  g->m_loops = {square(10, true)};
  g->m_solidFill = g->m_gradient = 1;
  g->m_patternType = 1;
  g->m_patternName = OdString(u"SOLID");
  g->m_gradientName = OdString(u"LINEAR");
  OdCmColor blue, yellow;
  blue.assignRgb(0, 0, 255);
  yellow.assignRgb(255, 255, 0);
  g->m_gradientColors = {blue, yellow};
  g->m_gradientValues = {0.0, 1.0};
  block->appendOdDbEntity(gradient.get());
  OdDbHatchPtr ring = OdDbHatch::createObject();
  OdDbHatchImpl* r = ring->hatchImpl();
  r->m_loops = {square(6, true), square(2, false)};
  r->m_solidFill = 1;
  r->m_patternType = 1;
  r->m_patternName = OdString(u"SOLID");
  block->appendOdDbEntity(ring.get());
  ring->setColorIndex(1);
  addClippedReference(id, 0.0, false);
  addClippedReference(id, 26.0, true);
  compareWithGolden(render("clipped_shells"), "fixture_clipped_shells.png");
}

// ---- multiline text in columns, with a frame and over a background fill ----

class MTextPictureTest : public LinetypePictureTest {
 protected:
  OdDbMTextPtr addText(const OdGePoint3d& at, const char16_t* contents, OdInt16 colour) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setLocation(at);
    text->setTextHeight(2.0);
    text->setContents(OdString(contents));
    model->appendOdDbEntity(text.get());
    text->setColorIndex(colour);
    return text;
  }
  void addLine(const OdGePoint3d& from, const OdGePoint3d& to, OdInt16 colour) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(from);
    line->setEndPointValue(to);
    model->appendOdDbEntity(line.get());
    line->setColorIndex(colour);
  }
};

// Left: three static columns of a fixed height, framed box by box. Middle: dynamic columns of
// manual heights 10 and 20, framed by one outline that steps down to the taller column. Right:
// text over a yellow fill that hides the part of the red line behind it, the fill reaching half
// a text height beyond the text. Far right: vertical text, its second line right of the first.
TEST_F(MTextPictureTest, ColumnsFramesAndBackgroundFill) {
  const char16_t* words =
      u"one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
  OdDbMTextPtr statics = addText(OdGePoint3d(0, 30, 0), words, 7);
  statics->setStaticColumns(10.0, 2.0, 3);
  statics->setDefinedHeight(12.0);
  statics->setShowBorders(true);

  OdDbMTextPtr dynamic = addText(OdGePoint3d(40, 30, 0), words, 3);
  dynamic->setDynamicColumns(10.0, 2.0, false);
  dynamic->setColumnCount(2);
  dynamic->setColumnHeight(0, 10.0);
  dynamic->setColumnHeight(1, 20.0);
  dynamic->setShowBorders(true);

  addLine(OdGePoint3d(66, 24, 0), OdGePoint3d(96, 24, 0), 1);
  OdDbMTextPtr filled = addText(OdGePoint3d(80, 24, 0), u"FILLED\\Pover a line", 5);
  filled->setAttachment(OdDbMText::kMiddleCenter);
  filled->setWidth(20.0);
  OdCmColor yellow;
  yellow.setColorIndex(2);
  filled->setBackgroundFillColor(yellow);
  filled->setBackgroundScaleFactor(1.5);
  OdDbMTextPtr vertical = addText(OdGePoint3d(100, 34, 0), u"DOWN\\Ptwo", 6);
  vertical->setFlowDirection(3);
  statics.release();
  dynamic.release();
  filled.release();
  vertical.release();
  compareWithGolden(render("mtext_columns"), "fixture_mtext_columns_fill.png");
}

// What a picture of a red line under a mask shows: its white pixels (a mask in the background
// colour must draw no box of its own), whether the line is there, and the longest run without
// red between the line's two ends on its row (the part the mask hides).
struct MaskedLine {
  int whites = 0;
  bool lineFound = false;
  int longestGap = 0;
};
MaskedLine maskedRedLineOf(const kx::gfx::Image& picture) {
  const std::uint32_t white = 0xFFFFFFFFu, red = 0xFFFF0000u;
  MaskedLine seen;
  int lineRow = -1, mostReds = 0;
  for (int y = 0; y < picture.height(); ++y) {
    int reds = 0;
    for (int x = 0; x < picture.width(); ++x) {
      seen.whites += picture.pixel(x, y) == white;
      reds += picture.pixel(x, y) == red;
    }
    if (reds > mostReds) mostReds = reds, lineRow = y;
  }
  seen.lineFound = lineRow >= 0;
  if (!seen.lineFound) return seen;
  int gap = 0;
  bool onLine = false;
  for (int x = 0; x < picture.width(); ++x) {
    if (picture.pixel(x, lineRow) == red) {
      if (onLine) seen.longestGap = std::max(seen.longestGap, gap);
      onLine = true;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return seen;
}

// A text filled with the background colour (as dimension texts are) over a red line: the fill
// hides the middle of the line in black, the picture's background, and never shows as a box of
// its own (the colour rule turns other colours equal to the background white).
TEST_F(MTextPictureTest, ABackgroundColouredFillMasksInTheBackgroundColour) {
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(40, 0, 0), 1);
  OdDbMTextPtr masked = addText(OdGePoint3d(20, 0, 0), u"525", 3);
  masked->setAttachment(OdDbMText::kMiddleCenter);
  masked->setBackgroundFill(true);
  masked->setUseBackgroundColor(true);
  masked->setBackgroundScaleFactor(2.0);
  masked.release();
  const kx::gfx::Image picture = kx::gfx::loadImage(render("mtext_mask"));
  const MaskedLine seen = maskedRedLineOf(picture);
  EXPECT_EQ(seen.whites, 0) << "the fill drew a box of its own";
  ASSERT_TRUE(seen.lineFound) << "the line is drawn";
  EXPECT_GT(seen.longestGap, picture.width() / 10) << "the fill hides the middle of the line";
}

// A multileader's text masked in the background colour over a red line hides the middle of the
// line in the picture's background, as a multiline text's mask does, with no box of its own.
TEST_F(MTextPictureTest, AMultileaderTextMaskHidesInTheBackgroundColour) {
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(40, 0, 0), 1);
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_leaderLineType = 0;  // the text alone
  OdMLeaderContext& context = impl->m_context;
  context.textHeight = 2.0;
  context.hasText = true;
  context.text = std::make_unique<OdMLeaderTextContent>();
  OdMLeaderTextContent& text = *context.text;
  text.contents = u"525";
  text.location = OdGePoint3d(16, 1, 0);  // the text hangs from its top left corner
  text.backgroundFill = true;
  text.useBackgroundColor = true;
  text.backgroundScale = 2.0;
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(mleader.get());
  mleader->setColorIndex(3);
  mleader.release();
  const kx::gfx::Image picture = kx::gfx::loadImage(render("mleader_mask"));
  const MaskedLine seen = maskedRedLineOf(picture);
  EXPECT_EQ(seen.whites, 0) << "the mask drew a box of its own";
  ASSERT_TRUE(seen.lineFound) << "the line is drawn";
  EXPECT_GT(seen.longestGap, picture.width() / 10) << "the mask hides the middle of the line";
}

// Underline, overline and strike-through switched on and off inside one text: the lines run
// under the switched words only, stop at the last character of a line, and a wrapped line
// keeps its words' lines.
TEST_F(MTextPictureTest, UnderlinesOverlinesAndStrikeThrough) {
  OdDbMTextPtr lines = addText(OdGePoint3d(0, 30, 0),
                               u"plain \\Lunder lined\\l plain \\Oover\\o \\Kstruck\\k\\P"
                               u"{\\L\\Oboth at once}  \\Lwrapped underline across lines",
                               7);
  lines->setWidth(40.0);
  OdDbMTextPtr coloured = addText(OdGePoint3d(0, 10, 0), u"\\C1;\\Lred \\C3;green\\l tail", 7);
  lines.release();
  coloured.release();
  compareWithGolden(render("mtext_decorations"), "fixture_mtext_decorations.png");
}

// Stacked text, on the baseline of its line. Top: a fraction over its bar, a diagonal fraction
// either side of its slanted bar, a tolerance of two halves apart without a bar. Below: a
// tolerance lined up on its decimal points, then a slanted fraction and diagonal fraction.
TEST_F(MTextPictureTest, StackedFractionsDiagonalsAndTolerances) {
  addText(OdGePoint3d(0, 30, 0), u"1\\S1/2; 3\\S5#8; 40\\S+0.1^-0.2;", 7).release();
  addText(OdGePoint3d(0, 20, 0), u"\\S1.25~.-0.5; {\\Q15;\\S3/4; \\S5#16;}", 3).release();
  compareWithGolden(render("mtext_stacks"), "fixture_mtext_stacks.png");
}

// Reactive text: an expression's value at the time of drawing, rotated; a missing file says so.
TEST_F(MTextPictureTest, ReactiveTextShowsItsExpressionsValue) {
  db->setLTSCALE(2.5);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  RTextPtr expression = RText::createObject();
  expression->setFlags(RText::kExpression);
  expression->setContents(u"LTSCALE $(getvar,ltscale) x 2 = $(*,$(getvar,ltscale),2)");
  expression->setHeight(2.0);
  expression->setPosition(OdGePoint3d(0, 30, 0));
  model->appendOdDbEntity(expression.get());
  expression->setColorIndex(2);
  RTextPtr file = RText::createObject();
  file->setContents(u"missing.txt");
  file->setHeight(2.0);
  file->setRotation(0.3);
  file->setPosition(OdGePoint3d(0, 20, 0));
  model->appendOdDbEntity(file.get());
  expression.release();
  file.release();
  model.release();
  compareWithGolden(render("rtext"), "fixture_rtext.png");
}

// ---- drawings made by the test: fills, multilines, wipeouts and MPolygons ----

class FillPictureTest : public LinetypePictureTest {
 protected:
  OdDbBlockTableRecordPtr model() {
    return OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  }
  static OdCmColor rgb(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
    OdCmColor c;
    c.assignRgb(r, g, b);
    return c;
  }
  static OdCmColor index(OdInt16 i) {
    OdCmColor c;
    c.setColorIndex(i);
    return c;
  }
  // Eleven rising lines from x 0 to `length`, 2 units apart, coloured in turn from
  // `firstColour` through `colours` colour indices.
  static void addSlantedLines(OdDbBlockTableRecord* space, double length, int firstColour,
                              int colours) {
    for (int i = 0; i <= 10; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(OdGePoint3d(0, i * 2.0, 0));
      line->setEndPointValue(OdGePoint3d(length, i * 2.0 + 5, 0));
      space->appendOdDbEntity(line.get());
      line->setColorIndex(OdUInt16(firstColour + i % colours));
    }
  }
  // Page 1 of the PDF file as an underlay at (10, 5), scaled by 4.
  void placePdfUnderlay(const std::string& pdf) {
    OdDbDictionaryPtr root =
        OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    OdDbDictionaryPtr definitions = OdDbDictionary::createObject();
    root->setAt(u"ACAD_PDFDEFINITIONS", definitions.get());
    OdSmartPtr<OdDbPdfDefinition> definition = OdDbPdfDefinition::createObject();
    definition->setSourceFilePath(OdString::fromUtf8(pdf.c_str()));
    const OdDbObjectId definitionId = definitions->setAt(u"page", definition.get());
    OdSmartPtr<OdDbPdfReference> reference = OdDbPdfReference::createObject();
    model()->appendOdDbEntity(reference.get());
    reference->setDefinitionId(definitionId);
    reference->setPlacement(OdGePoint3d(10, 5, 0), 0.0, 4.0, 4.0);
  }
  static OdDbHatchLoop squareLoop(double x, double y, double size) {
    OdDbHatchLoop loop;
    loop.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
    loop.vertices = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    return loop;
  }
};

// Three gradients side by side, blue to yellow: linear (blue on the left), cylinder (yellow in
// the middle band), spherical (yellow at the centre, fading to blue at its circle); a fourth
// with one colour only is filled in that colour.
TEST_F(FillPictureTest, GradientsShadeBetweenTheirColours) {
  OdDbBlockTableRecordPtr space = model();
  const struct {
    const char16_t* name;
    double angle;
    int colours;
  } kinds[] = {
      {u"LINEAR", 0.0, 2}, {u"CYLINDER", 0.0, 2}, {u"SPHERICAL", 0.0, 2}, {u"LINEAR", 0.0, 1}};
  double x = 0;
  for (const auto& kind : kinds) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_loops = {squareLoop(x, 0, 10)};
    impl->m_solidFill = impl->m_gradient = 1;
    impl->m_patternType = 1;
    impl->m_patternName = OdString(u"SOLID");
    impl->m_gradientName = OdString(kind.name);
    impl->m_patternAngle = kind.angle;
    impl->m_gradientColors = {rgb(0, 0, 255), rgb(255, 255, 0)};
    impl->m_gradientColors.resize(size_t(kind.colours));
    impl->m_gradientValues = {0.0, 1.0};
    impl->m_gradientValues.resize(size_t(kind.colours));
    space->appendOdDbEntity(hatch.get());
    x += 12;
  }
  compareWithGolden(render("gradients"), "fixture_gradients.png");
}

// A three-element multiline with round outer caps, lines across at the ends and the joints, and
// a grey fill: red, green and blue elements along an open path with a right-angle turn.
TEST_F(FillPictureTest, MultilinesDrawTheirStylesElementsCapsAndFill) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(OdString(u"THREE"));
  style->setFlags(OdDbMlineStyle::kFillOn | OdDbMlineStyle::kDisplayMiters |
                  OdDbMlineStyle::kStartRoundCap | OdDbMlineStyle::kEndSquareCap);
  style->setFillColor(index(8));
  style->addElement(1.0, index(1), OdDbObjectId());
  style->addElement(0.0, index(3), OdDbObjectId());
  style->addElement(-1.0, index(5), OdDbObjectId());
  OdDbDictionaryPtr styles =
      OdDbDictionary::cast(db->idOfMlineStyleDictionary().openObject(OdDb::kForWrite));
  const OdDbObjectId styleId = styles->setAt(OdString(u"THREE"), style.get());
  styles.release();
  style.release();
  OdDbMlinePtr mline = OdDbMline::createObject();
  mline->setStyle(styleId);
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), OdGePoint3d(20, 12, 0),
                               OdGePoint3d(34, 18, 0)})
    mline->appendVertex(p);
  model()->appendOdDbEntity(mline.get());
  compareWithGolden(render("multiline"), "fixture_multiline.png");
}

// A one-page PDF (2 x 3 inches: a red band along the bottom, a blue disc above it) placed by a
// PDF underlay at (10, 5), scaled by 4: the page is drawn over its extents (8 x 12 units), white
// under its content, inside the white frame of PDFFRAME 1.
TEST_F(FillPictureTest, PdfUnderlayDrawsItsPage) {
  const std::string pdf = (dir.path() / "page.pdf").string();
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 144, 216);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 180, 144, 36);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_arc(cr, 72, 90, 50, 0, 2 * OdaPI);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  placePdfUnderlay(pdf);
  const std::string output = render("pdf_underlay");
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  int red = 0, blue = 0;
  for (std::uint32_t pixel : picture.pixels()) {
    red += pixel == 0xFFFF0000u;
    blue += pixel == 0xFF0000FFu;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  compareWithGolden(output, "fixture_pdf_underlay.png");
}

// A 2 x 2 inch page of 30 levels of nested forms (each drawing the next four times), which
// would take hours: its helper runs out of time, and the page is drawn as its outline (8 x 8
// units) with the lines naming its page and file, none of its blue squares.
TEST_F(FillPictureTest, PdfUnderlayPageThatRunsOutDrawsItsOutlineAndName) {
  const std::string pdf = dir.write("nested.pdf", kxtest::nestedFormsPdf(30));
  placePdfUnderlay(pdf);
  const std::string output = render("pdf_underlay_too_costly");
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  int blue = 0;
  for (std::uint32_t pixel : picture.pixels()) blue += pixel == 0xFF0000FFu;
  EXPECT_EQ(blue, 0);
  compareWithGolden(output, "fixture_pdf_underlay_too_costly.png");
}

// A DWF underlay at (10, 5), scaled by 2, of a sheet file holding a W2D stream in millimetres:
// a red diagonal across a 40 mm square and a green filled triangle, drawn through the DWF import
// under the reference, in the white frame of the underlay around the square.
TEST_F(FillPictureTest, DwfUnderlayDrawsItsSheet) {
  const std::string sheet = (dir.path() / "sheet.dwf").string();
  std::ofstream(sheet, std::ios::binary)
      << "(W2D V06.00)(Units 'Millimeters' ((100 0 0 0)(0 100 0 0)(0 0 1 0)(0 0 0 1)))"
         "C 255,0,0,255 L 0,0 4000,4000 "
         "C 0,255,0,255 F (Polygon 3 500,500 3500,500 2000,3000) (EndOfDWF)";
  OdDbDictionaryPtr root =
      OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  OdDbDictionaryPtr definitions = OdDbDictionary::createObject();
  root->setAt(u"ACAD_DWFDEFINITIONS", definitions.get());
  OdSmartPtr<OdDbDwfDefinition> definition = OdDbDwfDefinition::createObject();
  definition->setSourceFilePath(OdString::fromUtf8(sheet.c_str()));
  definition->setItemName(u"Model");
  const OdDbObjectId definitionId = definitions->setAt(u"sheet", definition.get());
  OdSmartPtr<OdDbDwfReference> reference = OdDbDwfReference::createObject();
  model()->appendOdDbEntity(reference.get());
  reference->setDefinitionId(definitionId);
  reference->setPlacement(OdGePoint3d(10, 5, 0), 0.0, 2.0, 2.0);
  const std::string output = render("dwf_underlay");
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  int red = 0, green = 0;
  for (std::uint32_t pixel : picture.pixels()) {
    red += pixel == 0xFFFF0000u;
    green += pixel == 0xFF00FF00u;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(green, 1000);
  compareWithGolden(output, "fixture_dwf_underlay.png");
}

// A sheet file loaded within the conversion's memory budget, and past it (the budget cannot hold
// the bytes the import reads): past it the sheet is refused as too costly, which its reference
// then counts as an underlay too costly (UnderlayTest), not as an underlay it cannot draw.
TEST_F(FillPictureTest, DwfUnderlaySheetPastTheMemoryBudgetIsRefusedAsTooCostly) {
  const std::string sheet = (dir.path() / "sheet.dwf").string();
  std::ofstream(sheet, std::ios::binary)
      << "(W2D V06.00)(Units 'Millimeters' ((100 0 0 0)(0 100 0 0)(0 0 1 0)(0 0 0 1)))"
         "C 255,0,0,255 L 0,0 4000,4000 (EndOfDWF)";
  OdDbUnderlayFilePtr file;
  ASSERT_EQ(newDwfUnderlayHost()->openUnderlayFile(db.get(), OdString::fromUtf8(sheet.c_str()),
                                                   OdString(), file),
            eOk);
  for (const bool roomy : {true, false}) {
    SCOPED_TRACE(roomy ? "within the budget" : "past the budget");
    const OdMemoryBudgetScope scope(std::make_shared<OdMemoryBudget>(roomy ? 64u << 20 : 16u));
    const OdDbUnderlayItemPtr item = file->itemByName(u"Model");
    EXPECT_EQ(item.isNull(), !roomy);
    EXPECT_EQ(file->lastItemTooCostly(), !roomy);
  }
}

// The corpus package as an underlay sheet: its plot is one embedded picture of 41.3 x 29.2
// drawing units at the drawing's origin, in a frame, inside the viewport's contour (x -5 to 93,
// y -18 to 43). The sheet's extents are the picture's, so that the reference frames and zooms
// to what it draws.
TEST_F(FillPictureTest, DwfUnderlaySheetExtentsAreWhatItShows) {
  KX_SKIP_WITHOUT_CORPUS();
  const fs::path package = kxtest::corpusFile("dwf/underlay.dwf");
  ASSERT_TRUE(fs::exists(package)) << package;
  OdDbUnderlayFilePtr file;
  ASSERT_EQ(newDwfUnderlayHost()->openUnderlayFile(
                db.get(), OdString::fromUtf8(package.string().c_str()), OdString(), file),
            eOk);
  const OdDbUnderlayItemPtr item = file->itemByName(u"Model");
  ASSERT_FALSE(item.isNull());
  OdGePoint2d low, high;
  ASSERT_TRUE(item->itemExtents(low, high));
  EXPECT_NEAR(low.x, 0.0, 0.1);
  EXPECT_NEAR(low.y, 0.0, 0.1);
  EXPECT_NEAR(high.x, 41.35, 0.1);
  EXPECT_NEAR(high.y, 29.24, 0.1);
}

// Coloured lines under a pentagon and a rectangle wipeout: the lines stop at both, which show the
// background and, with WIPEOUTFRAME 1 (a new drawing's), their frames in the wipeouts' colour
// (yellow).
TEST_F(FillPictureTest, WipeoutsHideWhatLiesUnderThem) {
  OdDbBlockTableRecordPtr space = model();
  addSlantedLines(space, 30, 1, 6);
  OdDbWipeoutPtr wipeout = OdDbWipeout::createObject();
  space->appendOdDbEntity(wipeout.get());
  wipeout->setFrom({{8, 4, 0}, {20, 4, 0}, {24, 12, 0}, {14, 20, 0}, {6, 14, 0}});
  wipeout->setColorIndex(2);
  OdDbWipeoutPtr rectangle = OdDbWipeout::createObject();
  space->appendOdDbEntity(rectangle.get());
  rectangle->setFrom({{24, 2, 0}, {29, 2, 0}, {29, 16, 0}, {24, 16, 0}});
  rectangle->setColorIndex(2);
  compareWithGolden(render("wipeout"), "fixture_wipeout.png");
}

// Coloured lines between a red solid-filled square made before them and a wipeout made after
// them, the fill sent to the front and the wipeout to the back of the draw order: the square
// covers the lines, and the lines run across the wipeout (only its yellow frame shows).
TEST_F(FillPictureTest, DrawOrderPutsAFillInFrontAndAWipeoutBehind) {
  OdDbBlockTableRecordPtr space = model();
  OdDbHatchPtr fill = OdDbHatch::createObject();
  OdDbHatchImpl* impl = fill->hatchImpl();
  impl->m_loops = {squareLoop(4, 4, 10)};
  impl->m_solidFill = 1;
  impl->m_patternType = 1;
  impl->m_patternName = OdString(u"SOLID");
  const OdDbObjectId fillId = space->appendOdDbEntity(fill.get());
  fill->setColorIndex(1);
  addSlantedLines(space, 40, 2, 5);
  OdDbWipeoutPtr wipeout = OdDbWipeout::createObject();
  const OdDbObjectId wipeoutId = space->appendOdDbEntity(wipeout.get());
  wipeout->setFrom({{22, 4, 0}, {36, 4, 0}, {36, 18, 0}, {22, 18, 0}});
  wipeout->setColorIndex(2);
  fill.release();
  wipeout.release();
  // The wipeout takes the first place and the fill the last: each takes the other's place.
  OdDbSortentsTablePtr order = OdDbSortentsTable::cast(space->getSortentsTable(true).get());
  ASSERT_FALSE(order.isNull());
  order->upgradeToWrite();
  order->setRelativeDrawOrder(OdDbObjectIdArray{wipeoutId, fillId});
  order.release();
  space.release();
  compareWithGolden(render("draw_order"), "fixture_draw_order.png");
}

// An MPolygon: a square with one arc side and a triangular island, filled red, outlined in its
// own colour (white); the island stays empty.
TEST_F(FillPictureTest, MPolygonsDrawTheirFillAndTheirLoops) {
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  polygon->appendLoop({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {0, 0.4, 0, 0});
  polygon->appendLoop({{6, 6}, {14, 6}, {10, 14}}, {});
  OdDbHatchImpl& fill = polygon->mpolygonImpl()->fill();
  fill.m_solidFill = 1;
  fill.m_patternType = 1;
  fill.m_patternName = OdString(u"SOLID");
  fill.m_hatchStyle = 0;
  polygon->mpolygonImpl()->m_fillHatch->setColorIndex(1);
  model()->appendOdDbEntity(polygon.get());
  polygon->setColorIndex(7);
  compareWithGolden(render("mpolygon"), "fixture_mpolygon.png");
}

// A square hatched with lines at 45 degrees around a text, a two-line multiline text and a
// circle, whose loops were made from those objects: the hatch stops a third of the text height
// around the text and a quarter of the multiline text's height around its lines, and the circle
// leaves a round hole.
TEST_F(FillPictureTest, HatchLoopsFromTextsLeaveTheTextBoxesUnhatched) {
  // Texts are measured through the graphics classes, which a picture loads only when it starts.
  odLoadGiModule();
  OdDbBlockTableRecordPtr space = model();
  OdDbTextPtr label = OdDbText::createObject();
  label->applyDatabaseCurrentProperties(db.get());
  label->storeTextString(u"KESTRIX");
  label->storePosition(OdGePoint3d(4, 24, 0));
  label->storeHeight(3.0);
  space->appendOdDbEntity(label.get());
  label->setColorIndex(2);
  OdDbMTextPtr note = OdDbMText::createObject();
  note->applyDatabaseCurrentProperties(db.get());
  note->setLocation(OdGePoint3d(4, 14, 0));
  note->setTextHeight(2.0);
  note->setAttachment(OdDbMText::kTopLeft);
  note->setContents(u"two lines\\Pof text");
  space->appendOdDbEntity(note.get());
  note->setColorIndex(3);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint(OdGePoint3d(28, 8, 0));
  circle->setRadiusValue(4);
  space->appendOdDbEntity(circle.get());
  circle->setColorIndex(5);

  OdDbHatchPtr hatch = OdDbHatch::createObject();
  space->appendOdDbEntity(hatch.get());
  OdDbHatchImpl* impl = hatch->hatchImpl();
  impl->m_patternType = 0;
  impl->m_patternName = OdString(u"_USER");
  OdHatchPatternLine line;
  line.angle = OdaPI / 4;
  line.offsetX = -std::sin(OdaPI / 4);
  line.offsetY = std::cos(OdaPI / 4);
  impl->m_patternLines.append(line);
  hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                 {{0, 0}, {40, 0}, {40, 32}, {0, 32}}, {});
  hatch->appendLoopFromObjects(0, {label->selfId()});
  hatch->appendLoopFromObjects(0, {note->selfId()});
  hatch->appendLoopFromObjects(0, {circle->selfId()});
  hatch->setColorIndex(1);
  odReleaseGiModule();
  compareWithGolden(render("text_islands"), "fixture_text_islands.png");
}

// ---- drawings kept beside the tests, made for what the corpus lacks ----

class FixtureDrawingPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance({"/?"});
    app.converter.setOutputFormat(2, 3, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
    app.converter.createBatchMetafile();
  }
  void TearDown() override {
    app.converter.deleteBatchMetafile();
    app.ExitInstance();
  }
  std::string convert(const char* drawing) {
    std::string output = (dir.path() / drawing).string();
    const std::string input = (fs::path(KX_TEST_DATA_DIR) / drawing).string();
    EXPECT_TRUE(app.converter.convertFile(input, output)) << app.converter.failureReason();
    return output;
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
};

// The drawings converted as they stand and compared with their reviewed picture,
// fixture_<drawing>.png, one row each: the test's name and the drawing, under what the picture
// shows and which script in tests/app/data writes the drawing.
struct FixtureDrawingGolden {
  const char* name;
  const char* drawing;
};

const FixtureDrawingGolden kFixtureDrawingGoldens[] = {
    // Islands in the three island styles, an associative hatch on a bulged polyline, a circle
    // around an elliptical island, a solid ellipse, and a block of a patterned and a solid hatch
    // inserted as drawn, turned and mirrored (tests/app/data/make_hatches_dxf.py).
    {"HatchesWithIslandsAssociativityAndTurnedOrMirroredBlocks", "hatches.dxf"},
    // Entities of classes the program does not implement, drawn from their stored graphics: a wall
    // outline with columns, a door swing and a circle (a proxy record), a stair with its label and
    // two triangles in their own colours (a record of the class itself); a third, whose graphics
    // are damaged, draws nothing (tests/app/data/make_proxy_entities_dxf.py).
    {"ProxyEntitiesDrawTheirStoredGraphics", "proxy_entities.dxf"},
    // A title box inserted with a three-line attribute (green, the last line red by its own colour
    // code) left of a blue single-line attribute (tests/app/data/make_multiline_attribute_dxf.py).
    {"MultilineAttributeIsDrawnLineByLine", "multiline_attribute.dxf"},
    // Annotative texts at the current annotation scale 1:2: one twice as high at the place and turn
    // of its 1:2 record, one without a 1:2 record left out, a plain one as it is
    // (tests/app/data/make_annotative_text_dxf.py).
    {"AnnotativeTextIsDrawnAtTheCurrentScale", "annotative_text.dxf"},
    // Annotative multiline text, a reference of an annotative block, a hatch and a dimension at the
    // current annotation scale 1:2, each drawn with its 1:2 record: the text twice as high and
    // moved up, the flag moved up and twice as large, the hatch lines twice as far apart, the
    // dimension with its 1:2 block (tests/app/data/make_annotative_objects_dxf.py).
    {"AnnotativeObjectsAreDrawnWithTheirCurrentScaleRecords", "annotative_objects.dxf"},
    // An annotative multileader, tolerance frame and leader at the current annotation scale 1:2,
    // each drawn with its 1:2 record: the multileader's leader (with the gap of its break record),
    // dog-leg and framed text of that scale (text twice as high), the frame moved up and twice as
    // large, the leader's 1:2 path with a larger arrowhead
    // (tests/app/data/make_annotative_leaders_dxf.py).
    {"AnnotativeLeadersAreDrawnWithTheirCurrentScaleRecords", "annotative_leaders.dxf"},
    // An annotative multiline text and a reference of an annotative block with an attribute,
    // each with records for 1:1, 1:2 and 1:4, at the current scale 1:2: "NOTE" 5 high at
    // (0, 10), the post from 10 to 22 and "VAL" 5 high above it
    // (tests/app/data/make_annotative_three_scales_dxf.py).
    {"AnnotativeObjectsOfThreeScalesAreDrawnAtTheCurrentOne", "annotative_three_scales.dxf"},
    // A block inserted as a multiple insert of 3 columns and 2 rows, scaled and turned: six frames
    // in a turned grid, all inside the picture (before, the zoom framed the first alone)
    // (tests/app/data/make_array_and_justified_text_dxf.py).
    {"MultipleInsertDrawsEveryCellOfItsArray", "multiple_insert.dxf"},
    // The dimension kinds the corpus lacks, each drawn from the block the file stores for it: a red
    // arc length dimension over the white quarter arc, a green large radial dimension jogged
    // towards the white arc, a blue rotated dimension with a jog in its line, placed by its block
    // insertion point above the white line it measures
    // (tests/app/data/make_dimension_kinds_dxf.py).
    {"DimensionKindsDrawTheirStoredBlocks", "dimension_kinds.dxf"},
    // One dimension of every kind written without its block, each built while the drawing is read:
    // rotated ones (centred text, text above the line, a narrow span with text and arrowheads
    // outside), a vertical and an aligned one, two angular ones, a radius and a diameter of one
    // circle, an ordinate, an arc length and a jogged radius, each in its own colour over the white
    // geometry it measures (tests/app/data/make_blockless_dimensions_dxf.py).
    {"DimensionsWithoutBlocksAreRebuiltAndDrawn", "blockless_dimensions.dxf"},
    // A table stored without a block, laid out from its grid: the title merged across the first
    // row, a header row, a number shown by its formatted text, the blue and green block fitted into
    // its cell, the last row's first two cells merged; the "Bolt" cell shows the three contents its
    // round-trip record keeps, two large texts and the block side by side
    // (tests/app/data/make_tables_dxf.py).
    {"TableWithoutBlockIsLaidOutFromItsGrid", "tables.dxf"},
    // Texts given by their alignment points alone: the red fit text along the white line from (0,0)
    // to (10,5), the green aligned text filling the width below it, the blue middle text centred on
    // the point (same script).
    {"JustifiedTextIsPlacedFromItsAlignmentPoints", "justified_text.dxf"},
    // A red spline leader with the filled arrowhead, and a white straight leader whose arrowhead is
    // the "_Dot" block (tests/app/data/make_leaders_dxf.py).
    {"SplineLeaderEndsInItsArrowhead", "leader_spline.dxf"},
    // A green multileader of two leader lines with arrowheads, meeting in a dog-leg before its
    // block content, a circle with a cross drawn in its colour (same script).
    {"MultileaderPointsAtItsBlockContent", "mleader_block.dxf"},
    // A blue tolerance frame of two rows: position, diameter 0.5 at maximum material condition,
    // datum A; flatness 0.1. The symbol font is missing, so its symbols are strokes (same script).
    {"ToleranceFrameBoxesItsCompartments", "tolerance_frame.dxf"},
    // A green single-line text above a blue multiline text, both saved as "Sheet (old number)"
    // while their "TEXT" fields hold "Sheet A-101": each shows the field's value, "A-101" on its
    // grey field box (tests/app/data/make_mtext_field_dxf.py).
    {"TextFieldsShowTheirValuesOnTheirBoxes", "mtext_field.dxf"},
};

class FixtureDrawingGoldenTest : public FixtureDrawingPictureTest,
                                 public ::testing::WithParamInterface<FixtureDrawingGolden> {};

TEST_P(FixtureDrawingGoldenTest, ConversionMatchesTheReviewedPicture) {
  const fs::path drawing = GetParam().drawing;
  compareWithGolden(convert(GetParam().drawing), "fixture_" + drawing.stem().string() + ".png");
}

// The same drawing saved at R2007, where each object is a reference of a block of its three
// per-scale copies (same script): read back, each is one object again, drawn once, as the
// drawing it was saved from.
TEST_F(FixtureDrawingPictureTest, AnnotativeObjectsSavedAtR2007AreDrawnOnce) {
  compareWithGolden(convert("annotative_three_scales_r2007.dxf"),
                    "fixture_annotative_three_scales.png",
                    "fixture_annotative_three_scales_r2007.png");
}

INSTANTIATE_TEST_SUITE_P(FixtureDrawings, FixtureDrawingGoldenTest,
                         ::testing::ValuesIn(kFixtureDrawingGoldens),
                         [](const ::testing::TestParamInfo<FixtureDrawingGolden>& info) {
                           return std::string(info.param.name);
                         });

// The rows, top to bottom, of the text above the longest yellow row (the dimension line) of the
// picture's columns [from, to): the first and the last row with yellow in the middle third.
std::pair<int, int> dimensionTextRows(const kx::gfx::Image& picture, int from, int to) {
  const std::uint32_t yellow = 0xFFFFFF00;
  int lineRow = -1, longest = 0, left = to, right = from;
  for (int y = 0; y < picture.height(); ++y) {
    int count = 0;
    for (int x = from; x < to; ++x)
      if (picture.pixel(x, y) == yellow) {
        ++count;
        if (count > longest) lineRow = y;
      }
    longest = std::max(longest, count);
  }
  for (int x = from; x < to; ++x)
    if (lineRow >= 0 && picture.pixel(x, lineRow) == yellow) left = std::min(left, x), right = x;
  const int third = (right - left) / 3;
  int top = -1, bottom = -1;
  for (int y = 0; y < lineRow - 1; ++y)
    for (int x = left + third; x < right - third; ++x)
      if (picture.pixel(x, y) == yellow) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return {top, bottom};
}

// An annotative dimension filed without any block, on a sheet with two viewports that show it
// at the same zoom at the annotation scales 1:1 (left) and 1:2 (right): each draws the block
// built for its scale, the right one's text twice as high
// (tests/app/data/make_annotative_dimension_viewports_dxf.py).
TEST_F(FixtureDrawingPictureTest, AnnotativeDimensionWithoutBlockIsBuiltForEachViewportScale) {
  app.converter.SpaceType = 1;
  const std::string output = convert("annotative_dimension_viewports.dxf");
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  const auto [leftTop, leftBottom] = dimensionTextRows(picture, 0, picture.width() / 2);
  const auto [rightTop, rightBottom] =
      dimensionTextRows(picture, picture.width() / 2, picture.width());
  ASSERT_GE(leftTop, 0);
  ASSERT_GE(rightTop, 0);
  const double ratio = double(rightBottom - rightTop + 1) / double(leftBottom - leftTop + 1);
  EXPECT_NEAR(ratio, 2.0, 0.25) << leftTop << "-" << leftBottom << " " << rightTop << "-"
                                << rightBottom;
  compareWithGolden(output, "fixture_annotative_dimension_viewports.png");
}

// A sheet's own drawing and what its viewport shows, one over the other: with the plot flag
// "draw viewports first" (the flags every new layout gets) the sheet's green square lies over
// the viewport's red one, without it under it
// (tests/app/data/make_paper_over_viewports_dxf.py).
TEST_F(FixtureDrawingPictureTest, SheetDrawingLiesOverViewportsDrawnFirst) {
  constexpr std::uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  const struct {
    const char* layout;
    std::uint32_t middle;
  } cases[] = {{"PaperLast", green}, {"PaperFirst", red}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    app.converter.SpaceType = 3;
    app.converter.SpaceName = c.layout;
    const kx::gfx::Image picture = kx::gfx::loadImage(convert("paper_over_viewports.dxf"));
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), c.middle);
    // Away from the sheet's square the viewport's square shows either way.
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 8), red);
  }
}

// Dimensions built from their style and their own "DSTYLE" overrides, written here as an R2000
// DXF without blocks: each measures the white 40-unit line under it (the standard style's sizes
// times 12, a DIMSCALE override), left to right and top down: as the style says; red dimension
// line, green extension lines, blue text; text above the line and ticks for arrowheads; no
// extension lines and text twice as high; no decimals and the suffix " mm"; lengths shown
// doubled (80).
std::string dimensionOverridesDxf() {
  std::ostringstream dxf;
  auto put = [&](int code, const std::string& value) { dxf << code << "\n" << value << "\n"; };
  put(0, "SECTION"), put(2, "HEADER"), put(9, "$ACADVER"), put(1, "AC1015"), put(0, "ENDSEC");
  put(0, "SECTION"), put(2, "ENTITIES");
  struct Override {
    int code, group;
    std::string value;
  };
  const std::vector<std::vector<Override>> rows = {
      {},
      {{176, 1070, "1"}, {177, 1070, "3"}, {178, 1070, "5"}},
      {{77, 1070, "1"}, {142, 1040, "0.1"}},
      {{75, 1070, "1"}, {76, 1070, "1"}, {140, 1040, "0.36"}},
      {{271, 1070, "0"}, {3, 1000, "<> mm"}},
      {{144, 1040, "2.0"}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<Override>& overrides = rows[i];
    const double x = (i % 2) * 60.0, y = -double(i / 2) * 25.0;
    const std::string x0 = std::to_string(x), x1 = std::to_string(x + 40),
                      xm = std::to_string(x + 20);
    const std::string y0 = std::to_string(y), y1 = std::to_string(y + 10);
    put(0, "LINE"), put(100, "AcDbEntity"), put(8, "0"), put(62, "7"), put(100, "AcDbLine");
    put(10, x0), put(20, y0), put(30, "0"), put(11, x1), put(21, y0), put(31, "0");
    put(0, "DIMENSION"), put(100, "AcDbEntity"), put(8, "0"), put(100, "AcDbDimension");
    put(10, x1), put(20, y1), put(30, "0"), put(11, xm), put(21, y1), put(31, "0");
    put(70, "0"), put(3, "Standard"), put(100, "AcDbAlignedDimension");
    put(13, x0), put(23, y0), put(33, "0"), put(14, x1), put(24, y0), put(34, "0");
    put(50, "0"), put(100, "AcDbRotatedDimension");
    put(1001, "ACAD"), put(1000, "DSTYLE"), put(1002, "{"), put(1070, "40"), put(1040, "12.0");
    for (const Override& each : overrides)
      put(1070, std::to_string(each.code)), put(each.group, each.value);
    put(1002, "}");
  }
  put(0, "ENDSEC"), put(0, "EOF");
  return dxf.str();
}

TEST_F(FixtureDrawingPictureTest, DimensionsAreBuiltWithTheirOwnStyleOverrides) {
  const std::string input = dir.write("dimension_overrides.dxf", dimensionOverridesDxf());
  std::string output = (dir.path() / "dimension_overrides").string();
  ASSERT_TRUE(app.converter.convertFile(input, output)) << app.converter.failureReason();
  compareWithGolden(output, "fixture_dimension_overrides.png");
}

// ---- OLE objects whose compound document holds only a metafile presentation ----

// The presentation of a small chart, as the server of an embedded chart leaves it: 300 x 200
// pixels, a light grey plot area framed in black, three bars (red, green, blue) rising left to
// right from a black axis, and a yellow line across them. No bitmap.
std::vector<std::uint8_t> chartMetafile(kx::gfx::MetafileFormat format) {
  using kx::gfx::GdiObject;
  using kx::gfx::PointI;
  kx::gfx::Metafile m(format, 300, 200, 96.0);
  const auto filled = [&](std::vector<PointI> points, kx::gfx::ColorRef fill, bool outlined) {
    const GdiObject brush = m.createSolidBrush(fill);
    const GdiObject pen = outlined ? m.createSolidPen(2, 0x000000) : m.createNullPen();
    const GdiObject oldBrush = m.selectObject(brush);
    const GdiObject oldPen = m.selectObject(pen);
    m.polygon(points);
    m.selectObject(oldBrush);
    m.selectObject(oldPen);
    m.deleteObject(brush);
    m.deleteObject(pen);
  };
  filled({{20, 20}, {280, 20}, {280, 180}, {20, 180}}, 0xD0D0D0, true);
  filled({{50, 180}, {100, 180}, {100, 130}, {50, 130}}, 0x0000FF, false);
  filled({{125, 180}, {175, 180}, {175, 90}, {125, 90}}, 0x00FF00, false);
  filled({{200, 180}, {250, 180}, {250, 40}, {200, 40}}, 0xFF0000, false);
  const GdiObject line = m.createSolidPen(4, 0x00FFFF);
  const GdiObject oldPen = m.selectObject(line);
  const PointI trend[] = {{40, 160}, {150, 110}, {260, 50}};
  m.polyline(trend);
  m.selectObject(oldPen);
  m.deleteObject(line);
  return m.bytes();
}

// A Windows metafile that asks for a bitmap of 16000 x 16000 pixels (a gigabyte) run-length
// coded in four bytes, its rows all left out: more than a picture helper's memory holds, which
// the metafile library answers by refusing the metafile (given the memory, its SVG device spends
// longer on it than a picture's drawing may take).
std::vector<std::uint8_t> hostileMetafile() {
  using kx::gfx::test::putU16;
  using kx::gfx::test::putU32;
  std::vector<std::uint8_t> m =
      kx::gfx::Metafile(kx::gfx::MetafileFormat::Wmf, 300, 200, 96.0).bytes();
  m.resize(m.size() - 6);  // its end record, put back below
  std::vector<std::uint8_t> record(28 + 40 + 8 + 4, 0);
  putU32(record, 0, std::uint32_t(record.size() / 2));
  putU16(record, 4, 0x0F43);  // stretch a bitmap onto the picture
  putU32(record, 6, 0x00CC0020);
  putU16(record, 12, 16000);
  putU16(record, 14, 16000);
  putU16(record, 20, 200);
  putU16(record, 22, 300);
  putU32(record, 28, 40);
  putU32(record, 32, 16000);
  putU32(record, 36, 16000);
  putU16(record, 40, 1);
  putU16(record, 42, 8);
  putU32(record, 44, 1);  // run-length coded, eight bits a pixel
  putU32(record, 48, 2);
  putU32(record, 60, 2);  // two colours
  record[28 + 40 + 4] = 0xFF;
  record[28 + 40 + 9] = 1;  // the end of the bitmap, at once
  m.insert(m.end(), record.begin(), record.end());
  const std::uint8_t end[6] = {3, 0, 0, 0, 0, 0};
  m.insert(m.end(), end, end + 6);
  putU32(m, 22 + 6, std::uint32_t((m.size() - 22) / 2));  // the metafile's size in words
  putU32(m, 22 + 12, std::uint32_t(record.size() / 2));   // its largest record
  return m;
}

// The compound document of an embedded object of `userType` whose one stream is the presentation.
std::vector<std::uint8_t> presentationOnlyDocument(std::uint32_t clipboardFormat,
                                                   std::vector<std::uint8_t> metafile) {
  // A presentation keeps a Windows metafile without its placeable header.
  if (clipboardFormat == 3) metafile.erase(metafile.begin(), metafile.begin() + 22);
  return kx::gfx::test::makeCompoundDocument(
      {{u"\u0002OlePres000", kx::gfx::test::makePresentation(clipboardFormat, metafile)}});
}

// An R2000 drawing of one OLE frame over (0, 0)-(30, 20) holding `document`, and a white line
// below it.
std::string oleFrameDxf(const std::vector<std::uint8_t>& document) {
  std::vector<OdUInt8> block{0x80, 0x55};
  for (const OdGePoint3d& corner : {OdGePoint3d(0, 20, 0), OdGePoint3d(30, 20, 0),
                                    OdGePoint3d(30, 0, 0), OdGePoint3d(0, 0, 0)}) {
    odOleWriteDouble(block, corner.x);
    odOleWriteDouble(block, corner.y);
    odOleWriteDouble(block, corner.z);
  }
  odOleWriteUInt16(block, 0);
  odOleWriteUInt16(block, 0);
  odOleWriteUInt32(block, 1);
  for (const OdUInt32 word : {256u, 1u, 1u}) odOleWriteUInt32(block, word);
  odOleWriteUInt16(block, 0);
  odOleWriteUInt32(block, 1);  // the content aspect
  odOleWriteUInt32(block, OdUInt32(document.size()));
  block.insert(block.end(), document.begin(), document.end());

  std::ostringstream dxf;
  auto put = [&](int code, const std::string& value) { dxf << code << "\n" << value << "\n"; };
  put(0, "SECTION"), put(2, "HEADER"), put(9, "$ACADVER"), put(1, "AC1015"), put(0, "ENDSEC");
  put(0, "SECTION"), put(2, "ENTITIES");
  put(0, "LINE"), put(100, "AcDbEntity"), put(8, "0"), put(100, "AcDbLine");
  put(10, "0"), put(20, "-3"), put(30, "0"), put(11, "30"), put(21, "-3"), put(31, "0");
  put(0, "OLE2FRAME"), put(100, "AcDbEntity"), put(8, "0"), put(100, "AcDbOle2Frame");
  put(70, "2"), put(10, "0"), put(20, "20"), put(30, "0"), put(11, "30"), put(21, "0"),
      put(31, "0"), put(71, "2"), put(72, "0"), put(90, std::to_string(block.size()));
  for (std::size_t at = 0; at < block.size(); at += 32) {
    std::string hex;
    for (std::size_t i = at; i < std::min(at + 32, block.size()); ++i) {
      static const char digits[] = "0123456789ABCDEF";
      hex += digits[block[i] >> 4];
      hex += digits[block[i] & 15];
    }
    put(310, hex);
  }
  put(1, "OLE"), put(0, "ENDSEC"), put(0, "EOF");
  return dxf.str();
}

// Embedded objects whose documents hold only a metafile presentation, a Windows one and an
// enhanced one of the same chart, each draw the chart over their frame, and their lines count
// nothing; a third whose metafile the library takes too long over is drawn as its frame alone,
// counted, and the batch goes on with the others.
TEST(OlePresentationPicture, MetafilePresentationsAreDrawnAndAHostileOneFailsAlone) {
  kxtest::TempDir dir;
  dir.write("drawings/1_hostile.dxf", oleFrameDxf(presentationOnlyDocument(3, hostileMetafile())));
  dir.write("drawings/2_wmf.dxf",
            oleFrameDxf(presentationOnlyDocument(3, chartMetafile(kx::gfx::MetafileFormat::Wmf))));
  dir.write("drawings/3_emf.dxf",
            oleFrameDxf(presentationOnlyDocument(14, chartMetafile(kx::gfx::MetafileFormat::Emf))));
  dir.write("c.kxc",
            "Begin InPutPage\nDXF :1\nEnd InPutPage\nBegin OutputFormatSetPage\nOutputType :3\n"
            "OutPutPx :1\nOutPixWidth :" +
                std::to_string(kGoldenWidth) + "\nOutPixHeight :" + std::to_string(kGoldenHeight) +
                "\nEnd OutputFormatSetPage\n");
  const kxtest::ProgramRun run = kxtest::runProgram("/D drawings /O out /C c.kxc", dir.str());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  std::map<std::string, std::string> lines;
  std::istringstream errors(run.errors);
  for (std::string line; std::getline(errors, line);)
    for (const char* name : {"1_hostile", "2_wmf", "3_emf"})
      if (line.find(std::string(name) + ".dxf: ") != std::string::npos) lines[name] = line;
  EXPECT_NE(lines["1_hostile"].find("(not drawn: 1 OLE object)"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("kestrix: OLE object not drawn: cannot read picture \"the object's "
                            "metafile presentation\": "),
            std::string::npos)
      << run.errors;
  for (const char* name : {"2_wmf", "3_emf"}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(lines[name].empty()) << run.errors;
    EXPECT_EQ(lines[name].find("omissions"), std::string::npos) << lines[name];
    EXPECT_EQ(lines[name].find("OLE"), std::string::npos) << lines[name];
    compareWithGolden((dir.path() / "out" / (std::string(name) + ".png")).string(),
                      std::string("fixture_ole_") + (name + 2) + "_presentation.png");
  }
  EXPECT_NE(run.errors.find("Summary: 2 converted, 1 converted with omissions"), std::string::npos)
      << run.errors;
}

// ---- external references: drawings the test writes, attached to one another ----

// A DXF drawing of the given entities, with external-reference blocks (name, flags, path).
std::string xrefFixtureDxf(const std::string& entities,
                           const std::vector<std::array<std::string, 3>>& references = {}) {
  std::string blocks;
  for (const auto& [name, flags, path] : references)
    blocks += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n" + flags + "\n10\n0\n20\n0\n30\n0\n3\n" +
              name + "\n1\n" + path + "\n0\nENDBLK\n8\n0\n";
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

std::string xrefFixtureCircle(double x, double y, double radius, int colour) {
  std::ostringstream text;
  text << "0\nCIRCLE\n8\n0\n62\n"
       << colour << "\n10\n"
       << x << "\n20\n"
       << y << "\n30\n0\n40\n"
       << radius << "\n";
  return text.str();
}

std::string xrefFixtureSquare(double x, double y, double side, int colour) {
  std::ostringstream text;
  const double corners[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  for (int i = 0; i < 4; ++i)
    text << "0\nLINE\n8\n0\n62\n"
         << colour << "\n10\n"
         << corners[i][0] << "\n20\n"
         << corners[i][1] << "\n30\n0\n11\n"
         << corners[i + 1][0] << "\n21\n"
         << corners[i + 1][1] << "\n31\n0\n";
  return text.str();
}

std::string xrefFixtureInsert(const std::string& name, double x, double y) {
  std::ostringstream text;
  text << "0\nINSERT\n8\n0\n2\n" << name << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n";
  return text.str();
}

class XrefPictureTest : public FixtureDrawingPictureTest {};

// A host (white frame) attaching a drawing by a Windows path in other letter case (a red circle,
// itself attaching a green square found beside it), an overlay (a blue square), a drawing that
// does not exist (drawn as its "Xref" placeholder text) and one of a circular pair (yellow
// circle attaching a cyan square, which attaches the yellow circle's drawing again): everything
// reachable is drawn once, and the missing and the circular references are named in the log.
TEST_F(XrefPictureTest, AttachedNestedAndOverlaidDrawingsAreDrawnMissingAndCircularOnesNamed) {
  dir.write("host/plan.dxf",
            xrefFixtureDxf(xrefFixtureSquare(-5, -25, 60, 7) + xrefFixtureInsert("ATTACHED", 0, 0) +
                               xrefFixtureInsert("OVERLAID", 30, 0) +
                               xrefFixtureInsert("MISSING", 0, -20) +
                               xrefFixtureInsert("LOOP_A", 30, -20),
                           {{"ATTACHED", "4", "parts\\Attached.DXF"},
                            {"OVERLAID", "12", "overlay.dxf"},
                            {"MISSING", "4", "missing.dxf"},
                            {"LOOP_A", "4", "loop_a.dxf"}}));
  dir.write("host/parts/attached.dxf",
            xrefFixtureDxf(xrefFixtureCircle(5, 5, 5, 1) + xrefFixtureInsert("NESTED", 12, 0),
                           {{"NESTED", "4", "nested.dxf"}}));
  dir.write("host/parts/nested.dxf", xrefFixtureDxf(xrefFixtureSquare(0, 0, 6, 3)));
  dir.write("host/overlay.dxf", xrefFixtureDxf(xrefFixtureSquare(0, 0, 10, 5)));
  dir.write("host/loop_a.dxf",
            xrefFixtureDxf(xrefFixtureCircle(4, 4, 4, 2) + xrefFixtureInsert("LOOP_B", 10, 0),
                           {{"LOOP_B", "4", "loop_b.dxf"}}));
  dir.write("host/loop_b.dxf",
            xrefFixtureDxf(xrefFixtureSquare(0, 0, 5, 4) + xrefFixtureInsert("LOOP_A", 0, 8),
                           {{"LOOP_A", "4", "LOOP_A.dxf"}}));
  std::string output = (dir.path() / "plan").string();
  ASSERT_TRUE(app.converter.convertFile((dir.path() / "host" / "plan.dxf").string(), output))
      << app.converter.failureReason();
  const std::vector<std::string> log = app.converter.refusedFiles();
  EXPECT_EQ(
      log,
      (std::vector<std::string>{
          "External reference \"MISSING\" (missing.dxf) not drawn: file not found.",
          "External reference \"LOOP_A\" (LOOP_A.dxf) not drawn: Breaking circular reference from "
          "\"LOOP_B\" to \"LOOP_A\"."}));
  // The missing drawing is counted; the circular reference is cut, its drawing drawn already.
  // (The placeholder text names no font: drawn in the program's own, no font is substituted.)
  EXPECT_EQ(app.converter.notDrawn(), "1 external reference");
  EXPECT_EQ(app.converter.fontsSubstituted(), "");
  compareWithGolden(output, "fixture_xrefs.png");
}

// A DXF drawing with VISRETAIN, a layer table (name, flags, colour; flags 48 a resolved
// dependent record, a negative colour a layer that is off), external-reference blocks and the
// entities.
std::string xrefLayersFixtureDxf(const std::string& entities,
                                 const std::vector<std::tuple<std::string, int, int>>& layers,
                                 const std::vector<std::array<std::string, 3>>& references = {},
                                 int visretain = 1) {
  std::ostringstream text;
  text << "0\nSECTION\n2\nHEADER\n9\n$VISRETAIN\n70\n"
       << visretain << "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n"
       << layers.size() + 1 << "\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n";
  for (const auto& [name, flags, colour] : layers)
    text << "0\nLAYER\n2\n"
         << name << "\n70\n"
         << flags << "\n62\n"
         << colour << "\n6\nCONTINUOUS\n";
  text << "0\nENDTAB\n0\nENDSEC\n";
  const std::string tables = text.str();
  const std::string rest = xrefFixtureDxf(entities, references);
  return tables + rest;
}

// The line of a square on a layer, its colour by layer.
std::string xrefLayersFixtureSquare(const std::string& layer, double x, double y, double side) {
  std::string square = xrefFixtureSquare(x, y, side, 256);
  std::string::size_type at = 0;
  while ((at = square.find("8\n0\n", at)) != std::string::npos) {
    square.replace(at, 4, "8\n" + layer + "\n");
    at += layer.size() + 4;
  }
  return square;
}

// A host (VISRETAIN 1, a short white line far left) keeps its copies of the layers of the
// drawing it attaches: the walls (red in the child) are green, the door (a blue diagonal in the
// child) is off, and the grandchild's layer X (cyan) is magenta. The zoom frames them all.
TEST_F(XrefPictureTest, TheHostsDependentLayersDecideHowMergedReferencesDraw) {
  dir.write(
      "merged/host.dxf",
      xrefLayersFixtureDxf("0\nLINE\n8\n0\n10\n-60\n20\n0\n30\n0\n11\n-58\n21\n0\n31\n0\n" +
                               xrefFixtureInsert("CHILD", 0, 0),
                           {{"CHILD|WALLS", 48, 3}, {"CHILD|DOORS", 48, -5}, {"GRAND|X", 48, 6}},
                           {{"CHILD", "4", "child.dxf"}}));
  dir.write(
      "merged/child.dxf",
      xrefLayersFixtureDxf(xrefLayersFixtureSquare("WALLS", 0, 0, 40) +
                               "0\nLINE\n8\nDOORS\n10\n5\n20\n5\n30\n0\n11\n35\n21\n"
                               "35\n31\n0\n" +
                               xrefFixtureInsert("GRAND", 10, 45),
                           {{"WALLS", 0, 1}, {"DOORS", 0, 5}}, {{"GRAND", "4", "grand.dxf"}}));
  dir.write("merged/grand.dxf",
            xrefLayersFixtureDxf(xrefLayersFixtureSquare("X", 0, 0, 20), {{"X", 0, 4}}));
  std::string output = (dir.path() / "merged_host").string();
  ASSERT_TRUE(app.converter.convertFile((dir.path() / "merged" / "host.dxf").string(), output))
      << app.converter.failureReason();
  EXPECT_TRUE(app.converter.refusedFiles().empty());
  compareWithGolden(output, "fixture_xref_layers.png");
}

// A layer of the attached drawing frozen in the host (VISRETAIN 1) is not drawn, and the zoom
// leaves it out: the child's small square fills the picture, not its long line far off.
TEST_F(XrefPictureTest, AReferencesLayerFrozenInTheHostIsLeftOutOfTheZoom) {
  dir.write("frozen/host.dxf",
            xrefLayersFixtureDxf(xrefFixtureInsert("CHILD", 0, 0), {{"CHILD|FAR", 49, 1}},
                                 {{"CHILD", "4", "child.dxf"}}));
  dir.write("frozen/child.dxf",
            xrefLayersFixtureDxf(xrefLayersFixtureSquare("NEAR", 0, 0, 10) +
                                     "0\nLINE\n8\nFAR\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n"
                                     "1000\n31\n0\n",
                                 {{"NEAR", 0, 3}, {"FAR", 0, 1}}));
  std::string output = (dir.path() / "frozen_host").string();
  ASSERT_TRUE(app.converter.convertFile((dir.path() / "frozen" / "host.dxf").string(), output))
      << app.converter.failureReason();
  const kx::gfx::Image picture = kx::gfx::loadImage(output);
  int top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != 0xFF000000u) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(bottom, 0) << "nothing drawn";
  EXPECT_GT(bottom - top, picture.height() * 9 / 10) << "the square is framed small";
}

// ---- a drawing written by the test: an image whose picture sits beside it ----

// A DXF of an 8 x 6 pixel image of `pictureFile`, turned by 30 degrees, clipped by a pentagon,
// in cyan, between a green line drawn before it and a magenta one drawn after it.
std::string imageDxf(const std::string& pictureFile) {
  // One pixel is (cos 30, sin 30) wide and (-sin 30, cos 30) high, in drawing units of 10.
  const double c = 10 * std::cos(OdaPI / 6), s = 10 * std::sin(OdaPI / 6);
  std::ostringstream dxf;
  dxf << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      << "0\nSECTION\n2\nENTITIES\n"
      << "0\nLINE\n5\n40\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbLine\n"
      << "10\n-20\n20\n40\n30\n0\n11\n100\n21\n40\n31\n0\n"
      << "0\nIMAGE\n5\n41\n100\nAcDbEntity\n8\n0\n62\n4\n100\nAcDbRasterImage\n90\n0\n"
      << "10\n0\n20\n0\n30\n0\n11\n"
      << c << "\n21\n"
      << s << "\n31\n0\n12\n"
      << -s << "\n22\n"
      << c << "\n32\n0\n13\n8\n23\n6\n340\n51\n70\n7\n280\n1\n281\n50\n282\n50\n283\n0\n"
      << "71\n2\n91\n6\n14\n0\n24\n0\n14\n6\n24\n-0.5\n14\n7.5\n24\n3\n14\n4\n24\n5.5\n"
      << "14\n-0.5\n24\n3\n14\n0\n24\n0\n"
      << "0\nLINE\n5\n42\n100\nAcDbEntity\n8\n0\n62\n6\n100\nAcDbLine\n"
      << "10\n-20\n20\n30\n30\n0\n11\n100\n21\n30\n31\n0\n"
      << "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
      << "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n281\n1\n3\nACAD_IMAGE_DICT\n350\n50\n"
      << "0\nDICTIONARY\n5\n50\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nQuarters\n350\n51\n"
      << "0\nIMAGEDEF\n5\n51\n330\n50\n100\nAcDbRasterImageDef\n90\n0\n1\n"
      << pictureFile << "\n10\n8\n20\n6\n11\n1\n21\n1\n280\n1\n281\n0\n"
      << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// An 8 x 6 picture of four coloured quarters (red, green / blue, yellow) with a white border row
// at its top, beside a DXF whose image shows it turned by 30 degrees and clipped by a pentagon:
// the picture shows in place, cut to the pentagon and framed by it in the image's colour
// (cyan), and the lines are drawn in their turn: the green one, drawn first, is hidden under the
// picture, the magenta one, drawn after it, crosses it.
// The picture of four quarters beside the DXF that shows it; answers the DXF.
fs::path writeQuartersImageFixture(const fs::path& folder) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      pixels.push_back(y == 0  ? 0xFFFFFFFF
                       : y < 3 ? (x < 4 ? 0xFFFF0000 : 0xFF00C000)
                               : (x < 4 ? 0xFF0000FF : 0xFFFFFF00));
  const kx::gfx::PixelView view{pixels.data(), 8, 6, 8, 96.0};
  kx::gfx::saveImage(view, *kx::gfx::encoderForMimeType("image/png"),
                     (folder / "Quarters.png").string());
  const fs::path input = folder / "image.dxf";
  std::ofstream(input) << imageDxf("Quarters.png");
  return input;
}

TEST_F(FixtureDrawingPictureTest, ImageClippedAndRotatedDrawsInPlace) {
  const fs::path input = writeQuartersImageFixture(dir.path());
  std::string output = (dir.path() / "image_out.dxf").string();
  ASSERT_TRUE(app.converter.convertFile(input.string(), output)) << app.converter.failureReason();
  compareWithGolden(output, "fixture_image_clipped_rotated.png");
}

// What the bitmap records of an EMF file paint: 0xRRGGBB per picture pixel, 0 elsewhere.
std::vector<std::uint32_t> paintedByEmfBitmaps(const std::vector<std::uint8_t>& bytes, int width,
                                               int height) {
  std::vector<std::uint32_t> page(std::size_t(width) * height, 0);
  const auto u32 = [&bytes](std::size_t at) { return std::uint32_t(kxtest::readLe(bytes, at, 4)); };
  const auto i32 = [&](std::size_t at) { return std::int32_t(u32(at)); };
  for (std::size_t at = 0; at + 8 <= bytes.size() && u32(at + 4) >= 8; at += u32(at + 4)) {
    if (u32(at) != 81) continue;  // EMR_STRETCHDIBITS
    const int x = i32(at + 24), y = i32(at + 28), w = i32(at + 40), h = i32(at + 44);
    const std::size_t rows = at + u32(at + 56),
                      rowBytes = (std::size_t(w) * 3 + 3) & ~std::size_t{3};
    for (int row = 0; row < h; ++row)
      for (int column = 0; column < w; ++column) {
        const std::size_t p = rows + rowBytes * std::size_t(h - 1 - row) + 3 * std::size_t(column);
        if (x + column >= 0 && x + column < width && y + row >= 0 && y + row < height)
          page[std::size_t(y + row) * width + std::size_t(x + column)] =
              std::uint32_t(bytes[p + 2]) << 16 | std::uint32_t(bytes[p + 1]) << 8 | bytes[p];
      }
  }
  return page;
}

// The same image on EMF output: its bitmap records paint the picture where the PNG output
// shows it, turned and cut to the pentagon, and nothing around it.
TEST_F(FixtureDrawingPictureTest, ImageOnMetafileOutputIsWhereThePictureShowsIt) {
  const fs::path input = writeQuartersImageFixture(dir.path());
  const fs::path goldenPath = fs::path(KX_GOLDEN_DIR) / "fixture_image_clipped_rotated.png";
  const kx::gfx::Image golden = kx::gfx::loadImage(goldenPath.string());
  app.converter.setOutputFormat(2, 6, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
  std::string output = (dir.path() / "image_out").string();
  ASSERT_TRUE(app.converter.convertFile(input.string(), output)) << app.converter.failureReason();
  const std::vector<std::uint32_t> painted =
      paintedByEmfBitmaps(kxtest::fileBytes(output), kGoldenWidth, kGoldenHeight);
  int onGolden = 0, paintedPixels = 0, matching = 0;
  for (int y = 0; y < kGoldenHeight; ++y)
    for (int x = 0; x < kGoldenWidth; ++x) {
      const std::uint32_t expected = golden.pixel(x, y) & 0xFFFFFF;
      const std::uint32_t got = painted[std::size_t(y) * kGoldenWidth + std::size_t(x)];
      const bool quarter = expected == 0xFF0000 || expected == 0x00C000 || expected == 0x0000FF ||
                           expected == 0xFFFF00;
      onGolden += quarter ? 1 : 0;
      paintedPixels += got != 0 ? 1 : 0;
      matching += quarter && got == expected ? 1 : 0;
    }
  ASSERT_GT(onGolden, 1000);
  // The magenta line crosses the picture on the PNG; on the metafile it is a record of its own.
  EXPECT_GT(matching, onGolden * 95 / 100) << "of " << onGolden;
  // Besides the quarters (five sixths of the picture) only its white top row.
  EXPECT_LT(paintedPixels, onGolden * 6 / 5 * 103 / 100);
}

// A picture that cannot be drawn leaves its frame and its name, and the drawing's line says so:
// not found, or not readable with one line of why (a damaged file; a small JPEG whose header
// declares 60930 x 60930 pixels, beyond the picture limits, refused before it is decoded).
TEST_F(FixtureDrawingPictureTest, PicturesThatCannotBeDrawnAreNamedAndCounted) {
  std::vector<std::uint8_t> huge;
  {
    const std::vector<std::uint32_t> grey(64, 0xFF808080);
    const std::string jpeg = (dir.path() / "small.jpg").string();
    kx::gfx::saveImage({grey.data(), 8, 8, 8, 96.0}, *kx::gfx::encoderForMimeType("image/jpeg"),
                       jpeg);
    std::ifstream in(jpeg, std::ios::binary);
    huge.assign(std::istreambuf_iterator<char>(in), {});
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
      if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
        huge[i + 5] = huge[i + 7] = 60930 >> 8;
        huge[i + 6] = huge[i + 8] = 60930 & 0xFF;
        break;
      }
  }
  const struct {
    const char* file;
    std::string bytes;
    const char* counted;
    const char* logged;
  } cases[] = {
      {"missing.png", "", "1 image not found", nullptr},
      {"damaged.png", "\x89PNG\r\n\x1a\n not really", "1 image not readable", "damaged.png"},
      {"huge.jpg", std::string(huge.begin(), huge.end()), "1 image not readable", "60930 x 60930"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (!c.bytes.empty()) std::ofstream(dir.path() / c.file, std::ios::binary) << c.bytes;
    const fs::path input = dir.path() / (std::string(c.file) + ".dxf");
    std::ofstream(input) << imageDxf(c.file);
    std::string output = (dir.path() / (std::string(c.file) + "_out.dxf")).string();
    ConsoleText console;
    {
      ConsoleCapture capture(console);
      ASSERT_TRUE(app.converter.convertFile(input.string(), output))
          << app.converter.failureReason();
    }
    EXPECT_NE(app.converter.notDrawn().find(c.counted), std::string::npos)
        << app.converter.notDrawn();
    const std::size_t lines = std::count(console.err.begin(), console.err.end(), '\n');
    if (c.logged == nullptr) {
      EXPECT_EQ(console.err.find("not drawn"), std::string::npos) << console.err;
    } else {
      EXPECT_EQ(lines, 1u) << console.err;
      EXPECT_NE(console.err.find(c.logged), std::string::npos) << console.err;
    }
  }
}

// ---- a drawing written by the test: a solid in a block under a live section ----

// A DXF whose block holds a box solid 10 units on each side about the block's origin (green),
// inserted turned by 30 degrees and scaled by (1, 2, 1), under a live plane section through
// x = 1 whose line runs along y and whose normal points to -x, seen from the front right above.
std::string liveSectionBlockDxf() {
  std::ostringstream dxf;
  dxf << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFF\n0\nENDSEC\n"
      << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n5\n8\n70\n1\n"
      << "0\nVPORT\n5\n29\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*ACTIVE\n"
      << "70\n0\n12\n0\n22\n0\n16\n1\n26\n-1\n36\n1\n17\n0\n27\n0\n37\n0\n40\n40\n41\n1.5\n"
      << "0\nENDTAB\n0\nENDSEC\n"
      << "0\nSECTION\n2\nBLOCKS\n"
      << "0\nBLOCK\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nBOX\n70\n0\n"
      << "10\n0\n20\n0\n30\n0\n3\nBOX\n"
      << "0\n3DSOLID\n5\n21\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbModelerGeometry\n70\n1\n"
      << kxtest::satGroups(kxtest::boxSat(10, 10, 10))
      << "0\nENDBLK\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
      << "0\nSECTION\n2\nENTITIES\n"
      << "0\nINSERT\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nBOX\n"
      << "10\n0\n20\n0\n30\n0\n41\n1\n42\n2\n43\n1\n50\n30\n"
      << "0\nSECTIONOBJECT\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbSection\n90\n1\n91\n5\n"
      << "1\nA-A\n10\n0\n20\n0\n30\n1\n40\n5\n41\n5\n70\n50\n62\n9\n92\n2\n"
      << "11\n1\n21\n-14\n31\n0\n11\n1\n21\n14\n31\n0\n93\n0\n360\n41\n"
      << "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
      << "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n281\n1\n3\nACAD_SECTION_MANAGER\n350\n50\n"
      << "0\nSECTION_MANAGER\n5\n50\n330\nC\n100\nAcDbSectionManager\n70\n0\n90\n1\n330\n40\n"
      << "0\nSECTION_SETTINGS\n5\n41\n330\n40\n100\nAcDbSectionSettings\n90\n1\n91\n0\n"
      << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// The box is cut where the section meets it: the part at x below 1 is drawn, its cut face
// filled and outlined, the part beyond it left out, and nothing is counted as not drawn.
TEST_F(FixtureDrawingPictureTest, ASolidInATurnedAndScaledBlockIsCutByTheLiveSection) {
  const fs::path input = dir.path() / "live_section_block.dxf";
  std::ofstream(input) << liveSectionBlockDxf();
  std::string output = (dir.path() / "live_section_block_out.dxf").string();
  ASSERT_TRUE(app.converter.convertFile(input.string(), output)) << app.converter.failureReason();
  EXPECT_EQ(app.converter.notDrawn(), "");
  compareWithGolden(output, "fixture_live_section_block.png");
}

// ---- a drawing made by the test: lineweights, shown by LWDISPLAY or given by a plot style ----

class LineweightPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance({"/?"});
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
    converter().deriveOutputSize();  // 100 DPI: the pixels of a millimetre of lineweight
    converter().createBatchMetafile();
    db = converter().services.newDatabase(true, 1);
    db->setLWDISPLAY(true);
  }
  void TearDown() override {
    db.release();
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  // Rows of lines 40 units long, thin to thick from the bottom up, each with a short crossing
  // line, and a circle: the widths show as bands, the ends and corners as their caps.
  void addModel(const std::vector<OdInt32>& lineweights, OdInt16 colour) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    const auto add = [&](OdDbEntity* entity, OdInt32 lineweight) {
      model->appendOdDbEntity(entity);
      entity->setColorIndex(colour);
      entity->setLineweight(lineweight);
    };
    double y = 0.0;
    for (const OdInt32 lineweight : lineweights) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(OdGePoint3d(0, y, 0));
      line->setEndPointValue(OdGePoint3d(40, y, 0));
      add(line.get(), lineweight);
      OdDbLinePtr cross = OdDbLine::createObject();
      cross->setStartPointValue(OdGePoint3d(45, y - 1.5, 0));
      cross->setEndPointValue(OdGePoint3d(48, y + 1.5, 0));
      add(cross.get(), lineweight);
      y += 4.0;
    }
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(OdGePoint3d(58, y / 2 - 2, 0));
    circle->setRadiusValue(5);
    add(circle.get(), lineweights.back());
  }
  std::string render(const char* name, const fs::path& plotStyles = {}) {
    return renderFixture(converter(), db.get(), (dir.path() / name).string(), plotStyles);
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
  OdDbDatabasePtr db;
};

// Pens take the lineweight ("Use Default Width" 1): 0.00 to 2.11 mm at 100 DPI, from a hairline
// to a band eight pixels wide.
TEST_F(LineweightPictureTest, LwdisplayShowsEachLineAsWideAsItsLineweight) {
  converter().UseDefaultWidth = 1;
  addModel({0, 25, 50, 100, 140, 211}, 3);
  compareWithGolden(render("lineweights"), "fixture_lineweights.png");
}

// The colour-dependent table gives colour 1 a lineweight of its own; the entities keep the thin
// default, so every width in the picture comes from the table.
TEST_F(LineweightPictureTest, PlotStyleTableLineweightWidensItsColour) {
  KX_SKIP_WITHOUT_CORPUS();
  converter().UseDefaultWidth = 1;
  addModel({0, 0}, 1);
  compareWithGolden(render("ctb_lineweights", kxtest::corpusFile("plotstyles/ctbtest.ctb")),
                    "fixture_ctb_lineweight.png");
}

// ---- a box seen in perspective and with hidden lines ----

// A 10-unit cube of faces (each side its own colour) with a circle, a wide polyline and a text
// on the ground beside it, seen from the front right above through the model's active view.
// A table made in the drawing without a block of its own, laid out from its grid and broken
// into two pieces side by side: the title "Stock" merged across the first row and the header
// "Item", "Qty", "Date" repeated at the top of the second piece, the header's bottom line red,
// the lines inside the data rows hidden (the pieces' outlines stay), a number shown by its format
// and a date.
class TablePictureTest : public LinetypePictureTest {};

TEST_F(TablePictureTest, ABrokenTableShowsItsPiecesWithTheirLabels) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setTableStyle(db->getCTABLESTYLE());
  table->setSize(5, 3);
  const double widths[] = {10.0, 8.0, 8.0};
  for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, widths[c]);
  const double heights[] = {3.0, 2.0, 2.0, 2.0, 2.0};
  for (OdUInt32 r = 0; r < 5; ++r) table->setRowHeight(r, heights[r]);
  table->mergeCells(0, 0, 0, 2);
  table->setTextString(0, 0, u"Stock");
  const char16_t* header[] = {u"Item", u"Qty", u"Date"};
  for (OdUInt32 c = 0; c < 3; ++c) table->setTextString(1, c, header[c]);
  const char16_t* items[] = {u"Bolt", u"Nut", u"Washer"};
  for (OdUInt32 r = 2; r < 5; ++r) {
    table->setTextString(r, 0, items[r - 2]);
    OdValue quantity(12.0 * r);
    quantity.setFormatString(u"%lu2%pr1");
    table->setValue(r, 1, quantity);
    // A date shows the text stored with it, as files keep it.
    OdValue date;
    date.setDate(1700000000 + 86400 * OdInt64(r));
    date.setFormattedText(OdString(std::to_string(14 + r) + "/11/2023"));
    table->setValue(r, 2, date);
  }
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  record->setTableOverride(21, 1.5);  // title text height
  record->setTableOverride(22, 1.0);  // header
  record->setTableOverride(23, 0.9);  // data
  OdCmColor red;
  red.setColorIndex(1);
  record->setTableOverride(40 + 6 * 1 + 2, red);    // header rows' bottom line
  record->setTableOverride(100 + 6 * 2 + 1, true);  // data rows' inside lines hidden
  record->rebuildOverrideFlags();
  OdDbTableBreakData breaks;
  breaks.options = OdDbTable::kBreakEnabled | OdDbTable::kBreakRepeatTopLabels;
  breaks.heights.push_back({OdGePoint3d(), 7.0, 2});
  breaks.spacing = 2.0;
  table->setBreakData(breaks);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  model->appendOdDbEntity(table.get());
  table->setColorIndex(7);
  ASSERT_EQ(table->breakPieces().size(), 2u);
  compareWithGolden(render("table_pieces"), "fixture_table_pieces.png");

  // Closed, the table makes its block from the same layout, and draws it: the same picture.
  const OdDbObjectId tableId = table->selfId();
  table.release();
  model.release();
  ASSERT_FALSE(OdDbTablePtr(tableId.openObject())->blockTableRecord().isNull());
  compareWithGolden(render("table_pieces_block"), "fixture_table_pieces.png");
}

// A small table in TS1's manner (columns 2.5 wide, rows 0.36 under a title 0.45333 high, texts
// 0.18 and a title 0.25 high) whose third row's last cell holds "=A3+B3" over 2 and 3: closed,
// the table makes its block with the sum shown, "5.0000", drawn as the same cell with that text
// typed in (one reviewed picture). A3 changed to 4, the sum follows: the picture is the one of
// the text "7.0000" typed in.
TEST_F(TablePictureTest, AFormulaCellDrawsTheSumOfItsCells) {
  OdDbObjectId tableId;
  {
    OdDbTablePtr table = OdDbTable::createObject();
    table->setTableStyle(db->getCTABLESTYLE());
    table->setSize(3, 3);
    for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, 2.5);
    table->setRowHeight(0, 0.4533333333333334);
    for (OdUInt32 r = 1; r < 3; ++r) table->setRowHeight(r, 0.36);
    table->mergeCells(0, 0, 0, 2);
    table->setTextString(0, 0, u"sums");
    const char16_t* header[] = {u"a", u"b", u"a+b"};
    for (OdUInt32 c = 0; c < 3; ++c) table->setTextString(1, c, header[c]);
    table->setTextString(2, 0, u"2");
    table->setTextString(2, 1, u"3");
    OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
    record->setTableOverride(21, 0.25);  // title text height
    record->setTableOverride(22, 0.18);  // header
    record->setTableOverride(23, 0.18);  // data
    record->rebuildOverrideFlags();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(table.get());
    table->setColorIndex(7);
    table->setFormulaAt(2, 2, 0, u"=A3+B3");
    tableId = table->selfId();
  }
  // Each edit closes the table, which makes its block again from its cells.
  const auto edit = [&](const std::function<void(OdDbTable*)>& change) {
    OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(table.isNull());
    change(table.get());
  };
  const auto typeIn = [](const char16_t* text) {
    return [text](OdDbTable* table) {
      table->deleteCellContent(2, 2);
      table->setTextString(2, 2, text);
    };
  };
  EXPECT_EQ(OdDbTablePtr(tableId.openObject())->textString(2, 2), OdString(u"5.0000"));
  compareWithGolden(render("table_formula_sum"), "fixture_table_formula_sum.png");
  edit(typeIn(u"5.0000"));
  compareWithGolden(render("table_formula_sum_typed"), "fixture_table_formula_sum.png");

  edit([](OdDbTable* table) {
    table->setTextString(2, 0, u"4");
    table->setFormulaAt(2, 2, 0, u"=A3+B3");
  });
  const kx::gfx::Image followed = kx::gfx::loadImage(render("table_formula_followed"));
  edit(typeIn(u"7.0000"));
  const kx::gfx::Image typed = kx::gfx::loadImage(render("table_formula_followed_typed"));
  EXPECT_EQ(unmatchedPixels(followed, typed), 0);
  EXPECT_GT(
      unmatchedPixels(
          followed,
          kx::gfx::loadImage((fs::path(KX_GOLDEN_DIR) / "fixture_table_formula_sum.png").string())),
      0)
      << "the new sum is drawn";
}

// ---- tables without a block, one thing varied each (tests/app/data/make_table_cells_dxf.py) --

// A table of 2 x 2 cells, 16 x 8 units, measured in its picture: its frame (the outermost drawn
// pixels, its border lines) and the pixels per unit.
class TableCellPictureTest : public FixtureDrawingPictureTest {
 protected:
  void measure(const char* drawing, const char* golden) {
    const std::string output = convert(drawing);
    picture = kx::gfx::loadImage(output);
    left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (lit(x, y))
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
          bottom = std::max(bottom, y);
    ASSERT_GT(right, left) << drawing << " draws nothing";
    perUnit = (right - left) / 16.0;
    compareWithGolden(output, golden);
  }
  bool lit(int x, int y) const { return picture.pixel(x, y) != kBlack; }
  // The rows of the frame's full-width lines, top to bottom.
  std::vector<int> horizontalLines() const {
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y) {
      int count = 0;
      for (int x = left; x <= right; ++x) count += lit(x, y);
      if (count > (right - left) * 9 / 10) rows.push_back(y);
    }
    return rows;
  }
  // The box of what is drawn strictly inside the pixel box, its edges left out.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  Box inkInside(int x0, int y0, int x1, int y1) const {
    Box ink;
    for (int y = y0 + 2; y <= y1 - 2; ++y)
      for (int x = x0 + 2; x <= x1 - 2; ++x)
        if (lit(x, y))
          ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x),
          ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    return ink;
  }

  static constexpr std::uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u;
  kx::gfx::Image picture;
  int left = 0, top = 0, right = 0, bottom = 0;
  double perUnit = 1.0;
};

// The bottom right cell's red background fills its box inside the grid lines, all but its
// letter; the other cells stay black.
TEST_F(TableCellPictureTest, ARedCellBackgroundFillsTheCellsInterior) {
  measure("table_cell_background.dxf", "fixture_table_cell_background.png");
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  const auto redShare = [&](int x0, int y0, int x1, int y1) {
    int reds = 0, all = 0;
    for (int y = y0 + 2; y <= y1 - 2; ++y)
      for (int x = x0 + 2; x <= x1 - 2; ++x) reds += picture.pixel(x, y) == kRed, ++all;
    return double(reds) / all;
  };
  EXPECT_GT(redShare(midX, midY, right, bottom), 0.95);
  EXPECT_EQ(redShare(left, top, midX, midY), 0.0);
  EXPECT_EQ(redShare(midX, top, right, midY), 0.0);
  EXPECT_EQ(redShare(left, midY, midX, bottom), 0.0);
  // Not past the table's frame.
  for (int x = 0; x < picture.width(); ++x) EXPECT_NE(picture.pixel(x, bottom + 2), kRed) << x;
}

// The bottom right cell's text is drawn in its content colour, red; the other texts and the
// grid keep the table's colour.
TEST_F(TableCellPictureTest, ACellsTextTakesItsContentColour) {
  measure("table_content_colour.dxf", "fixture_table_content_colour.png");
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  const auto reds = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) count += picture.pixel(x, y) == kRed;
    return count;
  };
  EXPECT_GT(reds(midX + 2, midY + 2, right - 2, bottom - 2), 10) << "the red text";
  EXPECT_EQ(reds(left, top, right, midY), 0);
  EXPECT_EQ(reds(left, midY, midX, bottom), 0);
  EXPECT_EQ(reds(left, bottom, right, bottom), 0) << "the grid line under it";
  int lit = 0, red = 0;
  for (int y = midY + 2; y <= bottom - 2; ++y)
    for (int x = midX + 2; x <= right - 2; ++x)
      lit += this->lit(x, y), red += picture.pixel(x, y) == kRed;
  EXPECT_GT(red, lit * 9 / 10) << "all of the text";
}

// The line between the rows is two lines, a unit apart (half a unit either side of where the
// single line would be); the borders and the other lines stay single.
TEST_F(TableCellPictureTest, ADoubleGridLineIsTwoParallelLinesAtItsSpacing) {
  measure("table_double_line.dxf", "fixture_table_double_line.png");
  const std::vector<int> lines = horizontalLines();
  ASSERT_EQ(lines.size(), 4u) << "the top border, the two lines between the rows, the bottom";
  const double middle = (top + bottom) / 2.0;
  EXPECT_NEAR(lines[2] - lines[1], perUnit, 2.0);
  EXPECT_NEAR((lines[1] + lines[2]) / 2.0, middle, 1.5);
  EXPECT_EQ(lines[0], top);
  EXPECT_EQ(lines[3], bottom);
}

// The top left cell's text turned a quarter reads upwards: its box is as long down the cell as
// the word is and one line high across it, at the top of the cell, centred across it by the
// title row's top-centre alignment.
TEST_F(TableCellPictureTest, ATurnedCellTextHasItsBoxTurnedAQuarter) {
  measure("table_turned_text.dxf", "fixture_table_turned_text.png");
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  const Box ink = inkInside(left, top, midX, midY);
  ASSERT_GE(ink.right, ink.left) << "the text is drawn";
  const int across = ink.right - ink.left, down = ink.bottom - ink.top;
  EXPECT_GT(down, 2 * across) << across << " x " << down;
  EXPECT_LT(across, 1.2 * perUnit);
  EXPECT_LT(ink.top - top, 0.4 * perUnit) << "at the top of the cell";
  EXPECT_NEAR((ink.left + ink.right) / 2.0, (left + midX) / 2.0, 0.5 * perUnit);
}

// Three lines of text 1 high need more than the first row's 4 units: the row grows (the other
// row keeps its 4) and the text lies inside it, clear of both its lines.
TEST_F(TableCellPictureTest, AnOverfullCellsTextLiesInsideItsGrownRow) {
  measure("table_overfull_cell.dxf", "fixture_table_overfull_cell.png");
  const std::vector<int> lines = horizontalLines();
  ASSERT_EQ(lines.size(), 3u);
  const int first = lines[1] - lines[0], second = lines[2] - lines[1];
  EXPECT_GT(first, second + 0.3 * perUnit) << "the first row grew";
  EXPECT_NEAR(second, 4 * perUnit, 2.0) << "the second row kept its height";
  EXPECT_NEAR((right - left) / 2.0, 8 * perUnit, 1.0) << "the columns kept their widths";
  const Box ink = inkInside(left, lines[0], (left + right) / 2, lines[1]);
  ASSERT_GE(ink.bottom, ink.top) << "the text is drawn";
  EXPECT_GT(ink.top, lines[0]);
  EXPECT_LT(ink.bottom, lines[1]);
  // Three lines' worth: more than the row's first 4 units less its margins.
  EXPECT_GT(ink.bottom - ink.top, 3.5 * perUnit);
}

// TS1's table with a row inserted before its second row and its title unmerged, its block made
// again from the reshaped content, draws as the same table written by hand and laid out from its
// grid (tests/app/data/make_ts1_table_edited_dxf.py): both match one reviewed picture. The
// drawing's other entities are erased, so that the picture shows the table alone.
TEST_F(TableCellPictureTest, AnEditedCorpusTableDrawsAsTheSameTableWrittenByHand) {
  KX_SKIP_WITHOUT_CORPUS();
  const fs::path input = kxtest::corpusDrawing("2000/TS1.dwg");
  OdDbDatabasePtr db = app.converter.services.loadDrawingFile(OdString::fromUtf8(input.string()));
  ASSERT_FALSE(db.isNull());
  const OdDbObjectId tableId = db->getOdDbObjectId(0x236);
  {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForRead));
    std::vector<OdDbObjectId> others;
    for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step())
      if (it->objectId() != tableId) others.push_back(it->objectId());
    for (const OdDbObjectId& id : others)
      if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite); !entity.isNull())
        entity->setErasedState(true);
  }
  {
    OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table->insertRows(1, 0.36), 1);
    table->unmergeCells(0, 0, 0, 0);
    ASSERT_EQ(table->regenerateTableBlock(true), eOk);
  }
  const std::string edited =
      renderFixture(app.converter, db.get(), (dir.path() / "ts1_table_edited_corpus.png").string());
  db.release();
  compareWithGolden(edited, "fixture_ts1_table_edited.png", "ts1_table_edited_corpus.png");
  compareWithGolden(convert("ts1_table_edited.dxf"), "fixture_ts1_table_edited.png");
}

// Every table of the corpus (TS1's, in each of its three files), its grid made again from its
// content and its block made again from that, draws as its stored block does: no pixel without
// its colour one pixel away (the goldens' rule), at 1280 x 960 so that its texts and lines stand
// apart. The drawings' other entities are erased.
TEST_F(TableCellPictureTest, EveryCorpusTableMadeAgainFromItsContentDrawsAsItsStoredBlock) {
  KX_SKIP_WITHOUT_CORPUS();
  app.converter.setOutputFormat(2, 3, 100, 0, 0, 1, 1280, 960);
  for (const char* drawing : {"2000/TS1.dwg", "2000/TS1.dxf", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    const fs::path input = kxtest::corpusDrawing(drawing);
    OdDbDatabasePtr db = app.converter.services.loadDrawingFile(OdString::fromUtf8(input.string()));
    ASSERT_FALSE(db.isNull());
    std::vector<OdDbObjectId> tables, others;
    {
      OdDbBlockTableRecordPtr model =
          OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForRead));
      for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step())
        (OdDbTable::cast(it->entity().get()).isNull() ? others : tables).push_back(it->objectId());
    }
    ASSERT_FALSE(tables.empty());
    for (const OdDbObjectId& id : others)
      if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite); !entity.isNull())
        entity->setErasedState(true);
    const std::string name = fs::path(drawing).parent_path().string() + "_" +
                             fs::path(drawing).filename().replace_extension().string() +
                             fs::path(drawing).extension().string().substr(1);
    const std::string stored =
        renderFixture(app.converter, db.get(), (dir.path() / (name + "_stored.png")).string());
    for (const OdDbObjectId& id : tables) {
      OdDbTablePtr table = OdDbTable::cast(id.openObject(OdDb::kForWrite).get());
      OdDbTableImpl::getImpl(table.get())->editContent(table.get(), [](OdLinkedTableData&) {});
      ASSERT_EQ(table->regenerateTableBlock(true), eOk);
    }
    const std::string made =
        renderFixture(app.converter, db.get(), (dir.path() / (name + "_made.png")).string());
    db.release();
    const kx::gfx::Image before = kx::gfx::loadImage(stored);
    const kx::gfx::Image after = kx::gfx::loadImage(made);
    ASSERT_EQ(after.width(), before.width());
    int lit = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) lit += before.pixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 1000) << "the table is drawn";
    EXPECT_EQ(unmatchedPixels(after, before), 0) << stored << " against " << made;
  }
}

class ProjectionPictureTest : public LinetypePictureTest {
 protected:
  void addScene() {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    const OdGePoint3d c[8] = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                              {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    const int sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int f = 0; f < 6; ++f) {
      OdDbFacePtr face = OdDbFace::createObject();
      for (int k = 0; k < 4; ++k) face->setVertexAt(k, c[sides[f][k]]);
      model->appendOdDbEntity(face.get());
      face->setColorIndex(OdInt16(f + 1));
    }
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(OdGePoint3d(-8, 5, 0));
    circle->setRadiusValue(5);
    model->appendOdDbEntity(circle.get());
    circle->setColorIndex(7);
    OdDbPolylinePtr wide = OdDbPolyline::createObject();
    const OdGePoint2d run[3] = {{0, -6}, {10, -6}, {20, 4}};
    for (unsigned i = 0; i < 3; ++i) wide->insertVertex(i, run[i]);
    wide->setConstantWidth(1.5);
    model->appendOdDbEntity(wide.get());
    wide->setColorIndex(2);
    OdDbLinePtr behind = OdDbLine::createObject();  // on the ground behind the cube
    behind->setStartPointValue(OdGePoint3d(-5, 15, 0));
    behind->setEndPointValue(OdGePoint3d(25, 15, 0));
    model->appendOdDbEntity(behind.get());
    behind->setColorIndex(4);
  }
  // Changes the model's active view record (the "*Active" record, open for write).
  template <class Change>
  void changeActiveView(Change&& change) {
    OdDbViewportTablePtr table =
        OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForRead));
    for (const OdDbObjectId& id : table->recordIds(true)) {
      OdDbViewportTableRecordPtr record =
          OdDbViewportTableRecordPtr(id.openObject(OdDb::kForWrite));
      if (record.isNull() || record->getName().iCompare(u"*Active") != 0) continue;
      change(*record);
    }
  }
  // The model's active view looks at the cube from `direction`.
  void setActiveView(const OdGeVector3d& direction, bool perspective, int renderMode) {
    changeActiveView([&](OdDbViewportTableRecord& record) {
      record.setTarget(OdGePoint3d(5, 5, 5));
      record.setViewDirection(direction);
      auto* impl = static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(&record));
      impl->m_viewMode = OdUInt8(perspective ? (impl->m_viewMode | 1) : (impl->m_viewMode & ~1));
      impl->m_lensLength = 35.0;
      impl->m_renderMode = OdUInt8(renderMode);
    });
  }
  // Front and back clipping of the model's active view, at distances from the target along
  // the view direction.
  void setActiveViewClipping(bool front, double frontDistance, bool back, double backDistance) {
    changeActiveView([&](OdDbViewportTableRecord& record) {
      record.setFrontClipEnabled(front);
      record.setFrontClipAtEye(false);
      record.setFrontClipDistance(frontDistance);
      record.setBackClipEnabled(back);
      record.setBackClipDistance(backDistance);
    });
  }
};

// In perspective the cube's far edges shrink toward the horizon, the circle becomes an egg and
// the wide polyline narrows with distance: curves and widths reach the projection tessellated.
TEST_F(ProjectionPictureTest, PerspectiveViewShrinksWhatLiesFarther) {
  addScene();
  setActiveView(OdGeVector3d(30, -40, 25), true, 0);
  compareWithGolden(render("perspective"), "fixture_perspective.png");
}

// A perspective view that clips at the back cuts what crosses its back plane (at -7 from the
// target, as the parallel case below): the cube's far corner, most of the circle and the left
// part of the line behind the cube are gone, the rest shrinks toward the horizon as above.
TEST_F(ProjectionPictureTest, PerspectiveViewCutsGeometryAtItsBackPlane) {
  addScene();
  setActiveView(OdGeVector3d(30, -40, 25), true, 0);
  setActiveViewClipping(false, 0.0, true, -7.0);
  compareWithGolden(render("perspective_back_clip"), "fixture_perspective_back_clip.png");
}

// Hidden-line mode draws only the edges no face hides: the cube's three back edges and the
// part of the line behind the cube are gone.
TEST_F(ProjectionPictureTest, HiddenLineViewDropsWhatFacesHide) {
  addScene();
  setActiveView(OdGeVector3d(30, -40, 25), false, 2);
  compareWithGolden(render("hidden_lines"), "fixture_hidden_lines.png");
}

// A parallel view that clips in front or at the back cuts what crosses the plane, not only
// what lies wholly past it. The view direction is (30, -40, 25) from the cube's centre; in eye
// units the cube spans -8.5 to 8.5, the wide polyline 3.0 to 8.3, the circle -13.7 to -4.7, the
// line behind the cube -14.8 to 1.3 and a filled square on the ground in front of the circle
// -1.0 to 7.6. The front plane at 5 cuts the cube's near corner, the polyline in its first leg
// and the filled square's near corner; the back plane at -7 cuts the cube's far corner, most of
// the circle and the line's left part.
TEST_F(ProjectionPictureTest, ParallelViewCutsGeometryAtItsFrontAndBackPlanes) {
  struct Case {
    const char* name;
    bool front;
    bool back;
  };
  addScene();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  OdDbHatchPtr fill = OdDbHatch::createObject();
  OdDbHatchImpl* impl = fill->hatchImpl();
  OdDbHatchLoop square;
  square.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
  square.vertices = {{-10, -14}, {-2, -14}, {-2, -8}, {-10, -8}};
  impl->m_loops = {square};
  impl->m_solidFill = 1;
  impl->m_patternType = 1;
  impl->m_patternName = OdString(u"SOLID");
  model->appendOdDbEntity(fill.get());
  fill->setColorIndex(30);
  fill.release();
  model.release();
  setActiveView(OdGeVector3d(30, -40, 25), false, 0);
  for (const Case& c : {Case{"front_clip", true, false}, Case{"back_clip", false, true}}) {
    SCOPED_TRACE(c.name);
    setActiveViewClipping(c.front, 5.0, c.back, -7.0);
    compareWithGolden(render(c.name), std::string("fixture_") + c.name + ".png");
  }
}

// A drawing's solids seen in a hidden-line view: the faces are shells, so the edges behind them
// are hidden. The drawing is read in place and cut down to its solids (`keep`).
class SolidHiddenLinePictureTest : public ProjectionPictureTest {
 protected:
  void loadSolids(const std::string& relative, const char* keep) {
    db = converter().services.loadDrawingFile(
        OdString::fromUtf8(kxtest::corpusDrawing(relative).string()));
    ASSERT_FALSE(db.isNull());
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForRead));
    for (auto it = model->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr entity = it->objectId().openReferencedOrThrow(OdDb::kForWrite);
      if (entity->isA()->name() != OdString::fromUtf8(keep)) entity->setErasedState(true);
    }
  }
  // The active view looks at `target` from `direction` in the render mode given.
  void lookAt(const OdGePoint3d& target, const OdGeVector3d& direction, int renderMode) {
    setActiveView(direction, false, renderMode);
    OdDbViewportTablePtr table =
        OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForRead));
    for (const OdDbObjectId& id : table->recordIds(true)) {
      OdDbViewportTableRecordPtr record =
          OdDbViewportTableRecordPtr(id.openObject(OdDb::kForWrite));
      if (!record.isNull() && record->getName().iCompare(u"*Active") == 0)
        record->setTarget(target);
    }
  }
};

// TS1's box from above, in front and to the right: its three back edges are hidden by its
// faces (in the wireframe view they are drawn).
TEST_F(SolidHiddenLinePictureTest, APlanarSolidHidesItsBackEdges) {
  KX_SKIP_WITHOUT_CORPUS();
  loadSolids("2000/TS1.dxf", "AcDb3dSolid");
  lookAt(OdGePoint3d(27.8, 26.6, 0.7), OdGeVector3d(1, -1.5, 1.2), 2);
  compareWithGolden(render("solid_hidden_lines"), "fixture_solid_hidden_lines.png");
}

// ATMOS's boiler of 58 solids, cylinders, cones and tori among its planes, from above, in front
// and to the right: its curved faces are shells too, so what lies behind them is hidden.
TEST_F(SolidHiddenLinePictureTest, CurvedSolidsHideWhatLiesBehindThem) {
  KX_SKIP_WITHOUT_CORPUS();
  loadSolids("2007/ATMOS-DC22S.dwg", "AcDb3dSolid");
  const OdGePoint3d centre = db->getEXTMIN() + (db->getEXTMAX() - db->getEXTMIN()) / 2.0;
  lookAt(centre, OdGeVector3d(1, -1.5, 1.2), 2);
  compareWithGolden(render("atmos_hidden_lines"), "fixture_atmos_hidden_lines.png");
}

// ---- curved solids in hidden-line views: facets, or outlines under DISPSILH ----

struct CurvedSolid {
  const char* name;
  void (*build)(ACIS::File& file);
};

const CurvedSolid kCurvedSolids[] = {
    {"cylinder", [](ACIS::File& f) { f.buildFrustum(16, 5, 5, 5); }},
    {"cone", [](ACIS::File& f) { f.buildFrustum(16, 6, 6, 0); }},
    {"sphere", [](ACIS::File& f) { f.buildSphere(8); }},
    {"torus", [](ACIS::File& f) { f.buildTorus(8, 2.5); }},
};

// A drawing made here: one primitive solid about the origin, read from its SAT text as a DXF
// file's groups give it, under the DISPSILH given, seen from the front right above in a
// hidden-line view.
class SilhouettePictureTest : public SolidHiddenLinePictureTest {
 protected:
  std::string draw(const CurvedSolid& solid, bool dispsilh) {
    db = converter().services.newDatabase(true, 1);
    EXPECT_EQ(kxSetHeaderVariable(db.get(), u"$DISPSILH", 70, OdInt64(dispsilh)), eOk);
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, db.get());
    dxf->wrSubclassMarker(u"AcDbEntity");
    dxf->wrString(8, u"0");
    dxf->wrSubclassMarker(u"AcDbModelerGeometry");
    dxf->wrInt16(70, 1);
    for (const std::string& line : kxtest::satDxfLines(kxtest::satOf(solid.build)))
      dxf->wrString(1, OdString::fromUtf8(line));
    dxf->rewind();
    OdDb3dSolidPtr entity = OdDb3dSolid::createObject();
    EXPECT_EQ(entity->readDxfFields(dxf.get()), eOk);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(entity.get());
    entity->setColorIndex(7);
    entity.release();
    model.release();
    lookAt(OdGePoint3d(0, 0, 0), OdGeVector3d(1, -1.5, 1.2), 2);
    return render((std::string(solid.name) + (dispsilh ? "_dispsilh1" : "_dispsilh0")).c_str());
  }
};

int litPixels(const std::string& picture) {
  const kx::gfx::Image image = kx::gfx::loadImage(picture);
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return lit;
}

// With DISPSILH 1 a curved face shows its outline: the edges where it turns from facing the
// viewer to facing away, and its boundary edges; the facets it is drawn with stay hidden. With
// DISPSILH 0 the facets' sides are drawn as before.
TEST_F(SilhouettePictureTest, DispsilhOutlinesCurvedFacesInsteadOfTheirFacets) {
  for (const CurvedSolid& solid : kCurvedSolids) {
    SCOPED_TRACE(solid.name);
    const std::string facets = draw(solid, false);
    compareWithGolden(facets, std::string("fixture_silhouette_") + solid.name + "_dispsilh0.png");
    const std::string outline = draw(solid, true);
    compareWithGolden(outline, std::string("fixture_silhouette_") + solid.name + "_dispsilh1.png");
    const int outlined = litPixels(outline), faceted = litPixels(facets);
    EXPECT_GT(outlined, 0);
    EXPECT_LT(outlined, faceted / 2) << "the facets' sides are not drawn";
  }
}

// A DWF sheet: the corpus underlay is a model-space plot whose W2D stream carries the drawing
// as one embedded picture inside a frame. Reviewed against the package's own thumbnail: the
// arch with its hangers, the deck below it, the blue detail at the left end, and the thin frame
// around the picture: the viewport's one polyline, whose relative coordinates start from where
// the stream's drawing left them, not from the viewport's contour given before it.
class DwfSheetPictureTest : public CorpusConversionTest<::testing::Test> {};

TEST_F(DwfSheetPictureTest, UnderlaySheetShowsItsEmbeddedPicture) {
  const fs::path input = kxtest::corpusFile("dwf/underlay.dwf");
  ASSERT_TRUE(fs::exists(input)) << input;
  std::string output = (dir.path() / "underlay").string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  compareWithGolden(output, "dwf_underlay.png");
}

// Packages the test writes: a DWF 6 package whose model section holds a W3D shell (a red
// square with a triangular hole, in the stream's Y-up XZ plane, so the drawing shows it from
// above), and a DWFx package whose one page holds a blue filled rectangle inside a black frame.
TEST_F(DwfSheetPictureTest, ModelShellAndDwfxPageConvert) {
  W3dFixture model;
  model.open("model").colour(1, 1.0f, 0.0f, 0.0f);
  model.shell(
      {{0, 0, 0}, {40, 0, 0}, {40, 0, -40}, {0, 0, -40}, {10, 0, -10}, {30, 0, -10}, {20, 0, -30}},
      {4, 0, 1, 2, 3, -3, 4, 5, 6});
  model.close().end();
  ZipFixture dwf;
  dwf.add("manifest.xml",
          "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\"><dwf:Sections>"
          "<dwf:Section type=\"com.autodesk.dwf.eModel\" name=\"m\" title=\"Model\"><dwf:Toc>"
          "<dwf:Resource role=\"3d streaming graphics\" mime=\"application/x-w3d\" "
          "href=\"m\\model.w3d\"/>"
          "</dwf:Toc></dwf:Section></dwf:Sections></dwf:Manifest>");
  dwf.add("m\\model.w3d", model.text(), true);
  ZipFixture dwfx("");
  dwfx.add(
      "_rels/.rels",
      "<Relationships><Relationship Id=\"R\" Target=\"/Seq.fdseq\" "
      "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\"/></Relationships>");
  dwfx.add(
      "Seq.fdseq",
      "<FixedDocumentSequence><DocumentReference Source=\"Doc.fdoc\"/></FixedDocumentSequence>");
  dwfx.add("Doc.fdoc", "<FixedDocument><PageContent Source=\"Plan.fpage\"/></FixedDocument>");
  dwfx.add(
      "Plan.fpage",
      "<FixedPage Width=\"384\" Height=\"288\"><Path Data=\"M 10,10 L 374,10 L 374,278 L 10,278 "
      "Z\" "
      "Stroke=\"#FFFFFFFF\" StrokeThickness=\"1\"/><Path Data=\"M 100,100 H 284 V 188 H 100 Z\" "
      "Fill=\"#FF0000FF\"/></FixedPage>");
  const struct {
    const char* file;
    const ZipFixture& zip;
    std::uint32_t colour;
    int atLeast;  // the shell's outline (its triangulation's own sides stay hidden), the fill
  } cases[] = {{"model.dwf", dwf, 0xFFFF0000u, 1000}, {"plan.dwfx", dwfx, 0xFF0000FFu, 2000}};
  for (const auto& c : cases) {
    const fs::path input = dir.path() / c.file;
    const std::vector<std::uint8_t> bytes = c.zip.bytes();
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::string output = (dir.path() / fs::path(c.file).stem()).string();
    ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
    const kx::gfx::Image picture = kx::gfx::loadImage(output);
    const int found =
        static_cast<int>(std::count(picture.pixels().begin(), picture.pixels().end(), c.colour));
    EXPECT_GT(found, c.atLeast) << c.file;
    EXPECT_LT(found, 320 * 240 / 2) << c.file;  // the hole, the frame and the margin stay clear
    compareWithGolden(output, std::string("fixture_") + fs::path(c.file).stem().string() + ".png");
  }
}

// A DWF 6 package whose sheet embeds the font its text names: the test's own face draws each
// capital as a filled square, so the text "AB" shows as one solid bar on the sheet, beside the
// sheet's diagonal line (a substitute font would draw two thin letters there).
TEST_F(DwfSheetPictureTest, AnEmbeddedFontDrawsTheTextThatNamesIt) {
  const std::vector<std::uint8_t> bytes =
      packageWithEmbeddedFonts({blockTrueTypeFont("Kestrix Block Face")});
  const fs::path input = dir.path() / "fonts.dwf";
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::string output = (dir.path() / "fonts").string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  compareWithGolden(output, "fixture_dwf_embedded_font.png");
}

// A W2D stream of every family in its own colour, in millimetres (the units transform), on a
// 200 x 150 grid: a red line and a dashed red line above it, a green zig-zag polyline, a blue
// circle, a yellow quarter arc, a cyan ellipse, a magenta hatched triangle, a white filled
// circle, a contour set and a triangle strip in grey, a Gouraud triangle, the text "W2D" and an
// ASCII polyline.
TEST_F(DwfSheetPictureTest, W2dStreamOfEveryFamilyConverts) {
  using TD_DWF_IMPORT::W2dPoint;
  W2dFixture w;
  w.raw("(Units 'Millimeters' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1)))(Layer 1 'Sheet')");
  const auto colour = [&](std::uint32_t bgra) { w.op(TD_DWF_IMPORT::kW2dSetColorRgba).u32(bgra); };
  colour(0xFFFF0000);
  w.op(TD_DWF_IMPORT::kW2dLine16).point({0, 0}, false).point({200, 0}, false);
  w.raw("(LineStyle (PatternScale 8))(LinePattern Dashed)");
  w.op(TD_DWF_IMPORT::kW2dLine16).point({0, 10}, false).point({200, 10}, false);
  w.raw("(LinePattern Solid)");
  colour(0xFF00FF00);
  w.points(TD_DWF_IMPORT::kW2dPolyline32, {{0, 30}, {20, 50}, {40, 30}, {60, 50}}, true);
  colour(0xFF0000FF);
  w.op(TD_DWF_IMPORT::kW2dCircle16).point({100, 40}, false).u16(15);
  colour(0xFFFFFF00);
  w.op(TD_DWF_IMPORT::kW2dEllipse32)
      .point({160, 40}, true)
      .u32(15)
      .u32(15)
      .u16(0)
      .u16(16384)
      .u16(0);
  colour(0xFF00FFFF);
  w.op(TD_DWF_IMPORT::kW2dEllipse32).point({30, 90}, true).u32(25).u32(10).u16(0).u16(0).u16(0);
  colour(0xFFFF00FF);
  w.raw("(FillPattern Slant_Left)").op(TD_DWF_IMPORT::kW2dFillOn);
  w.points(TD_DWF_IMPORT::kW2dPolygon16, {{70, 70}, {110, 70}, {90, 110}}, false);
  w.raw("(FillPattern Solid)");
  colour(0xFFFFFFFF);
  w.op(TD_DWF_IMPORT::kW2dCircle16).point({150, 90}, false).u16(12);
  colour(0xFF808080);
  w.op(TD_DWF_IMPORT::kW2dContourSet16).count(1).count(4);
  for (W2dPoint p : {W2dPoint{0, 120}, {30, 120}, {30, 145}, {0, 145}}) w.point(p, false);
  w.points(TD_DWF_IMPORT::kW2dPolytriangle16, {{40, 120}, {60, 120}, {40, 145}, {60, 145}}, false);
  w.op(TD_DWF_IMPORT::kW2dGouraudPolytriangle16).count(3);
  w.point({70, 120}, false).u32(0xFFFF0000).point({100, 120}, false).u32(0xFF0000FF);
  w.point({85, 145}, false).u32(0xFF00FF00);
  w.op(TD_DWF_IMPORT::kW2dFillOff);
  colour(0xFFFFFFFF);
  w.raw("(Font 'Arial' (Height 15))(Text 120,125 'W2D')");
  w.raw("(Polyline 3 170,120 200,120 200,150)");
  const fs::path input = dir.path() / "families.w2d";
  std::ofstream(input, std::ios::binary) << w.end().text();
  std::string output = (dir.path() / "families").string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  compareWithGolden(output, "fixture_w2d_families.png");
}

// The DXF form of the corpus drawing of PDF underlays gives the picture of its DWG form.
TEST_F(DwfSheetPictureTest, UnderlaysOfTheDxfFormMatchTheDwgForm) {
  const fs::path input = kxtest::corpusDrawing("2004/Underlay.dxf");
  ASSERT_TRUE(fs::exists(input)) << input;
  std::string output = (dir.path() / "Underlay").string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  if (renewing()) GTEST_SKIP() << "the DWG form renews the golden";
  compareWithGolden(output, "2004_Underlay.png", "2004_Underlay_dxf.png");
}

// Test names take letters, digits and underscores only ("2007_ATMOS_DC22S").
std::string testName(const ::testing::TestParamInfo<Golden>& info) {
  std::string name = info.param.name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(CorpusDrawings, GoldenPictureTest, ::testing::ValuesIn(allGoldens()),
                         testName);

// Solids converted from meshes: polyhedral spheres written by ezdxf, each one 3DSOLID of planar
// faces in a hidden-line view (tests/app/data/write_polyhedral_spheres.py). The faces of every
// sphere are shells, so its back half is hidden whatever its count of faces. ezdxf takes a
// minute to write the largest: the drawings are kept in the build tree and written again
// when the script is newer.
class PolyhedralSpherePictureTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kGoldenWidth, kGoldenHeight);
  }
  // The drawing of the sphere of `faces` faces, written unless a current one is kept.
  static fs::path sphereDrawing(int faces, std::string& why) {
    const fs::path script = fs::path(KX_TEST_DATA_DIR) / "write_polyhedral_spheres.py";
    const fs::path folder = fs::path(KX_WRITTEN_FIXTURES_DIR) / "polyhedral-spheres";
    const fs::path drawing = folder / ("sphere_" + std::to_string(faces) + ".dxf");
    std::error_code error;
    if (fs::exists(drawing, error) &&
        fs::last_write_time(drawing, error) >= fs::last_write_time(script, error) && !error)
      return drawing;
    // Written aside and moved in whole, so that a run stopped half-way keeps no part of one.
    const fs::path aside = folder / ("writing-" + std::to_string(::getpid()));
    fs::create_directories(aside, error);
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + aside.string() +
                                "' " + std::to_string(faces) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77 || code == 127) why = "no /usr/bin/python3 with ezdxf";
    if (code == 0) fs::rename(aside / drawing.filename(), drawing, error);
    fs::remove_all(aside, error);
    if (code == 0 && error) why = "the sphere could not be kept: " + error.message();
    if (code != 0 && why.empty()) why = "the script failed with " + std::to_string(code);
    return why.empty() ? drawing : fs::path();
  }
};

// Seen from the front right above: the upper pole and the faces around it, the faces on the
// far side and the lower pole hidden; the drawing's line names nothing left out ("solid faces
// not shaded" would mean the faces went to edges and isolines, the back half showing through).
TEST_F(PolyhedralSpherePictureTest, EverySphereHidesItsBackHalf) {
  for (const int faces : {128, 288, 1152, 2380}) {
    SCOPED_TRACE(faces);
    std::string why;
    const fs::path drawing = sphereDrawing(faces, why);
    if (why.starts_with("no /usr/bin/python3")) GTEST_SKIP() << why;
    ASSERT_TRUE(why.empty()) << why;
    const std::string name = "polyhedral_sphere_" + std::to_string(faces);
    std::string output = (dir.path() / name).string();
    ASSERT_TRUE(converter().convertFile(drawing.string(), output)) << converter().failureReason();
    EXPECT_EQ(converter().notDrawn(), "");
    compareWithGolden(output, "fixture_" + name + ".png");
  }
}

// W2D text through the program, in millimetres (100 logical units to the millimetre): a red
// baseline at y = 20 and a red line 30 mm above it give the picture's scale. "Hg" in Arial of
// W2D height 10 mm stands on the baseline from x = 5: its capital is the W2D height divided by
// the ratio of the font's em (full height less internal leading) to its ascent, drawn as the
// font draws a capital at that text height, and the "g" hangs below the baseline. "HH" with
// flag 0x2000 and bounds from x = 90 to 120 fills its bounds from side to side.
class W2dTextPictureTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, 1000, 600);
  }
};

// The rows (top, bottom) of white ink in columns [x0, x1), or (-1, -1).
std::pair<int, int> w2dTextInkRows(const kx::gfx::Image& picture, int x0, int x1) {
  int top = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, picture.width()); ++x)
      if (picture.pixel(x, y) == 0xFFFFFFFFu) {
        if (top < 0) top = y;
        bottom = y;
      }
  return {top, bottom};
}

// The columns (left, right) of white ink in rows [y0, y1), or (-1, -1).
std::pair<int, int> w2dTextInkColumns(const kx::gfx::Image& picture, int y0, int y1, int x0) {
  int left = -1, right = -1;
  for (int x = x0; x < picture.width(); ++x)
    for (int y = std::max(y0, 0); y < std::min(y1, picture.height()); ++y)
      if (picture.pixel(x, y) == 0xFFFFFFFFu) {
        if (left < 0) left = x;
        right = x;
      }
  return {left, right};
}

TEST_F(W2dTextPictureTest, TextStandsOnItsBaselineAtTheFontsHeightAndFillsItsBounds) {
  const fs::path input = dir.path() / "text.w2d";
  std::ofstream(input, std::ios::binary)
      << "(W2D V06.00)(Units 'Millimeters' ((100 0 0 0)(0 100 0 0)(0 0 1 0)(0 0 0 1)))"
         "C 255,0,0,255 L 0,2000 16000,2000 L 0,5000 16000,5000 C 255,255,255,255 "
         "(Font 'Arial' (Height 1000))(Text 500,2000 'Hg')"
         "(Font 'Arial' (Height 1000) (Flags 8192))"
         "(Text 9000,2000 'HH' (Bounds 9000,2000 12000,2000 12000,3000 9000,3000))(EndOfDWF)";
  std::string output = (dir.path() / "text").string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  const kx::gfx::Image picture = kx::gfx::loadImage(output);

  // The red lines: their rows and ends give logical units to pixels.
  int baseline = -1, upper = -1, left = picture.width(), right = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == 0xFFFF0000u) {
        if (upper < 0) upper = y;
        baseline = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GT(baseline - upper, 100);
  const double pixelsPerUnit = (baseline - upper) / 3000.0;
  const auto column = [&](double x) {
    return left + static_cast<int>(std::lround(x * pixelsPerUnit));
  };

  // What the font gives: em over the height of its capitals (a text's height), and the top of
  // "H" at text height 1. The W2D height is the em of the glyphs drawn.
  OdGiTextStyle style;
  style.assignTypeface(u"Arial", false, false, 1, 0);
  style.setTextSize(1.0);
  OdDbDatabasePtr db = converter().services.newDatabase(true, 1);
  odGiTextServicesOrFail().loadStyleFonts(style, db.get());
  const auto* font = dynamic_cast<const OdFont*>(style.font().get());
  ASSERT_NE(font, nullptr);
  const double ratio = (font->getHeight() - font->getLeading()) / font->getAbove();
  EXPECT_GT(ratio, 1.0);
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  OdGePoint3d low, high;
  context.textExtentsBox(style, u"H", 1, 0, low, high);
  context.bindDatabase(nullptr, false);
  const double capital = 1000.0 * pixelsPerUnit / ratio * high.y;

  const auto [capTop, capBottom] = w2dTextInkRows(picture, column(500), column(1000));
  ASSERT_GE(capTop, 0);
  EXPECT_NEAR(baseline - capTop, capital, 1.0);
  EXPECT_NEAR(capBottom, baseline, 1.0);  // on the baseline, not above it
  const auto [gTop, gBottom] = w2dTextInkRows(picture, column(1200), column(1700));
  EXPECT_GT(gBottom, baseline + capital / 5);  // the descender

  // The fitted text: its cell from the bounds' left side to their right side (the ink inside by
  // the side bearings of "H"), on their bottom edge.
  const auto [fitLeft, fitRight] = w2dTextInkColumns(picture, upper, baseline + 1, column(8000));
  const int bearings = (column(12000) - column(9000)) / 10;
  EXPECT_GE(fitLeft, column(9000));
  EXPECT_LE(fitLeft, column(9000) + bearings);
  EXPECT_LE(fitRight, column(12000));
  EXPECT_GE(fitRight, column(12000) - bearings);
  const auto [fitTop, fitBottom] = w2dTextInkRows(picture, column(9000), column(12000));
  EXPECT_NEAR(fitBottom, baseline, 1.0);
  EXPECT_LT(fitTop, baseline - capital * 0.8);
  compareWithGolden(output, "fixture_w2d_text.png");
}

}  // namespace

// ---- corpus solids drawn as isolines at an ISOLINES their drawing keeps no wires for ----

// The drawing's context with another ISOLINES than the drawing's header holds.
class IsolineContext : public OdGiContextForDbDatabase {
 public:
  OdUInt32 isolineCount() const override { return isolines; }
  OdUInt32 isolines = 4;
};

class SolidIsolinePictureTest : public CorpusConversionTest<::testing::Test> {
 protected:
  // The corpus drawing drawn as a conversion draws it, at another ISOLINES.
  std::string renderWithIsolines(const std::string& relative, OdUInt32 isolines,
                                 const std::string& name) {
    const fs::path input = kxtest::corpusDrawing(relative);
    OdDbDatabasePtr db = converter().services.loadDrawingFile(OdString::fromUtf8(input.string()));
    std::string output = (dir.path() / name).string();
    OutputSurface surface = converter().makeOutputSurface();
    OdStaticRxObject<IsolineContext> context;
    context.isolines = isolines;
    context.bindDatabase(db.get(), true);
    converter().renderDrawing(db.get(), context);
    context.bindDatabase(nullptr, false);
    converter().savePicture(surface, output);
    return output;
  }
};

// A cone's face is ruled: its isolines are rulings from the apex (radial lines in plan) and
// no circles, as many as ISOLINES says.
TEST_F(SolidIsolinePictureTest, ConeDrawsAsManyRulingsAsIsolinesAndNoCircles) {
  compareWithGolden(renderWithIsolines("2000/Cone.dwg", 12, "cone_12.png"),
                    "fixture_cone_isolines_12.png");
}

TEST_F(SolidIsolinePictureTest, AtmosDrawsTheIsolinesOfItsCurvedFaces) {
  compareWithGolden(renderWithIsolines("2007/ATMOS-DC22S.dwg", 12, "atmos_12.png"),
                    "fixture_atmos_isolines_12.png");
}
