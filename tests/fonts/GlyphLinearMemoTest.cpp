#include <gtest/gtest.h>
#include <vector>
#include "fonts/OdGlyphLinearMemo.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

struct MemoFont : OdRxObject {
  int references = 0;
  void addRef() override { ++references; }
  void release() override { --references; }
};

OdGiXformImpl::LinearKey memoKey(std::uint64_t first, bool diagonal = false) {
  OdGiXformImpl::LinearKey key;
  key.bits[0] = first;
  key.diagonal = diagonal;
  return key;
}

// The memo takes a string's linear part and font once two strings in a row have them, keeps
// serving them until another pair comes twice in a row, and holds the font it serves. The
// glyphs it keeps are mapped once; a new pair starts empty; past its room glyphs are not kept.
TEST(GlyphLinearMemo, ServesThePairTwoStringsShareAndMapsEachGlyphOnce) {
  // The fonts outlive the memo, which lets go of the font it holds when it goes.
  MemoFont font, other;
  OdGlyphLinearMemo memo;
  EXPECT_FALSE(memo.serves(memoKey(1), &font));
  EXPECT_TRUE(memo.serves(memoKey(1), &font));
  EXPECT_EQ(font.references, 1);
  EXPECT_FALSE(memo.serves(memoKey(1, true), &font));
  EXPECT_FALSE(memo.serves(memoKey(1), &other));
  EXPECT_TRUE(memo.serves(memoKey(1), &font));

  const std::vector<OdGePoint3d> glyph{{1, 2, 0}, {3, 4, 0}}, second{{5, 6, 0}};
  int maps = 0;
  const auto doubled = [&maps](std::size_t n, const OdGePoint3d* p, OdGePoint3d* out) {
    ++maps;
    for (std::size_t i = 0; i < n; ++i) out[i].set(2 * p[i].x, 2 * p[i].y, 0);
  };
  for (int placing = 0; placing < 3; ++placing) {
    const OdGePoint3d* linear = memo.linearPoints(glyph.data(), glyph.size(), doubled);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear[1], OdGePoint3d(6, 8, 0));
    ASSERT_NE(memo.linearPoints(second.data(), second.size(), doubled), nullptr);
  }
  EXPECT_EQ(maps, 2);

  EXPECT_FALSE(memo.serves(memoKey(2), &other));
  EXPECT_TRUE(memo.serves(memoKey(2), &other));
  EXPECT_EQ(font.references, 0);
  EXPECT_EQ(other.references, 1);
  memo.linearPoints(glyph.data(), glyph.size(), doubled);
  EXPECT_EQ(maps, 3);

  const std::vector<OdGePoint3d> huge(OdGlyphLinearMemo::kMaxPoints, OdGePoint3d(1, 1, 0));
  EXPECT_EQ(memo.linearPoints(huge.data(), huge.size(), doubled), nullptr);
  EXPECT_EQ(maps, 3);
}

}  // namespace
