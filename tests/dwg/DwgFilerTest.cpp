// The DWG filer over the bit stream: every typed call written and read back in each version's
// layout (texts in the string stream from R2007, ids in the handle stream), the bit forms the
// calls map to, the extra forms, relative handle codes and the bounds of each stream.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <memory>

#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Hands out one stub per handle and remembers the reference kind of the last request.
class StubResolver : public DwgIdResolver {
 public:
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType type) override {
    lastType = type;
    auto& stub = stubs[handle];
    if (!stub) stub = std::make_unique<OdDbStub>(nullptr, handle);
    return OdDbObjectId(stub.get());
  }
  OdDbObjectId id(OdUInt64 handle) { return resolve(handle, OdDb::kSoftPointerRef); }
  std::map<OdUInt64, std::unique_ptr<OdDbStub>> stubs;
  OdDb::ReferenceType lastType = OdDb::kSoftPointerRef;
};

DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), what);
  r.setBitLimit(w.bitSize());
  return r;
}

// A reading filer over what a writer produced, the streams separate as in an object record.
struct ReadBack {
  ReadBack(const OdDwgFileStreamWriter& w, StubResolver& resolver, bool separateTexts) {
    filer.setStreams(readerOf(w.main(), "main"),
                     separateTexts ? std::optional<DwgBitReader>(readerOf(w.strings(), "strings")) : std::nullopt,
                     readerOf(w.handles(), "handles"));
    filer.setVersion(w.dwgVersion());
    filer.setResolver(&resolver);
  }
  OdStaticRxObject<OdDwgFileStream> filer;
};

const int kVersions[] = {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};

}  // namespace

TEST(DwgFiler, EveryTypedCallRoundTripsInEachVersion) {
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    StubResolver resolver;
    OdStaticRxObject<OdDwgFileStreamWriter> w(version);
    w.wrBool(true);
    w.wrInt8(-5);
    w.wrUInt8(250);
    w.wrInt16(-32768);
    w.wrInt32(0x12345678);
    w.wrInt64(0x123456789ABCll);
    w.wrDouble(0.1);
    w.wrString(OdString(u"Layer é"));
    w.wrBytes("\x01\x02\x03", 3);
    w.wrDbHandle(OdDbHandle(0x1F2E3D));
    w.wrSoftOwnershipId(resolver.id(0x10));
    w.wrHardOwnershipId(resolver.id(0x11));
    w.wrHardPointerId(OdDbObjectId());
    w.wrSoftPointerId(resolver.id(0xABCDEF0123ull));
    w.wrPoint2d(OdGePoint2d(1.5, -2.5));
    w.wrPoint3d(OdGePoint3d(0.0, 1.0, 3.25));
    w.wrVector2d(OdGeVector2d(0.5, 0.25));
    w.wrVector3d(OdGeVector3d(0.0, 0.0, 1.0));
    w.wrScale3d(OdGeScale3d(2.0, 1.0, 0.5));
    odDwgWriteThickness(&w, 0.0);
    odDwgWriteThickness(&w, 4.5);
    odDwgWriteExtrusion(&w, OdGeVector3d(0.0, 0.0, 1.0));
    odDwgWriteExtrusion(&w, OdGeVector3d(0.6, 0.0, 0.8));
    odDwgWritePointPair(&w, OdGePoint3d(1, 2, 0), OdGePoint3d(1, 5, 0));
    odDwgWritePointPair(&w, OdGePoint3d(1, 2, 3), OdGePoint3d(4, 2, -3));
    odDwgWrRawDouble(&w, 1e300);
    odDwgWrDoubleWithDefault(&w, 7.0, 7.0);
    odDwgWrDoubleWithDefault(&w, 7.25, 7.0);
    odDwgWrNormal(&w, OdGeVector3d(0.0, 1.0, 0.0));
    w.wrInt16(0);

    ReadBack back(w, resolver, version >= OdDb::vAC21);
    OdDwgFileStream& r = back.filer;
    EXPECT_TRUE(r.rdBool());
    EXPECT_EQ(r.rdInt8(), -5);
    EXPECT_EQ(r.rdUInt8(), 250);
    EXPECT_EQ(r.rdInt16(), -32768);
    EXPECT_EQ(r.rdInt32(), 0x12345678);
    EXPECT_EQ(r.rdInt64(), 0x123456789ABCll);
    EXPECT_EQ(r.rdDouble(), 0.1);
    EXPECT_EQ(r.rdString(), OdString(u"Layer é"));
    char bytes[3];
    r.rdBytes(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), "\x01\x02\x03");
    EXPECT_EQ(OdUInt64(r.rdDbHandle()), 0x1F2E3Du);
    EXPECT_EQ(r.rdSoftOwnershipId().handle(), 0x10u);
    EXPECT_EQ(resolver.lastType, OdDb::kSoftOwnershipRef);
    EXPECT_EQ(r.rdHardOwnershipId().handle(), 0x11u);
    EXPECT_EQ(resolver.lastType, OdDb::kHardOwnershipRef);
    EXPECT_TRUE(r.rdHardPointerId().isNull());
    EXPECT_EQ(r.rdSoftPointerId().handle(), 0xABCDEF0123ull);
    EXPECT_EQ(r.rdPoint2d(), OdGePoint2d(1.5, -2.5));
    EXPECT_EQ(r.rdPoint3d(), OdGePoint3d(0.0, 1.0, 3.25));
    EXPECT_EQ(r.rdVector2d(), OdGeVector2d(0.5, 0.25));
    EXPECT_EQ(r.rdVector3d(), OdGeVector3d(0.0, 0.0, 1.0));
    const OdGeScale3d scale = r.rdScale3d();
    EXPECT_EQ(scale.sx, 2.0);
    EXPECT_EQ(scale.sz, 0.5);
    EXPECT_EQ(odDwgReadThickness(&r), 0.0);
    EXPECT_EQ(odDwgReadThickness(&r), 4.5);
    EXPECT_EQ(odDwgReadExtrusion(&r), OdGeVector3d(0.0, 0.0, 1.0));
    EXPECT_EQ(odDwgReadExtrusion(&r), OdGeVector3d(0.6, 0.0, 0.8));
    OdGePoint3d a, b;
    odDwgReadPointPair(&r, a, b);
    EXPECT_EQ(a, OdGePoint3d(1, 2, 0));
    EXPECT_EQ(b, OdGePoint3d(1, 5, 0));
    odDwgReadPointPair(&r, a, b);
    EXPECT_EQ(a, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(b, OdGePoint3d(4, 2, -3));
    EXPECT_EQ(odDwgRdRawDouble(&r), 1e300);
    EXPECT_EQ(odDwgRdDoubleWithDefault(&r, 7.0), 7.0);
    EXPECT_EQ(odDwgRdDoubleWithDefault(&r, 7.0), 7.25);
    EXPECT_EQ(odDwgRdNormal(&r), OdGeVector3d(0.0, 1.0, 0.0));
    EXPECT_EQ(r.rdInt16(), 0);
    // Everything written was read: no bit of the main stream is left over but padding.
    EXPECT_EQ(r.main().bitsLeft(), 0u);
    EXPECT_EQ(r.handles()->bitsLeft(), 0u);
  }
}

// The calls take the format's compact forms: the number of bits each value costs.
TEST(DwgFiler, TypedCallsTakeTheCompactForms) {
  struct Case {
    const char* what;
    int version;
    std::function<void(OdDwgFileStreamWriter&)> write;
    OdUInt64 bits;
  };
  const Case cases[] = {
      {"bool", OdDb::vAC15, [](auto& w) { w.wrBool(false); }, 1},
      {"16-bit 0 (BS)", OdDb::vAC15, [](auto& w) { w.wrInt16(0); }, 2},
      {"16-bit 256 (BS)", OdDb::vAC15, [](auto& w) { w.wrInt16(256); }, 2},
      {"32-bit 0 (BL)", OdDb::vAC15, [](auto& w) { w.wrInt32(0); }, 2},
      {"real 1.0 (BD)", OdDb::vAC15, [](auto& w) { w.wrDouble(1.0); }, 2},
      {"8-bit (RC)", OdDb::vAC15, [](auto& w) { w.wrUInt8(7); }, 8},
      {"2D point (2RD)", OdDb::vAC15, [](auto& w) { w.wrPoint2d(OdGePoint2d()); }, 128},
      {"3D point of zeros (3BD)", OdDb::vAC15, [](auto& w) { w.wrPoint3d(OdGePoint3d()); }, 6},
      {"thickness 0 from R2000", OdDb::vAC15, [](auto& w) { odDwgWriteThickness(&w, 0.0); }, 1},
      {"thickness 0 in R14", OdDb::vAC14, [](auto& w) { odDwgWriteThickness(&w, 0.0); }, 2},
      {"default extrusion from R2000", OdDb::vAC15, [](auto& w) { odDwgWriteExtrusion(&w, OdGeVector3d(0, 0, 1)); }, 1},
      {"default extrusion in R14", OdDb::vAC14, [](auto& w) { odDwgWriteExtrusion(&w, OdGeVector3d(0, 0, 1)); }, 6},
      {"flat point pair equal in y", OdDb::vAC15,
       [](auto& w) { odDwgWritePointPair(&w, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0)); }, 1 + 64 + 2 + 64 + 2},
      {"double equal to its default", OdDb::vAC15, [](auto& w) { odDwgWrDoubleWithDefault(&w, 3.0, 3.0); }, 2},
      // A block reference's normal is three bit doubles, never the one-bit default extrusion.
      {"block reference normal (3BD)", OdDb::vAC15, [](auto& w) { odDwgWrNormal(&w, OdGeVector3d(0, 0, 1)); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdStaticRxObject<OdDwgFileStreamWriter> w(c.version);
    c.write(w);
    EXPECT_EQ(w.main().bitSize(), c.bits);
  }
}

TEST(DwgFiler, TextsGoToTheStringStreamFromR2007AndInlineBefore) {
  for (int version : {OdDb::vAC18, OdDb::vAC21}) {
    OdStaticRxObject<OdDwgFileStreamWriter> w(version);
    w.wrString(OdString(u"abc"));
    EXPECT_EQ(w.strings().bitSize() != 0, version >= OdDb::vAC21);
    EXPECT_EQ(w.main().bitSize() != 0, version < OdDb::vAC21);
  }
  // A record whose string stream flag is clear has only empty texts and reads nothing for them.
  OdStaticRxObject<OdDwgFileStream> r;
  DwgBitWriter main(OdDb::vAC21);
  main.writeBitShort(5);
  r.setStreams(readerOf(main, "main"), std::nullopt, std::nullopt, true);
  EXPECT_TRUE(r.rdString().isEmpty());
  EXPECT_EQ(r.rdInt16(), 5);
}

TEST(DwgFiler, RelativeHandleCodesCountFromTheObjectsHandle) {
  struct Case {
    OdUInt8 code;
    OdUInt64 value;
    OdUInt64 expected;
  };
  const Case cases[] = {{0x6, 0, 0x101}, {0x8, 0, 0xFF}, {0xA, 0x10, 0x110}, {0xC, 0x10, 0xF0}, {0x4, 0x42, 0x42},
                        {0x5, 0, 0}};
  DwgBitWriter handles(OdDb::vAC15);
  for (const Case& c : cases) handles.writeHandle({c.code, c.value});
  StubResolver resolver;
  OdStaticRxObject<OdDwgFileStream> r;
  r.setStreams(DwgBitReader(), std::nullopt, readerOf(handles, "handles"));
  r.setObjectHandle(0x100);
  r.setResolver(&resolver);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const OdDbObjectId id = r.rdSoftPointerId();
    EXPECT_EQ(id.isNull() ? 0 : id.handle(), c.expected);
  }
}

// The owner and layer fields keep their last handle's id: the resolver is asked again only for
// another handle (relative codes applied first), each field apart, and never keeps a null id.
TEST(DwgFiler, RepeatedFieldsAskTheResolverOnlyForANewHandle) {
  struct CountingResolver : StubResolver {
    OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType type) override {
      ++asked;
      if (handle == 0x77) return OdDbObjectId();  // a handle it cannot resolve
      return StubResolver::resolve(handle, type);
    }
    int asked = 0;
  };
  constexpr auto kOwner = OdDwgFileStream::kOwnerField;
  constexpr auto kLayer = OdDwgFileStream::kLayerField;
  struct Case {
    OdUInt64 object;
    OdDwgFileStream::RepeatedField field;
    OdUInt8 code;
    OdUInt64 value;
    OdUInt64 expected;  // 0: the null id
    int asked;          // the resolver's calls so far
  };
  const Case cases[] = {
      {0x100, kOwner, 0x8, 0, 0xFF, 1},     // first owner: asked
      {0x101, kOwner, 0x4, 0xFF, 0xFF, 1},  // the same handle, absolute: kept
      {0x100, kOwner, 0xC, 0x1, 0xFF, 1},   // the same handle, relative: kept
      {0x101, kLayer, 0x5, 0xFF, 0xFF, 2},  // the layer field keeps its own
      {0x102, kOwner, 0x4, 0x20, 0x20, 3},  // another owner: asked
      {0x103, kOwner, 0x4, 0xFF, 0xFF, 4},  // the first again: asked, only the last is kept
      {0x104, kOwner, 0x4, 0, 0, 4},        // the null reference asks nothing
      {0x105, kOwner, 0x4, 0xFF, 0xFF, 4},  // and leaves the kept one
      {0x106, kLayer, 0x5, 0x77, 0, 5},     // a handle resolved to null
      {0x107, kLayer, 0x5, 0x77, 0, 6},     // is asked for again
      {0x108, kLayer, 0x5, 0xFF, 0xFF, 6},  // the kept one outlived them
  };
  DwgBitWriter handles(OdDb::vAC32);
  for (const Case& c : cases) handles.writeHandle({c.code, c.value});
  handles.writeHandle({0x4, 0xFF});
  CountingResolver resolver;
  OdStaticRxObject<OdDwgFileStream> r;
  r.setStreams(DwgBitReader(), std::nullopt, readerOf(handles, "handles"));
  r.setResolver(&resolver);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "object " << std::hex << c.object);
    r.setObjectHandle(c.object);
    const OdDbObjectId id = r.readRepeatedId(OdDb::kSoftPointerRef, c.field);
    EXPECT_EQ(resolver.asked, c.asked);
    EXPECT_EQ(id.isNull() ? 0 : id.handle(), c.expected);
    if (!id.isNull()) {
      EXPECT_EQ(id, resolver.id(c.expected));
      resolver.asked = c.asked;  // the check's own call is not the filer's
    }
  }
  // Another resolver is asked afresh.
  CountingResolver other;
  r.setResolver(&other);
  EXPECT_EQ(r.readRepeatedId(OdDb::kSoftPointerRef, kOwner).handle(), 0xFFu);
  EXPECT_EQ(other.asked, 1);
}

TEST(DwgFiler, IdsInlineReadFromTheMainStream) {
  OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC15);
  StubResolver resolver;
  w.setInline(true, true);
  w.wrInt16(3);
  w.wrHardPointerId(resolver.id(0x12));
  ReadBack back(w, resolver, false);
  back.filer.setIdsInline(true);
  EXPECT_EQ(back.filer.rdInt16(), 3);
  EXPECT_EQ(back.filer.rdHardPointerId().handle(), 0x12u);
}

// Each stream is bounded: reading past it fails the object with eEndOfFile, and a writer
// filer refuses reads (and a reader writes).
TEST(DwgFiler, ReadsPastAStreamFailWithEndOfFile) {
  OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC18);
  StubResolver resolver;
  w.wrInt32(77);
  w.wrSoftPointerId(resolver.id(5));
  ReadBack back(w, resolver, false);
  OdDwgFileStream& r = back.filer;
  EXPECT_EQ(r.rdInt32(), 77);
  EXPECT_EQ(r.rdSoftPointerId().handle(), 5u);
  auto code = [](auto&& call) {
    try {
      call();
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  };
  EXPECT_EQ(code([&] { r.rdDouble(); }), eEndOfFile);
  EXPECT_EQ(code([&] { r.rdHardPointerId(); }), eEndOfFile);
  EXPECT_EQ(code([&] { r.rdString(); }), eEndOfFile);
  EXPECT_EQ(code([&] { r.wrInt16(1); }), eNotApplicable);
  EXPECT_EQ(code([&] { w.rdInt16(); }), eNotApplicable);
}

TEST(DwgFiler, FilerAnswersFileKindVersionAndMaintenance) {
  OdStaticRxObject<OdDwgFileStream> r;
  r.setVersion(OdDb::vAC21, 15);
  int maintenance = 0;
  EXPECT_EQ(r.filerType(), OdDb::kFileFiler);
  EXPECT_EQ(r.dwgVersion(&maintenance), OdDb::vAC21);
  EXPECT_EQ(maintenance, 15);
}

// A count of bytes from the data is checked against what the record still holds before any
// buffer is made for it: a damaged count costs an error, never gigabytes.
TEST(DwgFiler, CountedBytesAreBoundedByTheRecord) {
  const std::vector<OdUInt8> payload = {1, 2, 3, 4, 5};
  struct Case {
    OdInt64 count;
    OdResult error;  // eOk: read
  };
  const Case cases[] = {{5, eOk},
                        {0, eOk},
                        {6, eDwgObjectImproperlyRead},
                        {-1, eDwgObjectImproperlyRead},
                        {0x7FFFFFFF, eDwgObjectImproperlyRead},
                        {OdInt64(1) << 40, eDwgObjectImproperlyRead}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    StubResolver resolver;
    OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC18);
    w.wrBytes(payload.data(), OdUInt32(payload.size()));
    ReadBack r(w, resolver, false);
    EXPECT_EQ(r.filer.bytesLeft(), payload.size());
    try {
      const std::vector<OdUInt8> bytes = r.filer.rdCountedBytes(c.count);
      EXPECT_EQ(c.error, eOk);
      EXPECT_EQ(bytes, std::vector<OdUInt8>(payload.begin(), payload.begin() + c.count));
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.error);
      EXPECT_EQ(r.filer.bytesLeft(), payload.size()) << "nothing read on a refused count";
    }
  }
}

// A run of ids (a block's list of entities) reads as as many single reads of one kind: relative
// codes and null references alike, across the runs the filer resolves at once. It stops before
// a reference it cannot take from one word (a seven-byte handle, the last bytes of the data) and
// before an unknown code, so that the single read after it reads the one or raises the other's
// error.
TEST(DwgFiler, IdRunsReadAsSingleReads) {
  DwgBitWriter handles(OdDb::vAC32);
  std::vector<DwgHandleRef> refs;
  for (OdUInt64 i = 0; i < 150; ++i) {
    const OdUInt8 codes[] = {0x3, 0x6, 0x8, 0xA, 0xC, 0x4};
    refs.push_back({codes[i % 6], i % 7 == 0 ? 0 : 0x40 + i});
  }
  refs[100] = {0x3, 0x123456789ABCDEull};  // seven bytes: not in one word
  for (const DwgHandleRef& ref : refs) handles.writeHandle(ref);
  handles.writeHandle({0x7, 0x1});  // a code no reference has
  for (int pad = 0; pad < 8; ++pad) handles.writeHandle({0x3, 0x55});
  const auto filerOf = [&](StubResolver& resolver, OdStaticRxObject<OdDwgFileStream>& r) {
    r.setStreams(DwgBitReader(), std::nullopt, readerOf(handles, "handles"));
    r.setObjectHandle(0x1000);
    r.setResolver(&resolver);
  };
  StubResolver singly;
  OdStaticRxObject<OdDwgFileStream> one;
  filerOf(singly, one);
  std::vector<OdUInt64> expected;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const OdDbObjectId id = one.rdHardOwnershipId();
    expected.push_back(id.isNull() ? 0 : id.handle());
  }

  StubResolver inRuns;
  OdStaticRxObject<OdDwgFileStream> r;
  filerOf(inRuns, r);
  OdDbObjectId ids[200];
  ASSERT_EQ(r.readIds(OdDb::kHardOwnershipRef, 200, ids), 100u);
  EXPECT_EQ(inRuns.lastType, OdDb::kHardOwnershipRef);
  EXPECT_EQ(r.readIds(OdDb::kHardOwnershipRef, 1, ids + 100), 0u);
  ids[100] = r.rdHardOwnershipId();
  EXPECT_EQ(r.readIds(OdDb::kHardOwnershipRef, 100, ids + 101), 49u);
  for (std::size_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ids[i].isNull() ? 0 : ids[i].handle(), expected[i]);
  }
  EXPECT_EQ(inRuns.stubs.size(), singly.stubs.size());
  EXPECT_THROW(r.rdHardOwnershipId(), OdError);
  // The padding after it: runs stop where a word would reach past the data.
  std::size_t padding = 0;
  while (padding < 8) {
    const std::size_t got = r.readIds(OdDb::kHardOwnershipRef, 8, ids);
    padding += got;
    if (got == 0) {
      EXPECT_EQ(r.rdHardOwnershipId().handle(), 0x55u);
      ++padding;
    }
  }
  EXPECT_EQ(r.readIds(OdDb::kHardOwnershipRef, 1, ids), 0u);
}
