// The boolean polygon clipper on 10,000 pairs of random 100-vertex polygons (star-shaped, so
// simple, and overlapping), per operation, next to an independent clipper on the same pairs
// when it is installed (the goal: within twice its time).
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>
#include "gi/clipengine/PolyClip.h"

#ifdef KX_HAVE_REFERENCE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

using ExClip::PolyPoint;
using Path = std::vector<PolyPoint>;

constexpr int kPairs = 10000;
constexpr int kVertices = 100;

struct Pair {
  Path subject, clip;
};

// Built on the first call and kept; the fixed seed gives both benchmarks the same pairs.
const std::vector<Pair>& pairs() {
  static const std::vector<Pair> all = [] {
    std::mt19937 rng(7);
    // A vertex lies between 20 * 0.3 = 6 and 60 units from its star's centre.
    std::uniform_real_distribution<double> centre(0, 100), radius(20, 60), jitter(0.3, 1.0);
    auto star = [&] {
      const double cx = centre(rng), cy = centre(rng), r = radius(rng);
      Path p(kVertices);
      for (int i = 0; i < kVertices; ++i) {
        // The angle grows by 3.6 degrees a vertex whatever the radius, which keeps edges from
        // crossing.
        const double a = 2 * std::numbers::pi * i / kVertices;
        const double k = r * jitter(rng);
        // Whole thousandths keep both clippers on the same exact input.
        p[i] = {std::round((cx + k * std::cos(a)) * 1000) / 1000,
                std::round((cy + k * std::sin(a)) * 1000) / 1000, 0};
      }
      return p;
    };
    std::vector<Pair> out(kPairs);
    // Braces evaluate left to right, so the subject takes its random numbers before the clip.
    for (Pair& p : out) p = {star(), star()};
    return out;
  }();
  return all;
}

void BM_OurClipper(benchmark::State& state) {
  const auto op = static_cast<ExClip::PolyClipOperation>(state.range(0));
  // Fetched before the loop so that making the polygons is not timed.
  const std::vector<Pair>& all = pairs();
  std::size_t contours = 0;
  for (auto _ : state) {
    for (const Pair& p : all) {
      // A new clipper and tree for each pair, so their setup and teardown count in the time.
      ExClip::PolyClip clipper(0);
      clipper.addPath(p.subject, ExClip::PolyPathRole::kSubject, true);
      clipper.addPath(p.clip, ExClip::PolyPathRole::kClip, true);
      ExClip::PolyTree tree;
      clipper.execute(op, tree);
      contours += tree.totalCount();
    }
  }
  // Contours of one pass over the pairs. The time is also per pass: 50 ms means 5 us per
  // operation.
  state.counters["contours"] = double(contours) / double(state.iterations());
}
// The argument, 0 to 3, is cast to the operation, so rows of the two benchmarks compare only while
// both enumerations number the operations alike.
BENCHMARK(BM_OurClipper)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

#ifdef KX_HAVE_REFERENCE_CLIPPER
void BM_ReferenceClipper(benchmark::State& state) {
  const auto op = static_cast<ClipperLib::ClipType>(state.range(0));
  // Thousandths become whole units, 12.345 to 12345; rounding absorbs the product's floating-point
  // error, which truncation could turn into a unit lost.
  auto convert = [](const Path& path) {
    ClipperLib::Path q;
    for (const PolyPoint& v : path)
      q.push_back(ClipperLib::IntPoint(std::llround(v.x * 1000), std::llround(v.y * 1000)));
    return q;
  };
  // Converted ahead of the loop, so the timing covers clipping alone.
  std::vector<std::pair<ClipperLib::Path, ClipperLib::Path>> input;
  for (const Pair& p : pairs()) input.emplace_back(convert(p.subject), convert(p.clip));
  std::size_t contours = 0;
  for (auto _ : state) {
    for (const auto& [s, c] : input) {
      ClipperLib::Clipper clipper;
      clipper.AddPath(s, ClipperLib::ptSubject, true);
      clipper.AddPath(c, ClipperLib::ptClip, true);
      ClipperLib::PolyTree tree;
      clipper.Execute(op, tree);
      contours += static_cast<std::size_t>(tree.Total());
    }
  }
  state.counters["contours"] = double(contours) / double(state.iterations());
}
BENCHMARK(BM_ReferenceClipper)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
