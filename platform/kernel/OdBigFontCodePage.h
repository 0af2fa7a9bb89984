// The code pages of the big-font files of East Asian drawings.
#pragma once

class OdString;

// The Asian code page of a big-font file by its name (any folder, any case, "\" or "/"), 0
// when unknown.
int odBigFontCodePage(const OdString& fileName);
