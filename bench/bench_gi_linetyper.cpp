// Throughput of the linetypers: 100,000 dashed curves (two-point lines, five-point polylines and
// tessellated circles, a third each) into a sink that draws nothing, under an ISO-like dash-dot
// pattern that cuts every curve into dozens of pieces: through the dash-pattern node, and the
// same pattern as a one-component symbol linetype through the symbol linetyper.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "gi/OdGiModule.h"
#include "gi/linetypers/OdGiDgLinetyper.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Times two linetyper nodes on the same stream of curves. A drawable describes the dash pattern
// when it is asked for its traits; the shared template registers it under an id, gives that id to
// the node, and pushes lines, polylines and circles through entry point, node and counting sink.
// The two benchmarks differ only in the drawable and the node class they plug in, so their times
// can be compared directly.
constexpr int kCurves = 100000;

class DashDot : public KxTestDrawableBase {
 public:
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiLinetypeTraits* lt = OdGiLinetypeTraits::cast(traits)) {
      std::vector<OdGiLinetypeElement> pattern(4);
      // The sign tells the kind of element: positive is a dash, negative a gap and zero a dot. One
      // repeat covers 1.2 + 0.3 + 0 + 0.3 = 1.8 units.
      pattern[0].length = 1.2;
      pattern[1].length = -0.3;
      pattern[2].length = 0.0;
      pattern[3].length = -0.3;
      lt->setElements(pattern);
      lt->setPatternLength(0.0);
    }
    return 0;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// The same pattern from a line-style provider.
class DashDotSymbols : public KxTestDrawableBase {
 public:
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    // The cast yields null for traits of another kind, and the pattern is then left out.
    if (OdSmartPtr<OdGiDgLinetypeTraits> dg = OdGiDgLinetypeTraits::cast(traits)) {
      DgLinetypeComponent component;
      for (double length : {1.2, 0.3, 0.0, 0.3}) {
        DgLinetypeStroke stroke;
        stroke.length = length;
        // Lengths carry no sign here, so the flag separates dashes from gaps. The size is read
        // before the push: strokes 0 and 2 (1.2 and the zero-length dot) become dashes, strokes 1
        // and 3 gaps.
        stroke.flags = component.strokes.size() % 2 ? 0u : OdUInt32(DgLinetypeStroke::kDash);
        component.strokes.push_back(stroke);
        // Adds up to 1.8, the same repeat as the signed pattern of DashDot.
        component.nominalLength += length;
      }
      dg->setComponents(std::make_shared<const DgLinetypeComponents>(1, component));
    }
    return 0x100000;  // a symbol linetype
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// Counts what reaches it, so that nothing is optimised away.
class CountingSink : public OdGiGeometrySimplifier {
 public:
  long pieces = 0;
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    // One for each polyline received, whatever its number of points.
    ++pieces;
  }
};

// Linetype is the drawable that supplies the pattern, and must offer an assignable id.
// linetyperClass is passed as a function so that the class is looked up only after the module has
// been loaded.
template <class Linetype>
void dashCurves(benchmark::State& state, OdRxClass* (*linetyperClass)()) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  odLoadGiModule();
  {
    KxTestDrawing drawing;
    OdStaticRxObject<Linetype> linetype;
    linetype.id = drawing.newId();
    // The table keeps the address of a local object, so linetype has to live as long as the node
    // may look up its id.
    drawing.context.drawables[linetype.id] = &linetype;
    KxTraitsConveyorContext context;
    // Ties the conveyor context to the drawing whose table holds the linetype; setLinetype() below
    // passes nothing but the id.
    context.gi = &drawing.context;
    OdRxObjectPtr made = linetyperClass()->create();
    OdGiLinetyperPtr node = OdGiLinetyper::cast(made.get());
    node->attachConveyorContext(&context);
    node->useFixedDeviations(OdArray<double>{0.01, 0.01, 0.01, 0.01, 0.01});
    CountingSink sink;
    OdGiConveyorEntryPoint entry;
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
    node->enableCaching();
    node->setLinetype(linetype.id, 1.0, 0.0);
    OdGiConveyorGeometry& in = entry.destinationSink();
    for (auto _ : state) {
      // Reset in each iteration, so the counter after the loop holds the pieces of the last pass
      // alone.
      sink.pieces = 0;
      for (int i = 0; i < kCurves; ++i) {
        const double y = i * 0.01;
        // The three shapes have similar lengths, about 60.2, 60 and 62.8 units, so each takes some
        // 33 to 35 repeats of the 1.8 unit pattern and none dominates the time.
        switch (i % 3) {
          case 0: {
            const OdGePoint3d line[2] = {{0, y, 0}, {60, y + 5, 0}};
            in.drawPolyline(2, line);
            break;
          }
          case 1: {
            const OdGePoint3d run[5] = {
                {0, y, 0}, {15, y, 0}, {15, y + 15, 0}, {30, y + 15, 0}, {30, y + 30, 0}};
            in.drawPolyline(5, run);
            break;
          }
          default:
            in.drawCircle(OdGePoint3d(0, y, 0), 10.0, OdGeVector3d::kZAxis);
            break;
        }
      }
      benchmark::DoNotOptimize(sink.pieces);
    }
    // Items are the curves fed in, not the pieces produced, which keeps the rate independent of
    // the pattern.
    state.SetItemsProcessed(state.iterations() * kCurves);
    state.counters["pieces"] = double(sink.pieces);
  }
  // Teardown reverses the setup order, after the scope above has destroyed everything that uses
  // the module.
  odReleaseGiModule();
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

void BM_DashedCurves(benchmark::State& state) { dashCurves<DashDot>(state, &OdGiLinetyper::desc); }

void BM_SymbolDashedCurves(benchmark::State& state) {
  dashCurves<DashDotSymbols>(state, &OdGiDgLinetyper::desc);
}

}  // namespace

BENCHMARK(BM_DashedCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolDashedCurves)->Unit(benchmark::kMillisecond);
