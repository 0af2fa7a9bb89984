// Snapshot images: their size from the rectangle however it is given, the refusal of an empty
// one, and pasting that lands sub-byte pixels on the right bits.
#include "DeviceTestEnvironment.h"
#include "devices/OdGiSnapshotImageImpl.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/ErrorCode.h"

namespace {

class SnapshotImageTest : public DeviceTestEnvironment {};

TEST_F(SnapshotImageTest, TheImageHasTheRequestedSizeHoweverTheCornersAreGiven) {
  const kx::gdi::HDC dc = kx::gdi::CreateDiscardingMetaFileDC();
  ExGDIVectorizeViewPDF& view = makeDevice(dc);
  OdGiRasterImagePtr one = odgiTakeSnapshot(*m_device, &view, 10, 20, 250, 5);
  OdGiRasterImagePtr swapped = odgiTakeSnapshot(*m_device, nullptr, 250, 5, 10, 20);
  for (const OdGiRasterImagePtr& image : {one, swapped}) {
    EXPECT_EQ(image->widthInPixels(), 240u) << "reaching past the device";
    EXPECT_EQ(image->heightInPixels(), 15u);
    EXPECT_EQ(image->bitsPerPixel(), 24u);
    EXPECT_EQ(image->rowByteSize(), 720u);
    std::vector<OdUInt8> rows(720 * 15, 0xAA);
    image->copyRows(rows.data(), 0, 15);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](OdUInt8 b) { return b == 0; }));
  }
  EXPECT_EQ(codeOf([&] { odgiTakeSnapshot(*m_device, nullptr, 5, 5, 5, 50); }), eInvalidInput);
  std::vector<OdUInt8> row(720);
  EXPECT_THROW(one->copyRows(row.data(), 15, 1), OdError) << "a row past the image";
  kx::gdi::DeleteDC(dc);
}

TEST(SnapshotImagePaste, SubBytePixelsLandOnTheirBits) {
  for (OdUInt32 depth : {1u, 4u, 24u}) {
    SCOPED_TRACE(depth);
    OdStaticRxObject<OdGiSnapshotImageImpl> source;
    source.setSize(2, 1, depth);
    // Pixel 0 all ones, pixel 1 zero.
    const OdUInt32 bytes = depth == 24 ? 3 : 1;
    for (OdUInt32 b = 0; b < bytes; ++b)
      source.pixels()[b] = depth == 24 ? 0xFF : OdUInt8(depth == 1 ? 0x80 : 0xF0);
    OdStaticRxObject<OdGiSnapshotImageImpl> target;
    target.setSize(8, 2, depth);
    target.paste(3, 1, source);  // an odd column
    std::vector<OdUInt8> line(target.rowByteSize());
    target.copyRows(line.data(), 1, 1);
    const std::size_t at = depth == 1 ? 0 : depth == 4 ? 1 : 9;
    // Column 3: bit 0x10 of byte 0, the low nibble of byte 1, or bytes 9 to 11.
    const OdUInt8 expected = depth == 1 ? 0x10 : depth == 4 ? 0x0F : 0xFF;
    EXPECT_EQ(line[at], expected);
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](OdUInt8 b) { return b != 0; }),
              depth == 24 ? 3 : 1)
        << "pixel 1 of the source is zero";
    target.copyRows(line.data(), 0, 1);
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](OdUInt8 b) { return b == 0; }))
        << "the other line untouched";
  }
}

}  // namespace
