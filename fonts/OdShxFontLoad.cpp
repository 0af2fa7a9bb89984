// Reading the three SHX layouts (shape font, unifont, big font) and fonts held in memory.
#include <cmath>
#include <string>
#include "fonts/OdShxFont.h"
#include "fonts/OdShxInterpreter.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdStreamBuf.h"

namespace {

// No real SHX file comes near this; a hostile one must not make us allocate its claimed size.
constexpr OdUInt64 kMaxImageSize = 64u << 20;
// Lengths and counts are signed 16-bit values in these files; the upper half never occurs in a
// valid font and is refused as corruption.
constexpr OdUInt16 kSignedLimit = 0x8000;

// Sequential cursor over a font image in memory. A read or skip past the end throws instead of
// returning a marker value, so the parsers need no length checks of their own. It keeps a
// reference, so the vector must outlive it.
class ImageReader {
 public:
  ImageReader(const std::vector<OdUInt8>& image, OdUInt32 cursor)
      : m_image(image), m_cursor(cursor) {}
  OdUInt8 byte() {
    if (m_cursor >= m_image.size()) throw OdError_InvalidIndex();
    return m_image[m_cursor++];
  }
  OdUInt16 word() {
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // two operands of | are evaluated. Bytes 34 12 (hex) give 0x1234.
    const OdUInt8 low = byte();
    return OdUInt16(low | (byte() << 8));
  }
  void skip(OdUInt32 count) {
    // Compared with the bytes left, since m_cursor + count could wrap. This needs a cursor that is
    // not past the end, which the reads before each skip in parseUnifont ensure.
    if (count > m_image.size() - m_cursor) throw OdError_InvalidIndex();
    m_cursor += count;
  }
  OdUInt32 cursor() const { return m_cursor; }

 private:
  const std::vector<OdUInt8>& m_image;
  OdUInt32 m_cursor;
};

OdUInt16 streamWord(OdStreamBuf& stream) {
  const OdUInt8 low = stream.getByte();
  return OdUInt16(low | (stream.getByte() << 8));
}

OdUInt32 streamDword(OdStreamBuf& stream) {
  const OdUInt32 low = streamWord(stream);
  // The cast comes before the shift because a 16-bit value promotes to int, where a high word of
  // 0x8000 or more would not fit after shifting.
  return low | (OdUInt32(streamWord(stream)) << 16);
}

// Replaces the image with the next size bytes from the stream's current position, so callers must
// seek first. The limit is tested before the resize and also keeps the cast to 32 bits lossless.
void readStreamInto(OdStreamBuf& stream, std::vector<OdUInt8>& image, OdUInt64 size) {
  if (size > kMaxImageSize) throw OdError(eFileInternalErr);
  image.resize(size_t(size));
  if (size) stream.getBytes(image.data(), OdUInt32(size));
}

}  // namespace

// Returns the kind flags, or 0 for an unknown signature. It leaves the stream just behind the
// signature, and both load methods continue from that position.
int odShxSignatureKind(OdStreamBuf& stream) {
  stream.seek(0, OdStreamBuf::kSeekFromStart);
  std::string text(23, '\0');
  stream.getBytes(text.data(), 23);
  // A short signature has its 0x1A end mark at index 22. Otherwise single bytes are taken until
  // the mark, at most 18 more, so that no font data behind it is consumed.
  if (OdUInt8(text[22]) != 0x1A) {
    while (text.size() < 41) {
      const char c = char(stream.getByte());
      text.push_back(c);
      if (OdUInt8(c) == 0x1A) break;
    }
    if (text.size() > 40) text.resize(40);
  }
  text = text.substr(0, text.find('\0'));
  // The order matters: "unifont 1.0" also contains "1.0", and "shapes 1.1" also contains "1.1", so
  // the specific names are tested before the bare version numbers.
  if (text.find("bigfont") != std::string::npos) return kOdFontBig;
  if (text.find("unifont 1.0") != std::string::npos) return kOdFontUnifont;
  if (text.find("shapes 1.1") != std::string::npos)
    return kOdFontShapes11Signature | kOdFontShapes11;
  if (text.find("1.0") != std::string::npos) return kOdFontShapes10;
  if (text.find("1.1") != std::string::npos) return kOdFontShapes11;
  return 0;
}

// Returns null when the stream is not recognised as SHX, and throws when it is recognised but
// cannot be loaded.
OdFontPtr odCreateShxFontFromStream(OdStreamBuf& stream) {
  int kind = 0;
  try {
    kind = odShxSignatureKind(stream);
  } catch (const OdError&) {
    kind = 0;
  }
  if (kind == 0) return OdFontPtr();
  OdFontPtr font;
  if (kind & kOdFontBig)
    font = OdRxObjectImpl<OdShxBigFont, OdFont>::createObject();
  else
    font = OdRxObjectImpl<OdShxFont, OdFont>::createObject();
  // A corrupt font raises, so that the caller falls back as it does for an unreadable file
  // instead of keeping a half-built font.
  if (font->load(stream) != eOk) throw OdError(eFileInternalErr);
  return font;
}

OdResult OdShxFont::load(OdStreamBuf& stream) {
  try {
    stream.seek(0, OdStreamBuf::kSeekFromStart);
    const int kind = odShxSignatureKind(stream);
    setFlags(OdUInt32(kind));
    if (kind == 0) return eFileInternalErr;
    // Taken before the seek back to the start. The image holds the whole file, signature included,
    // so this stream position is also an index into m_image.
    const OdUInt64 afterSignature = stream.tell();
    stream.seek(0, OdStreamBuf::kSeekFromStart);
    readStreamInto(stream, m_image, stream.length());
    const bool parsed = (kind & kOdFontUnifont) ? parseUnifont(OdUInt32(afterSignature))
                                                : parseShapeFont(OdUInt32(afterSignature));
    return parsed ? eOk : eFileInternalErr;
  } catch (const OdError&) {
    return eFileInternalErr;
  }
}

// Here the whole index comes first and the definitions follow it back to back. Offsets are
// therefore running sums of the lengths: with data starting at 40 and lengths 10 and 7, the
// definitions lie at 40 and 50.
bool OdShxFont::parseShapeFont(OdUInt32 position) {
  ImageReader in(m_image, position);
  m_headerWord1 = in.word();
  m_headerWord2 = in.word();
  const OdUInt16 count = in.word();
  if (count >= kSignedLimit) return false;
  struct IndexEntry {
    OdUInt16 code, length;
  };
  std::vector<IndexEntry> index(count);
  for (IndexEntry& entry : index) {
    entry.code = in.word();
    entry.length = in.word();
    if (entry.length >= kSignedLimit) return false;
  }
  OdUInt32 offset = in.cursor();
  bool hasInformation = false;
  OdUInt32 informationOffset = 0;
  int symbolShapes = 0;
  for (const IndexEntry& entry : index) {
    if (entry.code == 0) {
      hasInformation = true;
      informationOffset = offset;
    }
    if (entry.code == 127 || entry.code == 248) ++symbolShapes;
    // The first entry for a duplicate code wins, but the offset still moves past the duplicate's
    // data so that later definitions stay aligned.
    auto [it, inserted] = m_shapes.try_emplace(entry.code);
    if (inserted) it->second.offset = offset;
    // This cannot wrap: at most 32767 entries of at most 32767 bytes add about 1.07 billion.
    offset += entry.length;
  }
  // Must precede applyMetricDefaults, which hands these flags to the interpreter.
  if (symbolShapes == 2 && !(flags() & kOdFontShapes11Signature))
    setFlags(flags() | kOdFontHasSymbolShapes);
  if (hasInformation) readFontInformation(informationOffset);
  applyMetricDefaults(hasInformation);
  return std::fabs(m_above) > 1e-10;
}

// Each definition directly follows its own code and length, so offsets come from the cursor. Only
// a first entry with code 0 counts as font information.
bool OdShxFont::parseUnifont(OdUInt32 position) {
  ImageReader in(m_image, position);
  const OdUInt16 count = in.word();
  if (count >= kSignedLimit) return false;
  bool hasInformation = false;
  OdUInt32 informationOffset = 0;
  for (OdUInt16 i = 0; i < count; ++i) {
    const OdUInt16 code = in.word();
    const OdUInt16 length = in.word();
    if (length >= kSignedLimit) return false;
    if (i == 0 && code == 0) {
      hasInformation = true;
      informationOffset = in.cursor();
    }
    auto [it, inserted] = m_shapes.try_emplace(code);
    if (inserted) it->second.offset = in.cursor();
    // Throws when the length runs past the image, so a truncated unifont fails to load.
    in.skip(length);
  }
  if (hasInformation) readFontInformation(informationOffset);
  applyMetricDefaults(hasInformation);
  return std::fabs(m_above) > 1e-10;
}

void OdShxFont::readFontInformation(OdUInt32 offset) {
  ImageReader in(m_image, offset);
  while (in.byte() != 0) {
  }
  m_above = in.byte();
  m_below = in.byte();
  m_modes = in.byte();
}

void OdShxFont::applyMetricDefaults(bool hasInformation) {
  // Remembered now, because the default below overwrites the zero.
  const bool aboveByteZero = hasInformation && m_above == 0.0;
  if (std::fabs(m_above) <= 1e-10) {
    m_above = 1.0;
    m_below = 0.0;
  }
  // A stored height of 0 is replaced by the top of shape 65, "A", rounded up: 5.3 becomes 6. The
  // shape table must be filled by then. Without that shape the height stays 1.
  if (aboveByteZero && m_shapes.count(65)) {
    ShxInterpreter measure(*this, flags());
    OdGePoint2d end;
    measure.runShape(65, end, false);
    if (measure.box.isValidExtents()) m_above = std::ceil(measure.box.maxPoint().y);
  }
}

// The caller supplies metrics and flags, and the offsets count from the start of the data block,
// not of a file. Read errors leave as exceptions, since nothing is caught here.
OdResult OdShxFont::loadFromIndexedStream(OdStreamBuf& stream, OdUInt32 count, OdUInt32 dataLength,
                                          double above, double below, OdUInt8 modes,
                                          OdUInt32 fontFlags) {
  for (OdUInt32 i = 0; i < count; ++i) {
    const OdUInt16 code = streamWord(stream);
    const OdUInt32 offset = streamDword(stream);
    auto [it, inserted] = m_shapes.try_emplace(code);
    if (inserted) it->second.offset = offset;
  }
  readStreamInto(stream, m_image, dataLength);
  m_above = above;
  setFlags(fontFlags);
  m_below = below;
  m_modes = modes;
  return eOk;
}

OdResult OdShxBigFont::load(OdStreamBuf& stream) {
  try {
    stream.seek(0, OdStreamBuf::kSeekFromStart);
    setFlags(OdUInt32(odShxSignatureKind(stream)));
    m_headerWord = streamWord(stream);
    const OdUInt16 indexCount = streamWord(stream);
    if (indexCount >= kSignedLimit) return eFileInternalErr;
    m_indexCount = OdInt16(indexCount);
    const OdUInt16 rangeCount = streamWord(stream);
    m_ranges.resize(rangeCount);
    for (Range& range : m_ranges) {
      range.first = streamWord(stream);
      range.last = streamWord(stream);
    }
    m_afterRanges = OdUInt32(stream.tell());
    // An index entry takes 8 bytes: code, length and a 32-bit offset. With ranges ending at 33 and
    // 10 entries, data starts at 113, and file offset 150 becomes image offset 37.
    m_dataStart = m_afterRanges + 8u * indexCount;
    for (OdUInt16 i = 0; i < indexCount; ++i) {
      const OdUInt16 code = streamWord(stream);
      streamWord(stream);  // the definition's length: definitions end at their 0 byte
      const OdUInt32 fileOffset = streamDword(stream);
      // An offset that points before the data area cannot name a definition.
      if (fileOffset < m_dataStart) continue;
      auto [it, inserted] = m_shapes.try_emplace(code);
      if (inserted) it->second.offset = fileOffset - m_dataStart;
    }
    const OdUInt64 length = stream.length();
    // The stream now stands at m_dataStart, so the image starts there. If nothing follows the
    // index, the image is empty and the first read below throws.
    readStreamInto(stream, m_image, length > m_dataStart ? length - m_dataStart : 0);
    ImageReader in(m_image, 0);
    while (in.byte() != 0) {
    }
    const OdUInt8 height = in.byte();
    const OdUInt8 below = in.byte();
    m_modes = in.byte();
    const OdUInt8 width = in.byte();
    m_bigHeight = height ? height : 8;
    m_above = m_bigHeight;
    m_below = below;
    // A nonzero below byte makes the width equal the height: height 16, below 4, width 12 gives
    // 16, while below 0 gives 12.
    m_bigWidth = below ? m_bigHeight : width;
    return eOk;
  } catch (const OdError&) {
    return eFileInternalErr;
  }
}

// Both ends of a range are inclusive.
bool OdShxBigFont::isLeadByte(OdUInt16 code) const {
  for (const Range& range : m_ranges)
    if (range.first <= code && code <= range.last) return true;
  return false;
}

OdUInt32 OdShxFont::getAvailableChars(OdArray<OdUInt16>& codes) {
  OdMutexAutoLock guard(lock());
  codes.resize(OdUInt32(m_shapes.size()));
  OdUInt32 i = 0;
  for (const auto& [code, entry] : m_shapes) codes[i++] = code;
  return i;
}

bool OdShxFont::hasCharacter(OdUInt16 code) {
  // Asked for every character drawn: a made table answers without taking the lock.
  if (code < m_lowCodes.size() && m_lowCodesMade.load(std::memory_order_acquire) &&
      m_lowCodesFrom == m_shapes.size())
    return m_lowCodes[code] != nullptr;
  return findShape(code) != nullptr;
}

// The caller must hold the lock. Low codes are answered from a pointer table that is rebuilt when
// the number of shapes has changed; other codes are searched in the map.
ShxShapeEntry* OdShxFont::entryFor(OdUInt16 code) const {
  if (code < m_lowCodes.size()) {
    if (!m_lowCodesMade.load(std::memory_order_relaxed) || m_lowCodesFrom != m_shapes.size()) {
      m_lowCodesMade.store(false, std::memory_order_relaxed);
      m_lowCodes.fill(nullptr);
      // Stopping at the first code beyond the table relies on the map being sorted by code.
      for (auto it = m_shapes.begin(); it != m_shapes.end() && it->first < m_lowCodes.size(); ++it)
        m_lowCodes[it->first] = const_cast<ShxShapeEntry*>(&it->second);
      m_lowCodesFrom = m_shapes.size();
      // Stored last with release order, so that a reader without the lock who sees true also sees
      // the filled table and its size.
      m_lowCodesMade.store(true, std::memory_order_release);
    }
    return m_lowCodes[code];
  }
  const auto it = m_shapes.find(code);
  return it == m_shapes.end() ? nullptr : const_cast<ShxShapeEntry*>(&it->second);
}

const ShxShapeEntry* OdShxFont::findShape(OdUInt16 code) const {
  OdMutexAutoLock guard(lock());
  return entryFor(code);
}

ShxShapeEntry* OdShxFont::findShapeEntry(OdUInt16 code) {
  OdMutexAutoLock guard(lock());
  return entryFor(code);
}

OdString OdShxFont::getShapeName(OdUInt16 code) const {
  const ShxShapeEntry* entry = findShape(code);
  if (!entry || entry->offset >= m_image.size()) return OdString();
  const char* start = reinterpret_cast<const char*>(m_image.data()) + entry->offset;
  // Limits the scan, so a name without a closing 0 byte ends at the end of the image.
  const size_t room = m_image.size() - entry->offset;
  size_t length = 0;
  while (length < room && start[length] != '\0') ++length;
  return OdString(start, int(length), odSystemCodePage());
}

// Linear search ignoring case; the lowest matching code wins. 0 means not found.
OdUInt16 OdShxFont::findShapeByName(const OdString& name) const {
  for (const auto& [code, entry] : m_shapes)
    if (getShapeName(code).iCompare(name) == 0) return code;
  return 0;
}
