#include "fonts/OdFallbackFont.h"
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "fonts/FontLibraries.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFace.h"
#include "fonts/OdTrueTypeFont.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

struct FallbackCache {
  std::mutex lock;
  std::map<OdUInt16, OdFont*> byCharacter;                  // null: no font has it
  std::map<std::pair<std::string, int>, OdFontPtr> byFile;  // file and face index
  std::vector<OdFont*> loaded;                              // in the order they came
};

FallbackCache& cache() {
  // The fonts kept here close their FreeType faces under the library's lock when the program
  // ends: the lock is made first, so that it is destroyed after them.
  odFreeTypeLibraryLock();
  static FallbackCache fonts;
  return fonts;
}

bool leftToOwnRule(OdUInt16 unicode) {
  return unicode < 0xA1 || (unicode >= 0xD800 && unicode <= 0xDFFF) || unicode == 0xFFFD;
}

// The font of a fontconfig match, loaded once per file and face.
OdFont* fontOfMatch(FallbackCache& fonts, FcPattern* match, OdUInt16 unicode) {
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  if (odText().FcPatternGetCharSet(match, FC_CHARSET, 0, &has) != FcResultMatch ||
      !odText().FcCharSetHasChar(has, unicode) ||
      odText().FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
      odText().FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch)
    return nullptr;
  odText().FcPatternGetInteger(match, FC_INDEX, 0, &index);
  const std::string path = reinterpret_cast<const char*>(file);
  const auto key = std::make_pair(path, index);
  if (const auto known = fonts.byFile.find(key); known != fonts.byFile.end())
    return known->second.get();
  OdFontPtr font;
  const OdString pathText = OdString::fromUtf8(path);
  // The file goes through the same test as every font file: a regular file, opened without
  // blocking.
  if (odFontSystemServices().accessFile(pathText, Oda::kFileRead)) {
    FontDescriptor request;
    request.typeface = OdString::fromUtf8(reinterpret_cast<const char*>(family));
    font = odCreateTrueTypeFont(request, pathText);
  }
  fonts.byFile[key] = font;
  if (!font.isNull()) fonts.loaded.push_back(font.get());
  return font.get();
}

OdFont* askFontconfig(FallbackCache& fonts, OdUInt16 unicode) {
  if (odTextLibraries() == nullptr) return nullptr;
  FcPattern* pattern = odText().FcPatternCreate();
  FcCharSet* wanted = odText().FcCharSetCreate();
  odText().FcCharSetAddChar(wanted, unicode);
  odText().FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  odText().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  OdFont* found = nullptr;
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = nullptr;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    odText().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    odText().FcDefaultSubstitute(pattern);
    // Trimmed: only fonts that add coverage, best first; the first that loads and has the
    // character wins.
    sorted = odText().FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  }
  if (sorted) {
    for (int i = 0; i < sorted->nfont && !found; ++i) {
      OdFont* font = fontOfMatch(fonts, sorted->fonts[i], unicode);
      if (font && font->hasCharacter(unicode)) found = font;
    }
    odText().FcFontSetDestroy(sorted);
  }
  odText().FcPatternDestroy(pattern);
  odText().FcCharSetDestroy(wanted);
  return found;
}

}  // namespace

OdFont* odFallbackFontFor(OdUInt16 unicode) {
  if (leftToOwnRule(unicode)) return nullptr;
  FallbackCache& fonts = cache();
  std::lock_guard guard(fonts.lock);
  if (const auto known = fonts.byCharacter.find(unicode); known != fonts.byCharacter.end())
    return known->second;
  OdFont* found = nullptr;
  // A font that already served this script most likely has the character too.
  for (OdFont* font : fonts.loaded)
    if (font->hasCharacter(unicode)) {
      found = font;
      break;
    }
  if (!found) found = askFontconfig(fonts, unicode);
  fonts.byCharacter[unicode] = found;
  return found;
}
