/*
 * Calls each picture library's accessor once and discards what it returns.
 */
#include "platform/gfx/PictureLibrariesAtStart.h"
#include <string>
#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/MetafileLibraries.h"

namespace kx::gfx {

void openPictureLibrariesNow() {
  std::string failure;
  (void)detail::wmfLibrary(failure);
  (void)detail::emf2svgLibrary(failure);
  (void)detail::rsvgLibrary(failure);
  // Caught separately, so that a GfxError from FreeImage still lets Cairo be tried; another kind
  // of exception would leave this function.
  try {
    (void)detail::freeImage();
  } catch (const GfxError&) {
  }
  try {
    (void)sharedCairoLibrary();
  } catch (const GfxError&) {
  }
}

}  // namespace kx::gfx
