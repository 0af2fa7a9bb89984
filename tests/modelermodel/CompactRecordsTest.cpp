// Records keep their small fields in the spare flags of their links and their rare parts in
// their file: what they read comes back as read, through resolving, merging and writing.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

// The spare flags belong to the cell's holder: every change of the link keeps them, a copy
// starts without, and they never show in the link itself.
TEST(CompactRecords, LinkFlagsStayWithTheirCellAndNeverChangeTheLink) {
  File file;
  Point* record = file.create<Point>(OdGePoint3d(1, 2, 3));
  for (int flags = 0; flags < 4; ++flags) {
    SCOPED_TRACE(flags);
    AUXPointer cell;
    cell.setSpareFlag(0, flags & 1);
    cell.setSpareFlag(1, flags & 2);
    auto expectFlags = [&](const AUXPointer& c) {
      EXPECT_EQ(c.spareFlag(0), bool(flags & 1));
      EXPECT_EQ(c.spareFlag(1), bool(flags & 2));
    };
    EXPECT_TRUE(cell.isNull());
    for (std::int32_t index : {-1, 0, 5, AUXPointer::kHighestIndex, AUXPointer::kLowestIndex}) {
      cell.setIndex(index);
      EXPECT_FALSE(cell.resolved());
      EXPECT_EQ(cell.storedIndex(), index);
      EXPECT_EQ(cell.writtenIndex(&file), index);
      expectFlags(cell);
    }
    // An index beyond the word's 29 bits names no record: no table comes near it.
    for (std::int32_t index : {AUXPointer::kHighestIndex + 1, 0x7FFFFFFF,
                               AUXPointer::kLowestIndex - 1, -2147483647 - 1}) {
      cell.setIndex(index);
      EXPECT_EQ(cell.storedIndex(), -1);
      expectFlags(cell);
    }
    cell.setIndex(record->index());
    cell.resolve(&file, false);
    EXPECT_EQ(cell.target(&file), record);
    EXPECT_EQ(cell.writtenIndex(&file), record->index());
    expectFlags(cell);
    cell.set(nullptr);
    EXPECT_TRUE(cell.isNull());
    EXPECT_EQ(cell.writtenIndex(&file), -1);
    expectFlags(cell);
    AUXPointer other(record);
    other.setSpareFlag(0, !(flags & 1));
    cell = other;
    EXPECT_EQ(cell.target(&file), record);
    expectFlags(cell);
    const AUXPointer copy(cell);
    EXPECT_EQ(copy.target(&file), record);
    EXPECT_FALSE(copy.spareFlag(0));
    EXPECT_FALSE(copy.spareFlag(1));
  }
}

// The tokens of one SAT record line, split at blanks.
std::vector<std::string> tokensOf(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream words(line);
  for (std::string word; words >> word;) tokens.push_back(word);
  return tokens;
}

std::string joined(const std::vector<std::string>& tokens) {
  std::string line;
  for (const std::string& token : tokens) line += (line.empty() ? "" : " ") + token;
  return line;
}

// A box at version 21800 whose coedges and edges take every sense, every convexity word, a
// word of their own, owner integers of every size and vertex end numbers: each reads as
// written and writes back byte for byte, though they share words with the links.
TEST(CompactRecords, SensesConvexityWordsAndOwnerIntegersComeBackAsRead) {
  File built;
  built.buildBox(2, 3, 4);
  const std::string sat = writeModel(built, kTypeWordSat | 21800);
  const std::vector<std::string> words = {"unknown", "convex",           "concave",
                                          "tangent", "tangent_convex",   "tangent_concave",
                                          "knife",   "a_word_of_its_own"};
  const std::vector<std::string> tails = {"0", "-1", "1", "2147483647", "-2147483648", "77"};
  std::istringstream lines(sat);
  std::string text;
  int coedges = 0, edges = 0, vertices = 0;
  std::vector<int> vertexEnds;
  std::vector<bool> coedgeReversed, edgeReversed;
  std::vector<std::string> edgeWords, coedgeTails;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> tokens = tokensOf(line);
    // coedge ... sense owner tail pcurve #; edge ... sense @n word #; vertex ... end point #
    if (!tokens.empty() && tokens[0] == "vertex") {
      const std::size_t n = tokens.size();
      ASSERT_GE(n, 4u);
      // Every other vertex says "either end" (always written back as read).
      if (vertices % 2 == 0) tokens[n - 3] = "2";
      vertexEnds.push_back(std::stoi(tokens[n - 3]));
      ++vertices;
      line = joined(tokens);
    } else if (!tokens.empty() && tokens[0] == "coedge") {
      const std::size_t n = tokens.size();
      ASSERT_GE(n, 6u);
      const bool reversed = coedges % 2 == 1;
      tokens[n - 5] = reversed ? "reversed" : "forward";
      tokens[n - 3] = tails[std::size_t(coedges) % tails.size()];
      coedgeReversed.push_back(reversed);
      coedgeTails.push_back(tokens[n - 3]);
      ++coedges;
      line = joined(tokens);
    } else if (!tokens.empty() && tokens[0] == "edge") {
      const std::size_t n = tokens.size();
      ASSERT_GE(n, 5u);
      const bool reversed = (edges / 2) % 2 == 1;
      const std::string& word = words[std::size_t(edges) % words.size()];
      tokens[n - 4] = reversed ? "reversed" : "forward";
      tokens[n - 3] = "@" + std::to_string(word.size());
      tokens[n - 2] = word;
      edgeReversed.push_back(reversed);
      edgeWords.push_back(word);
      ++edges;
      line = joined(tokens);
    }
    text += line + "\r\n";
  }
  ASSERT_EQ(coedges, 24);
  ASSERT_EQ(edges, 12);
  auto model = readModel(text);
  ASSERT_NE(model, nullptr);
  int coedge = 0, edge = 0, vertex = 0;
  for (int i = 0; ENTITY* record = model->recordAt(i); ++i) {
    if (auto* v = recordAs<Vertex>(record)) {
      EXPECT_EQ(v->endIndex(), vertexEnds[std::size_t(vertex)]) << "vertex " << vertex;
      EXPECT_NE(v->edge(), nullptr);
      ++vertex;
    }
    if (auto* c = recordAs<Coedge>(record)) {
      EXPECT_EQ(c->isReversed(), coedgeReversed[std::size_t(coedge)]) << "coedge " << coedge;
      EXPECT_EQ(std::to_string(c->ownerTail()), coedgeTails[std::size_t(coedge)]);
      EXPECT_NE(c->edge(), nullptr);
      ++coedge;
    } else if (auto* e = recordAs<Edge>(record)) {
      EXPECT_EQ(e->isReversed(), edgeReversed[std::size_t(edge)]) << "edge " << edge;
      EXPECT_EQ(e->convexity(), edgeWords[std::size_t(edge)]);
      EXPECT_TRUE(e->paramsKnown());
      EXPECT_NE(e->coedge(), nullptr);
      EXPECT_NE(e->endVertex(), nullptr);
      ++edge;
    }
  }
  EXPECT_EQ(writeModel(*model, kTypeWordSat | 21800), text);
  EXPECT_EQ(vertex, 8);
  // An end number of no kind is kept with the vertex's parts as read.
  const std::string vertexEnd = "vertex $-1 -1 $-1 $";
  std::string odd = text;
  const std::size_t at = odd.find(vertexEnd);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = odd.find(' ', odd.find('$', at + vertexEnd.size() - 1)) + 1;
  odd.replace(end, odd.find(' ', end) - end, "-7");
  auto oddModel = readModel(odd);
  ASSERT_NE(oddModel, nullptr);
  for (int i = 0; ENTITY* record = oddModel->recordAt(i); ++i) {
    if (auto* v = recordAs<Vertex>(record)) {
      EXPECT_EQ(v->endIndex(), -7);
      break;
    }
  }
}

// A record's parts as read (here a history integer and a name in capitals) go with it when its
// model is merged into another, and outlive the model it came from.
TEST(CompactRecords, AMergedRecordKeepsItsPartsAsRead) {
  const std::string source = acistest::satHeader() +
                             "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                             "POINT $-1 7 $-1 1 2 3 #\r\n"
                             "End-of-ACIS-data \r\n";
  const std::string target = acistest::satHeader() +
                             "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                             "End-of-ACIS-data \r\n";
  auto merged = readModel(target);
  ASSERT_NE(merged, nullptr);
  {
    std::vector<std::unique_ptr<File>> others;
    others.push_back(readModel(source));
    ASSERT_NE(others[0], nullptr);
    ASSERT_TRUE(merged->mergeFiles(others, false));
  }
  ENTITY* point = nullptr;
  for (int i = 0; ENTITY* record = merged->recordAt(i); ++i)
    if (recordAs<Point>(record)) point = record;
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->historyIndex(), 7);
  EXPECT_EQ(point->readName(), "POINT");
  EXPECT_NE(writeModel(*merged, kTypeWordSat | 700).find("POINT $-1 7 $-1 1 2 3 #"),
            std::string::npos);
}

// A surface keeps its two ranges as bounds and flags: bounded, bounded on one side or not at
// all, each reads as written and writes back unchanged.
TEST(CompactRecords, SurfaceRangesOfEveryKindComeBackAsRead) {
  struct Case {
    const char* ranges;
    bool uBelow, uAbove, vBelow, vAbove;
    double uLow, uHigh, vLow, vHigh;
  };
  const Case cases[] = {
      {"I I I I", false, false, false, false, 0, 0, 0, 0},
      {"F -1.5 F 2 F 0 F 10", true, true, true, true, -1.5, 2, 0, 10},
      {"F 3 I I F -4", true, false, false, true, 3, 3, -4, -4},
      {"I F 7 F 0.25 I", false, true, true, false, 7, 7, 0.25, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges);
    const std::string text = acistest::satHeader() +
                             "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                             "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 reverse_v " +
                             std::string(c.ranges) + " #\r\nEnd-of-ACIS-data \r\n";
    auto model = readModel(text);
    ASSERT_NE(model, nullptr);
    Plane* plane = nullptr;
    for (int i = 0; ENTITY* record = model->recordAt(i); ++i)
      if (auto* p = dynamic_cast<Plane*>(record)) plane = p;
    ASSERT_NE(plane, nullptr);
    const OdGeInterval u = plane->def().uRange(), v = plane->def().vRange();
    EXPECT_EQ(u.isBoundedBelow(), c.uBelow);
    EXPECT_EQ(u.isBoundedAbove(), c.uAbove);
    EXPECT_EQ(v.isBoundedBelow(), c.vBelow);
    EXPECT_EQ(v.isBoundedAbove(), c.vAbove);
    EXPECT_EQ(u.lowerBound(), c.uLow);
    EXPECT_EQ(u.upperBound(), c.uHigh);
    EXPECT_EQ(v.lowerBound(), c.vLow);
    EXPECT_EQ(v.upperBound(), c.vHigh);
    EXPECT_EQ(u.tolerance(), 1e-12);
    EXPECT_TRUE(plane->def().reverseV());
    EXPECT_EQ(acistest::satRecords(writeModel(*model, kTypeWordSat | 700)),
              acistest::satRecords(text));
  }
}

}  // namespace
