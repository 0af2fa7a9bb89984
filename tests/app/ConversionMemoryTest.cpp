// The memory budget through the library, set small (64 MB for all conversions) so that the
// drawings that grow past it fit a small machine: each batch runs in a child process of its
// own, whose peak resident size beyond what it started with is compared with the budget. Web
// lights naming one large photometric file share one web, tori at the most isolines and a DWF
// package of millions of lines stop at the budget with their lines, and the drawing beside
// each converts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include "app/KestrixApp.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BudgetDrawings.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kBudget = 64ull << 20;
// What a conversion takes beyond what it asks of its budget (its picture, its fonts, the
// libraries it opens): the peak may pass the budget by this much.
constexpr std::uint64_t kBeyondTheBudget = 64ull << 20;

// The sanitizers' shadow memory and quarantine make a peak of their own: there the peaks are
// not compared, only what each drawing came to.
#if defined(KESTRIX_SANITIZE)
constexpr bool kPeaksCompared = false;
#else
constexpr bool kPeaksCompared = true;
#endif

std::uint64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

struct ChildBatch {
  int exitStatus = -1;          // -1 when the child did not exit by itself
  std::string errors;           // the batch's standard error
  std::uint64_t grewBytes = 0;  // its peak resident size beyond what it had at its start
};

// A folder batch of `in` into `out` through the library, in a child process whose
// conversions share kBudget.
ChildBatch runBatchInChild(const kxtest::TempDir& dir) {
  const std::string settings =
      dir.write("budget.kxc",
                "Begin InPutPage\r\nDXF :1\r\nDWF :1\r\nEnd InPutPage\r\n"
                "Begin OutputFormatSetPage\r\nOutputType :3\r\nOutPutPx :1\r\nOutPixWidth :400\r\n"
                "OutPixHeight :300\r\nEnd OutputFormatSetPage\r\n");
  const fs::path errors = dir.path() / "errors.txt";
  ChildBatch batch;
  const std::uint64_t atStart = residentBytes();
  const pid_t child = ::fork();
  if (child == 0) {
    OdMemoryBudget::setForAll(kBudget);
    std::ostringstream out, err;
    int status = 3;
    {
      CKestrixApp app(out, err);
      app.InitInstance({"/D", (dir.path() / "in").string(), "/O", (dir.path() / "out").string(),
                        "/C", settings});
      status = app.ExitInstance();
    }
    std::ofstream(errors) << err.str();
    ::_exit(status);
  }
  if (child < 0) return batch;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return batch;
  batch.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::uint64_t peak = std::uint64_t(usage.ru_maxrss) * 1024;  // kilobytes on Linux
  batch.grewBytes = peak > atStart ? peak - atStart : 0;
  std::ifstream in(errors, std::ios::binary);
  batch.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return batch;
}

const std::string kStoppedAtBudget = "Drawing stopped: the drawing needs more than 64 MB of memory";
const std::string kStepsSpent = "the drawing needs more than 10000000 drawing steps";

class ConversionMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "out");
    fs::create_directories(dir.path() / "in");
    fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "in" / "sample.dxf");
  }
  // The batch's summary: the hostile drawing failed alone, the sample converted.
  void expectFailedAlone(const ChildBatch& batch, const std::string& drawing) {
    EXPECT_EQ(batch.exitStatus, 1) << batch.errors;
    EXPECT_NE(batch.errors.find("Summary: 1 converted, 0 converted with omissions, 0 empty, "
                                "1 failed"),
              std::string::npos)
        << batch.errors;
    EXPECT_NE(batch.errors.find(drawing + ": failed"), std::string::npos) << batch.errors;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "sample.png"));
    if (kPeaksCompared) {
      EXPECT_LT(batch.grewBytes, kBudget + kBeyondTheBudget) << batch.errors;
    }
  }
  kxtest::TempDir dir;
};

// A hundred and fifty web lights naming one photometric file of a megabyte: one web for them
// all (a web each took 2 MB), so that the drawing ends at its drawing steps (each web is a net
// of 780,000 lines), never at its memory.
TEST_F(ConversionMemoryTest, WebLightsNamingOneFileShareOneWebWithinTheBudget) {
  dir.write("in/web.ies", kxtest::largeIesFile());
  dir.write("in/lights.dxf", kxtest::webLightsDxf(150, "web.ies"));
  const ChildBatch batch = runBatchInChild(dir);
  expectFailedAlone(batch, "lights.dxf");
  EXPECT_NE(batch.errors.find(kStepsSpent), std::string::npos) << batch.errors;
}

// Two hundred tori at ISOLINES 2047: each keeps some 4,000 wires (about a megabyte), asked of
// the budget; past it the drawing stops with the budget's line.
TEST_F(ConversionMemoryTest, ToriAtTheMostIsolinesStopAtTheBudget) {
  dir.write("in/tori.dxf", kxtest::toriDxf(200, 2047));
  const ChildBatch batch = runBatchInChild(dir);
  expectFailedAlone(batch, "tori.dxf");
  EXPECT_NE(batch.errors.find(kStoppedAtBudget), std::string::npos) << batch.errors;
}

// A package of some kilobytes whose page holds a million lines, a quarter of a gigabyte once
// they are entities.
TEST_F(ConversionMemoryTest, ADwfOfLinesStopsAtTheBudget) {
  const std::vector<std::uint8_t> package = kxtest::dwfOfLines(1000000);
  ASSERT_LT(package.size(), 1u << 20);
  dir.write("in/lines.dwf", std::string(package.begin(), package.end()));
  const ChildBatch batch = runBatchInChild(dir);
  expectFailedAlone(batch, "lines.dwf");
  EXPECT_NE(batch.errors.find(kStoppedAtBudget), std::string::npos) << batch.errors;
}

}  // namespace
