// PDF pages rendered in a helper process that the program can stop: a page within its budgets
// comes back as its pixels, one that runs out of time comes back as too costly within the bound,
// and a drawing whose underlay page runs out is drawn and logged as the rest of its batch is.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include "app/PdfPageProcess.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/NestedFormsPdf.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PdfPageProcess, PagesComeBackRenderedTooCostlyOrFailed) {
  const struct {
    const char* what;
    std::string pdf;
    int pageIndex;
    PdfPageOutcome outcome;
    long long memoryBytes = kPdfPageMemoryBytes;  // what the conversion's budget leaves
  } cases[] = {
      {"a plain page", kxtest::nestedFormsPdf(0), 0, PdfPageOutcome::kRendered},
      {"four levels of forms", kxtest::nestedFormsPdf(4), 0, PdfPageOutcome::kRendered},
      {"30 levels of forms", kxtest::nestedFormsPdf(30), 0, PdfPageOutcome::kTooCostly},
      {"a page the file lacks", kxtest::nestedFormsPdf(0), 1, PdfPageOutcome::kFailed},
      {"no PDF at all", "no PDF here", 0, PdfPageOutcome::kFailed},
      {"the least room a helper is given", kxtest::nestedFormsPdf(4), 0, PdfPageOutcome::kRendered,
       kPdfPageLeastMemoryBytes},
      {"less room than that: not started", kxtest::nestedFormsPdf(0), 0, PdfPageOutcome::kTooCostly,
       kPdfPageLeastMemoryBytes - 1},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<const PdfPageSource> source = PdfPageSource::create(c.pdf, "");
    ASSERT_TRUE(source);
    const auto start = std::chrono::steady_clock::now();
    const PdfPagePixels page = renderPdfPageInHelper(*source, c.pageIndex, 64, 64, c.memoryBytes);
    // The bound the helper is held to, with room for a loaded machine to collect it.
    EXPECT_LT(secondsSince(start), kPdfPageSeconds + 3.0) << c.what;
    EXPECT_EQ(page.outcome, c.outcome) << c.what;
    if (c.outcome != PdfPageOutcome::kRendered) {
      EXPECT_TRUE(page.pixels.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(page.pixels.size(), 64u * 64u) << c.what;
    // White around the squares (the plain page's is 8 points inside its edges), blue inside
    // them, in every quarter.
    if (c.pdf == kxtest::nestedFormsPdf(0)) {
      EXPECT_EQ(page.pixels[0], 0xFFFFFFFFu) << c.what;
    }
    for (int y : {10, 50})
      for (int x : {10, 50}) EXPECT_EQ(page.pixels[y * 64 + x], 0xFF0000FFu) << c.what;
  }
}

// The batch: beside two drawings that convert, one whose PDF underlay is a page of 30
// levels of nested forms. With four workers the batch goes on, every picture is written, the
// page is drawn as its outline with the lines naming it and counted, and the summary comes.
TEST(PdfPageProcessProgram, ABatchGoesOnPastAPageThatRunsOut) {
  kxtest::TempDir dir;
  const fs::path drawings = dir.path() / "drawings";
  fs::create_directories(drawings);
  fs::copy_file(KX_TEST_DATA_DIR "/pdf_underlay.dxf", drawings / "pdf_underlay.dxf");
  fs::copy_file(KX_TEST_DATA_DIR "/hatches.dxf", drawings / "hatches.dxf");
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", drawings / "sample.dxf");
  dir.write("drawings/nested.pdf", kxtest::nestedFormsPdf(30));
  dir.write("png.kxc",
            "Begin InPutPage\nDWG :1\nDXF :1\nEnd InPutPage\n"
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :600\n"
            "OutPixHeight :400\nEnd OutputFormatSetPage\n");
  const auto start = std::chrono::steady_clock::now();
  const kxtest::ProgramRun run =
      kxtest::runProgram("/D drawings /O out /C png.kxc", dir.str(), "KESTRIX_JOBS=4");
  EXPECT_LT(secondsSince(start), 30.0);  // the page's bound, not the hours the page would take
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.output.find("Summary: 2 converted, 1 converted with omissions, 0 empty, 0 failed"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.errors.find("(not drawn: 1 underlay too costly)"), std::string::npos) << run.errors;
  for (const char* picture : {"hatches.png", "sample.png", "pdf_underlay.png"})
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / picture)) << picture;
  // No blue: the page's squares were never drawn; its outline and lines were, in the reference's
  // colour, where the page lies (right of the red line's start).
  const kx::gfx::Image picture =
      kx::gfx::loadImage((dir.path() / "out" / "pdf_underlay.png").string());
  int blue = 0, white = 0;
  for (std::uint32_t pixel : picture.pixels()) {
    blue += pixel == 0xFF0000FFu;
    white += pixel == 0xFFFFFFFFu;
  }
  EXPECT_EQ(blue, 0);
  EXPECT_GT(white, 200);
}

}  // namespace
