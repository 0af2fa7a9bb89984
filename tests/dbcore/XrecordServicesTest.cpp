// Xrecord services: the DXF filer over an xrecord's data (its read, push-back and append
// protocol, kind checks and id lookups) and the xrecord's audit of its merge style and codes.
#include <bit>
#include <limits>
#include "db/core/header/OdDbStoredReal.h"
#include "db/core/xdata/OdDbXrecDxfFiler.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

namespace {

class XrecordServicesTest : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    db = newBareDatabase();
    xrecord = OdDbXrecord::createObject();
    db->addObjectWithOwner(xrecord.get());
  }
  void TearDown() override {
    xrecord.release();
    db.release();
    DbCoreTest::TearDown();
  }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (OdResBufPtr item = xrecord->rbChain(); !item.isNull(); item = item->next())
      out.push_back(item->restype());
    return out;
  }
  OdDbDatabasePtr db;
  OdDbXrecordPtr xrecord;
};

TEST_F(XrecordServicesTest, FilerAppendsThenReadsBackWithPushBack) {
  OdStaticRxObject<OdDbXrecDxfFiler> empty(xrecord.get(), db.get());
  EXPECT_TRUE(empty.atEOF());
  EXPECT_EQ(empty.filerType(), OdDb::kCopyFiler);
  int maintenance = 0;
  EXPECT_EQ(empty.dwgVersion(&maintenance), OdDb::vAC32);
  EXPECT_EQ(maintenance, 4);

  OdResBufPtr existing = OdResBuf::newRb(1, OdString(u"kept"));
  xrecord->setFromRbChain(existing.get());
  OdStaticRxObject<OdDbXrecDxfFiler> writer(xrecord.get(), db.get());
  writer.wrPoint2d(10, OdGePoint2d(1, 2));
  writer.wrDouble(50, 0.75);  // an angle code, read back as a real
  writer.wrInt16(70, OdInt16(0xFFFE));
  writer.wrObjectId(330, xrecord->selfId());
  EXPECT_EQ(codes(), (std::vector<int>{1, 10, 50, 70, 330}));
  EXPECT_EQ(codeOf([&] { writer.wrString(40, u"text under a real code"); }), eInvalidResBuf);

  OdStaticRxObject<OdDbXrecDxfFiler> reader(xrecord.get(), db.get());
  EXPECT_EQ(reader.nextItem(), 1);
  EXPECT_EQ(reader.rdString(), OdString(u"kept"));
  EXPECT_EQ(reader.nextItem(), 10);
  EXPECT_EQ(reader.rdPoint3d(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(codeOf([&] { reader.rdObjectId(); }), eInvalidResBuf);
  EXPECT_EQ(reader.nextItem(), 50);
  EXPECT_EQ(reader.rdDouble(), 0.75);
  EXPECT_EQ(reader.nextItem(), 70);
  EXPECT_EQ(OdUInt16(reader.rdInt16()), 0xFFFE);
  EXPECT_EQ(reader.nextItem(), 330);
  EXPECT_TRUE(reader.atEOF());
  reader.pushBackItem();
  EXPECT_FALSE(reader.atEOF());
  EXPECT_EQ(codeOf([&] { reader.pushBackItem(); }), eNotApplicable);
  EXPECT_EQ(reader.nextItem(), 330);
  EXPECT_EQ(reader.rdObjectId(), xrecord->selfId());
  EXPECT_TRUE(reader.atEOF());
  EXPECT_EQ(reader.nextItem(), -1);
  EXPECT_EQ(codeOf([&] { reader.atSubclassData(u"AcDbXrecord"); }), eNotApplicable);

  // A handle is looked up in the database; without one there is nothing to look in.
  OdResBufPtr handle = OdResBuf::newRb(330, OdDbHandle(xrecord->selfId().handle()));
  xrecord->setFromRbChain(handle.get());
  OdStaticRxObject<OdDbXrecDxfFiler> withDb(xrecord.get(), db.get());
  OdStaticRxObject<OdDbXrecDxfFiler> withoutDb(xrecord.get(), nullptr);
  withDb.nextItem();
  withoutDb.nextItem();
  EXPECT_EQ(withDb.rdObjectId(), xrecord->selfId());
  EXPECT_EQ(codeOf([&] { withoutDb.rdObjectId(); }), eNoDatabase);
}

TEST_F(XrecordServicesTest, AuditRepairsTheMergeStyleAndDropsDataWithBadCodes) {
  struct Case {
    const char* what;
    OdInt16 mergeStyle;
    int code;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           Case{"sound", 5, 1000, {}},
           Case{"merge style", 9, 1000,
                {"|Duplicate record cloning (merge) flag (9)|Not 0..5|Set to 1"}},
           Case{"code of no form", 1, 1009, {"|XRecord contains invalid groupcode|Invalid|Removed"}},
           Case{"code past the range", 1, 5001,
                {"|XRecord contains invalid groupcode|Invalid|Removed"}},
       }) {
    SCOPED_TRACE(c.what);
    OdResBufPtr data = OdResBuf::newRb(c.code, OdString(u"x"));
    xrecord->setFromRbChain(data.get());
    xrecord->setMergeStyle(c.mergeStyle);
    AuditLog log;
    log.setFixErrors(true);
    xrecord->auditObject(&log);
    std::vector<std::string> lines;
    for (const std::string& line : log.lines) lines.push_back(line.substr(line.find('|')));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(log.numErrors(), int(c.lines.size()));
    EXPECT_EQ(log.errorsFixed(), int(c.lines.size()));
    EXPECT_LE(xrecord->mergeStyle(), 5);
    EXPECT_EQ(xrecord->rbChain().isNull(), c.code != 1000);
  }
}

// Files up to R12 hold no xrecords; R13 to R2000 lack some group codes (290-299 and 370-998 up
// to R14, 420-998 in R2000), which the round trip keeps and a save without it erases.
TEST_F(XrecordServicesTest, SaveConversionErasesWhatTheTargetVersionCannotHold) {
  struct Case {
    int code;
    int version;
    bool roundTrip;
    bool erased;
  };
  for (const Case& c : {
           Case{1000, OdDb::vAC09, true, true},
           Case{290, OdDb::vAC14, false, true},
           Case{290, OdDb::vAC14, true, false},
           Case{370, OdDb::vAC14, false, true},
           Case{369, OdDb::vAC14, false, false},
           Case{290, OdDb::vAC15, false, false},
           Case{420, OdDb::vAC15, false, true},
           Case{998, OdDb::vAC150, false, true},
           Case{999, OdDb::vAC15, false, false},
           Case{420, OdDb::vAC18, false, false},
       }) {
    SCOPED_TRACE(testing::Message() << c.code << " for version " << c.version);
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    const OdDbObjectId id = db->addObjectWithOwner(record.get());
    OdResBufPtr data = OdResBuf::newRb(1, OdString(u"first"));
    OdResBufPtr item = c.code == 1000 || c.code == 999 ? OdResBuf::newRb(c.code, OdString(u"text"))
                                                       : OdResBuf::newRb(c.code, OdInt64(1));
    data->setNext(item.get());
    record->setFromRbChain(data.get());
    OdDbXrecordImpl::getImpl(record.get())->convertForSaveVersion(record.get(), 0, c.version, c.roundTrip);
    EXPECT_EQ(id.isErased(), c.erased);
  }
}

}  // namespace

namespace {

// A chain as long as a hostile file's xrecord can make it is let go without a recursion per
// link; a buffer someone still holds keeps its part of the chain whole.
TEST_F(DbCoreTest, ResBufChainsOfMillionsGoWithoutDeepRecursionAndKeepHeldParts) {
  constexpr int kLinks = 2000000;
  OdResBufPtr head = OdResBuf::newRb(1070);
  OdResBuf* tail = head.get();
  OdResBufPtr held;
  for (int i = 1; i < kLinks; ++i) {
    tail = tail->setNext(OdResBuf::newRb(1070).get());
    tail->setInt16(OdInt16(i & 0x7FFF));
    if (i == kLinks - 3) held = tail;
  }
  head.release();
  ASSERT_FALSE(held.isNull());
  int rest = 0;
  for (const OdResBuf* item = held.get(); item; item = item->next()) ++rest;
  EXPECT_EQ(rest, 3);
  EXPECT_EQ(held->next()->getInt16(), OdInt16((kLinks - 2) & 0x7FFF));
}

TEST(StoredReal, ZerosSubnormalsInfinitiesAndNaNsReadAsPositiveZero) {
  const struct {
    double stored;
    double read;
  } cases[] = {
      {1.0, 1.0},
      {-2.5e300, -2.5e300},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {-std::numeric_limits<double>::infinity(), 0.0},
      {std::numeric_limits<double>::denorm_min(), 0.0},
      {-0.0, 0.0},
  };
  for (const auto& c : cases) {
    OdUInt8 bytes[8];
    const OdUInt64 bits = std::bit_cast<OdUInt64>(c.stored);
    for (int i = 0; i < 8; ++i) bytes[i] = OdUInt8(bits >> (8 * i));
    const OdUInt8* position = bytes;
    const double value = odDoubleFromBits(position);
    EXPECT_EQ(std::bit_cast<OdUInt64>(value), std::bit_cast<OdUInt64>(c.read)) << c.stored;
    EXPECT_EQ(position, bytes + 8);
  }
}

// A file's xrecord data goes through that decoding: its NaN comes back as 0, its finite reals
// as they were.
TEST_F(XrecordServicesTest, FileDataReadsANaNRealAsZero) {
  OdResBufPtr nan = OdResBuf::newRb(40, std::numeric_limits<double>::quiet_NaN());
  nan->setNext(OdResBuf::newRb(41, 1.5).get());
  xrecord->setFromRbChain(nan.get());
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, db.get());
  xrecord->writeDwgFields(filer.get());
  filer->rewind();
  OdDbXrecordPtr read = OdDbXrecord::createObject();
  ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
  OdResBufPtr first = read->rbChain();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->getDouble(), 0.0);
  ASSERT_NE(first->next(), nullptr);
  EXPECT_EQ(first->next()->getDouble(), 1.5);
}

}  // namespace
