// Every reader of a support file a drawing names (shape fonts, the font mapping file, the names
// of a TrueType face, plot style tables) reads it through the file stream, and a TrueType face
// open for drawing reads its glyphs from the file. When another process
// cuts the file short after it was opened (a font being replaced, a folder being synced), the
// reader must give an error for that file and the process go on: read through a memory mapping
// of the file, the first touch of a page past the new end would end the process (SIGBUS).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "ShxTestSupport.h"
#include "fonts/FontLibraries.h"
#include "fonts/OdFontFileSearch.h"
#include "fonts/OdFontMapper.h"
#include "fonts/OdTrueTypeFace.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "gi/plot/OdPsPlotStyleFile.h"
#include "gi/plot/OdPsPlotStyleTableImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace fonttest;

namespace {

// A shape font of many shapes, several pages long.
Bytes manyShapesFont() {
  std::vector<std::pair<OdUInt16, Bytes>> shapes = {{0, fontInformation(21, 7)}};
  for (OdUInt16 code = 33; code < 33 + 800; ++code)
    shapes.push_back(
        {code, Bytes{0x2, 0x14, 0x1, 0x1C, 0x2, 0x10, 0x1, 0x18, 0x2, 0x12, 0x1, 0x1A}});
  return shapeFontFile(shapes);
}

Bytes fontMappingFile() {
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += "font" + std::to_string(i) + ";replacement" + std::to_string(i) + ".shx\r\n";
  return Bytes(text.begin(), text.end());
}

// A named plot style table whose styles' descriptions do not compress away.
Bytes plotStyleFile() {
  OdPsPlotStyleTableImplPtr table = OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
  table->setDescriptionValue(u"cut");
  table->setScaleFactorValue(1.0);
  unsigned seed = 7;
  for (int i = 0; i < 150; ++i) {
    OdString description;
    for (int c = 0; c < 120; ++c) {
      seed = seed * 1103515245u + 12345u;
      description += OdChar(u'a' + (seed >> 16) % 26);
    }
    table->addNewPlotStyle(OdString(("Style" + std::to_string(i)).c_str()))
        ->setDescriptionValue(description);
  }
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  odWritePlotStyleFile(*out, *table);
  Bytes bytes(std::size_t(out->length()));
  out->rewind();
  out->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

Bytes systemTrueTypeFont() {
  const OdString found = odFindFontFile(OdString(u"DejaVuSans.ttf"), {}, OdString(u".ttf"));
  if (found.isEmpty()) return {};
  std::ifstream in(found.toUtf8(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Reader {
  const char* kind;
  std::function<Bytes()> file;
  // Reads the file; false, or an OdError, when it cannot.
  std::function<bool(OdStreamBuf&)> read;
  // Whether it reads all of the file (a face's names are read from one table of it).
  bool wholeFile = true;
};

class CutFileReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kx_cut_readers_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::filesystem::path m_dir;
};

TEST_F(CutFileReaders, EachReaderGivesAnErrorForAFileCutAfterItWasOpened) {
  const std::vector<Reader> readers = {
      {"shape font", &manyShapesFont,
       [](OdStreamBuf& stream) { return !odCreateShxFontFromStream(stream).isNull(); }},
      {"font mapping file", &fontMappingFile,
       [](OdStreamBuf& stream) {
         OdFontMapperPtr mapper = OdRxObjectImpl<OdFontMapper>::createObject();
         mapper->loadMap(stream);
         return mapper->isLoaded();
       }},
      {"TrueType face names", &systemTrueTypeFont,
       [](OdStreamBuf& stream) {
         FontDescriptor descriptor;
         return odReadFaceFromStream(stream, descriptor);
       },
       false},
      {"plot style table", &plotStyleFile,
       [](OdStreamBuf& stream) { return !odReadPlotStyleFile(stream).isNull(); }},
  };
  const std::filesystem::path path = m_dir / "support.file";
  for (const Reader& reader : readers) {
    const Bytes bytes = reader.file();
    // Past its first pages: a mapped first page would keep a few bytes readable.
    ASSERT_GT(bytes.size(), 8192u)
        << reader.kind << (bytes.empty() ? " (scripts/setup installs fonts-dejavu-core)" : "");
    for (const std::size_t keep : {std::size_t(0), std::size_t(5), bytes.size() / 2}) {
      if (keep > 5 && !reader.wholeFile) continue;
      SCOPED_TRACE(std::string(reader.kind) + " cut to " + std::to_string(keep));
      {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
      const auto whole =
          OdFileStreamBuf::createNew(OdString::fromUtf8(path.c_str()), Oda::kFileRead);
      EXPECT_TRUE(reader.read(*whole));  // the fixture is a file the reader takes
      const auto stream =
          OdFileStreamBuf::createNew(OdString::fromUtf8(path.c_str()), Oda::kFileRead);
      std::filesystem::resize_file(path, keep);
      bool read = false;
      try {
        read = reader.read(*stream);
      } catch (const OdError&) {
      }
      EXPECT_FALSE(read);
    }
  }
}

// A face stays open while drawings are drawn with it; its glyphs are read from the file as they
// are needed, so a font file cut short meanwhile makes glyphs that cannot load.
TEST_F(CutFileReaders, AFaceWhoseFileIsCutShortLoadsNoGlyphFromBeyondTheCut) {
  const Bytes bytes = systemTrueTypeFont();
  ASSERT_GT(bytes.size(), 8192u) << "scripts/setup installs fonts-dejavu-core";
  const std::filesystem::path path = m_dir / "face.ttf";
  for (const std::size_t keep : {std::size_t(0), bytes.size() / 2}) {
    SCOPED_TRACE("cut to " + std::to_string(keep));
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    FT_Face face = odOpenFreeTypeFace(path.string(), 0);
    ASSERT_NE(face, nullptr);
    std::filesystem::resize_file(path, keep);
    int failed = 0;
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph)
      if (odText().FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_SCALE) != 0) ++failed;
    EXPECT_GT(failed, 0);
    odCloseFreeTypeFace(face);
  }
}

}  // namespace
