// A gradient hatch saved for a version before R2004 keeps its gradient in the round-trip xrecord
// of its extension dictionary: a "Gradient1" binary chunk with the angle, shift, tint and two
// colour stops, and the name in the same chunk or, when long, in a "Gradient4" chunk after it.
#include <cstring>
#include "db/core/values/OdCmColor.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdAnsiString.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr int kGradientRoundTripVersion = OdDb::vAC1018Pre + 1;  // R2004
constexpr std::size_t kFixedPart = 112;                      // header, values and two colours
constexpr const OdChar* kFirstMarker = u"Gradient1";
constexpr const OdChar* kNameMarker = u"Gradient4";

using Bytes = std::vector<OdUInt8>;

void put(Bytes& out, const void* value, std::size_t size) {
  // The platform is little-endian like the record. Grown then copied: an insert of a range
  // into an empty vector trips the optimiser's overflow warning.
  const std::size_t at = out.size();
  out.resize(at + size);
  std::memcpy(out.data() + at, value, size);
}
void putInt32(Bytes& out, OdInt32 value) { put(out, &value, 4); }
void putInt16(Bytes& out, OdInt16 value) { put(out, &value, 2); }
void putDouble(Bytes& out, double value) { put(out, &value, 8); }
void setInt32At(Bytes& out, std::size_t at, OdInt32 value) { std::memcpy(&out[at], &value, 4); }

void putName(Bytes& out, const OdString& name) {
  const OdAnsiString narrow(name);
  putInt32(out, OdInt32(narrow.getLength() + 1));
  put(out, narrow.c_str(), std::size_t(narrow.getLength()));
  out.push_back(0);
}

// Reads a chunk; every read is checked against its end.
class ChunkReader {
 public:
  explicit ChunkReader(const Bytes& bytes) : m_bytes(bytes) {}
  OdInt32 int32() { return take<OdInt32>(); }
  OdInt16 int16() { return take<OdInt16>(); }
  double real() { return take<double>(); }
  // `count` bytes, the last a terminating zero that is dropped.
  OdString text(OdInt32 count) {
    if (count < 0 || std::size_t(count) > left()) throw OdError(eEndOfFile);
    const char* at = reinterpret_cast<const char*>(m_bytes.data() + m_at);
    m_at += std::size_t(count);
    return count > 0 ? OdString(at, count - 1, kOdSystemCodePage) : OdString();
  }
  std::size_t position() const { return m_at; }

 private:
  std::size_t left() const { return m_bytes.size() - m_at; }
  template <typename T>
  T take() {
    if (sizeof(T) > left()) throw OdError(eEndOfFile);
    T value;
    std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
    m_at += sizeof(T);
    return value;
  }
  const Bytes& m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

// One colour stop from the entry's colour fields on: two words that carry nothing, the packed
// colour, flags, then the colour name and book name when the flags say they are there.
OdCmColor odReadRoundTripColor(ChunkReader& in) {
  in.int32();
  in.int16();
  in.int16();
  OdCmColor color;
  color.setColor(OdUInt32(in.int32()));
  const OdInt32 flags = in.int32();
  OdString colorName, bookName;
  const OdInt32 colorNameLength = in.int32();
  if (flags & 1) colorName = in.text(colorNameLength);
  const OdInt32 bookNameLength = in.int32();
  if (flags & 2) bookName = in.text(bookNameLength);
  color.setNames(colorName, bookName);
  return color;
}

void OdDbHatchImpl::writeGradientRoundTrip(OdDbObject* object) const {
  // A record needs both stops; a hatch without them keeps no gradient in the older file rather
  // than failing the whole save.
  if (m_gradientColors.size() < 2 || m_gradientValues.size() < 2) return;
  Bytes chunk;
  for (OdInt32 word : {0, 2, 1, 0}) putInt32(chunk, word);
  putDouble(chunk, m_patternAngle);
  putDouble(chunk, m_gradientShift);
  putInt32(chunk, m_gradientOneColor ? 1 : 0);
  putDouble(chunk, m_gradientTint);
  putInt32(chunk, OdInt32(m_gradientColors.size()));
  for (std::size_t i = 0; i < 2; ++i) {
    putDouble(chunk, m_gradientValues[i]);
    putInt32(chunk, 24);
    putInt16(chunk, 1);
    putInt16(chunk, 0);
    putInt32(chunk, OdInt32(m_gradientColors[i].color()));
    for (int word = 0; word < 3; ++word) putInt32(chunk, 0);  // no flags, no names
  }

  OdResBufPtr head = OdResBuf::newRb(102, OdString(kFirstMarker));
  OdResBuf* last = head.get();
  auto appendChunk = [&](const Bytes& bytes) {
    OdResBufPtr item = OdResBuf::newRb(1004);
    item->setBinaryChunk(bytes);
    last = OdDbRoundTrip::append(head, item);
  };
  if (std::size_t(m_gradientName.getLength()) + kFixedPart + 5 >= 128) {
    // The first chunk's length word says 88 here, whatever its real length.
    setInt32At(chunk, 0, 88);
    setInt32At(chunk, 4, 3);
    appendChunk(chunk);
    last = OdDbRoundTrip::append(head, OdResBuf::newRb(102, OdString(kNameMarker)));
    chunk.clear();
    putInt32(chunk, 0);
    putInt32(chunk, 4);
  }
  putName(chunk, m_gradientName);
  setInt32At(chunk, 0, OdInt32(chunk.size()));
  appendChunk(chunk);
  (void)last;
  OdDbRoundTrip::replaceItems(object, head.get());
}

void OdDbHatchImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                          bool saveRoundTrip) {
  const bool roundTrip = saveRoundTrip && odDbSaveRoundTrip(object);
  if (version < kGradientRoundTripVersion && m_gradient) {
    if (version <= OdDb::vAC15 && !m_gradientColors.empty()) {
      // Readers of those versions show the fill in the entity colour; a stop whose colour word
      // an entity cannot take leaves the entity colour as it was.
      OdUInt32 word = m_color;
      try {
        OdCmEntityColor::assignRawColor(word, m_gradientColors.front().color());
        object->assertWriteEnabled();
        m_color = word;
      } catch (const OdError&) {
      }
    }
    if (roundTrip) writeGradientRoundTrip(object);
  }
  // The entity part keeps a true colour in its round-trip data before the colour is reduced to
  // an index below, so a later read gets the true colour back.
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (version <= OdDb::vAC15 && version > OdDb::vAC09 && format == 0 && roundTrip &&
      OdUInt8(m_color >> 24) == OdCmEntityColor::kByColor) {
    OdUInt32 word = m_color;
    OdCmEntityColor::assignColorIndex(word, OdCmEntityColor::toColorIndex(m_color));
    m_color = word;
  }
}

void OdDbHatchImpl::readGradientRoundTrip(OdDbObject* object) {
  const OdResBufPtr chain = OdDbRoundTrip::readItems(object);
  if (chain.isNull()) return;
  const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(chain.get());
  // Round-trip data of another kind in the same xrecord is not a gradient.
  if (items.empty() || items[0]->restype() != 102 ||
      items[0]->getString().compare(kFirstMarker) != 0)
    return;
  if (items.size() < 2) throw OdError(eInvalidGroupCode);
  const Bytes first = items[1]->getBinaryChunk();  // 68 when the item is not binary

  ChunkReader in(first);
  for (int word = 0; word < 4; ++word) in.int32();
  const double angle = in.real();
  const double shift = in.real();
  const bool oneColor = in.int32() != 0;
  const double tint = in.real();
  in.int32();  // the colour count: the record holds two stops whatever it says
  std::vector<double> values(2);
  std::vector<OdCmColor> colors(2);
  for (std::size_t i = 0; i < 2; ++i) {
    values[i] = in.real();
    colors[i] = odReadRoundTripColor(in);
  }
  OdString name;
  if (in.position() == first.size()) {
    if (items.size() < 4) throw OdError(eInvalidGroupCode);
    const Bytes second = items[3]->getBinaryChunk();
    ChunkReader nameIn(second);
    nameIn.int32();
    nameIn.int32();
    name = nameIn.text(nameIn.int32());
  } else {
    name = in.text(in.int32());
  }

  object->assertWriteEnabled();
  m_gradient = 1;
  m_patternAngle = angle;
  m_gradientShift = shift;
  m_gradientOneColor = oneColor ? 1 : 0;
  m_gradientTint = tint;
  m_gradientValues = values;
  m_gradientColors = colors;
  m_gradientName = name;
  OdDbRoundTrip::storeOrErase(object, nullptr);
}

void OdDbHatchImpl::convertAfterLoad(OdDbObject* object, int format, int version) {
  OdDbEntityImpl::convertAfterLoad(object, format, version);
  if (version < kGradientRoundTripVersion) readGradientRoundTrip(object);
}
