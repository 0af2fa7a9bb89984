#include "fonts/FontLibraries.h"
#include "platform/kernel/OdSystemLibrary.h"

namespace {

OdLoadedLibraryApi<OdTextLibrariesApi> loadTextLibraries() {
  OdLoadedLibraryApi<OdTextLibrariesApi> loaded;
  OdTextLibrariesApi& api = loaded.api;
#define KX_TEXT_LIBRARY_RESOLVE(name) library.resolve(#name, api.name);
  {
    OdSystemLibrary library(KX_FREETYPE_LIBRARY, "the TrueType library");
    KX_FREETYPE_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    loaded.failure = library.failure();
  }
  {
    OdSystemLibrary library(KX_FONTCONFIG_LIBRARY, "the font configuration library");
    KX_FONTCONFIG_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
  {
    OdSystemLibrary library(KX_HARFBUZZ_LIBRARY, "the text shaping library");
    KX_HARFBUZZ_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
  {
    OdSystemLibrary library(KX_FRIBIDI_LIBRARY, "the bidirectional text library");
    KX_FRIBIDI_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
#undef KX_TEXT_LIBRARY_RESOLVE
  return loaded;
}

const OdLoadedLibraryApi<OdTextLibrariesApi>& loadedTextLibraries() {
  static const OdLoadedLibraryApi<OdTextLibrariesApi> loaded = loadTextLibraries();
  return loaded;
}

}  // namespace

const OdTextLibrariesApi* odTextLibraries() { return loadedTextLibraries().usable(); }

const OdTextLibrariesApi& odText() { return loadedTextLibraries().api; }
