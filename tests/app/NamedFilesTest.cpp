// Files a drawing names, and characters its font lacks, through the whole program: a hostile
// font name (a FIFO beside the drawing, a device, a system file reached with "../") never stalls
// or feeds the conversion and is named in the log, and Chinese text in a Latin font is drawn
// from a system font that has it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "fonts/OdFallbackFont.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ConverterFixture.h"

namespace {

namespace fs = std::filesystem;

std::string sampleText() {
  std::ifstream in(std::string(KX_EXAMPLES_DIR) + "/sample.dxf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The sample drawing with its text style's font file named `font`.
std::string sampleWithFont(const std::string& font) {
  std::string text = sampleText();
  replaceOnce(text, "\n  3\ntxt\n", "\n  3\n" + font + "\n");
  return text;
}

// The sample drawing with its room name, and a multiline text below it, reading `words`.
std::string sampleWithWords(const std::string& words) {
  std::string text = sampleText();
  replaceOnce(text, "\nLIVING ROOM\n  7\nStandard\n100\nAcDbText\n",
              "\n" + words + "\n  7\nStandard\n100\nAcDbText\n" +
                  "  0\nMTEXT\n  5\nA0\n330\n37\n100\nAcDbEntity\n  8\nNOTES\n100\nAcDbMText\n"
                  " 10\n20.0\n 20\n30.0\n 30\n0.0\n 40\n5.0\n 41\n40.0\n 71\n1\n  1\n" +
                  words + "\n  7\nStandard\n");
  return text;
}

struct MergedProgramRun {
  int exitStatus = -1;
  std::string output;
};

MergedProgramRun runProgramMerged(const std::string& arguments, const std::string& workingFolder) {
  const std::string command =
      "cd '" + workingFolder + "' && '" KX_KESTRIX_PROGRAM "' " + arguments + " 2>&1";
  MergedProgramRun result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(HostileFontNames, TheConversionFinishesWithTheBuiltInFontAndTheLogNamesTheRefusal) {
  kxtest::TempDir dir;
  dir.write("in/.keep");
  ASSERT_EQ(::mkfifo((dir.path() / "in" / "pipe.shx").c_str(), 0600), 0);
  // "../" up to the root from the folder the program runs in, then a system file.
  const fs::path here = dir.path().relative_path();
  std::string up;
  for (auto part = here.begin(); part != here.end(); ++part) up += "../";
  const struct {
    std::string font;
    std::vector<std::string> logged;
  } cases[] = {
      // A FIFO beside the drawing: opened, it would wait for a writer for ever.
      {"pipe.shx", {"Refused in/pipe.shx: not a regular file.", "Can not find font pipe.shx,"}},
      {"/dev/zero", {"Refused /dev/zero: outside the search folders."}},
      {up + "etc/passwd", {"Refused " + up + "etc/passwd: outside the search folders."}},
  };
  dir.write("c.kxc",
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :200\n"
            "OutPixHeight :100\nEnd OutputFormatSetPage\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    dir.write("in/plan.dxf", sampleWithFont(c.font));
    fs::remove(dir.path() / "out" / "plan.png");
    const MergedProgramRun run = runProgramMerged("-F in/plan.dxf -O out -C c.kxc", dir.str());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "plan.png")) << run.output;
    for (const std::string& line : c.logged)
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

class ChineseText : public kxtest::ConverterFixture {
 protected:
  // The picture of the sample drawing reading `words`.
  kx::gfx::Image picture(const std::string& words, const std::string& name) {
    const std::string input = dir.write(name + ".dxf", sampleWithWords(words));
    std::string output = (dir.path() / name).string();
    EXPECT_TRUE(converter().convertFile(input, output)) << converter().failureReason();
    return kx::gfx::loadImage(output);
  }
};

long namedLitPixels(const kx::gfx::Image& image) {
  return std::count_if(image.pixels().begin(), image.pixels().end(),
                       [](std::uint32_t p) { return p != 0xFF000000u; });
}

TEST_F(ChineseText, IdeographsInALatinFontAreDrawnFromASystemFontNotAsQuestionMarks) {
  if (!odFallbackFontFor(0x4E2D) || !odFallbackFontFor(0x6587))
    GTEST_SKIP() << "fontconfig finds no font with Chinese characters (install fonts-wqy-microhei)";
  // The drawing's font "txt" is not installed: the built-in shape font stands in, and it has no
  // ideographs.
  // 中文, as a drawing of this version stores characters its code page lacks.
  const kx::gfx::Image chinese = picture("\\U+4E2D\\U+6587", "chinese");
  const kx::gfx::Image marks = picture("??", "marks");
  const kx::gfx::Image blank = picture(" ", "blank");
  // Filled ideographs cover far more than two stroked question marks, and something at all.
  EXPECT_GT(namedLitPixels(chinese), namedLitPixels(marks) + 40);
  EXPECT_GT(namedLitPixels(marks), namedLitPixels(blank));
}

// Other programs write a style's TrueType font as its file alone ("arial.ttf"), with no family
// beside it. The system keeps its fonts in folders by family; a file that is not installed
// stands for the family of its name, which the system may give a metric-compatible face for;
// a font found neither way is named in the log, as a missing shape font is.
class TrueTypeFontByFile : public kxtest::ConverterFixture {
 protected:
  // The lit pixels of a drawing of one text whose style names only the font file `font`.
  long litPixels(const std::string& font, const std::string& name) {
    const std::string drawing =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n  0\nSTYLE\n  2\nBYFILE\n"
        " 70\n0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n2.5\n  3\n" +
        font +
        "\n  4\n\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n"
        " 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n10.0\n  1\nMWMW\n  7\nBYFILE\n  0\nENDSEC\n"
        "  0\nEOF\n";
    const std::string input = dir.write(name + ".dxf", drawing);
    std::string output = (dir.path() / name).string();
    EXPECT_TRUE(converter().convertFile(input, output)) << converter().failureReason();
    return namedLitPixels(kx::gfx::loadImage(output));
  }
};

TEST_F(TrueTypeFontByFile, IsDrawnInFilledGlyphsWhenItsFileOrItsFamilyIsInstalled) {
  const long strokes = litPixels("txt", "strokes");
  const long installed = litPixels("DejaVuSans.ttf", "installed");
  const long family = litPixels("arial.ttf", "family");
  EXPECT_GT(installed, strokes * 2) << "DejaVuSans.ttf (installed by the setup)";
  EXPECT_GT(family, strokes * 2) << "arial.ttf: Arial's metric-compatible face";
  EXPECT_EQ(converter().missingFonts().find(".ttf"), std::string::npos)
      << converter().missingFonts();
  const long missing = litPixels("no-such-face.ttf", "missing");
  EXPECT_LT(missing, strokes * 3 / 2) << "drawn with the built-in stroke font";
  EXPECT_NE(converter().missingFonts().find("no-such-face.ttf,"), std::string::npos)
      << converter().missingFonts();
}

}  // namespace
