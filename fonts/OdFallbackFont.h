// Characters the drawing's font lacks. A drawing written in Chinese with a Latin shape font
// (or with its font missing, so that the built-in font stands in) would show "?" for every
// ideograph; instead each such character is drawn from a system TrueType font that has it, as
// fontconfig finds one, at the text's height.
#pragma once

#include "fonts/OdFont.h"

// A system font that draws `unicode`, or null when the character is one this fallback leaves to
// the font's own missing-character rule (ASCII, controls, surrogates, the no-break space) or no
// installed font has it. Answers are cached per character and fonts per file, so a page of text
// asks fontconfig about as often as it meets a script its fonts have not covered yet.
OdFont* odFallbackFontFor(OdUInt16 unicode);

// Whether `font` should hand `code` to the fallback: it lacks the character and is not a
// TrueType font (which links a system face for missing characters itself).
// Asked for every character drawn: inline.
inline bool odNeedsFallback(OdFont& font, OdUInt16 code) {
  return !(font.flags() & kOdFontTrueType) && !font.hasCharacter(code);
}

// The system font whose space stands in for the space a shape font lacks (measured at the shape
// font's height, it is how far such a space moves the pen); null when no installed font has one.
OdFont* odFallbackFontForBlank();
