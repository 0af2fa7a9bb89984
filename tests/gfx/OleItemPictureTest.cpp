// Embedded objects' compound documents and the pictures in them: what a well-formed document
// gives, and that a damaged one is refused with an error instead of a crash, a loop or a huge
// allocation.
#include <gtest/gtest.h>
#include "platform/gfx/Colour.h"
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/DibPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/MetafilePicture.h"
#include "platform/gfx/OleItemPicture.h"
#include "tests/gfx/CompoundDocumentFixture.h"

using namespace kx::gfx;
using namespace kx::gfx::test;

namespace {

constexpr Argb kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Checks a decoded image against the 2 × 2 bitmap the fixture makers build: red and white above,
// blue and green below. The size is asserted first because a fatal failure leaves this helper
// before a pixel outside a smaller image is read; the calling test itself goes on.
void expectFixturePixels(const Image& image) {
  ASSERT_EQ(image.width(), 2);
  ASSERT_EQ(image.height(), 2);
  EXPECT_EQ(image.pixel(0, 0), kRed);
  EXPECT_EQ(image.pixel(1, 0), kWhite);
  EXPECT_EQ(image.pixel(0, 1), kBlue);
  EXPECT_EQ(image.pixel(1, 1), kGreen);
}

// A Windows metafile of its header, one stretch-bitmap record carrying `dib`, and the end.
std::vector<std::uint8_t> makeMetafileWithBitmap(const std::vector<std::uint8_t>& dib) {
  // Nine 16-bit words make the 18-byte header. The file size and largest record fields stay zero,
  // so the tests using this also require that a reader does not depend on them.
  std::vector<std::uint8_t> m(18, 0);
  putU16(m, 0, 1);
  putU16(m, 2, 9);
  // The bitmap starts 28 bytes into the record: 6 for size and function, 22 for the parameters.
  // Records are counted in words, so an odd bitmap gets a padding byte: 57 bytes give 28 + 57 + 1
  // = 86, written as 43 words.
  const std::size_t recordSize = 28 + dib.size() + (dib.size() % 2);
  std::vector<std::uint8_t> record(recordSize, 0);
  putU32(record, 0, static_cast<std::uint32_t>(recordSize / 2));
  putU16(record, 4, 0x0F43);
  // The parameters before the bitmap stay zero, including the destination's width and height. The
  // 2 × 2 picture expected of this metafile therefore has to come from the bitmap itself, not from
  // playing the record.
  std::copy(dib.begin(), dib.end(), record.begin() + 28);
  m.insert(m.end(), record.begin(), record.end());
  const std::uint8_t end[6] = {3, 0, 0, 0, 0, 0};
  m.insert(m.end(), end, end + 6);
  return m;
}

}  // namespace

TEST(OleItemPicture, FindsThePictureWhereEachKindOfObjectKeepsIt) {
  const std::vector<std::uint8_t> dib = makePackedDib();
  const struct {
    const char* what;
    FixtureStream stream;
  } cases[] = {
      {"Paintbrush object", {u"\u0001Ole10Native", makeNativeStream(makeBmpFile())}},
      {"bitmap presentation", {u"\u0002OlePres000", makePresentation(8, dib)}},
      {"metafile presentation",
       {u"\u0002OlePres000", makePresentation(3, makeMetafileWithBitmap(dib))}},
      {"name in other letter case", {u"\u0001OLE10NATIVE", makeNativeStream(makeBmpFile())}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes =
        makeCompoundDocument({{u"\u0001CompObj", {}}, c.stream});
    const CompoundDocument document(bytes);
    const std::optional<Image> picture = oleItemPicture(document);
    // Stops the whole test, remaining cases included, since the next line dereferences the
    // optional.
    ASSERT_TRUE(picture.has_value());
    expectFixturePixels(*picture);
  }
}

TEST(OleItemPicture, ObjectsWithoutABitmapOrAMetafileGiveNone) {
  // A presentation of a registered format, and one cut short after it.
  std::vector<std::uint8_t> named(8, 0);
  // A name length of 4 and four name bytes fill the 8-byte stream exactly, so nothing is left for
  // the rest of the presentation header. That counts as damage and throws, while the 40-byte
  // version below is complete but holds no usable format and gives an empty optional.
  putU32(named, 0, 4);
  const std::vector<std::uint8_t> onlyNamed = makeCompoundDocument({{u"\u0002OlePres000", named}});
  EXPECT_THROW(oleItemPicture(CompoundDocument(onlyNamed)), GfxError);  // cut short
  named.resize(40, 0);
  const std::vector<std::uint8_t> whole = makeCompoundDocument({{u"\u0002OlePres000", named}});
  EXPECT_FALSE(oleItemPicture(CompoundDocument(whole)).has_value());
}

// A metafile of fills alone (an embedded chart's presentation, say) is drawn whole; a bitmap in a
// later presentation is taken before it.
TEST(OleItemPicture, AMetafilePresentationWithoutABitmapIsDrawnWhole) {
  Metafile metafile(MetafileFormat::Emf, 40, 20, 96.0);
  // Brush colours keep red in the low byte, unlike Argb, so 0x0000FF here is expected back as
  // kRed.
  const GdiObject brush = metafile.createSolidBrush(0x0000FF);
  const PointI left[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  metafile.fillPolygonRegion(left, brush);
  const std::vector<std::uint8_t> chart = makePresentation(14, metafile.bytes());
  const std::vector<std::uint8_t> bytes = makeCompoundDocument({{u"\u0002OlePres000", chart}});
  const std::optional<Image> picture = oleItemPicture(CompoundDocument(bytes));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), kMetafilePictureSide);
  // The 40 × 20 page is scaled until its longer side is kMetafilePictureSide, which halves the
  // height. The tolerance, a twentieth of that height, absorbs rounding of the metafile's frame.
  EXPECT_NEAR(picture->height(), kMetafilePictureSide / 2, kMetafilePictureSide / 40);
  // A quarter of the side is page point (10, 10), the middle of the red half; three quarters is
  // (30, 10), where nothing was filled and the ground shows.
  EXPECT_EQ(picture->pixel(kMetafilePictureSide / 4, kMetafilePictureSide / 4), kRed);
  EXPECT_EQ(picture->pixel(kMetafilePictureSide * 3 / 4, kMetafilePictureSide / 4), kWhite);

  // The size tells which presentation was taken: the chart would come out kMetafilePictureSide
  // wide, the bitmap 2 × 2.
  const std::vector<std::uint8_t> both = makeCompoundDocument(
      {{u"\u0002OlePres000", chart}, {u"\u0002OlePres001", makePresentation(8, makePackedDib())}});
  expectFixturePixels(*oleItemPicture(CompoundDocument(both)));
}

TEST(OleItemPicture, UserTypeAndKindComeFromTheObjectStreams) {
  // The user type follows a 28-byte header as a 4-byte length and its characters. The length 19
  // counts the 18 letters and the terminating zero, which the zero-filled vector supplies and
  // which must not appear in the result.
  std::vector<std::uint8_t> compObj(28 + 4 + 19, 0);
  putU32(compObj, 28, 19);
  const std::string type = "Paintbrush Picture";
  std::copy(type.begin(), type.end(), compObj.begin() + 32);
  std::vector<std::uint8_t> linked(20, 0);
  putU32(linked, 4, 1);
  const std::vector<std::uint8_t> bytes =
      makeCompoundDocument({{u"\u0001CompObj", compObj}, {u"\u0001Ole", linked}});
  const CompoundDocument document(bytes);
  EXPECT_EQ(oleItemUserType(document), type);
  EXPECT_EQ(oleItemKind(document), 1);
  // With no Ole stream to read a flag from, a CONTENTS stream alone decides the kind. It holds the
  // BMP file bare, without the wrapping of makeNativeStream.
  const std::vector<std::uint8_t> stat = makeCompoundDocument({{u"CONTENTS", makeBmpFile()}});
  EXPECT_EQ(oleItemKind(CompoundDocument(stat)), 3);
  expectFixturePixels(*oleItemPicture(CompoundDocument(stat)));
}

TEST(CompoundDocument, DamagedStructureIsRefused) {
  const std::vector<std::uint8_t> good =
      makeCompoundDocument({{u"\u0001Ole10Native", makeNativeStream(makeBmpFile())}});
  const std::size_t table = fixtureSectorAt(0);
  // Each row overwrites one 32-bit value in a good document. Table entries are four bytes each, so
  // table + 8 is the link of sector 2: the value 2 makes it follow itself, and 900 points past the
  // file.
  const struct {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } damages[] = {
      {"sector size", 30, 15},
      {"table sector count beyond the file", 44, 0x7FFFFFFF},
      {"directory outside the file", 48, 0x00FFFFFF},
      {"stream chain loops", table + 8, 2},
      {"stream chain leaves the file", table + 8, 900},
      {"stream longer than its chain", fixtureEntryAt(1) + 120, 100000},
      {"directory tree loops", fixtureEntryAt(1) + 68, 1},
      {"directory child outside the directory", fixtureEntryAt(0) + 76, 4000},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<std::uint8_t> bytes = good;
    putU32(bytes, d.at, d.value);
    // A stream of one sector never reaches its chain's next entry: give it two sectors' size.
    if (d.at == table + 8) putU32(bytes, fixtureEntryAt(1) + 120, 600);
    // Opening and reading are both inside the check, so a case passes whichever of the two steps
    // notices the damage.
    EXPECT_THROW(
        {
          const CompoundDocument document(bytes);
          (void)document.rootStream(u"\u0001Ole10Native");
        },
        GfxError);
  }
  // 300 bytes end inside the 512-byte header.
  EXPECT_THROW(CompoundDocument(std::span<const std::uint8_t>(good).first(300)), GfxError);
  std::vector<std::uint8_t> notOne = good;
  notOne[0] = 'M';
  EXPECT_THROW(CompoundDocument{notOne}, GfxError);
}

TEST(DibPicture, DepthsAndRowOrders) {
  expectFixturePixels(decodePackedDib(makePackedDib(false)));
  expectFixturePixels(decodePackedDib(makePackedDib(true)));
  expectFixturePixels(decodeBmpFile(makeBmpFile()));

  // 1, 4 and 8 bits through a palette of two colours (black, yellow); 16 bits as 5-5-5; 32 as
  // BGRX. Each a 3 × 1 bitmap whose middle pixel is yellow.
  const Argb yellow = 0xFFFFFF00, black = 0xFF000000;
  // Rows are padded to four bytes. The middle pixel is the second bit of 0x40, the second
  // half-byte of 0x01, or the second byte. At 16 bits, E0 7F reads as 0x7FE0: red and green 31,
  // blue 0. At 32 bits the fourth byte is zero, yet the pixel must come out opaque.
  const struct {
    unsigned bits;
    std::vector<std::uint8_t> row;
  } cases[] = {
      {1, {0x40, 0, 0, 0}},
      {4, {0x01, 0x00, 0, 0}},
      {8, {0, 1, 0, 0}},
      {16, {0, 0, 0xE0, 0x7F, 0, 0, 0, 0}},
      {32, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<std::uint8_t> dib(40, 0);
    putU32(dib, 0, 40);
    putU32(dib, 4, 3);
    putU32(dib, 8, 1);
    putU16(dib, 14, c.bits);
    if (c.bits <= 8) {
      // States two palette entries. Left at zero, the field would mean a full palette, 256 entries
      // at 8 bits, and the rows would be looked for beyond the bytes.
      putU32(dib, 32, 2);
      const std::uint8_t palette[8] = {0, 0, 0, 0, 0, 0xFF, 0xFF, 0};
      dib.insert(dib.end(), palette, palette + 8);
    }
    dib.insert(dib.end(), c.row.begin(), c.row.end());
    const Image image = decodePackedDib(dib);
    EXPECT_EQ(image.pixel(0, 0), black);
    EXPECT_EQ(image.pixel(1, 0), yellow);
    EXPECT_EQ(image.pixel(2, 0), black);
  }
}

TEST(DibPicture, SizesTheBytesCannotHoldAreRefusedBeforeDecoding) {
  const struct {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } damages[] = {
      {"huge width", 4, 100000},  // rows far beyond the bytes
      {"over the picture bound", 8, 0x7FFFFFFF},
      {"no pixels", 4, 0},
      {"depth not a bitmap depth", 14, 7},
      {"run-length compression", 16, 1},
      {"header size of no kind", 0, 20},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<std::uint8_t> dib = makePackedDib();
    // The depth is a 16-bit field directly before the compression field, so a 32-bit write would
    // change both.
    if (d.at == 14)
      putU16(dib, d.at, d.value);
    else
      putU32(dib, d.at, d.value);
    EXPECT_THROW(decodePackedDib(dib), GfxError);
  }
  // The vector is a temporary that lives until the end of this full expression; the span must not
  // be kept in a variable.
  EXPECT_THROW(decodePackedDib(std::span<const std::uint8_t>(makePackedDib()).first(50)), GfxError);

  // A 16-bit picture with an alpha mask, cut off after its colour masks: its rows would begin
  // past the end of the bytes.
  std::vector<std::uint8_t> alphaMasksCutShort(52, 0);
  // Four masks after the 40-byte header would put the rows at 40 + 16 = 56, but there are 52
  // bytes. The bytes remaining must not be computed as an unsigned 52 − 56, which wraps to a huge
  // number.
  putU32(alphaMasksCutShort, 0, 40);
  putU32(alphaMasksCutShort, 4, 1);
  putU32(alphaMasksCutShort, 8, 1);
  putU16(alphaMasksCutShort, 12, 1);
  putU16(alphaMasksCutShort, 14, 16);
  putU32(alphaMasksCutShort, 16, 6);
  // The three masks present are valid 5-5-5 ones, so the missing fourth is what the refusal rests
  // on.
  putU32(alphaMasksCutShort, 40, 0x7C00);
  putU32(alphaMasksCutShort, 44, 0x03E0);
  putU32(alphaMasksCutShort, 48, 0x001F);
  EXPECT_THROW(decodePackedDib(alphaMasksCutShort), GfxError);
}
