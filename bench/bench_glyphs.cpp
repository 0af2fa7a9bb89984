// Glyph throughput with warm caches: a line of text drawn character by character into a sink
// that swallows everything, once with a shape font (the corpus's iso3098 when present, else the
// built-in text font) and once with a TrueType face (DejaVu Sans). The aim is a million glyphs
// per second; items per second in the report are glyphs per second. The context benchmarks take
// the whole text road of an entity: 100,000 strings of 20 characters, each in a style whose
// fonts are not yet loaded (as every entity's style comes), through the drawing context and the
// font services into the same sink.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "BenchTextContext.h"
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

const char16_t kLine[] = u"The quick brown fox jumps over the lazy dog 0123456789 (A+B)/2=C";

void drawLines(benchmark::State& state, OdFont& font) {
  GlyphDrawProps props;
  OdGePoint2d advance;
  OdGiConveyorGeometry& sink = OdGiEmptyGeometry::kind();
  for (const char16_t* c = kLine; *c; ++c) font.drawCharacter(*c, advance, &sink, props);  // warm
  std::int64_t glyphs = 0;
  for (auto _ : state) {
    for (const char16_t* c = kLine; *c; ++c) {
      font.drawCharacter(*c, advance, &sink, props);
      ++glyphs;
    }
    benchmark::DoNotOptimize(advance);
  }
  state.SetItemsProcessed(glyphs);
}

void BM_ShxGlyphs(benchmark::State& state) {
  OdFontPtr font = benchShapeFont();
  drawLines(state, *font);
}
BENCHMARK(BM_ShxGlyphs);

void BM_TrueTypeGlyphs(benchmark::State& state) {
  OdFontPtr font = benchDejaVuSans(state);
  if (!font) return;
  drawLines(state, *font);
}
BENCHMARK(BM_TrueTypeGlyphs);

void drawEntities(benchmark::State& state, const OdGiTextStyle& style) {
  OdGiDefaultContext& context = benchTextContext();
  OdGiConveyorGeometry& sink = OdGiEmptyGeometry::kind();
  const char16_t text[] = u"Kestrix glyphs 01234";  // 20 characters
  const OdGeVector3d u(2.5, 0, 0), v(0, 2.5, 0);
  context.drawTextToSink(&sink, OdGePoint3d::kOrigin, u, v, text, 20, false, style, nullptr);
  std::int64_t glyphs = 0;
  for (auto _ : state) {
    for (int entity = 0; entity < 100000; ++entity) {
      const OdGePoint3d at(entity % 100, entity / 100, 0);
      context.drawTextToSink(&sink, at, u, v, text, 20, false, style, nullptr);
    }
    glyphs += 100000 * 20;
  }
  state.SetItemsProcessed(glyphs);
}

void BM_ContextShxText(benchmark::State& state) {
  OdFontPtr font = benchShapeFont();
  benchTextContext();
  OdGiTextStyle style;
  style.assignFontFileName(OdString(u"iso3098.shx"));
  FontDescriptor request;
  request.fileName = style.fontFileName();
  odFontTable()->add(OdFontTable::styleKey(request), font, font->getFileName());
  drawEntities(state, style);
}
BENCHMARK(BM_ContextShxText)->Unit(benchmark::kMillisecond);

void BM_ContextTrueTypeText(benchmark::State& state) {
  benchTextContext();
  OdGiTextStyle style;
  style.assignTypeface(OdString(u"DejaVu Sans"), false, false, 0, 34);
  FontDescriptor request;
  request.flags = style.typefaceDescriptor();
  request.typeface = style.typeface();
  OdFontPtr font = odCreateTrueTypeFont(request, OdString());
  if (!font) {
    state.SkipWithError("no DejaVu Sans face on this system");
    return;
  }
  odFontTable()->add(OdFontTable::styleKey(request), font, OdString());
  drawEntities(state, style);
}
BENCHMARK(BM_ContextTrueTypeText)->Unit(benchmark::kMillisecond);

}  // namespace
