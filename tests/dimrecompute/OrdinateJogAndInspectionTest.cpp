// Ordinate and jogged radius dimensions rebuilt from DXF records: the leader with its jog, the
// text beside its end or above it, the jogged radius line with its corners, the text breaking
// the chord-side segment or set off it, and flipped arrowheads. Inspection dimensions: the
// label, measurement and rate in a row inside their frame.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {

std::string ordinatePoint(int code, const OdGePoint3d& p) {
  return std::to_string(code) + "\n" + std::to_string(p.x) + "\n" + std::to_string(code + 10) +
         "\n" + std::to_string(p.y) + "\n" + std::to_string(code + 20) + "\n0\n";
}

// The "DSTYLE" overrides: (code, group, value) triples as text.
std::string overridesOf(const std::vector<std::string>& overrides) {
  if (overrides.empty()) return "";
  std::string r = "1001\nACAD\n1000\nDSTYLE\n1002\n{\n";
  for (const std::string& o : overrides) r += o;
  return r + "1002\n}\n";
}

std::string realOverride(int code, double value) {
  return "1070\n" + std::to_string(code) + "\n1040\n" + std::to_string(value) + "\n";
}
std::string intOverride(int code, int value) {
  return "1070\n" + std::to_string(code) + "\n1070\n" + std::to_string(value) + "\n";
}

// An ordinate dimension measured from the origin; a text position makes the text the user's.
std::string ordinateRecord(bool xDatum, const OdGePoint3d& feature, const OdGePoint3d& leaderEnd,
                           const std::vector<std::string>& overrides = {},
                           const OdGePoint3d* userText = nullptr, double textRotation = 0.0) {
  std::string r = "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n" +
                  ordinatePoint(10, OdGePoint3d());
  if (userText) r += ordinatePoint(11, *userText);
  r += "70\n" + std::to_string(6 | (xDatum ? 64 : 0) | (userText ? 128 : 0)) + "\n3\nStandard\n";
  if (textRotation != 0.0) r += "53\n" + std::to_string(textRotation * 180.0 / OdaPI) + "\n";
  r += "100\nAcDbOrdinateDimension\n" + ordinatePoint(13, feature) + ordinatePoint(14, leaderEnd);
  return r + overridesOf(overrides);
}

// A jogged radius of the circle of radius 10 about the origin, measured at (10, 0).
std::string joggedRecord(const OdGePoint3d& overrideCenter, const OdGePoint3d& jog,
                         const std::vector<std::string>& overrides = {}, bool flipped = false) {
  std::string r = "0\nLARGE_RADIAL_DIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n" +
                  ordinatePoint(10, OdGePoint3d()) + "70\n9\n3\nStandard\n";
  if (flipped) r += "74\n1\n";
  r += "100\nAcDbRadialDimensionLarge\n" + ordinatePoint(13, overrideCenter) +
       ordinatePoint(14, jog) + ordinatePoint(15, OdGePoint3d(10, 0, 0)) + "40\n0\n";
  return r + overridesOf(overrides);
}

struct Segment {
  OdGePoint3d from, to;
};

class OrdinateAndJog : public testing::Test {
 protected:
  // Reads the record and builds the dimension's block entities (the imperial defaults: DIMASZ
  // 0.18, DIMEXO 0.0625, DIMGAP 0.09, DIMTAD 0).
  void build(const std::string& record) {
    read = kxdump::readBytes(kernel,
                             "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n" +
                                 record + "0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(read.db);
    OdDbObjectPtr space = read.db->idOfModelSpaceBlock().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(space.get()).get();
    OdDbBlockEntityIteratorPtr it = block->newIterator();
    ASSERT_FALSE(it->done());
    dimension = OdDbDimension::cast(it->entity(OdDb::kForRead, false));
    ASSERT_FALSE(dimension.isNull());
    entities = odDimComposeBlockEntities(dimension.get());
    lines.clear();
    text = nullptr;
    for (const OdDbEntityPtr& entity : entities) {
      if (const OdDbLine* line = OdDbLine::cast(entity.get()).get())
        lines.push_back({line->startPointValue(), line->endPointValue()});
      if (OdDbMText* mtext = OdDbMText::cast(entity.get()).get()) text = mtext;
    }
  }
  bool hasLine(const OdGePoint3d& a, const OdGePoint3d& b) const {
    for (const Segment& s : lines)
      if ((s.from.distanceTo(a) < 1e-5 && s.to.distanceTo(b) < 1e-5) ||
          (s.from.distanceTo(b) < 1e-5 && s.to.distanceTo(a) < 1e-5))
        return true;
    return false;
  }
  std::string linesText() const {
    std::string r;
    for (const Segment& s : lines)
      r += "(" + std::to_string(s.from.x) + ", " + std::to_string(s.from.y) + ")-(" +
           std::to_string(s.to.x) + ", " + std::to_string(s.to.y) + ") ";
    return r;
  }
  // The width and height of the text as laid out along X.
  OdDimTextBox textBox() const { return odDimMeasureMText(text); }

  kxdump::Kernel kernel;
  kxdump::ReadResult read;
  OdDbDimensionPtr dimension;
  OdDimEntityList entities;
  std::vector<Segment> lines;
  OdDbMText* text = nullptr;
};

constexpr double kGap = 0.09, kArrow = 0.18, kOffset = 0.0625;

struct LeaderCase {
  const char* name;
  OdGePoint3d feature, leaderEnd;
  std::vector<std::string> overrides;
  std::vector<Segment> expected;
};

class OrdinateLeader : public OrdinateAndJog, public testing::WithParamInterface<LeaderCase> {};

TEST_P(OrdinateLeader, RunsFromTheFeatureThroughItsJogToTheEnd) {
  // A Y-datum dimension: the leader runs along X, here from the feature at x 2 out to the end.
  const LeaderCase& c = GetParam();
  build(ordinateRecord(false, c.feature, c.leaderEnd, c.overrides));
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(lines.size(), c.expected.size()) << linesText();
  for (const Segment& s : c.expected)
    EXPECT_TRUE(hasLine(s.from, s.to)) << "(" << s.from.x << ", " << s.from.y << ")-(" << s.to.x
                                       << ", " << s.to.y << ") not in " << linesText();
}

const LeaderCase kLeaderCases[] = {
    {"StraightWithoutJog", {2, 3, 0}, {6, 3, 0}, {}, {{{2 + kOffset, 3, 0}, {6, 3, 0}}}},
    // The jog runs from two to four arrow sizes out from the end.
    {"JogWithRoom",
     {2, 3, 0},
     {6, 5, 0},
     {},
     {{{2 + kOffset, 3, 0}, {6 - 4 * kArrow, 3, 0}},
      {{6 - 4 * kArrow, 3, 0}, {6 - 2 * kArrow, 5, 0}},
      {{6 - 2 * kArrow, 5, 0}, {6, 5, 0}}}},
    // A feature nearer than that pulls the jog's far end back to two arrow sizes before it.
    {"JogPulledBackNearTheFeature",
     {2, 3, 0},
     {2.5, 5, 0},
     {},
     {{{2 + kOffset, 3, 0}, {2 + 2 * kArrow, 3, 0}},
      {{2 + 2 * kArrow, 3, 0}, {2.5 - 2 * kArrow, 5, 0}},
      {{2.5 - 2 * kArrow, 5, 0}, {2.5, 5, 0}}}},
    // DIMFXLON with DIMFXL 1: the first segment is exactly 1 long and ends at the jog.
    {"FixedLengthFirstSegment",
     {2, 3, 0},
     {6, 5, 0},
     {intOverride(290, 1), realOverride(49, 1.0)},
     {{{6 - 4 * kArrow - 1.0, 3, 0}, {6 - 4 * kArrow, 3, 0}},
      {{6 - 4 * kArrow, 3, 0}, {6 - 2 * kArrow, 5, 0}},
      {{6 - 2 * kArrow, 5, 0}, {6, 5, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrdinateLeader, testing::ValuesIn(kLeaderCases),
                         [](const testing::TestParamInfo<LeaderCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrdinateAndJog, OrdinateTextTouchesTheEndOrStandsAboveTheLeaderRunningUnderIt) {
  // DIMTAD 0: the text's box touches the leader end; the dimension measures the Y distance.
  build(ordinateRecord(false, {2, 3, 0}, {6, 3, 0}));
  ASSERT_NE(text, nullptr);
  OdDimTextBox box = textBox();
  EXPECT_NEAR(text->location().x, 6 + kGap + box.width() / 2.0, 1e-9);
  EXPECT_NEAR(text->location().y, 3, 1e-9);
  EXPECT_NE(text->contents().toUtf8().find("3.0000"), std::string::npos);
  // DIMTAD 1 and 4: half the framed height above or below; the leader runs on under the text.
  for (const int tad : {1, 4}) {
    build(ordinateRecord(false, {2, 3, 0}, {6, 3, 0}, {intOverride(77, tad)}));
    ASSERT_NE(text, nullptr);
    box = textBox();
    const double lift = (box.height() + 2 * kGap) / 2.0;
    EXPECT_NEAR(text->location().y, tad == 1 ? 3 + lift : 3 - lift, 1e-9) << tad;
    EXPECT_TRUE(hasLine({2 + kOffset, 3, 0}, {6 + box.width() + kGap, 3, 0})) << linesText();
  }
}

TEST_F(OrdinateAndJog, XDatumTextRunsAlongTheLeaderUnlessTurned) {
  build(ordinateRecord(true, {3, 2, 0}, {3, 6, 0}));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->direction().isEqualTo(OdGeVector3d::kYAxis)) << text->direction().x;
  EXPECT_NE(text->contents().toUtf8().find("3.0000"), std::string::npos);
  build(ordinateRecord(true, {3, 2, 0}, {3, 6, 0}, {}, nullptr, 0.5));
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(std::atan2(text->direction().y, text->direction().x), 0.5, 1e-6);
}

TEST_F(OrdinateAndJog, TextTheUserPlacedMovesTheLeaderEndToItsBox) {
  // The text well above the end's line: the leader ends on the box side facing the feature and
  // that end is written back; DIMTMOVE 2 keeps the end as it is.
  const OdGePoint3d userText(8, 5, 0);
  build(ordinateRecord(false, {2, 3, 0}, {6, 5, 0}, {}, &userText));
  ASSERT_NE(text, nullptr);
  const double halfWidth = textBox().width() / 2.0 + kGap;
  const OdGePoint3d end(8 - halfWidth, 5, 0);
  EXPECT_TRUE(hasLine({end.x - 2 * kArrow, 5, 0}, end)) << linesText();
  std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension.get());
  OdDimEntityList rebuilt;
  OdDimensionInfo vars = odDimRecomputeVariables(dimension.get());
  odDimRunRecomputor(*recomputor, dimension.get(), vars, rebuilt);
  recomputor->storeDimensionParams(dimension.get());
  EXPECT_LT(OdDbOrdinateDimensionImpl::getImpl(dimension.get())->m_leaderEndPoint.distanceTo(end),
            1e-9);
  build(ordinateRecord(false, {2, 3, 0}, {6, 5, 0}, {intOverride(279, 2)}, &userText));
  EXPECT_TRUE(hasLine({6 - 2 * kArrow, 5, 0}, {6, 5, 0})) << linesText();
}

struct JogCase {
  const char* name;
  OdGePoint3d overrideCenter, jog;
  OdGePoint3d overrideCorner, chordCorner;
  double arrowTail;  // x of the arrowhead's tail on the radius along X
};

class JoggedRadius : public OrdinateAndJog, public testing::WithParamInterface<JogCase> {};

TEST_P(JoggedRadius, JogsAtItsAngleTowardsTheSideOfTheOverrideCentre) {
  // Text on the line (DIMTAD 0) halfway between the arrow tail and the jog breaks the segment.
  const JogCase& c = GetParam();
  build(joggedRecord(c.overrideCenter, c.jog));
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->contents().toUtf8().find("R10.0000"), std::string::npos);
  EXPECT_TRUE(hasLine(c.overrideCenter, c.overrideCorner)) << linesText();
  EXPECT_TRUE(hasLine(c.chordCorner, c.overrideCorner)) << linesText();
  const double middle = (c.chordCorner.x + c.arrowTail) / 2.0;
  EXPECT_NEAR(text->location().x, middle, 1e-9);
  const double half = textBox().width() / 2.0 + kGap;
  const double towardsJog = c.chordCorner.x > c.arrowTail ? 1.0 : -1.0;
  EXPECT_TRUE(hasLine(c.chordCorner, {middle + towardsJog * half, 0, 0})) << linesText();
  EXPECT_TRUE(hasLine({middle - towardsJog * half, 0, 0}, {c.arrowTail, 0, 0})) << linesText();
  EXPECT_EQ(lines.size(), 4u) << linesText();
}

const JogCase kJogCases[] = {
    {"OverrideCentreBelow", {2, -3, 0}, {6, -1.5, 0}, {7.5, -3, 0}, {4.5, 0, 0}, 10 - kArrow},
    {"OverrideCentreAbove", {2, 3, 0}, {6, 1.5, 0}, {7.5, 3, 0}, {4.5, 0, 0}, 10 - kArrow},
    // An override centre outside the circle beyond the chord point: the line comes in from
    // outside, and the arrowhead's tail lies beyond the chord point.
    {"OverrideCentreOutside", {15, -3, 0}, {12.5, -1.5, 0}, {11, -3, 0}, {14, 0, 0}, 10 + kArrow},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoggedRadius, testing::ValuesIn(kJogCases),
                         [](const testing::TestParamInfo<JogCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrdinateAndJog, JoggedRadiusTextOffTheLineAndFlippedArrowheads) {
  // DIMTAD 1 and 4 set the text off the line, which then runs whole to the arrow tail.
  for (const int tad : {1, 4}) {
    build(joggedRecord({2, -3, 0}, {6, -1.5, 0}, {intOverride(77, tad)}));
    ASSERT_NE(text, nullptr);
    const double lift = textBox().height() / 2.0 + kGap;
    EXPECT_NEAR(text->location().y, tad == 1 ? lift : -lift, 1e-9) << tad;
    EXPECT_TRUE(hasLine({4.5, 0, 0}, {10 - kArrow, 0, 0})) << linesText();
  }
  // A flipped arrowhead gets a tail one to two arrow sizes beyond the chord point, and the
  // segment runs to the chord point.
  build(joggedRecord({2, -3, 0}, {6, -1.5, 0}, {intOverride(77, 1)}, true));
  EXPECT_TRUE(hasLine({10 + kArrow, 0, 0}, {10 + 2 * kArrow, 0, 0})) << linesText();
  EXPECT_TRUE(hasLine({4.5, 0, 0}, {10, 0, 0})) << linesText();
}

}  // namespace

namespace {

TEST_F(OrdinateAndJog, DegenerateAndHugeOrdinateAndJoggedDimensionsBuild) {
  const OdGePoint3d far(1e300, -1e300, 0), userText(1e300, 1e300, 0);
  for (const std::string& record :
       {ordinateRecord(false, {}, {}), ordinateRecord(true, far, {}, {}, &userText),
        ordinateRecord(false, {2, 3, 0}, {6, 5, 0}, {realOverride(140, 0.0)}, &userText),
        joggedRecord({}, {}), joggedRecord({10, 0, 0}, {10, 0, 0}), joggedRecord(far, far),
        joggedRecord({2, -3, 0}, {6, -1.5, 0}, {realOverride(50, 0.0)})}) {
    build(record);
    EXPECT_FALSE(entities.empty());
  }
}

}  // namespace

namespace {

// A rotated dimension of (0, 0) to (20, 0) with its line at y 5, inspected with the given flags,
// label "A" and rate "100%".
std::string inspectedRecord(int flags) {
  return "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n20\n20\n5\n30\n0\n"
         "70\n0\n3\nStandard\n100\nAcDbAlignedDimension\n13\n0\n23\n0\n33\n0\n14\n20\n24\n0\n"
         "34\n0\n50\n0\n100\nAcDbRotatedDimension\n1001\nACAD_DSTYLE_DIMINSPECT\n1070\n393\n"
         "1070\n1\n1070\n394\n1070\n" +
         std::to_string(flags) + "\n1070\n395\n1000\nA\n1070\n396\n1000\n100%\n";
}

TEST_F(OrdinateAndJog, InspectionTextsStandInARowInsideTheirFrame) {
  struct FrameCase {
    int flags;
    std::size_t arcs, lines;  // of the frame: arcs, and lines beyond the dimension's four
  };
  // Rounded ends: two arcs; pointed ends: four lines; no shape: no frame; each framed row has
  // its top and bottom and the separators of the label and the rate.
  for (const FrameCase& c : {FrameCase{0x31, 2, 4}, FrameCase{0x32, 0, 8}, FrameCase{0x30, 0, 0},
                             FrameCase{0x11, 2, 3}}) {
    build(inspectedRecord(c.flags));
    std::vector<const OdDbMText*> texts;
    std::size_t arcs = 0;
    double arcRadius = 0.0;
    for (const OdDbEntityPtr& entity : entities) {
      if (const OdDbMText* mtext = OdDbMText::cast(entity.get()).get()) texts.push_back(mtext);
      if (const OdDbArc* arc = OdDbArc::cast(entity.get()).get()) {
        ++arcs;
        arcRadius = arc->radiusValue();
      }
    }
    const bool rate = (c.flags & 0x20) != 0;
    ASSERT_EQ(texts.size(), rate ? 3u : 2u) << c.flags;
    EXPECT_EQ(arcs, c.arcs) << c.flags;
    EXPECT_EQ(lines.size(), 4 + c.lines) << c.flags << " " << linesText();
    // The measurement first, then the label to its left and the rate to its right, on one row
    // centred on the middle of the dimension line.
    EXPECT_EQ(texts[1]->contents().toUtf8(), "A");
    EXPECT_LT(texts[1]->location().x, texts[0]->location().x);
    if (rate) {
      EXPECT_EQ(texts[2]->contents().toUtf8(), "100%");
      EXPECT_GT(texts[2]->location().x, texts[0]->location().x);
    }
    for (const OdDbMText* t : texts) EXPECT_NEAR(t->location().y, texts[0]->location().y, 1e-9);
    if (arcs) {
      double tallest = 0.0;
      for (const OdDbMText* t : texts)
        tallest = std::max(tallest, odDimMeasureMText(const_cast<OdDbMText*>(t)).height());
      EXPECT_NEAR(arcRadius, tallest / 2.0 + kGap, 1e-9);
    }
  }
}

}  // namespace
