#include "fonts/OdFallbackFont.h"
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "fonts/FontLibraries.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdKeptFontAnswers.h"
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

// The font of a file and face, loaded once per file and face.
OdFont* fontOfFile(FallbackCache& fonts, const std::string& path, int index,
                   const std::string& family) {
  const auto key = std::make_pair(path, index);
  if (const auto known = fonts.byFile.find(key); known != fonts.byFile.end())
    return known->second.get();
  OdFontPtr font;
  const OdString pathText = OdString::fromUtf8(path);
  // The file goes through the same test as every font file: a regular file, opened without
  // blocking.
  if (odFontSystemServices().accessFile(pathText, Oda::kFileRead)) {
    FontDescriptor request;
    request.typeface = OdString::fromUtf8(family);
    font = odCreateTrueTypeFont(request, pathText);
  }
  fonts.byFile[key] = font;
  if (!font.isNull()) fonts.loaded.push_back(font.get());
  return font.get();
}

// The font of a fontconfig match that covers the character; `covers` tells whether its
// character set has it.
OdFont* fontOfMatch(FallbackCache& fonts, FcPattern* match, OdUInt16 unicode, bool& covers,
                    OdKeptFontAnswers::Fallback& answer) {
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  covers = odText().FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
           odText().FcCharSetHasChar(has, unicode);
  if (!covers || odText().FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
      odText().FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch)
    return nullptr;
  odText().FcPatternGetInteger(match, FC_INDEX, 0, &index);
  answer = {reinterpret_cast<const char*>(file), index, reinterpret_cast<const char*>(family)};
  return fontOfFile(fonts, answer.file, answer.index, answer.family);
}

// Fontconfig's font for the character; `answer` becomes what may be kept of it, and `keepable`
// tells whether it may: not when a font that covers the character failed to load (a font
// unreadable for a while is not to be taken for no font at all).
OdFont* askFontconfig(FallbackCache& fonts, OdUInt16 unicode, OdKeptFontAnswers::Fallback& answer,
                      bool& keepable) {
  keepable = false;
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
  bool failedCover = false;
  if (sorted) {
    for (int i = 0; i < sorted->nfont && !found; ++i) {
      bool covers = false;
      OdKeptFontAnswers::Fallback match;
      OdFont* font = fontOfMatch(fonts, sorted->fonts[i], unicode, covers, match);
      if (font && font->hasCharacter(unicode)) {
        found = font;
        answer = match;
      } else if (covers) {
        failedCover = true;
      }
    }
    odText().FcFontSetDestroy(sorted);
  }
  odText().FcPatternDestroy(pattern);
  odText().FcCharSetDestroy(wanted);
  keepable = sorted && (found || !failedCover);
  if (!found) answer = {};
  return found;
}

// The font an earlier process kept for the character, while the configuration it rests on
// stands, else fontconfig's, kept for the processes after.
OdFont* keptOrAskedFallback(FallbackCache& fonts, OdUInt16 unicode) {
  std::optional<OdKeptFontAnswers::Fallback> kept;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    kept = odKeptSystemFallback(unicode);
  }
  if (kept && kept->file.empty()) return nullptr;  // no installed font has it
  if (odTextLibraries() == nullptr) return nullptr;
  if (kept) {
    OdFont* font = fontOfFile(fonts, kept->file, kept->index, kept->family);
    if (font && font->hasCharacter(unicode)) return font;
    // A kept font that no longer serves: fontconfig is asked again.
  }
  OdKeptFontAnswers::Fallback answer;
  bool keepable = false;
  OdFont* found = askFontconfig(fonts, unicode, answer, keepable);
  if (keepable) {
    std::lock_guard fontconfig(odFontconfigLock());
    odKeepSystemFallback(odText(), unicode, answer);
  }
  return found;
}

}  // namespace

namespace {
// The font for a character, asked once and kept. `tryLoaded`: a font already loaded that has
// it serves, without asking fontconfig.
OdFont* knownOrFoundFallback(OdUInt16 unicode, bool tryLoaded) {
  FallbackCache& fonts = cache();
  std::lock_guard guard(fonts.lock);
  if (const auto known = fonts.byCharacter.find(unicode); known != fonts.byCharacter.end())
    return known->second;
  OdFont* found = nullptr;
  // A font that already served this script most likely has the character too.
  if (tryLoaded)
    for (OdFont* font : fonts.loaded)
      if (font->hasCharacter(unicode)) {
        found = font;
        break;
      }
  if (!found) found = keptOrAskedFallback(fonts, unicode);
  fonts.byCharacter[unicode] = found;
  return found;
}
}  // namespace

OdFont* odFallbackFontFor(OdUInt16 unicode) {
  if (leftToOwnRule(unicode)) return nullptr;
  return knownOrFoundFallback(unicode, true);
}

// Every loaded font has a space: fontconfig's answer alone, so that the blank is as wide
// whatever text was drawn before it.
OdFont* odFallbackFontForBlank() { return knownOrFoundFallback(u' ', false); }
