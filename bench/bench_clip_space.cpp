// The clip space as a viewport or block clip boundary uses it: polylines cut into visible
// intervals and polygons cut into visible loops, by a rectangle (the convex path) and by a
// 64-point star-shaped boundary (crossing scans and the tracing clipper, the boolean clipper
// for contacts).
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>
#include "gi/clipengine/ClipSpace.h"

namespace {

using namespace ExClip;

// Times the clipping of pseudo-random walks and small boxes against one boundary at a time. Each
// benchmark passes its boundary points to clipPolylines or clipPolygons, which puts them into a
// new ClipSpace before the timed loop, then clips the whole set once per iteration. The sets are
// built on first use and kept for the process, so both boundaries meet the same shapes.
constexpr int kPolylines = 10000;
constexpr int kPolygons = 2000;

std::vector<OdGePoint3d> starBoundary() {
  std::vector<OdGePoint3d> star;
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * std::numbers::pi * i / 64;
    // Even points lie at radius 50, odd ones at 30: i = 0 gives (100, 50), i = 1 about (79.9,
    // 52.9). The point count must stay even, or two outer points would meet where the ring closes.
    const double r = i % 2 ? 30 : 50;
    star.push_back({50 + r * std::cos(a), 50 + r * std::sin(a), 0});
  }
  return star;
}

std::vector<OdGePoint3d> rectangleBoundary() {
  // Counterclockwise like the star, so both suit the +z normal that addBoundary passes.
  return {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}};
}

const std::vector<std::vector<OdGePoint3d>>& polylines() {
  static const std::vector<std::vector<OdGePoint3d>> all = [] {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-10, 110), step(-8, 8);
    std::vector<std::vector<OdGePoint3d>> out(kPolylines);
    for (auto& line : out) {
      OdGePoint3d p(at(rng), at(rng), 0);
      // 21 points give 20 segments. The walk is not held to the start range, so a line may leave
      // the boundary and come back.
      for (int k = 0; k < 21; ++k) {
        line.push_back(p);
        p += OdGeVector3d(step(rng), step(rng), 0);
      }
    }
    return out;
  }();
  return all;
}

const std::vector<std::vector<OdGePoint3d>>& polygons() {
  static const std::vector<std::vector<OdGePoint3d>> all = [] {
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> at(-10, 110), size(2, 20);
    std::vector<std::vector<OdGePoint3d>> out(kPolygons);
    for (auto& poly : out) {
      const double x = at(rng), y = at(rng), w = size(rng), h = size(rng);
      poly = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    }
    return out;
  }();
  return all;
}

// Passes a bare pointer into the boundary; the caller's vector outlives the space here. The shape
// is returned so that its method counts can be read after the run.
std::shared_ptr<ClipPoly> addBoundary(ClipSpace& space, const std::vector<OdGePoint3d>& boundary) {
  auto poly = space.createPoly();
  poly->addContour({boundary.data(), boundary.size(), {0, 0, 1}}, 0);
  space.appendShape(poly);
  return poly;
}

void clipPolylines(benchmark::State& state, const std::vector<OdGePoint3d>& boundary) {
  ClipSpace space;
  addBoundary(space, boundary);
  std::size_t kept = 0;
  for (auto _ : state) {
    for (const auto& line : polylines()) {
      ClipIntervalList list;
      // The count passed is 20 for 21 points, one less than the size.
      space.clipPolyline(static_cast<std::int32_t>(line.size() - 1), line.data(), list);
      kept += list.size();
    }
  }
  benchmark::DoNotOptimize(kept);
  state.SetItemsProcessed(state.iterations() * kPolylines);
}

void clipPolygons(benchmark::State& state, const std::vector<OdGePoint3d>& boundary) {
  ClipSpace space;
  const auto shape = addBoundary(space, boundary);
  std::size_t kept = 0;
  for (auto _ : state) {
    for (const auto& poly : polygons()) {
      ClipLoopList loops(1);
      // The input is copied because clipLoops leaves its result in the same list; the shared set
      // must stay unchanged for later iterations.
      loops[0].vertices = poly;
      space.clipLoops(loops);
      kept += loops.size();
    }
  }
  benchmark::DoNotOptimize(kept);
  state.SetItemsProcessed(state.iterations() * kPolygons);
  // The share of polygons each way of clipping settled.
  const auto share = [&](std::size_t count) {
    // The shape is new in each call, so its counts cover the same iterations as the divisor: 1500
    // polygons over 3 iterations give 1500 / 6000 = 0.25.
    return static_cast<double>(count) / static_cast<double>(state.iterations() * kPolygons);
  };
  state.counters["convex"] = share(shape->methodCounts().convex);
  state.counters["traced"] = share(shape->methodCounts().traced);
  state.counters["boolean"] = share(shape->methodCounts().boolean);
}

void BM_PolylinesByRectangle(benchmark::State& state) { clipPolylines(state, rectangleBoundary()); }
void BM_PolylinesByStar(benchmark::State& state) { clipPolylines(state, starBoundary()); }
void BM_PolygonsByRectangle(benchmark::State& state) { clipPolygons(state, rectangleBoundary()); }
void BM_PolygonsByStar(benchmark::State& state) { clipPolygons(state, starBoundary()); }

}  // namespace

// A reported time covers the whole set: 10 ms means 1 us per polyline, but 5 us per polygon.
BENCHMARK(BM_PolylinesByRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylinesByStar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonsByRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonsByStar)->Unit(benchmark::kMillisecond);
