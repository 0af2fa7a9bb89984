// Files a drawing names, and characters its font lacks, through the whole program: a hostile
// font, picture or reference name (a FIFO beside the drawing, a device, a system file reached
// with "../" or by its full path, a link into /proc) never stalls or feeds the conversion and is
// named in the log, a reference beside the drawing's folder is drawn, and Chinese text in a
// Latin font is drawn from a system font that has it.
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
#include "fonts/OdTrueTypeFaceLookup.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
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
      {"/dev/zero", {"Refused /dev/zero: outside the folders a drawing may name files in."}},
      {up + "etc/passwd",
       {"Refused " + up + "etc/passwd: outside the folders a drawing may name files in."}},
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

// DXF group codes and values, one per line each.
std::string namedGroups(const std::vector<std::pair<int, std::string>>& items) {
  std::string text;
  for (const auto& [code, value] : items) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A drawing of one 10 x 10 image of the picture file `file`.
std::string namedImageDrawing(const std::string& file) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nIMAGE\n5\n41\n100\nAcDbEntity\n8\n0\n100\nAcDbRasterImage\n90\n0\n"
         "10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n12\n0\n22\n5\n32\n0\n"
         "13\n2\n23\n2\n340\n51\n70\n7\n280\n0\n281\n50\n282\n50\n283\n0\n"
         "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
         "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n281\n1\n3\nACAD_IMAGE_DICT\n350\n50\n"
         "0\nDICTIONARY\n5\n50\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nPIC\n350\n51\n"
         "0\nIMAGEDEF\n5\n51\n330\n50\n100\nAcDbRasterImageDef\n90\n0\n1\n" +
         file + "\n10\n2\n20\n2\n11\n1\n21\n1\n280\n1\n281\n0\n0\nENDSEC\n0\nEOF\n";
}

// A drawing attaching the drawing `file` as the external reference "BASE", or, without a
// file, one whose content is a red square (layer 0 in colour 1).
std::string namedXrefDrawing(const std::string& file) {
  std::string text = namedGroups({{0, "SECTION"},
                                  {2, "HEADER"},
                                  {9, "$ACADVER"},
                                  {1, "AC1009"},
                                  {0, "ENDSEC"},
                                  {0, "SECTION"},
                                  {2, "BLOCKS"}});
  if (!file.empty())
    text += namedGroups({{0, "BLOCK"},
                         {8, "0"},
                         {2, "BASE"},
                         {70, "4"},
                         {10, "0"},
                         {20, "0"},
                         {30, "0"},
                         {3, "BASE"},
                         {1, file},
                         {0, "ENDBLK"},
                         {8, "0"}});
  text += namedGroups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  if (!file.empty()) {
    text += namedGroups({{0, "INSERT"}, {8, "0"}, {2, "BASE"}, {10, "0"}, {20, "0"}});
  } else {
    const char* corners[] = {"0", "40", "40", "0", "0"};
    for (int i = 0; i < 4; ++i)
      text += namedGroups({{0, "LINE"},
                           {8, "0"},
                           {62, "1"},
                           {10, corners[i]},
                           {20, corners[(i + 3) % 4]},
                           {11, corners[i + 1]},
                           {21, corners[(i + 4) % 4]}});
  }
  return text + namedGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

long namedRedPixels(const std::string& picture) {
  const kx::gfx::Image image = kx::gfx::loadImage(picture);
  return std::count(image.pixels().begin(), image.pixels().end(), 0xFFFF0000u);
}

// Pictures and external references may name only regular files in the drawing's folder tree
// and its parent's (or the batch's and the settings' folders): a file elsewhere, a FIFO, or a
// link beside the drawing leading into /proc is refused unopened with one line naming the
// file and the rule; sheets beside their references, "../xrefs/base.dxf", draw them, and so do
// links beside the drawing that lead to them.
TEST(FilesADrawingNames, OnlyRegularFilesInTheAllowedFoldersAreOpened) {
  kxtest::TempDir dir, elsewhere;
  const std::string outside = elsewhere.write("secret.png", "not a picture");
  const std::string outsideDrawing = elsewhere.write("secret.dxf", namedXrefDrawing(""));
  const fs::path sheets = dir.path() / "project" / "sheets";
  dir.write("project/xrefs/base.dxf", namedXrefDrawing(""));
  std::vector<std::uint32_t> red(4, 0xFFFF0000u);
  dir.write("project/images/.keep");
  kx::gfx::saveImage(kx::gfx::PixelView{red.data(), 2, 2, 2, 96.0},
                     *kx::gfx::encoderForMimeType("image/png"),
                     (dir.path() / "project" / "images" / "red.png").string());
  dir.write("project/sheets/.keep");
  ASSERT_EQ(::mkfifo((sheets / "pipe.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((sheets / "pipe.dxf").c_str(), 0600), 0);
  fs::create_symlink("/proc/self/mem", sheets / "mem.png");
  fs::create_symlink("/proc/self/mem", sheets / "mem.dxf");
  fs::create_symlink("../images/red.png", sheets / "red-link.png");
  fs::create_symlink(dir.path() / "project" / "xrefs", sheets / "xref-folder");
  dir.write("c.kxc",
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :200\n"
            "OutPixHeight :100\nEnd OutputFormatSetPage\n");
  const std::string rule = ": outside the folders a drawing may name files in.";
  const std::string mem = ", outside the folders a drawing may name files in.";
  const struct {
    std::string drawing;
    std::vector<std::string> logged;  // every line, in part
    bool drawn;                       // the file's red shows in the picture
  } cases[] = {
      {namedImageDrawing(outside), {"Refused " + outside + rule}, false},
      {namedImageDrawing("pipe.png"),
       {"Refused " + (sheets / "pipe.png").string() + ": not a regular file."},
       false},
      {namedImageDrawing("mem.png"),
       {"Refused " + (sheets / "mem.png").string() + ": it leads to /proc/", mem},
       false},
      {namedXrefDrawing(outsideDrawing),
       {"Refused " + outsideDrawing + rule, "External reference \"BASE\""},
       false},
      {namedXrefDrawing("pipe.dxf"),
       {"Refused " + (sheets / "pipe.dxf").string() + ": not a regular file."},
       false},
      {namedXrefDrawing("mem.dxf"),
       {"Refused " + (sheets / "mem.dxf").string() + ": it leads to /proc/", mem},
       false},
      {namedXrefDrawing("..\\xrefs\\base.dxf"), {}, true},
      {namedImageDrawing("../images/red.png"), {}, true},
      {namedImageDrawing("red-link.png"), {}, true},
      {namedXrefDrawing("xref-folder/base.dxf"), {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing.substr(0, 400));
    const std::string input = dir.write("project/sheets/plan.dxf", c.drawing);
    const fs::path picture = dir.path() / "out" / "plan.png";
    fs::remove(picture);
    const MergedProgramRun run = runProgramMerged("-F '" + input + "' -O out -C c.kxc", dir.str());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_TRUE(fs::is_regular_file(picture)) << run.output;
    for (const std::string& line : c.logged)
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    if (c.drawn) {
      EXPECT_EQ(run.output.find("Refused"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("not drawn"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
      EXPECT_GT(namedRedPixels(picture.string()), 0) << run.output;
    } else {
      EXPECT_EQ(namedRedPixels(picture.string()), 0) << run.output;
    }
  }
}

// A reference whose name leads to a refused file is searched no further: no other form of the
// name is looked for (with ".dwg" added, or without regard to case, which lists the folder it
// led to, "/etc" for the name climbing there), the reference is not found, and the line names
// the refusal.
TEST(FilesADrawingNames, AReferenceNameThatIsRefusedIsSearchedNoFurther) {
  kxtest::TempDir dir, elsewhere;
  const std::string secret = elsewhere.write("passwd", namedXrefDrawing(""));
  // Found only by listing its folder: the name with ".dwg" added, in other capitals.
  elsewhere.write("PASSWD.DWG", namedXrefDrawing(""));
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  const struct {
    std::string name;
    std::string refused;  // the file the one refusal names
  } cases[] = {
      {"../../../" + elsewhere.path().filename().string() + "/passwd", secret},
      {"../../../../../../../etc/passwd", "/etc/passwd"},
  };
  for (const auto& c : cases) {
    const std::string input = dir.write("project/sheets/plan.dxf", namedXrefDrawing(c.name));
    const MergedProgramRun run = runProgramMerged("-F '" + input + "' -O out -C c.kxc", dir.str());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    std::vector<std::string> refusals;
    for (std::size_t at = run.output.find("Refused "); at != std::string::npos;
         at = run.output.find("Refused ", at + 1))
      refusals.push_back(run.output.substr(at, run.output.find('\n', at) - at));
    ASSERT_EQ(refusals.size(), 1u) << run.output;
    EXPECT_NE(refusals[0].find(c.refused), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[0].find("outside the folders a drawing may name files in."),
              std::string::npos)
        << refusals[0];
    EXPECT_NE(
        run.output.find("External reference \"BASE\" (" + c.name + ") not drawn: file not found."),
        std::string::npos)
        << run.output;
  }
}

// A folder batch may name the files anywhere below the folder it was given; the same drawing
// converted alone may not reach that far up.
TEST(FilesADrawingNames, ABatchOpensTheFilesBelowItsFolder) {
  kxtest::TempDir dir;
  std::vector<std::uint32_t> red(4, 0xFFFF0000u);
  dir.write("batch/pictures/.keep");
  const std::string picture = (dir.path() / "batch" / "pictures" / "red.png").string();
  kx::gfx::saveImage(kx::gfx::PixelView{red.data(), 2, 2, 2, 96.0},
                     *kx::gfx::encoderForMimeType("image/png"), picture);
  dir.write("batch/a/b/c/plan.dxf", namedImageDrawing(picture));
  dir.write("c.kxc",
            "Begin InPutPage\nSubFolder :1\nDWG :0\nDXF :1\nEnd InPutPage\n"
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :200\n"
            "OutPixHeight :100\nEnd OutputFormatSetPage\n");
  const auto pictureIn = [&](const std::string& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() / folder))
      if (entry.path().filename() == "plan.png") return entry.path().string();
    return std::string();
  };
  const MergedProgramRun batch = runProgramMerged("-D batch -O out -C c.kxc", dir.str());
  ASSERT_FALSE(pictureIn("out").empty()) << batch.output;
  EXPECT_EQ(batch.output.find("Refused"), std::string::npos) << batch.output;
  EXPECT_GT(namedRedPixels(pictureIn("out")), 0) << batch.output;

  const MergedProgramRun alone =
      runProgramMerged("-F batch/a/b/c/plan.dxf -O alone -C c.kxc", dir.str());
  ASSERT_FALSE(pictureIn("alone").empty()) << alone.output;
  EXPECT_NE(alone.output.find("Refused " + picture + ": outside the folders"), std::string::npos)
      << alone.output;
  EXPECT_EQ(namedRedPixels(pictureIn("alone")), 0) << alone.output;
}

// A batch's own inputs are read only when they are regular files; a link the user made to one
// elsewhere is theirs to make. A FIFO or a link into /proc fails alone, at once, with its line,
// and the batch goes on; the same file given alone fails the same way.
TEST(FilesADrawingNames, ABatchReadsOnlyTheRegularFilesAmongItsInputs) {
  kxtest::TempDir dir, elsewhere;
  dir.write("batch/a.dxf", sampleText());
  fs::create_symlink(elsewhere.write("kept.dxf", sampleText()), dir.path() / "batch" / "b.dxf");
  ASSERT_EQ(::mkfifo((dir.path() / "batch" / "pipe.dxf").c_str(), 0600), 0);
  fs::create_symlink("/proc/self/mem", dir.path() / "batch" / "mem.dxf");
  dir.write("c.kxc",
            "Begin InPutPage\nDWG :0\nDXF :1\nEnd InPutPage\n"
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :200\n"
            "OutPixHeight :100\nEnd OutputFormatSetPage\n");
  const auto pictureOf = [&](const std::string& folder, const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() / folder))
      if (entry.path().filename() == name + ".png") return true;
    return false;
  };
  const MergedProgramRun batch = runProgramMerged("-D batch -O out -C c.kxc", dir.str());
  for (const char* name : {"pipe", "mem"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(batch.output.find("Can not open drawing batch/" + std::string(name) +
                                ".dxf: not a regular file"),
              std::string::npos)
        << batch.output;
    EXPECT_FALSE(pictureOf("out", name)) << batch.output;
  }
  EXPECT_TRUE(pictureOf("out", "a")) << batch.output;
  EXPECT_TRUE(pictureOf("out", "b")) << batch.output;
  EXPECT_EQ(batch.output.find("Unknown file type"), std::string::npos) << batch.output;

  const MergedProgramRun alone = runProgramMerged("-F batch/pipe.dxf -O alone -C c.kxc", dir.str());
  EXPECT_NE(alone.output.find("Can not open drawing batch/pipe.dxf: not a regular file"),
            std::string::npos)
      << alone.output;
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

// A file the drawing's own system holds stands for the typeface and style it holds there:
// "times.ttf" is Times New Roman, not a family called "times", and "arialbd.ttf" is Arial in bold.
TEST_F(TrueTypeFontByFile, AStandardSystemFileStandsForItsTypefaceAndStyle) {
  if (odSystemFontFileForFace(OdString(u"Times New Roman"), false, false).isEmpty() ||
      odSystemFontFileForFace(OdString(u"Arial"), true, false).isEmpty())
    GTEST_SKIP() << "fontconfig gives no face for Times New Roman or Arial bold";
  const long strokes = litPixels("txt", "strokes");
  EXPECT_GT(litPixels("times.ttf", "times"), strokes * 2);
  EXPECT_GT(litPixels("C:\\WINDOWS\\Fonts\\TIMESBI.TTF", "folder"), strokes * 2);
  const long regular = litPixels("arial.ttf", "regular");
  EXPECT_GT(litPixels("arialbd.ttf", "bold"), regular * 11 / 10);
  EXPECT_EQ(converter().missingFonts().find(".ttf"), std::string::npos)
      << converter().missingFonts();
}

// A linetype whose shapes come from a shape file that is not found draws its dashes and gaps
// alone; the line says which entities lack their shapes and why. The linetype shape file of
// the standard linetypes has a built-in stand-in that draws them, so it is not counted.
class LinetypeShapeFile : public kxtest::ConverterFixture {
 protected:
  // What the conversion of two lines in a linetype of boxes from `shapeFile` left out.
  std::string omittedWithShapesFrom(const std::string& shapeFile, const std::string& name) {
    const std::string drawing =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n  0\nSTYLE\n  5\n30\n"
        "100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n  2\n\n 70\n1\n 40\n0.0\n"
        " 41\n1.0\n 50\n0.0\n 71\n0\n 42\n0.2\n  3\n" +
        shapeFile +
        "\n  4\n\n  0\nENDTAB\n  0\nTABLE\n  2\nLTYPE\n 70\n1\n  0\nLTYPE\n  5\n31\n"
        "100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n  2\nBOXES\n 70\n0\n  3\n\n"
        " 72\n65\n 73\n2\n 40\n1.0\n 49\n0.5\n 74\n0\n 49\n-0.5\n 74\n4\n 75\n132\n340\n30\n"
        " 46\n0.1\n 50\n0.0\n 44\n-0.1\n 45\n0.0\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  5\n40\n100\nAcDbEntity\n  8\n0\n  6\nBOXES\n100\nAcDbLine\n"
        " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n10.0\n 21\n0.0\n 31\n0.0\n"
        "  0\nLINE\n  5\n41\n100\nAcDbEntity\n  8\n0\n  6\nBOXES\n100\nAcDbLine\n"
        " 10\n0.0\n 20\n1.0\n 30\n0.0\n 11\n10.0\n 21\n1.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";
    const std::string input = dir.write(name + ".dxf", drawing);
    std::string output = (dir.path() / name).string();
    EXPECT_TRUE(converter().convertFile(input, output)) << converter().failureReason();
    return converter().omissions().text();
  }
};

TEST_F(LinetypeShapeFile, AMissingFileIsNamedWithTheEntitiesDrawnWithoutItsShapes) {
  const std::string missing = omittedWithShapesFrom("myshapes.shx", "missing");
  EXPECT_NE(missing.find("2 entities without their linetype shapes (font myshapes.shx not found)"),
            std::string::npos)
      << missing;
  const std::string standard = omittedWithShapesFrom("ltypeshp.shx", "standard");
  EXPECT_EQ(standard.find("linetype shapes"), std::string::npos) << standard;
}

}  // namespace
