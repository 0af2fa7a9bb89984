// The clear of a new picture, done by whichever thread takes it first: the converter's own
// thread may draw only on a cleared picture, and never sees a late clear wipe its drawing.
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include "app/DeferredSurfaceClear.h"
#include "app/WarmupClearSlot.h"
#include "platform/gfx/RasterSurface.h"

namespace {

using kx::gfx::RasterSurface;

constexpr kx::gfx::Argb kBackground = 0xFF336699;
constexpr kx::gfx::Argb kInk = 0xFFFF0000;

TEST(DeferredSurfaceClear, TheOwnerDrawsOnlyOnAClearedPictureWhoeverClearsIt) {
  // A picture large enough that a helper is still clearing it when the owner comes to it.
  for (const bool helperFirst : {true, false}) {
    SCOPED_TRACE(helperFirst ? "the helper clears" : "the owner clears");
    RasterSurface surface(1500, 1000, 96.0, RasterSurface::LeftUncleared{});
    DeferredSurfaceClear clearing(surface, kBackground);
    std::thread helper;
    if (helperFirst) helper = std::thread([&] { clearing.clearIfUntaken(); });
    clearing.finish();
    EXPECT_EQ(surface.pixel(1499, 999), kBackground);
    EXPECT_EQ(surface.pixel(0, 0), kBackground);
    surface.drawLine(kx::gfx::Pen{kInk, 1.0f}, kx::gfx::PointI{0, 0}, kx::gfx::PointI{10, 0});
    // A helper that comes after the owner leaves the picture alone.
    if (!helperFirst) helper = std::thread([&] { clearing.clearIfUntaken(); });
    helper.join();
    clearing.finish();
    EXPECT_EQ(surface.pixel(5, 0), kInk);
    EXPECT_TRUE(surface.pixels().knownOpaque);
  }
}

// The warm-up thread may start before the picture exists and wait there for its clear.
TEST(WarmupClearSlot, AThreadStartedBeforeThePictureClearsItOnceItIsHandedOver) {
  WarmupClearSlot slot;
  std::thread helper([&] {
    if (DeferredSurfaceClear* clear = slot.await()) clear->clearIfUntaken();
  });
  RasterSurface surface(300, 200, 96.0, RasterSurface::LeftUncleared{});
  auto clearing = std::make_shared<DeferredSurfaceClear>(surface, kBackground);
  slot.give(clearing);
  helper.join();
  // Cleared by the helper: the owner's finish() has not run yet.
  EXPECT_EQ(surface.pixel(299, 199), kBackground);
  clearing->finish();
  slot.close();  // after the hand-over: nothing changes
  EXPECT_EQ(slot.await(), clearing.get());
}

TEST(WarmupClearSlot, AClosedSlotReleasesItsThreadAndTakesNoLateClear) {
  for (const bool waiting : {true, false}) {
    SCOPED_TRACE(waiting ? "the thread waits first" : "closed before the thread asks");
    WarmupClearSlot slot;
    RasterSurface surface(4, 4, 96.0, RasterSurface::LeftUncleared{});
    const auto lateClear = std::make_shared<DeferredSurfaceClear>(surface, kBackground);
    DeferredSurfaceClear* seen = lateClear.get();  // what the thread must not be left with
    std::thread helper;
    if (waiting) helper = std::thread([&] { seen = slot.await(); });
    slot.close();
    if (!waiting) helper = std::thread([&] { seen = slot.await(); });
    helper.join();
    EXPECT_EQ(seen, nullptr);
    slot.give(lateClear);
    EXPECT_EQ(slot.await(), nullptr);
  }
}

}  // namespace
