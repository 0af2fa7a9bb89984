/*
 * Tests the pattern text reader by itself, and the pattern manager against a temporary folder that
 * starts out empty. The fixture hands the manager a search service that looks in that folder
 * alone, so a test decides what can be found by writing files or leaving them out. Without a file
 * the predefined patterns have to come from the built-in libraries, whereas a custom pattern needs
 * a file bearing its name. The manager keeps what it has loaded or been given: a retrieval loads,
 * a listing shows just what is there, and the search counter reveals repeated lookups.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <numbers>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/hatches/OdHatchPatternFileReader.h"
#include "db/entities/hatches/OdHatchPatternManager.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Finds pattern files in one folder only, and counts the searches.
class FolderServices : public OdDbHostAppServices {
 public:
  std::filesystem::path folder;
  int searches = 0;
  // A failed search counts too, and it answers with an empty string. The database and the hint
  // play no part.
  OdString searchFile(const OdString& fileName, OdDbDatabase*, FindFileHint) override {
    ++searches;
    const auto path = folder / fileName.toUtf8();
    return std::filesystem::exists(path) ? OdString::fromUtf8(path.string()) : OdString();
  }
};

class HatchPatternManagerTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    // The running test's name is part of the folder name, so tests of one run do not see each
    // other's pattern files.
    folder = std::filesystem::temp_directory_path() /
             ("kx-pat-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    services = OdRxObjectImpl<FolderServices>::createObject();
    services->folder = folder;
    manager = odCreatePatternManager();
    manager->setHostServices(services.get());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    // The manager goes before the services it was handed, and both go before the base fixture
    // takes its own state down.
    manager.release();
    services.release();
    DbDatabaseTest::TearDown();
  }
  // The stream is a temporary, so the file is flushed and closed at the end of the statement and
  // can be read by the next one.
  void write(const char* name, const char* text) { std::ofstream(folder / name) << text; }

  std::filesystem::path folder;
  OdSmartPtr<FolderServices> services;
  OdHatchPatternManagerPtr manager;
};

TEST(HatchPatternText, ReadsHeadersLinesAndDashesAsTheFileGrammarSays) {
  // Angles are given in degrees and come back in radians, so 45 becomes pi / 4. In the fourth line
  // the dash list ends at the x: 0.5 is kept, and the -0.25 behind it is not.
  const auto patterns = odReadHatchPatternText(
      "; leading comment\n"
      "*MYPAT,my pattern ; comment\n"
      "45, 0,0, 0,.125\n"
      "0,0,0,0,1,0.5,x,-0.25\n"
      "\n"
      "*SHORT\r\n"
      "0, 1,2, 3\n"    // four numbers: ends the pattern, dropped
      "0,0,0,0,1\n");  // not a header after a pattern: reading stops
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[0].first, OdString(u"MYPAT"));
  const OdHatchPattern& lines = patterns[0].second;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].angle, std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(lines[0].offsetY, 0.125);
  EXPECT_TRUE(lines[0].dashes.empty());
  ASSERT_EQ(lines[1].dashes.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[1].dashes[0], 0.5);
  EXPECT_EQ(patterns[1].first, OdString(u"SHORT"));
  EXPECT_TRUE(patterns[1].second.empty());
}

TEST_F(HatchPatternManagerTest, PredefinedPatternsComeFromTheBuiltInLibrariesWhenNoFileIsFound) {
  OdArray<OdString> names;
  // Listing does not load a library: it succeeds with an empty result until a retrieval has
  // brought one in.
  EXPECT_EQ(manager->patternNames(OdHatchPatternManager::kPredefined, true, names), eOk);
  EXPECT_TRUE(names.empty());  // nothing loaded yet

  OdHatchPattern ansi31;
  // The lower-case name finds ANSI31, so lookup ignores case. The metric spacing is the 0.125 inch
  // one times 25.4, which is 3.175.
  ASSERT_EQ(manager->retrievePattern(OdHatchPatternManager::kPredefined, OdString(u"ansi31"), true,
                                     ansi31),
            eOk);
  ASSERT_EQ(ansi31.size(), 1u);
  EXPECT_DOUBLE_EQ(ansi31[0].angle, 0.7853981633974483);
  EXPECT_DOUBLE_EQ(ansi31[0].offsetY, 3.175);

  struct Row {
    const char16_t* name;
    bool metric;
    size_t lines;
    double offsetY, firstDash;
  };
  // DOTS is asked for in both libraries and shows the same factor, 0.0625 * 25.4 = 1.5875, while
  // SOLID has 0.125 in the metric library too.
  for (const Row& row :
       {Row{u"DOTS", false, 1, 0.0625, 0.0}, Row{u"DOTS", true, 1, 1.5875, 0.0},
        Row{u"ANGLE", true, 2, 6.985, 5.08}, Row{u"SOLID", true, 1, 0.125, 0.0},
        Row{u"ACAD_ISO02W100", true, 1, 5.0, 12.0}, Row{u"JIS_WOOD", true, 1, 0.70710678, 0.0}}) {
    OdHatchPattern lines;
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternManager::kPredefined, OdString(row.name),
                                       row.metric, lines),
              eOk)
        << OdString(row.name).toUtf8();
    ASSERT_EQ(lines.size(), row.lines);
    EXPECT_DOUBLE_EQ(lines[0].offsetY, row.offsetY);
    // A continuous line has no dashes to index, so the 0.0 in such a row is a filler that is not
    // compared.
    if (!lines[0].dashes.empty()) {
      EXPECT_DOUBLE_EQ(lines[0].dashes[0], row.firstDash);
    }
  }
  OdHatchPattern none;
  EXPECT_EQ(manager->retrievePattern(OdHatchPatternManager::kPredefined, OdString(u"JIS_WOOD"),
                                     false, none),
            eBadHatchPatternName);  // metric only
  EXPECT_EQ(manager->patternNames(OdHatchPatternManager::kPredefined, false, names), eOk);
  EXPECT_EQ(names.size(), 69u);
  EXPECT_EQ(manager->patternNames(OdHatchPatternManager::kPredefined, true, names), eOk);
  EXPECT_EQ(names.size(), 80u);
  // Eight retrievals were made above, one of them failing, yet there were two searches: one for
  // the metric library and one for the other.
  EXPECT_EQ(services->searches, 2);  // each library is searched once
}

TEST_F(HatchPatternManagerTest, CustomPatternsAreReadFromTheirFileAndKeepTheFirstDefinition) {
  // The two definitions differ in line count and spacing, so one line with offset 1 can only be
  // the first of them.
  write("mypat.pat",
        "*MYPAT,first\n0, 0,0, 0,1\n"
        "*MYPAT,second\n90, 0,0, 0,2\n0, 0,0, 0,2\n");
  OdHatchPattern lines;
  ASSERT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kCustom, OdString(u"mypat"), false, lines),
      eOk);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].offsetY, 1.0);

  // The appended pattern is empty and differs from the loaded name just in case, so a replacement
  // would show as a size of 0.
  manager->appendPattern(OdHatchPatternManager::kCustom, OdString(u"MyPat"), OdHatchPattern(),
                         false);
  ASSERT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kCustom, OdString(u"MYPAT"), false, lines),
      eOk);
  EXPECT_EQ(lines.size(), 1u);  // the appended one did not replace it

  EXPECT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kCustom, OdString(u"absent"), false, lines),
      eFileNotFound);
  // Here the file is found but holds no pattern named after it, which gives a different error from
  // a missing file.
  write("other.pat", "*SOMETHING\n0, 0,0, 0,1\n");
  EXPECT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kCustom, OdString(u"other"), false, lines),
      eBadHatchPatternName);
  EXPECT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kUserDefined, OdString(u"x"), false, lines),
      eInvalidInput);
  EXPECT_THROW(
      manager->appendPattern(OdHatchPatternManager::kUserDefined, OdString(u"x"), lines, false),
      OdError);
}

TEST_F(HatchPatternManagerTest, ASuffixedCustomNameIsListedAmongTheMetricLibrary) {
  OdHatchPattern lines;
  ASSERT_EQ(
      manager->retrievePattern(OdHatchPatternManager::kPredefined, OdString(u"LINE"), true, lines),
      eOk);
  // The name is listed as X, without its suffix, among the metric patterns, and it is absent from
  // the custom list, where Plain stands alone.
  manager->appendPattern(OdHatchPatternManager::kCustom, OdString(u"X_iso"), lines, false);
  manager->appendPattern(OdHatchPatternManager::kCustom, OdString(u"Plain"), lines, false);
  OdArray<OdString> names;
  manager->patternNames(OdHatchPatternManager::kPredefined, true, names);
  EXPECT_NE(std::find(names.begin(), names.end(), OdString(u"X")), names.end());
  manager->patternNames(OdHatchPatternManager::kCustom, false, names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], OdString(u"Plain"));

  // Clearing drops the loaded predefined library as well, and the listing that follows does not
  // bring it back.
  manager->clearPatterns();
  manager->patternNames(OdHatchPatternManager::kPredefined, true, names);
  EXPECT_TRUE(names.empty());
}

}  // namespace
