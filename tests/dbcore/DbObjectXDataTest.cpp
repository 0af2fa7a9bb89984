// Extended data: chains in and out, the size limits, DWG and DXF input and output, the
// encodings, and the transformation of geometric items.
#include <cmath>
#include <cstring>

#include "DbObjectTestSupport.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// Links the items in the given order and returns the first, or null for an empty list. The
// argument list lets go of its items after the call, so the chain relies on each node holding a
// reference to the next.
OdResBufPtr xdataChain(std::initializer_list<OdResBufPtr> items) {
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBufPtr& rb : items) {
    if (!head) head = rb;
    else tail->setNext(rb.get());
    tail = rb.get();
  }
  return head;
}

// Walks from the given node to the end of the chain; null gives an empty list.
std::vector<int> codesOf(const OdResBuf* rb) {
  std::vector<int> codes;
  for (; rb; rb = rb->next()) codes.push_back(rb->restype());
  return codes;
}

// A resident object in a database with the applications "APP" and "OTHER".
struct XFixture {
  FakeDatabase db;
  // Declared after the database, so this pointer is released, and the object closed, while the
  // database still exists.
  OdSmartPtr<KxTestObject> object;
  XFixture() {
    // The table has to come first, because `addRegisteredApp` returns a null id when it cannot
    // open it.
    db.withRegAppTable();
    db.addRegisteredApp(OdString(u"APP"));
    db.addRegisteredApp(OdString(u"OTHER"));
    object = newObject<KxTestObject>();
    db.add(object.get());
  }
};

// One group of `dataSize` bytes made of 1004 chunks (and one 1070 to hit the size exactly).
void writeGroupOfSize(OdDbDwgFiler* filer, const OdDbObjectId& app, std::size_t dataSize) {
  std::vector<OdUInt8> data;
  // Each round adds 257 bytes: the code, a length byte and 255 bytes of data. For 32767 that makes
  // 127 rounds or 32639 bytes; 42 items of 3 bytes and one of 2 fill the remaining 128.
  while (data.size() + 257 <= dataSize) {
    data.push_back(4);
    data.push_back(255);
    data.resize(data.size() + 255, 0xAB);
  }
  while (data.size() + 3 <= dataSize) {
    data.push_back(70);
    data.push_back(1);
    data.push_back(0);
  }
  while (data.size() < dataSize) data.push_back(2), data.push_back(0);  // 1002 "{" (2 bytes)
  // Changes nothing for the sizes used in these tests (3, 32767 and 32768), which the items fill
  // exactly.
  data.resize(dataSize);
  // The size is a 16-bit field. 32768 does not fit a signed value and goes out as the bit pattern
  // 0x8000, which reads back as -32768.
  filer->wrInt16(OdInt16(OdUInt16(data.size())));
  filer->wrHardPointerId(app);
  filer->wrBytes(data.data(), OdUInt32(data.size()));
}
}  // namespace

TEST_F(DbObjectTest, XDataChainRoundTripAndReplacement) {
  XFixture f;
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1000, OdString(u"text")),
                            OdResBuf::newRb(1070, OdInt64(-5)), OdResBuf::newRb(1010, OdGePoint3d(1, 2, 3)),
                            OdResBuf::newRb(1005, OdDbHandle(0x1234)), OdResBuf::newRb(1001, OdString(u"OTHER")),
                            OdResBuf::newRb(1040, 2.5)}));
  EXPECT_TRUE(f.object->isXDataModified());
  OdResBufPtr all = f.object->xdataForApplication();
  EXPECT_EQ(codesOf(all.get()), (std::vector<int>{1001, 1000, 1070, 1010, 1005, 1001, 1040}));
  // The lookup ignores case, but the group that comes back carries the name as registered.
  OdResBufPtr app = f.object->xdataForApplication(OdString(u"app"));
  ASSERT_TRUE(app);
  EXPECT_EQ(app->getString().toUtf8(), "APP");
  EXPECT_EQ(app->next()->getString().toUtf8(), "text");
  EXPECT_EQ(app->next()->next()->getInt16(), -5);
  EXPECT_EQ(app->next()->next()->next()->next()->getHandle(), OdDbHandle(0x1234));
  EXPECT_FALSE(f.object->xdataForApplication(OdString(u"NONE")));

  // Two groups of one application in a xdataChain: the later wins, in the place of the first.
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1070, OdInt64(1)),
                            OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1070, OdInt64(2))}));
  all = f.object->xdataForApplication();
  // APP shrinks to one item and stays in front, while OTHER, which the new chain does not mention,
  // keeps its data.
  EXPECT_EQ(codesOf(all.get()), (std::vector<int>{1001, 1070, 1001, 1040}));
  EXPECT_EQ(all->getString().toUtf8(), "APP");
  EXPECT_EQ(all->next()->getInt16(), 2);

  // An application with no items is removed.
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP"))}));
  EXPECT_EQ(codesOf(f.object->xdataForApplication().get()), (std::vector<int>{1001, 1040}));

  // Items need an application to belong to, so a chain that does not begin with 1001 is refused.
  EXPECT_THROW(f.object->setXData(xdataChain({OdResBuf::newRb(1000, OdString(u"x"))})), OdError);
}

TEST_F(DbObjectTest, XDataOverSixteenKilobytesFromSetXDataIsDropped) {
  XFixture f;
  std::vector<OdResBufPtr> items{OdResBuf::newRb(1001, OdString(u"APP"))};
  // A 1040 item takes 9 bytes, the code and an eight-byte real, so 2000 of them exceed the limit.
  for (int i = 0; i < 2000; ++i) items.push_back(OdResBuf::newRb(1040, double(i)));  // 18,000 bytes
  OdResBufPtr head = items[0];
  for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
  // A small second group follows the oversized one, to show that the limit applies to each group
  // and not to the chain as a whole.
  items.back()->setNext(OdResBuf::newRb(1001, OdString(u"OTHER")).get());
  items.back()->next()->setNext(OdResBuf::newRb(1070, OdInt64(7)).get());
  f.object->setXData(head.get());
  // APP is gone entirely rather than cut short, OTHER has arrived, and the database got a warning
  // instead of the caller an error.
  EXPECT_EQ(codesOf(f.object->xdataForApplication().get()), (std::vector<int>{1001, 1070}));
  EXPECT_FALSE(f.db.warnings.empty());
}

TEST_F(DbObjectTest, XDataGroupSizeLimitFromAFile) {
  for (std::size_t size : {std::size_t(32767), std::size_t(32768)}) {
    SCOPED_TRACE(size);
    XFixture f;
    const OdDbObjectId app = f.db.registeredAppId(OdString(u"APP"));
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33);
    writeGroupOfSize(filer.get(), app, size);
    // A size of 0 ends the list of groups; the reader goes on from group to group until it meets
    // one.
    filer->wrInt16(0);
    filer->rewind();
    f.object->readXDataDwg(filer.get());
    // 32767 is the largest size a signed 16-bit field can hold. A file may thus bring in a group
    // that `setXData` would drop as too large, and a warning appears exactly when the group is
    // lost.
    const bool kept = size < 32768;
    EXPECT_EQ(bool(f.object->xdataForApplication(OdString(u"APP"))), kept);
    EXPECT_EQ(f.db.warnings.empty(), kept);
  }
}

// A file's group with a NaN real and a point with an infinite coordinate: they read as 0, the
// finite values as they were.
TEST_F(DbObjectTest, XDataFromAFileReadsNonFiniteRealsAsZero) {
  XFixture f;
  const OdDbObjectId app = f.db.registeredAppId(OdString(u"APP"));
  std::vector<OdUInt8> data;
  // Appends the eight bytes of the value as they lie in memory, so NaN and infinity reach the
  // reader unaltered.
  auto real = [&](double value) {
    OdUInt8 bytes[8];
    std::memcpy(bytes, &value, 8);
    data.insert(data.end(), bytes, bytes + 8);
  };
  // Stored codes are the group code less 1000: 40 stands for 1040, and 10 for 1010, which is
  // followed by three reals. The group has 9 + 25 = 34 bytes.
  data.push_back(40);
  real(std::nan(""));
  data.push_back(10);
  real(1.5);
  real(-HUGE_VAL);
  real(3.0);
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33);
  filer->wrInt16(OdInt16(data.size()));
  filer->wrHardPointerId(app);
  filer->wrBytes(data.data(), OdUInt32(data.size()));
  filer->wrInt16(0);
  filer->rewind();
  f.object->readXDataDwg(filer.get());
  OdResBufPtr group = f.object->xdataForApplication(OdString(u"APP"));
  ASSERT_TRUE(group);
  EXPECT_EQ(codesOf(group.get()), (std::vector<int>{1001, 1040, 1010}));
  EXPECT_EQ(group->next()->getDouble(), 0.0);
  // Just the infinite coordinate becomes 0; the point is neither dropped nor zeroed as a whole.
  EXPECT_EQ(group->next()->next()->getPoint3d(), OdGePoint3d(1.5, 0.0, 3.0));
}

TEST_F(DbObjectTest, XDataDwgSizeZeroMeansNone) {
  XFixture f;
  // The object starts with data of its own, so the read has something to remove.
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1070, OdInt64(1))}));
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33);
  filer->wrInt16(0);
  filer->rewind();
  f.object->readXDataDwg(filer.get());
  // No container at all is left, as opposed to an empty one.
  EXPECT_EQ(f.object->impl()->xdata(), nullptr);
}

TEST_F(DbObjectTest, XDataDwgUnknownApplicationGetsAPlaceholder) {
  XFixture f;
  // A plain object that is no application record, so its id leads to no name. The handle is fixed
  // because the placeholder's name is built from it.
  const OdDbObjectId stray = f.db.add(newObject<KxTestObject>().get(), 0x9C);
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33);
  writeGroupOfSize(filer.get(), stray, 3);
  filer->wrInt16(0);
  filer->rewind();
  f.object->readXDataDwg(filer.get());
  OdResBufPtr all = f.object->xdataForApplication();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->getString().toUtf8(), "_APP9C");
  // The placeholder is really registered in the database, so the group can be found by name from
  // then on.
  EXPECT_FALSE(f.db.registeredAppId(OdString(u"_APP9C")).isNull());
}

TEST_F(DbObjectTest, XDataPreR21EncodingForOldFilesKeepsText) {
  XFixture f;
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1000, OdString(u"caf\u00e9"))}));
  auto r2004 = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 25);
  f.object->writeXDataDwg(r2004.get());
  // Writing for the old format converts the data the object itself holds, not merely the bytes
  // that go out.
  EXPECT_TRUE(f.object->impl()->xdata()->isPreR21());
  // pre-R21 string item: code 0, 16-bit length, code page byte, the bytes.
  const auto& bytes = std::get<std::vector<OdUInt8>>(r2004->log().items()[2].value);
  // The text counts 4 bytes because the accented letter takes a single one in the code page; in
  // UTF-8 it would take two and the text 5.
  EXPECT_EQ(bytes.size(), 1u + 2 + 1 + 4);
  r2004->rewind();
  auto copy = newObject<KxTestObject>();
  // Added to the same database, where the application id written above can be resolved to its
  // name.
  f.db.add(copy.get());
  copy->readXDataDwg(r2004.get());
  EXPECT_EQ(copy->xdataForApplication(OdString(u"APP"))->next()->getString().toUtf8(), "caf\u00e9");
}

TEST_F(DbObjectTest, XDataHandlesAreStoredMostSignificantByteFirst) {
  XFixture f;
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1005, OdDbHandle(0x0102030405060708ull))}));
  OdDbXData* xdata = f.object->impl()->xdata();
  std::size_t pos = 0;
  OdDbXData::Group group;
  // Starts at position 0 and fills in the group, whose `dataStart` is the offset of its first item
  // within the bytes.
  ASSERT_TRUE(xdata->nextGroup(pos, group));
  const OdUInt8* item = xdata->bytes().data() + group.dataStart;
  // Code 5 stands for 1005. The handle's eight bytes follow, from 01 at index 1 to 08 at index 8,
  // whatever byte order the machine uses.
  EXPECT_EQ(item[0], 5);
  EXPECT_EQ(item[1], 1);
  EXPECT_EQ(item[8], 8);
}

TEST_F(DbObjectTest, XDataDxfRoundTrip) {
  XFixture f;
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1002, OdString(u"{")),
                            OdResBuf::newRb(1000, OdString(u"a")), OdResBuf::newRb(1002, OdString(u"}")),
                            OdResBuf::newRb(1041, 3.0), OdResBuf::newRb(1071, OdInt64(70000))}));
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  f.object->impl()->dxfOutXdata(filer.get());
  // The item codes come out in full and in their original order, with the application name in
  // front as 1001.
  EXPECT_EQ(filer->codes(), (std::vector<int>{1001, 1002, 1000, 1002, 1041, 1071}));
  filer->rewind();
  auto copy = newObject<KxTestObject>();
  f.db.add(copy.get());
  copy->readXDataDxf(filer.get(), true);
  OdResBufPtr back = copy->xdataForApplication(OdString(u"APP"));
  EXPECT_EQ(codesOf(back.get()), (std::vector<int>{1001, 1002, 1000, 1002, 1041, 1071}));
  // 70000 does not fit into 16 bits, so this also shows that 1071 keeps its full 32-bit value.
  EXPECT_EQ(back->last()->getInt32(), 70000);

  // An application without a record cannot be put into a database object.
  auto stray = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  stray->add(1001, OdString(u"NOBODY"));
  stray->add(1070, OdInt64(1));
  // Unlike the DWG reader, which makes up a placeholder for an application it cannot resolve, the
  // DXF reader throws.
  EXPECT_THROW(copy->readXDataDxf(stray.get(), true), OdError);
}

// A DXF record read into an object that holds extended data: the record's own replaces it, and
// a record without any leaves the object none, through the loader's filer (which takes a short
// way for a record ending without extended data) as through an in-memory one.
TEST_F(DbObjectTest, XDataDxfRecordReplacesOrDropsTheObjectsOwn) {
  struct Case {
    const char* what;
    bool recordHasXData;
    bool loaderFiler;
  };
  const Case cases[] = {{"none, loader's filer", false, true},
                        {"none, in-memory filer", false, false},
                        {"its own, loader's filer", true, true},
                        {"its own, in-memory filer", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XFixture f;
    // The object holds data of an application that no record mentions, so whatever survives the
    // read is left over from before.
    f.object->setXData(
        xdataChain({OdResBuf::newRb(1001, OdString(u"OTHER")), OdResBuf::newRb(1070, OdInt64(5))}));
    std::vector<OdDxfGroup> groups = {{0, OdString(u"KXTEST")}, {5, OdDbHandle(0x77)}};
    if (c.recordHasXData) {
      groups.push_back({1001, OdString(u"APP")});
      groups.push_back({1070, OdInt64(7)});
    }
    if (c.loaderFiler) {
      auto filer = OdDbDxfInFiler::createOnGroups(groups, OdDb::vAC15);
      filer->restartOnGroups(groups, OdDbDxfInFiler::kNoComments);
      // The loader's filer is moved on by one item before the record is read, and so is the
      // in-memory one below.
      filer->nextItem();
      ASSERT_EQ(f.object->readDxfRecord(filer.get()), eOk);
      EXPECT_TRUE(filer->atEndOfObject());
    } else {
      auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
      for (const OdDxfGroup& g : groups) {
        // A group's value is a variant, and `add` needs the concrete type. Text and handles are
        // tried first and the rest must be an OdInt64, as `std::get` throws for another type.
        if (const auto* text = std::get_if<OdString>(&g.value))
          filer->add(g.code, *text);
        else if (const auto* h = std::get_if<OdDbHandle>(&g.value))
          filer->add(g.code, *h);
        else
          filer->add(g.code, std::get<OdInt64>(g.value));
      }
      filer->nextItem();
      ASSERT_EQ(f.object->readDxfRecord(filer.get()), eOk);
    }
    // Holds in all four cases: a record with data replaces the old groups instead of merging with
    // them, as `setXData` would.
    EXPECT_TRUE(f.object->xdataForApplication(OdString(u"OTHER")).isNull());
    OdResBufPtr app = f.object->xdataForApplication(OdString(u"APP"));
    ASSERT_EQ(app.isNull(), !c.recordHasXData);
    if (c.recordHasXData) {
      EXPECT_EQ(codesOf(app.get()), (std::vector<int>{1001, 1070}));
    }
  }
}

TEST_F(DbObjectTest, XDataMovesWithTheObject) {
  auto object = newObject<KxTestObject>();  // free-standing: groups keep their names
  object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1010, OdGePoint3d(1, 1, 1)),
                          OdResBuf::newRb(1011, OdGePoint3d(1, 1, 1)), OdResBuf::newRb(1012, OdGePoint3d(1, 0, 0)),
                          OdResBuf::newRb(1013, OdGePoint3d(1, 0, 0)), OdResBuf::newRb(1040, 1.0),
                          OdResBuf::newRb(1041, 1.0), OdResBuf::newRb(1042, 1.0)}));
  OdGeMatrix3d scaleMove;
  scaleMove.setToScaling(2.0);
  // Set after the scaling, which fills the whole matrix. Together they turn (1, 1, 1) into (2 +
  // 10, 2, 2).
  scaleMove.setTranslation(OdGeVector3d(10, 0, 0));
  object->transformXdataByMatrix(scaleMove);
  OdResBufPtr rb = object->xdataForApplication(OdString(u"APP"))->next();
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1, 1, 1));            // 1010 unchanged
  EXPECT_EQ(rb->next()->getPoint3d(), OdGePoint3d(12, 2, 2));   // 1011 moved and scaled
  // Two nodes on from 1010, past 1011, lies the 1012 item.
  rb = rb->next()->next();
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(2, 0, 0));            // 1012 scaled, not moved
  EXPECT_EQ(rb->next()->getPoint3d(), OdGePoint3d(1, 0, 0));    // 1013: no rotation
  rb = rb->next()->next();
  EXPECT_DOUBLE_EQ(rb->getDouble(), 1.0);                       // 1040 unchanged
  // The distance 1041 and the scale factor 1042 both grow by the matrix's scale of 2.
  EXPECT_DOUBLE_EQ(rb->next()->getDouble(), 2.0);
  EXPECT_DOUBLE_EQ(rb->next()->next()->getDouble(), 2.0);

  OdGeMatrix3d mirror;
  // The plane lies at x = 0 with its normal along x, so x changes sign while y and z stay.
  mirror.setToMirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d(1, 0, 0)));
  object->transformXdataByMatrix(mirror);
  rb = object->xdataForApplication(OdString(u"APP"))->next();
  // Three nodes on from 1010 lies 1013. It ignored scaling and moving but follows the mirroring,
  // from 1 to -1.
  EXPECT_NEAR(rb->next()->next()->next()->getPoint3d().x, -1.0, 1e-12);  // 1013 mirrored
  // The last item is 1042, which was 2.0 after the first transformation; the mirroring turns its
  // sign but keeps its size.
  EXPECT_DOUBLE_EQ(rb->last()->getDouble(), -2.0);
}

TEST_F(DbObjectTest, PurgeFilerHearsTheHandlesOfExtendedData) {
  XFixture f;
  // The fixed handle lets the chain name this object by value, since 1005 items hold a handle and
  // not an id.
  const OdDbObjectId target = f.db.add(newObject<KxTestObject>().get(), 0x99);
  f.object->setXData(xdataChain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1005, OdDbHandle(0x99)),
                            OdResBuf::newRb(1005, OdDbHandle(0x12345))}));
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kPurgeFiler, 33);
  f.object->writeDwgRecord(filer.get());
  int found = 0;
  for (const auto& [id, kind] : filer->references())
    if (id == target && kind == OdDb::kHardPointerRef) ++found;
  // The handle stored in the extended data reaches the filer resolved to an object id and as a
  // hard pointer, and it is reported once, not repeatedly.
  EXPECT_EQ(found, 1);
}
