// Fuzzes the shape-font reader and the glyph interpreter: a font file from outside is loaded,
// every shape is drawn horizontally, vertically and measured (a big font linked to the built-in
// text font, as a text style links it), and text with control codes is walked over it. Besides
// running without a sanitizer report it checks that no advance is NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "fonts/OdFontTable.h"
#include "fonts/OdShxFont.h"
#include "fonts/OdTextIterator.h"
#include "gi/OdGiEmptyGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto stream = OdFlatMemStream::createNew(data, size);
  OdFontPtr font;
  try {
    font = odCreateShxFontFromStream(*stream);
  } catch (const OdError&) {
    return 0;
  }
  if (!font) return 0;
  auto* shx = dynamic_cast<OdShxFont*>(font.get());
  if (shx && (font->flags() & kOdFontBig)) {
    OdShxFontPtr linked(dynamic_cast<OdShxFont*>(odFontTable()->defaultFont().get()));
    shx->setLinkedFont(linked);
  }
  OdArray<OdUInt16> codes;
  font->getAvailableChars(codes);
  const OdUInt16 flagSets[] = {
      0, GlyphDrawProps::kVertical, GlyphDrawProps::kMeasureOnly,
      GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline | GlyphDrawProps::kStrikeThrough};
  for (OdUInt16 flags : flagSets) {
    for (OdUInt16 code : codes) {
      GlyphDrawProps props;
      props.flags = flags;
      OdGePoint2d advance;
      font->drawCharacter(code, advance, &OdGiEmptyGeometry::kind(), props);
      require(!std::isnan(advance.x) && !std::isnan(advance.y));
    }
  }
  if (shx) {
    for (OdUInt16 code : codes) shx->getShapeName(code);
  }
  OdTextIterator walk(u"%%uA%%d%%p%%c%%123\\U+00B0\\M+181FF\x4E2D", -1, false, 30, font.get(),
                      font.get());
  for (int i = 0; i < 64 && walk.stepChar() != 0; ++i) {
  }
  return 0;
}
