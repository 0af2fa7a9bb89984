// What the text benchmarks share: the font services published for the whole run with the Gi
// classes registered, as the program's modules do, and the corpus's iso3098 shape font (the
// built-in text font when the corpus is absent).
#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

inline OdGiDefaultContext& benchTextContext() {
  static auto* services = new OdStaticRxObject<OdPlainSystemServices>();
  static auto* module = new OdStaticRxObject<OdFontServicesModule>();
  static auto* context = new OdStaticRxObject<OdGiDefaultContext>();
  static const bool started = [] {
    odInitialize(services);
    odLoadGiModule();
    module->initApp();
    return true;
  }();
  (void)started;
  return *context;
}

inline OdFontPtr benchShapeFont() {
  const char* corpus = std::getenv("KESTRIX_CORPUS");
  const std::filesystem::path root = corpus && *corpus ? corpus : KX_DEFAULT_CORPUS_DIR;
  const std::filesystem::path file = root / "fonts" / "iso3098.shx";
  if (std::filesystem::exists(file)) return odFontTable()->loadShxFile(OdString(file.string()));
  return odFontTable()->defaultFont();
}

// The TrueType face the text benchmarks draw with; null, with the benchmark skipped, where the
// system has none.
inline OdFontPtr benchDejaVuSans(benchmark::State& state) {
  FontDescriptor request;
  request.typeface = u"DejaVu Sans";
  OdFontPtr font = odCreateTrueTypeFont(request, OdString());
  if (!font) state.SkipWithError("no DejaVu Sans face on this system");
  return font;
}
