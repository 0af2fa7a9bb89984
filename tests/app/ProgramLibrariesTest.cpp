// What a conversion from the command line loads: the libraries only some drawings need (PDF
// and DGN underlays, DWF packages, fills and clips, TrueType text, faces) and the wizard's are
// opened when first needed, never at start.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramLibraries, AConversionLoadsNoLibraryOfUnderlaysPackagesOrTheWizard) {
  kxtest::TempDir dir;
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "sample.dxf");
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  // The loader names every library it opens on standard error.
  const kxtest::ProgramRun run =
      kxtest::runProgram("-F sample.dxf -O out -C c.kxc", dir.str(), "env LD_DEBUG=files");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_NE(run.errors.find("libc.so.6"), std::string::npos) << "no loader lines:\n" << run.errors;
  for (const char* library : {"libpoppler", "libgdal", "libgio", "libnss3", "libxml2", "libzip",
                              "libicu", "libQt6", "kestrix-wizard"})
    EXPECT_EQ(run.errors.find(library), std::string::npos) << library << " was loaded";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "sample.png"));
}

TEST(ProgramLibraries, APictureOfThinLinesLoadsNeitherTheDrawingNorTheTextLibraries) {
  kxtest::TempDir dir;
  dir.write("lines.dxf",
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n10\n31\n0\n"
            "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n3\n0\nENDSEC\n0\nEOF\n");
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  const kxtest::ProgramRun run =
      kxtest::runProgram("-F lines.dxf -O out -C c.kxc", dir.str(), "env LD_DEBUG=files");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_NE(run.errors.find("libc.so.6"), std::string::npos) << "no loader lines:\n" << run.errors;
  // zlib, which the PNG is written with, is the program's own.
  for (const char* library :
       {"libcairo", "libpixman", "libX11", "libxcb", "libfreetype", "libfontconfig", "libharfbuzz",
        "libfribidi", "libglib", "libGLU", "libpng", "libz.so"})
    EXPECT_EQ(run.errors.find(library), std::string::npos) << library << " was loaded";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "lines.png"));
}

// A drawing with faces has them filled by the tessellator linked into the program: neither GLU
// nor the OpenGL and C++ runtime libraries it would need are opened.
TEST(ProgramLibraries, FacesAreFilledWithoutOpeningATessellationLibrary) {
  KX_SKIP_WITHOUT_CORPUS();
  kxtest::TempDir dir;
  fs::copy_file(kxtest::corpusDrawing("2018/Leader.dxf"), dir.path() / "Leader.dxf");
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  const kxtest::ProgramRun run =
      kxtest::runProgram("-F Leader.dxf -O out -C c.kxc", dir.str(), "env LD_DEBUG=files");
  ASSERT_LE(run.exitStatus, 1) << run.errors;
  ASSERT_NE(run.errors.find("libc.so.6"), std::string::npos) << "no loader lines:\n" << run.errors;
  EXPECT_EQ(run.errors.find("not filled"), std::string::npos) << run.errors;
  std::vector<std::string> notLoaded = {"libGLU", "libOpenGL", "libGLdispatch"};
#if !defined(KESTRIX_SANITIZE)
  // The sanitizers' run-time brings the C++ runtime in by itself.
  notLoaded.push_back("libstdc++");
#endif
  for (const std::string& library : notLoaded)
    EXPECT_EQ(run.errors.find(library), std::string::npos) << library << " was loaded";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "Leader.png"));
}

// The sample drawing's fills and clips are drawn by the Cairo linked into the program: the
// shared library, here one that cannot be opened, and the window-system libraries it needs are
// never loaded, and nothing is lost.
TEST(ProgramLibraries, FillsAreDrawnWithoutOpeningTheSharedDrawingLibrary) {
  kxtest::TempDir dir;
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "sample.dxf");
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  dir.write("broken/" KX_CAIRO_LIBRARY, "not a library");
  const kxtest::ProgramRun run =
      kxtest::runProgram("-F sample.dxf -O out -C c.kxc", dir.str(),
                         "env LD_DEBUG=files LD_LIBRARY_PATH=" + dir.str() + "/broken");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_NE(run.errors.find("libc.so.6"), std::string::npos) << "no loader lines:\n" << run.errors;
  EXPECT_EQ((run.output + run.errors).find("primitive"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("1 converted, 0 converted with omissions"), std::string::npos)
      << run.errors;
  for (const char* library : {"libcairo", "libpixman", "libX11", "libxcb"})
    EXPECT_EQ(run.errors.find(library), std::string::npos) << library << " was loaded";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "sample.png")) << run.errors;
}

// The corpus drawing with PDF underlays, their file named "page.pdf" beside it, and that page.
void writeDrawingWithPdfUnderlay(const kxtest::TempDir& dir) {
  std::ifstream in(kxtest::corpusDrawing("2004/Underlay.dxf"), std::ios::binary);
  std::string dxf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string named = "../../../dxf.pdf";
  const std::size_t at = dxf.find(named);
  ASSERT_NE(at, std::string::npos);
  dxf.replace(at, named.size(), "page.pdf");
  dir.write("drawing.dxf", dxf);
  cairo_surface_t* page = cairo_pdf_surface_create((dir.path() / "page.pdf").c_str(), 144, 216);
  cairo_t* cr = cairo_create(page);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(page);
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
}

// A program whose PDF library cannot be opened (here one that is no library, found first by the
// loader) still converts the drawing: the underlay is counted as not drawn and the reason logged.
TEST(ProgramLibraries, WithoutItsPdfLibraryAnUnderlayIsCountedAndTheReasonLogged) {
  KX_SKIP_WITHOUT_CORPUS();
  kxtest::TempDir dir;
  writeDrawingWithPdfUnderlay(dir);
  const kxtest::ProgramRun drawn = kxtest::runProgram("-F drawing.dxf -O out -C c.kxc", dir.str());
  ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
  EXPECT_EQ(drawn.errors.find("PDF library"), std::string::npos) << drawn.errors;

  dir.write("broken/" KX_POPPLER_LIBRARY, "not a library");
  const kxtest::ProgramRun run = kxtest::runProgram("-F drawing.dxf -O out2 -C c.kxc", dir.str(),
                                                    "env LD_LIBRARY_PATH=" + dir.str() + "/broken");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out2" / "drawing.png")) << run.errors;
  // Named by the path the search resolved, the one it was opened by.
  const std::string page = (fs::canonical(dir.path()) / "page.pdf").string();
  EXPECT_NE(run.output.find("Refused " + page + ": cannot load the PDF library ("),
            std::string::npos)
      << run.output;
  // Its references (three, of one definition) are left out; with the library they are drawn.
  EXPECT_EQ(drawn.errors.find(" underlay"), std::string::npos) << drawn.errors;
  EXPECT_NE(run.errors.find("(not drawn: 3 underlays"), std::string::npos) << run.errors;
}

}  // namespace
