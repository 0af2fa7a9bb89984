// The graphics cache file's framing and values, the registry that maps a file's identities back
// to objects, and the link to the drawing database: what a damaged file gets is a clear refusal.
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include "CacheFileTestSupport.h"
#include "GsVectorizerEnvironment.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "gs/cache/filer/OdGsFilerDbLinker.h"
#include "gs/cache/filer/OdGsFilerSubstitutor.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {

// Writes cache files into memory and checks their bytes, their sections and values as read back,
// and the error codes that damaged content or the wrong mode gives. writer() puts a fresh stream
// into m_stream and reader() opens a copy of its bytes, so a test writes first and each reader
// starts at the beginning. The substitution tests need no file: they give a registry keys, values
// and locations to fill. The last test follows object ids through a database link into handles and
// back.
class CacheFilerTest : public GsVectorizerEnvironment {
 protected:
  // A filer writing into a fresh stream.
  OdGsFilerPtr writer() {
    m_stream = OdMemoryStream::createNew();
    return odgsCreateFiler(m_stream.get(), true, nullptr);
  }
  // A filer reading what the last writer wrote.
  OdGsFilerPtr reader() {
    // streamBytes() leaves m_stream rewound to its start, so the writing has to be finished before
    // this is called.
    return odgsCreateFiler(streamOf(streamBytes(*m_stream)).get(), false, nullptr);
  }
  OdMemoryStreamPtr m_stream;
};

TEST_F(CacheFilerTest, AFileClosedAtOnceHoldsTheHeaderAlone) {
  OdGsFilerPtr filer = writer();
  ASSERT_FALSE(filer.isNull());
  // A section is a 32-bit kind, a 32-bit length, the body and the marker 0xFFFFFFFF. Here the kind
  // is 0 and the length 12: four bytes for the length field itself, four for the magic and four
  // for the version. Kind and marker are not counted.
  EXPECT_EQ(streamBytes(*m_stream),
            (std::vector<OdUInt8>{0,   0,   0,   0, 12, 0, 0,    0,    'T',  'G',
                                  'S', 'S', 200, 0, 0,  0, 0xFF, 0xFF, 0xFF, 0xFF}));
  OdGsFilerPtr read = reader();
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->version(), 200u);
  EXPECT_EQ(read->readSection(), -1) << "the end of the stream";
}

TEST_F(CacheFilerTest, StreamsThatAreNoCacheFileGetNoFiler) {
  const std::vector<OdUInt8> good = {0,   0,   0,   0, 12, 0, 0,    0,    'T',  'G',
                                     'S', 'S', 201, 0, 0,  0, 0xFF, 0xFF, 0xFF, 0xFF};
  OdGsFilerPtr other = odgsCreateFiler(streamOf(good).get(), false, nullptr);
  // An unfamiliar version is no reason for a null filer, so a caller that cares has to look at
  // version().
  ASSERT_FALSE(other.isNull()) << "another version is taken as it is";
  EXPECT_EQ(other->version(), 201u);
  // Each case after the empty one spoils a single part of the header. The cut at 14 bytes falls
  // inside the version, which takes bytes 12 to 15; the last case has 1 where the section's end
  // marker belongs.
  const struct {
    const char* what;
    std::vector<OdUInt8> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut in the header", std::vector<OdUInt8>(good.begin(), good.begin() + 14)},
      {"another magic",
       {0, 0, 0, 0, 12, 0, 0, 0, 'T', 'G', 'S', 'X', 200, 0, 0, 0, 255, 255, 255, 255}},
      {"another first section",
       {3, 0, 0, 0, 12, 0, 0, 0, 'T', 'G', 'S', 'S', 200, 0, 0, 0, 255, 255, 255, 255}},
      {"no end marker", {0, 0, 0, 0, 12, 0, 0, 0, 'T', 'G', 'S', 'S', 200, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(odgsCreateFiler(streamOf(c.bytes).get(), false, nullptr).isNull()) << c.what;
}

TEST_F(CacheFilerTest, SectionsNestAndDisabledOnesAreSkippedWhole) {
  OdGsFilerPtr filer = writer();
  filer->beginWriteSection(7);
  filer->beginWriteSection(9);  // empty: its length counts the length field alone
  filer->endWriteSection(9);
  // Section 7 is still open here, but ending a nested section does not make the outer one current
  // again. Ending 7 below works all the same.
  EXPECT_EQ(filer->currentSection(), -1);
  filer->beginWriteSection(10);
  filer->writeUInt32(42);
  filer->endWriteSection(10);
  filer->endWriteSection(7);
  filer->beginWriteSection(15);
  filer->writeUChar(5);
  filer->endWriteSection(15);
  filer->writeEndMarker();
  const std::vector<OdUInt8> bytes = streamBytes(*m_stream);
  ASSERT_EQ(bytes.size(), 20u + 8 + (8 + 4) + (8 + 4 + 4) + 4 + (8 + 1 + 4) + 4);
  // Section 7 starts at byte 20 behind the header, so its length is at 24. Section 9 starts at 28
  // with its length at 32, and section 10 at 40 with its length at 44. The low byte is enough to
  // compare, as the lengths are below 256.
  EXPECT_EQ(bytes[24], 4 + 12 + 16) << "the outer length holds the nested sections";
  EXPECT_EQ(bytes[32], 4) << "an empty body";
  EXPECT_EQ(bytes[44], 8) << "one 32-bit value";

  OdGsFilerPtr read = reader();
  ASSERT_EQ(read->readSection(), 7);
  ASSERT_EQ(read->readSection(), 9);
  EXPECT_TRUE(read->readEndOfSection());
  ASSERT_EQ(read->readSection(), 10);
  EXPECT_EQ(read->readUInt32(), 42u);
  EXPECT_TRUE(read->readEndOfSection());
  EXPECT_TRUE(read->readEndOfSection()) << "the outer section's end marker";
  read->skipSection();  // after an end marker: moves by nothing
  ASSERT_EQ(read->readSection(), 15);
  EXPECT_EQ(read->readUChar(), 5);
  EXPECT_EQ(codeOf([&] { read->readSection(); }), eOk);
  EXPECT_EQ(read->currentSection(), -1);

  read = reader();
  // Disabling 7 makes readSection() pass over it by its length, so the enabled sections 9 and 10
  // inside it do not turn up either.
  read->setReadSectionEnabled(7, false);
  EXPECT_EQ(read->readSection(), 15) << "the model and what it holds are skipped";
  read->skipSection();
  EXPECT_EQ(read->readSection(), -1) << "the lone end marker";
  // The same -1 stands for a lone end marker and for the end of the stream, so the result does not
  // tell them apart.
  EXPECT_EQ(read->readSection(), -1) << "the end of the stream";

  // Section kinds end at 63; asking about a higher one answers false instead of failing.
  EXPECT_FALSE(read->isReadSectionEnabled(64));
  EXPECT_FALSE(read->isWriteSectionEnabled(64));
  EXPECT_TRUE(read->isReadSectionEnabled(63));
}

TEST_F(CacheFilerTest, ValuesComeBackAsWritten) {
  OdGsFilerPtr filer = writer();
  const std::size_t header = 20;
  filer->writeString(OdString());
  filer->writeAnsiString("");
  filer->writeHandle(nullptr);
  // An empty string still takes its 32-bit length, and a null id a full 64-bit handle.
  EXPECT_EQ(m_stream->length(), header + 4 + 4 + 8) << "empty strings and a null id";
  const OdUInt16 none[1] = {0};
  filer->writeUInt16Run(0, none);
  filer->writeUInt64Run(0, nullptr);
  // A run stores no count, unlike the arrays below, so its reader must know the length from
  // elsewhere. With a count of zero the null pointer is not followed.
  EXPECT_EQ(m_stream->length(), header + 16) << "runs of nothing write nothing";
  OdGeMatrix3d matrix;
  matrix.entry[0][3] = 5.0;
  OdGeExtents3d box;
  box.set(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  filer->writeString(u"Layer \u00e9");
  filer->writeAnsiString("abc");
  filer->writeMatrix3d(matrix);
  filer->writeExtents3d(box);
  filer->writeUInt32Array({7, 8});
  filer->writePoint2dArray({OdGePoint2d(1, 2)});
  // The address alone serves as identity, so a plain int will do.
  const int object = 0;
  filer->writePointer(&object);
  filer->writePointer(nullptr);
  filer->writePointer(&object);

  // Values carry no tags, so they have to be read in the order in which they were written. The
  // empty runs left nothing to read.
  OdGsFilerPtr read = reader();
  EXPECT_TRUE(read->readString().isEmpty());
  EXPECT_TRUE(read->readAnsiString().empty());
  EXPECT_EQ(read->readHandle(), nullptr);
  EXPECT_EQ(read->readString(), OdString(u"Layer \u00e9"));
  EXPECT_EQ(read->readAnsiString(), "abc");
  EXPECT_EQ(read->readMatrix3d().entry[0][3], 5.0);
  EXPECT_EQ(read->readExtents3d().maxPoint(), OdGePoint3d(4, 5, 6));
  std::vector<OdUInt32> words;
  read->readUInt32Array(words);
  EXPECT_EQ(words, (std::vector<OdUInt32>{7, 8}));
  std::vector<OdGePoint2d> points;
  read->readPoint2dArray(points);
  ASSERT_EQ(points.size(), 1u);
  // What comes back is a number standing for the object, not its address; zero is kept for null.
  const OdUInt32 first = read->readPointer();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(read->readPointer(), 0u) << "null";
  EXPECT_EQ(read->readPointer(), first) << "one identity per object";
}

// What a damaged or hostile file holds is refused with "Invalid input" (or the stream's end of
// file), never read into an allocation it cannot fill.
TEST_F(CacheFilerTest, DamagedValuesAreRefusedClearly) {
  // Each write lambda adds its content behind a sound header, so the filer opens and the error has
  // to come from the read lambda.
  const struct {
    const char* what;
    std::function<void(OdGsFiler&)> write;
    std::function<void(OdGsFiler&)> read;
    OdResult expected;
  } cases[] = {
      {"an array count beyond the file", [](OdGsFiler& f) { f.writeUInt32(0x40000000); },
       [](OdGsFiler& f) {
         // 0x40000000 items of four bytes make 2^32 bytes, a product that wraps to 0 in 32 bits,
         // so the count must not be checked that way.
         std::vector<OdUInt32> items;
         f.readUInt32Array(items);
       },
       eInvalidInput},
      {"a negative string length", [](OdGsFiler& f) { f.writeInt(-2); },
       [](OdGsFiler& f) { f.readString(); }, eInvalidInput},
      {"a string longer than the file", [](OdGsFiler& f) { f.writeInt(100); },
       [](OdGsFiler& f) { f.readAnsiString(); }, eInvalidInput},
      {"a handle array beyond the file", [](OdGsFiler& f) { f.writeUInt32(3); },
       [](OdGsFiler& f) {
         std::vector<OdDbStub*> ids;
         f.readHandleArray(ids);
       },
       eInvalidInput},
      {"a section longer than the file",
       [](OdGsFiler& f) {
         f.writeUInt32(5);
         // The section head is written by hand, because endWriteSection() would fill in the true
         // length.
         f.writeUInt32(1000);
       },
       [](OdGsFiler& f) { f.readSection(); }, eInvalidInput},
      {"a section shorter than its length field",
       [](OdGsFiler& f) {
         f.writeUInt32(5);
         // The length counts its own four bytes, so 4 is the smallest valid value.
         f.writeUInt32(2);
       },
       [](OdGsFiler& f) { f.readSection(); }, eInvalidInput},
      {"a section that does not end where its record does",
       [](OdGsFiler& f) {
         f.beginWriteSection(5);
         f.writeUInt32(1);
         f.endWriteSection(5);
       },
       [](OdGsFiler& f) {
         f.readSection();
         // The value was not read, so its 1 is found where the end marker should be.
         f.readEndOfSection();
       },
       eInvalidInput},
      {"a value past the end", [](OdGsFiler&) {}, [](OdGsFiler& f) { f.readDouble(); }, eEndOfFile},
      {"a value that must be finite",
       [](OdGsFiler& f) { f.writeDouble(std::numeric_limits<double>::quiet_NaN()); },
       [](OdGsFiler& f) { f.readFiniteDouble(); }, eInvalidInput},
      {"nesting without end", [](OdGsFiler&) {},
       [](OdGsFiler& f) {
         // Nothing leaves the nesting again, so the depth limit must be reached within 100
         // entries.
         for (int i = 0; i < 100; ++i) f.enterNesting();
       },
       eInvalidInput},
  };
  for (const auto& c : cases) {
    OdGsFilerPtr filer = writer();
    c.write(*filer);
    OdGsFilerPtr read = reader();
    ASSERT_FALSE(read.isNull()) << c.what;
    EXPECT_EQ(codeOf([&] { c.read(*read); }), c.expected) << c.what;
  }
}

TEST_F(CacheFilerTest, EachModeRefusesTheOperationsOfTheOther) {
  OdGsFilerPtr filer = writer();
  // The header is all that has been written, yet the error is about the mode and not the end of
  // the file: the mode is checked first.
  EXPECT_EQ(codeOf([&] { filer->readSection(); }), eNotOpenForRead);
  EXPECT_EQ(codeOf([&] { filer->readUInt32(); }), eNotOpenForRead);
  EXPECT_EQ(codeOf([&] { filer->checkDatabaseHash(nullptr); }), eNotOpenForRead);
  OdGsFilerPtr read = reader();
  EXPECT_EQ(codeOf([&] { read->beginWriteSection(5); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { read->writeEndMarker(); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { read->writeDouble(1.0); }), eNotOpenForWrite);
}

TEST_F(CacheFilerTest, NamedObjectsAndWrittenObjects) {
  OdGsFilerPtr filer = writer();
  OdGsFiler_SubstitutorImplPtr object = OdGsFiler_SubstitutorImpl::createObject();
  filer->setArbitraryData(u"context", object.get());
  EXPECT_EQ(filer->arbitraryData(u"context").get(), object.get());
  // Storing null under a name removes the entry.
  filer->setArbitraryData(u"context", nullptr);
  EXPECT_FALSE(filer->hasArbitraryData(u"context"));
  EXPECT_TRUE(filer->arbitraryData(u"other").isNull());
  const int shared = 0;
  filer->registerWrittenPointer(&shared);
  EXPECT_TRUE(filer->isPointerWritten(&shared));
  filer->unregisterWrittenPointer(&shared);
  EXPECT_FALSE(filer->isPointerWritten(&shared));
}

// ---- substitution ----

class CountedObject : public OdRxObject {
 public:
  // The count starts at 1 for the owner, and release() does not delete at zero, so objects can
  // live on the stack and have their counts read.
  long refs = 1;
  void addRef() override { ++refs; }
  void release() override { --refs; }
  long numRefs() const override { return refs; }
};

TEST(CacheFileSubstitution, RequestsAreFilledOnceTheirValuesAreKnown) {
  OdGsFiler_SubstitutorImplPtr registry = OdGsFiler_SubstitutorImpl::createObject();
  const OdUInt32 key = 7;
  int target = 0;
  void* known = nullptr;
  registry->setReference(&key, &target, 4, true, false);
  registry->requestPlainSubstitution(&known, &key, 4, true, true);
  EXPECT_EQ(known, &target) << "a known value is applied at once";
  EXPECT_EQ(registry->requestCount(4), 0u) << "and not registered";

  const OdUInt32 later = 9;
  void* first = nullptr;
  void* second = nullptr;
  registry->requestPlainSubstitution(&first, &later, 4, true, true);
  registry->requestPlainSubstitution(&first, &later, 4, true, true);
  registry->requestPlainSubstitution(&second, &later, 4, true, true);
  EXPECT_EQ(registry->requestCount(4), 2u) << "a location is registered once";
  int other = 0;
  registry->setReference(&later, &other, 4, true, false);
  EXPECT_EQ(first, nullptr) << "nothing applied before the run";
  // The last argument decides whether the registry forgets its values and requests after applying
  // them. With true both counts drop to zero; with false, as in the next test, they stay and can
  // be applied again.
  registry->runSubstitutions(nullptr, 0, true);
  EXPECT_EQ(first, &other);
  EXPECT_EQ(second, &other);
  EXPECT_EQ(registry->valueCount(4) + registry->requestCount(4), 0u) << "forgotten";
  first = nullptr;
  registry->runSubstitutions(nullptr, 0, false);
  EXPECT_EQ(first, nullptr) << "a second run applies nothing";
}

TEST(CacheFileSubstitution, KeySizesNeverMeetAndCountedActuatorsCount) {
  OdGsFiler_SubstitutorImplPtr registry = OdGsFiler_SubstitutorImpl::createObject();
  const OdUInt64 wide = 5;  // its first four bytes equal the short key's
  const OdUInt32 narrow = 5;
  int a = 0;
  int b = 0;
  registry->setReference(&wide, &a, 8, true, false);
  registry->setReference(&narrow, &b, 4, true, false);
  void* slot = nullptr;
  registry->requestPlainSubstitution(&slot, &wide, 8, true, true);
  EXPECT_EQ(slot, &a);
  registry->requestPlainSubstitution(&slot, &narrow, 4, true, true);
  EXPECT_EQ(slot, &b);
  registry->setReference(&narrow, &b, 3, true, true);  // another size: nothing
  EXPECT_EQ(registry->valueCount(3), 0u);

  CountedObject object;
  const OdUInt32 key = 11;
  OdRxObject* held = nullptr;
  registry->requestObjectSubstitution(&held, &key, true, false);
  registry->setReference(&key, &object, 4, true, false);
  registry->runSubstitutions(nullptr, 0, false);
  // The request and its value outlived the first run, so this run applies them again: 1 reference
  // at the start plus 2 applications gives 3. The pointer already in held is overwritten without
  // being released.
  registry->runSubstitutions(nullptr, 0, false);
  EXPECT_EQ(held, &object);
  EXPECT_EQ(object.refs, 3) << "one reference per application";

  TPtrSubstitutionActuator<CountedObject> counted;
  CountedObject* kept = &object;
  counted.substitute(&kept, nullptr);
  EXPECT_EQ(kept, &object) << "a null value leaves the location alone";
  CountedObject next;
  // Unlike the registry's runs above, this replaces a counted pointer: the old object is released,
  // 3 to 2, and the new one gains a reference, 1 to 2.
  counted.substitute(&kept, &next);
  EXPECT_EQ(kept, &next);
  EXPECT_EQ(object.refs, 2);
  EXPECT_EQ(next.refs, 2);
}

// ---- the database link ----

TEST_F(CacheFilerTest, ObjectsAreWrittenAsHandlesOfTheLinkedDatabase) {
  KxHandleDatabasePE pe;
  // Declared after pe so that it is destroyed first and detaches the extension while pe still
  // exists.
  KxHandleDatabaseRegistration registration(pe);
  KxTestDrawing& drawing = m_drawing;
  OdStaticRxObject<KxTestEntity> database;
  pe.database = &database;
  OdDbStub* known = drawing.newId();
  OdDbStub* stranger = drawing.newId();
  pe.ids = {known};
  OdGsFilerDbLinkerPtr link = OdGsFilerDbLinkerImpl::createObject(&database);
  EXPECT_EQ(link->handleOf(known), 1u);
  EXPECT_EQ(link->handleOf(nullptr), 0u);
  EXPECT_EQ(link->idOf(2), nullptr) << "a handle the database does not hold";
  EXPECT_EQ(link->databaseOf(known), &database);
  EXPECT_TRUE(link->databaseHash(&database).empty());

  // The stream is set up here because writer() opens its filer without a database.
  m_stream = OdMemoryStream::createNew();
  OdGsFilerPtr filer = odgsCreateFiler(m_stream.get(), true, &database);
  filer->writeHandle(known);
  // An id the database does not know has handle 0, so it is written without an error and comes
  // back as null.
  filer->writeHandle(stranger);
  filer->writeDatabaseHash(&database);
  OdGsFilerPtr read = odgsCreateFiler(streamOf(streamBytes(*m_stream)).get(), false, &database);
  EXPECT_EQ(read->database(), &database);
  EXPECT_EQ(read->readHandle(), known);
  EXPECT_EQ(read->readHandle(), nullptr);
  EXPECT_TRUE(read->checkDatabaseHash(&database));

  // A database without the extension translates nothing.
  OdStaticRxObject<OdGsFiler_SubstitutorImpl> plain;
  // The extension is attached to the drawable class, and plain is no drawable. So known, which had
  // handle 1 through the first link, gets 0 here although the registration is still in force.
  OdGsFilerDbLinkerPtr none = OdGsFilerDbLinkerImpl::createObject(&plain);
  EXPECT_EQ(none->handleOf(known), 0u);
  EXPECT_EQ(none->idOf(1), nullptr);
}

}  // namespace
