// Hidden-line removal of a grid of boxes: every box is six faces (twelve triangles) and its
// outline edges; the boxes overlap in the view so that most lines are partly hidden. Measures
// collection and process() together, for 1,000 and 10,000 boxes.
#include <benchmark/benchmark.h>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiModule.h"
#include "gi/hlr/OdGiHLRemover.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Feeds a square grid of overlapping boxes through the hidden-line node into a sink that only
// counts polylines. Boxes enter as shells at the entry point; the node is enabled before the first
// one and process() runs after the last. The inner scope destroys the node, sink and context
// before the module is released and the kernel shut down.
class CountingSink : public OdGiEmptyGeometry {
 public:
  long segments = 0;
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    // Counts calls, not points: a polyline of any length adds one.
    ++segments;
  }
};

void drawBox(OdGiConveyorGeometry& g, double x, double y, double z) {
  const OdGePoint3d c[8] = {
      {x, y, z},     {x + 4, y, z},     {x + 4, y + 4, z},     {x, y + 4, z},
      {x, y, z + 4}, {x + 4, y, z + 4}, {x + 4, y + 4, z + 4}, {x, y + 4, z + 4}};
  // Each face is a count of 4 followed by four indices into c, so six faces take 6 * 5 = 30
  // entries, the size passed to drawShell.
  const OdInt32 faces[30] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                             4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  g.drawShell(8, c, 30, faces);
}

void BM_HiddenLineBoxes(benchmark::State& state) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odLoadGiModule();
  {
    KxTraitsConveyorContext context;
    CountingSink sink;
    OdGiHLRemoverPtr node = OdGiHLRemover::cast(OdGiHLRemover::desc()->create().get());
    node->attachConveyorContext(&context);
    node->assignFixedDeviations(OdArray<double>{0.5, 0.5, 0.5, 0.5, 0.5});
    OdGiConveyorEntryPoint entry;
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
    const int side = int(state.range(0));
    for (auto _ : state) {
      node->setEnabled(true);
      // Boxes 4 wide at a spacing of 3 overlap their neighbours by 1 while z cycles through 0 to
      // 4: box (0, 0) spans x 0 to 4 from z 0, box (1, 0) spans x 3 to 7 from z 1.
      for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
          drawBox(entry.destinationSink(), i * 3.0, j * 3.0, (i + j) % 5);
      node->process();
    }
    state.counters["boxes"] = double(side) * side;
    // The sink is not reset between iterations, so the division gives the mean for one pass.
    state.counters["segments"] = double(sink.segments) / double(state.iterations());
  }
  odReleaseGiModule();
  odUninitialize();
}
BENCHMARK(BM_HiddenLineBoxes)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
