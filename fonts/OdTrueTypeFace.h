// The FreeType side of a TrueType font: the process-wide library, the font's own face, the
// faces linked in for characters it lacks, and the HarfBuzz font that shapes strings.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>
#include <map>
#include <mutex>
#include <string>
#include "fonts/OdTrueTypeFont.h"

// FreeType's library object is not safe for concurrent face creation; this lock guards it.
std::mutex& odFreeTypeLibraryLock();
// Fontconfig is asked (substitutions, matches, its font folders) under this one lock, by every
// caller: two drawings converted on two threads ask it at once. Nothing else is locked while it
// is held.
std::mutex& odFontconfigLock();
FT_Library odFreeTypeLibrary();
// A new face of the file (face `index` of a collection), or null.
FT_Face odOpenFreeTypeFace(const std::string& path, long index);
void odCloseFreeTypeFace(FT_Face face);

struct OdTrueTypeFont::Face {
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  std::map<std::string, FT_Face> linkedByPath;
  std::map<OdUInt16, FT_Face> linkedByCode;  // null: no system face has the character

  ~Face();
  // The face that has `code`: this one, a linked one, or null.
  FT_Face faceFor(OdUInt16 code, std::string* linkedFamily = nullptr);
};
