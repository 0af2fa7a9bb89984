// Dimensions read without their block get one built by the recompute module: the kinds of
// entities each variable asks for, the measurement stored, and bad input that builds nothing
// rather than crashing.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "dimrecompute/OdDimRecomputeModule.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdRxModule.h"

namespace {

// A rotated (or aligned) dimension record of an R2000 DXF file, without group 2, with the
// given "DSTYLE" overrides (code, value as text, 1070 or 1040).
struct Override {
  int code;
  int kind;
  std::string value;
};

// The "DSTYLE" overrides of a dimension record, as extended data.
std::string dstyleOverrides(const std::vector<Override>& overrides) {
  if (overrides.empty()) return "";
  std::string r = "1001\nACAD\n1000\nDSTYLE\n1002\n{\n";
  for (const Override& o : overrides)
    r += "1070\n" + std::to_string(o.code) + "\n" + std::to_string(o.kind) + "\n" + o.value + "\n";
  return r + "1002\n}\n";
}

std::string dxfPoint(int code, const OdGePoint3d& p) {
  return std::to_string(code) + "\n" + std::to_string(p.x) + "\n" + std::to_string(code + 10) +
         "\n" + std::to_string(p.y) + "\n" + std::to_string(code + 20) + "\n0\n";
}

// A three-point angular or an arc length dimension about the origin from (r, 0) to the point
// at r and `sweep` degrees, its arc through `arcPoint`; a text position makes the text the
// user's.
std::string arcRecord(bool arcLength, double r, const OdGePoint3d& arcPoint,
                      const std::vector<Override>& overrides = {},
                      const OdGePoint3d* userText = nullptr, double sweep = 90.0) {
  std::string rec = std::string("0\n") + (arcLength ? "ARC_DIMENSION" : "DIMENSION") +
                    "\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n" + dxfPoint(10, arcPoint);
  if (userText) rec += dxfPoint(11, *userText);
  rec += std::string("70\n") + (userText ? "133" : "5") + "\n";  // 128: the user's text place
  rec += "3\nStandard\n";
  rec += arcLength ? "100\nAcDbArcDimension\n" : "100\nAcDb3PointAngularDimension\n";
  const double end = sweep * OdaPI / 180.0;
  rec += dxfPoint(13, OdGePoint3d(r, 0, 0)) +
         dxfPoint(14, OdGePoint3d(r * std::cos(end), r * std::sin(end), 0)) +
         dxfPoint(15, OdGePoint3d(0, 0, 0));
  if (arcLength) rec += "70\n0\n40\n0\n41\n0\n71\n0\n";
  return rec + dstyleOverrides(overrides);
}

std::string linearRecord(double x1, double y1, double x2, double y2, double lineY, bool aligned,
                         const std::vector<Override>& overrides = {},
                         const std::string& text = "") {
  std::string r = "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n";
  r += "10\n" + std::to_string(x2) + "\n20\n" + std::to_string(lineY) + "\n30\n0\n";
  r += "11\n" + std::to_string(x2) + "\n21\n" + std::to_string(lineY) + "\n31\n0\n";
  r += std::string("70\n") + (aligned ? "1" : "0") + "\n3\nStandard\n";
  if (!text.empty()) r += "1\n" + text + "\n";
  r += "100\nAcDbAlignedDimension\n";
  r += "13\n" + std::to_string(x1) + "\n23\n" + std::to_string(y1) + "\n33\n0\n";
  r += "14\n" + std::to_string(x2) + "\n24\n" + std::to_string(y2) + "\n34\n0\n";
  if (!aligned) r += "50\n0\n100\nAcDbRotatedDimension\n";
  return r + dstyleOverrides(overrides);
}

// A radius (or diameter) dimension from `definition` (the centre; the far end of a diameter)
// to `chord`, with a leader length, a text override and, when given, the user's text place.
std::string radialRecord(bool diameter, const OdGePoint3d& definition, const OdGePoint3d& chord,
                         double leaderLength, const std::vector<Override>& overrides = {},
                         const std::string& text = "", const OdGePoint3d* userText = nullptr) {
  std::string r = "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n" +
                  dxfPoint(10, definition);
  if (userText) r += dxfPoint(11, *userText);
  const int kind = diameter ? 3 : 4;
  r += "70\n" + std::to_string(userText ? kind | 128 : kind) + "\n3\nStandard\n";
  if (!text.empty()) r += "1\n" + text + "\n";
  r += diameter ? "100\nAcDbDiametricDimension\n" : "100\nAcDbRadialDimension\n";
  r += dxfPoint(15, chord) + "40\n" + std::to_string(leaderLength) + "\n";
  return r + dstyleOverrides(overrides);
}

std::string drawingOf(const std::string& entities, const std::string& header = "",
                      const std::string& tables = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n" + header + "0\nENDSEC\n" + tables +
         "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

class Rebuild : public testing::Test {
 protected:
  void SetUp() override {
    module = odLoadModuleWithEntry(u"RecomputeDimBlock",
                                   &OdRxStaticModule<OdRecomputeDimBlockModule>::create);
    ASSERT_FALSE(module.isNull());
  }
  void TearDown() override {
    module = nullptr;
    odrxUnloadModule(u"RecomputeDimBlock");
  }

  // The model space dimensions of a drawing read from DXF text.
  std::vector<OdDbObjectId> readDimensions(const std::string& entities,
                                           const std::string& header = "",
                                           const std::string& tables = "") {
    read = kxdump::readBytes(kernel, drawingOf(entities, header, tables));
    std::vector<OdDbObjectId> ids;
    if (!read.db) return ids;
    OdDbObjectPtr space = read.db->idOfModelSpaceBlock().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(space.get()).get();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbDimension::cast(it->entity(OdDb::kForRead, false).get()))
        ids.push_back(it->objectId());
    return ids;
  }

  // The kinds of entity in the dimension's block, by count ("line" 4, "solid" 2, ...).
  static std::map<std::string, int> blockKinds(const OdDbObjectId& id) {
    std::map<std::string, int> kinds;
    OdDbObjectPtr object = id.openObject();
    OdDbObjectPtr blockObject = OdDbDimension::cast(object.get())->findDimBlock();
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
    if (!block) return kinds;
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      ++kinds[it->entity(OdDb::kForRead, false)->isA()->name().toUtf8()];
    return kinds;
  }

  static void expectLinesSolidsTexts(const OdDbObjectId& id, int lines, int solids, int texts) {
    const std::map<std::string, int> kinds = blockKinds(id);
    const auto count = [&](const char* kind) { return kinds.count(kind) ? kinds.at(kind) : 0; };
    EXPECT_EQ(count("AcDbLine"), lines);
    EXPECT_EQ(count("AcDbSolid"), solids);
    EXPECT_EQ(count("AcDbMText"), texts);
  }

  kxdump::Kernel kernel;
  OdRxModulePtr module;
  kxdump::ReadResult read;
};

TEST_F(Rebuild, ALinearDimensionGetsItsBlockAndMeasurement) {
  const std::vector<OdDbObjectId> ids =
      readDimensions(linearRecord(0, 0, 3, 4, 10, false) + linearRecord(0, 0, 3, 4, 10, true));
  ASSERT_EQ(ids.size(), 2u);
  const double measured[2] = {3.0,
                              5.0};  // rotated at 0 degrees: the X distance; aligned: the length
  for (int i = 0; i < 2; ++i) {
    OdDbObjectPtr object = ids[i].openObject();
    const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
    ASSERT_FALSE(dimension->findDimBlock().isNull());
    EXPECT_NEAR(OdDbDimensionImpl::getImpl(dimension)->m_measurement, measured[i], 1e-12);
    const std::map<std::string, int> kinds = blockKinds(ids[i]);
    EXPECT_EQ(kinds.at("AcDbPoint"), 3);
    EXPECT_EQ(kinds.at("AcDbSolid"), 2);
    EXPECT_EQ(kinds.at("AcDbMText"), 1);
  }
}

struct VariableCase {
  const char* name;
  std::vector<Override> overrides;
  std::string text;
  int lines, solids, texts;
};

class RebuildVariables : public Rebuild, public testing::WithParamInterface<VariableCase> {};

TEST_P(RebuildVariables, BuildTheEntitiesTheyAskFor) {
  const VariableCase& c = GetParam();
  // A 40-unit span: text and arrowheads fit between the extension lines.
  const std::vector<OdDbObjectId> ids =
      readDimensions(linearRecord(0, 0, 40, 0, 10, false, c.overrides, c.text));
  ASSERT_EQ(ids.size(), 1u);
  expectLinesSolidsTexts(ids[0], c.lines, c.solids, c.texts);
}

const VariableCase kVariableCases[] = {
    // Two extension lines and the dimension line broken by the text.
    {"Default", {}, "", 4, 2, 1},
    {"FirstExtensionLineSuppressed", {{75, 1070, "1"}}, "", 3, 2, 1},
    {"BothExtensionLinesSuppressed", {{75, 1070, "1"}, {76, 1070, "1"}}, "", 2, 2, 1},
    // DIMTAD 1: the text sits above one unbroken line.
    {"TextAboveTheLine", {{77, 1070, "1"}}, "", 3, 2, 1},
    // A negative DIMGAP frames the text with four lines.
    {"FramedText", {{147, 1040, "-0.09"}}, "", 8, 2, 1},
    {"NoArrowheadsOfSizeZero", {{41, 1040, "0"}}, "", 4, 0, 1},
    // Tick marks instead of arrowheads: two more lines.
    {"Ticks", {{142, 1040, "0.2"}}, "", 6, 0, 1},
    {"OneBlankTextShowsNone", {}, " ", 3, 2, 0},
    // DIMSCALE 0 without a paper viewport counts as 1: the same block as the default.
    {"ScaleZeroCountsAsOne", {{40, 1040, "0"}}, "", 4, 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, RebuildVariables, testing::ValuesIn(kVariableCases),
                         [](const testing::TestParamInfo<VariableCase>& info) {
                           return std::string(info.param.name);
                         });

// A dimension style whose text style and arrow block are handles that name nothing.
const std::string kStyleNamingNothing =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n105\n1A\n100\n"
    "AcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nStandard\n70\n0\n340\nFFF1\n"
    "342\nFFF2\n0\nENDTAB\n0\nENDSEC\n";

struct MissingReferenceCase {
  const char* name;
  std::vector<Override> overrides;
  bool styleNamingNothing;
  std::vector<std::string> told;
  const char* arrowheadClass = "AcDbSolid";  // what each of the two arrowheads is drawn as
};

class RebuildMissingReferences : public Rebuild,
                                 public testing::WithParamInterface<MissingReferenceCase> {};

// What stands in (the filled arrowhead, the standard text) is drawn, and the host is told each
// text style, arrow block or linetype the block would draw with that the drawing lacks.
TEST_P(RebuildMissingReferences, AreToldToTheHostAndDrawnWithTheDefault) {
  const MissingReferenceCase& c = GetParam();
  kernel.host().m_referencesNotFound.clear();
  const std::string record = linearRecord(0, 0, 40, 0, 10, false, c.overrides);
  const std::vector<OdDbObjectId> ids =
      readDimensions(record, "", c.styleNamingNothing ? kStyleNamingNothing : "");
  ASSERT_EQ(ids.size(), 1u);
  std::map<std::string, int> kinds = blockKinds(ids[0]);
  EXPECT_EQ(kinds["AcDbLine"], 4);
  EXPECT_EQ(kinds[c.arrowheadClass], 2);
  EXPECT_EQ(kinds["AcDbMText"], 1);
  std::vector<std::string> told = kernel.host().m_referencesNotFound;
  std::sort(told.begin(), told.end());
  told.erase(std::unique(told.begin(), told.end()), told.end());
  EXPECT_EQ(told, c.told);
}

const MissingReferenceCase kMissingReferenceCases[] = {
    {"NoneNamed", {}, false, {}},
    {"OverrideArrowBlock", {{342, 1005, "FFF3"}}, false, {"arrow block FFF3"}},
    {"OverrideTextStyleAndLinetype",
     {{340, 1005, "FFF4"}, {345, 1005, "FFF5"}},
     false,
     {"linetype FFF5", "text style FFF4"}},
    // The null handle names no object: no override, nothing missing.
    {"OverrideOfTheNullHandle", {{342, 1005, "0"}}, false, {}},
    // Without DIMSAH the block draws DIMBLK, not DIMBLK1.
    {"OverrideOfAnArrowBlockNotDrawn", {{343, 1005, "FFF6"}}, false, {}},
    {"OverrideOfAnArrowBlockDrawn",
     {{173, 1070, "1"}, {343, 1005, "FFF6"}},
     false,
     {"arrow block FFF6"}},
    {"StyleRecord", {}, true, {"arrow block FFF2", "text style FFF1"}},
    // The old name form: the standard arrowhead of the name is made and drawn, another name is
    // missing.
    {"OverrideNamingAStandardArrowhead", {{5, 1000, "DOT"}}, false, {}, "AcDbBlockReference"},
    {"OverrideNamingNoBlock", {{5, 1000, "NOSUCHARROW"}}, false, {"arrow block NOSUCHARROW"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, RebuildMissingReferences, testing::ValuesIn(kMissingReferenceCases),
                         [](const testing::TestParamInfo<MissingReferenceCase>& info) {
                           return std::string(info.param.name);
                         });

// The size of the first arrowhead (a filled triangle) of a rebuilt block: its length along the
// dimension line.
double firstArrowLength(const OdDimEntityList& entities) {
  for (const OdDbEntityPtr& entity : entities)
    if (const OdDbSolid* solid = OdDbSolid::cast(entity.get()).get()) {
      double low = 1e300, high = -1e300;
      for (unsigned i = 0; i < 4; ++i) {
        low = std::min(low, solid->cornerPoint(i).x);
        high = std::max(high, solid->cornerPoint(i).x);
      }
      return high - low;
    }
  return 0.0;
}

struct ArcCase {
  const char* name;
  bool arcLength;
  double radius;  // of the dimension arc; the sides reach 10 from the vertex
  std::vector<Override> overrides;
  int arcs, lines, solids;
  double sweep = 90.0;  // degrees
};

class RebuildArcs : public Rebuild, public testing::WithParamInterface<ArcCase> {};

TEST_P(RebuildArcs, BuildTheArcsLinesAndArrowheadsTheyAskFor) {
  const ArcCase& c = GetParam();
  const double middle = c.sweep * OdaPI / 360.0;
  const OdGePoint3d arcPoint(c.radius * std::cos(middle), c.radius * std::sin(middle), 0.0);
  const std::vector<OdDbObjectId> ids =
      readDimensions(arcRecord(c.arcLength, 10.0, arcPoint, c.overrides, nullptr, c.sweep));
  ASSERT_EQ(ids.size(), 1u);
  const std::map<std::string, int> kinds = blockKinds(ids[0]);
  const auto count = [&](const char* kind) { return kinds.count(kind) ? kinds.at(kind) : 0; };
  EXPECT_EQ(count("AcDbArc"), c.arcs);
  EXPECT_EQ(count("AcDbLine"), c.lines);  // the two extension lines
  EXPECT_EQ(count("AcDbSolid"), c.solids);
  EXPECT_EQ(count("AcDbMText"), 1);
  EXPECT_EQ(count("AcDbPoint"), 4);
}

const ArcCase kArcCases[] = {
    // A quarter circle of radius 20: the arc broken by the text between two arrowheads.
    {"AngleDefault", false, 20.0, {}, 2, 2, 2},
    // DIMTIH off: the text runs along the arc and sits above it.
    {"AngleTextAboveTheArc", false, 20.0, {{77, 1070, "1"}, {73, 1070, "0"}}, 1, 2, 2},
    // Horizontal text (DIMTIH, the default) stays on the arc unless the sides' chord is level.
    {"AngleHorizontalTextAboveStaysOn", false, 20.0, {{77, 1070, "1"}}, 2, 2, 2},
    // Both halves suppressed with the text inside: no arc and no arrowheads.
    {"AngleBothHalvesSuppressed", false, 20.0, {{281, 1070, "1"}, {282, 1070, "1"}}, 0, 2, 0},
    {"AngleFirstHalfSuppressed", false, 20.0, {{281, 1070, "1"}}, 1, 2, 1},
    // Arrowheads too big for the arc go outside, with an arc beyond each; DIMSOXD drops them.
    {"AngleArrowsOutside", false, 20.0, {{41, 1040, "16"}, {172, 1070, "1"}}, 3, 2, 2},
    {"AngleArrowsOutsideSuppressed", false, 20.0, {{41, 1040, "16"}, {175, 1070, "1"}}, 0, 2, 0},
    // The symbol before the text is one more arc; DIMARCSYM 2 draws none.
    {"ArcLengthSymbolBefore", true, 12.0, {}, 3, 2, 2},
    {"ArcLengthSymbolAbove", true, 12.0, {{90, 1070, "1"}}, 3, 2, 2},
    {"ArcLengthNoSymbol", true, 12.0, {{90, 1070, "2"}}, 2, 2, 2},
    // Below a right angle: parallel extension lines, the arc moved along its bisector.
    {"ArcLengthShallow", true, 14.0, {{40, 1040, "3"}}, 3, 2, 2, 60.0},
    {"ArcLengthShallowInside", true, 7.0, {{40, 1040, "3"}}, 3, 2, 2, 60.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, RebuildArcs, testing::ValuesIn(kArcCases),
                         [](const testing::TestParamInfo<ArcCase>& info) {
                           return std::string(info.param.name);
                         });

// The first multiline text of a dimension's block.
OdDbMTextPtr blockText(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject();
  OdDbObjectPtr blockObject = OdDbDimension::cast(object.get())->findDimBlock();
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  if (!block) return OdDbMTextPtr();
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (OdDbMTextPtr text = OdDbMText::cast(it->entity(OdDb::kForRead, false).get()))
      return text;
  return OdDbMTextPtr();
}

TEST_F(Rebuild, AFilledArcLengthTextLeavesRoomForItsSymbol) {
  struct Case {
    const char* name;
    const char* symbol;
    int measurement;
    double factor;  // of the text's background
  };
  const Case cases[] = {{"BeforeImperial", "0", 0, -1.25},
                        {"BeforeMetric", "0", 1, -1.1},
                        {"AboveImperial", "1", 0, -2.5},
                        {"AboveMetric", "1", 1, -2.2},
                        // The factor of every filled dimension text.
                        {"NoSymbolKeepsTheFactor", "2", 1, 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OdDbObjectId> ids =
        readDimensions(arcRecord(true, 10.0, OdGePoint3d(8.5, 8.5, 0),
                                 {{90, 1070, c.symbol}, {69, 1070, "1"}}),
                       "9\n$MEASUREMENT\n70\n" + std::to_string(c.measurement) + "\n");
    ASSERT_EQ(ids.size(), 1u);
    const OdDbMTextPtr text = blockText(ids[0]);
    ASSERT_FALSE(text.isNull());
    EXPECT_DOUBLE_EQ(text->backgroundScaleFactor(), c.factor);
  }
}

TEST_F(Rebuild, AngleTextTheUserPutsOnTheArcTakesTheArcThroughIt) {
  // The style's DIMTMOVE 0: the arc follows the text, 15 from the vertex.
  const OdGePoint3d text(15.0 * std::cos(1.0), 15.0 * std::sin(1.0), 0.0);
  for (const bool arcLength : {false, true}) {
    SCOPED_TRACE(arcLength);
    const std::vector<OdDbObjectId> ids =
        readDimensions(arcRecord(arcLength, 10.0, OdGePoint3d(20, 20, 0), {}, &text));
    ASSERT_EQ(ids.size(), 1u);
    OdDbObjectPtr object = ids[0].openObject();
    const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
    // The new arc point, written back, lies on the arc through the text.
    EXPECT_NEAR(OdDbDimensionImpl::getImpl(dimension)->m_definingPoint.distanceTo(OdGePoint3d()),
                15.0, 1e-6);  // the fixture's points carry six decimals
    const OdDbMTextPtr mtext = blockText(ids[0]);
    ASSERT_FALSE(mtext.isNull());
  }
}

TEST_F(Rebuild, ScaleZeroTakesTheScaleOfThePaperViewportShowingModelSpace) {
  const std::vector<OdDbObjectId> ids =
      readDimensions(linearRecord(0, 0, 400, 0, 100, false, {{40, 1040, "0"}}));
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectPtr object = ids[0].openObject();
  const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
  // Without a paper viewport DIMSCALE 0 counts as 1: the arrowhead is DIMASZ (0.18) long.
  EXPECT_NEAR(firstArrowLength(odDimComposeBlockEntities(dimension)), 0.18, 1e-9);

  // A viewport 10 units high on the sheet showing 500 units of model space: 1:50.
  OdDbObjectPtr paper = read.db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* sheet = OdDbBlockTableRecord::cast(paper.get()).get();
  ASSERT_NE(sheet, nullptr);
  for (const double viewHeight : {297.0, 500.0}) {  // the overall viewport first
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(10, 10, 0));
    viewport->setWidth(viewHeight == 500.0 ? 20.0 : 420.0);
    viewport->setHeight(viewHeight == 500.0 ? 10.0 : 297.0);
    viewport->setViewCenter(OdGePoint2d(200, 100));
    viewport->setViewHeight(viewHeight);
    sheet->appendOdDbEntity(viewport.get());
    viewport->setOn(true);
  }
  paper = nullptr;
  EXPECT_NEAR(firstArrowLength(odDimComposeBlockEntities(dimension)), 0.18 * 50.0, 1e-9);
}

TEST_F(Rebuild, DiameterTextMovedAwayFromTheLineGetsALeaderFromTheRadialLine) {
  // Text placed right of the diameter, level with a point of it (the style's DIMTMOVE 0).
  const std::string record =
      "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n"
      "10\n28.1169\n20\n39.1414\n30\n0\n11\n28.6671\n21\n40.6126\n31\n0\n"
      "70\n131\n3\nStandard\n100\nAcDbDiametricDimension\n"
      "15\n27.7031\n25\n41.4845\n35\n0\n40\n0\n";
  const std::vector<OdDbObjectId> ids = readDimensions(record);
  ASSERT_EQ(ids.size(), 1u);
  // One arrowhead at the chord point, no line across the circle: the leader from the radial
  // line to the arrowhead's tail, and the landing to the text.
  const std::map<std::string, int> kinds = blockKinds(ids[0]);
  EXPECT_EQ(kinds.at("AcDbLine"), 2);
  EXPECT_EQ(kinds.at("AcDbSolid"), 1);
  EXPECT_EQ(kinds.at("AcDbMText"), 1);
  // Both lines meet where the horizontal through the text crosses the diameter.
  const double t = (40.6126 - 39.1414) / (41.4845 - 39.1414);
  const OdGePoint3d meet(28.1169 + t * (27.7031 - 28.1169), 40.6126, 0.0);
  OdDbObjectPtr object = ids[0].openObject();
  OdDbObjectPtr blockObject = OdDbDimension::cast(object.get())->findDimBlock();
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  ASSERT_NE(block, nullptr);
  int meeting = 0;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity(OdDb::kForRead, false);
    if (const OdDbLine* line = OdDbLine::cast(entity.get()).get())
      meeting += line->startPointValue().distanceTo(meet) < 1e-9 ||
                 line->endPointValue().distanceTo(meet) < 1e-9;
  }
  EXPECT_EQ(meeting, 2);
}

struct RadialCase {
  const char* name;
  bool diameter;
  std::vector<Override> overrides;
  std::string text;
  int lines, solids, texts;
};

class RebuildRadial : public Rebuild, public testing::WithParamInterface<RadialCase> {};

TEST_P(RebuildRadial, BuildsTheLinesArrowheadsAndTextsTheyAskFor) {
  // A circle of radius 10 about the origin, measured at 45 degrees; no centre mark (DIMCEN 0).
  const RadialCase& c = GetParam();
  std::vector<Override> overrides = c.overrides;
  overrides.push_back({141, 1040, "0"});
  const OdGePoint3d chord(10.0 * std::cos(OdaPI / 4.0), 10.0 * std::sin(OdaPI / 4.0), 0.0);
  const std::vector<OdDbObjectId> ids = readDimensions(
      radialRecord(c.diameter, c.diameter ? OdGePoint3d() - chord.asVector() : OdGePoint3d(),
                   chord, 0.0, overrides, c.text));
  ASSERT_EQ(ids.size(), 1u);
  expectLinesSolidsTexts(ids[0], c.lines, c.solids, c.texts);
}

const RadialCase kRadialCases[] = {
    // DIMATFIT 0 with text that fits: the text on the radius, the line broken around it.
    {"RadiusTextInside", false, {{289, 1070, "0"}, {73, 1070, "0"}}, "", 2, 1, 1},
    // DIMATFIT 3 sends text and arrowhead outside however large the circle: the tail out to the
    // text and the landing.
    {"RadiusTextOutside", false, {{289, 1070, "3"}, {74, 1070, "1"}}, "", 2, 1, 1},
    // DIMSD2 takes a radius's line and arrowhead away; a diameter's stay unless DIMSD1 is on too.
    {"RadiusLineSuppressed", false, {{289, 1070, "0"}, {73, 1070, "0"}, {282, 1070, "1"}}, "",
     0, 0, 1},
    {"DiameterKeepsItsLineWithSd2", true, {{289, 1070, "0"}, {73, 1070, "0"}, {282, 1070, "1"}},
     "", 2, 2, 1},
    // A diameter whose text and arrowheads fit spans the circle with both arrowheads.
    {"DiameterAcrossTheCircle", true, {{289, 1070, "0"}, {73, 1070, "0"}}, "", 2, 2, 1},
    // The text after "\\X" becomes a second text under the first.
    {"SecondLineAfterX", false, {{289, 1070, "3"}}, "<>\\XMAX", 2, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, RebuildRadial, testing::ValuesIn(kRadialCases),
                         [](const testing::TestParamInfo<RadialCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Rebuild, ALeaderLengthPlacesTheTextAndIsWrittenBackAsTheUsersPlace) {
  // A radius at 10 degrees (within 15 of level: no sideways shift) with a leader of 4.
  const double a = 10.0 * OdaPI / 180.0;
  const OdGePoint3d chord(10.0 * std::cos(a), 10.0 * std::sin(a), 0.0);
  const std::vector<OdDbObjectId> ids =
      readDimensions(radialRecord(false, OdGePoint3d(), chord, 4.0));
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectPtr object = ids[0].openObject();
  const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  const OdGePoint3d expected(14.0 * std::cos(a), 14.0 * std::sin(a), 0.0);
  // The points went through the DXF text with six decimals.
  EXPECT_LT(record->m_textPosition.distanceTo(expected), 1e-5);
  EXPECT_NE(record->m_flags & OdDbDimensionImpl::kTextAtUserPosition, 0);
  EXPECT_EQ(OdDbRadialDimensionImpl::getImpl(OdDbRadialDimension::cast(dimension).get())
                ->m_leaderLength,
            0.0);
}

TEST_F(Rebuild, TheChordPointFollowsAlignedTextTheUserMoved) {
  // Text placed at 60 degrees, 5 from the centre of a radius measured at 0 degrees (DIMTMOVE
  // 0, DIMATFIT 0, aligned text): the chord point moves round to 60 degrees; level text
  // (DIMTIH) leaves it.
  const OdGePoint3d userText(5.0 * std::cos(OdaPI / 3.0), 5.0 * std::sin(OdaPI / 3.0), 0.0);
  const std::vector<Override> aligned = {{289, 1070, "0"}, {73, 1070, "0"}};
  const std::vector<Override> level = {{289, 1070, "0"}, {73, 1070, "1"}};
  const std::vector<OdDbObjectId> ids =
      readDimensions(radialRecord(false, OdGePoint3d(), OdGePoint3d(10, 0, 0), 0.0, aligned, "",
                                  &userText) +
                     radialRecord(false, OdGePoint3d(), OdGePoint3d(10, 0, 0), 0.0, level, "",
                                  &userText));
  ASSERT_EQ(ids.size(), 2u);
  const OdGePoint3d expected[2] = {OdGePoint3d(5.0, 10.0 * std::sin(OdaPI / 3.0), 0.0),
                                   OdGePoint3d(10, 0, 0)};
  for (int i = 0; i < 2; ++i) {
    OdDbObjectPtr object = ids[i].openObject();
    const OdDbRadialDimension* radial = OdDbRadialDimension::cast(object.get()).get();
    ASSERT_NE(radial, nullptr);
    EXPECT_LT(OdDbRadialDimensionImpl::getImpl(radial)->m_chordPoint.distanceTo(expected[i]),
              1e-5)
        << i;
  }
}

TEST_F(Rebuild, DegenerateAndHugeDimensionsBuildWithoutFailing) {
  // Coinciding origins, points beyond any drawing, and a text position at infinity.
  const std::vector<OdDbObjectId> ids = readDimensions(
      linearRecord(5, 5, 5, 5, 5, true) + linearRecord(0, 0, 1e300, -1e300, 1e300, false) +
      linearRecord(0, 0, 1e-300, 0, 0, false) +
      // Angles and arcs whose points all coincide, or lie beyond any drawing.
      arcRecord(false, 0.0, OdGePoint3d()) + arcRecord(true, 0.0, OdGePoint3d()) +
      arcRecord(false, 1e300, OdGePoint3d(-1e300, 1e300, 0)) +
      arcRecord(true, 10.0, OdGePoint3d(1e-300, 0, 0)) +
      // Radii and diameters of no length, beyond any drawing, or with a leader to infinity.
      radialRecord(false, OdGePoint3d(), OdGePoint3d(), 5.0) +
      radialRecord(true, OdGePoint3d(), OdGePoint3d(), 0.0) +
      radialRecord(false, OdGePoint3d(-1e300, 0, 0), OdGePoint3d(1e300, 1e300, 0), 1e300) +
      radialRecord(true, OdGePoint3d(), OdGePoint3d(1e-300, 0, 0), -1e300));
  ASSERT_EQ(ids.size(), 11u);
}

// The dimension's "TEXT" field goes with each rebuild onto the new block's text: a copy, its
// code written as the dimension writes its text ("<>" the measurement), its child copied too.
TEST_F(Rebuild, ATextFieldIsCarriedOntoTheTextOfEveryNewBlock) {
  const std::vector<OdDbObjectId> ids = readDimensions(linearRecord(0, 0, 3, 4, 10, false));
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectPtr object = ids[0].openObject(OdDb::kForWrite);
  OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
  OdDbFieldPtr field = OdDbField::createObject();
  dimension->setField(OdString(u"TEXT"), field.get());
  OdDbFieldPtr child = OdDbField::createObject();
  field->setField(OdString(), child.get());
  child->setFieldCode(OdString(u"%<\\AcVar Filename>%"));
  field->assignFieldCode(OdString(u"Span <> %<\\_FldIdx 0>%"), 0x80);
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    odDimRebuildBlock(dimension);
    const OdDbMTextPtr text = blockText(ids[0]);
    ASSERT_FALSE(text.isNull());
    OdDbObjectPtr carriedObject = text->openFieldByName(OdString(u"TEXT"));
    const OdDbField* carried = OdDbField::cast(carriedObject.get()).get();
    ASSERT_NE(carried, nullptr) << rebuild;
    EXPECT_NE(carried->selfId(), field->selfId());
    EXPECT_EQ(carried->fieldCode().toUtf8().find("<>"), std::string::npos)
        << carried->fieldCode().toUtf8();
    EXPECT_NE(carried->fieldCode().toUtf8().find("Span 3"), std::string::npos)
        << carried->fieldCode().toUtf8();
    ASSERT_EQ(carried->countChildFields(), 1);
    EXPECT_NE(carried->childIdAt(0), child->selfId());
  }
}

// A dimension closed after a change gets its block built again; one only read keeps its block.
TEST_F(Rebuild, AChangedDimensionIsBuiltAgainWhenClosed) {
  const std::vector<OdDbObjectId> ids = readDimensions(linearRecord(0, 0, 3, 4, 10, false));
  ASSERT_EQ(ids.size(), 1u);
  const double before = blockText(ids[0])->textHeight();
  ids[0].openObject(OdDb::kForRead);
  EXPECT_EQ(blockText(ids[0])->textHeight(), before);
  {
    OdDbObjectPtr object = ids[0].openObject(OdDb::kForWrite);
    odPutDstyleOverride(object.get(), 140, *OdResBuf::newRb(1040, before * 3));
  }
  EXPECT_NEAR(blockText(ids[0])->textHeight(), before * 3, 1e-9);
}

// A rebuild hands the ids of the block's entities on to the new ones in order; old ones left
// over are erased.
// A dimension added to a drawing is built when closed, and again when its style changes.
TEST_F(Rebuild, ANewDimensionIsBuiltWhenClosedAndAgainWhenItsStyleChanges) {
  const std::vector<OdDbObjectId> ids = readDimensions(linearRecord(0, 0, 3, 4, 10, false));
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectId added;
  OdDbObjectId style;
  {
    OdDbObjectPtr object = ids[0].openObject();
    style = read.db->idOfStandardDimStyle();
    ASSERT_FALSE(style.isNull());
    OdDbEntityPtr copy = OdDbEntity::cast(object->clone().get());
    ASSERT_FALSE(copy.isNull());
    ASSERT_TRUE(OdDbDimension::cast(copy.get())->findDimBlock().isNull());
    OdDbDimensionImpl::getImpl(copy.get())->m_dimStyleId = style;
    OdDbObjectPtr space = read.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    added = OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(copy.get());
  }
  const OdDbMTextPtr built = blockText(added);
  ASSERT_FALSE(built.isNull());
  const double height = built->textHeight();
  {
    OdDbObjectPtr record = style.openObject(OdDb::kForWrite);
    OdDbDimStyleTableRecord::cast(record.get())->storeDimtxt(height * 2);
  }
  EXPECT_NEAR(blockText(added)->textHeight(), height * 2, 1e-9);
}

TEST_F(Rebuild, TheNewEntitiesTakeTheIdsOfTheOldOnes) {
  const std::vector<OdDbObjectId> ids = readDimensions(linearRecord(0, 0, 3, 4, 10, false));
  ASSERT_EQ(ids.size(), 1u);
  auto blockEntities = [&] {
    std::vector<OdDbObjectId> found;
    OdDbObjectPtr object = ids[0].openObject();
    OdDbObjectPtr blockObject = OdDbDimension::cast(object.get())->findDimBlock();
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      found.push_back(it->objectId());
    return found;
  };
  const std::vector<OdDbObjectId> first = blockEntities();
  OdDbObjectPtr object = ids[0].openObject(OdDb::kForWrite);
  OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
  odDimRebuildBlock(dimension);
  EXPECT_EQ(blockEntities(), first);
  // A blank text: no text entity (and an unbroken dimension line), fewer entities.
  OdDbDimensionImpl::getImpl(dimension)->m_dimensionText = u" ";
  odDimRebuildBlock(dimension);
  const std::vector<OdDbObjectId> fewer = blockEntities();
  ASSERT_LT(fewer.size(), first.size());
  EXPECT_TRUE(std::equal(fewer.begin(), fewer.end(), first.begin()));
  for (std::size_t i = fewer.size(); i < first.size(); ++i) EXPECT_TRUE(first[i].isErased()) << i;
}

TEST_F(Rebuild, ModuleUnloadTakesTheExtensionAway) {
  ASSERT_EQ(readDimensions(linearRecord(0, 0, 40, 0, 10, false)).size(), 1u);
  module = nullptr;
  ASSERT_TRUE(odrxUnloadModule(u"RecomputeDimBlock"));
  // Without the module a blockless dimension stays without a block.
  const std::vector<OdDbObjectId> ids = readDimensions(linearRecord(0, 0, 40, 0, 10, false));
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectPtr object = ids[0].openObject();
  EXPECT_TRUE(OdDbDimension::cast(object.get())->findDimBlock().isNull());
}

// Break data under "ACAD_BREAKDATA" of `owner` (open for write): a break where `crossing`
// crosses it and one between two fixed points on the line of `lineIndex`; the break data
// listens to the crossing object. Answers the break data's id.
OdDbObjectId attachTestBreakData(OdDbObject* owner, const OdDbObjectId& crossing,
                                 const OdGePoint3d& fixed1, const OdGePoint3d& fixed2,
                                 int lineIndex) {
  owner->createExtensionDictionary();
  OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(owner->xdictionaryId().openObject(OdDb::kForWrite).get());
  OdDbBreakDataPtr data = OdDbBreakData::createObject();
  data->setDimensionId(owner->selfId());
  OdDbBreakPointRefPtr byObject = OdDbBreakPointRef::createObject();
  OdDbBreakReferencePath path;
  path.ids = {crossing};
  byObject->setReferencePath(path);
  data->addPointRef(byObject);
  OdDbBreakPointRefPtr fixed = OdDbBreakPointRef::createObject();
  fixed->setReferenceKind(OdDbBreakPointRef::kFixedPoints);
  fixed->setPoint1(fixed1);
  fixed->setPoint2(fixed2);
  fixed->setLineIndex(lineIndex);
  data->addPointRef(fixed);
  const OdDbObjectId dataId = xdict->setAt(u"ACAD_BREAKDATA", data.get());
  crossing.openObject(OdDb::kForWrite)->attachPersistentReactorId(dataId);
  return dataId;
}

// A dimension's break data cuts its rebuilt lines: a line crossing the dimension line leaves a
// gap there, two fixed points a gap in the extension line of their index. Erasing the crossing
// line takes its break away and the block is built again without it.
TEST_F(Rebuild, BreakDataCutsTheLinesItNames) {
  const std::string crossing =
      "0\nLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n5\n20\n5\n30\n0\n11\n5\n21\n15\n31\n0\n";
  const std::vector<OdDbObjectId> ids =
      readDimensions(linearRecord(0, 0, 40, 0, 10, false) + crossing);
  ASSERT_EQ(ids.size(), 1u);
  OdDbObjectId lineId;
  {
    OdDbObjectPtr space = read.db->idOfModelSpaceBlock().openObject();
    for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(space.get())->newIterator();
         !it->done(); it->step())
      if (OdDbLine::cast(it->entity(OdDb::kForRead, false).get())) lineId = it->objectId();
  }
  ASSERT_FALSE(lineId.isNull());
  const auto lineCount = [&] {
    const std::map<std::string, int> kinds = blockKinds(ids[0]);
    return kinds.count("AcDbLine") ? kinds.at("AcDbLine") : 0;
  };
  ASSERT_EQ(lineCount(), 4);
  {
    OdDbObjectPtr object = ids[0].openObject(OdDb::kForWrite);
    attachTestBreakData(object.get(), lineId, OdGePoint3d(40, 3, 0), OdGePoint3d(40, 5, 0), 1);
    odDimRebuildBlock(OdDbDimension::cast(object.get()).get());
  }
  EXPECT_EQ(lineCount(), 6);
  lineId.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(lineCount(), 5);
}

// A multileader's break data cuts gaps into its leader lines where the named line crosses them
// and between fixed points of a line; without break data nothing is asked of the module.
TEST_F(Rebuild, MultileaderBreakDataCutsItsLeaderLines) {
  const std::string crossing =
      "0\nLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n5\n20\n-5\n30\n0\n11\n5\n21\n5\n31\n0\n";
  readDimensions(crossing);
  ASSERT_TRUE(read.db);
  OdDbObjectId lineId;
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(read.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  for (OdDbBlockEntityIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (OdDbLine::cast(it->entity(OdDb::kForRead, false).get())) lineId = it->objectId();
  ASSERT_FALSE(lineId.isNull());

  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  mleader->applyDatabaseCurrentProperties(read.db.get());
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  OdMLeaderRoot& root = impl->m_context.roots.emplace_back();
  root.connection = OdGePoint3d(10, 0, 0);
  root.lines.emplace_back().vertices = {OdGePoint3d(0, 0, 0)};
  space->appendOdDbEntity(mleader.get());
  space.release();
  EXPECT_EQ(mleader->updateBreaks(), eNotApplicable);

  attachTestBreakData(mleader.get(), lineId, OdGePoint3d(8, 0, 0), OdGePoint3d(9, 0, 0), 0);
  ASSERT_EQ(mleader->updateBreaks(), eOk);
  const std::vector<OdMLeaderBreak>& breaks = impl->m_context.roots[0].lines[0].breaks;
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].segment, 0);
  ASSERT_EQ(breaks[0].gaps.size(), 2u);
  // Half the default break size (0.125) either side of the crossing at x 5.
  EXPECT_TRUE(breaks[0].gaps[0].first.isEqualTo(OdGePoint3d(4.9375, 0, 0)));
  EXPECT_TRUE(breaks[0].gaps[0].second.isEqualTo(OdGePoint3d(5.0625, 0, 0)));
  EXPECT_TRUE(breaks[0].gaps[1].first.isEqualTo(OdGePoint3d(8, 0, 0)));
  EXPECT_TRUE(breaks[0].gaps[1].second.isEqualTo(OdGePoint3d(9, 0, 0)));
}

}  // namespace
