// The temporary pictures: their names, the sweep of those left behind, and their removal when
// the program is ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/gfx/AtomicFile.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/TemporaryFiles.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;

std::string contents(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = readBytes(path);
  return {bytes.begin(), bytes.end()};
}

bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A pid no process has: a child that has ended and been reaped.
pid_t endedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(TemporaryFileName, FitsInAFileNameWhateverThePictureName) {
  EXPECT_EQ(temporaryFileName("plan.png", 4321, "a1B2c3"), ".plan.png.kxtmp-4321-a1B2c3");

  const std::string longName = std::string(246, 'n') + ".png";  // 250 bytes
  const std::string otherLongName = std::string(246, 'n') + ".gif";
  std::string accents;
  while (accents.size() < 250) accents += "\xC3\xA9";  // é, two bytes each
  for (const std::string& picture : {longName, accents, std::string(255, 'x')}) {
    const std::string name = temporaryFileName(picture, 4194304, "zzzzzz");
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(validUtf8(name)) << name;
    EXPECT_EQ(temporaryFileWriter(name), 4194304);
    EXPECT_EQ(name.substr(0, 21), "." + picture.substr(0, 20));  // still tells whose it is
  }
  // Cut names of different pictures stay apart.
  EXPECT_NE(temporaryFileName(longName, 1, "aaaaaa"),
            temporaryFileName(otherLongName, 1, "aaaaaa"));
}

TEST(TemporaryFileName, OnlyThePatternNamesAWriter) {
  const struct {
    const char* name;
    long pid;  // 0: not a temporary picture
  } cases[] = {
      {".plan.png.kxtmp-4321-a1B2c3", 4321},
      {".p.kxtmp-1-zzzzzz", 1},
      {"plan.png.kxtmp-4321-a1B2c3", 0},    // not hidden
      {".kxtmp-4321-a1B2c3", 0},            // no picture name
      {".plan.png.kxtmp-4321-a1B2c", 0},    // five characters
      {".plan.png.kxtmp-4321-a1B2c3d", 0},  // seven
      {".plan.png.kxtmp-4321-a1B2c.", 0},
      {".plan.png.kxtmp--1-a1B2c3", 0},
      {".plan.png.kxtmp-0-a1B2c3", 0},  // would name our process group to kill()
      {".plan.png.kxtmp-99999999999-a1B2c3", 0},
      {".plan.png.kxtmp-12x4-a1B2c3", 0},
      {".plan.png.a1B2c3", 0},  // what older versions made: not certainly ours
      {".bashrc", 0},
  };
  for (const auto& c : cases) {
    const std::optional<long> writer = temporaryFileWriter(c.name);
    if (c.pid == 0)
      EXPECT_FALSE(writer) << c.name;
    else
      EXPECT_EQ(writer, c.pid) << c.name;
  }
}

TEST(TemporaryFiles, TheSweepRemovesOnlyStaleFilesOfItsPattern) {
  TempFolder folder;
  const long gone = endedPid();
  const long alive = ::getpid();
  const auto now = fs::file_time_type::clock::now();
  using std::chrono::hours;
  using std::chrono::minutes;
  const struct {
    std::string name;
    fs::file_time_type::duration age;
    bool removed;
  } files[] = {
      {".a.png.kxtmp-" + std::to_string(gone) + "-abc123", minutes(3), true},
      {".b.png.kxtmp-" + std::to_string(gone) + "-abc123", minutes(1), false},  // may be busy
      {".c.png.kxtmp-" + std::to_string(alive) + "-abc123", hours(2), false},   // being written
      {".d.png.kxtmp-" + std::to_string(alive) + "-abc123", hours(25), true},   // pid came round
      {"e.png.kxtmp-" + std::to_string(gone) + "-abc123", hours(25), false},
      {".f.png.XyZ123", hours(25), false},
      {"plan.png", hours(25), false},
  };
  for (const auto& file : files) {
    std::ofstream(folder.file(file.name)) << "x";
    fs::last_write_time(folder.path() / file.name, now - file.age);
  }
  // Of the pattern and old, but no regular file: a folder, and a link to a file elsewhere.
  TempFolder elsewhere;
  std::ofstream(elsewhere.file("keep")) << "x";
  const std::string gonePid = std::to_string(gone);
  fs::create_directory(folder.path() / (".g.png.kxtmp-" + gonePid + "-abc123"));
  fs::create_symlink(elsewhere.path() / "keep",
                     folder.path() / (".h.kxtmp-" + gonePid + "-abc123"));
  for (const char* name : {".g.png.kxtmp-", ".h.kxtmp-"}) {
    const fs::path path = folder.path() / (name + gonePid + "-abc123");
    const timespec old[2] = {{0, 0}, {0, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
  }

  EXPECT_EQ(removeStaleTemporaryFiles(folder.path().string()), 2);
  for (const auto& file : files)
    EXPECT_EQ(fs::exists(folder.path() / file.name), !file.removed) << file.name;
  EXPECT_EQ(folder.entryCount(), 7u);
  EXPECT_TRUE(fs::exists(elsewhere.path() / "keep"));
  EXPECT_EQ(removeStaleTemporaryFiles(folder.file("no-such-folder")), 0);
}

TEST(TemporaryFiles, APictureNameNearTheLimitIsWrittenAndTheFirstWriteSweeps) {
  TempFolder folder;
  const std::string leftBehind = ".old.png.kxtmp-" + std::to_string(endedPid()) + "-abc123";
  std::ofstream(folder.file(leftBehind)) << "x";
  fs::last_write_time(folder.path() / leftBehind,
                      fs::file_time_type::clock::now() - std::chrono::hours(1));

  const std::string name = std::string(251, 'p') + ".png";  // 255 bytes, the most there may be
  writeFileAtomically(folder.file(name), "test file",
                      [](std::FILE* f) { return std::fputs("new", f) >= 0; });
  EXPECT_TRUE(fs::exists(folder.path() / name));
  EXPECT_EQ(folder.entryCount(), 1u);  // neither its temporary file nor the one left behind
}

// Whatever is at the target: a picture is replaced by a new file (a hard link to the old one
// still reads the old bytes), a link is replaced itself and the file it names kept, a folder is
// refused and kept. The new picture is readable by all, and no temporary file stays beside it.
TEST(TemporaryFiles, WritingOverWhatIsThereReplacesAFileOrALinkButNoFolder) {
  enum class There { Nothing, Picture, Folder, LinkToAFile };
  const struct {
    const char* name;
    There there;
    bool written;
  } cases[] = {
      {"nothing", There::Nothing, true},
      {"a picture", There::Picture, true},
      {"a folder", There::Folder, false},
      {"a link to a file", There::LinkToAFile, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TempFolder elsewhere;
    const std::string target = folder.file("plan.png");
    const std::string old = elsewhere.file("old.png");
    std::ofstream(old) << "old";
    fs::permissions(old, fs::perms::owner_read);  // not to be carried over to the new picture
    if (c.there == There::Picture) fs::create_hard_link(old, target);
    if (c.there == There::Folder) fs::create_directory(target);
    if (c.there == There::LinkToAFile) fs::create_symlink(old, target);

    const auto write = [&] {
      writeFileAtomically(target, "test file",
                          [](std::FILE* f) { return std::fputs("new", f) >= 0; });
    };
    if (c.written) {
      write();
      struct stat facts {};
      ASSERT_EQ(::lstat(target.c_str(), &facts), 0);
      EXPECT_TRUE(S_ISREG(facts.st_mode));
      EXPECT_EQ(facts.st_mode & 07777, 0644u);
      EXPECT_EQ(contents(target), "new");
    } else {
      EXPECT_THROW(write(), GfxError);
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(target)));
    }
    EXPECT_EQ(contents(old), "old");
    EXPECT_EQ(folder.entryCount(), 1u);
  }
}

// A child writes a temporary file and keeps a temporary folder (TMPDIR: a folder of the test)
// with a file in it, and waits; ended by the signal, it takes both with it and still ends by
// that signal.
TEST(TemporaryFiles, ASignalRemovesTheFileBeingWrittenAndStillEndsTheProgram) {
  for (const int signal : {SIGTERM, SIGINT}) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);  // the test runner's own disposition does not count
      removeTemporaryFilesOnTermination();
      TemporaryFile file(folder.file("plan.png"), "test file");
      ::setenv("TMPDIR", folder.path().c_str(), 1);
      TemporaryFolder pictures("pictures-");
      std::ofstream(pictures.path() + "/image1.png") << "x";
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(folder.entryCount(), 2u);  // the temporary file and folder, while they live
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(folder.entryCount(), 0u) << "signal " << signal;
  }
}

// The temporary folder is made in TMPDIR when that names a folder, else in "/tmp", and goes
// with what it holds.
TEST(TemporaryFiles, ATemporaryFolderIsMadeInTmpdirOrElseInTheSystemsOwn) {
  TempFolder folder;
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  const struct {
    std::string tmpdir;
    std::string parent;
  } cases[] = {{folder.path().string(), folder.path().string()},
               {folder.file("none"), "/tmp"},
               {folder.file("plain"), "/tmp"},
               {"", "/tmp"}};
  std::ofstream(folder.file("plain")) << "x";
  for (const auto& c : cases) {
    ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::string made;
    {
      TemporaryFolder temporary("kx-test-");
      made = temporary.path();
      EXPECT_EQ(fs::path(made).parent_path(), fs::path(c.parent)) << c.tmpdir;
      EXPECT_EQ(fs::path(made).filename().string().rfind("kx-test-", 0), 0u) << made;
      std::ofstream(made + "/image1.png") << "x";
    }
    EXPECT_FALSE(fs::exists(made)) << made;
  }
  if (before)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

// The sweep of the temporary folder removes the folders of its prefixes whose owner has ended,
// wherever they lie among the folder's other entries (more of them than the system hands over
// in one block), and leaves a live owner's folder, a link named as a stale folder, a file named
// as one, and every other name.
TEST(TemporaryFiles, TheFolderSweepRemovesOnlyStaleFoldersOfItsPrefixes) {
  TempFolder folder;
  TempFolder elsewhere;
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", folder.path().c_str(), 1);
  const std::string gone = std::to_string(endedPid());
  const std::string alive = std::to_string(::getpid());
  // Names of other programs, among them some that begin as the prefixes do.
  for (int i = 0; i < 1500; ++i)
    std::ofstream(folder.file("other-program-entry-" + std::to_string(i))) << "x";
  for (const std::string& name : {"kx-sweep" + gone + "-abc123", "kx-sweepy-" + gone + "-abc123"})
    fs::create_directory(folder.path() / name);
  const struct {
    std::string name;
    bool removed;
  } folders[] = {
      {"kx-sweep-" + gone + "-abc123", true},   {"kx-other-" + gone + "-Zz99Yy", true},
      {"kx-sweep-" + alive + "-abc123", false}, {"kx-sweep-" + gone + "-abc12", false},
      {"kx-sweep-" + gone + "-abc12!", false},  {"kx-sweep-0-abc123", false},
  };
  for (const auto& f : folders) {
    fs::create_directories(folder.path() / f.name / "inside");
    std::ofstream(folder.path() / f.name / "inside" / "image1.png") << "x";
  }
  fs::create_directory_symlink(elsewhere.path(), folder.path() / ("kx-other-" + gone + "-link01"));
  std::ofstream(folder.file("kx-sweep-" + gone + "-file01")) << "x";
  const std::size_t entries = folder.entryCount();

  static constexpr std::string_view kPrefixes[] = {"kx-sweep-", "kx-other-"};
  EXPECT_EQ(removeStaleTemporaryFolders(kPrefixes), 2);
  for (const auto& f : folders) EXPECT_EQ(fs::exists(folder.path() / f.name), !f.removed) << f.name;
  EXPECT_EQ(folder.entryCount(), entries - 2);
  if (before)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace kx::gfx
