#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiLineRunBatch.h"

namespace {

// Each run as its polylines' first x values and the normal's z: "run 0 1 2 n1".
class LineRunCallLog : public OdGiEmptyGeometry {
 public:
  std::vector<std::string> calls;
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 marker) override {
    std::string line = "run";
    for (const OdInt32 count : counts) {
      EXPECT_EQ(count, 2);
      EXPECT_EQ(points[1].y, points[0].x + 0.5);  // each line's own ends, in order
      line += " " + std::to_string(int(points->x));
      points += count;
    }
    EXPECT_EQ(extrusion, nullptr);
    EXPECT_EQ(marker, -1);
    calls.push_back(line + " n" + std::to_string(int(normal->z)));
  }
};

// A batch hands a run on when it is full or the normal changes, and what is left on flush;
// a second flush hands on nothing.
TEST(LineRunBatch, HandsOnFullRunsAndRunsOfOneNormal) {
  LineRunCallLog log;
  OdGiLineRunBatch batch(log);
  const OdGeVector3d up(0, 0, 1), down(0, 0, -1);
  const auto add = [&](int x, const OdGeVector3d& normal) {
    const OdGePoint3d ends[2] = {OdGePoint3d(x, 0, 0), OdGePoint3d(x, x + 0.5, 0)};
    batch.add(ends, normal);
  };
  const int lines = int(OdGiLineRunBatch::kLines) + 3;
  for (int x = 0; x < lines; ++x) add(x, up);
  add(lines, down);
  add(lines + 1, up);
  batch.flush();
  batch.flush();
  std::string full = "run";
  for (int x = 0; x < int(OdGiLineRunBatch::kLines); ++x) full += " " + std::to_string(x);
  const int k = int(OdGiLineRunBatch::kLines);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{full + " n1",
                                      "run " + std::to_string(k) + " " + std::to_string(k + 1) +
                                          " " + std::to_string(k + 2) + " n1",
                                      "run " + std::to_string(lines) + " n-1",
                                      "run " + std::to_string(lines + 1) + " n1"}));
}

}  // namespace
