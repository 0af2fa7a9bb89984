// The plain store operations of the view data shared by viewport and view records.
#include <gtest/gtest.h>

#include <cmath>

#include "db/core/OdViInfo.h"

// 6 is the highest mode kept; 7 turns into 0 and is not clamped to 6.
TEST(DbViewData, RenderModeOutOfRangeStoresZero) {
  OdViInfo view;
  struct Case {
    OdUInt8 given, stored;
  } cases[] = {{6, 6}, {7, 0}, {255, 0}, {3, 3}};
  for (const Case& c : cases) {
    view.storeRenderMode(c.given);
    EXPECT_EQ(view.renderMode(), c.stored);
  }
}

TEST(DbViewData, StatusBitsChangeOneAtATime) {
  OdViewportStatusWord word;
  word.m_bits = 0x7F;
  // This flag is stored inverted in bit 0x10: true clears it (0x7F to 0x6F), false sets it.
  word.storeFrontClipAtEye(true);
  EXPECT_EQ(word.m_bits, 0x6Fu);
  word.m_bits = 0;
  word.storeFrontClipAtEye(false);
  EXPECT_EQ(word.m_bits, 0x10u);
  word.m_bits = 0x7F;
  word.storeFrontClip(false);
  EXPECT_EQ(word.m_bits, 0x7Du);
  word.storeFrontClip(false);
  EXPECT_EQ(word.m_bits, 0x7Du);
  word.m_bits = 0x80;
  word.storeFromOldDescription(0x10, 0x3);
  // Bit 0x80 survives, 0x10 is taken over as it is, and the two bits of 0x3 land in 0x20 and 0x40.
  EXPECT_EQ(word.m_bits, 0x80u | 0x10 | 0x20 | 0x40);
}

TEST(DbViewData, OriginIsCopiedBitForBit) {
  OdViInfo view;
  view.m_renderMode = 4;
  const double point[3] = {-0.0, 1e-310, 3.5};
  view.copyThreeDoubles(point);
  // -0.0 compares equal to 0.0, so only the sign bit shows that it was kept.
  EXPECT_TRUE(std::signbit(view.m_ucsOrigin.x));
  EXPECT_EQ(view.m_ucsOrigin.y, 1e-310);
  EXPECT_EQ(view.m_ucsOrigin.z, 3.5);
  EXPECT_EQ(view.renderMode(), 4);
}
