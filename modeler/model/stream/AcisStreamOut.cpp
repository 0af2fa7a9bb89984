// What the output streams of both encodings share, and the SAT writer.
#include "modeler/model/stream/AcisStreamOut.h"
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisException.h"

namespace ACIS {
namespace {

// Kept numbers are held as text and converted only here, so the target stream chooses their form
// as it does for any other real.
double keptTokenReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Each strtod starts where the one before it stopped, so the three numbers need only blanks
// between them. Where no number follows, strtod returns 0 and stays put: "1 2" gives (1, 2, 0).
OdGeVector3d keptTokenTriple(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  OdGeVector3d v;
  v.x = std::strtod(p, &end);
  v.y = std::strtod(end, &end);
  v.z = std::strtod(end, &end);
  return v;
}

}  // namespace

// The listed versions match exactly and do not stand for ranges: 21600 gives 8, but 21650 falls to
// the default and gives 26. Versions below 21200 give 0.
std::int32_t AUXStreamOut::fourthHeaderInteger(int version) {
  switch (version) {
    case 21500:
      return 24;
    case 21600:
      return 8;
    case 21700:
      return 4;
    case 21800:
      return 12;
    case 22300:
      return 4;
    default:
      return version >= 21200 ? 26 : 0;
  }
}

AUXStreamOut& AUXStreamOut::writeInterval(const OdGeInterval& interval) {
  // Below version 106 there are no flags, and both bounds go out whether or not the interval is
  // bounded.
  if (m_version < 106) return writeDouble(interval.lowerBound()).writeDouble(interval.upperBound());
  // A flag goes before each bound, and an unbounded side writes its flag alone. An interval from 0
  // upwards without end is finite flag, 0, infinite flag.
  writeLogical(AUXLogicalFiniteInterval(interval.isBoundedBelow()));
  if (interval.isBoundedBelow()) writeDouble(interval.lowerBound());
  writeLogical(AUXLogicalFiniteInterval(interval.isBoundedAbove()));
  if (interval.isBoundedAbove()) writeDouble(interval.upperBound());
  return *this;
}

AUXStreamOut& AUXStreamOut::writeKeptTokens(const KeptTokens& tokens) {
  for (const KeptToken& token : tokens) {
    // Kept tokens go out under their own tags, so a literal section still open in a binary stream
    // is flushed first. Otherwise the tokens would be added to its text.
    endLiteral();
    switch (token.tag) {
      case kTagInteger:
        writeInteger(std::int32_t(std::strtol(token.text.c_str(), nullptr, 10)));
        break;
      case kTagReal:
        writeDouble(keptTokenReal(token.text));
        break;
      case kTagString8:
      case kTagString16:
      case kTagString32: {
        // In text below version 700, '$' becomes '_', since '$' is also what writePointerIndex
        // puts before an index. The swap is one character for one, so the count written ahead of
        // the string still fits: "a$b" goes out as 3 characters, "a_b". It is done on a copy
        // because the kept tokens are const.
        std::string text = token.text;
        if (!binary() && m_version < 700)
          for (char& c : text)
            if (c == '$') c = '_';
        writeCountedChars(text);
        break;
      }
      case kTagTrue:
        writeLogical(AUXLogical(true));
        break;
      case kTagFalse:
        writeLogical(AUXLogical(false));
        break;
      case kTagPointer:
        writePointerIndex(std::int32_t(std::strtol(token.text.c_str(), nullptr, 10)));
        break;
      case kTagLiteral: {
        std::string text = token.text;
        if (!binary() && m_version < 700)
          for (char& c : text)
            if (c == '$') c = '_';
        writeLiteral(text);
        break;
      }
      case kTagPosition: {
        const OdGeVector3d v = keptTokenTriple(token.text);
        writePosition(OdGePoint3d(v.x, v.y, v.z));
        break;
      }
      case kTagVector:
        writeVector(keptTokenTriple(token.text));
        break;
      case kTagEnum: {
        // The text is parsed into an enum value, not copied, because writeEnum picks a number or a
        // name by the stream's version.
        Enum::Unknown value;
        value.parse(token.text);
        writeEnum(value);
        break;
      }
      case kTagLong:
        writeInt64(std::strtoll(token.text.c_str(), nullptr, 10));
        break;
      case kTagSubtypeOpen:
        openSubtype();
        break;
      case kTagSubtypeClose:
        closeSubtype();
        break;
      case kTagIdentifier:
        writeIdentifier(token.text);
        break;
      // A tag without a case has no known written form, so it ends the write instead of being
      // dropped, which would shift the tokens after it.
      default:
        throw ABException(2);
    }
  }
  return *this;
}

AUXStreamOut& AUXStreamOut::writeHeaderStrings(const AcisHeader& header) {
  // The mark setting applies to the three header strings only. It is put back to true below, so
  // counted strings in the records are marked whatever the header had.
  setStringMarks(header.stringsMarked);
  // A header without texts still writes three strings, all empty, which keeps the number of header
  // tokens fixed.
  static const AcisHeaderTexts kNone;
  const AcisHeaderTexts& texts = header.texts ? *header.texts : kNone;
  writeCountedString(texts.product)
      .writeCountedString(texts.acisVersion)
      .writeCountedString(texts.date);
  setStringMarks(true);
  // Bit 2 of lineBlanks keeps the blank after the last string and bit 4 the one after the last
  // real. The blank has to go before newLine, as dropTrailingBlank stops at the first character
  // that is not a space.
  if (!(header.lineBlanks & 2)) dropTrailingBlank();
  newLine();
  writeDouble(header.units)
      .writeDouble(header.absoluteResolution)
      .writeDouble(header.normalResolution);
  if (!(header.lineBlanks & 4)) dropTrailingBlank();
  return newLine();
}

AUXStreamOut& AUXStreamOut::writeMatrix(const OdGeMatrix3d& matrix) {
  // Twelve values, column by column from the top three rows. The bottom row is not written.
  for (int column = 0; column < 4; ++column)
    writeVector(OdGeVector3d(matrix(0, column), matrix(1, column), matrix(2, column)));
  return *this;
}

AUXStreamOut& AUXStreamOut::writeTransform(const OdGeMatrix3d& matrix, double scale,
                                           const AUXLogicalRotate& rotate,
                                           const AUXLogicalReflect& reflect,
                                           const AUXLogicalShear& shear) {
  writeMatrix(matrix).writeDouble(scale);
  return writeLogical(rotate).writeLogical(reflect).writeLogical(shear);
}

AUXStreamOut& AUXStreamOut::writePointer(const AUXPointer& pointer, const File* file) {
  return writePointerIndex(pointer.writtenIndex(file));
}

void AUXStreamOutTextOD::putNumber(long long value) {
  // The longest value, with its sign, takes 20 characters, so the blank and the terminator fit as
  // well. That blank separates the number from the next token.
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%lld ", value);
  m_out.append(text, std::size_t(n));
}

AUXStreamOut& AUXStreamOutTextOD::writeInt64(std::int64_t value) {
  putNumber(std::int32_t(std::uint32_t(std::uint64_t(value))));
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeHeaderCounts(const AcisHeader& header) {
  putNumber(header.version);
  putNumber(header.recordCount);
  putNumber(header.bodyCount);
  putNumber(fourthHeaderInteger(m_version));
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::closeSubtype() {
  m_out += "} ";
  // The depth stops at 0, because newLine turns it into an unsigned tab count and a negative depth
  // would become a huge one.
  if (m_depth > 0) --m_depth;
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::openSubtype() {
  m_out += "{ ";
  ++m_depth;
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeLiteral(const std::string& value) {
  m_out += value;
  m_out += ' ';
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeRecordNumber(int number) {
  m_out += '-';
  putNumber(number);
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::endRecord() {
  // keepReadText counts on these last two characters being the line end.
  m_out += "#\r\n";
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeVector(const OdGeVector3d& value) {
  return writeDouble(value.x).writeDouble(value.y).writeDouble(value.z);
}

AUXStreamOut& AUXStreamOutTextOD::writePosition(const OdGePoint3d& value) {
  return writeDouble(value.x).writeDouble(value.y).writeDouble(value.z);
}

AUXStreamOut& AUXStreamOutTextOD::writeEnum(const Enum::Base& value) {
  // The form follows the version: the number below 106, the name from there on.
  if (m_version < 106) {
    putNumber(value.value());
    return *this;
  }
  return writeLiteral(value.name());
}

AUXStreamOut& AUXStreamOutTextOD::writeLogical(const AUXLogical& value) {
  // Below version 200 a logical is 1 or 0 whatever its type; from 200 on, the value's own type
  // supplies the word.
  if (m_version < 200) {
    putNumber(value ? 1 : 0);
    return *this;
  }
  m_out += value.keyword();
  m_out += ' ';
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writePointerIndex(std::int32_t index) {
  m_out += '$';
  putNumber(index);
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeIdentifier(const std::string& name) {
  return writeLiteral(name);
}

AUXStreamOut& AUXStreamOutTextOD::newLine() {
  m_out += "\r\n";
  // The new line is indented by one tab for each subtype still open.
  m_out.append(std::size_t(m_depth), '\t');
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeDouble(double value) {
  if (m_spellings) {
    // The lookup goes by bit pattern, so only exactly the value that was read gets its old
    // spelling back. It comes first so that it also wins over the integer form below.
    if (const auto read = m_spellings->find(std::bit_cast<std::uint64_t>(value))) {
      m_out += *read;
      m_out += ' ';
      return *this;
    }
  }
  // Whole numbers small enough for the model's resolution are written as integers.
  if (value == std::floor(value) && std::fabs(value) * m_numberFactor < 1.0 &&
      std::fabs(value) < HUGE_VAL && std::fabs(value) <= 2147483647.0) {
    // The 2147483647 limit keeps this conversion in range. With a factor of 1e-6, 5.0 gives
    // 0.000005 and is written as "5", while 2000000.0 gives 2 and goes on to the real form.
    putNumber(std::int32_t(value));
    return *this;
  }
  char text[40];
  // The default 17 digits are enough to read the same double back, at the price of longer text:
  // 0.1 becomes 0.10000000000000001.
  const int n = std::snprintf(text, sizeof text, "%.*g ", m_realDigits, value);
  m_out.append(text, std::size_t(n));
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeInteger(std::int32_t value) {
  putNumber(value);
  return *this;
}

namespace {

// Whether two SAT texts hold the same words, however the blanks between them are laid.
bool sameSatWords(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && acisIsBlank(static_cast<unsigned char>(a[i]))) ++i;
    while (j < b.size() && acisIsBlank(static_cast<unsigned char>(b[j]))) ++j;
    // Once one text runs out, they match only if the other has no word left either.
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    while (i < a.size() && j < b.size() && !acisIsBlank(static_cast<unsigned char>(a[i])) &&
           !acisIsBlank(static_cast<unsigned char>(b[j])))
      if (a[i++] != b[j++]) return false;
    const bool endA = i == a.size() || acisIsBlank(static_cast<unsigned char>(a[i]));
    const bool endB = j == b.size() || acisIsBlank(static_cast<unsigned char>(b[j]));
    // Both words must end together: "ab" against "a b" stops after the 'a' with only the second
    // word ended.
    if (!endA || !endB) return false;
  }
}

}  // namespace

void AUXStreamOutTextOD::keepReadText(std::size_t mark, const std::string& read) {
  // The record as written ends in "#\r\n"; the text read ends in its '#'.
  if (mark > m_out.size() || m_out.size() - mark < 2) return;
  // The line end stays outside the compared range, while the '#' is inside it, as it is in the
  // text read.
  const std::size_t end = m_out.size() - 2;
  if (!sameSatWords(std::string_view(m_out).substr(mark, end - mark), read)) return;
  // Lines end as this writer ends them.
  std::string text;
  text.reserve(read.size() + 16);
  for (std::size_t i = 0; i < read.size(); ++i) {
    // A lone '\n' gains a '\r', and an existing "\r\n" is left as it is.
    if (read[i] == '\n' && (i == 0 || read[i - 1] != '\r')) text += '\r';
    text += read[i];
  }
  m_out.replace(mark, end - mark, text);
}

AUXStreamOut& AUXStreamOutTextOD::dropTrailingBlank() {
  while (!m_out.empty() && m_out.back() == ' ') m_out.pop_back();
  return *this;
}

AUXStreamOut& AUXStreamOutTextOD::writeCountedChars(const std::string& value) {
  // With marks, "hello" is written as "@5 hello ", without them as "5 hello ". The count delimits
  // the characters, so the string may itself hold blanks.
  if (m_version >= 700 && m_stringMarks) m_out += '@';
  putNumber(std::int64_t(value.size()));
  m_out += value;
  m_out += ' ';
  return *this;
}

}  // namespace ACIS
