#include "modeler/entities/OdDummyModelerGeometry.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "modeler/entities/OdSabEndMarker.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdDummyModelerGeometry, OdModelerGeometry, OdDummyModelerGeometry)

namespace {
constexpr std::size_t kModelerMagicLength = 15;
}  // namespace

OdResult OdDummyModelerGeometry::readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion,
                                                int /*option*/) {
  return readPlaceholder(stream, typeVersion);
}

OdResult OdDummyModelerGeometry::readPlaceholder(OdStreamBuf* stream, OdUInt32* typeVersion) {
  if (!stream) {
    if (typeVersion) *typeVersion = m_typeVersion;
    return eOk;
  }
  m_bytes.clear();
  m_typeVersion = 0;
  const OdUInt64 position = stream->tell();
  const OdUInt64 length = stream->length();
  if (length < position || length - position < kModelerMagicLength) {
    if (typeVersion) *typeVersion = 0;
    return eOk;
  }
  char magic[kModelerMagicLength + 1] = {};
  stream->getBytes(magic, OdUInt32(kModelerMagicLength));
  m_bytes.assign(magic, magic + kModelerMagicLength);
  const bool sab = std::memcmp(magic, "ACIS BinaryFile", kModelerMagicLength) == 0 ||
                   std::memcmp(magic, "ASM BinaryFile4", kModelerMagicLength) == 0;
  if (!sab) {
    int version = 0xFFFFFF;
    if (std::sscanf(magic, "%d", &version) != 1) version = 0xFFFFFF;
    const OdUInt64 rest = stream->length() - stream->tell();
    const std::size_t start = m_bytes.size();
    m_bytes.resize(start + rest);
    if (rest) stream->getBytes(m_bytes.data() + start, OdUInt32(rest));
    m_typeVersion = kOdModelerSatKind | (OdUInt32(version) & kOdModelerVersionMask);
    if (typeVersion) *typeVersion = m_typeVersion;
    return eOk;
  }
  // SAB: the version, then every byte up to the end marker; what follows stays unread. Data
  // that ends before its marker keeps every byte it has, and the word of its header, so that a
  // damaged model is still written back as it came.
  OdUInt8 word[4] = {};
  const OdUInt32 wordLength = OdUInt32(std::min<OdUInt64>(4, stream->length() - stream->tell()));
  stream->getBytes(word, wordLength);
  m_bytes.insert(m_bytes.end(), word, word + wordLength);
  const OdInt32 version = OdInt32(OdUInt32(word[0]) | OdUInt32(word[1]) << 8 |
                                  OdUInt32(word[2]) << 16 | OdUInt32(word[3]) << 24);
  m_typeVersion = kOdModelerSabKind | (OdUInt32(version) & kOdModelerVersionMask);
  if (typeVersion) *typeVersion = m_typeVersion;
  OdSabEndMarker marker(version);
  if (wordLength < 4) throw OdError(eDwgObjectImproperlyRead);
  // A stream that can go back is read in large pieces and put back after the marker; any other
  // in runs as long as the marker could not end within them, never past it.
  struct StreamSource {
    OdStreamBuf* stream;
    bool goesBack;
    bool canLook() const { return goesBack; }
    OdUInt64 left() const { return stream->length() - stream->tell(); }
    std::size_t look(OdUInt8* to, std::size_t count) const {
      stream->getBytes(to, OdUInt32(count));
      return count;
    }
    // What follows the marker stays unread.
    void take(OdUInt8*, std::size_t count, std::size_t looked) const {
      if (count < looked) stream->seek(-OdInt64(looked - count), OdStreamBuf::kSeekFromCurrent);
    }
    void read(OdUInt8* to, std::size_t count) const { stream->getBytes(to, OdUInt32(count)); }
  } source{stream, [&] {
             try {
               stream->seek(0, OdStreamBuf::kSeekFromCurrent);
               return true;
             } catch (const OdError&) {
               return false;
             }
           }()};
  constexpr OdUInt64 kPiece = 64 * 1024;
  if (!odReadSabToEndMarker(marker, source, m_bytes, kPiece, kPiece))
    throw OdError(eDwgObjectImproperlyRead);
  if (typeVersion) *typeVersion = m_typeVersion;
  return eOk;
}

OdResult OdDummyModelerGeometry::writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion,
                                               int /*option*/) {
  return writePlaceholder(stream, typeVersion);
}

OdResult OdDummyModelerGeometry::writePlaceholder(OdStreamBuf* stream, OdUInt32 typeVersion) const {
  if (!odModelerTypeVersionMeets(m_typeVersion, typeVersion)) return eInvalidDwgVersion;
  if (stream && !m_bytes.empty()) stream->putBytes(m_bytes.data(), OdUInt32(m_bytes.size()));
  return eOk;
}

int OdDummyModelerGeometry::hasMaterialAttributes() {
  static constexpr char kWord[] = "material";
  return std::search(m_bytes.begin(), m_bytes.end(), kWord, kWord + 8) != m_bytes.end() ? 1 : 0;
}
