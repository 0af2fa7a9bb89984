// The raster picture painted on a thread of its own gives the pixels of the picture painted on
// the calling thread: the same routines on the same scenes, both ways, compared pixel by pixel,
// and whole drawings compared byte by byte as saved.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "app/SurfaceWorker.h"
#include "app/ThreadShare.h"
#include "platform/kernel/OdHelperThreads.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "platform/kernel/OdUsableCores.h"
#include "tests/app/ConverterFixture.h"

namespace {

// Width and height of the test pictures in pixels, and also the bound the stroke positions wrap
// at.
constexpr int kScene = 64;

std::vector<DevicePoint> squareAt(double x, double y, double side) {
  return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
}

// Many short strokes: enough points to fill several of the worker's batches and to make the
// calling thread wait for room in its queue.
void manyStrokes(CIMGOpenDwg& c, int strokes) {
  std::vector<DevicePoint> points;
  std::vector<int> counts;
  for (int i = 0; i < strokes; ++i) {
    // Positions follow from i alone, so both painters are given identical strokes. Starts stay
    // within 0 to 63 (i = 10 gives x = 70 % 64 = 6, y = 130 % 64 = 2), while ends may run over the
    // border.
    const double x = (i * 7) % kScene, y = (i * 13) % kScene;
    points.push_back({x, y, 0});
    points.push_back({x + 3.5, y + (i % 5), 0});
    points.push_back({x + 1.0, y + 4.0, 0});
    counts.push_back(3);
    // Strokes are handed over in runs of 20, that is 60 points a call. A rest of fewer than 20
    // would not be drawn, so callers pass multiples of 20. The colour is set at each run and stays
    // changed afterwards: i is 19, 39, 59 and so on, which picks entries 2, 4 and 6 in turn.
    if (counts.size() == 20) {
      c.currentColor = colorTable[1 + i % 6];
      c.drawPolylines(points, counts);
      points.clear();
      counts.clear();
    }
  }
}

// A named drawing routine; the name goes into failure messages, and the routine runs on a
// converter whose output surface already exists.
struct Scene {
  const char* name;
  std::function<void(CIMGOpenDwg&)> draw;
};

// Built once and kept for the whole program. The tests of the batch rules take the last scene
// through back(), so the scene with the most strokes (60,000 of 3 points) has to stay at the end.
const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"thin lines, a dot, an outline and an extruded polyline",
       [](CIMGOpenDwg& c) {
         c.currentColor = colorTable[1];
         c.drawPolyline(std::vector<DevicePoint>{{1, 1, 0}, {60, 40, 0}, {30, 62, 0}});
         c.drawPolyline(std::vector<DevicePoint>{{10.2, 50.1, 0}});
         c.drawPolygonOutline(squareAt(5, 5, 20));
         c.drawExtrudedPolyline(std::vector<DevicePoint>{{30, 5, 0}, {50, 12, 0}},
                                DevicePoint{4, 9, 0});
       }},
      {"wide pens, drawn polyline by polyline",
       [](CIMGOpenDwg& c) {
         c.currentColor = 0x00A0B0;  // a true colour: the lineweight gives the width
         // Needs the resolution to be set already, as painted() does. At about 3.94 pixels a
         // millimetre this is 127, which in hundredths of a millimetre is 1.27 mm, or some 5
         // pixels.
         c.currentLineweight = static_cast<std::int32_t>(500 / c.pixelsPerMm);
         const std::vector<DevicePoint> points = {{2, 2, 0},   {60, 10, 0}, {5, 30, 0},
                                                  {50, 60, 0}, {20, 20, 0}, {21, 20, 0}};
         const std::vector<int> counts = {2, 2, 2, 99};  // the last count runs past the points
         c.drawPolylines(points, counts);
         c.drawPolyline(squareAt(30, 30, 20));
       }},
      {"fills with outlined edges and background masks",
       [](CIMGOpenDwg& c) {
         c.currentColor = colorTable[3];
         c.fillPolygon(squareAt(2, 2, 40));
         c.outlineGlyphs = 1;
         c.currentColor = colorTable[5];
         c.fillPolygon(std::vector<DevicePoint>{{20, 20, 0}, {60, 25, 0}, {22, 21, 0}});
         c.fillDevicePolygon(std::vector<DevicePointI>{{40, 40}, {63, 40}, {50, 63}});
         c.fillBackgroundPolygon(squareAt(10, 10, 12));
         c.outlineGlyphs = 0;
       }},
      {"clips pushed, narrowed and popped between the calls",
       [](CIMGOpenDwg& c) {
         const std::vector<int> oneLoop = {4};
         const std::vector<DevicePointI> left = {{0, 0}, {30, 0}, {30, 64}, {0, 64}};
         const std::vector<DevicePointI> diamond = {{15, 5}, {28, 30}, {15, 55}, {2, 30}};
         c.currentColor = colorTable[1];
         c.saveClip();
         c.clipToPolygons(left, oneLoop, true);
         // Asks for the whole picture, but the clip leaves only the columns left of 30.
         c.fillPolygon(squareAt(0, 0, 64));
         c.saveClip();
         // The diamond spans x from 2 to 28 and so lies within the left part; the narrowed clip is
         // the diamond itself.
         c.clipToPolygons(diamond, oneLoop, true);
         c.currentColor = colorTable[4];
         manyStrokes(c, 400);
         c.resetClip();
         c.currentColor = colorTable[2];
         // The diamond has been popped by now, so this line is cut at x = 30 only.
         c.drawPolyline(std::vector<DevicePoint>{{0, 32, 0}, {63, 33, 0}});
         c.resetClip();
         c.resetClip();  // unmatched: the whole picture again
         c.drawPolyline(std::vector<DevicePoint>{{0, 60, 0}, {63, 2, 0}});
       }},
      {"a raster image among the lines, clipped to its polygon",
       [](CIMGOpenDwg& c) {
         c.currentColor = colorTable[1];
         manyStrokes(c, 300);
         std::vector<std::uint32_t> pixels(8 * 6);
         // The largest index is 47, and 47 * 5 = 235 still fits a byte, so no channel carries into
         // the next: the pixels all differ and stay opaque.
         for (std::size_t i = 0; i < pixels.size(); ++i)
           pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x050301);
         DeviceRasterImage image;
         image.pixels = pixels.data();
         image.width = 8;
         image.height = 6;
         image.topLeft = {10, 50, 0};
         // The two vectors are perpendicular (4 * 1 + 1 * -4 = 0) and equally long, so the image
         // is turned but not skewed.
         image.right = {4, 1, 0};
         image.down = {1, -4, 0};
         const std::vector<DevicePoint> clip = {{10, 50, 0}, {45, 55, 0}, {12, 20, 0}};
         image.clip = clip;
         c.drawRasterImage(image);
         // Assigning the same size overwrites the memory in place. A worker that had queued only
         // the pointer would paint zeros here and differ from the picture painted alone.
         pixels.assign(pixels.size(), 0);  // the device's pixels are its own after the call
         c.currentColor = colorTable[6];
         c.drawPolyline(std::vector<DevicePoint>{{0, 40, 0}, {63, 40, 0}});
       }},
      {"a polyline and a fill larger than a batch between queued strokes",
       [](CIMGOpenDwg& c) {
         manyStrokes(c, 2000);
         std::vector<DevicePoint> spiral;
         // The spiral winds about 64 times around the centre while its radius shrinks from 30 to
         // 6. Its 40,000 points exceed a batch of some 32,000, and the strokes before and after it
         // show whether the order is kept.
         for (int i = 0; i < 40000; ++i)
           spiral.push_back({32 + 30 * std::cos(i * 0.01) * (1 - i / 50000.0),
                             32 + 30 * std::sin(i * 0.01) * (1 - i / 50000.0), 0});
         c.currentColor = colorTable[2];
         c.drawPolyline(spiral);
         c.currentColor = colorTable[4];
         c.fillPolygon(spiral);
         manyStrokes(c, 2000);
       }},
      {"many batches of polylines", [](CIMGOpenDwg& c) { manyStrokes(c, 60000); }},
  };
  return all;
}

class SurfaceWorkerTest : public ::testing::Test {
 protected:
  // Paints one scene on a fresh converter and returns its pixels row by row. The thread use and
  // the share are set before makeOutputSurface, so they are in place when the worker comes to be.
  // The pixels are copied out because the surface they belong to ends with this call.
  std::vector<std::uint32_t> painted(const Scene& scene, SurfaceThreadUse use,
                                     bool* threaded = nullptr, ThreadShare* share = nullptr) {
    CIMGOpenDwg converter;
    converter.surfaceThreadUse = use;
    converter.setThreadShare(share);
    converter.setColorOptions(7, 0, 100 / kMillimetresPerInch);
    converter.setOutputFormat(2, 3, 100, 0, 0, 1, kScene, kScene);
    OutputSurface surface = converter.makeOutputSurface();
    scene.draw(converter);
    // Read while the surface lives: the converter's worker pointer is null again once the surface
    // is gone. A worker exists with SurfaceThreadUse::Never too; it just reports that it has no
    // thread.
    if (threaded != nullptr) *threaded = converter.canvas.surfaceWorker->threaded();
    const kx::gfx::PixelView view = surface.raster()->pixels();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) pixels.push_back(view.at(x, y));
    return pixels;
  }
};

TEST_F(SurfaceWorkerTest, EverySceneGivesTheSamePixelsOnEitherThread) {
  for (const Scene& scene : scenes()) {
    bool threaded = false;
    const std::vector<std::uint32_t> alone = painted(scene, SurfaceThreadUse::Never);
    const std::vector<std::uint32_t> beside = painted(scene, SurfaceThreadUse::Always, &threaded);
    EXPECT_TRUE(threaded) << scene.name;
    EXPECT_EQ(alone, beside) << scene.name;
    std::size_t drawn = 0;
    // White is the background chosen in painted(). Without this count two blank pictures would
    // pass as equal.
    for (const std::uint32_t p : alone) drawn += p != 0xFFFFFFFFu ? 1 : 0;
    EXPECT_GT(drawn, 0u) << scene.name << ": the scene draws something";
  }
}

// A run's counts as a caller may get them wrong: the run draws the polylines before the first
// count that has no points or runs past them, as drawn one by one, and nothing after; with a
// thin pen and with a wide one (drawn polyline by polyline, by counts it is handed).
TEST_F(SurfaceWorkerTest, ARunDrawsItsPolylinesUpToTheFirstBadCount) {
  const std::vector<DevicePoint> points = {{2, 2, 0},   {60, 10, 0}, {5, 30, 0}, {50, 60, 0},
                                           {20, 20, 0}, {21, 40, 0}, {3, 61, 0}};
  struct Case {
    const char* name;
    std::vector<int> counts;
    std::size_t drawn;  // how many of the counts are drawn
  };
  // The counts are checked one by one, not by their sum: {5, -1, 3} adds up to exactly the 7
  // points, yet only its first polyline is drawn. In {2, 3, 9} five points are used and two are
  // left, too few for the 9.
  const std::vector<Case> cases = {
      {"every point in a polyline", {2, 3, 2}, 3},
      {"points left over", {2, 3}, 2},
      {"an empty polyline", {2, 0, 3}, 1},
      {"a negative count", {3, -2, 4}, 1},
      {"a count past the points", {2, 3, 9}, 2},
      {"a sum of the points with a negative count", {5, -1, 3}, 1},
      {"no polylines", {}, 0},
  };
  for (const bool wide : {false, true}) {
    // Has to run inside the scene, because the wide pen divides by a resolution that painted()
    // sets on its own converter.
    const auto pen = [wide](CIMGOpenDwg& converter) {
      converter.currentColor = wide ? 0x00A0B0 : colorTable[1];
      if (wide)
        converter.currentLineweight = static_cast<std::int32_t>(500 / converter.pixelsPerMm);
    };
    for (const Case& c : cases) {
      const Scene run{c.name, [&](CIMGOpenDwg& converter) {
                        pen(converter);
                        converter.drawPolylines(points, c.counts);
                      }};
      const Scene oneByOne{c.name, [&](CIMGOpenDwg& converter) {
                             pen(converter);
                             std::size_t first = 0;
                             for (std::size_t k = 0; k < c.drawn; ++k) {
                               const auto n = static_cast<std::size_t>(c.counts[k]);
                               // Stays within the points because drawn stops before the first bad
                               // count; the counts used here are positive and fit.
                               converter.drawPolyline(std::span(points).subspan(first, n));
                               first += n;
                             }
                           }};
      // Both pictures are painted on the calling thread, so a difference can only come from how
      // the run is split into polylines.
      EXPECT_EQ(painted(run, SurfaceThreadUse::Never), painted(oneByOne, SurfaceThreadUse::Never))
          << c.name << (wide ? ", wide pen" : ", thin pen");
    }
  }
}

// A primitive with a point that is not finite (one that overflowed on its way to the picture)
// has no pixels: it is lost whole and counted, and the rest is drawn, the same on either thread:
// on the calling thread its routine throws, beside it the worker counts it for takeLost().
TEST_F(SurfaceWorkerTest, APrimitiveWithAPointThatIsNotFiniteIsLostAndCountedOnEitherThread) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const std::vector<std::function<void(CIMGOpenDwg&)>> primitives = {
      [&](CIMGOpenDwg& c) {
        c.drawPolyline(std::vector<DevicePoint>{{1, 1, 0}, {nan, 40, 0}});
      },
      // A run whose middle stroke reaches to infinity: its two other strokes are drawn.
      [&](CIMGOpenDwg& c) {
        c.drawPolylines(
            std::vector<DevicePoint>{
                {2, 2, 0}, {60, 10, 0}, {5, 30, 0}, {inf, 30, 0}, {20, 20, 0}, {21, 40, 0}},
            std::vector<int>{2, 2, 2});
      },
      [&](CIMGOpenDwg& c) {
        c.drawExtrudedPolyline(std::vector<DevicePoint>{{30, 5, 0}, {50, 12, 0}},
                               DevicePoint{4, -inf, 0});
      },
      [&](CIMGOpenDwg& c) {
        c.drawPolygonOutline(std::vector<DevicePoint>{{5, 5, 0}, {25, 5, 0}, {5, nan, 0}});
      },
      [&](CIMGOpenDwg& c) {
        c.fillPolygon(std::vector<DevicePoint>{{2, 2, 0}, {40, 2, 0}, {-inf, 40, 0}});
      },
      [&](CIMGOpenDwg& c) {
        c.drawPolyline(std::vector<DevicePoint>{{0, 60, 0}, {63, 2, 0}});
      },
  };
  // Paints the primitives and adds what was lost to the caller's total, from whichever way it is
  // reported: an exception out of the routine, or the worker's own count.
  const auto paint = [&](SurfaceThreadUse use, std::size_t& lost) {
    const Scene scene{"", [&](CIMGOpenDwg& c) {
                        c.currentColor = colorTable[1];
                        // Counted as the device counts what a routine loses.
                        for (const auto& primitive : primitives) {
                          try {
                            // Each primitive has a try of its own, so that one which throws does
                            // not keep the later ones from being drawn.
                            primitive(c);
                          } catch (const PolylinesNotDrawn& e) {
                            // A run may lose some of its strokes and draw the others, so this
                            // exception carries a number; a single primitive counts as one.
                            lost += static_cast<std::size_t>(e.lost);
                          } catch (const PointNotFinite&) {
                            ++lost;
                          }
                        }
                        // The worker finds bad points as it paints. Taking the count before the
                        // queue is empty could miss some of them.
                        c.canvas.surfaceWorker->drain();
                        const SurfaceWorker::Lost late = c.canvas.surfaceWorker->takeLost();
                        lost += late.count;
                        // With nothing counted by the worker there is no reason to compare; the
                        // calling thread's losses have already been added by the catches.
                        if (late.count > 0) {
                          EXPECT_EQ(late.reason, PointNotFinite().what());
                        }
                      }};
    return painted(scene, use);
  };
  std::size_t lostAlone = 0, lostBeside = 0;
  const std::vector<std::uint32_t> alone = paint(SurfaceThreadUse::Never, lostAlone);
  const std::vector<std::uint32_t> beside = paint(SurfaceThreadUse::Always, lostBeside);
  // One each for the polyline, the run's middle stroke, the extruded polyline, the outline and the
  // fill. The sixth primitive is finite.
  EXPECT_EQ(lostAlone, 5u);
  EXPECT_EQ(lostBeside, 5u);
  EXPECT_EQ(alone, beside);
  // What is drawn is the finite primitives alone: the last line and the run's two strokes.
  const Scene finite{"", [](CIMGOpenDwg& c) {
                       c.currentColor = colorTable[1];
                       c.drawPolyline(std::vector<DevicePoint>{{2, 2, 0}, {60, 10, 0}});
                       c.drawPolyline(std::vector<DevicePoint>{{20, 20, 0}, {21, 40, 0}});
                       c.drawPolyline(std::vector<DevicePoint>{{0, 60, 0}, {63, 2, 0}});
                     }};
  EXPECT_EQ(alone, painted(finite, SurfaceThreadUse::Never));
}

TEST_F(SurfaceWorkerTest, TheThreadStartsOnlyOnceThePointsPayForIt) {
  kx::gfx::RasterSurface alone(kScene, kScene, 100), beside(kScene, kScene, 100);
  std::vector<kx::gfx::ClipRegion> clipsAlone, clipsBeside;
  // The clip lists belong to the test and the workers work on them, so they are declared first and
  // outlive the workers. The third argument allows a thread, the fourth is the number of points
  // that must come in before it starts.
  SurfaceWorker never(alone, clipsAlone, false, 0);
  SurfaceWorker later(beside, clipsBeside, true, 1000);
  const kx::gfx::Pen pen{0xFF112233, 1.0f};
  std::vector<DevicePoint> stroke;
  for (int i = 0; i < 100; ++i) stroke.push_back({double(i % kScene), double(i * i % kScene), 0});
  for (int round = 0; round < 20; ++round) {
    for (SurfaceWorker* worker : {&never, &later}) {
      worker->saveClip();
      // The four-cornered clip turns a little with each round, so a stroke painted under another
      // round's clip would show in the pixels.
      worker->intersectClip([&] {
        kx::gfx::Path path;
        path.addPolygon(std::vector<kx::gfx::PointI>{
            {round, 0}, {kScene, round}, {kScene - round, kScene}, {0, kScene - round}});
        return path;
      }());
      worker->polyline(kScene, pen, stroke);
      worker->restoreClip();
    }
    // Round 9 brings the total to 10 * 100 = 1,000 points. The rounds before it were painted
    // directly, so the final comparison also covers the change from one thread to the other.
    EXPECT_EQ(later.threaded(), round >= 9) << "after " << (round + 1) * stroke.size() << " points";
  }
  EXPECT_FALSE(never.threaded());
  // Until the queue is drained the other thread may still be writing the clip list and the pixels
  // read below.
  later.drain();
  EXPECT_TRUE(clipsBeside.empty());
  const kx::gfx::PixelView a = alone.pixels(), b = beside.pixels();
  // The comparison covers whole rows as they lie in memory, which is meaningful only when both
  // rows are equally long.
  ASSERT_EQ(a.strideWords, b.strideWords);
  EXPECT_EQ(std::memcmp(a.pixels, b.pixels, a.strideWords * kScene * sizeof(std::uint32_t)), 0);
}

TEST_F(SurfaceWorkerTest, ABatchConvertingSeveralDrawingsPaintsOnItsOwnThread) {
  const Scene& strokes = scenes().back();
  // The counter is shared by the whole process, so the increase has to be undone or the tests that
  // follow would see a batch running.
  odThreadsCounter().increase(1);  // a batch's second drawing thread
  // Starts as the opposite of what is expected, so a value that was never written fails the test.
  bool threaded = true;
  painted(strokes, SurfaceThreadUse::WhenAlone, &threaded);
  odThreadsCounter().decrease(1);
  EXPECT_FALSE(threaded);
}

TEST_F(SurfaceWorkerTest, ABatchWorkerPaintsOnItsOwnThreadOnceTheBatchLeavesCoresIdle) {
  // The thread counter counts the batch's workers; the share says whether cores are idle.
  const Scene& strokes = scenes().back();
  // Stays raised for both paintings. By the counter alone the worker would get no thread, so it is
  // the share that makes the difference.
  odThreadsCounter().increase(1);
  ThreadShare share(4);
  for (int i = 0; i < 4; ++i) share.conversionStarted();
  bool busy = true;
  painted(strokes, SurfaceThreadUse::WhenAlone, &busy, &share);
  // Three of the four conversions end, which leaves one running on four cores.
  for (int i = 0; i < 3; ++i) share.conversionEnded();
  bool idle = false;
  painted(strokes, SurfaceThreadUse::WhenAlone, &idle, &share);
  odThreadsCounter().decrease(1);
  EXPECT_FALSE(busy) << "every core converts a drawing";
  EXPECT_TRUE(idle) << "three of four cores idle";
}

TEST_F(SurfaceWorkerTest, TheThreadStartsWhenCoresFreeUpPartWay) {
  kx::gfx::RasterSurface alone(kScene, kScene, 100), beside(kScene, kScene, 100);
  std::vector<kx::gfx::ClipRegion> clipsAlone, clipsBeside;
  bool spare = false;
  SurfaceWorker never(alone, clipsAlone, false, 0);
  // The last argument is asked whether a core is spare once enough points have come in. It reads
  // the local flag by reference, so the flag is declared before the worker.
  SurfaceWorker later(beside, clipsBeside, true, 1000, [&spare] { return spare; });
  const kx::gfx::Pen pen{0xFF445566, 1.0f};
  std::vector<DevicePoint> stroke;
  for (int i = 0; i < 100; ++i) stroke.push_back({double(i * 3 % kScene), double(i % kScene), 0});
  // 1,000 points pay for the thread; cores are spare from the 15th stroke of 100 points on,
  // and the next check comes 1,000 points after the last refusal (the 20th stroke).
  for (int round = 0; round < 30; ++round) {
    spare = round >= 14;
    for (SurfaceWorker* worker : {&never, &later}) worker->polyline(kScene, pen, stroke);
    // Round 9 reaches 1,000 points and is refused. The flag turns true at round 14, but nobody
    // asks again before round 19 reaches 2,000.
    EXPECT_EQ(later.threaded(), round >= 19)
        << "after " << (round + 1) * stroke.size() << " points";
  }
  later.drain();
  const kx::gfx::PixelView a = alone.pixels(), b = beside.pixels();
  ASSERT_EQ(a.strideWords, b.strideWords);
  EXPECT_EQ(std::memcmp(a.pixels, b.pixels, a.strideWords * kScene * sizeof(std::uint32_t)), 0);
}

// Every parked helper busy with a long split: the painter's offer finds none, and the calling
// thread takes what it queued back, paints it and the rest itself, in order, where it would
// otherwise wait for a helper that never starts - at a full queue, at the drain, or as the
// worker ends.
TEST_F(SurfaceWorkerTest, WithEveryHelperBusyTheCallingThreadPaintsWhatItQueued) {
  std::mutex lock;
  std::condition_variable changed;
  unsigned busy = 0;
  bool released = false;
  const unsigned helpers = odUsableCores() - 1;
  // Occupies the helpers: each reports itself busy and then sleeps until released is set. The
  // mutex, the condition and both flags are used by these threads and must live until the join
  // below.
  OdHelperThreads split(helpers, [&](unsigned) {
    std::unique_lock guard(lock);
    ++busy;
    changed.notify_all();
    changed.wait(guard, [&] { return released; });
  });
  {
    std::unique_lock guard(lock);
    // The painter may be created only when no helper is left to take its offer, so the test waits
    // for the last one to report.
    ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(20), [&] { return busy == helpers; }));
  }
  struct Case {
    const char* name;
    int strokes;  // of 100 points each; a batch holds some 32,000
    bool drained;
  };
  // 2,000 strokes make 200,000 points, over six batches, which fills the queue. 30 strokes make
  // 3,000, less than one batch, so they stay unpainted until the drain or the end of the worker.
  const std::vector<Case> cases = {
      {"taken back at a full queue", 2000, true},
      {"taken back at the drain", 30, true},
      {"taken back as the worker ends", 30, false},
  };
  const kx::gfx::Pen pen{0xFF336699, 1.0f};
  for (const Case& c : cases) {
    kx::gfx::RasterSurface alone(kScene, kScene, 100), beside(kScene, kScene, 100);
    std::vector<kx::gfx::ClipRegion> clipsAlone, clipsBeside;
    {
      SurfaceWorker never(alone, clipsAlone, false, 0);
      SurfaceWorker always(beside, clipsBeside, true, 0);
      for (int round = 0; round < c.strokes; ++round) {
        std::vector<DevicePoint> stroke;
        for (int i = 0; i < 100; ++i)
          stroke.push_back({double((i + round) % kScene), double(i * (round + 1) % kScene), 0});
        for (SurfaceWorker* worker : {&never, &always}) {
          worker->saveClip();
          worker->intersectClip([&] {
            kx::gfx::Path path;
            const int inset = round % 9;
            path.addPolygon(std::vector<kx::gfx::PointI>{
                {inset, 0}, {kScene, inset}, {kScene - inset, kScene}, {0, kScene - inset}});
            return path;
          }());
          worker->polyline(kScene, pen, stroke);
          worker->restoreClip();
        }
      }
      // True although no helper could run: it tells that the worker has gone over to queueing, not
      // that another thread is painting.
      EXPECT_TRUE(always.threaded()) << c.name;
      if (c.drained) always.drain();
    }
    // Checked only after the workers' scope has closed, since in the undrained case the destructor
    // paints what is left.
    EXPECT_TRUE(clipsBeside.empty()) << c.name;
    const kx::gfx::PixelView a = alone.pixels(), b = beside.pixels();
    ASSERT_EQ(a.strideWords, b.strideWords);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, a.strideWords * kScene * sizeof(std::uint32_t)), 0)
        << c.name;
  }
  {
    // Set under the lock, so that a helper between testing the flag and going to sleep cannot miss
    // the wake-up. Without the release the join would wait forever.
    const std::lock_guard guard(lock);
    released = true;
  }
  changed.notify_all();
  split.join();
}

TEST_F(SurfaceWorkerTest, AConversionFailingMidwayLeavesNoWorkerBehind) {
  CIMGOpenDwg converter;
  converter.surfaceThreadUse = SurfaceThreadUse::Always;
  converter.setColorOptions(7, 0, 100 / kMillimetresPerInch);
  converter.setOutputFormat(2, 3, 100, 0, 0, 1, kScene, kScene);
  // The block is a macro argument: a comma in it outside parentheses would split it in two. The
  // exception unwinds through the surface while some of the 90,000 points may still be queued and
  // a saved clip has not been popped.
  EXPECT_THROW(
      {
        OutputSurface surface = converter.makeOutputSurface();
        converter.saveClip();
        const std::vector<int> oneLoop = {3};
        converter.clipToPolygons(std::vector<DevicePointI>{{0, 0}, {9, 0}, {9, 9}}, oneLoop, true);
        manyStrokes(converter, 30000);  // batches still queued when the surface goes
        throw std::runtime_error("the drawing cannot be read further");
      },
      std::runtime_error);
  // The converter outlives the surface, so a pointer left over would dangle at the next
  // conversion, and a leftover clip would cut its picture.
  EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);
  EXPECT_EQ(converter.canvas.surfaceWorker, nullptr);
  EXPECT_TRUE(converter.savedClip.empty());
}

// Whole drawings, saved: the worker is drained before the picture pass and the save.
class SurfaceWorkerDrawingsTest : public kxtest::ConverterFixture {
 protected:
  // Converts one drawing and returns the saved bytes. Every call starts from the same output name,
  // so the file is read before the next conversion replaces it.
  std::vector<char> converted(const std::string& drawing, SurfaceThreadUse use) {
    converter().surfaceThreadUse = use;
    std::string output = dir.str() + "/picture";
    // The output name is passed to be updated: the picture is read from the path convertFile
    // leaves in it. After a failure the test goes on, and an empty result is caught by the caller.
    EXPECT_TRUE(converter().convertFile(drawing, output))
        << drawing << ": " << converter().failureReason();
    std::ifstream in(output, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(SurfaceWorkerDrawingsTest, DrawingsAreSavedByteForByteAsOnOneThread) {
  std::vector<std::string> drawings = {std::string(KX_EXAMPLES_DIR) + "/sample.dxf"};
  // Takes in the drawings lying directly in the data folder, so a new .dxf there joins the test by
  // itself. The sample keeps the list from being empty.
  for (const auto& file : std::filesystem::directory_iterator(KX_TEST_DATA_DIR))
    if (file.path().extension() == ".dxf") drawings.push_back(file.path().string());
  // One converter serves all the drawings and both ways of painting, so this size holds for every
  // picture compared.
  converter().setOutputFormat(2, 3, 100, 0, 0, 1, 640, 480);
  for (const std::string& drawing : drawings) {
    const std::vector<char> alone = converted(drawing, SurfaceThreadUse::Never);
    const std::vector<char> beside = converted(drawing, SurfaceThreadUse::Always);
    EXPECT_FALSE(alone.empty()) << drawing;
    EXPECT_TRUE(alone == beside) << drawing;
  }
}

}  // namespace
