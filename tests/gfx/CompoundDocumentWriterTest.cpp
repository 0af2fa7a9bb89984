// Compound documents written here, read back by the reader: short streams in the short-stream
// container and long ones in sectors, and the embedded Paintbrush picture made of a BMP file.
#include <gtest/gtest.h>
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/CompoundDocumentWriter.h"
#include "platform/gfx/OleItemPicture.h"
#include "platform/gfx/OlePaintbrushDocument.h"
#include "tests/gfx/CompoundDocumentFixture.h"

namespace kx::gfx {
namespace {

std::vector<std::uint8_t> counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
  return bytes;
}

TEST(CompoundDocumentWriter, StreamsOfEverySizeComeBackAsWritten) {
  const std::array<std::uint8_t, 16> classId = {1, 2,  3,  4,  5,  6,  7,  8,
                                                9, 10, 11, 12, 13, 14, 15, 16};
  // Short (one and several short sectors, one just under the cutoff), long (at the cutoff, and
  // over several allocation table sectors' worth), and empty.
  const std::vector<CompoundDocumentStream> streams = {
      {u"a", counting(1)},         {u"Short", counting(200)},  {u"Edge", counting(4095)},
      {u"Cutoff", counting(4096)}, {u"Long", counting(70000)}, {u"Empty", {}},
  };
  const std::optional<std::vector<std::uint8_t>> bytes = writeCompoundDocument(streams, classId);
  ASSERT_TRUE(bytes.has_value());
  const CompoundDocument document(*bytes);
  EXPECT_EQ(document.rootClassId(), classId);
  EXPECT_EQ(document.rootStreamNames().size(), streams.size());
  for (const CompoundDocumentStream& stream : streams) {
    SCOPED_TRACE(std::string(stream.name.begin(), stream.name.end()));
    const auto back = document.rootStream(stream.name);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, stream.bytes);
  }
  // More than the header's 109 table sectors address, and a name past 31 characters.
  EXPECT_FALSE(writeCompoundDocument({{u"Huge", std::vector<std::uint8_t>(8u << 20)}}, classId));
  EXPECT_FALSE(writeCompoundDocument({{std::u16string(32, u'x'), {}}}, classId));
}

TEST(OlePaintbrushDocument, APictureBecomesAnEmbeddedPaintbrushObject) {
  std::vector<std::uint8_t> hundred(100, 0);
  const std::vector<std::uint8_t> native = paintbrushNativeData(hundred);
  ASSERT_EQ(native.size(), 114u);
  EXPECT_EQ(std::vector<std::uint8_t>(native.begin(), native.begin() + 4),
            (std::vector<std::uint8_t>{0x6E, 0, 0, 0}));

  const std::optional<std::vector<std::uint8_t>> bytes = paintbrushDocument(test::makeBmpFile());
  ASSERT_TRUE(bytes.has_value());
  const CompoundDocument document(*bytes);
  EXPECT_EQ(document.rootClassId()[0], 0x0A);
  EXPECT_EQ(document.rootStream(u"\u0001CompObj")->size(), 77u);
  EXPECT_EQ(document.rootStream(u"\u0001Ole")->size(), 20u);
  EXPECT_EQ(oleItemUserType(document), "PBrush");
  EXPECT_EQ(oleItemKind(document), 2);
  const std::optional<Image> picture = oleItemPicture(document);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), 2);
  EXPECT_EQ(picture->pixel(0, 0), 0xFFFF0000u);  // the fixture's top left pixel, red
}

}  // namespace
}  // namespace kx::gfx
