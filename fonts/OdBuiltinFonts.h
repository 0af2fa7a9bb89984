// The three shape fonts that stand in when a requested font cannot be found: a text font, a
// symbol font and a shape font. Their glyphs are held in the program as strokes and compiled to
// shape programs when the font table is made.
#pragma once

#include <span>
#include "fonts/OdShxFont.h"

struct BuiltinGlyph {
  OdUInt16 code;
  int advance;
  const char* strokes;  // "M x,y" moves with the pen up, "L x,y" draws; absolute grid positions
};

std::span<const BuiltinGlyph> builtinTextGlyphs();
std::span<const BuiltinGlyph> builtinTextSigns();
std::span<const BuiltinGlyph> builtinSymbolSigns();

OdShxFontPtr odBuildDefaultTextFont();
OdShxFontPtr odBuildDefaultSymbolFont();
OdShxFontPtr odBuildDefaultShapeFont();
