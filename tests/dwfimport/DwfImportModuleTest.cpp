// The module "TD_Dwf7Import" and its importers: made by name, their settings written and read
// by name, and the fonts a package embeds.
#include <gtest/gtest.h>
#include "DwfImportTestSupport.h"
#include "FontPackageFixture.h"
#include "ManySheetsFixture.h"
#include "W2dFixture.h"
#include "ZipFixture.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/OdDwfImport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxVariant.h"
#include "tests/support/TrueTypeFixture.h"

using namespace TD_DWF_IMPORT;

namespace {

// Loads the import module on top of the kernel and database that the base fixture starts for each
// test. Tests of the settings work on importers made through the module and reach every value by
// its name; tests of fonts and the progress meter use DwfImporter objects directly and set its
// settings as plain fields.
class DwfImportModuleTest : public DwfImportTest {
 protected:
  void SetUp() override {
    DwfImportTest::SetUp();
    module = odLoadModuleWithEntry(u"TD_Dwf7Import", &OdRxStaticModule<Dwf7ImportModule>::create);
  }
  // Undoes SetUp in reverse: the reference goes before the module is unloaded, and both before the
  // base drops the database and the kernel. A test may already have released and unloaded the
  // module itself, so the result of the unload is not checked here.
  void TearDown() override {
    module.release();
    odrxUnloadModule(u"TD_Dwf7Import");
    DwfImportTest::TearDown();
  }
  // A module that failed to load, or that lacks the import interface, makes the cast give null,
  // and the caller then gets a null importer instead of a crash.
  OdDwfImportPtr newImporter() {
    auto* dwf = dynamic_cast<OdDwfImportModule*>(module.get());
    return dwf ? dwf->createImporter() : OdDwfImportPtr();
  }
  OdRxModulePtr module;
};

// Serves the settings held as variants only. Database and Stream hold objects, so the tests read
// those with getAt directly.
OdRxVariantPtr valueOf(const OdRxDictionaryPtr& properties, const char16_t* name) {
  return OdRxVariantValue(properties->getAt(name));
}

}  // namespace

TEST_F(DwfImportModuleTest, TheModuleFoundByNameMakesIndependentImporters) {
  ASSERT_NE(Dwf7ImportModule::running(), nullptr);
  OdDwfImportPtr first = newImporter();
  OdDwfImportPtr second = newImporter();
  ASSERT_FALSE(first.isNull());
  ASSERT_NE(first.get(), second.get());
  // Only the first importer is written to: it then reads 3 while the second still reads its
  // initial -1, which shows that they share no settings.
  first->properties()->putAt(u"LayoutNumber", OdRxVariantValue(OdInt32(3)));
  EXPECT_EQ(valueOf(first->properties(), u"LayoutNumber")->getInt32(), 3);
  EXPECT_EQ(valueOf(second->properties(), u"LayoutNumber")->getInt32(), -1);
  // Without a database the import touches nothing.
  EXPECT_EQ(first->import(), kDwfImportNoDatabase);
  // Both importers and the fixture's own reference are dropped first, so that nothing made by the
  // module outlives the unload that must succeed below.
  first.release();
  second.release();
  module.release();
  ASSERT_TRUE(odrxUnloadModule(u"TD_Dwf7Import"));
  EXPECT_EQ(Dwf7ImportModule::running(), nullptr);
}

TEST_F(DwfImportModuleTest, SettingsAreListedInOrderWithTheirFirstValues) {
  const OdRxDictionaryPtr p = newImporter()->properties();
  std::vector<std::string> names;
  // The expected names are not in alphabetical order, so this checks the order in which the
  // iterator gives the settings as well as their presence.
  for (OdRxDictionaryIteratorPtr it = p->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    names.push_back(it->getKey().toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "DwfPath", "Password", "PaperWidth", "PaperHeight", "Database", "Background",
                       "PreserveColorIndices", "LayoutNumber", "ImportW3d", "Stream",
                       "UseStableImageNames", "ProcessGradients", "DwgPalette", "ImageFolder"}));
  EXPECT_EQ(valueOf(p, u"PaperWidth")->getDouble(), 297.0);
  EXPECT_EQ(valueOf(p, u"PaperHeight")->getDouble(), 210.0);
  EXPECT_EQ(valueOf(p, u"Background")->getInt32(), -1);
  EXPECT_EQ(valueOf(p, u"DwgPalette")->getInt32(), 0);
  for (const char16_t* flag :
       {u"PreserveColorIndices", u"ImportW3d", u"UseStableImageNames", u"ProcessGradients"})
    EXPECT_TRUE(valueOf(p, flag)->getBool()) << OdString(flag).toUtf8();
  EXPECT_TRUE(valueOf(p, u"DwfPath")->getString().isEmpty());
  EXPECT_TRUE(p->getAt(u"Database").isNull());
  EXPECT_TRUE(p->getAt(u"Stream").isNull());
}

TEST_F(DwfImportModuleTest, AValueOfAnotherKindIsRefusedAndTheSettingKeepsItsValue) {
  const OdRxDictionaryPtr p = newImporter()->properties();
  // Reals take only reals; flags only booleans; strings only strings.
  EXPECT_THROW(p->putAt(u"PaperWidth", OdRxVariantValue(OdInt32(400))), OdError_InvalidVariantType);
  // The refused integer 400 must leave the earlier 297 in place, neither converted nor reset.
  EXPECT_EQ(valueOf(p, u"PaperWidth")->getDouble(), 297.0);
  EXPECT_THROW(p->putAt(u"ImportW3d", OdRxVariantValue(OdInt32(0))), OdError_InvalidVariantType);
  EXPECT_THROW(p->putAt(u"DwfPath", OdRxVariantValue(1.0)), OdError_InvalidVariantType);
  // The integers take booleans and narrower integers, not reals.
  p->putAt(u"LayoutNumber", OdRxVariantValue(true));
  EXPECT_EQ(valueOf(p, u"LayoutNumber")->getInt32(), 1);
  // The setting holds 1 at this point, so reading -1 afterwards proves that the narrow integer was
  // stored, and with its sign: a widening without sign would give 65535.
  p->putAt(u"LayoutNumber", OdRxVariantValue(OdInt16(-1)));
  EXPECT_EQ(valueOf(p, u"LayoutNumber")->getInt32(), -1);
  EXPECT_THROW(p->putAt(u"LayoutNumber", OdRxVariantValue(2.0)), OdError_InvalidVariantType);
  // No value, or an object of another class, is not that kind of class.
  EXPECT_THROW(p->putAt(u"PaperHeight", nullptr), OdError_NotThatKindOfClass);
  // A real object of the wrong class is refused just as null is. The stream offered here as a
  // database and the database offered next as a stream cover both directions.
  EXPECT_THROW(p->putAt(u"Database", odCreateMemoryStream().get()), OdError_NotThatKindOfClass);
  EXPECT_THROW(p->putAt(u"Stream", db.get()), OdError_NotThatKindOfClass);
  EXPECT_THROW(p->putAt(u"NoSuchSetting", OdRxVariantValue(true)), OdError);
}

TEST_F(DwfImportModuleTest, AnImportByNameReadsItsStreamIntoItsDatabase) {
  OdDwfImportPtr importer = newImporter();
  const OdRxDictionaryPtr p = importer->properties();
  p->putAt(u"Database", db.get());
  EXPECT_EQ(p->getAt(u"Database").get(), db.get());
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  // Two separate lines, which is why the model space must hold exactly two entities after the
  // import.
  const std::string w2d = W2dFixture().raw("L 0,0 100,0 L 0,50 100,50 ").end().text();
  stream->putBytes(w2d.data(), static_cast<OdUInt32>(w2d.size()));
  // The path set next names no existing file, so the import can succeed only if the stream takes
  // precedence over the path.
  p->putAt(u"Stream", stream.get());
  p->putAt(u"DwfPath", OdRxVariantValue(OdString(u"/no/such/file.dwf")));
  ASSERT_EQ(importer->import(), kDwfImportOk) << importer->failure();
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()).size(), 2u);
  // Cleared, the database is missed again.
  p->putAt(u"Database", nullptr);
  EXPECT_EQ(importer->import(), kDwfImportNoDatabase);
}

namespace {

// The typeface and font file of the one text style the import made.
std::pair<std::string, std::string> styleFontOf(OdDbDatabase* db) {
  OdDbObjectPtr table = db->idOfTextStyleTable().openObject();
  const OdDbObjectId id = OdDbSymbolTable::cast(table.get())->getAt(u"style0");
  OdDbObjectPtr object = id.openObject();
  // The cast gives a temporary smart pointer that is gone after this statement. The raw pointer
  // stays usable because `object` keeps the record open until the function returns.
  const auto* style = OdDbTextStyleTableRecord::cast(object.get()).get();
  if (!style) return {};
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style->fetchTypeface(typeface, bold, italic, charset, pitch);
  return {typeface.toUtf8(), style->fileName().toUtf8()};
}

}  // namespace

TEST_F(DwfImportModuleTest, AnEmbeddedFontIsTheFaceOfTheTextThatNamesIt) {
  // The face's own family differs from "Kestrix Block", the name the page uses, so the checks can
  // tell which of the two names ended up where.
  const std::vector<std::uint8_t> face = blockTrueTypeFont("Kestrix Block Face");
  const struct {
    const char* name;
    std::vector<std::uint8_t> resource;
    bool loaded;
  } cases[] = {
      {"the bare face", face, true},
      {"in the wrapper", embeddedFontWrapper(face, 0), true},
      {"in the wrapper, XOR-ed", embeddedFontWrapper(face, 0x10000000u), true},
      {"in the wrapper, compressed", embeddedFontWrapper(face, 0x4u), false},
      {"no face at all", std::vector<std::uint8_t>(200, 0x41), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new database, so "style0" is the style of this case and not one left by the
    // case before.
    db = newDatabase(true, 1);
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes = packageWithEmbeddedFonts({c.resource});
    // A font that cannot be loaded does not fail the import: all five cases must return OK, and
    // the refusal shows only in the count and the failure text.
    ASSERT_EQ(fresh.import(), kDwfImportOk) << fresh.failure();
    const auto [typeface, file] = styleFontOf(db);
    EXPECT_EQ(fresh.fontsNotLoaded(), c.loaded ? 0 : 1);
    if (c.loaded) {
      // The style names the face by the path of its bytes; the face gives its own family.
      EXPECT_TRUE(typeface.empty());
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. The rest of the path is left open.
      EXPECT_EQ(file.rfind("/proc/kestrix-embedded-fonts/", 0), 0u) << file;
      ASSERT_EQ(fresh.embeddedFonts().count("Kestrix Block"), 1u);
      EXPECT_EQ(fresh.embeddedFonts().at("Kestrix Block").typeface, "Kestrix Block Face");
      EXPECT_EQ(fresh.embeddedFonts().at("Kestrix Block").path, file);
      // The drawing's holder keeps the face known by its path.
      const std::shared_ptr<const DwfImportHeld> held = fresh.takeHeld();
      // The holder stays in scope through the next check, so the path is looked up while the face
      // is still held.
      ASSERT_EQ(held->fonts.size(), 1u);
      EXPECT_TRUE(odIsEmbeddedFontPath(OdString::fromUtf8(file.c_str())));
    } else {
      // The text keeps the font its page names, as the system has it.
      EXPECT_EQ(typeface, "Kestrix Block");
      EXPECT_TRUE(file.empty());
      EXPECT_NE(fresh.fontFailure().find("Kestrix Block was not loaded"), std::string::npos);
    }
  }
}

TEST_F(DwfImportModuleTest, OfTwoFontsOfOneNameTheLaterIsUsed) {
  ASSERT_EQ(importBytes(packageWithEmbeddedFonts(
                {blockTrueTypeFont("First Face"), blockTrueTypeFont("Second Face")})),
            kDwfImportOk);
  // Fonts are kept by the name the page uses, so two files for that one name leave a single entry,
  // and the later replaces the earlier.
  ASSERT_EQ(importer.embeddedFonts().size(), 1u);
  EXPECT_EQ(importer.embeddedFonts().begin()->second.typeface, "Second Face");
  EXPECT_EQ(styleFontOf(db).second, importer.embeddedFonts().begin()->second.path);
}

TEST_F(DwfImportModuleTest, APackageWithoutFontsNamesTheFontAsItsPageDoes) {
  ASSERT_EQ(importBytes(packageWithEmbeddedFonts({})), kDwfImportOk);
  // With no embedded font the style carries the typeface name and no file, the same result as for
  // a font that was refused, but here nothing is counted as not loaded.
  EXPECT_EQ(styleFontOf(db), (std::pair<std::string, std::string>{"Kestrix Block", ""}));
  EXPECT_EQ(importer.fontsNotLoaded(), 0);
}

namespace {

// Host services whose progress meter writes down what it is asked.
class MeteredHost : public OdDbHostAppServices {
 public:
  // Steps are only counted, while the other calls are written down in order. The list thus stays
  // short enough to compare whole, and an unexpected stop would show in it.
  struct Meter : OdDbHostAppProgressMeter {
    std::vector<std::string> calls;
    int steps = 0;
    void start(const OdString& text) override { calls.push_back("start '" + text.toUtf8() + "'"); }
    void stop() override { calls.push_back("stop"); }
    void advance() override { ++steps; }
    void setLimit(int max) override { calls.push_back("limit " + std::to_string(max)); }
  };
  // The meter is a member of the host, so handing it back only counts and must not delete it. Its
  // counts run on from import to import, so a test needs a new host for each one.
  OdDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override { ++released; }
  Meter meter;
  int released = 0;
};

}  // namespace

// The meter gets the limit 100, starts with an empty text, takes its 100 steps over the build
// pass of a stream or over the sheets of a package (those a sheet number leaves out included),
// and is handed back without being stopped.
TEST_F(DwfImportModuleTest, TheImportMovesTheHostsMeterToItsLimit) {
  std::string w2d = W2dFixture().raw("L 0,0 100,0 ").text();
  for (int i = 0; i < 300; ++i)
    w2d += "L 0," + std::to_string(i) + " 100," + std::to_string(i) + " ";
  // The text so far already has its opening, and the first 12 characters, the length of "(W2D
  // V06.00)", are cut so that wrapping it again does not repeat that opening. The result has 301
  // lines, well over the 100 steps expected.
  w2d = W2dFixture().raw(w2d.substr(12)).end().text();
  const struct {
    const char* name;
    std::vector<std::uint8_t> input;
    int layoutNumber;
  } cases[] = {
      {"a stream", std::vector<std::uint8_t>(w2d.begin(), w2d.end()), -1},
      {"a package of two sheets", manySheetsPackage(2), -1},
      {"one sheet of two", manySheetsPackage(2), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the database and the importer, the host is destroyed after both, so its
    // meter outlives everything that could still call it.
    OdStaticRxObject<MeteredHost> host;
    OdDbDatabasePtr metered = host.newDatabase(true, 1);
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = metered;
    fresh.settings().StreamBytes = c.input;
    // Sheets are numbered from 0, so 1 takes the second of the two, while -1 takes them all.
    fresh.settings().LayoutNumber = c.layoutNumber;
    ASSERT_EQ(fresh.import(), kDwfImportOk) << fresh.failure();
    EXPECT_EQ(host.meter.calls, (std::vector<std::string>{"limit 100", "start ''"}));
    // The total is the same for 301 lines, for two sheets and for one sheet of two: it follows the
    // limit, not the amount of input.
    EXPECT_EQ(host.meter.steps, 100);
    EXPECT_EQ(host.released, 1);
  }
}
