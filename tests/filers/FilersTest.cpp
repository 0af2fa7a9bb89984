// The in-memory filers, handles and the stub record.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/filers/OdDbNameIdMemo.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

class AuditedThing : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(AuditedThing);
};

// Overrides only the name form, as every reporter does.
class NameRecordingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override {
    lines.push_back(name.toUtf8() + "|" + value.toUtf8() + "|" + validation.toUtf8() + "|" +
                    defaultValue.toUtf8());
  }
  std::vector<std::string> lines;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(AuditedThing, OdRxObject, AuditedThing)

TEST(FilersTest, HandleText) {
  struct Case {
    OdUInt64 value;
    const char* text;
  } cases[] = {{0, "0"}, {0x1F, "1F"}, {0xABCDEF0123456789ull, "ABCDEF0123456789"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OdDbHandle(c.value).ascii().toUtf8(), c.text);
    EXPECT_EQ(OdDbHandle(OdString(c.text)).value(), c.value);
  }
  EXPECT_EQ(OdDbHandle(OdString(u"1g")).value(), 0u);
  EXPECT_EQ(OdDbHandle(OdString(u"11112222333344445")).value(), 0u);  // longer than 64 bits
  OdUInt8 bytes[8];
  OdDbHandle(0x0102030405060708ull).getIntoBytesBigEndian(bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(OdDbHandle::fromBytesBigEndian(bytes).value(), 0x0102030405060708ull);
}

TEST(FilersTest, DwgFilerReplaysTypedCallsAndRefusesOthers) {
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 25);
  filer->wrInt16(-3);
  filer->wrString(OdString(u"abc"));
  filer->wrPoint3d(OdGePoint3d(1, 2, 3));
  const OdUInt8 raw[3] = {9, 8, 7};
  filer->wrBytes(raw, 3);
  filer->rewind();
  EXPECT_EQ(filer->dwgVersion(), 25);
  EXPECT_EQ(filer->rdInt16(), -3);
  try {
    filer->rdInt32();  // a string was written here
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgObjectImproperlyRead);
  }
  EXPECT_EQ(filer->rdString().toUtf8(), "abc");
  EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(1, 2, 3));
  OdUInt8 wrongSize[2];
  EXPECT_THROW(filer->rdBytes(wrongSize, 2), OdError);
  filer->seek(-1, 1);
  OdUInt8 back[3];
  filer->rdBytes(back, 3);
  EXPECT_EQ(back[2], 7);
  try {
    filer->rdBool();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
}

TEST(FilersTest, DwgFilerReportsReferencesExceptSoftPointersOfFiles) {
  OdDbStub stub(nullptr, 5);
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kIdFiler}) {
    auto filer = OdDbMemoryDwgFiler::createObject(kind);
    filer->wrSoftPointerId(OdDbObjectId(&stub));
    filer->wrHardOwnershipId(OdDbObjectId(&stub));
    EXPECT_EQ(filer->references().size(), kind == OdDb::kFileFiler ? 1u : 2u);
  }
}

TEST(FilersTest, DxfFilerItemsPushBackAndSubclassMarkers) {
  auto filer = OdDbMemoryDxfFiler::createObject();
  filer->wrString(0, OdString(u"LINE"));
  filer->wrSubclassMarker(OdString(u"AcDbEntity"));
  filer->wrInt16(70, 4);
  filer->wrDouble(40, 2.5);
  filer->rewind();
  EXPECT_TRUE(filer->atEndOfObject());
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_FALSE(filer->atSubclassData(u"AcDbLine"));
  EXPECT_TRUE(filer->atSubclassData(u"AcDbEntity"));
  EXPECT_EQ(filer->nextItem(), 70);
  EXPECT_EQ(filer->rdInt16(), 4);
  EXPECT_THROW(filer->rdString(), OdError);
  filer->pushBackItem();
  EXPECT_EQ(filer->peekGroupCode(), 70);
  filer->nextItem();
  EXPECT_EQ(filer->nextItem(), 40);
  EXPECT_DOUBLE_EQ(filer->rdDouble(), 2.5);
  EXPECT_TRUE(filer->atEOF());
  EXPECT_EQ(filer->nextItem(), -1);
  EXPECT_THROW(filer->rdDouble(), OdError);
}

TEST(FilersTest, StubExtensionsAndRedirection) {
  OdDbStub stub(nullptr, 1);
  OdDbStub target(nullptr, 2);
  int first = 0;
  stub.setRedirectTarget(&target);
  EXPECT_TRUE(stub.hasFlag(OdDbStubFlags::kSingleExt | OdDbStubFlags::kRedirected));
  EXPECT_EQ(stub.redirectTarget(), &target);
  stub.setExtension(OdDbStubFlags::kExtFirstKind, &first);  // now two: a node list
  EXPECT_FALSE(stub.hasFlag(OdDbStubFlags::kSingleExt));
  EXPECT_EQ(stub.extension(OdDbStubFlags::kExtFirstKind), &first);
  EXPECT_EQ(stub.redirectTarget(), &target);
  stub.setRedirectTarget(nullptr);
  EXPECT_FALSE(stub.hasFlag(OdDbStubFlags::kRedirected));
  EXPECT_EQ(stub.extension(OdDbStubFlags::kExtFirstKind), &first);
  EXPECT_EQ(OdDbObjectId(&stub).handleRef(), 1u);
}

// The values of both kinds, and the flags that say where they are, after each step of a
// sequence that passes from a stub without values (set in one change of its flags with other
// marks) to a single value, two in a list and back: each step as the reference model says.
TEST(FilersTest, StubExtensionsAnswerAsTheyWereSetOnEveryPath) {
  using namespace OdDbStubFlags;
  int a = 0, b = 0, c = 0;
  struct Step {
    OdUInt32 bits;  // set with the value by setFlagsWithExtension (0: setExtension alone)
    OdUInt32 kind;
    void* value;
    void* first;  // the values expected after the step
    void* redirect;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"the first kind set with marks on a bare stub",
       {{kUnloaded | kPlaceholder, kExtFirstKind, &a, &a, nullptr}}},
      {"marks alone, without a value",
       {{kUnloaded, kExtFirstKind, nullptr, nullptr, nullptr},
        {0, kExtFirstKind, &a, &a, nullptr}}},
      {"a single value replaced and cleared",
       {{0, kExtFirstKind, &a, &a, nullptr},
        {kModified, kExtFirstKind, &b, &b, nullptr},
        {0, kExtFirstKind, nullptr, nullptr, nullptr},
        {0, kExtRedirect, &c, nullptr, &c}}},
      {"two in a list, then each cleared",
       {{0, kExtRedirect, &c, nullptr, &c},
        {kUnloaded, kExtFirstKind, &a, &a, &c},
        {0, kExtFirstKind, &b, &b, &c},
        {0, kExtRedirect, nullptr, &b, nullptr},
        {0, kExtFirstKind, nullptr, nullptr, nullptr}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    OdDbStub stub(nullptr, 1);
    OdUInt32 marks = 0;
    for (const Step& step : test.steps) {
      if (step.bits)
        stub.setFlagsWithExtension(step.bits, step.kind, step.value);
      else
        stub.setExtension(step.kind, step.value);
      marks |= step.bits;
      EXPECT_EQ(stub.extension(kExtFirstKind), step.first);
      EXPECT_EQ(stub.extension(kExtRedirect), step.redirect);
      const OdUInt32 flags = stub.flags();
      EXPECT_EQ(flags & marks, marks);
      EXPECT_EQ((flags & kExtFirstKind) != 0, step.first != nullptr);
      EXPECT_EQ((flags & kExtRedirect) != 0, step.redirect != nullptr);
      EXPECT_EQ((flags & kSingleExt) != 0, (step.first != nullptr) != (step.redirect != nullptr));
    }
  }
}

// Stubs keep their origin by number: each finds its own database and link while the origin
// lives, a number given back serves the next origin, and thousands at once stay apart.
TEST(FilersTest, StubsFindTheirOriginByNumber) {
  int tags[3] = {};
  auto* databaseA = reinterpret_cast<OdDbDatabase*>(&tags[0]);
  auto* databaseB = reinterpret_cast<OdDbDatabase*>(&tags[1]);
  auto* link = reinterpret_cast<OdDbDatabaseLink*>(&tags[2]);
  OdUInt32 given = 0;
  {
    const OdDbStubOrigin a(databaseA, link);
    const OdDbStubOrigin b(databaseB);
    given = a.number;
    const OdDbStub stubA(&a, 1), stubB(&b, 1), none(nullptr, 1);
    EXPECT_EQ(stubA.database(), databaseA);
    EXPECT_EQ(stubA.link(), link);
    EXPECT_EQ(stubB.database(), databaseB);
    EXPECT_EQ(stubB.link(), nullptr);
    EXPECT_EQ(none.database(), nullptr);
    EXPECT_EQ(none.link(), nullptr);
  }
  // Tags standing for databases, never opened.
  const auto tag = [](int i) {
    return reinterpret_cast<OdDbDatabase*>(std::uintptr_t(0x10000 + 16 * i));
  };
  std::vector<std::unique_ptr<OdDbStubOrigin>> many;
  std::vector<std::unique_ptr<OdDbStub>> stubs;
  for (int i = 0; i < 3000; ++i) {
    many.push_back(std::make_unique<OdDbStubOrigin>(tag(i)));
    stubs.push_back(std::make_unique<OdDbStub>(many.back().get(), OdUInt64(i + 1)));
  }
  EXPECT_TRUE(
      std::any_of(many.begin(), many.end(), [&](const auto& o) { return o->number == given; }));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(stubs[std::size_t(i)]->database(), tag(i));
}

TEST(FilersTest, IdQueriesOnStubs) {
  OdDbStub stub(nullptr, 3);
  const OdDbObjectId id(&stub);
  EXPECT_TRUE(id.isNullOrErased());  // no object and not loadable
  stub.setFlags(OdDbStubFlags::kLoadable, true);
  EXPECT_FALSE(id.isNullOrErased());
  stub.setFlags(OdDbStubFlags::kPermErased, true);
  EXPECT_TRUE(id.isNullOrErased());
  EXPECT_TRUE(OdDbObjectId().isNullOrErased());
  EXPECT_EQ(OdDbObjectId::kNull.handleRef(), 0u);
  EXPECT_EQ(OdDbObjectId().handleRef(), 0u);
}

// A stub keeps a 48-bit handle and its owner's record number itself; a wider handle or an owner
// made outside the record pool is held apart, and each still reads back as given, beside the
// origin, whichever way the owner changes.
TEST(FilersTest, StubsKeepWideHandlesAndUnnumberedOwners) {
  int tag = 0;
  const OdDbStubOrigin origin(reinterpret_cast<OdDbDatabase*>(&tag));
  for (const OdUInt64 handle :
       {OdUInt64(0), OdUInt64(0xFFFFFFFFFFFF), OdUInt64(0x1000000000000), ~OdUInt64(0)}) {
    const auto stub = std::make_unique<OdDbStub>(&origin, handle);
    EXPECT_EQ(stub->handle(), handle);
    EXPECT_EQ(OdDbObjectId(stub.get()).ownHandleRef(), handle);
    EXPECT_EQ(stub->database(), reinterpret_cast<OdDbDatabase*>(&tag));
  }
  const auto pooled = std::make_unique<OdDbStub>(&origin, 2);
  OdDbStub onStack(&origin, 3);
  const auto stub = std::make_unique<OdDbStub>(&origin, ~OdUInt64(0));
  EXPECT_TRUE(stub->owner().isNull());
  stub->setOwner(OdDbObjectId(&onStack));
  EXPECT_EQ(stub->owner().stub(), &onStack);
  stub->setOwner(OdDbObjectId(pooled.get()));
  EXPECT_EQ(stub->owner().stub(), pooled.get());
  EXPECT_FALSE(stub->hasFlag(OdDbStubFlags::kOwnerApart));
  stub->setOwner(OdDbObjectId(&onStack));
  stub->setOwner(OdDbObjectId());
  EXPECT_TRUE(stub->owner().isNull());
  EXPECT_EQ(stub->handle(), ~OdUInt64(0));
  onStack.setOwner(OdDbObjectId(pooled.get()));
  EXPECT_EQ(onStack.owner().stub(), pooled.get());
}

TEST(FilersTest, AuditReportStartsEmptyAtFullPrintLevelAndKeepsTheLastError) {
  OdDbAuditInfo report;
  EXPECT_EQ(report.numErrors(), 0);
  EXPECT_EQ(report.errorsFixed(), 0);
  EXPECT_FALSE(report.wantsFixes());
  EXPECT_EQ(report.printLevel(), 3);
  EXPECT_EQ(report.passCounter(), 0);
  EXPECT_FALSE(report.isMarked());

  report.setPassCounter(1);
  report.incrementPassCounter();
  EXPECT_EQ(report.passCounter(), 2);
  report.setLastInfo({OdString(u"AcDbLine(1F)"), OdString(u"-1"), OdString(u"Invalid"),
                      OdString(u"Fixed."), true});
  EXPECT_EQ(report.lastInfo().validation, OdString(u"Invalid"));
  EXPECT_TRUE(report.lastInfo().isError);
}

TEST(FilersTest, AuditReportNamesAnObjectByItsClass) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  AuditedThing::rxInitClass();
  {
    OdRxObjectPtr thing = AuditedThing::desc()->create();
    NameRecordingAudit audit;
    OdDbAuditInfo& report = audit;
    report.printError(thing.get(), OdString(u"-1"), OdString(u"Invalid"), OdString(u"Fixed."));
    report.printError(static_cast<const OdRxObject*>(nullptr), OdString(u"v"), OdString(),
                      OdString());
    EXPECT_EQ(audit.lines, (std::vector<std::string>{"AuditedThing|-1|Invalid|Fixed.", "|v||"}));

    report.addErrorsFound(2);
    report.addErrorsFixed(1);
    report.addErrorsFound(1);
    EXPECT_EQ(report.numErrors(), 3);
    EXPECT_EQ(report.errorsFixed(), 1);
  }
  AuditedThing::rxUninitClass();
  odUninitialize();
}

// Names are found whatever their case, by the short-name way (folded on the stack) and the long
// one (a key made) alike, across the length where one gives way to the other.
TEST(FilersTest, NameIdMemoFindsNamesWithoutCaseAtEveryLength) {
  const std::u16string longName = u"Detail_" + std::u16string(90, u'q') + u"_End";
  struct Case {
    std::u16string noted, asked;
  };
  const Case cases[] = {
      {u"Door", u"DOOR"},
      {u"T\u00fcr", u"T\u00dcR"},  // beyond ASCII: the kernel's folding table
      {std::u16string(64, u'a'), std::u16string(64, u'A')},
      {std::u16string(65, u'b'), std::u16string(65, u'B')},
      {longName, u"DETAIL_" + std::u16string(90, u'Q') + u"_end"},
  };
  std::vector<std::unique_ptr<OdDbStub>> stubs;
  OdDbNameIdMemo memo;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    stubs.push_back(std::make_unique<OdDbStub>(nullptr, OdUInt64(i + 1)));
    memo.noteRecord(OdString(cases[i].noted), OdDbObjectId(stubs.back().get()));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(memo.find(OdString(cases[i].asked)), OdDbObjectId(stubs[i].get()));
    EXPECT_EQ(memo.find(OdString(cases[i].noted)), OdDbObjectId(stubs[i].get()));
  }
  // A name one character short or long is another name.
  EXPECT_TRUE(memo.find(OdString(std::u16string(63, u'a'))).isNull());
  EXPECT_TRUE(memo.find(OdString(std::u16string(66, u'B'))).isNull());
  // Two records of one name leave the name to the table.
  OdDbStub other(nullptr, 99);
  memo.noteRecord(OdString(u"DOOR"), OdDbObjectId(&other));
  EXPECT_TRUE(memo.find(OdString(u"door")).isNull());
}

// A drawing of thousands of blocks: the memo grows many times over and still answers every
// name it took (whatever the case), no name it did not, and a lookup's answer stands over one
// the table had already settled.
TEST(FilersTest, NameIdMemoKeepsThousandsOfNamesAcrossGrowth) {
  constexpr int kNames = 5000;
  std::vector<std::unique_ptr<OdDbStub>> stubs;
  OdDbNameIdMemo memo;
  EXPECT_TRUE(memo.find(OdString(u"B0")).isNull());  // nothing noted yet
  for (int i = 0; i < kNames; ++i) {
    stubs.push_back(std::make_unique<OdDbStub>(nullptr, OdUInt64(i + 1)));
    memo.noteRecord(OdString("Blk" + std::to_string(i)), OdDbObjectId(stubs.back().get()));
  }
  for (int i = 0; i < kNames; ++i) {
    const OdDbObjectId expected(stubs[std::size_t(i)].get());
    ASSERT_EQ(memo.find(OdString("BLK" + std::to_string(i))), expected) << i;
  }
  EXPECT_TRUE(memo.find(OdString(u"Blk5000")).isNull());
  EXPECT_TRUE(memo.find(OdString(u"Bl")).isNull());
  // A lookup's find replaces a noted record; a name two records share stays the table's.
  OdDbStub found(nullptr, 100000);
  memo.note(OdString(u"blk7"), OdDbObjectId(&found));
  EXPECT_EQ(memo.find(OdString(u"Blk7")), OdDbObjectId(&found));
  OdDbStub twin(nullptr, 100001);
  memo.noteRecord(OdString(u"BLK8"), OdDbObjectId(&twin));
  memo.note(OdString(u"Blk8"), OdDbObjectId(&found));
  EXPECT_TRUE(memo.find(OdString(u"blk8")).isNull());
}
