// Multiline text with warm caches: 10,000 paragraphs of about 200 characters with mixed format
// codes (height, width, colour, underline, font, stacks, tabs, paragraph breaks), each parsed,
// measured through the drawing context and the font services, laid out at a wrapping width and
// drawn into a sink that swallows everything, as an entity's text road takes them. The aim is
// under 50 microseconds per entity; the report's items per second are entities per second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "BenchTextContext.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontTable.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiModule.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// About 200 characters; `n` varies the words so the box cache cannot answer every fragment.
OdString paragraph(int n) {
  std::u16string s = u"{\\H1.2x;Title " + std::u16string(1, char16_t(u'A' + n % 26)) +
                     u"}\\PThe \\Lquick\\l brown {\\C1;fox} jumps over the \\W0.8;lazy dog\\W1; "
                     u"\\S1/2; inch\tvalue {\\Fromans;set in roman} %%d and %%p more words to wrap "
                     u"\\Oacross\\o lines \\pxqc;centred tail " +
                     std::u16string(1, char16_t(u'a' + n % 26)) + u" end";
  return OdString(s.c_str(), int(s.size()));
}

void run(benchmark::State& state, bool draw) {
  OdGiDefaultContext& context = benchTextContext();
  // Both fonts the contents name stand in the font table already, as after the first drawing.
  OdFontPtr font = benchShapeFont();
  for (const char16_t* name : {u"txt", u"romans"}) {
    FontDescriptor request;
    request.fileName = OdString(name);
    odFontTable()->add(OdFontTable::styleKey(request), font, font->getFileName());
  }
  std::vector<OdString> contents;
  for (int i = 0; i < 10000; ++i) contents.push_back(paragraph(i));
  OdMTextLayoutParams params;
  params.base.textStyle.edit().assignFontFileName(u"txt");
  params.base.textStyle.edit().setTextSize(2.5);
  params.referenceWidth = 60.0;
  params.attachment = 1;
  OdGiConveyorGeometry& sink = OdGiEmptyGeometry::kind();
  OdMTextLayout layout;
  std::int64_t entities = 0;
  for (auto _ : state) {
    for (const OdString& text : contents) {
      odLayOutMText(&context, text, params, layout);
      if (!draw) continue;
      for (const TextProps& f : layout.placed) {
        const double h = f.textStyle->textSize();
        const OdGeVector3d u(h * f.textStyle->xScale(), 0, 0), v(0, h, 0);
        context.drawTextToSink(&sink, f.position, u, v, f.runChars(), f.runLength, false,
                               f.textStyle, nullptr);
      }
      for (const OdMTextBar& bar : layout.bars) {
        const OdGePoint3d points[2] = {bar.start, bar.end};
        sink.drawPolyline(2, points);
      }
      benchmark::DoNotOptimize(layout.actualHeight);
    }
    entities += 10000;
  }
  state.SetItemsProcessed(entities);
  state.counters["us_per_entity"] = benchmark::Counter(
      double(entities), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
void BM_MTextLayOutAndDraw(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_MTextLayOutAndDraw)->Unit(benchmark::kMillisecond);
// The layout alone (parse, measure, lines): what the drawing adds is the fonts' glyph output.
void BM_MTextLayOut(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_MTextLayOut)->Unit(benchmark::kMillisecond);

}  // namespace
