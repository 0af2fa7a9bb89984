// The clear of a new raster picture to its background, done by whichever thread comes to it
// first: the conversion's warm-up thread while the drawing is read, or the converter's own
// before it draws. Writing the picture's memory for the first time (the system backs and zeroes
// each page at its first touch) is most of what making a picture costs, and is wasted on the
// thread that reads the drawing.
#pragma once

#include <atomic>
#include "platform/gfx/Colour.h"
#include "platform/gfx/RasterSurface.h"

class DeferredSurfaceClear {
 public:
  // The surface is touched by no one else until finish() returns.
  DeferredSurfaceClear(kx::gfx::RasterSurface& surface, kx::gfx::Argb colour)
      : surface_(surface), colour_(colour) {}
  DeferredSurfaceClear(const DeferredSurfaceClear&) = delete;
  DeferredSurfaceClear& operator=(const DeferredSurfaceClear&) = delete;

  // Whether a surface of this background may be cleared so: an opaque or a fully transparent
  // colour is written word by word, where any other is painted by Cairo, which may fail.
  static bool clearsAnywhere(kx::gfx::Argb colour) {
    return kx::gfx::alphaOf(colour) == 0xFF || kx::gfx::alphaOf(colour) == 0;
  }

  // On a helper thread: clears the surface, unless the owner has come to it first.
  void clearIfUntaken() noexcept;
  // On the owner's thread, before the surface is drawn on, read or freed: clears it unless a
  // helper has taken the clear, and returns once it is cleared. Further calls return at once.
  void finish() noexcept;

 private:
  bool take() noexcept { return !taken_.exchange(true, std::memory_order_acq_rel); }
  void clear() noexcept;

  kx::gfx::RasterSurface& surface_;
  const kx::gfx::Argb colour_;
  std::atomic<bool> taken_{false};
  std::atomic<bool> done_{false};
};
