#include "fonts/OdFont.h"

namespace {

// The columns are tested in this order: symbol, shape font with both symbol shapes, "1.0" shape
// font, unifont or TrueType, anything else.
enum class SpecialColumn { kSymbol, kSymbolShapes, kShapes10, kUnicode, kOther };

SpecialColumn columnOf(OdFont* font) {
  const OdUInt32 flags = font ? font->flags() : 0;
  if (flags & kOdFontSymbol) return SpecialColumn::kSymbol;
  if (flags & kOdFontHasSymbolShapes) return SpecialColumn::kSymbolShapes;
  if (flags & kOdFontShapes10) return SpecialColumn::kShapes10;
  if (flags & (kOdFontUnifont | kOdFontTrueType)) return SpecialColumn::kUnicode;
  return SpecialColumn::kOther;
}

}  // namespace

OdUInt16 odFontDegreeChar(OdFont* font) {
  switch (columnOf(font)) {
    case SpecialColumn::kSymbol:
      return 126;
    case SpecialColumn::kSymbolShapes:
      return 248;
    case SpecialColumn::kShapes10:
      return 127;
    case SpecialColumn::kUnicode:
      return 176;
    case SpecialColumn::kOther:
      break;
  }
  return 256;
}

OdUInt16 odFontPlusMinusChar(OdFont* font) {
  switch (columnOf(font)) {
    case SpecialColumn::kSymbol:
      return 96;
    case SpecialColumn::kSymbolShapes:
      return 241;
    case SpecialColumn::kShapes10:
      return 128;
    case SpecialColumn::kUnicode:
      return 177;
    case SpecialColumn::kOther:
      break;
  }
  return 257;
}

OdUInt16 odFontDiameterChar(OdFont* font) {
  switch (columnOf(font)) {
    case SpecialColumn::kSymbol:
      return 110;
    case SpecialColumn::kSymbolShapes:
      return 237;
    case SpecialColumn::kShapes10:
      return font->hasCharacter(129) ? 129 : 258;
    case SpecialColumn::kUnicode:
      return font->hasCharacter(8709) ? 8709 : 216;
    case SpecialColumn::kOther:
      break;
  }
  return 258;
}

OdUInt16 odFontMapSpecialChar(OdFont* font, OdUInt16 code, bool& mapped) {
  if (code < 176) {  // below every code the rules map
    mapped = false;
    return code;
  }
  mapped = true;
  if (code == 176) return odFontDegreeChar(font);
  if (code == 177) return odFontPlusMinusChar(font);
  if (code == 216 || code == 8709) {
    const OdUInt16 answer = odFontDiameterChar(font);
    if (answer == code) return code;
    // A font that lacks the rule's code keeps the one asked for: drawing the rule's code would
    // only give the missing-character fallback.
    if (font && !font->hasCharacter(answer)) return code;
    return answer;
  }
  mapped = false;
  return code;
}
