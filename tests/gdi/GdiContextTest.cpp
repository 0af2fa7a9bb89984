// Device contexts and GDI objects as handles: what the metafile context answers, the state that
// SaveDC and RestoreDC carry, and handles that cannot be confused or misused.
#include <gtest/gtest.h>
#include "platform/gdi/Gdi.h"

using namespace kx::gdi;

namespace {

// One bitmap serves both halves: the metafile context refuses it, then the memory context accepts
// the same handle, so the refusal comes from the kind of context and not from a bad bitmap.
TEST(GdiContext, TheDiscardingMetafileContextReportsAMetafileDevice) {
  const HDC dc = CreateDiscardingMetaFileDC();
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
  EXPECT_EQ(GetObjectType(dc), OBJ_METADC);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), 0u) << "a metafile has no bitmap";
  EXPECT_EQ(CreateCompatibleBitmap(dc, 10, 10), 0u) << "nor can one be made for it";
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 24);
  EXPECT_EQ(SelectObject(dc, bitmap), 0u) << "nor selected into it";
  // Drawing is accepted and goes nowhere.
  const POINT line[2] = {{0, 0}, {10, 10}};
  EXPECT_TRUE(Polyline(dc, line));
  // Top is 10 and bottom is 0 here; corners in inverted order are accepted as well.
  EXPECT_TRUE(Rectangle(dc, 0, 10, 10, 0));

  // A memory context made from it is a raster one whose depth follows its bitmap.
  const HDC memory = CreateCompatibleDC(dc);
  EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY);
  // Before a bitmap of the test's own is selected the depth is 1; selecting the 24-bit one below
  // raises it to 24.
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
  const HGDIOBJ stockBitmap = SelectObject(memory, bitmap);
  EXPECT_NE(stockBitmap, 0u);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 24);
  EXPECT_FALSE(DeleteObject(bitmap)) << "an object selected somewhere stays";
  // Putting the first bitmap back releases the test's own; without this step the deletion below
  // would be refused like the one above.
  SelectObject(memory, stockBitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), 0) << "a deleted context answers nothing";
}

TEST(GdiContext, SaveAndRestoreCarryTheWholeState) {
  const HDC dc = CreateDiscardingMetaFileDC();
  // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 would be blue.
  const HPEN red = CreatePen(PS_SOLID, 3, 0x0000FF);
  const HBRUSH green = CreateSolidBrush(0x00FF00);
  const HGDIOBJ stockPen = SelectObject(dc, red);
  EXPECT_EQ(stockPen, GetStockObject(BLACK_PEN));
  // Set before the first save and away from the default, so the final check can tell a restored
  // value from a reset one.
  SetBkMode(dc, TRANSPARENT);

  // SaveDC returns the new depth of the stack, and a positive argument to RestoreDC names such a
  // level.
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, green);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, 0x123456);
  SetPolyFillMode(dc, WINDING);
  SetWindowOrgEx(dc, 5, 6, nullptr);
  IntersectClipRect(dc, 0, 0, 100, 50);
  EXPECT_EQ(SaveDC(dc), 2);
  // The corners sort to (20, 10, 200, 40); cut by the current clip (0, 0, 100, 50) that leaves
  // (20, 10, 100, 40).
  IntersectClipRect(dc, 20, 40, 200, 10);  // corners in any order, narrowed
  RECT clip;
  ASSERT_TRUE(GetClipBox(dc, clip));
  EXPECT_EQ(clip, (RECT{20, 10, 100, 40}));

  // A negative argument counts back from the latest save, so -1 undoes level 2 and leaves level 1
  // for the absolute call below.
  EXPECT_TRUE(RestoreDC(dc, -1));
  ASSERT_TRUE(GetClipBox(dc, clip));
  EXPECT_EQ(clip, (RECT{0, 0, 100, 50}));
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
  // Green was selected after the first save, so the restore deselects it; that is also why it can
  // be deleted at the end.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(GetTextColor(dc), 0u);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  POINT origin;
  GetWindowOrgEx(dc, origin);
  EXPECT_EQ(origin, (POINT{0, 0}));
  EXPECT_FALSE(GetClipBox(dc, clip)) << "no clip before the first save";
  // Restoring level 1 used it up, so even 1 and -1, valid a moment ago, now fail.
  for (int bad : {0, 1, -1, 7}) EXPECT_FALSE(RestoreDC(dc, bad)) << bad << ": nothing is saved";

  // A clip path narrows the clip to the path's box.
  BeginPath(dc);
  // Between BeginPath and EndPath the polygon is recorded as a path, which must be ended before it
  // can become a clip.
  const POINT square[4] = {{2, 2}, {2, 8}, {8, 8}, {8, 2}};
  Polygon(dc, square);
  EndPath(dc);
  EXPECT_TRUE(SelectClipPath(dc));
  ASSERT_TRUE(GetClipBox(dc, clip));
  EXPECT_EQ(clip, (RECT{2, 2, 8, 8}));

  // The restore selected the red pen again, so it has to be swapped out before it can be deleted.
  SelectObject(dc, stockPen);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(green));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects survive deletion";
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  DeleteDC(dc);
}

TEST(GdiContext, HandlesAreWideAndChecked) {
  const HDC dc = CreateDiscardingMetaFileDC();
  const HPEN pen = CreatePen(PS_DOT, 0, 0);
  EXPECT_GT(dc, 0xFFFFFFFFu) << "handles do not fit 32 bits, so truncation shows";
  // The handle is above 0xFFFFFFFF, so its low 32 bits alone are a different value, which must not
  // find the context.
  const HDC truncated = static_cast<std::uint32_t>(dc);
  EXPECT_EQ(GetObjectType(truncated), OBJ_NONE);
  EXPECT_EQ(SelectObject(truncated, pen), 0u);
  EXPECT_EQ(SelectObject(dc, dc), 0u) << "a context is not an object to select";
  EXPECT_EQ(SaveDC(pen), 0) << "a pen is not a context";

  // Object kinds and their read-back.
  const std::uint32_t dashes[2] = {16, 9};
  const HPEN user = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 4,
                                 {BS_SOLID, 0x0000FF, 0}, dashes);
  EXTLOGPEN read;
  ASSERT_TRUE(GetObject(user, read));
  EXPECT_EQ(read.width, 4);
  EXPECT_EQ(read.dashes, (std::vector<std::uint32_t>{16, 9}));
  EXPECT_EQ(GetObjectType(user), OBJ_EXTPEN);
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 4, {}, dashes), 0u)
      << "dashes only for a user style";
  LOGPEN plain;
  EXPECT_FALSE(GetObject(user, plain)) << "an extended pen is not read as a plain one";
  // The pen is a live handle of the wrong kind, so the kind is checked and not just whether the
  // handle exists.
  EXPECT_EQ(CreateBrushIndirect({BS_PATTERN, 0, pen}), 0u) << "a pattern needs a bitmap";
  // 2,097,152 pixels at one bit each take only 262,144 bytes, so it is the width that is refused
  // here.
  EXPECT_EQ(CreateBitmap(1 << 21, 1, 1, 1), 0u);
  // 65536 x 65536 x 4 bytes is 2^34, which would wrap to 0 in 32-bit arithmetic; the size needs a
  // wider type.
  EXPECT_EQ(CreateBitmap(65536, 65536, 1, 32), 0u) << "beyond the byte bound";
  EXPECT_EQ(CreateBitmap(0, 5, 1, 1), 0u);
  const PALETTEENTRY entries[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  const HPALETTE palette = CreatePalette(entries);
  EXPECT_EQ(GetPaletteEntries(palette).size(), 2u);
  EXPECT_EQ(SelectObject(dc, palette), GetStockObject(DEFAULT_PALETTE));
  // Selecting the stock pen and palette first makes sure the context holds none of the three,
  // since a selected object cannot be deleted.
  for (HGDIOBJ o : {pen, user, palette}) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(DEFAULT_PALETTE));
    EXPECT_TRUE(DeleteObject(o));
    EXPECT_FALSE(DeleteObject(o)) << "twice";
  }
  DeleteDC(dc);
}

}  // namespace
