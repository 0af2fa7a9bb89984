/*
 * Builds a drawing folder and a configured folder under the temporary directory and checks which
 * file odFindFontFile gives for names as drawings spell them: in another case, without an
 * extension, or behind a Windows folder.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "fonts/OdFontFileSearch.h"

namespace fs = std::filesystem;

TEST(FontFileSearch, NamesFromDrawingsAreFoundWithoutRegardToCase) {
  const fs::path root = fs::temp_directory_path() / "kestrix-font-search";
  // The root has a fixed name, so files left by an interrupted run are removed first.
  fs::remove_all(root);
  fs::create_directories(root / "drawing");
  fs::create_directories(root / "configured");
  std::ofstream(root / "configured" / "romans.shx") << "x";
  std::ofstream(root / "drawing" / "Txt.SHX") << "x";
  const std::vector<OdString> folders = {OdString((root / "drawing").string()),
                                         OdString((root / "configured").string())};
  const struct {
    const char16_t* requested;
    const char* found;  // below root; empty for none
  } cases[] = {
      {u"C:\\FONTS\\ROMANS.SHX", "configured/romans.shx"},
      {u"romans", "configured/romans.shx"},
      {u"TXT.shx", "drawing/Txt.SHX"},
      {u"txt", "drawing/Txt.SHX"},
      {u"missing.shx", ""},
      {u"", ""},
      {u"C:\\FONTS\\", ""},
  };
  // The last request ends in a separator and so names no file.
  for (const auto& c : cases) {
    const OdString found = odFindFontFile(OdString(c.requested), folders, OdString(u".shx"), false);
    const OdString expected = *c.found ? OdString((root / c.found).string()) : OdString();
    EXPECT_EQ(found, expected) << OdString(c.requested).toUtf8();
  }
  // A path that names the folder, in another case, is found there first.
  const OdString direct = OdString((root / "drawing").string()) + u"/TXT.shx";
  // No search folders are given, so just the folder in the path can answer.
  EXPECT_EQ(odFindFontFile(direct, {}, OdString(u".shx"), false),
            OdString((root / "drawing" / "Txt.SHX").string()));
  fs::remove_all(root);
}
