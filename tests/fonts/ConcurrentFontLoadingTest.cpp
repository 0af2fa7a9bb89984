// A batch's threads load the fonts of their drawings at once, each conversion in its own font
// table scope: every thread gets the fonts a lone conversion gets, its own objects, and leaves
// the built-in fonts every thread shares as they were.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "ShxTestSupport.h"
#include "fonts/OdFontFileSearch.h"
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdShxFont.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiModule.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "tests/support/DbCoreTestSupport.h"

using namespace fonttest;

namespace {

namespace fs = std::filesystem;

// Finds fonts in one folder; warnings may come from any thread.
class FolderFontHost : public OdDbHostAppServices {
 public:
  fs::path folder;
  void warning(const OdString&) const override { std::lock_guard guard(m_warnings); }
  OdString searchFile(const OdString& name, OdDbDatabase*, FindFileHint) override {
    if (name.isEmpty()) return OdString();
    return odFindFontFile(name, {OdString::fromUtf8(folder.string().c_str())}, OdString(u".shx"),
                          false);
  }

 private:
  mutable std::mutex m_warnings;
};

OdGiTextStyle fileStyle(const char16_t* file, const char16_t* bigFont = nullptr) {
  OdGiTextStyle style;
  style.assignFontFileName(OdString(file));
  if (bigFont) style.assignBigFontFileName(OdString(bigFont));
  style.setTextSize(1.0);
  return style;
}

OdGiTextStyle faceStyle(const char16_t* typeface) {
  OdGiTextStyle style;
  style.assignTypeface(OdString(typeface), false, false, 0, 34);
  style.setTextSize(1.0);
  return style;
}

// What a conversion sees of a style's fonts, and whether the big font is linked to the main
// font the same load gave (not to another thread's).
std::string loadedFontsOf(OdGiTextStyle style, OdRxObject* database) {
  odGiTextServices()->loadStyleFonts(style, database);
  const auto* font = dynamic_cast<const OdFont*>(style.font().get());
  std::string seen = font ? font->getFileName().toUtf8() + " flags " + std::to_string(font->flags())
                          : std::string("no font");
  seen += " at " + style.resolvedFontPath().toUtf8();
  if (const auto* big = dynamic_cast<const OdShxFont*>(style.bigFont().get())) {
    seen += " big " + big->getFileName().toUtf8() + " at " + style.resolvedBigFontPath().toUtf8();
    seen += big->linkedFont().get() == font ? " linked to its main font" : " linked elsewhere";
  }
  return seen;
}

class ConcurrentFontLoading : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    odLoadGiModule();
    m_module.initApp();
    m_fonts.folder =
        fs::temp_directory_path() / ("kestrix-concurrent-fonts-" + std::to_string(::getpid()));
    fs::create_directories(m_fonts.folder);
    write("main.shx", shapeFontFile({{0, fontInformation(10, 2)}, {65, {0x14, 0}}}));
    write("other.shx", shapeFontFile({{0, fontInformation(8, 2)}, {66, {0x24, 0}}}));
    write("big.shx", bigFontFile(0, {{0x8140, {0x14, 0}}}));
    // A shape font whose count of shapes is refused: answered by the built-in text font.
    Bytes broken = signature("AutoCAD-86 shapes 1.0\r\n\x1a");
    for (const OdUInt16 word : {0, 0, 0x9000}) putWord(broken, word);
    write("broken.shx", broken);
    m_database = m_fonts.newDatabase(false);
  }
  void TearDown() override {
    m_database = OdDbDatabasePtr();
    std::error_code ignored;
    fs::remove_all(m_fonts.folder, ignored);
    m_module.uninitApp();
    odReleaseGiModule();
    DbCoreTest::TearDown();
  }
  void write(const char* name, const Bytes& bytes) {
    std::ofstream(m_fonts.folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  OdStaticRxObject<FolderFontHost> m_fonts;
  OdStaticRxObject<OdFontServicesModule> m_module;
  OdDbDatabasePtr m_database;
};

}  // namespace

TEST_F(ConcurrentFontLoading, EveryThreadGetsTheFontsOfALoneConversion) {
  // Shape fonts with and without a big font, one that cannot be read and one that is missing
  // (both answered by a built-in font every thread shares), a name taken as a typeface, and
  // system typefaces (fontconfig and FreeType behind their own locks).
  const std::vector<OdGiTextStyle> styles = {
      fileStyle(u"main.shx", u"big.shx"),
      fileStyle(u"other.shx"),
      fileStyle(u"broken.shx"),
      fileStyle(u"missing.shx"),
      fileStyle(u"txt"),
      faceStyle(u"DejaVu Sans"),
      faceStyle(u"Arial"),
      faceStyle(u"No Such Face 7f3a"),
  };
  const auto loadAll = [&] {
    OdGiConversion conversion;
    OdFontTableScope fonts;
    std::vector<std::string> seen;
    for (const OdGiTextStyle& style : styles)
      seen.push_back(loadedFontsOf(style, m_database.get()));
    return seen;
  };
  const OdFontPtr shared = odFontTable()->defaultFont();
  const std::string sharedName = shared->getFileName().toUtf8();
  const std::vector<std::string> alone = loadAll();

  constexpr unsigned kThreads = 8;
  odThreadsCounter().increase(kThreads);
  std::vector<std::vector<std::string>> seen(kThreads);
  std::vector<std::thread> conversions;
  for (unsigned t = 0; t < kThreads; ++t)
    conversions.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) seen[t] = loadAll();
    });
  for (std::thread& conversion : conversions) conversion.join();
  odThreadsCounter().decrease(kThreads);

  for (unsigned t = 0; t < kThreads; ++t)
    for (std::size_t s = 0; s < styles.size(); ++s)
      EXPECT_EQ(seen[t][s], alone[s]) << "thread " << t << ", style " << s;
  EXPECT_NE(alone[0].find("linked to its main font"), std::string::npos) << alone[0];
  EXPECT_EQ(odFontTable()->defaultFont().get(), shared.get());
  EXPECT_EQ(shared->getFileName().toUtf8(), sharedName) << "a load named the built-in font";
}
