// The SAB writer: tagged tokens, and literal sections of SAT text that some records ask for.
#include <cstring>
#include "modeler/model/stream/AcisStreamOut.h"

namespace ACIS {

// Shifting fixes the order to low byte first whatever the machine's own order: 258 becomes 02 01
// 00 00.
void AUXStreamOutBinaryOD::putInt32(std::int32_t value) {
  const std::uint32_t v = std::uint32_t(value);
  const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                         char((v >> 24) & 0xff)};
  m_out.append(bytes, 4);
}

// Also low byte first. The bits are taken with memcpy, which is defined where a pointer cast would
// not be. 1.0 becomes six zero bytes, then F0 3F.
void AUXStreamOutBinaryOD::putReal(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = char((bits >> (8 * i)) & 0xff);
  m_out.append(bytes, 8);
}

// From here to endLiteral the value writers pass their tokens to a text stream that fills
// m_literal. A second call while a section is open carries on with it.
AUXStreamOut& AUXStreamOutBinaryOD::beginLiteral() {
  if (!m_text) m_text = std::make_unique<AUXStreamOutTextOD>(m_version, m_numberFactor, &m_literal);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::endLiteral() {
  if (!m_text) return *this;
  // The text stream must go first: writeLiteral passes its value to m_text while one exists, and
  // the section would never reach the binary data.
  m_text.reset();
  // A section in which nothing was written leaves no token.
  if (!m_literal.empty()) {
    const std::string text = std::move(m_literal);
    // A moved-from string has unspecified content, so it is cleared for the next section.
    m_literal.clear();
    writeLiteral(text);
  }
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeInt64(std::int64_t value) {
  if (m_text) {
    m_text->writeInt64(value);
    return *this;
  }
  // From version 21500 one token holds both halves, low half first. Below that they are two
  // integer tokens in the same order: 4294967298 becomes 2, then 1.
  if (m_version >= 21500) {
    putByte(kTagLong);
    putInt32(std::int32_t(std::uint32_t(std::uint64_t(value))));
    putInt32(std::int32_t(std::uint32_t(std::uint64_t(value) >> 32)));
    return *this;
  }
  writeInteger(std::int32_t(std::uint32_t(std::uint64_t(value))));
  return writeInteger(std::int32_t(std::uint32_t(std::uint64_t(value) >> 32)));
}

AUXStreamOut& AUXStreamOutBinaryOD::writeHeaderCounts(const AcisHeader& header) {
  // The header counts are bare 32-bit values without tags, unlike the integers inside records.
  putInt32(header.version);
  putInt32(header.recordCount);
  putInt32(header.bodyCount);
  putInt32(fourthHeaderInteger(m_version));
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::closeSubtype() {
  putByte(kTagSubtypeClose);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::openSubtype() {
  putByte(kTagSubtypeOpen);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeLiteral(const std::string& value) {
  if (m_text) {
    m_text->writeLiteral(value);
    return *this;
  }
  putByte(kTagLiteral);
  putInt32(std::int32_t(value.size()));
  m_out += value;
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::endRecord() {
  // The pending text belongs before the end tag, and no section may run on into the next record.
  endLiteral();
  putByte(kTagRecordEnd);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeVector(const OdGeVector3d& value) {
  if (m_text) {
    m_text->writeVector(value);
    return *this;
  }
  putByte(kTagVector);
  putReal(value.x);
  putReal(value.y);
  putReal(value.z);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writePosition(const OdGePoint3d& value) {
  if (m_text) {
    m_text->writePosition(value);
    return *this;
  }
  putByte(kTagPosition);
  putReal(value.x);
  putReal(value.y);
  putReal(value.z);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeEnum(const Enum::Base& value) {
  if (m_text) {
    m_text->writeEnum(value);
    return *this;
  }
  // Only the tag depends on the version; the four bytes of the value are the same.
  putByte(m_version >= 200 ? kTagEnum : kTagInteger);
  putInt32(value.value());
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeLogical(const AUXLogical& value) {
  if (m_text) {
    m_text->writeLogical(value);
    return *this;
  }
  // The tag is the whole token, and no value bytes follow it.
  putByte(std::uint8_t(value.binaryTag()));
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writePointerIndex(std::int32_t index) {
  if (m_text) {
    m_text->writePointerIndex(index);
    return *this;
  }
  putByte(kTagPointer);
  putInt32(index);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeIdentifier(const std::string& name) {
  std::size_t start = 0;
  for (;;) {
    // The name is cut at its dashes and the dashes are not stored; the tag says whether more
    // follows. "plane-surface" becomes the piece "plane" and the closing identifier "surface".
    const std::size_t dash = name.find('-', start);
    const bool last = dash == std::string::npos;
    const std::string piece = name.substr(start, last ? std::string::npos : dash - start);
    putByte(last ? kTagIdentifier : kTagIdentifierPiece);
    // The length has one byte, so it and the characters appended below are capped alike at 255 and
    // keep agreeing.
    putByte(std::uint8_t(piece.size() > 255 ? 255 : piece.size()));
    m_out.append(piece, 0, 255);
    if (last) return *this;
    start = dash + 1;
  }
}

AUXStreamOut& AUXStreamOutBinaryOD::newLine() {
  // Line breaks have a meaning only inside a literal section's text.
  if (m_text) m_text->newLine();
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeDouble(double value) {
  if (m_text) {
    m_text->writeDouble(value);
    return *this;
  }
  putByte(kTagReal);
  putReal(value);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeInteger(std::int32_t value) {
  if (m_text) {
    m_text->writeInteger(value);
    return *this;
  }
  putByte(kTagInteger);
  putInt32(value);
  return *this;
}

AUXStreamOut& AUXStreamOutBinaryOD::writeCountedChars(const std::string& value) {
  if (m_text) {
    m_text->writeCountedChars(value);
    return *this;
  }
  // The smallest length field that fits is used: 255 characters take one length byte, 256 take
  // two, written 00 01.
  if (value.size() < 256) {
    putByte(kTagString8);
    putByte(std::uint8_t(value.size()));
  } else if (value.size() < 65536) {
    putByte(kTagString16);
    putByte(std::uint8_t(value.size() & 0xff));
    putByte(std::uint8_t(value.size() >> 8));
  } else {
    putByte(kTagString32);
    putInt32(std::int32_t(value.size()));
  }
  m_out += value;
  return *this;
}

}  // namespace ACIS
