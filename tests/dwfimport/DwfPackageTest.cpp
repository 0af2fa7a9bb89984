// DWF 6 packages: the sheet walk (one layout per ePlot sheet, the sheet chosen by number), and
// the package as hostile input (refused names, zip bombs, damaged entries, passwords).
#include <gtest/gtest.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include "DwfImportTestSupport.h"
#include "ManySheetsFixture.h"
#include "W2dFixture.h"
#include "ZipFixture.h"
#include "db/entities/images/OdDbEmbeddedPicture.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "dwfimport/DwfImportCommand.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/DwfPackage.h"
#include "platform/kernel/OdMemoryBudget.h"

using namespace TD_DWF_IMPORT;

namespace {

std::string manifestOf(const std::vector<std::pair<std::string, std::string>>& sheets) {
  std::string xml = "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\" version=\"6.0\"><dwf:Sections>";
  for (const auto& [folder, title] : sheets)
    xml += "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"" + folder + "\" title=\"" + title +
           "\"><dwf:Toc><dwf:Resource role=\"2d streaming graphics\" mime=\"application/x-w2d\" "
           "href=\"" +
           folder + "\\page.w2d\"/><dwf:Resource role=\"descriptor\" mime=\"text/xml\" href=\"" +
           folder + "\\descriptor.xml\"/></dwf:Toc></dwf:Section>";
  return xml + "</dwf:Sections></dwf:Manifest>";
}

std::string descriptorOf(const std::string& layoutName) {
  return "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"420\" "
         "height=\"297\" "
         "color=\"10 20 30\"/><ePlot:Properties><ePlot:Property name=\"Layout Name\" value=\"" +
         layoutName + "\" category=\"AutoCAD Drawing\"/></ePlot:Properties></ePlot:Page>";
}

std::string pageWith(int lines) {
  W2dFixture w;
  for (int i = 0; i < lines; ++i) w.op(kW2dLine16).point({0, i}, false).point({100, i}, false);
  return w.end().text();
}

// Two sheets: "Model" (filled into model space) and "Plan" (a new paper layout).
ZipFixture twoSheets() {
  ZipFixture zip;
  zip.add("manifest.xml", manifestOf({{"s1", "Drawing-Model"}, {"s2", "Drawing-Plan"}}), true);
  zip.add("s1\\descriptor.xml", descriptorOf("Model")).add("s1\\page.w2d", pageWith(2), true);
  zip.add("s2\\descriptor.xml", descriptorOf("Plan")).add("s2\\page.w2d", pageWith(3), true);
  return zip;
}

class DwfPackageImportTest : public DwfImportTest {
 protected:
  int import(const ZipFixture& zip) { return importBytes(zip.bytes()); }
  // The reason a fresh importer gives for a package it must refuse; empty when it imports.
  std::string failureOf(const ZipFixture& zip) {
    OdStaticRxObject<DwfImporter> fresh;
    fresh.settings().Database = db;
    fresh.settings().StreamBytes = zip.bytes();
    return fresh.import() == kDwfImportFailed ? fresh.failure() : std::string();
  }
};

TEST_F(DwfPackageImportTest, EachEPlotSheetFillsItsLayoutAndTheLastIsCurrent) {
  ASSERT_EQ(import(twoSheets()), kDwfImportOk) << importer.failure();
  EXPECT_EQ(importer.layoutNames(), (std::vector<std::string>{"Model", "Plan"}));
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()).size(), 2u);
  EXPECT_EQ(entityClasses(blockOfLayout("Plan")), std::vector<std::string>(3, "AcDbLine"));
  // Made current, the sheet's layout got its overall viewport first, on layer "0".
  {
    OdDbObjectPtr block = blockOfLayout("Plan").openObject();
    OdDbEntityPtr first = OdDbBlockTableRecord::cast(block.get())->newIterator()->entity();
    ASSERT_TRUE(first->isA()->name() == OdString(u"AcDbViewport"));
    EXPECT_EQ(first->layerId(), db->idOfLayerZero());
  }
  EXPECT_EQ(OdDbLayoutManager::currentLayoutName(db, true), OdString(u"Plan"));
  EXPECT_EQ(importer.settings().Background, 0x1E140A);  // 10 20 30, red in the low byte
}

// Each sheet's layout takes the sheet's paper: the closest media (here the sheet's own A3,
// landscape), millimetres, limits over the paper.
TEST_F(DwfPackageImportTest, EachSheetsLayoutTakesTheSheetsPaper) {
  const auto paperOf = [&](const char* name) {
    OdDbObjectPtr object =
        OdDbLayoutManager::findLayoutNamed(db, OdString::fromUtf8(name)).openObject();
    return OdDbLayoutPtr(OdDbLayout::cast(object.get()));
  };
  ASSERT_EQ(import(twoSheets()), kDwfImportOk) << importer.failure();
  for (const char* name : {"Model", "Plan"}) {
    const OdDbLayoutPtr layout = paperOf(name);
    double width = 0.0, height = 0.0;
    layout->paperSizeValues(width, height);
    EXPECT_DOUBLE_EQ(width, 420.0) << name;
    EXPECT_DOUBLE_EQ(height, 297.0) << name;
    EXPECT_EQ(layout->plotRotation(), 0) << name;
    EXPECT_EQ(layout->plotPaperUnits(), 1) << name;
    EXPECT_TRUE(layout->getLimMax().isEqualTo(OdGePoint2d(420.0, 297.0))) << name;
  }
  EXPECT_EQ(db->getMEASUREMENT(), 1);

  // A portrait A4 sheet takes the portrait media.
  ZipFixture zip;
  zip.add("manifest.xml", manifestOf({{"s1", "Drawing-Portrait"}}), true);
  std::string descriptor = descriptorOf("Portrait");
  const std::string landscape = "width=\"420\" height=\"297\"";
  descriptor.replace(descriptor.find(landscape), landscape.size(), "width=\"210\" height=\"297\"");
  zip.add("s1\\descriptor.xml", descriptor).add("s1\\page.w2d", pageWith(1), true);
  OdStaticRxObject<DwfImporter> fresh;
  fresh.settings().Database = db;
  fresh.settings().StreamBytes = zip.bytes();
  ASSERT_EQ(fresh.import(), kDwfImportOk) << fresh.failure();
  double width = 0.0, height = 0.0;
  paperOf("Portrait")->paperSizeValues(width, height);
  EXPECT_DOUBLE_EQ(width, 210.0);
  EXPECT_DOUBLE_EQ(height, 297.0);
  EXPECT_TRUE(paperOf("Portrait")->getLimMax().isEqualTo(OdGePoint2d(210.0, 297.0)));
}

// A raster overlay is written into the image folder and placed first in the sheet's block: its
// pixel size the extents' size, lying along its transform's frame (the translation in the last
// numbers). Without an image folder it is counted and left out.
TEST_F(DwfPackageImportTest, RasterOverlaysArePlacedAlongTheirTransform) {
  const std::string png = "\x89PNG\r\n\x1a\n fake";
  ZipFixture zip;
  std::string manifest = manifestOf({{"s1", "Sheet"}});
  manifest.insert(manifest.find("</dwf:Toc>"),
                  "<dwf:Resource role=\"raster overlay\" mime=\"image/png\" href=\"s1\\pics\\scan.png\"/>");
  std::string descriptor = descriptorOf("Plan");
  descriptor.insert(descriptor.find("</ePlot:Page>"),
                    "<ePlot:Resources><ePlot:ImageResource role=\"raster overlay\" mime=\"image/png\" "
                    "href=\"s1\\pics\\scan.png\" extents=\"10 20 110 70\" "
                    "transform=\"0 2 0 0 -2 0 0 0 0 0 1 0 5 6 0 1\"/></ePlot:Resources>");
  zip.add("manifest.xml", manifest).add("s1\\descriptor.xml", descriptor);
  zip.add("s1\\page.w2d", pageWith(1)).add("s1\\pics\\scan.png", png);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrix-dwf-test-overlay";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  importer.settings().ImageFolder = folder.string();
  ASSERT_EQ(import(zip), kDwfImportOk) << importer.failure();
  EXPECT_EQ(entityClasses(blockOfLayout("Plan")),
            (std::vector<std::string>{"AcDbEmbeddedPicture", "AcDbLine"}));
  OdSmartPtr<OdDbEmbeddedPicture> picture =
      OdDbEmbeddedPicture::cast(sheetEntities(blockOfLayout("Plan")).front().get());
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(std::filesystem::file_size(picture->path().toUtf8()), png.size());
  EXPECT_EQ(picture->imageImpl()->m_columns, 100u);
  EXPECT_EQ(picture->imageImpl()->m_rows, 50u);
  EXPECT_TRUE(picture->imageImpl()->m_origin.isEqualTo(OdGePoint3d(5, 6, 0)));
  // Per pixel: the x axis (0, 2) along the 100 columns, the y axis (-2, 0) along the 50 rows.
  EXPECT_TRUE(picture->imageImpl()->m_u.isEqualTo(OdGeVector3d(0, 2, 0)));
  EXPECT_TRUE(picture->imageImpl()->m_v.isEqualTo(OdGeVector3d(-2, 0, 0)));
  EXPECT_EQ(importer.imagesNotDrawn(), 0);
  std::filesystem::remove_all(folder);

  importer.settings().ImageFolder.clear();
  ASSERT_EQ(import(zip), kDwfImportOk);
  EXPECT_EQ(importer.imagesNotDrawn(), 1);
}

TEST_F(DwfPackageImportTest, LayoutNumberTakesOneSheet) {
  importer.settings().LayoutNumber = 1;
  ASSERT_EQ(import(twoSheets()), kDwfImportOk);
  EXPECT_EQ(importer.layoutNames(), (std::vector<std::string>{"Plan"}));
  EXPECT_TRUE(entityClasses(db->idOfModelSpaceBlock()).empty());
  importer.settings().LayoutNumber = 5;
  EXPECT_EQ(import(twoSheets()), kDwfImportFailed);
}

TEST_F(DwfPackageImportTest, ABrokenPageFailsItsSheetAndTheOthersImport) {
  ZipFixture zip;
  zip.add("manifest.xml", manifestOf({{"s1", "Broken"}, {"s2", "Fine"}}));
  zip.add("s1\\descriptor.xml", descriptorOf("A"))
      .add("s1\\page.w2d", std::string("(W2D V06.00)") + std::string(500, '('));
  zip.add("s2\\descriptor.xml", descriptorOf("B")).add("s2\\page.w2d", pageWith(1));
  ASSERT_EQ(import(zip), kDwfImportOk);
  ASSERT_EQ(importer.sheetErrors().size(), 1u);
  EXPECT_NE(importer.sheetErrors()[0].find("Broken: W2D stream: opcodes nested too deep"),
            std::string::npos)
      << importer.sheetErrors()[0];
  // The fault is the import's first: the drawing it gives is a recovered one.
  EXPECT_EQ(importer.firstFault(), importer.sheetErrors()[0]);
  EXPECT_EQ(entityClasses(blockOfLayout("B")).size(), 1u);
  // A sound package starts without one.
  ASSERT_EQ(import(twoSheets()), kDwfImportOk);
  EXPECT_EQ(importer.firstFault(), "");
}

// A package that draws nothing because its only page was refused fails with that page's
// reason, as a W2D stream broken in the same way does; beside a page that imports, the refused
// one is counted and the package converts.
TEST_F(DwfPackageImportTest, APackageWhoseOnlyPageIsRefusedFailsWithThePagesReason) {
  const std::string broken = "(W2D V06.00)\xEE";
  // Half a mebibyte of blanks, deflated more than 500 times: small, and still a zip bomb.
  const std::string bomb = "(W2D V06.00)" + std::string(512u << 10, ' ');
  std::string streaming = manifestOf({{"s1", "Only"}});
  streaming.replace(streaming.find("application/x-w2d"), 17, "application/x-w2d-s");
  const struct {
    const char* name;
    ZipFixture zip;
    const char* reason;
  } cases[] = {
      {"stopped at a fault",
       ZipFixture()
           .add("manifest.xml", manifestOf({{"s1", "Only"}}))
           .add("s1\\descriptor.xml", descriptorOf("A"))
           .add("s1\\page.w2d", broken),
       "Only: W2D stream: unknown opcode 0xee at offset 12"},
      {"a zip bomb",
       ZipFixture()
           .add("manifest.xml", manifestOf({{"s1", "Only"}}))
           .add("s1\\descriptor.xml", descriptorOf("A"))
           .add("s1\\page.w2d", bomb, true),
       "Only: the entry s1\\page.w2d inflates too far (a zip bomb)"},
      {"a streaming page",
       ZipFixture()
           .add("manifest.xml", streaming)
           .add("s1\\descriptor.xml", descriptorOf("A"))
           .add("s1\\page.w2d", pageWith(1)),
       "Only: streaming W2D pages are not read"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.zip), c.reason) << c.name;
  }

  // One sheet of a good page and a refused overlay page: the sheet draws the good one.
  std::string twoPages = manifestOf({{"s1", "Both"}});
  twoPages.insert(twoPages.find("</dwf:Toc>"),
                  "<dwf:Resource role=\"2d vector overlay\" mime=\"application/x-w2d\" "
                  "href=\"s1\\overlay.w2d\"/>");
  ZipFixture zip;
  zip.add("manifest.xml", twoPages).add("s1\\descriptor.xml", descriptorOf("A"));
  zip.add("s1\\page.w2d", pageWith(2)).add("s1\\overlay.w2d", broken);
  ASSERT_EQ(import(zip), kDwfImportOk) << importer.failure();
  EXPECT_EQ(importer.sheetErrors(),
            std::vector<std::string>{"Both: W2D stream: unknown opcode 0xee at offset 12"});
  EXPECT_EQ(entityClasses(blockOfLayout("A")).size(), 2u);
}

// Every entry above the floor is judged by its ratio, however small; at or below the floor
// it is read whatever its ratio.
TEST(DwfPackageLimitsTest, TheRatioJudgesEveryEntryAboveTheFloor) {
  DwfPackageLimits limits;
  limits.maxRatio = 20;
  limits.ratioFloor = 4096;
  const ZipFixture zip = ZipFixture()
                             .add("manifest.xml", manifestOf({}))
                             .add("floor", std::string(4096, 'a'), true)
                             .add("above", std::string(4097, 'a'), true)
                             .add("plain", std::string(8192, 'a'), false);
  const std::vector<std::uint8_t> bytes = zip.bytes();
  DwfPackage package(bytes, "", limits);
  EXPECT_EQ(package.extract("floor").size(), 4096u);
  EXPECT_EQ(package.extract("plain").size(), 8192u);
  EXPECT_THROW(package.extract("above"), DwfPackageError);
}

// Ten thousand sheets: each its own layout of its own name, with its own block and line.
TEST_F(DwfPackageImportTest, TenThousandSheetsEachBecomeALayout) {
  constexpr int kSheets = 10000;
  ASSERT_EQ(importBytes(manySheetsPackage(kSheets)), kDwfImportOk) << importer.failure();
  ASSERT_EQ(importer.layoutNames().size(), std::size_t(kSheets));
  EXPECT_EQ(
      std::set<std::string>(importer.layoutNames().begin(), importer.layoutNames().end()).size(),
      std::size_t(kSheets));
  EXPECT_TRUE(importer.sheetErrors().empty());
  EXPECT_EQ(OdDbLayoutManager::currentLayoutName(db, true), OdString(u"Sheet10000"));
  // Every layout's block is found by its name in the block table: the table's name index
  // stayed true while each sheet's layout took the paper space in turn.
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  const OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  std::set<OdDbObjectId> blocks;
  for (int i = 1; i <= kSheets; i += 7) {
    const std::string name = "Sheet" + std::to_string(i);
    SCOPED_TRACE(name);
    const OdDbObjectId block = blockOfLayout(name.c_str());
    ASSERT_FALSE(block.isNull());
    EXPECT_TRUE(blocks.insert(block).second);
    EXPECT_EQ(table->findIdByName(odDbRecordNameOf(block)), block);
    EXPECT_EQ(entityClasses(block), std::vector<std::string>{"AcDbLine"});
  }
}

// A package of some kilobytes whose page inflates to hundreds of thousands of lines: under a
// budget too small for their entities the import fails alone with the budget's message (and
// gives back what it held); under one large enough it imports them all and hands over what they
// hold, for the caller to keep as long as it keeps the drawing.
TEST_F(DwfPackageImportTest, ManyLinesFailAloneUnderASmallMemoryBudget) {
  constexpr int kLines = 300000;
  // Lines scattered enough that the page deflates within the package's ratio.
  W2dFixture w;
  std::uint32_t seed = 1;
  const auto next = [&seed] {
    return std::int32_t((seed = seed * 1103515245u + 12345u) >> 16 & 0x3FFF);
  };
  for (int i = 0; i < kLines; ++i) {
    const W2dPoint from{next(), next()};
    w.op(kW2dLine16).point(from, false).point({from.x + next() % 64, from.y + next() % 64}, false);
  }
  ZipFixture zip;
  zip.add("manifest.xml", manifestOf({{"s1", "Drawing-Plan"}}), true);
  zip.add("s1\\descriptor.xml", descriptorOf("Plan")).add("s1\\page.w2d", w.end().text(), true);
  const std::vector<std::uint8_t> package = zip.bytes();
  ASSERT_LT(package.size(), 2u << 20);

  const auto small = std::make_shared<OdMemoryBudget>(32u << 20);
  {
    const OdMemoryBudgetScope scope(small);
    EXPECT_EQ(importBytes(package), kDwfImportFailed);
    EXPECT_EQ(importer.failure(), odMemoryBudgetMessage(32u << 20));
  }
  // Another importer, into another database: the first one's layout names stay with it.
  db = newDatabase(true, 1);
  OdStaticRxObject<DwfImporter> second;
  second.settings().Database = db;
  second.settings().StreamBytes = package;
  const auto large = std::make_shared<OdMemoryBudget>(1u << 30);
  OdMemoryClaim held;
  {
    const OdMemoryBudgetScope scope(large);
    ASSERT_EQ(second.import(), kDwfImportOk) << second.failure();
    held = second.takeMemory();
  }
  // What the failed import made goes with its database, and with it what that held.
  importer.takeMemory().release();
  EXPECT_EQ(small->taken(), 0u);
  const OdDbObjectId plan = blockOfLayout("Plan");
  ASSERT_FALSE(plan.isNull());
  EXPECT_EQ(entityClasses(plan).size(), std::size_t{kLines});
  // Some hundreds of bytes a line, all of the budget taken: the page and its XML went.
  EXPECT_GT(held.held(), std::uint64_t{kLines} * 200);
  EXPECT_EQ(large->taken(), held.held());
  held.release();
  EXPECT_EQ(large->taken(), 0u);
}

TEST_F(DwfPackageImportTest, HostilePackagesFailWithTheirReason) {
  const struct {
    const char* name;
    ZipFixture zip;
    const char* reason;
  } cases[] = {
      {"climbing name",
       ZipFixture().add("manifest.xml", manifestOf({})).add("a\\..\\..\\evil", "x"),
       "refused entry name"},
      {"absolute name", ZipFixture().add("manifest.xml", manifestOf({})).add("/etc/passwd", "x"),
       "refused entry name"},
      {"drive letter", ZipFixture().add("manifest.xml", manifestOf({})).add("C:\\evil", "x"),
       "refused entry name"},
      {"no manifest", ZipFixture().add("other.xml", "<a/>"), "no manifest"},
      {"entity declarations",
       ZipFixture().add("manifest.xml", "<!DOCTYPE a [<!ENTITY x 'y'>]><a>&x;</a>"),
       "document type"},
      {"not XML", ZipFixture().add("manifest.xml", "<a><b></a>"), "not well-formed"},
      {"not a zip", ZipFixture("(DWF V06.00)garbage"), "no manifest"},
      {"size stated falsely", ZipFixture().add({"manifest.xml", manifestOf({}), true, 10}),
       "damaged"},
      {"zip bomb", ZipFixture().add({"manifest.xml", std::string(3u << 20, ' '), true}),
       "zip bomb"},
  };
  for (const auto& c : cases) {
    const std::string failure = failureOf(c.zip);
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
  }
}

// Answers the prompts of "dwfIn" from a script; "^C" cancels, "" takes the default.
class ScriptedUserIO : public DwfImportUserIO {
 public:
  explicit ScriptedUserIO(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  std::string getFilePath(const std::string& prompt, const std::string&, const std::string&,
                          const std::string&) override {
    return next(prompt);
  }
  std::string getString(const std::string& prompt) override { return next(prompt); }
  double getReal(const std::string& prompt, double d) override {
    const std::string a = next(prompt);
    return a.empty() ? d : std::stod(a);
  }
  int getKeyword(const std::string& prompt, const std::string& keywords, int d) override {
    const std::string a = next(prompt);
    if (a.empty()) return d;
    return keywords.rfind(a, 0) == 0 ? 0 : 1;
  }
  std::variant<int, std::string> getInteger(const std::string& prompt, const std::string& keywords,
                                            int d) override {
    const std::string a = next(prompt);
    if (a == keywords) return a;
    return a.empty() ? d : std::stoi(a);
  }
  void putMessage(const std::string& m) override { messages.push_back(m); }
  std::vector<std::string> prompts, messages;

 private:
  std::string next(const std::string& prompt) {
    prompts.push_back(prompt);
    std::string a = answers_.front();
    answers_.pop_front();
    if (a == "^C") throw DwfImportCancel();
    return a;
  }
  std::deque<std::string> answers_;
};

TEST_F(DwfPackageImportTest, ImportCommandAsksForEverySetting) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "kestrix-dwfin-test.dwf";
  {
    const std::vector<std::uint8_t> bytes = twoSheets().bytes();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  DwfImportCommand command;
  EXPECT_STREQ(command.groupName(), "IMPORTS");
  EXPECT_STREQ(command.globalName(), "dwfIn");
  // The sheet answered by number: the second alone.
  ScriptedUserIO io({file.string(), "", "420", "", "No", "1", ""});
  EXPECT_EQ(command.execute(io, db), std::optional<int>(kDwfImportOk));
  EXPECT_EQ(io.prompts.back(), "Import 3d DWF (HSF) model? [Yes/No] <No>:");
  EXPECT_EQ(io.messages, std::vector<std::string>{"Background = 1e140a"});
  EXPECT_FALSE(blockOfLayout("Plan").isNull());
  EXPECT_TRUE(entityClasses(db->idOfModelSpaceBlock()).empty());
  // "All" takes every sheet.
  ScriptedUserIO all({file.string(), "", "", "", "", "All", ""});
  EXPECT_EQ(command.execute(all, db), std::optional<int>(kDwfImportOk));
  EXPECT_EQ(entityClasses(db->idOfModelSpaceBlock()).size(), 2u);
  // A cancel at the file prompt ends quietly; at a later prompt it leaves the command.
  ScriptedUserIO cancelFirst({"^C"});
  EXPECT_EQ(command.execute(cancelFirst, db), std::nullopt);
  ScriptedUserIO cancelLater({file.string(), "", "^C"});
  EXPECT_THROW(command.execute(cancelLater, db), DwfImportCancel);
  std::filesystem::remove(file);
}

TEST(DwfPackageNameTest, EntryNamesReadWithBackslashAsSlash) {
  EXPECT_EQ(DwfPackage::normalizedEntryName("a\\b.w2d"), "a/b.w2d");
  EXPECT_EQ(DwfPackage::normalizedEntryName("a..b/c"), "a..b/c");
  EXPECT_EQ(DwfPackage::normalizedEntryName("a/../b"), "");
  EXPECT_EQ(DwfPackage::normalizedEntryName(".."), "");
  EXPECT_EQ(DwfPackage::normalizedEntryName("\\x"), "");
  EXPECT_EQ(DwfPackage::normalizedEntryName("d:x"), "");
}

}  // namespace
