/*
 * Plot style tables are checked in two forms: a plain text of name=value lines, and a file that
 * puts a 60-byte header before the zlib-compressed text. Tests build a table in the fixture or
 * write text by hand, convert it, and read it back to compare values. Small helpers move bytes
 * between strings and memory streams, where the read position matters and a rewind has to come
 * before a read. Broken headers and bodies are assembled by hand to check the refusals, and corpus
 * tables check that writing is stable.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include "gi/plot/OdPsPlotStyleFile.h"
#include "gi/plot/OdPsPlotStyleServicesImpl.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/Corpus.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/GiModuleTest.h"

namespace {

// Leaves the stream at its end, so a caller that goes on to read it has to rewind first.
std::string fileBytes(OdStreamBuf& stream) {
  std::string bytes(std::size_t(stream.length()), '\0');
  stream.rewind();
  stream.getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

// Rewound after filling, since the write leaves the position behind the last byte and a reader
// would find nothing there.
OdStreamBufPtr streamOf(const std::string& bytes) {
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  return stream;
}

// A file of the given header words around a body, for the refusals.
std::string fileWith(const std::string& body, OdUInt32 textLength, OdUInt32 bodyLength) {
  // Filler for the 48 signature bytes; the three words that follow bring the header to 60 bytes.
  std::string bytes(48, 'P');
  // The words are checksum, text length and body length, lowest byte first: a text length of 15
  // becomes 0F 00 00 00. The checksum is left at zero.
  for (OdUInt32 word : {OdUInt32(0), textLength, bodyLength})
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char(word >> shift));
  return bytes + body;
}

std::string deflated(const std::string& text) {
  // compress needs room for the worst case and then overwrites size with the length really used.
  // Without the final resize, the unused tail would count as part of the body.
  uLongf size = compressBound(uLong(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           uLong(text.size()));
  out.resize(size);
  return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty table.
class PlotStyleFileTest : public KxGiModuleTest {
 protected:
  OdPsPlotStyleTableImplPtr table = OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
};

TEST_F(PlotStyleFileTest, NamedTableTextLineByLine) {
  table->setDescriptionValue(u"A");
  table->setScaleFactorValue(1.0);
  table->addNewPlotStyle(u"Normal");
  // A string value opens with a quote and ends at the line break, with no closing quote. Colours
  // are signed decimals: -1006632961 is 0xC3FFFFFF.
  std::string expected =
      "description=\"A\naci_table_available=FALSE\nscale_factor=1.0\napply_factor=FALSE\n"
      "custom_lineweight_display_units=0\nplot_style{\n 0{\n  name=\"Normal\n  "
      "localized_name=\"Normal\n"
      "  description=\"\n  color=-1006632961\n  mode_color=-1006632961\n  color_policy=0\n"
      "  physical_pen_number=-1\n  virtual_pen_number=-1\n  screen=100\n  linepattern_size=0.0\n"
      "  linetype=31\n  adaptive_linetype=FALSE\n  lineweight=-1\n  fill_style=73\n  end_style=4\n"
      "  join_style=5\n }\n}\ncustom_lineweight_table{\n";
  const char* weights[] = {"0.0", "0.05", "0.09", "0.1",  "0.13", "0.15", "0.18", "0.2",  "0.25",
                           "0.3", "0.35", "0.4",  "0.45", "0.5",  "0.53", "0.6",  "0.65", "0.7",
                           "0.8", "0.9",  "1.0",  "1.06", "1.2",  "1.4",  "1.58", "2.0",  "2.11"};
  for (int index = 0; index < 27; ++index)
    expected += "  " + std::to_string(index) + "=" + weights[index] + "\n";
  expected += "}\n";
  EXPECT_EQ(odPlotStyleTableText(*table), expected);

  OdPsPlotStyleTableImplPtr back = odPlotStyleTableFromText(expected);
  ASSERT_EQ(back->plotStyleCount(), 1u);
  EXPECT_FALSE(back->aciTableAvailableValue());
  // The top byte differs from the one in the text: 0xC3FFFFFF is read as the true colour white,
  // 0xC2FFFFFF.
  EXPECT_EQ(back->plotStyleAt(0)->valuesValue().color, 0xC2FFFFFFu);
  EXPECT_EQ(odPlotStyleTableText(*back), expected);
}

TEST_F(PlotStyleFileTest, ValuesAsTheyAreWrittenAndRead) {
  table->setAciTableAvailableValue(true);
  OdPsPlotStyleImplPtr style = table->addNewPlotStyle(u"Color_1");
  OdPsPlotStyleValues values;
  values.color = 0xC3000001;  // palette index 1
  values.colorPolicy = 5;
  // Written with one decimal, so 0.125 goes out as 0.1 and that is what reading returns.
  // Lineweights in the table keep two, as 0.25 shows.
  values.linePatternSize = 0.125;
  values.lineweight = 18;
  values.adaptiveLinetype = true;
  style->setValues(values);
  // The value comes first and the index second.
  table->setLineweightAt(1.0, 2);
  table->setLineweightAt(0.25, 3);
  const std::string text = odPlotStyleTableText(*table);
  // The line breaks around each pattern tie it to a whole line; without them 2=1.0 could also
  // match inside 12=1.0. The colour -1006698496 is 0xC3FF0000: palette index 1 is written as its
  // red RGB value, and reading finds index 1 again.
  for (const char* line :
       {"\naci_table{\n 0=\"Color_1\n}\n", "\n  linepattern_size=0.1\n", "\n  lineweight=18\n",
        "\n  2=1.0\n", "\n  3=0.25\n", "\n  color=-1006698496\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  OdPsPlotStyleTableImplPtr back = odPlotStyleTableFromText(text);
  ASSERT_EQ(back->plotStyleCount(), 1u);
  EXPECT_TRUE(back->aciTableAvailableValue());
  const OdPsPlotStyleValues read = back->plotStyleAt(0)->valuesValue();
  EXPECT_EQ(read.color, 0xC3000001u);
  EXPECT_EQ(read.colorPolicy, 5);
  EXPECT_EQ(read.linePatternSize, 0.1);
  EXPECT_EQ(read.lineweight, 18.0);
  EXPECT_TRUE(read.adaptiveLinetype);
  EXPECT_EQ(back->lineweightAt(3), 0.25);
}

TEST_F(PlotStyleFileTest, LenientReadingOfHandMadeText) {
  OdPsPlotStyleTableImplPtr spaced =
      odPlotStyleTableFromText("scale_factor=  2.5\napply_factor=TRUE\n");
  EXPECT_EQ(spaced->scaleFactorValue(), 2.5);
  EXPECT_TRUE(spaced->applyScaleFactorValue());

  // Carriage returns stay in the values, so flags written that way read as false.
  OdPsPlotStyleTableImplPtr crlf =
      odPlotStyleTableFromText("apply_factor=TRUE\r\naci_table_available=TRUE\r\n");
  EXPECT_FALSE(crlf->applyScaleFactorValue());
  EXPECT_FALSE(crlf->aciTableAvailableValue());

  // Odd indexes and numbers are passed over or saturated, never trusted.
  OdPsPlotStyleTableImplPtr odd = odPlotStyleTableFromText(
      "aci_table_available=TRUE\naci_table{\n 999=\"X\n -1=\"Y\n}\nplot_style{\n 0{\n  name=\"S\n"
      "  localized_name=\"S\n  lineweight=0.25\n  screen=99999999999999\n  linetype=abc\n }\n}\n"
      "custom_lineweight_table{\n  27=9.0\n  -1=9.0\n  4=0.14\n}\n");
  ASSERT_EQ(odd->plotStyleCount(), 1u);
  const OdPsPlotStyleValues values = odd->plotStyleAt(0)->valuesValue();
  // A style's lineweight is read as a whole number, so 0.25 becomes 0, while entries of the
  // lineweight table keep their fraction. Text that is no number leaves the default, here linetype
  // 31.
  EXPECT_EQ(values.lineweight, 0.0);
  EXPECT_EQ(values.linetype, 31);
  EXPECT_EQ(odd->lineweightAt(4), 0.14);
  // Indexes 27 and -1 lie outside 0 to 26 and do not make the list grow.
  EXPECT_EQ(odd->lineweightCount(), 27u);
}

TEST_F(PlotStyleFileTest, FileRoundTripThroughTheModule) {
  OdStaticRxObject<OdPsPlotStyleServicesImpl> services;
  services.initApp();
  OdPsPlotStyleTablePtr made = services.newPlotStyleTable();
  auto* impl = static_cast<OdPsPlotStyleTableImpl*>(made.get());
  impl->setAciTableAvailableValue(true);
  for (int index = 1; index <= 255; ++index)
    impl->addNewPlotStyle(OdString().format(u"Color_%d", index));
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  services.writePlotStyleTable(stream.get(), made.get());
  const std::string bytes = fileBytes(*stream);
  EXPECT_EQ(bytes.substr(0, 48), "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec");
  // What remains after the 48 signature bytes and three words of 4 bytes.
  const OdUInt32 bodyLength = OdUInt32(bytes.size() - 60);
  EXPECT_EQ(std::memcmp(&bytes[56], &bodyLength, 4), 0);
  // Adler-32 starts from 1 and runs over the compressed body, not over the text.
  const OdUInt32 checksum =
      OdUInt32(adler32(1, reinterpret_cast<const Bytef*>(&bytes[60]), bodyLength));
  EXPECT_EQ(std::memcmp(&bytes[48], &checksum, 4), 0);

  stream->rewind();
  OdPsPlotStyleTablePtr back = services.readPlotStyleTable(stream.get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->plotStyleCount(), 255u);
  EXPECT_EQ(back->plotStyleAt(254)->nameValue(), OdString(u"Color_255"));
  services.uninitApp();
}

TEST_F(PlotStyleFileTest, MalformedFilesAreRefusedWithAReason) {
  const std::string text = "description=\"x\n";
  const std::string body = deflated(text);
  const auto size = OdUInt32(text.size());
  const auto bodySize = OdUInt32(body.size());
  // Each entry breaks one thing. 59 bytes is one short of a header; the truncated body has its
  // length word lowered to match, so the header agrees with the size and the fault shows only on
  // inflating.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short header", std::string(59, 'P')},
      {"zero text length", fileWith(body, 0, bodySize)},
      {"zero body length", fileWith(body, size, 0)},
      {"body past the end", fileWith(body, size, bodySize + 1)},
      {"huge text", fileWith(body, 0xFFFFFFFF, bodySize)},
      {"truncated body", fileWith(body.substr(0, body.size() - 6), size, bodySize - 6)},
      {"not zlib", fileWith(std::string(body.size(), 'z'), size, bodySize)},
  };
  OdStaticRxObject<OdPsPlotStyleServicesImpl> services;
  // The previous function is kept and put back after the loop. The checks inside are EXPECT, which
  // do not return, so a failed one still reaches that line.
  OdPrintConsoleFunc previous = odSetPrintConsoleFunc([](const OdString&) {});
  for (const Case& test : cases) {
    OdStreamBufPtr stream = streamOf(test.bytes);
    // The same bytes go through both entries: the direct reader throws eInvalidInput, while the
    // services answer with a null table. The rewind between them is needed because the first
    // attempt may have moved the position.
    EXPECT_EQ(codeOf([&] { odReadPlotStyleFile(*stream); }), eInvalidInput) << test.what;
    stream->rewind();
    EXPECT_TRUE(services.readPlotStyleTable(stream.get()).isNull()) << test.what;
  }
  odSetPrintConsoleFunc(previous);
  // The counterpart to the refusals: with true lengths the same body reads, although the signature
  // is filler and the checksum zero, so neither of these caused the refusals above.
  EXPECT_EQ(odReadPlotStyleFileText(*streamOf(fileWith(body, size, bodySize))), text);
}

// The corpus tables: both read, and what this writer writes reads back to the same text.
TEST_F(PlotStyleFileTest, CorpusTablesReadAndRoundTrip) {
  KX_SKIP_WITHOUT_CORPUS();
  struct Case {
    const char* file;
    OdUInt32 styles;
    bool aciTable;
    // Set where the written text must equal the text in the file; otherwise it only has to stay
    // the same through a second writing.
    bool sameAsOriginal;
  } cases[] = {{"plotstyles/ctbtest.ctb", 255, true, false},
               {"plotstyles/stbtest.stb", 3, false, true}};
  for (const Case& test : cases) {
    // Binary mode keeps line-end translation from altering compressed bytes.
    std::ifstream in(kxtest::corpusFile(test.file), std::ios::binary);
    ASSERT_TRUE(in) << test.file;
    // With parentheses instead of braces this would declare a function.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string original = odReadPlotStyleFileText(*streamOf(bytes));
    OdPsPlotStyleTableImplPtr read = odPlotStyleTableFromText(original);
    EXPECT_EQ(read->plotStyleCount(), test.styles) << test.file;
    EXPECT_EQ(read->aciTableAvailableValue(), test.aciTable) << test.file;
    EXPECT_EQ(read->scaleFactorValue(), 2.0) << test.file;

    OdMemoryStreamPtr first = odCreateMemoryStream();
    odWritePlotStyleFile(*first, *read);
    first->rewind();
    const std::string written = odReadPlotStyleFileText(*first);
    first->rewind();
    OdMemoryStreamPtr second = odCreateMemoryStream();
    // Reads the first output back and writes it again. The texts are compared, not the compressed
    // bytes.
    odWritePlotStyleFile(*second, *odReadPlotStyleFile(*first));
    second->rewind();
    EXPECT_EQ(odReadPlotStyleFileText(*second), written) << test.file;
    if (test.sameAsOriginal) {
      EXPECT_EQ(written, original) << test.file;
    }
  }
}

}  // namespace
