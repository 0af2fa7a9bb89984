// What a conversion from the command line loads: the libraries only some drawings need (PDF
// underlays, DWF packages) and the wizard's are opened when first needed, never at start.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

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
  ASSERT_NE(run.errors.find("libcairo"), std::string::npos) << "no loader lines:\n" << run.errors;
  for (const char* library :
       {"libpoppler", "libgio", "libnss3", "libxml2", "libzip", "libicu", "libQt6", "kestrix-wizard"})
    EXPECT_EQ(run.errors.find(library), std::string::npos) << library << " was loaded";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "sample.png"));
}

}  // namespace
