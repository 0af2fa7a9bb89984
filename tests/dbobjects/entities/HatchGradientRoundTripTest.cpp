// A gradient saved for a version without gradient fields travels in the round-trip xrecord and
// comes back whole on reading: chunk layout by name length, the colour conversions and the read.
#include <cstring>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/filers/OdDbFiler.h"

namespace {

// Reads four bytes in the machine's own order. It copies them because an offset in a byte buffer
// need not be aligned for an integer. The caller must make sure that at + 4 does not pass the end.
OdInt32 wordAt(const std::vector<OdUInt8>& bytes, std::size_t at) {
  OdInt32 value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The top byte 0xC2 marks the word as a true colour and the lower three hold red, green and blue:
// (10, 20, 30) becomes 0xC20A141E.
OdCmColor trueColor(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
  OdCmColor color;
  color.setColor(0xC2000000u | (OdUInt32(r) << 16) | (OdUInt32(g) << 8) | b);
  return color;
}

// Gives each test a hatch with a complete two-stop gradient. The hatch is placed in model space
// because the round-trip record hangs on its extension dictionary, which needs an object that
// lives in a database.
class HatchGradientRoundTripTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_hatch = OdDbHatch::createObject();
    m_db->addObjectWithOwner(m_hatch.get(), m_db->idOfModelSpaceBlock());
    // The entity colour differs from both stops, so a test can see whether a save replaced it.
    m_hatch->setColorIndex(5);
    OdDbHatchImpl* impl = m_hatch->hatchImpl();
    impl->m_gradient = 1;
    impl->m_patternAngle = 0.5;
    impl->m_gradientShift = 0.25;
    impl->m_gradientOneColor = 0;
    impl->m_gradientTint = 0.75;
    impl->m_gradientValues = {0.0, 1.0};
    impl->m_gradientColors = {trueColor(10, 20, 30), trueColor(200, 100, 50)};
  }
  // The hatch is let go before the database that holds it, and both before the base class tears
  // down.
  void TearDown() override {
    m_hatch.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // Reads the stored items anew on each call, so it shows the state after the latest conversion.
  // The list is empty when there is no record.
  std::vector<OdResBufPtr> record() {
    return OdDbRoundTrip::toList(OdDbRoundTrip::readItems(m_hatch.get()).get());
  }
  OdDbDatabasePtr m_db;
  OdDbHatchPtr m_hatch;
};

TEST_F(HatchGradientRoundTripTest, NameLengthDecidesOneOrTwoChunksAndEveryFieldComesBack) {
  struct Case {
    const char* name;
    std::size_t items, firstLength;
    OdInt32 word0, word1;
    std::size_t nameLength;  // of the second chunk when there is one
  };
  // Two plain stops and the header take 112 bytes, and the name adds 4 for its length plus its
  // characters and a zero. Six letters give 112 + 4 + 7 = 123, and ten give 127, the most one
  // chunk holds. Eleven would need 128, so the name moves to a second chunk of 12 + 11 + 1 = 24
  // bytes.
  for (const Case& c : {
           Case{"LINEAR", 2, 123, 123, 2, 0},
           Case{"0123456789", 2, 127, 127, 2, 0},
           Case{"01234567890", 4, 112, 88, 3, 24},
           Case{"HEMISPHERICAL", 4, 112, 88, 3, 26},
       }) {
    OdDbHatchImpl* impl = m_hatch->hatchImpl();
    impl->m_gradientName = OdString::fromUtf8(c.name);
    impl->m_gradient = 1;
    impl->convertForSaveVersion(m_hatch.get(), 0, OdDb::vAC1018Pre);
    const std::vector<OdResBufPtr> items = record();
    // Names and chunks alternate in the list, so 2 items mean one chunk and 4 mean two. The check
    // also guards the indexing below.
    ASSERT_EQ(items.size(), c.items) << c.name;
    EXPECT_EQ(items[0]->getString(), OdString(u"Gradient1")) << c.name;
    const std::vector<OdUInt8> first = items[1]->getBinaryChunk();
    EXPECT_EQ(first.size(), c.firstLength) << c.name;
    EXPECT_EQ(wordAt(first, 0), c.word0) << c.name;
    EXPECT_EQ(wordAt(first, 4), c.word1) << c.name;
    if (c.items == 4) {
      EXPECT_EQ(items[2]->getString(), OdString(u"Gradient4")) << c.name;
      const std::vector<OdUInt8> second = items[3]->getBinaryChunk();
      EXPECT_EQ(second.size(), c.nameLength) << c.name;
      EXPECT_EQ(wordAt(second, 0), OdInt32(c.nameLength)) << c.name;
      EXPECT_EQ(wordAt(second, 4), 4) << c.name;
    }

    // The read takes everything back and leaves no xrecord behind.
    impl->m_gradient = 0;
    // Wipes the gradient fields compared below, so that a match can only come from the record.
    impl->m_gradientName = OdString();
    impl->m_patternAngle = impl->m_gradientShift = impl->m_gradientTint = 0.0;
    impl->m_gradientColors.clear();
    impl->m_gradientValues.clear();
    impl->convertAfterLoad(m_hatch.get(), 0, OdDb::vAC15);
    EXPECT_EQ(impl->m_gradient, 1) << c.name;
    EXPECT_EQ(impl->m_gradientName, OdString::fromUtf8(c.name));
    EXPECT_EQ(impl->m_patternAngle, 0.5);
    EXPECT_EQ(impl->m_gradientShift, 0.25);
    EXPECT_EQ(impl->m_gradientTint, 0.75);
    ASSERT_EQ(impl->m_gradientColors.size(), 2u);
    EXPECT_EQ(impl->m_gradientColors[1].color(), trueColor(200, 100, 50).color());
    EXPECT_EQ(impl->m_gradientValues, (std::vector<double>{0.0, 1.0}));
    EXPECT_TRUE(record().empty()) << c.name;
    // The extension dictionary goes as well once its record has been read, so no empty one stays
    // on the hatch.
    EXPECT_TRUE(m_hatch->xdictionaryId().isNullOrErased()) << c.name;
  }
}

TEST_F(HatchGradientRoundTripTest, SaveConversionByVersionAndRoundTripSwitch) {
  struct Case {
    const char* what;
    int version;
    bool roundTrip, recordWritten;
    OdUInt8 method;  // of the entity colour afterwards
  };
  // The first two versions are neighbours and mark the border where the record becomes necessary.
  // With the switch off there is no record, and the first stop's true colour stays on the hatch;
  // with it on, R2000 gets an index and R12 keeps the true colour.
  for (const Case& c : {
           Case{"R2004 holds gradients", OdDb::vAC1018Pre + 1, true, false,
                OdCmEntityColor::kByACI},
           Case{"the R2004 pre-release does not", OdDb::vAC1018Pre, true, true,
                OdCmEntityColor::kByACI},
           Case{"R2000: first colour, then its index", OdDb::vAC15, true, true,
                OdCmEntityColor::kByACI},
           Case{"switch off: first colour kept true", OdDb::vAC15, false, false,
                OdCmEntityColor::kByColor},
           Case{"R12: no index conversion", OdDb::vAC09, true, true, OdCmEntityColor::kByColor},
       }) {
    // The cases share one hatch and a save may change its colour, so the colour is set again each
    // time.
    m_hatch->setColorIndex(5);
    // A list with nothing but the application name removes that application's xdata.
    m_hatch->setXData(OdResBuf::newRb(1001, OdString(u"ACAD")).get());
    // Storing null erases the record of the case before; otherwise a case that expects none would
    // find the old one.
    OdDbRoundTrip::storeOrErase(m_hatch.get(), nullptr);
    m_host.setSAVEROUNDTRIP(c.roundTrip ? 1 : 0);
    OdDbHatchImpl* impl = m_hatch->hatchImpl();
    impl->convertForSaveVersion(m_hatch.get(), 0, c.version);
    EXPECT_EQ(!record().empty(), c.recordWritten) << c.what;
    const OdUInt32 word = impl->m_color;
    // The top byte of the colour word is its method.
    EXPECT_EQ(OdUInt8(word >> 24), c.method) << c.what;
    if (c.version <= OdDb::vAC15 && c.method == OdCmEntityColor::kByColor) {
      EXPECT_EQ(word, trueColor(10, 20, 30).color()) << c.what;
    }
    // Above R2000 the entity colour must be left alone, so the index is still the 5 set at the
    // start of the case.
    if (c.version > OdDb::vAC15) {
      EXPECT_EQ(word & 0xFFFF, 5u) << c.what;
    }
  }
}

TEST_F(HatchGradientRoundTripTest, ReadTakesColourNamesAndRefusesDamage) {
  // A record whose first stop carries a colour name and a book name.
  auto entry = [](std::vector<OdUInt8>& out, double value, OdUInt32 word, OdInt32 flags,
                  const char* colorName, const char* bookName) {
    // Appends raw bytes in the machine's order, the same order in which wordAt reads them.
    auto put = [&](const void* p, std::size_t n) {
      out.insert(out.end(), static_cast<const OdUInt8*>(p), static_cast<const OdUInt8*>(p) + n);
    };
    auto putInt = [&](OdInt32 v) { put(&v, 4); };
    put(&value, 8);
    putInt(24);
    putInt(1);
    putInt(OdInt32(word));
    putInt(flags);
    for (const char* text : {colorName, bookName}) {
      // A text is its length, counting the closing zero, and then its bytes, so "Sky" takes 4 + 4.
      // An empty text is only a length of 0, without the zero byte.
      const bool flagged = *text != 0;
      putInt(flagged ? OdInt32(std::strlen(text) + 1) : 0);
      if (flagged) put(text, std::strlen(text) + 1);
    }
  };
  // The 48 header bytes come first. The named stop adds 41 bytes, the plain one 32 and the
  // gradient name 11, which makes 132 in all.
  std::vector<OdUInt8> chunk(48, 0);
  const double zero = 0.0;
  std::memcpy(&chunk[16], &zero, 8);
  entry(chunk, 0.0, trueColor(1, 2, 3).color(), 3, "Sky", "Book");
  entry(chunk, 1.0, trueColor(4, 5, 6).color(), 0, "", "");
  const char name[] = "\x07\0\0\0LINEAR";
  chunk.insert(chunk.end(), name, name + sizeof(name));  // length 7, "LINEAR", zero

  // Stores the bytes as a single chunk under the name Gradient1, in place of any record already
  // there.
  auto store = [&](const std::vector<OdUInt8>& bytes) {
    OdResBufPtr head = OdResBuf::newRb(102, OdString(u"Gradient1"));
    OdResBufPtr item = OdResBuf::newRb(1004);
    item->setBinaryChunk(bytes);
    OdDbRoundTrip::append(head, item);
    OdDbRoundTrip::replaceItems(m_hatch.get(), head.get());
  };
  OdDbHatchImpl* impl = m_hatch->hatchImpl();
  impl->m_gradient = 0;
  store(chunk);
  impl->convertAfterLoad(m_hatch.get(), 0, OdDb::vAC15);
  EXPECT_EQ(impl->m_gradient, 1);
  EXPECT_EQ(impl->m_gradientName, OdString(u"LINEAR"));
  EXPECT_EQ(impl->m_gradientColors[0].colorName(), OdString(u"Sky"));
  EXPECT_EQ(impl->m_gradientColors[0].bookName(), OdString(u"Book"));
  EXPECT_EQ(impl->m_gradientColors[1].color(), trueColor(4, 5, 6).color());

  // Cut short, or a name longer than the chunk: refused, hatch and xrecord left as they were.
  for (std::size_t keep : {std::size_t(60), chunk.size() - 3}) {
    // The earlier read set this to 1; at 0 it shows whether a refused read still changed the
    // hatch.
    impl->m_gradient = 0;
    store(std::vector<OdUInt8>(chunk.begin(), chunk.begin() + std::ptrdiff_t(keep)));
    EXPECT_THROW(impl->convertAfterLoad(m_hatch.get(), 0, OdDb::vAC15), OdError) << keep;
    EXPECT_EQ(impl->m_gradient, 0) << keep;
    EXPECT_FALSE(record().empty()) << keep;
  }
}

}  // namespace
