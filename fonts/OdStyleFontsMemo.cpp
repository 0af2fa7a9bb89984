/*
 * Remembers, per thread, the results of the last few font loadings in a small ring of slots.
 * odRecallStyleFonts is tried before a style is loaded, and odKeepStyleFonts stores the result
 * afterwards, given the table stamp taken before the load. An entry answers only while its stamp
 * equals the table's and its whole request matches.
 */
#include "fonts/OdStyleFontsMemo.h"
#include <array>
#include <cstddef>
#include "platform/kernel/OdThreadLocal.h"

namespace {

// The style's bits that the loading reads.
constexpr OdUInt16 kLoadingReads = OdGiTextStyle::kShapeFile | OdGiTextStyle::kShapeLoaded;

// A slot with a null font has never been filled, since odKeepStyleFonts refuses such results.
struct KeptStyleFonts {
  OdFontTable::Stamp stamp;
  const OdRxObject* database = nullptr;
  // The request.
  OdString fontFileName, typeface, bigFontFileName, bigFontPathIn;
  OdUInt32 descriptor = 0;
  OdUInt16 flags = 0;
  // The answer.
  OdRxObjectPtr font;
  OdString fontPath, bigFontPath;
  bool shapeLoaded = false;
};

constexpr std::size_t kKeptStyles = 4;
thread_local OdThreadLocal<std::array<KeptStyleFonts, kKeptStyles>> t_keptStyleFonts;
// Slots are reused in turn, 0, 1, 2, 3 and then 0 again, whether or not an entry was recalled
// lately.
thread_local std::size_t t_nextKeptStyleFonts = 0;

// Copies of one style share their names' storage: the same storage is the same name.
bool sameName(const OdString& a, const OdString& b) { return a.c_str() == b.c_str() || a == b; }

// Flags outside kLoadingReads are left out of the comparison, so styles differing only in those
// share an entry.
bool requestMatches(const KeptStyleFonts& kept, const OdGiTextStyle& style,
                    const OdRxObject* database) {
  return kept.database == database && kept.descriptor == style.typefaceDescriptor() &&
         kept.flags == (style.flags() & kLoadingReads) &&
         sameName(kept.fontFileName, style.fontFileName()) &&
         sameName(kept.typeface, style.typeface()) &&
         sameName(kept.bigFontFileName, style.bigFontFileName()) &&
         sameName(kept.bigFontPathIn, style.resolvedBigFontPath());
}

// A style that already has a font is left alone, as a recalled answer would replace it.
bool carriesNoFonts(const OdGiTextStyle& style) {
  return style.font().isNull() && style.bigFont().isNull();
}

}  // namespace

bool odRecallStyleFonts(OdGiTextStyle& style, const OdRxObject* database) {
  if (!carriesNoFonts(style)) return false;
  const OdFontTable::Stamp now = odFontTable()->stamp();
  for (const KeptStyleFonts& kept : t_keptStyleFonts.get()) {
    if (kept.font.isNull() || !(kept.stamp == now) || !requestMatches(kept, style, database))
      continue;
    // No big font is set here, because results with one are never kept.
    style.setFont(kept.font);
    style.setResolvedPaths(kept.fontPath, kept.bigFontPath);
    style.markShapeLoaded(kept.shapeLoaded);
    style.setLoadedFlag(true);
    return true;
  }
  return false;
}

void odKeepStyleFonts(const OdGiTextStyle& request, const OdGiTextStyle& loaded,
                      const OdRxObject* database, const OdFontTable::Stamp& before) {
  if (!carriesNoFonts(request) || loaded.font().isNull() || !loaded.bigFont().isNull()) return;
  // An equal stamp shows that the load left the table as it was, so the answer holds for as long
  // as that stamp does.
  if (!(odFontTable()->stamp() == before)) return;
  KeptStyleFonts& kept = t_keptStyleFonts.get()[t_nextKeptStyleFonts];
  t_nextKeptStyleFonts = (t_nextKeptStyleFonts + 1) % kKeptStyles;
  kept.stamp = before;
  // The address is only compared, never followed.
  kept.database = database;
  kept.fontFileName = request.fontFileName();
  kept.typeface = request.typeface();
  kept.bigFontFileName = request.bigFontFileName();
  kept.bigFontPathIn = request.resolvedBigFontPath();
  kept.descriptor = request.typefaceDescriptor();
  kept.flags = OdUInt16(request.flags() & kLoadingReads);
  kept.font = loaded.font();
  kept.fontPath = loaded.resolvedFontPath();
  kept.bigFontPath = loaded.resolvedBigFontPath();
  kept.shapeLoaded = (loaded.flags() & OdGiTextStyle::kShapeLoaded) != 0;
}
