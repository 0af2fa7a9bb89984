#include "platform/gfx/CairoLibrary.h"
#include <atomic>
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdSystemLibrary.h"

namespace kx::gfx {
namespace {

constinit std::atomic<bool> tried{false};

OdLoadedLibraryApi<CairoApi> loadCairoLibrary() {
  OdLoadedLibraryApi<CairoApi> loaded;
  OdSystemLibrary library(KX_CAIRO_LIBRARY, "the 2D drawing library");
#define KX_CAIRO_RESOLVE(name) library.resolve("cairo_" #name, loaded.api.name);
  KX_CAIRO_FUNCTIONS(KX_CAIRO_RESOLVE)
#undef KX_CAIRO_RESOLVE
  loaded.failure = library.failure();
  tried.store(true, std::memory_order_release);
  return loaded;
}

}  // namespace

const CairoApi& cairoLibrary() {
  static const OdLoadedLibraryApi<CairoApi> loaded = loadCairoLibrary();
  if (const CairoApi* api = loaded.usable()) return *api;
  throw GfxError(loaded.failure);
}

bool cairoLibraryTried() { return tried.load(std::memory_order_acquire); }

}  // namespace kx::gfx
