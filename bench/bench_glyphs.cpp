// Glyph throughput with warm caches: a line of text drawn character by character into a sink
// that swallows everything, once with a shape font (the corpus's iso3098 when present, else the
// built-in text font) and once with a TrueType face (DejaVu Sans). The aim is a million glyphs
// per second; items per second in the report are glyphs per second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiEmptyGeometry.h"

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

OdFontPtr shapeFont() {
  const char* corpus = std::getenv("KESTRIX_CORPUS");
  const std::filesystem::path root = corpus && *corpus ? corpus : KX_DEFAULT_CORPUS_DIR;
  const std::filesystem::path file = root / "fonts" / "iso3098.shx";
  if (std::filesystem::exists(file)) return odFontTable()->loadShxFile(OdString(file.string()));
  return odFontTable()->defaultFont();
}

void BM_ShxGlyphs(benchmark::State& state) {
  OdFontPtr font = shapeFont();
  drawLines(state, *font);
}
BENCHMARK(BM_ShxGlyphs);

void BM_TrueTypeGlyphs(benchmark::State& state) {
  FontDescriptor request;
  request.typeface = u"DejaVu Sans";
  OdFontPtr font = odCreateTrueTypeFont(request, OdString());
  if (!font) {
    state.SkipWithError("no DejaVu Sans face on this system");
    return;
  }
  drawLines(state, *font);
}
BENCHMARK(BM_TrueTypeGlyphs);

}  // namespace
