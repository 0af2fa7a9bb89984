// The geometric characteristic symbols of tolerance frames as strokes, for drawings whose
// symbol font ("gdt") cannot be found: the letters of that font ("j" position, "n" diameter,
// "m" maximum material condition, ...) are drawn as these outlines instead of as letters of a
// substitute font, which would show the wrong thing.
#pragma once

#include <vector>

#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdString.h"

// One symbol: polylines in a box one text height high, its middle on y = 0 (y from -0.5 to
// 0.5, x from 0 to `advance`), in units of the text height.
struct OdGdtSymbol {
  std::vector<std::vector<OdGePoint2d>> strokes;
  double advance = 1.0;
};

// The symbol of a character of the symbol font; false for a character that is no symbol (it is
// drawn as text).
bool odGdtSymbolFor(OdChar character, OdGdtSymbol& symbol);

// Whether a font name (a file name, with or without folder, extension or "|" suffix) is the
// symbol font.
bool odIsGdtFontName(const OdString& name);
