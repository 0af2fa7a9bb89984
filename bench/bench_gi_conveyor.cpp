// Throughput of the geometry pipeline's front half: 1,000,000 mixed simple primitives (lines,
// polylines, circles, arcs, polygons) from 250,000 entities on a handful of layers, through the
// vectorizer's traits resolution and conveyor into a sink that draws nothing. Once with an
// identity view (transform nodes out of the path) and once under a rotated, non-uniform view.
#include <benchmark/benchmark.h>
#include <memory>
#include "bench/GiMixedPrimitives.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"

namespace {

constexpr int kEntities = 250000;

void run(benchmark::State& state, const OdGeMatrix3d& view) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  odLoadGiModule();
  {
    KxDrawLog names;
    KxTestDrawing drawing;
    OdDbStub* layers[4] = {drawing.layer(names, "a", 1).id, drawing.layer(names, "b", 2).id,
                           drawing.layer(names, "c", 3).id, drawing.layer(names, "d", 4).id};
    std::vector<KxTestEntity*> entities;
    for (int i = 0; i < kEntities; ++i) {
      KxTestEntity& e = drawing.entity();
      e.layer = layers[(i / 16) % 4];  // runs of entities on one layer, as drawings have
      e.draw = [](OdGiWorldDraw& wd) { kxDrawMixed(wd); };
      entities.push_back(&e);
    }
    auto vectorizer = std::make_unique<OdGiBaseVectorizer>();
    vectorizer->attachContext(&drawing.context);
    vectorizer->finalOutput().attachDestination(OdGiEmptyGeometry::kind());
    vectorizer->setOutputTransform(view);
    for (auto _ : state) {
      vectorizer->beginViewVectorization();
      for (const KxTestEntity* e : entities) vectorizer->drawNested(e);
      vectorizer->endViewVectorization();
      benchmark::DoNotOptimize(vectorizer->primitivesSent());
    }
    state.SetItemsProcessed(state.iterations() * kEntities * kKxMixedPrimitives);
  }
  odReleaseGiModule();
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

void BM_ConveyorIdentityView(benchmark::State& state) { run(state, OdGeMatrix3d()); }
void BM_ConveyorNonUniformView(benchmark::State& state) {
  OdGeMatrix3d view;
  view.setCoordSystem(OdGePoint3d(5, 5, 0), OdGeVector3d(0.8, 0.6, 0), OdGeVector3d(-1.2, 1.6, 0),
                      OdGeVector3d(0, 0, 1));
  run(state, view);
}

}  // namespace

BENCHMARK(BM_ConveyorIdentityView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConveyorNonUniformView)->Unit(benchmark::kMillisecond);
