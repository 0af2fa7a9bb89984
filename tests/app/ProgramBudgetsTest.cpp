// The budgets of a conversion through the real program, as a child process whose peak memory is
// read when it ends: a fill of ten thousand random triangles, and a block of a smaller one
// inserted two hundred times, are drawn as the fill's outline or fail alone; two thousand
// images of one picture file hold one decoded copy; and a batch of eight workers converting such
// drawings side by side stays within eight conversions' budgets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BudgetDrawings.h"

namespace {

namespace fs = std::filesystem;

// The sanitizers' shadow memory and quarantine make a peak of their own: there the peaks are
// not compared, only what each drawing came to.
#if defined(KESTRIX_SANITIZE)
constexpr bool kPeaksCompared = false;
#else
constexpr bool kPeaksCompared = true;
#endif

struct MeasuredRun {
  int exitStatus = -1;
  std::string errors;           // standard error: the batch's lines
  std::uint64_t peakBytes = 0;  // the largest resident size of the program (or its helpers)
};

// Runs the program in `folder` through a shell of its own, waited for alone, so that its peak
// resident size is that of this run (not of another test's child).
MeasuredRun runMeasured(const std::string& arguments, const std::string& folder,
                        const std::string& environment = "") {
  const std::string command = "cd '" + folder + "' && " + environment +
                              " '" KX_KESTRIX_PROGRAM "' " + arguments +
                              " >stdout.txt 2>stderr.txt";
  MeasuredRun run;
  const pid_t shell = ::fork();
  if (shell == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (shell < 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(shell, &status, 0, &usage) != shell) return run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakBytes = std::uint64_t(usage.ru_maxrss) * 1024;  // kilobytes on Linux
  const auto read = [&](const char* name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.errors = read("stderr.txt");
  return run;
}

// A picture of `pixels` x `pixels` in one colour.
void writePicture(const fs::path& path, int pixels, kx::gfx::Argb colour) {
  fs::create_directories(path.parent_path());
  kx::gfx::saveImage(kx::gfx::Image::filled(pixels, pixels, 96, colour).view(),
                     kx::gfx::ImageFormat::Png, path.string());
}

const std::string kPngSettings =
    "Begin InPutPage\nDWG :1\nDXF :1\nEnd InPutPage\n"
    "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :800\n"
    "OutPixHeight :600\nEnd OutputFormatSetPage\n";

const std::string kOutline = "fill drawn as its outline for want of memory";
const std::string kStepsSpent = "the drawing needs more than 10000000 drawing steps";
const std::string kTimeSpent = "the drawing takes more than 60 s to convert";

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The hostile hatches, each in a drawing of its own beside a plain one: the fill of ten
// thousand triangles passes the memory budget and is drawn as its outline; a block of a
// thousand, whose fill fits, inserted two hundred times spends the drawing steps (it ran for
// two minutes when a fill of any size was one step) and fails alone.
TEST(ProgramBudgets, RandomTriangleHatchesAreDrawnAsTheirOutlineOrFailAlone) {
  kxtest::TempDir dir;
  dir.write("png.kxc", kPngSettings);
  dir.write("in/triangles.dxf", kxtest::drawingOf(kxtest::randomTriangleHatch(10000, 1)));
  dir.write("in/inserted.dxf",
            kxtest::blockInsertedDrawing(kxtest::randomTriangleHatch(1000, 1), 200));
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "in" / "sample.dxf");
  const MeasuredRun run = runMeasured("/D in /O out /C png.kxc", dir.str(), "KESTRIX_JOBS=1");
  EXPECT_EQ(run.exitStatus, 1) << run.errors;  // one drawing failed
  EXPECT_NE(run.errors.find("Summary: 1 converted, 1 converted with omissions, 0 empty, 1 failed"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("triangles.dxf: converted"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("(not drawn: 1 " + kOutline + ")"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("inserted.dxf: failed"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(kStepsSpent), std::string::npos) << run.errors;
  for (const char* picture : {"triangles.png", "sample.png"})
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / picture)) << picture;
  if (kPeaksCompared) {
    EXPECT_LT(run.peakBytes, OdMemoryBudget::forOneOf(1) + (512ull << 20));
  }
}

// Two thousand definitions of one small picture file, each drawn by an image of its own: one
// decoded copy for them all, the program's peak under 300 MB besides it (two thousand copies
// would be 512 MB), and every image drawn in the picture's colour.
TEST(ProgramBudgets, TwoThousandImagesOfOneFileHoldOneDecodedCopy) {
  kxtest::TempDir dir;
  dir.write("png.kxc", kPngSettings);
  constexpr int kPixels = 256;
  writePicture(dir.path() / "in" / "red.png", kPixels, kx::gfx::makeArgb(255, 255, 0, 0));
  dir.write("in/images.dxf",
            kxtest::imagesOfOneFile("red.png", kPixels, 2000, {.dictionaryMergeStyles = true}));
  const MeasuredRun run = runMeasured("/F in/images.dxf /O out /C png.kxc", dir.str());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.errors.find("images.dxf: converted in"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("not drawn"), std::string::npos) << run.errors;
  const std::uint64_t oneCopy = std::uint64_t(kPixels) * kPixels * 4;
  if (kPeaksCompared) {
    EXPECT_LT(run.peakBytes, (300ull << 20) + oneCopy);
  }
  const kx::gfx::Image picture = kx::gfx::loadImage((dir.path() / "out" / "images.png").string());
  std::size_t red = 0;
  for (std::uint32_t pixel : picture.pixels()) red += pixel == 0xFFFF0000u;
  EXPECT_GT(red, picture.pixels().size() / 4) << "the images cover most of the extents";
}

// Eight workers converting four hostile hatches and four drawings of images side by side: each
// drawing is drawn, drawn as its fills' outlines, or fails alone, and the whole process stays
// under eight conversions' budgets.
TEST(ProgramBudgets, EightWorkersKeepEachBudget) {
  kxtest::TempDir dir;
  dir.write("png.kxc", kPngSettings);
  const fs::path in = dir.path() / "in";
  fs::create_directories(in);
  for (int i = 0; i < 2; ++i) {
    dir.write("in/triangles" + std::to_string(i) + ".dxf",
              kxtest::drawingOf(kxtest::randomTriangleHatch(10000, 1 + i)));
    dir.write("in/inserted" + std::to_string(i) + ".dxf",
              kxtest::blockInsertedDrawing(kxtest::randomTriangleHatch(1000, 1 + i), 200));
  }
  for (int i = 0; i < 4; ++i) {
    const std::string file = "picture" + std::to_string(i) + ".png";
    writePicture(in / file, 512, kx::gfx::makeArgb(255, 0, 0, 255));
    dir.write("in/images" + std::to_string(i) + ".dxf",
              kxtest::imagesOfOneFile(file, 512, 500, {.dictionaryMergeStyles = true}));
  }
  const MeasuredRun run = runMeasured("/D in /O out /C png.kxc", dir.str(), "KESTRIX_JOBS=8");
  EXPECT_NE(run.errors.find("Summary: 4 converted, 2 converted with omissions, 0 empty, 2 failed"),
            std::string::npos)
      << run.errors;
  // Each fill of ten thousand triangles is drawn as its outline. The inserted drawings stop at
  // their drawing steps, or, where the sanitizers on two cores make a step slower than the
  // budget's 60 s allow for, at the time budget first (and may have met the fill's memory by
  // then too): either stop is that worker's budget kept.
  for (const char* name : {"in/triangles0.dxf: converted", "in/triangles1.dxf: converted"}) {
    const std::size_t at = run.errors.find(name);
    ASSERT_NE(at, std::string::npos) << run.errors;
    const std::string line = run.errors.substr(at, run.errors.find('\n', at) - at);
    EXPECT_NE(line.find(kOutline), std::string::npos) << line;
  }
  EXPECT_EQ(countOf(run.errors, kStepsSpent) + countOf(run.errors, kTimeSpent), 2u) << run.errors;
  if (kPeaksCompared) {
    EXPECT_LT(run.peakBytes, 8 * OdMemoryBudget::forOneOf(8) + (512ull << 20));
  }
}

}  // namespace

namespace {

// Under an address space far below the conversions' budgets (2 GB each for two workers on a
// machine of 8 GB or more), a fill whose pieces the budget would still grant runs the system
// out of memory: that drawing fails alone with the out-of-memory line, the batch goes on and
// ends with its summary. (The program's heap used to abort the whole process there.) The
// sanitizers reserve terabytes of shadow memory and cannot run under such a limit.
TEST(ProgramBudgets, AnAllocationTheSystemRefusesFailsThatDrawingAlone) {
#if defined(KESTRIX_SANITIZE)
  GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
#endif
  constexpr std::uint64_t kAddressSpace = 640ull << 20;
  if (OdMemoryBudget::forOneOf(2) <= kAddressSpace)
    GTEST_SKIP() << "the budgets of this machine are no larger than the limit";
  kxtest::TempDir dir;
  dir.write("png.kxc", kPngSettings);
  dir.write("in/triangles.dxf", kxtest::drawingOf(kxtest::randomTriangleHatch(10000, 1)));
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "in" / "sample.dxf");
  const MeasuredRun run =
      runMeasured("/D in /O out /C png.kxc", dir.str(),
                  "ulimit -v " + std::to_string(kAddressSpace >> 10) + " && KESTRIX_JOBS=2");
  EXPECT_EQ(run.exitStatus, 1) << run.errors;
  EXPECT_NE(run.errors.find("Summary: 1 converted, 0 converted with omissions, 0 empty, 1 failed"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("triangles.dxf: the picture was not drawn: not enough memory for the "
                            "drawing"),
            std::string::npos)
      << run.errors;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "sample.png"));
}

}  // namespace
