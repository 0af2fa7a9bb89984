// Throughput of curve tessellation: the arc step rule on 100,000 arcs and adaptive sampling
// of 10,000 NURBS curves, as a drawing full of arcs and splines asks of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

// Builds fixed sets of arcs and fitted splines before timing starts, then samples each curve over
// its whole parameter range into one reused point array. The shapes depend on the index alone, so
// every run works on the same input. Each benchmark reports curves per second and the points of
// one pass.
std::vector<OdGeCircArc3d> makeArcs(int count) {
  std::vector<OdGeCircArc3d> arcs;
  arcs.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The periods 97, 13 and 7 share no factor, so a combination of radius, start and sweep
    // returns only after 8,827 arcs. Arc 100 has centre (0, 1, 0), radius 1.61, start 3.6 and end
    // 5.7.
    const double r = 0.5 + (i % 97) * 0.37;
    const double s = (i % 13) * 0.4;
    arcs.emplace_back(OdGePoint3d(i % 100, i / 100, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), r,
                      s, s + 0.5 + (i % 7) * 0.8);
  }
  return arcs;
}

std::vector<OdGeNurbCurve3d> makeSplines(int count) {
  std::vector<OdGeNurbCurve3d> curves;
  curves.reserve(count);
  for (int i = 0; i < count; ++i) {
    OdGePoint3dArray fit;
    // Gives 4 to 12 fit points. Their x grows by 2 each time, so no two coincide, and every third
    // curve (i % 3 == 0) stays in the plane z = 0.
    const int n = 4 + i % 9;
    for (int k = 0; k < n; ++k)
      fit.push_back(OdGePoint3d(k * 2.0, std::sin(k * 0.7 + i) * 3.0, (i % 3) * 0.1 * k));
    curves.emplace_back(fit, OdGeVector3d(), OdGeVector3d(), false, false);
  }
  return curves;
}

void BM_SampleArcs(benchmark::State& state) {
  const std::vector<OdGeCircArc3d> arcs = makeArcs(100000);
  // Argument 10 gives 0.01 and argument 1 gives 0.001; dividing by an integer 1000 would make both
  // zero.
  const double deviation = state.range(0) / 1000.0;
  OdGePoint3dArray pts;
  size_t points = 0;
  for (auto _ : state) {
    points = 0;
    for (const OdGeCircArc3d& a : arcs) {
      a.getSamplePoints(a.startAng(), a.endAng(), deviation, pts);
      points += pts.size();
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["points/batch"] = static_cast<double>(points);
  state.SetItemsProcessed(state.iterations() * arcs.size());
}
BENCHMARK(BM_SampleArcs)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SampleNurbs(benchmark::State& state) {
  const std::vector<OdGeNurbCurve3d> curves = makeSplines(10000);
  const double deviation = state.range(0) / 1000.0;
  OdGePoint3dArray pts;
  size_t points = 0;
  for (auto _ : state) {
    // Starting from zero in each iteration keeps the counter at one pass, however many iterations
    // run.
    points = 0;
    for (const OdGeNurbCurve3d& c : curves) {
      c.getSamplePoints(c.startParam(), c.endParam(), deviation, pts);
      points += pts.size();
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["points/batch"] = static_cast<double>(points);
  state.SetItemsProcessed(state.iterations() * curves.size());
}
BENCHMARK(BM_SampleNurbs)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
