// W2dFontManager: the fonts met in W2D and W3D content and the text styles made for them, one
// per font name, weight, slant and flags (named "style0", "style1", ... as the table allows),
// each with the ratio by which the font's W2D height exceeds the text height of its style.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/W2dTypes.h"
#include "dwfimport/W3dTypes.h"

class OdDbTextStyleTableRecord;

namespace TD_DWF_IMPORT {

// A font met, its text style and its height ratio (1 until measured, and where no font services
// measure it).
struct W2dFontCacheEntry {
  W2dFont font;
  OdDbObjectId style;
  double heightRatio = 1.0;
};

// A font the package embeds: the typeface it was loaded as and the path that names it in memory
// (fonts/OdEmbeddedFonts.h).
struct W2dEmbeddedFont {
  std::string typeface;
  std::string path;
};

class W2dFontManager {
 public:
  // The styles made are asked of `memory`.
  W2dFontManager(OdDbDatabase* database, DwfMemoryAccount& memory)
      : m_db(database), m_memory(memory) {}

  // The package's embedded fonts by the name a font object gives (its logfont name); none for
  // DWFx pages. A font of such a name takes the embedded face: its style names the face and the
  // face's path as its font file.
  void setEmbeddedFonts(const std::map<std::string, W2dEmbeddedFont>* fonts) {
    m_embeddedFonts = fonts;
  }

  // Makes the style of a font current, made on first use; `drawingHeight` is the font's height
  // in drawing units, which the new style's text size takes divided by the height ratio. A font
  // without a name leaves the current style as it is.
  OdDbObjectId fontToTextStyle(const W2dFont& font, double drawingHeight);
  // A W2D height in drawing units as the text height that shows it: divided by the current
  // font's ratio.
  double textHeightFromFont(double drawingHeight) const;
  // The width scale (1024 = 1) and oblique angle (units of 1/65536 of a turn) the current style
  // gives its texts: a font that shares the style with another of a different width or slant
  // has to say its own. 1024 and 0 without a current font.
  std::uint16_t currentStyleWidthScale() const;
  std::uint16_t currentStyleOblique() const;
  // Forgets the current font (a new page starts without one).
  void resetCurrent() { m_current = -1; }
  const std::vector<W2dFontCacheEntry>& entries() const { return m_cache; }

  // A W3D text font as the W2D font it stands for (rotation in 1/65536 of a turn, width scale
  // and spacing with 1024 = 1, the flags of its option bits); its style becomes current.
  static W2dFont w2dFontOf(const W3dFont& font);
  OdDbObjectId applyW3dFont(const W3dFont& font);

 private:
  // The ratio of the font's full height less its internal leading to its height above the
  // baseline, and the style's text size from it.
  void measureFontHeightRatio(W2dFontCacheEntry& entry, OdDbTextStyleTableRecord* style,
                              double drawingHeight);

  OdDbDatabase* m_db;
  DwfMemoryAccount& m_memory;
  const std::map<std::string, W2dEmbeddedFont>* m_embeddedFonts = nullptr;
  std::vector<W2dFontCacheEntry> m_cache;
  int m_current = -1;
};

}  // namespace TD_DWF_IMPORT
