// The graphics cache under a device update: 1,000,000 entities of one line each in one cache
// model, shown by one caching view of a device whose geometry goes to a sink that draws nothing.
// The first update records every entity; each timed iteration then invalidates the view alone,
// so the update plays the recordings and asks no entity to draw again (checked by a counter).
// Reported: the first update's time, the replay's time (the benchmark's own), their ratio, the
// peak resident set, and the bytes per entity the cache added above the drawing itself.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsRegistration.h"
#include "gs/cache/OdGsBaseModel.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdPerfTimer.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

constexpr int kEntities = 1000000;

long worldDraws = 0;

// The smallest entity that can be cached: it draws one line.
class LineEntity : public KxLinkedDrawable<KxTestDrawableBase> {
 public:
  OdGePoint3d ends[2];
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return kDrawableIsAnEntity; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    ++worldDraws;
    wd->worldGeometry().drawPolyline(2, ends);
    return true;
  }
};

class NullSinkView : public OdGsMetafileViewVectorizer {
 public:
  void beginViewVectorization() override {
    OdGsMetafileViewVectorizer::beginViewVectorization();
    setOutputTransform(screenMatrix() * projectionMatrix());
  }
};

class NullSinkDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<NullSinkView>::createObject().get());
  }
};

double peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
}

void updateOrThrow(OdGsBaseVectorizeDevice& device) {
  device.update();
  if (!device.lastUpdateError().empty()) throw std::runtime_error(device.lastUpdateError());
  if (!device.isUpToDate()) throw std::runtime_error("the update left the device invalid");
}

void BM_GsUpdateFirstAndReplay(benchmark::State& state) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgsRegisterInterfaceClasses();
  odgiRegisterDrawableClasses();
  odLoadGiModule();
  {
    const double beforeDrawing = peakResidentBytes();
    OdStaticRxObject<KxTestEntityList> modelSpace;
    std::vector<std::unique_ptr<OdStaticRxObject<LineEntity>>> entities;
    entities.reserve(kEntities);
    modelSpace.children.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
      auto& e = entities.emplace_back(std::make_unique<OdStaticRxObject<LineEntity>>());
      const double x = i % 1000, y = i / 1000;
      e->ends[0] = OdGePoint3d(x, y, 0);
      e->ends[1] = OdGePoint3d(x + 0.5, y + 0.5, 0);
      modelSpace.children.push_back(e.get());
    }
    const double beforeModel = peakResidentBytes();
    KxTestContext context;
    {
      OdGsBaseModelPtr model = OdRxObjectImpl<OdGsBaseModel>::createObject();
      OdSmartPtr<OdGsBaseVectorizeDevice> device = OdRxObjectImpl<NullSinkDevice>::createObject();
      device->setUserGiContext(&context);
      OdGsViewPtr made = device->createView();
      auto& view = static_cast<NullSinkView&>(*made);
      device->addView(&view);
      OdGsDCRect rect;
      rect.right = 1000;
      rect.bottom = 1000;
      device->onSize(rect);
      view.setView(OdGePoint3d(500, 500, 10), OdGePoint3d(500, 500, 0), OdGeVector3d(0, 1, 0), 1000,
                   1000);
      view.finalOutput().attachDestination(OdGiEmptyGeometry::kind());
      view.add(&modelSpace, model.get());

      OdPerfTimer timer;
      timer.start();
      updateOrThrow(*device);
      const double firstMs = timer.countedMSec();
      if (worldDraws != kEntities) state.SkipWithError("the first update drew not every entity");
      const double afterModel = peakResidentBytes();

      double replayMs = 0.0;
      for (auto _ : state) {
        view.invalidate();
        OdPerfTimer replay;
        replay.start();
        updateOrThrow(*device);
        replayMs += replay.countedMSec();
      }
      if (worldDraws != kEntities) state.SkipWithError("a replay asked an entity to draw again");
      replayMs /= static_cast<double>(state.iterations());

      state.counters["first_ms"] = firstMs;
      state.counters["replay_ms"] = replayMs;
      state.counters["speedup"] = firstMs / replayMs;
      state.counters["peak_rss_MB"] = afterModel / 1048576.0;
      state.counters["cache_B_per_entity"] = (afterModel - beforeModel) / kEntities;
      state.counters["drawing_B_per_entity"] = (beforeModel - beforeDrawing) / kEntities;
      std::printf(
          "first update %.1f ms, replay %.1f ms (%.1fx); peak RSS %.1f MB; cache %.0f "
          "B/entity above the drawing's %.0f B/entity\n",
          firstMs, replayMs, firstMs / replayMs, afterModel / 1048576.0,
          (afterModel - beforeModel) / kEntities, (beforeModel - beforeDrawing) / kEntities);
      device->eraseAllViews();
    }
  }
  odReleaseGiModule();
  odgiUnregisterDrawableClasses();
  odgsUnregisterInterfaceClasses();
  odUninitialize();
}

}  // namespace

BENCHMARK(BM_GsUpdateFirstAndReplay)->Unit(benchmark::kMillisecond)->Iterations(5);
