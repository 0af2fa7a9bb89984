// Files that drawings name are opened only when they are regular files, and never by an open
// that blocks: a FIFO would stop the batch forever, a device would be read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace fs = std::filesystem;

namespace {

OdSmartPtr<OdFileStreamBuf> openForReading(const std::string& path) {
  return OdFileStreamBuf::createNew(OdString::fromUtf8(path), Oda::kFileRead, Oda::kShareDenyNo,
                                    Oda::kOpenExisting);
}

class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("kx_regular_" + std::to_string(::getpid()));
    fs::create_directories(m_root / "folder");
    std::ofstream(m_root / "plain.shx") << "AutoCAD-86 shapes 1.0";
    ASSERT_EQ(::mkfifo((m_root / "pipe.shx").c_str(), 0600), 0);
    fs::create_symlink(m_root / "pipe.shx", m_root / "link-to-pipe.shx");
    fs::create_symlink(m_root / "plain.shx", m_root / "link-to-plain.shx");
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string path(const char* name) const { return (m_root / name).string(); }
  fs::path m_root;
};

TEST_F(RegularFile, OnlyRegularFilesPassAndNothingBlocks) {
  // A FIFO with no writer: any blocking open here would hang the test.
  const struct {
    std::string path;
    OdFileKind kind;
  } cases[] = {
      {path("plain.shx"), OdFileKind::kRegular},
      {path("link-to-plain.shx"), OdFileKind::kRegular},
      {path("pipe.shx"), OdFileKind::kNotRegular},
      {path("link-to-pipe.shx"), OdFileKind::kNotRegular},
      {path("folder"), OdFileKind::kNotRegular},
      {"/dev/zero", OdFileKind::kNotRegular},
      {path("absent.shx"), OdFileKind::kMissing},
      {"", OdFileKind::kMissing},
  };
  OdStaticRxObject<OdPlainSystemServices> services;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(odRegularFileKind(c.path), c.kind);
    EXPECT_EQ(services.accessFile(OdString::fromUtf8(c.path), Oda::kFileRead),
              c.kind == OdFileKind::kRegular);
  }
}

TEST_F(RegularFile, StreamsForReadingRefuseFifosAndDevicesAndReadRegularFiles) {
  for (const char* name : {"pipe.shx", "link-to-pipe.shx"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(openForReading(path(name)), OdError_CantOpenFile);
  }
  EXPECT_THROW(openForReading("/dev/zero"), OdError_CantOpenFile);
  // The descriptor kept is blocking again: a plain read sees the whole file.
  OdSmartPtr<OdFileStreamBuf> stream = openForReading(path("plain.shx"));
  EXPECT_EQ(stream->length(), 21u);
  EXPECT_EQ(stream->getByte(), 'A');
}

// A file the kernel makes up as it is read says it is regular, but is no file of bytes.
TEST_F(RegularFile, FilesOfTheKernelsOwnFileSystemsAreNotRegular) {
  for (const char* made : {"/proc/self/mem", "/proc/self/status", "/sys/kernel/uevent_seqnum"}) {
    SCOPED_TRACE(made);
    if (!fs::exists(made)) continue;
    EXPECT_EQ(odRegularFileKind(std::string(made)), OdFileKind::kNotRegular);
    EXPECT_THROW(openForReading(made), OdError_CantOpenFile);
  }
}

// The named-file rule checks a file by its resolved path, and its users open it by that path
// through no link: a part of the path swapped for a link after the check (to a file elsewhere,
// or to a FIFO) leaves the file unopened, where an open that follows links would take it.
TEST_F(RegularFile, AResolvedPathIsOpenedThroughNoLink) {
  fs::create_directories(m_root / "checked");
  std::ofstream(m_root / "checked" / "a.shx") << "AutoCAD-86 shapes 1.0";
  const std::string resolved = path("checked/a.shx");
  const auto resolvedKind = [](const std::string& file) {
    OdFileKind kind = OdFileKind::kMissing;
    const int fd = odOpenResolvedFileForReading(file, &kind);
    if (fd >= 0) ::close(fd);
    return kind;
  };
  EXPECT_EQ(resolvedKind(resolved), OdFileKind::kRegular);
  EXPECT_EQ(resolvedKind(path("link-to-plain.shx")), OdFileKind::kNotRegular);
  EXPECT_EQ(resolvedKind(path("pipe.shx")), OdFileKind::kNotRegular);
  EXPECT_EQ(resolvedKind(path("checked")), OdFileKind::kNotRegular);
  EXPECT_EQ(resolvedKind(path("checked/none.shx")), OdFileKind::kMissing);

  // The checked folder swapped for a link to another one, as a racing process would.
  fs::create_directories(m_root / "elsewhere");
  std::ofstream(m_root / "elsewhere" / "a.shx") << "AutoCAD-86 shapes 1.0";
  fs::rename(m_root / "checked", m_root / "moved");
  fs::create_symlink(m_root / "elsewhere", m_root / "checked");
  EXPECT_EQ(odRegularFileKind(resolved), OdFileKind::kRegular);  // followed
  EXPECT_EQ(resolvedKind(resolved), OdFileKind::kNotRegular);
  EXPECT_THROW(
      OdFileStreamBuf::createNew(OdString::fromUtf8(resolved), Oda::kFileRead | Oda::kFileNoLinks,
                                 Oda::kShareDenyNo, Oda::kOpenExisting),
      OdError_CantOpenFile);
  // The file itself swapped for a link to a FIFO: refused, and nothing waits.
  fs::remove(m_root / "checked");
  fs::rename(m_root / "moved", m_root / "checked");
  fs::remove(m_root / "checked" / "a.shx");
  fs::create_symlink(m_root / "pipe.shx", m_root / "checked" / "a.shx");
  EXPECT_EQ(resolvedKind(resolved), OdFileKind::kNotRegular);
}

TEST(PathContainment, NamesThatClimbOutOfAFolderAreOutside) {
  const struct {
    const char* path;
    const char* folder;
    bool inside;
  } cases[] = {
      {"/fonts/romans.shx", "/fonts", true},
      {"/fonts/./sub/../romans.shx", "/fonts/", true},
      {"/fonts/../etc/passwd", "/fonts", false},
      {"/fonts/../../../../etc/passwd", "/fonts", false},
      {"/fontsx/romans.shx", "/fonts", false},
      {"/dev/zero", "/fonts", false},
      {"/fonts", "/fonts", true},
      {"romans.shx", "/work", true},  // relative to the base given below
      {"../../etc/passwd", "/work", false},
      {"/..foo/x", "/..foo", true},  // a name that merely starts with two dots
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(odPathIsInside(c.path, c.folder, "/work"), c.inside);
  }
  EXPECT_EQ(odLexicallyNormalPath("a/./b/../../../c"), "../c");
  EXPECT_EQ(odLexicallyNormalPath("/../x"), "/../x");
}

}  // namespace
