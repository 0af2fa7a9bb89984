#include "fonts/FontLibraries.h"
#include <atomic>

OdTextLibraryFiles odSystemTextLibraryFiles() {
  return {KX_FREETYPE_LIBRARY, KX_FONTCONFIG_LIBRARY, KX_HARFBUZZ_LIBRARY, KX_FRIBIDI_LIBRARY};
}

OdLoadedLibraryApi<OdTextLibrariesApi> odLoadTextLibraries(const OdTextLibraryFiles& files,
                                                           bool faceLookupOnly) {
  OdLoadedLibraryApi<OdTextLibrariesApi> loaded;
  OdTextLibrariesApi& api = loaded.api;
#define KX_TEXT_LIBRARY_RESOLVE(name) library.resolve(#name, api.name);
  {
    OdSystemLibrary library(files.freeType, "the TrueType library");
    KX_FREETYPE_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    loaded.failure = library.failure();
  }
  {
    OdSystemLibrary library(files.fontconfig, "the font configuration library");
    KX_FONTCONFIG_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
  if (faceLookupOnly) return loaded;
  {
    OdSystemLibrary library(files.harfBuzz, "the text shaping library");
    KX_HARFBUZZ_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
  {
    OdSystemLibrary library(files.friBidi, "the bidirectional text library");
    KX_FRIBIDI_FUNCTIONS(KX_TEXT_LIBRARY_RESOLVE)
    if (loaded.failure.empty()) loaded.failure = library.failure();
  }
#undef KX_TEXT_LIBRARY_RESOLVE
  return loaded;
}

namespace {

// Set once the libraries were tried and one could not serve.
constinit std::atomic<bool> textLibrariesFoundMissing{false};

const OdLoadedLibraryApi<OdTextLibrariesApi>& loadedTextLibraries() {
  static const OdLoadedLibraryApi<OdTextLibrariesApi> loaded = [] {
    OdLoadedLibraryApi<OdTextLibrariesApi> opened = odLoadTextLibraries(odSystemTextLibraryFiles());
    textLibrariesFoundMissing.store(!opened.failure.empty(), std::memory_order_release);
    return opened;
  }();
  return loaded;
}

}  // namespace

bool odTextLibrariesFoundMissing() {
  return textLibrariesFoundMissing.load(std::memory_order_acquire);
}

const OdTextLibrariesApi* odTextLibraries() { return loadedTextLibraries().usable(); }

const OdTextLibrariesApi* odFaceLookupLibraries() {
  static const OdLoadedLibraryApi<OdTextLibrariesApi> loaded =
      odLoadTextLibraries(odSystemTextLibraryFiles(), true);
  return loaded.usable();
}

const std::string& odTextLibrariesFailure() { return loadedTextLibraries().failure; }

const OdTextLibrariesApi& odText() { return loadedTextLibraries().api; }
