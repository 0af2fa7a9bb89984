// The rule for files a drawing names: resolved through links, opened only as regular files
// inside the allowed folders, where the drawing's parent counts but a top-level folder never
// opens its whole tree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "db/core/database/OdDbNamedFileRule.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed with all its contents when the object goes out of
// scope.
class NamedFileRuleFolder {
 public:
  NamedFileRuleFolder() {
    // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "kx_rule_XXXXXX").string();
    // Stored with links resolved, because the verdicts carry resolved paths; a temporary folder
    // reached through a link would otherwise never match the expected ones.
    if (::mkdtemp(pattern.data()) != nullptr) m_path = fs::canonical(pattern);
  }
  ~NamedFileRuleFolder() {
    // The overload taking an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& path() const { return m_path; }
  std::string file(const std::string& relative) const {
    const fs::path at = m_path / relative;
    fs::create_directories(at.parent_path());
    std::ofstream(at) << "x";
    return at.string();
  }

 private:
  fs::path m_path;
};

TEST(NamedFileRule, RegularFilesOfTheDrawingsFolderAndItsParentAloneAreAllowed) {
  NamedFileRuleFolder root, other;
  const std::string beside = root.file("project/sheets/a.png");
  const std::string reference = root.file("project/xrefs/base.dwg");
  const std::string secret = other.file("secret.dwg");
  const fs::path sheets = root.path() / "project" / "sheets";
  // Opening a pipe for reading can wait for a writer without end, so its type has to be settled
  // before any open.
  ASSERT_EQ(::mkfifo((sheets / "pipe.png").c_str(), 0600), 0);
  fs::create_symlink(secret, sheets / "link.dwg");
  fs::create_symlink("/proc/self/mem", sheets / "mem.png");
  fs::create_symlink(reference, sheets / "base.dwg");
  OdDbNamedFileFolders allowed;
  // Allows project/sheets and, as its parent, project. That is how project/xrefs/base.dwg is
  // accepted, both by a path with ".." and through a link.
  allowed.allowDrawingFolders(sheets.string());

  using Kind = OdDbNamedFileVerdict::Kind;
  const std::string outside = "outside the folders a drawing may name files in";
  const struct {
    std::string path;
    Kind kind;
    std::string resolvedOrReason;  // the file opened, or why not
  } cases[] = {
      {beside, Kind::kAllowed, beside},
      {(sheets / "../xrefs/base.dwg").string(), Kind::kAllowed, reference},
      {(sheets / "base.dwg").string(), Kind::kAllowed, reference},  // a link inside
      {secret, Kind::kRefused, outside},
      {(sheets / "link.dwg").string(), Kind::kRefused, "it leads to " + secret + ", " + outside},
      {(sheets / "pipe.png").string(), Kind::kRefused, "not a regular file"},
      {"/etc/passwd", Kind::kRefused, outside},
      {(sheets / "none.png").string(), Kind::kMissing, ""},
      {sheets.string(), Kind::kMissing, ""},  // a folder is no file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const OdDbNamedFileVerdict verdict = odDbCheckNamedFile(c.path, allowed);
    EXPECT_EQ(verdict.kind, c.kind);
    // An allowed file is compared by its resolved path, the others by their reason, which is empty
    // for a missing one.
    EXPECT_EQ(c.kind == Kind::kAllowed ? verdict.resolved : verdict.reason, c.resolvedOrReason);
  }
  // Checked apart from the table because /proc/self leads to a folder named after the running
  // process, so only the start of the reason is known beforehand.
  const OdDbNamedFileVerdict memory = odDbCheckNamedFile((sheets / "mem.png").string(), allowed);
  EXPECT_EQ(memory.kind, Kind::kRefused);
  EXPECT_EQ(memory.reason.rfind("it leads to /proc/", 0), 0u) << memory.reason;
}

TEST(NamedFileRule, ATopLevelFolderAllowsOnlyTheFilesDirectlyInIt) {
  OdDbNamedFileFolders root;
  root.allowTree("/");
  // "/etc" was named as the drawing's own folder, so files directly in it count, but being
  // top-level it does not open what lies deeper, such as /etc/ssh.
  root.allowDrawingFolders("/etc");  // its parent is "/"
  EXPECT_FALSE(root.contains("/etc/ssh/sshd_config"));
  EXPECT_FALSE(root.contains("/proc/1/mem"));
  EXPECT_TRUE(root.contains("/etc/passwd"));
  OdDbNamedFileFolders home;
  home.allowDrawingFolders("/usr/share");  // its parent "/usr" is top-level: not taken
  EXPECT_TRUE(home.contains("/usr/share/doc/x"));
  EXPECT_FALSE(home.contains("/usr/lib/x"));
  // A top-level parent is dropped altogether: not even files directly in "/usr" are allowed.
  EXPECT_FALSE(home.contains("/usr/x"));
  OdDbNamedFileFolders deeper;
  deeper.allowDrawingFolders("/usr/share/doc");  // it and "/usr/share" are trees
  EXPECT_TRUE(deeper.contains("/usr/share/x/y"));
  // Folders match by whole names: "/usr/sharex" begins with the text "/usr/share" but is another
  // folder.
  EXPECT_FALSE(deeper.contains("/usr/sharex/y"));
  EXPECT_FALSE(deeper.contains("/usr/lib/x"));
}

}  // namespace
