// Conversions one after another on one thread of one process draw what separate processes draw:
// nothing of a conversion (the fonts it found or missed, what its pictures left out, the
// external references it could not attach, the linetypes and texts it measured) reaches the
// next. The drawings go through the program's command line in this process, each after the
// others, and each again through the real program alone; the pictures must be the same bytes.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// Every layout, as PNG.
constexpr const char* kSequenceSettings =
    "Begin InPutAreaPage\nAreaType :0\nSpaceType :4\nEnd InPutAreaPage\n"
    "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :480\n"
    "OutPixHeight :360\nEnd OutputFormatSetPage\n";

// The pictures of a folder by name, with their bytes.
std::map<std::string, std::string> picturesIn(const fs::path& folder) {
  std::map<std::string, std::string> pictures;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    pictures[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return pictures;
}

// Converts the drawings in order in this process, on this thread, through the command line
// the program runs, each into a folder of its own ("in-process/<n>"); then each alone through
// the real program ("alone/<n>"). Expects the same pictures, byte for byte, and the same line of
// what each left out.
void expectTheSamePicturesAsSeparateProcesses(const std::vector<fs::path>& drawings) {
  kxtest::TempDir dir;
  const std::string settings = dir.write("sequence.kxc", kSequenceSettings);
  std::ostringstream out, err;
  std::vector<std::string> lines;
  {
    CKestrixApp app{out, err};
    app.InitInstance({"/?"});  // the kernel, as the program starts it
    for (std::size_t n = 0; n < drawings.size(); ++n) {
      const fs::path folder = dir.path() / "in-process" / std::to_string(n);
      fs::create_directories(folder);
      CMyCommandlineInfo info;
      err.str("");
      app.HandleCommandLine(info,
                            {"/F", drawings[n].string(), "/O", folder.string(), "/C", settings});
      lines.push_back(err.str());
    }
    app.ExitInstance();
  }
  for (std::size_t n = 0; n < drawings.size(); ++n) {
    const fs::path folder = dir.path() / "alone" / std::to_string(n);
    fs::create_directories(folder);
    const kxtest::ProgramRun alone = kxtest::runProgram(
        "/F '" + drawings[n].string() + "' /O '" + folder.string() + "' /C '" + settings + "'",
        folder.string());
    const auto inProcess = picturesIn(dir.path() / "in-process" / std::to_string(n));
    const auto separate = picturesIn(folder);
    ASSERT_FALSE(separate.empty()) << drawings[n] << ": " << alone.errors;
    EXPECT_EQ(inProcess.size(), separate.size()) << drawings[n];
    for (const auto& [name, bytes] : separate) {
      const auto found = inProcess.find(name);
      ASSERT_NE(found, inProcess.end()) << drawings[n] << ": no " << name << " in the sequence";
      EXPECT_TRUE(found->second == bytes)
          << drawings[n] << ": " << name << " differs after " << n << " earlier conversions";
    }
    // The lines name the output folder and the time taken, which differ; under the sanitizers
    // the program's own run ends with the leak checker's list of suppressions used.
    const auto plain = [](std::string line, const fs::path& outputFolder) {
      line = std::regex_replace(line, std::regex(outputFolder.string() + "/?"), "");
      line = std::regex_replace(line, std::regex("-+\nSuppressions used:[\\s\\S]*"), "");
      return std::regex_replace(line, std::regex(" in [0-9.]+ s"), "");
    };
    EXPECT_EQ(plain(lines[n], dir.path() / "in-process" / std::to_string(n)),
              plain(alone.errors, folder))
        << drawings[n];
  }
}

// The test drawings of this folder: proxies left undrawn, justified texts in SHX and TrueType
// fonts, hatch patterns and dashed outlines, one after another and the first again.
TEST(ConversionSequence, FixturesConvertedOneAfterAnotherDrawAsEachAlone) {
  const fs::path data(KX_TEST_DATA_DIR);
  expectTheSamePicturesAsSeparateProcesses({data / "proxy_entities.dxf",
                                            data / "justified_text.dxf", data / "hatches.dxf",
                                            data / "tables.dxf", data / "proxy_entities.dxf"});
}

// A true colour equal to a colour of the converter's table takes the pen of the last colour
// given by index (the width rule): the red lines of the first drawing, in index 1, must not make
// the lines of the second, in true red, as thin as their pen.
TEST(ConversionSequence, TheLastIndexColourOfADrawingDoesNotChooseThePensOfTheNext) {
  const fs::path data(KX_TEST_DATA_DIR);
  expectTheSamePicturesAsSeparateProcesses(
      {data / "lineweight_index_colour.dxf", data / "lineweight_true_colour.dxf"});
}

// Real drawings: external references and picture files not found, fonts substituted (SHX and
// TrueType), solids and regions not drawn, complex linetypes; the first converted again last.
TEST(ConversionSequence, CorpusDrawingsConvertedOneAfterAnotherDrawAsEachAlone) {
  KX_SKIP_WITHOUT_CORPUS();
  expectTheSamePicturesAsSeparateProcesses(
      {kxtest::corpusDrawing("2013/gh44-error.dwg"), kxtest::corpusDrawing("2000/TS1.dxf"),
       kxtest::corpusDrawing("sample_2018.dxf"), kxtest::corpusDrawing("2004/Leader.dwg"),
       kxtest::corpusDrawing("2007/ATMOS-DC22S.dwg"),
       kxtest::corpusDrawing("2013/gh44-error.dwg")});
}

}  // namespace
