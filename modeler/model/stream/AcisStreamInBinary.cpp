// The SAB input stream: tagged tokens, and literal sections of SAT text (tag 18) inside them.
#include <cstdio>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"

namespace ACIS {
namespace {

// Decodes SAB tokens by their leading tag byte, and takes SAT text in place of many of them. Such
// a reader first asks whether the source is already in text mode; if not, it reads the tag and the
// raw value, and a tag 18 opens a literal section that the text stream's static readers then work
// through. The mode lives in the source and the bytes left in m_literalLeft, so the two have to
// change together. Records of unknown type go through readRestAsTokens, which picks the reader by
// tag.
constexpr std::size_t kSabNameLimit = 256;

// Seventeen significant digits bring a finite double back to the same value: 0.1 becomes
// 0.10000000000000001. The longest such text, as for -1.7976931348623157e+308, has 24 characters.
std::string sabRealText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

// Needs tag 18 to be taken already, as the section's byte count comes next. The count is checked
// against the data left before the mode changes.
void AUXStreamInBinaryOD::enterLiteral() {
  const std::int32_t length = m_source.rawInt32();
  if (length < 0 || std::uint64_t(length) > m_source.remaining()) throw ABException(2);
  m_literalLeft = length;
  m_source.setMode(0);
}

// A section ends by count, not by a closing tag. With 6 bytes left, a token that moves the source
// by 3 leaves 3 and the next read stays in text; 3 more and the next read expects a tag.
void AUXStreamInBinaryOD::consumedText(std::uint64_t start) {
  m_literalLeft -= std::int64_t(m_source.position() - start);
  if (m_literalLeft <= 0) m_source.setMode(1);
}

AUXStreamIn& AUXStreamInBinaryOD::readLong(std::int64_t& value) {
  const auto text = [&] { value = AUXStreamInTextOD::textInt64(m_source); };
  if (inText()) return readTextToken(text);
  const std::uint8_t tag = m_source.readByte();
  if (tag == kTagLong)
    value = m_source.rawInt64();
  else if (tag == kTagInteger)
    value = m_source.rawInt32();
  else
    return readLiteralToken(tag, text);
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readInt64(std::int64_t& value) {
  const auto text = [&] {
    // Text gives the number as two 32-bit halves, the low one first: 1 and 2 make 2 * 2^32 + 1 =
    // 8589934593. Unsigned halves keep a low half of -1 from spreading its sign into the high one.
    const std::uint32_t low = std::uint32_t(AUXStreamInTextOD::textInt32(m_source));
    const std::uint32_t high = std::uint32_t(AUXStreamInTextOD::textInt32(m_source));
    value = std::int64_t((std::uint64_t(high) << 32) | low);
  };
  if (inText()) return readTextToken(text);
  const std::uint8_t tag = m_source.readByte();
  if (tag == kTagLong) {
    value = m_source.rawInt64();
  } else if (tag == kTagInteger) {
    value = m_source.rawInt32();
    if (m_source.readByte() != kTagInteger) throw ABException(2);
    m_source.rawInt32();
  } else {
    return readLiteralToken(tag, text);
  }
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readHeaderCounts(AcisHeader& header) {
  // These are bare 32-bit numbers without tags, told apart by order alone. The version goes to the
  // header; m_version still has to be set through setVersion.
  header.version = m_source.rawInt32();
  header.recordCount = m_source.rawInt32();
  header.bodyCount = m_source.rawInt32();
  header.fourth = m_source.rawInt32();
  return *this;
}

void AUXStreamInBinaryOD::abandonSubtype() {
  while (m_source.readByte() != kTagSubtypeClose) {
  }
  // The close tag goes back before the throw, so a caller that catches code 3 finds the source
  // standing on it.
  m_source.stepBack(1);
  throw ABException(3);
}

AUXStreamIn& AUXStreamInBinaryOD::readRestAsTokens(KeptTokens& tokens) {
  int depth = 0;
  for (;;) {
    // The tag is put back because the readers below take it themselves. On return the source
    // stands before the tag that ended the run.
    const std::uint8_t tag = m_source.readByte();
    m_source.stepBack(1);
    switch (tag) {
      case kTagInteger: {
        std::int32_t value;
        readInteger(value);
        tokens.push_back({std::to_string(value), tag});
        break;
      }
      case kTagReal: {
        double value;
        readDouble(value);
        tokens.push_back({sabRealText(value), tag});
        break;
      }
      case kTagString8:
      case kTagString16:
      case kTagString32: {
        std::string text;
        readCountedString(text);
        tokens.push_back({std::move(text), tag});
        break;
      }
      case kTagTrue:
      case kTagFalse: {
        AUXLogical value;
        readLogical(value);
        tokens.push_back({value ? "True" : "False", tag});
        break;
      }
      case kTagPointer: {
        m_source.readByte();
        tokens.push_back({std::to_string(m_source.rawInt32()), tag});
        break;
      }
      case kTagLiteral: {
        std::string text;
        readLiteral(text);
        tokens.push_back({std::move(text), tag});
        break;
      }
      case kTagPosition:
      case kTagVector: {
        OdGeVector3d value;
        readVector(value);
        // One tag covers three reals, so they make one kept token: 1, 0 and 0.5 give "1 0 0.5".
        tokens.push_back(
            {sabRealText(value.x) + " " + sabRealText(value.y) + " " + sabRealText(value.z), tag});
        break;
      }
      case kTagEnum: {
        Enum::Unknown value;
        readEnum(value);
        tokens.push_back({std::to_string(value.value()), tag});
        break;
      }
      case kTagLong: {
        std::int64_t value;
        readLong(value);
        tokens.push_back({std::to_string(value), tag});
        break;
      }
      // Subtype blocks of records the model does not know are kept whole, with the names
      // that open them.
      case kTagSubtypeOpen:
        m_source.readByte();
        tokens.push_back({"{", tag});
        ++depth;
        break;
      case kTagSubtypeClose:
        // At depth 0 this close belongs to the block being read, and stays in the source for
        // closeSubtypeToken.
        if (m_stopAtSubtypeClose && depth == 0) return *this;
        m_source.readByte();
        tokens.push_back({"}", tag});
        if (depth > 0) --depth;
        break;
      case kTagIdentifier:
      case kTagIdentifierPiece: {
        // Inside a subtype block, names stand at its own level too: an intersection curve's
        // block names its surfaces and spline kinds ("plane", "nullbs") without braces.
        if (depth == 0 && !m_stopAtSubtypeClose) return *this;
        std::string name;
        readIdentifier(name);
        tokens.push_back({std::move(name), kTagIdentifier});
        break;
      }
      case kTagRecordEnd:
        return *this;
      default:
        throw ABException(2);
    }
  }
}

AUXStreamIn& AUXStreamInBinaryOD::readLiteral(std::string& value) {
  // The tag is taken unchecked: the caller must know that a literal section comes next. The
  // section is read whole, without entering text mode.
  m_source.readByte();
  const std::int32_t length = m_source.rawInt32();
  if (length < 0 || std::uint64_t(length) > m_source.remaining()) throw ABException(2);
  m_source.readChars(value, std::size_t(length));
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readCountedString(std::string& value) {
  const auto text = [&] { AUXStreamInTextOD::textCountedString(m_source, m_version, value); };
  if (inText()) return readTextToken(text);
  const std::uint8_t tag = m_source.readByte();
  // The tag sets the width of the length. The 16-bit one is made unsigned, so that 40000 does not
  // turn into -25536; a negative 32-bit length fails below.
  std::int64_t length = -1;
  if (tag == kTagString8)
    length = m_source.readByte();
  else if (tag == kTagString16)
    length = std::uint16_t(m_source.readInt16());
  else if (tag == kTagString32)
    length = m_source.rawInt32();
  else
    return readLiteralToken(tag, text);
  if (length < 0 || std::uint64_t(length) > m_source.remaining()) throw ABException(2);
  m_source.readChars(value, std::size_t(length));
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readVector(OdGeVector3d& value) {
  // The three reals count as one text token: the section's end is tested after z, not between
  // them, so one section has to hold all three.
  const auto text = [&] {
    value.x = AUXStreamInTextOD::textReal(m_source);
    value.y = AUXStreamInTextOD::textReal(m_source);
    value.z = AUXStreamInTextOD::textReal(m_source);
  };
  if (inText()) return readTextToken(text);
  const std::uint8_t tag = m_source.readByte();
  if (tag == kTagPosition || tag == kTagVector) {
    value.x = m_source.rawReal();
    value.y = m_source.rawReal();
    value.z = m_source.rawReal();
  } else if (tag == kTagReal) {
    value.x = m_source.rawReal();
    if (m_source.readByte() != kTagReal) throw ABException(2);
    value.y = m_source.rawReal();
    if (m_source.readByte() != kTagReal) throw ABException(2);
    value.z = m_source.rawReal();
  } else {
    return readLiteralToken(tag, text);
  }
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readPosition(OdGePoint3d& value) {
  OdGeVector3d v;
  readVector(v);
  value.set(v.x, v.y, v.z);
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readPointer(AUXPointer& pointer) {
  if (m_source.readByte() != kTagPointer) throw ABException(2);
  pointer.setIndex(m_source.rawInt32());
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readRecordNumber(int& number) {
  number = -1;
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readIdentifier(std::string& name) {
  std::uint8_t tag = m_source.readByte();
  while (tag != kTagIdentifier && tag != kTagIdentifierPiece) tag = m_source.readByte();
  name.clear();
  // Tag 14 marks a piece with more to come, tag 13 the last one: "plane" under 14 and "surface"
  // under 13 give "plane-surface".
  for (;;) {
    // Each piece straight onto the name: no text of its own.
    const std::uint8_t length = m_source.readByte();
    m_source.appendChars(name, length);
    // A name has at most 255 characters, hyphens included. Testing after each piece stops a long
    // run of pieces early.
    if (name.size() + 1 > kSabNameLimit) throw ABException(2);
    if (tag == kTagIdentifier) return *this;
    name += '-';
    tag = m_source.readByte();
    if (tag != kTagIdentifier && tag != kTagIdentifierPiece) throw ABException(2);
  }
}

AUXStreamIn& AUXStreamInBinaryOD::readEnum(Enum::Base& value) {
  // Below version 200 enums share the integer tag. m_version starts at 0 here, so it has to be set
  // before the enums of a newer model are read.
  const std::uint8_t expected = m_version >= 200 ? kTagEnum : kTagInteger;
  if (m_source.readByte() != expected) throw ABException(2);
  value.setValue(m_source.rawInt32());
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readLogical(AUXLogical& value) {
  if (inText()) {
    if (!value.parse(AUXStreamInTextOD::textWord(m_source))) throw ABException(2);
    return *this;
  }
  const std::uint8_t tag = m_source.readByte();
  if (tag == kTagTrue || tag == kTagFalse)
    value.setFromTag(tag);
  else if (tag == kTagInteger)
    value.set(m_source.rawInt32() != 0);
  else
    throw ABException(2);
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::skipToRecordEnd() {
  // A record may be left in the middle of a literal section; without this reset the next token
  // would be read as text.
  m_source.setMode(1);
  m_literalLeft = 0;
  while (m_source.readByte() != kTagRecordEnd) {
  }
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readDouble(double& value) {
  if (inText()) return readTextToken([&] { value = AUXStreamInTextOD::textReal(m_source); });
  if (m_source.readByte() != kTagReal) throw ABException(2);
  value = m_source.rawReal();
  return *this;
}

AUXStreamIn& AUXStreamInBinaryOD::readInteger(std::int32_t& value) {
  const auto text = [&] { value = AUXStreamInTextOD::textInt32(m_source); };
  if (inText()) return readTextToken(text);
  const std::uint8_t tag = m_source.readByte();
  if (tag != kTagInteger) return readLiteralToken(tag, text);
  value = m_source.rawInt32();
  return *this;
}

void AUXStreamInBinaryOD::openSubtypeToken() {
  if (m_source.readByte() != kTagSubtypeOpen) throw ABException(2);
}

void AUXStreamInBinaryOD::closeSubtypeToken() {
  if (m_source.readByte() != kTagSubtypeClose) throw ABException(2);
}

}  // namespace ACIS
