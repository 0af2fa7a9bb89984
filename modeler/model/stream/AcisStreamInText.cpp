// The SAT input stream: blank-separated words, numbers and counted strings.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/SatPlainTokens.h"

namespace ACIS {
namespace {

// Lexes SAT text directly on the source's bytes. Integers, reals and record links first try the
// plain readers, which answer 0 for a token they leave; the full readings then start over on that
// same token. The static readers keep no state of their own, so the binary stream can use them for
// its literal sections, while the member functions add what depends on the version. A '#' ends a
// record and braces enclose subtype blocks, which readRestAsTokens follows to keep unknown records
// token by token.
constexpr std::size_t kSatIntegerLimit = 29;
constexpr std::size_t kSatRealLimit = 59;
constexpr std::size_t kSatWordLimit = 255;

// Text without leading digits gives 0 and is no error: "12abc" reads as 12, "abc" and "+-5" as 0.
// Callers that need a whole number test it with satIsWholeDecimal first.
std::int64_t satLeadingInteger(std::string_view token) {
  // As strtoll reads it: optional sign, the leading digits, the rest ignored; saturates on
  // overflow. Read here from the token in place (a token holds no blank).
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  std::uint64_t magnitude = 0;
  // Eighteen digits cannot overflow: nearly every integer of a model (record references) is
  // read without the overflow test.
  const std::size_t unchecked = std::min(token.size(), i + 18);
  for (; i < unchecked && token[i] >= '0' && token[i] <= '9'; ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(token[i] - '0');
  bool overflow = false;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(token[i] - '0');
    // Tests whether magnitude * 10 + digit still fits, without computing it. Once the flag is set
    // it alone decides the result, so the value left in magnitude no longer matters.
    if (magnitude > (UINT64_MAX - digit) / 10)
      overflow = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  constexpr std::uint64_t kMostPositive = INT64_MAX;
  // The negative range reaches one further than the positive. Negating in unsigned arithmetic lets
  // a magnitude of 2^63 become INT64_MIN without signed overflow.
  if (negative)
    return overflow || magnitude > kMostPositive + 1 ? INT64_MIN
                                                     : static_cast<std::int64_t>(0 - magnitude);
  return overflow || magnitude > kMostPositive ? INT64_MAX : static_cast<std::int64_t>(magnitude);
}

// Stricter than satLeadingInteger: one stray character refuses the text, as do an empty text, a
// lone '-' and a leading '+'.
bool satIsWholeDecimal(std::string_view text, bool allowSign) {
  std::size_t i = 0;
  if (allowSign && i < text.size() && text[i] == '-') ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

void AUXStreamInTextOD::skipBlanks(AUXStreamBufODInImpl& source) { source.skipBlankBytes(); }

std::string_view AUXStreamInTextOD::readNumberToken(AUXStreamBufODInImpl& source,
                                                    std::size_t limit) {
  source.skipBlankBytes();
  if (source.atEnd()) source.readByte();  // the end-of-data error
  // The token and the blank that ends it are taken; a token past the limit fails the model.
  const std::string_view token = source.wordAhead(limit + 1);
  if (token.size() > limit) throw ABException(2);
  // Only one blank is taken, and none when the token reaches the end of the data. Counted strings
  // rely on this: their characters start right after that blank.
  source.skipHeld(token.size() + (token.size() < source.remaining() ? 1 : 0));
  return token;
}

namespace {

// The full readings of the tokens the plain readers leave, out of line: the plain ones, nearly
// all, then pay no more than their own few instructions.
[[gnu::noinline]] std::int32_t fullInt32(AUXStreamBufODInImpl& source) {
  // Keeps the low 32 bits of the 64-bit reading, so 4294967295 becomes -1 instead of failing.
  return std::int32_t(std::uint32_t(std::uint64_t(
      satLeadingInteger(AUXStreamInTextOD::readNumberToken(source, kSatIntegerLimit)))));
}

[[gnu::noinline]] double fullReal(AUXStreamBufODInImpl& source, std::string_view& token) {
  token = AUXStreamInTextOD::readNumberToken(source, kSatRealLimit);
  const char* first = token.data();
  const char* last = first + token.size();
  // from_chars takes no leading '+'. Only the local pointer moves, so token keeps the sign for the
  // caller.
  if (first != last && *first == '+') ++first;
  double value = 0.0;
  // Text that is no number, and a value out of range such as 1e999, both read as 0.0 without an
  // exception.
  if (std::from_chars(first, last, value).ec != std::errc()) value = 0.0;
  return value;
}

[[gnu::noinline]] void fullPointer(AUXStreamBufODInImpl& source, AUXPointer& pointer) {
  // Blanks are not skipped here: the source has to stand on the '$' itself.
  if (source.readByte() != '$') throw ABException(2);
  pointer.setIndex(AUXStreamInTextOD::textInt32(source));
}

}  // namespace

std::int32_t AUXStreamInTextOD::textInt32(AUXStreamBufODInImpl& source) {
  std::int32_t value = 0;
  if (const std::size_t taken = satPlainInteger(source.pastBlanks(), value)) {
    source.take(taken);
    return value;
  }
  return fullInt32(source);
}

std::int64_t AUXStreamInTextOD::textInt64(AUXStreamBufODInImpl& source) {
  return satLeadingInteger(readNumberToken(source, kSatIntegerLimit));
}

double AUXStreamInTextOD::textReal(AUXStreamBufODInImpl& source) {
  double value = 0.0;
  std::string_view token;
  if (const std::size_t taken = satPlainReal(source.pastBlanks(), value, token))
    source.take(taken);
  else
    value = fullReal(source, token);
  // When the source has a table of spellings, the real's text is added under its bit pattern,
  // which tells 0.0 from -0.0 where a comparison of the values would not.
  if (AcisRealSpellings* spellings = source.realSpellings())
    spellings->add(std::bit_cast<std::uint64_t>(value), token);
  return value;
}

std::string_view AUXStreamInTextOD::textWord(AUXStreamBufODInImpl& source) {
  source.skipBlankBytes();
  const std::string_view word = source.wordAhead(kSatWordLimit + 1);
  if (word.size() > kSatWordLimit) throw ABException(2);
  // Unlike readNumberToken, this leaves the blank after the word in the source.
  source.skipHeld(word.size());
  return word;
}

void AUXStreamInTextOD::textCountedString(AUXStreamBufODInImpl& source, int version,
                                          std::string& value) {
  if (version >= 700) {
    skipBlanks(source);
    if (source.peekByte() == '@') source.readByte();
  }
  // The length counts the characters after the single blank, blanks among them included: "@5 ab
  // cd" gives "ab cd". From version 700 on the '@' may stand there but is not required.
  const std::int64_t length = satLeadingInteger(readNumberToken(source, kSatIntegerLimit));
  if (length < 0 || std::uint64_t(length) > source.remaining()) throw ABException(2);
  source.readChars(value, std::size_t(length));
}

AUXStreamIn& AUXStreamInTextOD::readLong(std::int64_t& value) {
  // The low 32 bits are taken as unsigned, so -1 in the text gives 4294967295.
  value = std::int64_t(std::uint32_t(std::uint64_t(textInt64(m_source))));
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readInt64(std::int64_t& value) {
  value = std::int64_t(std::uint32_t(textInt32(m_source)));
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readHeaderCounts(AcisHeader& header) {
  header.version = textInt32(m_source);
  header.recordCount = textInt32(m_source);
  header.bodyCount = textInt32(m_source);
  header.fourth = textInt32(m_source);
  // Has to come right after the fourth number, while the source is still on that line. Bits 1 and
  // 2, for the other two lines, are set without a look at them: the result is 7 with a blank and 6
  // without.
  header.lineBlanks = blankFollows() ? 1 : 0;
  header.lineBlanks |= 6;
  return *this;
}

bool AUXStreamInTextOD::blankFollows() { return m_source.lineEndsInBlank(); }

int AUXStreamInTextOD::realDigitsAhead() {
  int most = 17;
  int digits = 0;
  bool mantissa = true;
  // The added blank closes the last number of the line. Leading zeros and exponent digits do not
  // count, while later zeros do: 0.00120e-07 shows 3 digits. The result stays between 17 and 19.
  for (const char ch : m_source.peekLine() + ' ') {
    if (ch >= '0' && ch <= '9') {
      if (mantissa && (digits > 0 || ch != '0')) ++digits;
    } else if (ch == 'e' || ch == 'E') {
      mantissa = false;
    } else if (ch == ' ' || ch == '\t') {
      most = std::max(most, digits);
      digits = 0;
      mantissa = true;
    }
  }
  return std::min(most, 19);
}

bool AUXStreamInTextOD::nothingFollows() {
  skipBlanks(m_source);
  return m_source.atEnd();
}

std::uint64_t AUXStreamInTextOD::recordTextStart() {
  skipBlanks(m_source);
  return m_source.position();
}

bool AUXStreamInTextOD::markFollows() {
  skipBlanks(m_source);
  return m_source.peekByte() == '@';
}

// Nothing is skipped first: the source stays where the failed read left it.
void AUXStreamInTextOD::abandonSubtype() { throw ABException(3); }

AUXStreamIn& AUXStreamInTextOD::readRestAsTokens(KeptTokens& tokens) {
  bool identifierNext = false;
  int depth = 0;
  for (;;) {
    skipBlanks(m_source);
    const std::uint64_t tokenStart = m_source.position();
    const int c = m_source.peekByte();
    if (c < 0) m_source.readByte();  // the end-of-data error
    if (c == '#') break;
    if (c == '$') {
      const std::uint64_t start = m_source.position();
      m_source.readByte();
      std::string digits;
      // Gathers up to one character more than the limit, so that an overlong link can be told.
      // "$-1" is kept as "-1" under the pointer tag; a word such as "$abc" is no link, and the
      // source goes back to its '$' to read it as a plain word.
      while (!m_source.atEnd() && !acisIsBlank(m_source.peekByte()) &&
             digits.size() <= kSatIntegerLimit)
        digits.push_back(char(m_source.readByte()));
      if (digits.size() <= kSatIntegerLimit && satIsWholeDecimal(digits, true)) {
        tokens.push_back({std::to_string(std::int32_t(satLeadingInteger(digits))), kTagPointer});
        identifierNext = false;
        continue;
      }
      m_source.moveTo(std::int64_t(start), 0);
    } else if (c == '@' && m_version >= 700) {
      std::string text;
      textCountedString(m_source, m_version, text);
      // The tag is the smallest that can hold the length: 255 characters fit the 8-bit form, 256
      // need the 16-bit one and 65536 the 32-bit one.
      const std::uint8_t tag = text.size() < 256     ? kTagString8
                               : text.size() < 65536 ? kTagString16
                                                     : kTagString32;
      tokens.push_back({std::move(text), tag});
      identifierNext = false;
      continue;
    }
    std::string word;
    readLiteral(word);
    if (word.empty()) continue;
    if (m_version < 700)
      for (char& ch : word)
        if (ch == '$') ch = '_';
    if (word == "{") {
      tokens.push_back({std::move(word), kTagSubtypeOpen});
      identifierNext = true;
      ++depth;
    } else if (word == "}") {
      if (m_stopAtSubtypeClose && depth == 0) {
        // The close that ends the block goes back to the source, for closeSubtypeToken to take.
        m_source.moveTo(std::int64_t(tokenStart), 0);
        break;
      }
      if (depth > 0) --depth;
      tokens.push_back({std::move(word), kTagSubtypeClose});
      identifierNext = false;
    } else {
      // A subtype's name, when it can be one (SAB holds names of at most 255 characters).
      const bool name = identifierNext && word.size() <= kSatWordLimit;
      // Numbers end up here too and keep their spelling under the literal tag.
      tokens.push_back({std::move(word), name ? kTagIdentifier : kTagLiteral});
      identifierNext = false;
    }
  }
  return *this;
}

// Sets no limit on the length, and gives an empty string at the end of the data or before a '#'.
AUXStreamIn& AUXStreamInTextOD::readLiteral(std::string& value) {
  skipBlanks(m_source);
  value.clear();
  while (!m_source.atEnd()) {
    const int c = m_source.peekByte();
    if (acisIsBlank(c) || c == '#') break;
    value.push_back(char(m_source.readByte()));
  }
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readCountedString(std::string& value) {
  textCountedString(m_source, m_version, value);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readVector(OdGeVector3d& value) {
  value.x = textReal(m_source);
  value.y = textReal(m_source);
  value.z = textReal(m_source);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readPosition(OdGePoint3d& value) {
  value.x = textReal(m_source);
  value.y = textReal(m_source);
  value.z = textReal(m_source);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readPointer(AUXPointer& pointer) {
  const std::string_view text = m_source.pastBlanks();
  std::int32_t index = 0;
  if (!text.empty() && text[0] == '$') {
    // "$-1", no record, is nearly half the links of a model.
    if (text.size() >= 4 && text[1] == '-' && text[2] == '1' &&
        acisIsBlankByte(std::uint8_t(text[3]))) {
      m_source.take(4);
      pointer.setIndex(-1);
      return *this;
    }
    if (const std::size_t taken = satPlainInteger(text.substr(1), index)) {
      m_source.take(taken + 1);
      pointer.setIndex(index);
      return *this;
    }
  }
  fullPointer(m_source, pointer);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readRecordNumber(int& number) {
  number = -1;
  skipBlanks(m_source);
  if (m_source.peekByte() < 0) m_source.readByte();  // the end-of-data error
  if (m_source.peekByte() != '-') return *this;
  m_source.readByte();
  if (m_source.atEnd()) m_source.readByte();
  if (acisIsBlank(m_source.peekByte())) throw ABException(2);
  const std::uint64_t start = m_source.position();
  std::string digits;
  while (!m_source.atEnd() && !acisIsBlank(m_source.peekByte()) && digits.size() < kSatIntegerLimit)
    digits.push_back(char(m_source.readByte()));
  // Ten digits are the most that a 32-bit number needs; "-12" gives record 12, while 2147483648 is
  // over the range and leaves -1.
  const bool whole = satIsWholeDecimal(digits, false) && digits.size() <= 10;
  const std::int64_t value = whole ? satLeadingInteger(digits) : -1;
  if (whole && value <= 0x7fffffff) {
    number = int(value);
  } else {
    // Goes back to just after the '-', which stays taken, so the text that was no record number
    // can be read as the next token.
    m_source.moveTo(std::int64_t(start), 0);
  }
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readIdentifier(std::string& name) {
  name = textWord(m_source);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readEnum(Enum::Base& value) {
  // Enums are numbers before version 106 and words from then on, so the version has to be set
  // before they are read.
  if (m_version < 106)
    value.setValue(textInt32(m_source));
  else
    value.parse(textWord(m_source));
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readLogical(AUXLogical& value) {
  if (const std::size_t taken = value.parseAhead(m_source.pastBlanks())) {
    m_source.take(taken);
    return *this;
  }
  if (!value.parse(textWord(m_source))) throw ABException(2);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::skipToRecordEnd() {
  // The '#' is taken here, while readRestAsTokens leaves it; a call after that one moves past the
  // record's end.
  while (m_source.readByte() != '#') {
  }
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readDouble(double& value) {
  value = textReal(m_source);
  return *this;
}

AUXStreamIn& AUXStreamInTextOD::readInteger(std::int32_t& value) {
  value = textInt32(m_source);
  return *this;
}

void AUXStreamInTextOD::openSubtypeToken() {
  // Whatever stands before the brace is passed over; without a brace the search runs into the
  // end-of-data error.
  while (m_source.readByte() != '{') {
  }
}

void AUXStreamInTextOD::closeSubtypeToken() {
  skipBlanks(m_source);
  // Nothing but blanks may be left in the block: a token not yet read fails the model here.
  if (m_source.readByte() != '}') throw ABException(2);
}

}  // namespace ACIS
