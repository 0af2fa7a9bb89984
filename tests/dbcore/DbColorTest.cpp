// The database colour: index rules, names and their dictionary key, the DWG and DXF forms by
// version, and the repair of bad indices read from files (warning on a normal read, audit line
// on a recover).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DbCoreTestSupport.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
class AuditController : public OdDbFilerController {
 public:
  explicit AuditController(OdDbAuditInfo* audit) : m_audit(audit) {}
  OdDbAuditInfo* auditInfo() const override { return m_audit; }

 private:
  OdDbAuditInfo* m_audit;
};

// The colour cases that need a database with host services.
class DbColorInDatabaseTest : public DbCoreTest {};

OdResult errorOf(auto&& call) {
  try {
    call();
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}
}  // namespace

TEST(DbColorTest, NewColourIsByLayer) {
  OdCmColor color;
  EXPECT_EQ(color.color(), 0xC0000000u);
  EXPECT_EQ(color.colorIndex(), 256);
  EXPECT_EQ(utf8(color.descriptionText()), "BYLAYER");
  EXPECT_TRUE(color.colorName().isEmpty());
}

TEST(DbColorTest, ColourIndexRules) {
  struct Case {
    OdInt16 index;
    OdResult error;
    OdUInt8 method;
    const char* description;
  };
  const Case cases[] = {
      {0, eOk, 0xC1, "BYBLOCK"},   {256, eOk, 0xC0, "BYLAYER"}, {257, eOk, 0xC8, "None"},
      {1, eOk, 0xC3, "red"},       {7, eOk, 0xC3, "white"},     {42, eOk, 0xC3, "42"},
      {258, eInvalidInput, 0xC2, "10,20,30"}, {-1, eInvalidInput, 0xC2, "10,20,30"},
  };
  for (const Case& c : cases) {
    OdCmColor color;
    color.assignRgb(10, 20, 30);
    EXPECT_EQ(errorOf([&] { color.setColorIndex(c.index); }), c.error) << c.index;
    EXPECT_EQ(color.colorMethodByte(), c.method) << c.index;
    EXPECT_EQ(utf8(color.descriptionText()), c.description) << c.index;
  }
}

TEST(DbColorTest, RawIndexWordsAndMethods) {
  OdCmColor color;
  color.setColor(0xC3000007);
  EXPECT_TRUE(color.isForeground());
  EXPECT_EQ(color.red(), 255);
  color.setColor(0xC3000000);
  EXPECT_TRUE(color.isByBlockMethod());
  color.setColorMethod(0xC5);
  EXPECT_EQ(color.color(), 0xC3000007u);

  // Bad methods are refused and leave the colour as it was; byte setters need a true colour.
  EXPECT_EQ(errorOf([&] { color.setColorMethod(0xC6); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { color.setColor(0xC6000000); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { color.setRed(1); }), eNotApplicable);
  EXPECT_EQ(color.color(), 0xC3000007u);

  color.assignRgb(1, 2, 3);
  color.setGreen(200);
  EXPECT_EQ(color.color(), 0xC201C803u);
  EXPECT_FALSE(color.isByMethodC7());
}

TEST(DbColorTest, NamesAndTheirKey) {
  OdCmColor color;
  EXPECT_FALSE(color.setNames(OdString(), u"Book"));
  EXPECT_TRUE(color.bookName().isEmpty());
  EXPECT_TRUE(color.namesKey().isEmpty());

  EXPECT_TRUE(color.setNames(u"Sky"));
  EXPECT_EQ(utf8(color.namesKey()), "UNNAMED$Sky");
  EXPECT_EQ(utf8(color.descriptionText()), "Sky");

  OdCmColor read;
  EXPECT_TRUE(read.setNamesFromKey(u"UNNAMED$Sky"));
  EXPECT_EQ(utf8(read.colorName()), "Sky");
  EXPECT_TRUE(read.bookName().isEmpty());
  EXPECT_TRUE(read.setNamesFromKey(u"PANTONE$Red 032 C$x"));
  EXPECT_EQ(utf8(read.bookName()), "PANTONE");
  EXPECT_EQ(utf8(read.colorName()), "Red 032 C$x");
  // Case matters for the placeholder book, and a key without "$" changes nothing.
  EXPECT_TRUE(read.setNamesFromKey(u"unnamed$A"));
  EXPECT_EQ(utf8(read.bookName()), "unnamed");
  EXPECT_FALSE(read.setNamesFromKey(u"NoDollar"));
  EXPECT_EQ(utf8(read.colorName()), "A");
}

TEST(DbColorTest, DxfTrueColourByVersion) {
  OdCmColor color;
  color.assignRgb(255, 0, 0);
  for (int version : {int(OdDb::vAC15), int(OdDb::vAC18)}) {
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version);
    color.writeDxfColor(filer.get());
    const std::vector<int> expected =
        version == OdDb::vAC15 ? std::vector<int>{62} : std::vector<int>{62, 420};
    EXPECT_EQ(filer->codes(), expected) << version;
    EXPECT_EQ(std::get<OdInt64>(filer->groups()[0].value), 1) << version;  // nearest palette index
    if (version == OdDb::vAC18) {
      EXPECT_EQ(std::get<OdInt64>(filer->groups()[1].value), 0xFF0000);
    }
  }
}

TEST(DbColorTest, DxfBookColourRoundTripWithOffset) {
  OdCmColor color;
  color.assignRgb(12, 34, 56);
  color.setNames(u"Ocean", u"Book A");
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC18);
  color.writeDxfColor(filer.get(), 2);
  EXPECT_EQ(filer->codes(), (std::vector<int>{64, 422, 432}));
  filer->add(0, OdString(u"LINE"));
  filer->rewind();
  OdCmColor read;
  read.readDxfColor(filer.get(), 2);
  EXPECT_TRUE(read == color);
  EXPECT_EQ(filer->peekGroupCode(), 0);
}

TEST(DbColorTest, DxfTrueColourHighBitsAreMasked) {
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject();
  filer->add(62, OdInt64(5));
  filer->add(420, OdInt64(0x7F102030));
  filer->add(8, OdString(u"0"));
  OdCmColor color;
  color.setNames(u"Old");
  color.readDxfColor(filer.get());
  EXPECT_EQ(color.color(), 0xC2102030u);
  EXPECT_TRUE(color.colorName().isEmpty());  // no 430: the names are cleared
  EXPECT_EQ(filer->peekGroupCode(), 8);
}

TEST_F(DbColorInDatabaseTest, DxfBadIndexWarnsOnReadAndAuditsOnRecover) {
  OdDbDatabasePtr db = newBareDatabase();
  OdStaticRxObject<WarningLog> host;
  db->setAppServices(&host);
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC18, db.get());
  filer->add(62, OdInt64(300));

  OdCmColor color;
  color.setColorIndex(3);
  color.readDxfColor(filer.get());
  EXPECT_TRUE(color.isByLayer());
  EXPECT_EQ(host.warnings, std::vector<std::string>{"Color index 300"});

  AuditLog audit;
  AuditController controller(&audit);
  filer->setController(&controller);
  filer->rewind();
  color.setColorIndex(3);
  color.readDxfColor(filer.get());
  EXPECT_TRUE(color.isByLayer());
  EXPECT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(audit.lines, std::vector<std::string>{"|Color index 300|Not 1..255, ByBlock, or ByLayer|Set to ByLayer"});
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.errorsFixed(), 1);
}

TEST_F(DbColorInDatabaseTest, BadIndexWarningNamesTheObject) {
  OdDbDatabasePtr db = newBareDatabase();
  OdStaticRxObject<WarningLog> host;
  db->setAppServices(&host);
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  db->addObjectWithOwner(record.get());
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, db.get());
  for (OdInt16 index : {OdInt16(0), OdInt16(257)}) {
    odValidateColorIndex(index, filer.get(), record.get());
  }
  OdInt16 bad = -3;
  odValidateColorIndex(bad, filer.get(), record.get());
  EXPECT_EQ(bad, 256);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0], utf8(odDbGetObjectName(record.get())) + ": Color index -3");
}

TEST(DbColorTest, DwgRoundTripByVersion) {
  OdCmColor book;
  book.assignRgb(12, 34, 56);
  book.setNames(u"Ocean", u"Book A");
  OdCmColor aci;
  aci.setColorIndex(5);
  aci.setNames(u"Ignored");  // names of a non-true colour are not written

  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC18);
  book.writeDwgColor(filer.get());
  aci.writeDwgColor(filer.get());
  odTransparencyWriteDwg(filer.get(), 0x020000FFu);
  EXPECT_EQ(filer->log().size(), 5u + 3u + 1u);
  filer->rewind();
  OdCmColor readBook, readAci;
  readBook.readDwgColor(filer.get());
  readAci.readDwgColor(filer.get());
  EXPECT_TRUE(readBook == book);
  EXPECT_EQ(readAci.color(), 0xC3000005u);
  EXPECT_TRUE(readAci.colorName().isEmpty());
  EXPECT_EQ(odTransparencyReadDwg(filer.get()), 0x020000FFu);

  // AC1015 keeps only the index.
  OdDbMemoryDwgFilerPtr old = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC15);
  book.writeDwgColor(old.get());
  ASSERT_EQ(old->log().size(), 1u);
  old->rewind();
  OdCmColor readOld;
  readOld.readDwgColor(old.get());
  EXPECT_EQ(readOld.colorIndex(), book.colorIndex());
  EXPECT_TRUE(readOld.isByACI());
}

TEST(DbColorTest, AuditOfIndexColours) {
  OdDbAuditInfo check;
  OdCmColor color;
  color.setColorIndex(257);  // none: not an index colour, passes
  EXPECT_TRUE(odAuditColorNoObject(color, &check, nullptr));

  // A copy filer stores the word unvalidated, so a bad index word reaches the audit.
  OdDbMemoryDwgFilerPtr copy = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC18);
  copy->wrInt16(0);
  copy->wrInt32(0xC3000190);
  copy->wrUInt8(0);
  copy->rewind();
  color.readDwgColor(copy.get());
  EXPECT_EQ(color.colorIndex(), 400);
  EXPECT_FALSE(odAuditColorNoObject(color, &check, nullptr));
  EXPECT_EQ(color.colorIndex(), 400);  // found, not fixed
  AuditLog fix;
  fix.setFixErrors(true);
  EXPECT_FALSE(odAuditColorNoObject(color, &fix, nullptr));
  EXPECT_TRUE(color.isByLayer());
  EXPECT_EQ(fix.errorsFixed(), 1);

  OdCmColor index;
  index.setColorIndex(12);
  EXPECT_TRUE(odAuditColor(index, &fix, nullptr));
  EXPECT_EQ(fix.numErrors(), 1);

  OdInt16 bad = 257;
  AuditLog report;
  OdStaticRxObject<WarningLog> host;
  EXPECT_FALSE(odAuditColorIndex(bad, &report, &host));
  EXPECT_EQ(bad, 257);  // not fixing
  EXPECT_EQ(report.lines.size(), 1u);
  EXPECT_FALSE(odAuditColorIndex(bad, &fix, nullptr));
  EXPECT_EQ(bad, 256);
  EXPECT_EQ(fix.errorsFixed(), 2);
}
