// Throughput of measuring entities with the fast extents calculator, as the database does for
// each entity's extents: 250,000 entities of four mixed primitives (a line, a five-point
// polyline, a circle, an arc) with thickness, each measured by a calculator of its own.
#include <benchmark/benchmark.h>
#include <vector>
#include "gi/OdGiFastExtCalc.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"

namespace {

constexpr int kEntities = 250000;
constexpr int kPrimitivesPerEntity = 4;

void drawMixed(OdGiWorldDraw& wd) {
  static const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0)};
  static const OdGePoint3d poly[5] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0),
                                      OdGePoint3d(1, 1, 0), OdGePoint3d(0, 1, 0),
                                      OdGePoint3d(0, 2, 0)};
  OdGiWorldGeometry& g = wd.worldGeometry();
  g.drawPolyline(2, line);
  g.drawPolyline(5, poly, &OdGeVector3d::kZAxis);
  g.drawCircle(OdGePoint3d(3, 3, 0), 2.0, OdGeVector3d::kZAxis);
  g.drawCircularArc(OdGePoint3d(3, 3, 0), 2.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5);
}

void BM_FastExtentsPerEntity(benchmark::State& state) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  {
    KxTestDrawing drawing;
    std::vector<KxTestEntity*> entities;
    for (int i = 0; i < kEntities; ++i) {
      KxTestEntity& e = drawing.entity();
      e.thickness = (i % 2) ? 1.5 : 0.0;
      e.draw = drawMixed;
      entities.push_back(&e);
    }
    for (auto _ : state) {
      for (const KxTestEntity* e : entities) {
        OdGiFastExtCalc calc;
        calc.attachContext(&drawing.context);
        calc.drawNested(e);
        benchmark::DoNotOptimize(calc.rootBox());
      }
    }
    state.SetItemsProcessed(state.iterations() * kEntities * kPrimitivesPerEntity);
  }
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

}  // namespace

BENCHMARK(BM_FastExtentsPerEntity)->Unit(benchmark::kMillisecond);
