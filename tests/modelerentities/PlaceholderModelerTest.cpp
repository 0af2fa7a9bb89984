// The placeholder and the on-demand holder: bytes kept and written back as they came, the SAB
// end found by its marker, and the real modeler object taking the holder's place on first use.
#include <gtest/gtest.h>
#include <cstring>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/model/AcisFile.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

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

// A SAB model of the given version ended by tagged marker pieces, then bytes after it.
std::vector<OdUInt8> sabWithMarker(int version, const char* third) {
  std::vector<OdUInt8> bytes = modelerTestBytes("ACIS BinaryFile");
  for (int i = 0; i < 4; ++i) bytes.push_back(OdUInt8(version >> (8 * i)));
  for (OdUInt8 b : {OdUInt8(7), OdUInt8(2), OdUInt8('x'), OdUInt8('y'), OdUInt8(17)})
    bytes.push_back(b);
  const char* pieces[] = {"End", "of", third, "data"};
  for (int i = 0; i < 4; ++i) {
    bytes.push_back(i == 3 ? 13 : 14);
    bytes.push_back(OdUInt8(std::strlen(pieces[i])));
    for (const char* c = pieces[i]; *c; ++c) bytes.push_back(OdUInt8(*c));
  }
  return bytes;
}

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
  };
  const Case cases[] = {
      {21800, "ASM", true}, {21700, "ACIS", true}, {21700, "ASM", false}, {21800, "ACIS", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    auto placeholder = OdDummyModelerGeometry::createObject();
    std::vector<OdUInt8> bytes = sabWithMarker(c.version, c.third);
    const std::size_t modelLength = bytes.size();
    bytes.push_back(0x55);  // what follows the model stays in the stream
    auto stream = streamOf(bytes);
    if (!c.ends) {
      EXPECT_THROW(placeholder->readFromStream(stream.get(), nullptr, 1), OdError);
      continue;
    }
    OdUInt32 word = 0;
    placeholder->readFromStream(stream.get(), &word, 1);
    EXPECT_EQ(kOdModelerSabKind | OdUInt32(c.version), word);
    EXPECT_EQ(modelLength, placeholder->storedBytes().size());
    EXPECT_EQ(modelLength, stream->tell());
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
