#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiPolylineRunGatherer.h"

namespace {

// What reaches the destination, one line a call: "run" with its polylines' first x values and
// point counts, "polyline", "circle".
class GathererCallLog : public OdGiEmptyGeometry {
 public:
  std::vector<std::string> calls;

  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d*, OdInt32 marker) override {
    std::string line = "run";
    for (const OdInt32 count : counts) {
      line += " " + std::to_string(int(points->x)) + "x" + std::to_string(count);
      points += count;
    }
    if (normal) line += " n" + std::to_string(int(normal->z));
    calls.push_back(line + " m" + std::to_string(marker));
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    calls.push_back("polyline " + std::to_string(n));
  }
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d*) override {
    calls.push_back("circle");
  }
};

// A stroke of `n` points, all at x = `x`.
std::vector<OdGePoint3d> gathererStroke(double x, int n) {
  return std::vector<OdGePoint3d>(n, OdGePoint3d(x, 1, 0));
}

using GathererCalls = std::vector<std::string>;
const OdGeVector3d kGathererUp(0, 0, 1), kGathererDown(0, 0, -1);

TEST(PolylineRunGatherer, HandsOnRunsInDrawingOrderSplitByStateAndOtherPrimitives) {
  GathererCallLog log;
  {
    OdGiPolylineRunGatherer gatherer(log);
    auto draw = [&](double x, int n, const OdGeVector3d* normal, OdInt32 marker = -1) {
      const auto points = gathererStroke(x, n);
      gatherer.drawPolyline(n, points.data(), normal, nullptr, marker);
    };
    draw(1, 2, &kGathererUp);
    draw(2, 3, &kGathererUp);
    gatherer.drawCircle(OdGePoint3d(), 1.0, kGathererUp, nullptr);  // the run before it goes first
    draw(3, 2, &kGathererUp);
    draw(4, 2, &kGathererDown);                               // another normal
    draw(5, 2, &kGathererDown, 7);                            // another marker
    draw(6, 2, nullptr, 7);                                   // no normal
    gatherer.drawPolyline(0, nullptr, nullptr, nullptr, -1);  // nothing to gather: on at once
    draw(8, 2, nullptr, 7);
    gatherer.finish();
    EXPECT_EQ(log.calls,
              (GathererCalls{"run 1x2 2x3 n1 m-1", "circle", "run 3x2 n1 m-1", "run 4x2 n-1 m-1",
                             "run 5x2 n-1 m7", "run 6x2 m7", "polyline 0", "run 8x2 m7"}));
    log.calls.clear();
    draw(9, 2, &kGathererUp);
  }
  // What is left when the gatherer goes is handed on too.
  EXPECT_EQ(log.calls, (GathererCalls{"run 9x2 n1 m-1"}));
}

TEST(PolylineRunGatherer, LongStringsGoOnInPartsAndLongStrokesWhole) {
  GathererCallLog log;
  OdGiPolylineRunGatherer gatherer(log);
  constexpr int kEach = 100;  // three strokes overflow the room for points
  for (int i = 0; i < 3; ++i) {
    const auto points = gathererStroke(i, kEach);
    gatherer.drawPolyline(kEach, points.data(), nullptr, nullptr, -1);
  }
  const auto longStroke = gathererStroke(9, OdGiPolylineRunGatherer::kMaxPoints + 1);
  gatherer.drawPolyline(OdInt32(longStroke.size()), longStroke.data(), nullptr, nullptr, -1);
  std::vector<OdGePoint3d> dots(OdGiPolylineRunGatherer::kMaxPolylines + 1, OdGePoint3d(5, 0, 0));
  for (const OdGePoint3d& dot : dots) gatherer.drawPolyline(1, &dot, nullptr, nullptr, -1);
  gatherer.finish();
  ASSERT_EQ(log.calls.size(), 5u);
  EXPECT_EQ(log.calls[0], "run 0x100 1x100 m-1");
  EXPECT_EQ(log.calls[1], "run 2x100 m-1");
  EXPECT_EQ(log.calls[2], "polyline 257");
  EXPECT_EQ(log.calls[3].size(),
            std::string("run").size() + 4 * OdGiPolylineRunGatherer::kMaxPolylines + 4);
  EXPECT_EQ(log.calls[4], "run 5x1 m-1");
}

// Room for a glyph's polylines at once: they join the run, or start the next one whole when they
// do not fit beside it; none is given for polylines that could not be gathered together.
TEST(PolylineRunGatherer, RoomForSeveralPolylinesKeepsThemInOneRun) {
  GathererCallLog log;
  OdGiPolylineRunGatherer gatherer(log);
  const auto fill = [&](std::span<const OdInt32> counts, double x) {
    std::size_t total = 99;
    OdGePoint3d* room = gatherer.roomForAll(counts, &kGathererUp, nullptr, -1, total);
    if (!room) return std::size_t(0);
    for (std::size_t i = 0; i < total; ++i) room[i] = OdGePoint3d(x + double(i), 0, 0);
    return total;
  };
  const OdInt32 glyph[] = {2, 3};
  EXPECT_EQ(fill(glyph, 10), 5u);
  EXPECT_EQ(fill(glyph, 20), 5u);
  const OdInt32 wide[] = {100, 150};  // fits alone, not beside the two glyphs
  EXPECT_EQ(fill(wide, 30), 250u);
  const OdInt32 none[] = {2, 0}, tooMany[] = {200, 57};
  EXPECT_EQ(fill(none, 40), 0u);
  EXPECT_EQ(fill(tooMany, 40), 0u);
  EXPECT_EQ(fill({}, 40), 0u);
  const std::vector<OdInt32> dots(OdGiPolylineRunGatherer::kMaxPolylines + 1, 1);
  EXPECT_EQ(fill(dots, 40), 0u);
  gatherer.finish();
  EXPECT_EQ(log.calls,
            (GathererCalls{"run 10x2 12x3 20x2 22x3 n1 m-1", "run 30x100 130x150 n1 m-1"}));
}

// Glyphs whose counts the caller summed go on the run begun for the first: a glyph that does
// not fit beside them begins the next run alike (same normal and marker), and one that could not
// be gathered at all gets no room.
TEST(PolylineRunGatherer, SummedGlyphsGoOnTheRunBegunForTheFirst) {
  GathererCallLog log;
  OdGiPolylineRunGatherer gatherer(log);
  const auto place = [](OdGePoint3d* room, std::size_t total, double x) {
    if (!room) return std::size_t(0);
    for (std::size_t i = 0; i < total; ++i) room[i] = OdGePoint3d(x + double(i), 0, 0);
    return total;
  };
  const OdInt32 first[] = {2, 3}, glyph[] = {4}, wide[] = {100, 150}, tooMany[] = {200, 57};
  std::size_t total = 0;
  OdGePoint3d* room = gatherer.roomForAll(first, &kGathererDown, nullptr, 7, total);
  EXPECT_EQ(place(room, total, 10), 5u);
  EXPECT_EQ(place(gatherer.roomForMoreSummed(glyph, 4), 4, 20), 4u);
  EXPECT_EQ(place(gatherer.roomForMoreSummed(wide, 250), 250, 30), 250u);
  EXPECT_EQ(gatherer.roomForMoreSummed(tooMany, 257), nullptr);
  EXPECT_EQ(gatherer.roomForMoreSummed({}, 0), nullptr);
  const std::vector<OdInt32> dots(OdGiPolylineRunGatherer::kMaxPolylines + 1, 1);
  EXPECT_EQ(gatherer.roomForMoreSummed(dots, dots.size()), nullptr);
  gatherer.finish();
  EXPECT_EQ(log.calls, (GathererCalls{"run 10x2 12x3 20x4 n-1 m7", "run 30x100 130x150 n-1 m7"}));
}

// A caller writing at the run's room goes on the run begun for the first glyph; what it took is
// handed on with the run, and after a finish the room is the next run's, begun alike.
TEST(PolylineRunGatherer, RoomWrittenByTheCallerGoesOnTheRunItWasTakenFrom) {
  GathererCallLog log;
  OdGiPolylineRunGatherer gatherer(log);
  const OdInt32 first[] = {2};
  std::size_t total = 0;
  OdGePoint3d* at = gatherer.roomForAll(first, &kGathererDown, nullptr, 7, total);
  at[0] = at[1] = OdGePoint3d(10, 0, 0);
  OdGiPolylineRunGatherer::Room room = gatherer.roomLeft();
  EXPECT_EQ(room.pointsLeft, OdGiPolylineRunGatherer::kMaxPoints - 2);
  EXPECT_EQ(room.polylinesLeft, OdGiPolylineRunGatherer::kMaxPolylines - 1);
  const auto write = [&room](double x, OdInt32 n) {
    room.counts[0] = n;
    for (OdInt32 i = 0; i < n; ++i) room.points[i] = OdGePoint3d(x, 0, 0);
  };
  write(20, 3);
  gatherer.tookRoom(3, 1);
  gatherer.finish();
  room = gatherer.roomLeft();
  EXPECT_EQ(room.pointsLeft, OdGiPolylineRunGatherer::kMaxPoints);
  write(30, 4);
  gatherer.tookRoom(4, 1);
  gatherer.finish();
  EXPECT_EQ(log.calls, (GathererCalls{"run 10x2 20x3 n-1 m7", "run 30x4 n-1 m7"}));
}

TEST(PolylineRunGatherer, TheDefaultRunDrawsItsPolylinesOneByOne) {
  GathererCallLog log;
  const auto points = gathererStroke(0, 5);
  const OdInt32 counts[] = {2, 3};
  log.OdGiConveyorGeometry::drawPolylineRun(counts, points.data(), nullptr, nullptr, -1);
  EXPECT_EQ(log.calls, (GathererCalls{"polyline 2", "polyline 3"}));
}

}  // namespace
