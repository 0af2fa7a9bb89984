// The application's host services: the console progress meter, the file-version names, the
// support-file search with the Linux rules ("ACAD" folders separated by ":", "\" read as "/",
// a case-insensitive match of the folders and the name), the font folders with the missing-font
// list, the password prompt of command-line mode, the thumbnail sizes and the font substitutes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "app/MyServices.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>* g_lines = nullptr;
void collect(const OdString& line, void*) { g_lines->push_back(line.toUtf8()); }

class AppHostServices : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    m_root = fs::temp_directory_path() / ("kx_host_" + std::to_string(::getpid()));
    fs::create_directories(m_root / "fonts");
    fs::create_directories(m_root / "acad1");
    fs::create_directories(m_root / "acad2");
    fs::create_directories(m_root / "drawing");
    touch(m_root / "acad2" / "romans.shx");
    touch(m_root / "fonts" / "ISO3098.SHX");
    touch(m_root / "drawing" / "part.dwg");
    m_services.setFontFolders(&m_folders);
    const char* old = std::getenv("ACAD");
    m_oldAcad = old ? old : "";
    m_hadAcad = old != nullptr;
  }
  void TearDown() override {
    if (m_hadAcad) ::setenv("ACAD", m_oldAcad.c_str(), 1);
    else ::unsetenv("ACAD");
    fs::remove_all(m_root);
    odUninitialize();
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  std::string path(const std::string& relative) const { return (m_root / relative).string(); }

  OdStaticRxObject<MyServices> m_services;
  std::vector<std::string> m_folders;
  fs::path m_root;
  std::string m_oldAcad;
  bool m_hadAcad = false;
};

TEST_F(AppHostServices, MeterPrintsAboutEverySevenTenthsOfAPercent) {
  std::vector<std::string> lines;
  g_lines = &lines;
  ExHostAppProgressMeter& meter = m_services.meter();
  meter.setSink(&collect, nullptr);
  meter.setLimit(1000);
  meter.start(OdString(u"Loading"));
  for (int i = 0; i < 1000; ++i) meter.advance();
  meter.stop();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "Meter Limit: 1000\n");
  EXPECT_EQ(lines[1], "------- Started Loading\n");
  EXPECT_EQ(lines.back(), "------- Stopped\n");
  const std::size_t progress = lines.size() - 3;
  EXPECT_GT(progress, 120u);
  EXPECT_LT(progress, 145u);

  lines.clear();
  meter.setLimit(50);
  for (int i = 0; i < 50; ++i) meter.advance();
  EXPECT_EQ(lines.size(), 51u);  // the limit line and one line per 2 % step
  EXPECT_EQ(lines[1], "Progress: 2.00%\n");

  lines.clear();
  meter.setLimit(0);
  meter.advance();
  EXPECT_EQ(lines.size(), 1u);
  g_lines = nullptr;
}

TEST_F(AppHostServices, VersionNamesAreExact) {
  EXPECT_EQ(dwgVersionFromName("AC1018"), 25);
  EXPECT_EQ(dwgVersionFromName("AC402b"), 25);
  EXPECT_EQ(dwgVersionFromName("AC1032"), 33);
  EXPECT_EQ(dwgVersionFromName("AC1009"), 16);
  EXPECT_EQ(dwgVersionFromName("ac1018"), 32766);
  EXPECT_EQ(dwgVersionFromName("AC9999"), 32766);
}

TEST_F(AppHostServices, SearchUsesAcadFoldersAndIgnoresLetterCase) {
  ::setenv("ACAD", (path("acad1") + ":" + path("acad2")).c_str(), 1);
  // A shape name without extension gets ".shx" and is found in the second "ACAD" folder.
  EXPECT_EQ(m_services.searchFile(OdString(u"romans"), nullptr, OdDbHostAppServices::kCompiledShapeFile).toUtf8(),
            path("acad2") + "/romans.shx");
  // Windows separators and another letter case still find the file.
  EXPECT_EQ(m_services.searchFile(OdString(u"C:\\fonts\\ROMANS.SHX"), nullptr, OdDbHostAppServices::kFontFile).toUtf8(),
            path("acad2") + "/romans.shx");
  // A name given with its folder is found there when the folder is a search place.
  touch(m_root / "acad1" / "ISO3098.SHX");
  const std::string direct = path("acad1") + "/iso3098.shx";
  EXPECT_EQ(m_services.searchFile(OdString(direct.c_str()), nullptr, OdDbHostAppServices::kFontFile)
                .toUtf8(),
            path("acad1") + "/ISO3098.SHX");
  // So is one whose folders are named in other letters than the disk's; a folder matching
  // nothing, however deep the name, finds nothing.
  fs::create_directories(m_root / "acad1" / "Sub");
  touch(m_root / "acad1" / "Sub" / "Part.shx");
  const std::string folders[] = {path("ACAD1") + "/SUB/part.SHX", path("acad1") + "/sub/PART.shx"};
  for (const std::string& other : folders)
    EXPECT_EQ(
        m_services.searchFile(OdString(other.c_str()), nullptr, OdDbHostAppServices::kFontFile)
            .toUtf8(),
        path("acad1") + "/Sub/Part.shx");
  std::string deep = path("ACAD1") + "/NONE";
  for (int i = 0; i < 2000; ++i) deep += "/n";
  EXPECT_TRUE(m_services
                  .searchFile(OdString((deep + "/part.shx").c_str()), nullptr,
                              OdDbHostAppServices::kCompiledShapeFile)
                  .isEmpty());
  std::vector<OdString> places;
  EXPECT_TRUE(m_services.supportFolders(places));
  EXPECT_EQ(places.size(), 2u);
}

TEST_F(AppHostServices, FontFoldersAreSearchedLastAndMissingShxFontsListed) {
  ::unsetenv("ACAD");
  m_folders = {"", path("fonts") + " \t"};
  EXPECT_EQ(m_services.searchFile(OdString(u"iso3098.shx"), nullptr, OdDbHostAppServices::kFontFile).toUtf8(),
            path("fonts") + "/ISO3098.SHX");
  m_services.missingFonts.clear();
  EXPECT_TRUE(m_services.searchFile(OdString(u"txt.shx"), nullptr, OdDbHostAppServices::kFontFile).isEmpty());
  EXPECT_TRUE(m_services.searchFile(OdString(u"gdt.SHX"), nullptr, OdDbHostAppServices::kCompiledShapeFile).isEmpty());
  EXPECT_TRUE(m_services.searchFile(OdString(u"arialx.ttf"), nullptr, OdDbHostAppServices::kTrueTypeFontFile).isEmpty());
  // A font asked for again (each style that names it asks) is listed once.
  EXPECT_TRUE(m_services.searchFile(OdString(u"txt.shx"), nullptr, OdDbHostAppServices::kFontFile).isEmpty());
  EXPECT_EQ(m_services.missingFonts, "txt.shx,gdt.SHX,");
  // The list emptied (the next drawing), a font missing again is listed again.
  m_services.missingFonts.clear();
  EXPECT_TRUE(m_services.searchFile(OdString(u"txt.shx"), nullptr, OdDbHostAppServices::kFontFile)
                  .isEmpty());
  EXPECT_EQ(m_services.missingFonts, "txt.shx,");
  // Hints that are not font-like never reach the font folders.
  EXPECT_TRUE(m_services.searchFile(OdString(u"iso3098.shx"), nullptr, OdDbHostAppServices::kEmbeddedImageFile).isEmpty());
}

// A drawing's styles ask for the same fonts again and again: within one conversion an answer
// stands, but the missing font is still listed each time the list was emptied, and the next
// drawing (its conversion folders set) searches again and finds a font added since.
TEST_F(AppHostServices, FontAnswersStandForOneConversion) {
  ::unsetenv("ACAD");
  m_folders = {path("fonts")};
  m_services.setConversionFolders(std::string());
  m_services.missingFonts.clear();
  EXPECT_TRUE(m_services.searchFile(OdString(u"later.shx"), nullptr, OdDbHostAppServices::kFontFile)
                  .isEmpty());
  touch(m_root / "fonts" / "later.shx");
  m_services.missingFonts.clear();
  EXPECT_TRUE(m_services.searchFile(OdString(u"later.shx"), nullptr, OdDbHostAppServices::kFontFile)
                  .isEmpty());
  EXPECT_EQ(m_services.missingFonts, "later.shx,");
  m_services.setConversionFolders(std::string());
  m_services.missingFonts.clear();
  EXPECT_EQ(m_services.searchFile(OdString(u"later.shx"), nullptr, OdDbHostAppServices::kFontFile)
                .toUtf8(),
            path("fonts") + "/later.shx");
  EXPECT_TRUE(m_services.missingFonts.empty());
}

// The system keeps its TrueType fonts in folders by family (/usr/share/fonts/truetype/dejavu);
// a drawing names the file alone, often with the folder of the machine it was made on.
TEST_F(AppHostServices, TrueTypeFilesAreFoundBelowTheSystemFontFolders) {
  const struct {
    const char16_t* name;
    OdDbHostAppServices::FindFileHint hint;
  } cases[] = {
      {u"C:\\Windows\\Fonts\\dejavusans.TTF", OdDbHostAppServices::kFontFile},
      {u"DejaVuSans.ttf", OdDbHostAppServices::kFontFile},
      {u"DejaVuSans", OdDbHostAppServices::kTrueTypeFontFile},
  };
  for (const auto& c : cases) {
    const std::string found = m_services.searchFile(OdString(c.name), nullptr, c.hint).toUtf8();
    if (found.empty())
      FAIL() << "no DejaVu fonts installed (scripts/setup installs fonts-dejavu-core)";
    EXPECT_NE(found.find("/DejaVuSans.ttf"), std::string::npos) << found;
  }
  // Under the font hint a name without an extension is a shape font's, not looked for there.
  EXPECT_TRUE(
      m_services.searchFile(OdString(u"DejaVuSans"), nullptr, OdDbHostAppServices::kFontFile)
          .isEmpty());
}

TEST_F(AppHostServices, NamesFromDrawingsLeadOnlyToRegularFilesInsideTheSearchPlaces) {
  ::setenv("ACAD", path("acad1").c_str(), 1);
  m_folders = {path("fonts/deep")};
  fs::create_directories(m_root / "fonts" / "deep");
  touch(m_root / "secret.ttf");
  touch(m_root / "drawing" / "table.ctb");
  ASSERT_EQ(::mkfifo(path("acad1/pipe.shx").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(path("drawing/mono.ctb").c_str(), 0600), 0);
  // From the drawing's folder, so that "../" names climb from there.
  const fs::path before = fs::current_path();
  fs::current_path(m_root / "drawing");
  const fs::path here = fs::current_path().relative_path();
  std::string up;
  for (auto part = here.begin(); part != here.end(); ++part) up += "../";
  const std::string fonts = path("fonts/deep");
  const struct {
    std::string name;
    OdDbHostAppServices::FindFileHint hint;
    std::string refused;  // the log line, empty for none
  } cases[] = {
      // A FIFO font or plot style table would stall the batch.
      {"pipe.shx", OdDbHostAppServices::kFontFile,
       "Refused " + path("acad1/pipe.shx") + ": not a regular file."},
      {"mono.ctb", OdDbHostAppServices::kDefault, "Refused mono.ctb: not a regular file."},
      {"/dev/zero", OdDbHostAppServices::kFontFile,
       "Refused /dev/zero: outside the folders a drawing may name files in."},
      {up + "etc/passwd", OdDbHostAppServices::kFontFile,
       "Refused " + up + "etc/passwd: outside the folders a drawing may name files in."},
      // The font folders of the settings keep a TrueType name's folders: they may not climb out.
      {"../../secret.ttf", OdDbHostAppServices::kTrueTypeFontFile,
       "Refused " + fonts + "/../../secret.ttf: outside the folders a drawing may name files in."},
      // Nothing there to refuse: no line.
      {"C:\\fonts\\none.shx", OdDbHostAppServices::kFontFile, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_services.refusedFiles.clear();
    EXPECT_TRUE(m_services.searchFile(OdString::fromUtf8(c.name), nullptr, c.hint).isEmpty());
    // Asked again (each style asks): still one line.
    m_services.searchFile(OdString::fromUtf8(c.name), nullptr, c.hint);
    EXPECT_EQ(m_services.refusedFiles,
              c.refused.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refused});
  }
  // A regular file in the same place is found as before, by its resolved path, and so is a
  // link to it: the path answered is the one opened.
  fs::create_symlink("table.ctb", m_root / "drawing" / "link.ctb");
  for (const char16_t* name : {u"TABLE.CTB", u"link.ctb"})
    EXPECT_EQ(
        m_services.searchFile(OdString(name), nullptr, OdDbHostAppServices::kDefault).toUtf8(),
        fs::canonical(path("drawing/table.ctb")).string());
  fs::current_path(before);
}

TEST_F(AppHostServices, PasswordPromptAnswersNoPasswordInCommandLineMode) {
  OdString password(u"unchanged");
  EXPECT_FALSE(m_services.promptPassword(OdString(u"x.dwg"), false, password));
  EXPECT_EQ(password, OdString(u"unchanged"));
  m_services.setPasswordPrompt([](const std::string& file, OdString& out) {
    out = OdString(u"");
    return file == "x.dwg";
  });
  EXPECT_TRUE(m_services.promptPassword(OdString(u"x.dwg"), false, password));
  EXPECT_TRUE(password.isEmpty());
}

TEST_F(AppHostServices, ThumbnailSizesAndFontSubstitutes) {
  int w = 0, h = 0;
  for (const auto& [size, pixels] : std::vector<std::pair<int, int>>{{3, 512}, {0, 64}, {9, 2560}, {-1, 2560}}) {
    m_services.setTHUMBSIZE(OdInt16(size));
    m_services.thumbnailPixelSize(w, h);
    EXPECT_EQ(w, pixels);
    EXPECT_EQ(h, pixels);
  }
  EXPECT_TRUE(m_services.substituteFontName(OdString(u"GDT"), 1).isEmpty());
  EXPECT_EQ(m_services.substituteFontName(OdString(u"GDT"), 2), OdString(u"simplex.shx"));
  EXPECT_TRUE(m_services.substituteFontName(OdString(u"arial"), 3).isEmpty());
  const OdString temp = m_services.tempPath();
  ASSERT_FALSE(temp.isEmpty());
  EXPECT_EQ(temp.toUtf8().back(), '/');
}

}  // namespace
