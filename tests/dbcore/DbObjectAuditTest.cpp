// The audit of the object part and of extended data: reports, counts and repairs.
#include <cmath>
#include <limits>

#include "DbObjectTestSupport.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbStub.h"

namespace {
struct Report : OdDbAuditInfo {
  std::vector<std::string> lines;
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& fix) override {
    lines.push_back(name.toUtf8() + " | " + value.toUtf8() + " | " + validation.toUtf8() + " | " + fix.toUtf8());
  }
};

OdResBufPtr chain(std::initializer_list<OdResBufPtr> items) {
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBufPtr& rb : items) {
    if (!head) head = rb;
    else tail->setNext(rb.get());
    tail = rb.get();
  }
  return head;
}

struct AFixture {
  FakeDatabase db;
  OdSmartPtr<KxTestObject> object;
  AFixture() {
    db.withRegAppTable();
    db.addRegisteredApp(OdString(u"APP"));
    object = newObject<KxTestObject>();
    db.add(object.get(), 0x30);
  }
  std::vector<int> codes() {
    std::vector<int> result;
    for (OdResBufPtr rb = object->xdataForApplication(); rb; rb = rb->next()) result.push_back(rb->restype());
    return result;
  }
};
}  // namespace

TEST_F(DbObjectTest, AuditOfACleanObjectLeavesItUnmodified) {
  AFixture f;
  f.object->impl()->setModified(false);
  Report report;
  report.setFixErrors(true);
  f.object->auditObject(&report);
  EXPECT_TRUE(report.lines.empty());
  EXPECT_FALSE(f.object->isModified());
}

TEST_F(DbObjectTest, AuditClearsAnExtensionDictionaryThatIsTheRootDictionary) {
  AFixture f;
  f.db.namedObjects = f.db.add(newObject<KxTestObject>().get(), 0xC);
  f.object->impl()->rareForWrite().m_xDictionaryId = f.db.namedObjects;
  Report report;
  report.setFixErrors(true);
  f.object->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0], "KxTestObject(30) | Extension dictionary Id KxTestObject(C) | Invalid | Set to Null");
  EXPECT_TRUE(f.object->impl()->rare().m_xDictionaryId.isNull());
  EXPECT_EQ(report.numErrors(), 1);
  EXPECT_EQ(report.errorsFixed(), 1);
}

TEST_F(DbObjectTest, AuditRemovesReactorsThatCannotBeOpened) {
  AFixture f;
  const OdDbObjectId good = f.db.add(newObject<KxTestObject>().get());
  const OdDbObjectId erased = f.db.add(newObject<KxTestObject>().get());
  erased.stub()->setFlags(OdDbStubFlags::kErased, true);
  OdDbStub* gone1 = f.db.m_map.insert(0x61);
  OdDbStub* gone2 = f.db.m_map.insert(0x62);
  for (OdDbObjectId id : {good, OdDbObjectId(gone1), OdDbObjectId(gone2), erased})
    f.object->impl()->rareForWrite().m_persistentReactors.append(id);
  Report report;
  report.setFixErrors(true);
  f.object->auditObject(&report);
  EXPECT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0], "KxTestObject(30) | Reactor Id 61 | Invalid | Removed");
  const OdDbObjectIdArray left = f.object->impl()->rare().m_persistentReactors;
  ASSERT_EQ(left.length(), 2u);
  EXPECT_EQ(left[0], good);
  EXPECT_EQ(left[1], erased);
}

TEST_F(DbObjectTest, AuditOfExtendedDataItems) {
  struct Case {
    const char* what;
    std::vector<OdResBufPtr> items;  // after the 1001
    std::vector<int> codesAfterFix;  // empty: group removed
    std::size_t reports;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Case cases[] = {
      {"unpaired braces",
       {OdResBuf::newRb(1002, OdString(u"{")), OdResBuf::newRb(1002, OdString(u"{")), OdResBuf::newRb(1002, OdString(u"}"))},
       {},
       1},
      {"huge real", {OdResBuf::newRb(1040, 1e100)}, {1001, 1040}, 1},
      {"large but fine real", {OdResBuf::newRb(1040, 9.99e99), OdResBuf::newRb(1041, nan)}, {1001, 1040, 1041}, 0},
      {"huge point", {OdResBuf::newRb(1010, OdGePoint3d(1, -1e101, 0))}, {1001, 1010}, 1},
      {"dangling handle", {OdResBuf::newRb(1005, OdDbHandle(0x777))}, {1001, 1005}, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    AFixture f;
    std::vector<OdResBufPtr> all{OdResBuf::newRb(1001, OdString(u"APP"))};
    all.insert(all.end(), c.items.begin(), c.items.end());
    for (std::size_t i = 1; i < all.size(); ++i) all[i - 1]->setNext(all[i].get());
    f.object->setXData(all[0].get());
    Report report;
    report.setFixErrors(true);
    f.object->auditObject(&report);
    EXPECT_EQ(report.lines.size(), c.reports);
    EXPECT_EQ(f.codes(), c.codesAfterFix);
  }
}

TEST_F(DbObjectTest, AuditFixesHugeValuesToZero) {
  AFixture f;
  f.object->setXData(chain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1040, -2e100),
                            OdResBuf::newRb(1010, OdGePoint3d(5, 1e100, 7))}));
  Report report;
  report.setFixErrors(true);
  f.object->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0], "KxTestObject(30) | XData 1040 (-2e+100) | Invalid | Set to 0");
  OdResBufPtr rb = f.object->xdataForApplication(OdString(u"APP"))->next();
  EXPECT_EQ(rb->getDouble(), 0.0);
  EXPECT_EQ(rb->next()->getPoint3d(), OdGePoint3d(5, 0, 7));
}

TEST_F(DbObjectTest, AuditCutsAGroupAtAnInvalidItem) {
  AFixture f;
  f.object->setXData(chain({OdResBuf::newRb(1001, OdString(u"APP")), OdResBuf::newRb(1070, OdInt64(1)),
                            OdResBuf::newRb(1070, OdInt64(2)), OdResBuf::newRb(1070, OdInt64(3))}));
  // Damage the third item's code in place.
  auto& bytes = f.object->impl()->xdata()->rawBytes();
  bytes[bytes.size() - 3] = 99;
  Report report;
  report.setFixErrors(false);
  f.object->auditObject(&report);
  EXPECT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(f.codes(), (std::vector<int>{1001, 1070, 1070}));  // the chain stops there anyway
  report.setFixErrors(true);
  f.object->auditObject(&report);
  std::size_t pos = 0;
  OdDbXData::Group group;
  ASSERT_TRUE(f.object->impl()->xdata()->nextGroup(pos, group));
  EXPECT_EQ(group.size, 6u);  // the two good 1070 items
  EXPECT_EQ(report.lines.back(), "KxTestObject(30) | XData contains invalid groupcode (1099) | Invalid | Removed");
}

TEST_F(DbObjectTest, AuditRegistersAMissingApplication) {
  AFixture f;
  auto loose = newObject<KxTestObject>();  // names form, then made resident
  loose->setXData(chain({OdResBuf::newRb(1001, OdString(u"LOST")), OdResBuf::newRb(1070, OdInt64(1))}));
  f.db.add(loose.get(), 0x40);
  Report report;
  report.setFixErrors(true);
  loose->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0], "KxTestObject(40) | XData item RegApp \"LOST\" | Invalid | Created");
  EXPECT_FALSE(f.db.registeredAppId(OdString(u"LOST")).isNull());
}
