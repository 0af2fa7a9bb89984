// The program keeps fontconfig's answers in the user's cache folder and the next process takes
// them from there: the pictures stay the same bytes whether the answers were asked, read, or
// found spoilt and asked again.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One TEXT in the standard style ("txt"), one in a style of a TrueType typeface, and an
// ideograph the standard style's font lacks (drawn from a system font that has it).
constexpr const char* kTexts =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n"
    "0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n"
    "0\nSTYLE\n2\nSANS\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\narial.ttf\n4\n\n"
    "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nRoom 1 door\n"
    "0\nTEXT\n8\n0\n10\n0\n20\n5\n40\n2.5\n1\nSans text\n7\nSANS\n"
    "0\nTEXT\n8\n0\n10\n0\n20\n10\n40\n2.5\n1\n\\U+4E2D\n"
    "0\nENDSEC\n0\nEOF\n";

}  // namespace

TEST(KeptFontAnswersProgram, PicturesAreTheSameWhetherAnswersWereAskedReadOrSpoilt) {
  kxtest::TempDir dir;
  dir.write("texts.dxf", kTexts);
  dir.write("png.kxc",
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :320\n"
            "OutPixHeight :240\nEnd OutputFormatSetPage\n");
  const fs::path cache = dir.path() / "cache";
  const fs::path answers = cache / "kestrix" / "font-answers";
  // A home of its own: what the answers watch there stays as it is between the runs.
  fs::create_directories(dir.path() / "home");
  const std::string environment =
      "env HOME='" + (dir.path() / "home").string() + "' XDG_CACHE_HOME='" + cache.string() + "'";
  const auto convert = [&](const std::string& into) {
    fs::create_directories(dir.path() / into);
    const kxtest::ProgramRun run = kxtest::runProgram("/F texts.dxf /O " + into + " /C png.kxc",
                                                      dir.path().string(), environment);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    return bytesOf(dir.path() / into / "texts.png");
  };

  const std::string asked = convert("asked");
  ASSERT_FALSE(asked.empty());
  const std::string kept = bytesOf(answers);
  // The folders, "txt" taken as a typeface (no such face), the TrueType style's face, and the
  // font for the ideograph (or none, where no installed font has it).
  EXPECT_NE(kept.find("\nfolders\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\nfallback\t20013\t"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\nface\ttxt\t0\t0\t\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\nface\tarial\t"), std::string::npos) << kept;
  // Read without loading fontconfig, they rest on its library's file: another version installed
  // has them asked again.
  EXPECT_NE(kept.find("libfontconfig"), std::string::npos) << kept;

  EXPECT_EQ(convert("read"), asked);
  EXPECT_EQ(bytesOf(answers), kept);  // nothing new to keep

  // A kept font for the ideograph that is gone: fontconfig is asked again, not "?" drawn.
  const std::size_t fallback = kept.find("\nfallback\t20013\t");
  if (const std::size_t file = fallback + 16, end = kept.find('\t', file);
      fallback != std::string::npos && end != file) {
    std::ofstream(answers, std::ios::binary | std::ios::trunc)
        << kept.substr(0, file) << (dir.path() / "gone.ttf").string() << kept.substr(end);
    EXPECT_EQ(convert("gone"), asked);
    EXPECT_EQ(bytesOf(answers), kept);
  }

  std::ofstream(answers, std::ios::binary | std::ios::trunc) << "kestrix font answers 1\nkey\tx";
  EXPECT_EQ(convert("spoilt"), asked);
  EXPECT_EQ(bytesOf(answers), kept);  // asked again and written anew
}
