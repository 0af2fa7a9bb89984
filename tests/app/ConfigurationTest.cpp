#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/IMGOpenDwg.h"
#include "app/ProcessSettings.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Everything the configuration file carries, for comparing two settings records.
struct Snapshot {
  int ConvertType, SubFolder, DWG, DXF, DWF, AreaType, SpaceType, ArcQuality, BoundaryQuality;
  int OutputType, DPI, BackMode, BackColor, OutOptions, OutPutPx, OutPixWidth, OutPixHeight;
  int UseDefaultWidth, UseTrueType, OutputFileType;
  double AreaWidth, AreaHeight;
  std::string ConverFolder, SpaceName, OutputFolder;
  std::vector<std::string> fontFolders;
  std::array<double, 256> pens;

  static Snapshot of(const CIMGOpenDwg& r) {
    return {r.ConvertType,
            r.SubFolder,
            r.DWG,
            r.DXF,
            r.DWF,
            r.AreaType,
            r.SpaceType,
            r.ArcQuality,
            r.BoundaryQuality,
            r.OutputType,
            r.DPI,
            r.BackMode,
            r.BackColor,
            r.OutOptions,
            r.OutPutPx,
            r.OutPixWidth,
            r.OutPixHeight,
            r.UseDefaultWidth,
            r.UseTrueType,
            r.OutputFileType,
            r.AreaWidth,
            r.AreaHeight,
            r.ConverFolder,
            r.SpaceName,
            r.OutputFolder,
            r.fontFolders,
            r.penWidthTable};
  }
  auto tie() const {
    return std::tie(ConvertType, SubFolder, DWG, DXF, DWF, AreaType, SpaceType, ArcQuality,
                    BoundaryQuality, OutputType, DPI, BackMode, BackColor, OutOptions, OutPutPx,
                    OutPixWidth, OutPixHeight, UseDefaultWidth, UseTrueType, OutputFileType,
                    AreaWidth, AreaHeight, ConverFolder, SpaceName, OutputFolder, fontFolders,
                    pens);
  }
  bool operator==(const Snapshot& other) const { return tie() == other.tie(); }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConfigurationTest : public ::testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // A record with every setting away from its default.
  static void fillNonDefault(CIMGOpenDwg& r) {
    r.setInputSettings(1, 0, "/data/in put/plan.dwg", 0, 1);
    r.DWF = 1;
    r.setAreaType(2);
    r.setLayoutChoice(3, "Layout 1");
    r.setQualities(7, 3);
    r.setColorOptions(7, 1, 200 / kMillimetresPerInch);
    r.setOutputFormat(1, 4, 200, 420.5, 297.25, 0, 0, 0);
    r.setUseDefaultWidth(1);
    for (int i = 0; i < 256; ++i) r.setPenWidth(i, 0.125 + i / 64.0);  // exact in six decimals
    r.setFontSettings({"/usr/share/fonts/shx", "", "/opt/fonts: more"}, 1);
    r.setOutputName("/tmp/out", 1);
  }
};

TEST_F(ConfigurationTest, WrittenAndReadBackIsEqual) {
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "a.kxc").string();
  CIMGOpenDwg written;
  fillNonDefault(written);
  ASSERT_TRUE(written.writeConfiguration(path));
  const Snapshot expected = Snapshot::of(written);

  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_TRUE(Snapshot::of(read) == expected);
  EXPECT_EQ(read.OutPixWidth, 3308);  // 420.5 mm at 200 DPI, recomputed on reading
  EXPECT_EQ(read.OutPixHeight, 2339);
  EXPECT_EQ(read.backgroundColor, 0xFFFFFFFFu);
}

TEST_F(ConfigurationTest, DefaultsReadBackWithTheRecomputedPixelSize) {
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "d.kxc").string();
  CIMGOpenDwg written;
  ASSERT_TRUE(written.writeConfiguration(path));
  const std::string text = readFile(path);
  // The bytes Windows wrote in text mode: CR LF line ends, C-locale numbers.
  EXPECT_NE(text.find("Begin InPutPage\r\nConvertType :0\r\nSubFolder :1\r\n"), std::string::npos);
  EXPECT_NE(text.find("AreaWidth :297.0000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Use Default Width:0\r\n0.020000,0.020000,"), std::string::npos);
  EXPECT_NE(text.find("Use True Type:0\r\nEnd FontPathPage\r\n"), std::string::npos);

  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_EQ(read.OutPixWidth, 1168);
  EXPECT_EQ(read.OutPixHeight, 826);
  EXPECT_NEAR(read.pixelsPerMm, 3.9344, 1e-4);
}

// The commented example shipped beside the program holds exactly the defaults: reading it over
// a record with every setting changed gives the default record back, comments and all.
TEST_F(ConfigurationTest, ShippedExampleHoldsTheDefaults) {
  CIMGOpenDwg defaults;
  defaults.deriveOutputSize();
  const Snapshot expected = Snapshot::of(defaults);

  CIMGOpenDwg read;
  fillNonDefault(read);
  ASSERT_TRUE(read.readConfiguration(KX_TEST_DATA_DIR "/../../../examples/default.kxc"));
  EXPECT_TRUE(Snapshot::of(read) == expected);
  EXPECT_EQ(read.OutPixWidth, 1168);
}

TEST_F(ConfigurationTest, FrenchLocaleChangesNoNumber) {
  if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "the locale fr_FR.UTF-8 is not installed";
  }
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "fr.kxc").string();
  CIMGOpenDwg written;
  fillNonDefault(written);
  ASSERT_TRUE(written.writeConfiguration(path));
  const Snapshot expected = Snapshot::of(written);
  EXPECT_NE(readFile(path).find("AreaWidth :420.5000\r\n"), std::string::npos);

  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_TRUE(Snapshot::of(read) == expected);
}

// A C++ locale with a decimal comma and digit grouping, as French or German ones have.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(ConfigurationTest, GlobalCppLocaleChangesNoNumber) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "g.kxc").string();
  CIMGOpenDwg written;
  fillNonDefault(written);
  const bool ok = written.writeConfiguration(path);
  std::locale::global(previous);
  ASSERT_TRUE(ok);
  const std::string text = readFile(path);
  EXPECT_NE(text.find("OutPixWidth :3308\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n0.125000,0.140625,"), std::string::npos);
}

TEST_F(ConfigurationTest, LineFeedOnlyFileReadsTheSame) {
  kxtest::TempDir dir;
  const std::string crlf = (dir.path() / "crlf.kxc").string();
  const std::string lf = (dir.path() / "lf.kxc").string();
  CIMGOpenDwg written;
  fillNonDefault(written);
  ASSERT_TRUE(written.writeConfiguration(crlf));
  std::string text = readFile(crlf);
  std::string unix;
  for (char c : text) {
    if (c != '\r') unix.push_back(c);
  }
  std::ofstream(lf, std::ios::binary) << unix;
  const Snapshot expected = Snapshot::of(written);

  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(lf));
  EXPECT_TRUE(Snapshot::of(read) == expected);
}

// Saved again by an editor that marks UTF-8 text: the mark before "Begin InPutPage" must not
// cost the input section.
TEST_F(ConfigurationTest, ByteOrderMarkReadsTheSame) {
  kxtest::TempDir dir;
  const std::string plain = (dir.path() / "plain.kxc").string();
  CIMGOpenDwg written;
  fillNonDefault(written);
  ASSERT_TRUE(written.writeConfiguration(plain));
  const std::string marked = dir.write("marked.kxc", "\xEF\xBB\xBF" + readFile(plain));

  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(marked));
  EXPECT_TRUE(Snapshot::of(read) == Snapshot::of(written));
}

// A file as the Windows program wrote it: sections out of order, comments and blank lines
// between them, Windows folders, fewer pen values than entries, the pixel size typed in.
TEST_F(ConfigurationTest, WindowsFileInTheDocumentedFormat) {
  CIMGOpenDwg read;
  read.penWidthTable.fill(0.7);
  ASSERT_TRUE(read.readConfiguration(KX_TEST_DATA_DIR "/windows.kxc"));
  EXPECT_EQ(read.ConvertType, 0);
  EXPECT_EQ(read.SubFolder, 1);
  EXPECT_EQ(read.ConverFolder, "C:/Drawings/Site A");
  EXPECT_EQ(read.DWG, 1);
  EXPECT_EQ(read.DXF, 1);
  EXPECT_EQ(read.DWF, 0);
  EXPECT_EQ(read.AreaType, 1);
  EXPECT_EQ(read.SpaceType, 3);
  EXPECT_EQ(read.SpaceName, "Layout1");
  EXPECT_EQ(read.OutputType, 4);
  EXPECT_EQ(read.DPI, 300);
  EXPECT_DOUBLE_EQ(read.AreaWidth, 210.0);
  EXPECT_EQ(read.BackMode, 2);
  EXPECT_EQ(read.BackColor, 7);
  EXPECT_EQ(read.OutOptions, 1);
  EXPECT_EQ(read.OutPutPx, 1);
  EXPECT_EQ(read.OutPixWidth, 2480);  // typed in: not recomputed
  EXPECT_EQ(read.OutPixHeight, 3508);
  EXPECT_NEAR(read.pixelsPerMm, 300 / kMillimetresPerInch, 1e-12);
  EXPECT_EQ(read.UseDefaultWidth, 1);
  EXPECT_DOUBLE_EQ(read.penWidthTable[0], 0.25);
  EXPECT_DOUBLE_EQ(read.penWidthTable[1], 0.35);
  EXPECT_DOUBLE_EQ(read.penWidthTable[17], 0.5);  // second line goes on from entry 16
  EXPECT_DOUBLE_EQ(read.penWidthTable[18], 0.7);  // no value: keeps what it had
  EXPECT_EQ(read.UseTrueType, 0);
  EXPECT_EQ(read.fontFolders, (std::vector<std::string>{"C:/Fonts/SHX", "", "D:/more fonts"}));
  EXPECT_EQ(read.OutputFolder, "C:/Pictures/");
  EXPECT_EQ(read.OutputFileType, 1);
}

TEST_F(ConfigurationTest, ValuesHoldingKeysOrEndMarkersReadBackWhole) {
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "k.kxc").string();
  CIMGOpenDwg written;
  written.setLayoutChoice(3, "AreaType SpaceType");
  written.ConverFolder = "/x/ConvertType/End InPutPage";
  written.OutputFolder = "/out/DWG:1";
  ASSERT_TRUE(written.writeConfiguration(path));

  CIMGOpenDwg read;
  read.AreaType = 5;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_EQ(read.SpaceName, "AreaType SpaceType");
  EXPECT_EQ(read.AreaType, 0);
  EXPECT_EQ(read.ConverFolder, "/x/ConvertType/End InPutPage");
  EXPECT_EQ(read.DWF, 0);  // the section went on past the folder line
  EXPECT_EQ(read.OutputFolder, "/out/DWG:1");
}

TEST_F(ConfigurationTest, LineBreaksInValuesAreDroppedOnWriting) {
  kxtest::TempDir dir;
  const std::string path = (dir.path() / "n.kxc").string();
  CIMGOpenDwg written;
  written.SpaceName = "two\r\nlines";
  written.setFontSettings({"/a\nDPI :5"}, 0);
  ASSERT_TRUE(written.writeConfiguration(path));
  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_EQ(read.SpaceName, "twolines");
  EXPECT_EQ(read.DPI, 100);
  EXPECT_EQ(read.fontFolders, (std::vector<std::string>{"/aDPI :5"}));
}

TEST_F(ConfigurationTest, PenSectionStopsAfterTheLastEntry) {
  kxtest::TempDir dir;
  std::string text = "Begin PenWidthPage\nUse Default Width:0\n";
  for (int line = 0; line < 20; ++line) {
    for (int i = 0; i < 16; ++i) text += "1.5,";
    text += "9.9\n";  // after the last comma: ignored
  }
  text += "End PenWidthPage\n";
  const std::string path = dir.write("p.kxc", text);
  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  for (double width : read.penWidthTable) EXPECT_DOUBLE_EQ(width, 1.5);
}

TEST_F(ConfigurationTest, OddValuesAreReadSafely) {
  kxtest::TempDir dir;
  const std::string path = dir.write(
      "o.kxc",
      "junk before\nBegin OutputFormatSetPage\nDPI :abc\nBackColor :300\nOutputType : 3x\n"
      "AreaWidth :1e999\nEnd OutputFormatSetPage\n");
  CIMGOpenDwg read;
  ASSERT_TRUE(read.readConfiguration(path));
  EXPECT_EQ(read.DPI, 0);          // no number reads as 0
  EXPECT_EQ(read.BackColor, 7);    // nearest valid background
  EXPECT_EQ(read.OutputType, 3);   // digits up to the first other character
  EXPECT_EQ(read.OutPixWidth, 0);  // DPI 0 gives no pixels, without overflow
}

TEST_F(ConfigurationTest, MissingFileChangesNothing) {
  CIMGOpenDwg read;
  read.DPI = 123;
  EXPECT_FALSE(read.readConfiguration("/nonexistent/folder/c.kxc"));
  EXPECT_FALSE(read.readConfiguration(std::filesystem::temp_directory_path().string()));
  EXPECT_EQ(read.DPI, 123);
  EXPECT_FALSE(read.writeConfiguration("/nonexistent/folder/c.kxc"));
}

}  // namespace
