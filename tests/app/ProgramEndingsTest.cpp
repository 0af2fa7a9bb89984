// The real program where it used to end badly: a wizard with no display to show it on, a
// picture name near the file name limit, a conversion stopped by a signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "app/CommandLine.h"
#include "app/IMGOpenDwg.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::size_t entryCount(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ProgramEndings, TheWizardWithoutAUsableDisplayGivesTheUsage) {
  kxtest::TempDir dir;
  const struct {
    const char* environment;
    const char* reason;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "no display for the wizard"},
      // A display nobody answers on, as ssh leaves one behind: Qt would abort.
      {"env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97", "cannot open the display :97"},
      {"env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:97", "cannot open the display :97"},
      // What cannot be foreseen: Qt itself fails to open the window system it was given.
      {"env QT_QPA_PLATFORM=no-such-platform", "cannot open the window system for the wizard"},
  };
  for (const auto& c : cases) {
    const kxtest::ProgramRun run = kxtest::runProgram("", dir.str(), c.environment);
    EXPECT_EQ(run.exitStatus, 2) << c.environment << "\n" << run.errors;
    EXPECT_EQ(run.output, std::string(kUsageText) + "\n") << c.environment;
    EXPECT_NE(run.errors.find(std::string("kestrix: ") + c.reason), std::string::npos)
        << c.environment << "\n"
        << run.errors;
  }
}

TEST(ProgramEndings, APictureNameNearTheLimitIsWritten) {
  kxtest::TempDir dir;
  const std::string base(246, 'd');  // the picture's name is 250 bytes
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / (base + ".dxf"));
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  const kxtest::ProgramRun run =
      kxtest::runProgram("-F " + base + ".dxf -O out -C c.kxc", dir.str());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / (base + ".png")));
  EXPECT_EQ(entryCount(dir.path() / "out"), 1u);
}

// A single drawing large enough for the warm-up thread, which the program starts before it
// reads its settings, ends however its conversion does: before its picture is made, before its
// drawing is read, or before anything is converted.
TEST(ProgramEndings, AConversionWithAnEarlyWarmupEndsWhateverBecomesOfIt) {
  kxtest::TempDir dir;
  std::string lines = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 7000; ++i)
    lines += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) +
             "\n21\n100\n";
  dir.write("big.dxf", lines + "0\nENDSEC\n0\nEOF\n");
  ASSERT_GE(fs::file_size(dir.path() / "big.dxf"), CIMGOpenDwg::kFontLookupWarmupBytes);
  dir.write("junk.dxf", std::string(CIMGOpenDwg::kFontLookupWarmupBytes, '\x7f'));
  dir.write("png.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  dir.write("huge.kxc",
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :200000\n"
            "OutPixHeight :200000\nEnd OutputFormatSetPage\n");
  dir.write("binary.kxc", std::string(64, '\0'));
  const struct {
    const char* arguments;
    int exitStatus;
    bool picture;
  } cases[] = {
      {"/F big.dxf /O out /C png.kxc", 0, true},
      {"/F big.dxf /O out /C huge.kxc", 1, false},    // the picture cannot be made
      {"/F junk.dxf /O out /C png.kxc", 1, false},    // no drawing to read
      {"/F big.dxf /O out /C binary.kxc", 2, false},  // no settings: nothing converted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    fs::remove_all(dir.path() / "out");
    // A thread left waiting would hold the process: 124 from the timeout.
    const kxtest::ProgramRun run = kxtest::runProgram(c.arguments, dir.str(), "timeout 60");
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.errors;
    EXPECT_EQ(fs::is_regular_file(dir.path() / "out" / "big.png"), c.picture);
  }
}

// The program is stopped while its picture is being written (the moment a hidden file appears
// in the output folder, which a big picture keeps open for a while): the temporary file goes,
// and the program ends by the signal.
TEST(ProgramEndings, AConversionStoppedBySignalLeavesNoTemporaryPicture) {
  for (const int signal : {SIGTERM, SIGINT}) {
    kxtest::TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    dir.write("big.kxc",
              "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :6000\n"
              "OutPixHeight :6000\nEnd OutputFormatSetPage\n");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, out.c_str(), IN_CREATE), 0);

    // Lines fanned over the whole picture give every row detail, so its save takes long
    // enough to be caught: a mostly empty picture is written in a few milliseconds.
    std::string fan = "0\nSECTION\n2\nENTITIES\n";
    for (int line = 0; line <= 400; ++line)
      for (const char* from : {"0", "1000"})
        fan += std::string("0\nLINE\n8\n0\n10\n") + from + "\n20\n0\n11\n" +
               std::to_string(line * 2.5) + "\n21\n1000\n";
    dir.write("fan.dxf", fan + "0\nENDSEC\n0\nEOF\n");
    const std::string drawing = (dir.path() / "fan.dxf").string();
    const std::string config = (dir.path() / "big.kxc").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);  // as a shell starts a program in the foreground
      (void)!::freopen("/dev/null", "w", stdout);
      (void)!::freopen("/dev/null", "w", stderr);
      ::execl(KX_KESTRIX_PROGRAM, "kestrix", "-F", drawing.c_str(), "-O", out.c_str(), "-C",
              config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waits for the hidden file, or for the program to end without one.
    bool caught = false, ended = false;
    int status = 0;
    pollfd ready{watch, POLLIN, 0};
    alignas(inotify_event) char events[4096];
    for (int waited = 0; !caught && !ended && waited < 120000; waited += 100) {
      if (::poll(&ready, 1, 100) == 1) {
        const ssize_t length = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          if (event->len > 0 && event->name[0] == '.') caught = true;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      if (!caught) ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    ::close(watch);
    if (!ended) {
      ::kill(child, caught ? signal : SIGKILL);
      ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(caught) << "the program wrote no temporary picture";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    for (const auto& entry : fs::directory_iterator(out)) ADD_FAILURE() << "left: " << entry.path();
  }
}

}  // namespace
