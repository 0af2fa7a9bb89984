// Throughput of measuring entities with the fast extents calculator, as the database does for
// each entity's extents: 250,000 entities of four mixed primitives (a line, a five-point
// polyline, a circle, an arc) with thickness, each measured by a calculator of its own.
#include <benchmark/benchmark.h>
#include <vector>
#include "bench/GiMixedPrimitives.h"
#include "gi/extents/OdGiFastExtCalc.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"

namespace {

constexpr int kEntities = 250000;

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
      e.draw = [](OdGiWorldDraw& wd) { kxDrawMixed(wd, &OdGeVector3d::kZAxis); };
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
    state.SetItemsProcessed(state.iterations() * kEntities * kKxMixedPrimitives);
  }
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

}  // namespace

BENCHMARK(BM_FastExtentsPerEntity)->Unit(benchmark::kMillisecond);
