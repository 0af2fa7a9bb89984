// The placeholder and the on-demand holder: bytes kept and written back as they came, the SAB
// end found by its marker, and the real modeler object taking the holder's place on first use.
#include <gtest/gtest.h>
#include <cstring>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// A box written by the solid model itself, as SAT text of version 700.
std::string boxSat() {
  ACIS::File file;
  file.buildBox(1, 2, 3);
  auto out = OdMemoryStream::createNew();
  file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
  std::string text(std::size_t(out->length()), '\0');
  out->rewind();
  out->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

OdSmartPtr<OdMemoryStream> streamOf(const std::vector<OdUInt8>& bytes) {
  auto stream = OdMemoryStream::createNew();
  if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  return stream;
}

std::vector<OdUInt8> written(OdModelerGeometry& modeler, OdUInt32 typeVersion, OdResult* result) {
  auto out = OdMemoryStream::createNew();
  *result = modeler.writeToStream(out.get(), typeVersion, 1);
  std::vector<OdUInt8> bytes(std::size_t(out->length()));
  out->rewind();
  if (!bytes.empty()) out->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

// A SAB model of the given version ended by tagged marker pieces (or pieces joined by '-'),
// `filler` bytes of records before them.
std::vector<OdUInt8> sabWithMarker(int version, const char* third, std::size_t filler = 0,
                                   bool joined = false) {
  std::vector<OdUInt8> bytes = modelerTestBytes("ACIS BinaryFile");
  for (int i = 0; i < 4; ++i) bytes.push_back(OdUInt8(version >> (8 * i)));
  for (OdUInt8 b : {OdUInt8(7), OdUInt8(2), OdUInt8('x'), OdUInt8('y'), OdUInt8(17)})
    bytes.push_back(b);
  for (std::size_t i = 0; i < filler; ++i) bytes.push_back(OdUInt8(0x20 + i % 64));
  const char* pieces[] = {"End", "of", third, "data"};
  for (int i = 0; i < 4; ++i) {
    if (joined) {
      if (i > 0) bytes.push_back('-');
    } else {
      bytes.push_back(i == 3 ? 13 : 14);
      bytes.push_back(OdUInt8(std::strlen(pieces[i])));
    }
    for (const char* c = pieces[i]; *c; ++c) bytes.push_back(OdUInt8(*c));
  }
  return bytes;
}

// A stream that cannot go back (seek is the base's, which refuses), as a caller's may be.
class ForwardOnlyStream : public OdStreamBuf {
 public:
  void setBytes(std::vector<OdUInt8> bytes) { m_bytes = std::move(bytes); }
  OdUInt64 tell() override { return m_at; }
  OdUInt64 length() override { return m_bytes.size(); }
  OdUInt8 getByte() override {
    if (m_at >= m_bytes.size()) throw OdError_EndOfFile();
    return m_bytes[m_at++];
  }
  void getBytes(void* buffer, OdUInt32 count) override {
    if (count > m_bytes.size() - m_at) throw OdError_EndOfFile();
    if (count) std::memcpy(buffer, m_bytes.data() + m_at, count);
    m_at += count;
  }

 private:
  std::vector<OdUInt8> m_bytes;
  std::size_t m_at = 0;
};

class PlaceholderModelerTest : public ModelerTest {};

TEST_F(PlaceholderModelerTest, SatTextIsKeptWithItsVersionAndWrittenBackUnchanged) {
  auto placeholder = OdDummyModelerGeometry::createObject();
  const std::vector<OdUInt8> bytes = modelerTestBytes(boxSat());
  OdUInt32 word = 0;
  ASSERT_EQ(eOk, placeholder->readFromStream(streamOf(bytes).get(), &word, 1));
  EXPECT_EQ(kOdModelerSatKind | 700u, word);
  OdResult result = eOk;
  EXPECT_EQ(bytes, written(*placeholder, 0, &result));
  EXPECT_EQ(eOk, result);
  EXPECT_EQ(bytes, written(*placeholder, kOdModelerSatKind, &result));
  // Another kind or version cannot come from the stored bytes.
  EXPECT_TRUE(written(*placeholder, kOdModelerSabKind, &result).empty());
  EXPECT_EQ(eInvalidDwgVersion, result);
  written(*placeholder, kOdModelerSatKind | 400, &result);
  EXPECT_EQ(eInvalidDwgVersion, result);
}

TEST_F(PlaceholderModelerTest, ShortStreamsAndTextWithoutVersion) {
  auto placeholder = OdDummyModelerGeometry::createObject();
  OdUInt32 word = 1;
  placeholder->readFromStream(streamOf(modelerTestBytes("14 bytes here.")).get(), &word, 1);
  EXPECT_EQ(0u, word);
  EXPECT_TRUE(placeholder->storedBytes().empty());
  placeholder->readFromStream(streamOf(modelerTestBytes("no version here at all")).get(), &word, 1);
  EXPECT_EQ(kOdModelerSatKind | 0xFFFFFFu, word);
  EXPECT_EQ(22u, placeholder->storedBytes().size());
}

TEST_F(PlaceholderModelerTest, SabEndsAtItsMarkerByVersion) {
  struct Case {
    int version;
    const char* third;
    bool ends;
    std::size_t filler;  // long models too: the reader takes bytes in runs
    bool joined;
  };
  const Case cases[] = {{21800, "ASM", true, 0, false},     {21700, "ACIS", true, 0, false},
                        {21700, "ASM", false, 0, false},    {21800, "ACIS", false, 0, false},
                        {21800, "ASM", true, 10000, false}, {21700, "ASM", false, 10000, false},
                        {21800, "ASM", true, 0, true},      {21700, "ACIS", true, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.filler << " " << c.joined);
    auto placeholder = OdDummyModelerGeometry::createObject();
    std::vector<OdUInt8> bytes = sabWithMarker(c.version, c.third, c.filler, c.joined);
    const std::vector<OdUInt8> model = bytes;
    bytes.push_back(0x55);  // what follows the model stays in the stream
    auto stream = streamOf(bytes);
    if (!c.ends) {
      // Data without its marker is damaged: every byte of it is kept, to be written back.
      EXPECT_THROW(placeholder->readFromStream(stream.get(), nullptr, 1), OdError);
      EXPECT_EQ(bytes, placeholder->storedBytes());
      continue;
    }
    OdUInt32 word = 0;
    placeholder->readFromStream(stream.get(), &word, 1);
    EXPECT_EQ(kOdModelerSabKind | OdUInt32(c.version), word);
    EXPECT_EQ(model, placeholder->storedBytes());
    EXPECT_EQ(model.size(), stream->tell());
  }
}

// The model's end is the same whether the stream can go back (read in large pieces, then put
// back after the marker) or not (read in runs that end where the marker could): a marker
// across a piece's end, and a start of one that fails, whose failing letter starts nothing.
// A model of `filler` bytes and its end marker, before which stands a false start of one whose
// second letter fails.
std::vector<OdUInt8> sabWithNearMissBeforeItsEnd(std::size_t filler) {
  const std::string nearMiss = "EEnd-of-ACIS-data";
  std::vector<OdUInt8> model = sabWithMarker(21700, "ACIS", filler, true);
  model.insert(model.end() - 16, nearMiss.begin(), nearMiss.end());
  return model;
}

TEST_F(PlaceholderModelerTest, SabEndsAtItsMarkerWhateverTheStream) {
  for (const std::size_t filler : {std::size_t(0), std::size_t(65520), std::size_t(200000)}) {
    for (const bool goesBack : {true, false}) {
      SCOPED_TRACE(testing::Message() << filler << (goesBack ? " seekable" : " forward only"));
      const std::vector<OdUInt8> model = sabWithNearMissBeforeItsEnd(filler);
      std::vector<OdUInt8> bytes = model;
      bytes.insert(bytes.end(), {0x55, 'E', 'n', 'd'});
      OdSmartPtr<OdStreamBuf> stream;
      if (goesBack) {
        stream = streamOf(bytes);
      } else {
        auto forward = OdRxObjectImpl<ForwardOnlyStream>::createObject();
        forward->setBytes(bytes);
        stream = forward;
      }
      auto placeholder = OdDummyModelerGeometry::createObject();
      OdUInt32 word = 0;
      ASSERT_EQ(eOk, placeholder->readFromStream(stream.get(), &word, 1));
      EXPECT_EQ(kOdModelerSabKind | 21700u, word);
      EXPECT_EQ(model, placeholder->storedBytes());
      EXPECT_EQ(model.size(), stream->tell());
    }
  }
}

// A DWG record's filer that cannot look ahead, as a filer of another kind may be.
class NotLookingAheadDwgStream : public OdDwgFileStream {
 public:
  OdUInt32 peekBytes(void*, OdUInt32) override { return 0; }
};

// A DWG record's SAB model, stored without its length, ends at its marker whether the filer
// looks ahead (in pieces from 4 KB) or not (in runs that end where the marker could): a marker
// across a piece's end and a false start before it, the record's next field read as written.
TEST(DwgAcisBlock, SabEndsAtItsMarkerWithOrWithoutLookingAhead) {
  for (const std::size_t filler : {std::size_t(0), std::size_t(4080), std::size_t(70000)}) {
    for (const bool looksAhead : {true, false}) {
      SCOPED_TRACE(testing::Message() << filler << (looksAhead ? " looking ahead" : " in runs"));
      const std::vector<OdUInt8> model = sabWithNearMissBeforeItsEnd(filler);
      OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC24);
      w.wrBool(false);  // a model
      w.wrBool(false);
      w.wrInt16(2);                                     // SAB
      w.wrBytes(model.data(), OdUInt32(model.size()));  // bit-unaligned after the flags
      w.wrInt32(12345);
      DwgBitReader main(w.main().bytes().data(), w.main().bytes().size(), OdDb::vAC24, "main");
      main.setBitLimit(w.main().bitSize());
      OdStaticRxObject<OdDwgFileStream> ahead;
      OdStaticRxObject<NotLookingAheadDwgStream> inRuns;
      OdDwgFileStream& filer = looksAhead ? static_cast<OdDwgFileStream&>(ahead) : inRuns;
      filer.setStreams(main, std::nullopt, std::nullopt);
      filer.setVersion(OdDb::vAC24);
      std::vector<OdUInt8> bytes;
      ASSERT_TRUE(odReadDwgAcisBlock(&filer, bytes));
      EXPECT_EQ(model, bytes);
      EXPECT_EQ(12345, filer.rdInt32());
    }
  }
}

TEST_F(PlaceholderModelerTest, HasMaterialAttributesSearchesTheBytes) {
  auto placeholder = OdDummyModelerGeometry::createObject();
  placeholder->readFromStream(streamOf(modelerTestBytes("700 0 1 0 @8 material x")).get(), nullptr,
                              1);
  EXPECT_EQ(1, placeholder->hasMaterialAttributes());
  placeholder->readFromStream(streamOf(modelerTestBytes(boxSat())).get(), nullptr, 1);
  EXPECT_EQ(0, placeholder->hasMaterialAttributes());
}

TEST_F(PlaceholderModelerTest, HolderPutsTheRealObjectIntoItsOwnersSlot) {
  OdModelerGeometryPtr slot;
  slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  const std::vector<OdUInt8> bytes = modelerTestBytes(boxSat());
  slot->readFromStream(streamOf(bytes).get(), nullptr, 1);
  OdResult result = eOk;
  // A write that keeps the kind and version passes the bytes on without loading anything.
  EXPECT_EQ(bytes, written(*slot, kOdModelerSatKind | 700, &result));
  EXPECT_NE(nullptr, dynamic_cast<OdModelerGeometryOnDemand*>(slot.get()));
  // Any other operation loads the modeler and the real object takes the holder's place.
  slot->classifyBody();
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(slot.get());
  ASSERT_NE(nullptr, real);
  EXPECT_EQ(0, real->hasNoBody());
}

TEST_F(PlaceholderModelerTest, WithoutTheModuleTheHolderAnswersAsThePlaceholder) {
  odrxUnloadModule(u"ModelerGeometry");
  OdModelerGeometryPtr slot;
  slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  slot->readFromStream(streamOf(modelerTestBytes(boxSat())).get(), nullptr, 1);
  // The module is in the static table: the holder loads it by name.
  slot->classifyBody();
  EXPECT_NE(nullptr, dynamic_cast<OdModelerGeometryNRImpl*>(slot.get()));
}

}  // namespace
