/*
 * Converts plot style tables to and from their file form: key=value text, compressed with zlib
 * behind a fixed header and three length and checksum words. Writing builds the text in full,
 * compresses it in one call and then fills in the words. Reading checks the stated lengths before
 * allocating, inflates the body and hands the text to a line parser. The parser moves one cursor
 * forward through the sections, so they must come in the order the writer emits: general keys,
 * colour names, styles, lineweights. Failures in the container are thrown as errors, while unknown
 * keys and unreadable numbers in the text are passed over.
 */
#include "gi/plot/OdPsPlotStyleFile.h"
#include <zlib.h>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#include "gi/traits/OdAciPalette.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdStreamBuf.h"

namespace {

constexpr std::size_t kHeaderLength = 48;
// Three 32-bit words follow the header: the body's checksum, the text length and the body length.
// The body therefore starts at byte 60.
constexpr std::size_t kBodyOffset = kHeaderLength + 12;
constexpr char kCtbHeader[] = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
constexpr char kStbHeader[] = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
// The extra one is the terminating zero, which is not written. The check keeps the header strings
// in step with the fixed offset of the words.
static_assert(sizeof(kCtbHeader) == kHeaderLength + 1 && sizeof(kStbHeader) == kHeaderLength + 1);
// Valid colour name indexes run from 0 to 254.
constexpr std::size_t kAciNameCount = 255;

[[noreturn]] void fail(const char* reason) {
  throw OdError(eInvalidInput, OdString(std::string("Plot style file: ") + reason));
}

// ---- writing ----------------------------------------------------------------------------------

const char* yesNo(bool value) { return value ? "TRUE" : "FALSE"; }

// Both colour keys carry the style's RGB under the palette-index method byte.
OdInt32 fileColor(OdUInt32 color) {
  // The method byte is replaced whatever it was, and a palette index is first turned into its RGB.
  // The result is signed because leadingInt saturates above INT_MAX, so a large unsigned number
  // would not survive being read back.
  OdUInt32 rgb = color & 0x00FFFFFFu;
  if ((color >> 24) == OdCmEntityColor::kByACI) rgb = odAciToRgb(int(color & 0xFFFFu));
  return OdInt32((OdUInt32(OdCmEntityColor::kByACI) << 24) | rgb);
}

void appendLine(std::string& text, std::string_view a, std::string_view b = {}) {
  text.append(a).append(b).push_back('\n');
}

// The leading blanks are part of the format: readStyleLine compares keys with their two blanks
// included. Text values get an opening quote but no closing one, which matches valueOf.
void appendStyleBlock(std::string& text, std::size_t index, const OdPsPlotStyle& style) {
  const OdPsPlotStyleValues values = style.valuesValue();
  const std::string color = std::to_string(fileColor(values.color));
  appendLine(text, " ", std::to_string(index) + "{");
  appendLine(text, "  name=\"", style.nameValue().toUtf8());
  appendLine(text, "  localized_name=\"", style.localizedNameValue().toUtf8());
  appendLine(text, "  description=\"", style.descriptionValue().toUtf8());
  appendLine(text, "  color=", color);
  appendLine(text, "  mode_color=", color);
  appendLine(text, "  color_policy=", std::to_string(values.colorPolicy));
  appendLine(text, "  physical_pen_number=", std::to_string(values.physicalPenNumber));
  appendLine(text, "  virtual_pen_number=", std::to_string(values.virtualPenNumber));
  appendLine(text, "  screen=", std::to_string(values.screening));
  appendLine(text, "  linepattern_size=", odDoubleToText(values.linePatternSize, 'f', 1));
  appendLine(text, "  linetype=", std::to_string(values.linetype));
  appendLine(text, "  adaptive_linetype=", yesNo(values.adaptiveLinetype));
  appendLine(text, "  lineweight=", odDoubleToText(values.lineweight, 'g', 6));
  appendLine(text, "  fill_style=", std::to_string(values.fillStyle));
  appendLine(text, "  end_style=", std::to_string(values.endStyle));
  appendLine(text, "  join_style=", std::to_string(values.joinStyle));
  appendLine(text, " }");
}

// Whole values are written with one decimal, so 2 becomes 2.0; others use up to six significant
// digits.
std::string lineweightText(double value) {
  return odDoubleToText(value, value == std::trunc(value) ? 'f' : 'g',
                        value == std::trunc(value) ? 1 : 6);
}

// Stores the word with its lowest byte first, whatever the machine's byte order: 0x01020304
// becomes 04 03 02 01. at counts words, not bytes, and may be 0 to 2. wordAt is the inverse.
void putWord(std::array<OdUInt8, 12>& words, int at, OdUInt32 value) {
  for (int byte = 0; byte < 4; ++byte)
    words[std::size_t(at * 4 + byte)] = OdUInt8(value >> (8 * byte));
}

OdUInt32 wordAt(const OdUInt8* bytes) {
  return OdUInt32(bytes[0]) | OdUInt32(bytes[1]) << 8 | OdUInt32(bytes[2]) << 16 |
         OdUInt32(bytes[3]) << 24;
}

// ---- reading ----------------------------------------------------------------------------------

// The lines of the text, split at line feeds (a carriage return stays in its line).
class LineCursor {
 public:
  // Loads the first line at once, so line() is valid before the first next(). The cursor and the
  // lines it returns are views, so the text must outlive them.
  explicit LineCursor(std::string_view text) : m_text(text) { advance(); }
  bool atEnd() const { return m_atEnd; }
  std::string_view line() const { return m_line; }
  void next() { advance(); }

 private:
  void advance() {
    // The position moves one past the text's end after the last line, which is how the next call
    // knows that nothing is left. "a\n\nb" gives "a", an empty line and "b"; a closing line feed
    // adds no further line.
    if (m_position > m_text.size()) {
      m_atEnd = true;
      m_line = {};
      return;
    }
    const std::size_t end = m_text.find('\n', m_position);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    m_line = m_text.substr(m_position, stop - m_position);
    m_position = stop + 1;
    // The text after the last line feed is a line only when it holds something.
    if (end == std::string_view::npos && m_line.empty()) m_atEnd = true;
  }

  std::string_view m_text;
  std::string_view m_line;
  std::size_t m_position = 0;
  bool m_atEnd = false;
};

bool hasEquals(std::string_view line) { return line.find('=') != std::string_view::npos; }
bool startsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}
// Without an equals sign, keyOf and valueOf both work on the whole line, so callers check
// hasEquals first.
std::string_view keyOf(std::string_view line) { return line.substr(0, line.find('=')); }

// The text after the first "=", one double quote there skipped.
std::string_view valueOf(std::string_view line) {
  std::string_view value = line.substr(line.find('=') + 1);
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  return value;
}

OdString stringValue(std::string_view value) { return OdString::fromUtf8(value); }

// The leading decimal integer after white space, as "%d" reads it (saturated instead of
// overflowing); false when there is none.
bool leadingInt(std::string_view text, int& out) {
  // strchr also matches a zero byte, against the terminator of its own list, which is why the loop
  // excludes that byte explicitly.
  std::size_t at = 0;
  while (at < text.size() && std::strchr(" \t\n\v\f\r", text[at]) && text[at] != '\0') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  // Capping at one above INT_MAX keeps long digit runs from overflowing and still lets -2147483648
  // through exactly. The final clamp brings a positive 2147483648 down to INT_MAX. out is not
  // touched when the function returns false.
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min<long long>(value * 10 + (text[at] - '0'), 1LL + INT_MAX);
  value = negative ? -value : value;
  out = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return true;
}

// A value without a leading number leaves the field as it was, so the default in
// OdPsPlotStyleValues stands.
void readInt16(std::string_view value, OdInt16& field) {
  int number = 0;
  if (leadingInt(value, number)) field = OdInt16(number);
}

// Keys may come in any order, and a missing one leaves the table's own setting. Flags need an
// exact match; other text reads as false.
void readHeaderLine(OdPsPlotStyleTableImpl& table, std::string_view line) {
  const std::string_view key = keyOf(line), value = valueOf(line);
  if (key == "description")
    table.setDescriptionValue(stringValue(value));
  else if (key == "aci_table_available")
    table.setAciTableAvailableValue(value == "TRUE");
  else if (key == "scale_factor")
    table.setScaleFactorValue(odParseRealSkippingBlanks(value));
  else if (key == "apply_factor")
    table.setApplyScaleFactorValue(value == "TRUE");
  else if (key == "custom_lineweight_display_units")
    table.setDisplayCustomLineweightUnitsValue(value == "1");
}

// The style keys that carry one 16-bit value each.
struct ShortKey {
  std::string_view key;
  OdInt16 OdPsPlotStyleValues::*field;
};
// Another 16-bit key needs only a row here. The blanks in front belong to the key and must match
// the indentation in appendStyleBlock.
constexpr ShortKey kShortKeys[] = {
    {"  color_policy", &OdPsPlotStyleValues::colorPolicy},
    {"  physical_pen_number", &OdPsPlotStyleValues::physicalPenNumber},
    {"  virtual_pen_number", &OdPsPlotStyleValues::virtualPenNumber},
    {"  screen", &OdPsPlotStyleValues::screening},
    {"  linetype", &OdPsPlotStyleValues::linetype},
    {"  fill_style", &OdPsPlotStyleValues::fillStyle},
    {"  end_style", &OdPsPlotStyleValues::endStyle},
    {"  join_style", &OdPsPlotStyleValues::joinStyle},
};

// Texts go straight into the style, while the rest gathers in values, which readStyles applies
// once the block has been read.
void readStyleLine(OdPsPlotStyleImpl& style, OdPsPlotStyleValues& values, std::string_view line) {
  const std::string_view key = keyOf(line), value = valueOf(line);
  for (const ShortKey& entry : kShortKeys) {
    if (key != entry.key) continue;
    readInt16(value, values.*entry.field);
    return;
  }
  int number = 0;
  if (key == "  name") {
    style.setNameValue(stringValue(value));
  } else if (key == "  localized_name") {
    style.setLocalizedNameValue(stringValue(value));
  } else if (key == "  description") {
    style.setDescriptionValue(stringValue(value));
  } else if (key == "  color") {
    if (leadingInt(value, number)) odPlotStyleColorFromInt(values, number);
  } else if (key == "  mode_color") {
    // This key follows color in the written block, so its value wins when both are present. A
    // value of -1 leaves the colour already read.
    if (leadingInt(value, number) && number != -1) odPlotStyleColorFromInt(values, number);
  } else if (key == "  linepattern_size") {
    values.linePatternSize = odParseRealSkippingBlanks(value);
  } else if (key == "  adaptive_linetype") {
    values.adaptiveLinetype = value == "TRUE";
  } else if (key == "  lineweight") {
    if (leadingInt(value, number)) values.lineweight = number;
  }
}

// Policy bits 2 and 4 together, or neither, mean the style keeps the object's own colour.
void settleColorPolicy(OdPsPlotStyleValues& values) {
  const OdUInt32 white = (OdUInt32(OdCmEntityColor::kByColor) << 24) | 0x00FFFFFFu;
  // Policy 7 has both bits and becomes 1 with the white colour. Policy 1 has neither and only
  // takes the colour. Policy 5 has bit 4 alone and keeps the colour from the file.
  const int policy = values.colorPolicy & 6;
  if (policy == 6) {
    values.color = white;
    values.colorPolicy = 1;
  } else if (policy == 0) {
    values.color = white;
  }
}

// Expects the cursor on the opening line of the section and leaves it after the closing one. The
// two kinds of closing line differ by indentation: a style block ends in a brace after a blank, so
// it does not match the unindented brace that ends the loop. Each round consumes at least one
// line, so malformed text cannot hold the loop.
void readStyles(OdPsPlotStyleTableImpl& table, LineCursor& lines) {
  lines.next();
  if (!lines.atEnd() && lines.line().empty()) lines.next();
  while (!lines.atEnd() && !startsWith(lines.line(), "}")) {
    lines.next();  // the block's opening line; its number is not needed
    OdPsPlotStyleImplPtr style = OdRxObjectImpl<OdPsPlotStyleImpl>::createObject();
    OdPsPlotStyleValues values;
    for (; !lines.atEnd() && hasEquals(lines.line()); lines.next())
      readStyleLine(*style, values, lines.line());
    if (!lines.atEnd()) lines.next();  // the block's closing line
    // Has to wait until the whole block is read, because the policy may come after the colour it
    // overrides.
    settleColorPolicy(values);
    style->setValues(values);
    // Styles are appended in file order, whatever number their block carries.
    table.appendPlotStyle(style.get());
  }
  if (!lines.atEnd()) lines.next();
}

}  // namespace

// Skips only blanks and tabs, fewer kinds of white space than leadingInt does.
double odParseRealSkippingBlanks(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  double value = 0.0;
  odStrToDouble(text.substr(at), value);
  return value;
}

std::string odPlotStyleTableText(const OdPsPlotStyleTable& table) {
  const bool aciTable = table.aciTableAvailableValue();
  std::string text;
  appendLine(text, "description=\"", table.descriptionValue().toUtf8());
  appendLine(text, "aci_table_available=", yesNo(aciTable));
  appendLine(text, "scale_factor=", odDoubleToText(table.scaleFactorValue(), 'f', 1));
  appendLine(text, "apply_factor=", yesNo(table.applyScaleFactorValue()));
  appendLine(text, "custom_lineweight_display_units=",
             table.displayCustomLineweightUnitsValue() ? "1" : "0");
  // The style blocks collect in a second string, so one pass over the styles fills both the colour
  // name list and the blocks. The blocks are added after the list is closed, since the parser
  // looks for the list first.
  std::string styles;
  if (aciTable) appendLine(text, "aci_table{");
  appendLine(styles, "plot_style{");
  for (OdUInt32 index = 0; index < table.plotStyleCount(); ++index) {
    const OdPsPlotStylePtr style = table.plotStyleAt(index);
    // The name list and the style blocks share one index, so entry 3 of the list names the style
    // in block 3.
    if (aciTable)
      appendLine(text, " ", std::to_string(index) + "=\"" + style->nameValue().toUtf8());
    appendStyleBlock(styles, index, *style);
  }
  if (aciTable) appendLine(text, "}");
  appendLine(styles, "}");
  text += styles;
  appendLine(text, "custom_lineweight_table{");
  for (OdUInt32 index = 0; index < table.lineweightCount(); ++index)
    appendLine(text, "  " + std::to_string(index) + "=", lineweightText(table.lineweightAt(index)));
  appendLine(text, "}");
  return text;
}

OdPsPlotStyleTableImplPtr odPlotStyleTableFromText(std::string_view text) {
  // Text from the first zero byte on is ignored; without one, the whole text is kept.
  text = text.substr(0, text.find('\0'));
  OdPsPlotStyleTableImplPtr table = OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
  LineCursor lines(text);
  // The general keys end at the first line without an equals sign, normally the opening line of a
  // section.
  for (; !lines.atEnd() && hasEquals(lines.line()); lines.next())
    readHeaderLine(*table, lines.line());

  std::vector<OdString> aciNames;
  if (!lines.atEnd() && lines.line() == "aci_table{") {
    // Starts with 255 empty names, so indexes missing from the file stay empty. Entries with an
    // index outside 0 to 254 are skipped.
    aciNames.assign(kAciNameCount, OdString());
    for (lines.next(); !lines.atEnd() && hasEquals(lines.line()); lines.next()) {
      int index = -1;
      if (leadingInt(lines.line(), index) && index >= 0 && index < int(kAciNameCount))
        aciNames[std::size_t(index)] = stringValue(valueOf(lines.line()));
    }
    if (!lines.atEnd() && startsWith(lines.line(), "}")) lines.next();
  }
  if (!lines.atEnd() && startsWith(lines.line(), "plot_style{")) readStyles(*table, lines);

  // A style called Normal marks a table of named styles. That overrides the flag read from the
  // general keys and discards the colour names. The check can only come after the styles have been
  // read.
  if (!table->findPlotStyle(u"Normal").isNull()) {
    aciNames.clear();
    table->setAciTableAvailableValue(false);
  }
  table->mapAciNames(aciNames);

  // The section's opening line has no equals sign, so the loop passes over it and needs no test
  // for its name.
  for (; !lines.atEnd() && !lines.line().empty() && !startsWith(lines.line(), "}"); lines.next()) {
    if (!hasEquals(lines.line())) continue;
    int index = -1;
    if (!leadingInt(lines.line(), index)) continue;
    // The cast turns a negative index into a very large number, so this one comparison rejects
    // both ends of the range.
    if (OdUInt32(index) < table->lineweightCount())
      table->setLineweightAt(
          odParseRealSkippingBlanks(lines.line().substr(lines.line().find('=') + 1)),
          OdUInt32(index));
  }
  return table;
}

void odWritePlotStyleFile(OdStreamBuf& stream, const OdPsPlotStyleTable& table) {
  const std::string text = odPlotStyleTableText(table);
  // Checked before the length is narrowed to zlib's types and to the 32-bit word in the file.
  if (text.size() > kMaxPlotStyleTextLength) fail("the table is too large to write");

  z_stream zip{};
  if (deflateInit(&zip, Z_DEFAULT_COMPRESSION) != Z_OK) fail("the compressor did not start");
  // deflateBound is the largest size zlib can need for this input, so a single deflate call with
  // Z_FINISH can complete. The stream must already be initialised when it is asked.
  std::vector<OdUInt8> body(std::max<std::size_t>(text.size() + text.size() / 10 + 12,
                                                  deflateBound(&zip, uLong(text.size()))));
  zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zip.avail_in = uInt(text.size());
  zip.next_out = body.data();
  zip.avail_out = uInt(body.size());
  const int result = deflate(&zip, Z_FINISH);
  const std::size_t bodyLength = zip.total_out;
  // The compressor is released before the result is checked, because fail throws and would
  // otherwise leak its state.
  deflateEnd(&zip);
  if (result != Z_STREAM_END) fail("the compressor did not finish");

  stream.rewind();
  stream.putBytes(table.aciTableAvailableValue() ? kCtbHeader : kStbHeader,
                  OdUInt32(kHeaderLength));
  // Zeros hold the place of the words until the body is written. A file cut short before then has
  // zero lengths, which odReadPlotStyleFileText rejects.
  std::array<OdUInt8, 12> words{};
  stream.putBytes(words.data(), OdUInt32(words.size()));
  stream.putBytes(body.data(), OdUInt32(bodyLength));
  // The checksum covers the compressed body, not the text. The inner adler32 call supplies zlib's
  // starting value.
  putWord(words, 0, OdUInt32(adler32(adler32(0L, Z_NULL, 0), body.data(), uInt(bodyLength))));
  putWord(words, 1, OdUInt32(text.size()));
  putWord(words, 2, OdUInt32(bodyLength));
  stream.seek(OdInt64(kHeaderLength), OdStreamBuf::kSeekFromStart);
  stream.putBytes(words.data(), OdUInt32(words.size()));
  // Leaves the stream after the body rather than behind the words just written.
  stream.seek(0, OdStreamBuf::kSeekFromEnd);
}

std::string odReadPlotStyleFileText(OdStreamBuf& stream) {
  const OdUInt64 length = stream.length();
  // Also keeps the subtraction in the body check below from wrapping: a file of 100 bytes leaves
  // at most 40 for the body.
  if (length < kBodyOffset) fail("too short for its header");
  std::array<OdUInt8, 12> words{};
  stream.seek(OdInt64(kHeaderLength), OdStreamBuf::kSeekFromStart);
  stream.getBytes(words.data(), OdUInt32(words.size()));
  const OdUInt32 textLength = wordAt(&words[4]), bodyLength = wordAt(&words[8]);
  if (textLength == 0 || bodyLength == 0) fail("a length word is zero");
  if (bodyLength > length - kBodyOffset) fail("the compressed body is longer than the file");
  // Both stated lengths are bounded before they size a buffer, so a damaged word cannot cause a
  // huge allocation.
  if (textLength > kMaxPlotStyleTextLength)
    fail("the text is larger than a plot style table can be");

  std::vector<OdUInt8> body(bodyLength);
  // The stream already stands at the body, since the words end where it begins.
  stream.getBytes(body.data(), bodyLength);
  std::string text(textLength, '\0');
  z_stream zip{};
  if (inflateInit(&zip) != Z_OK) fail("the decompressor did not start");
  zip.next_in = body.data();
  zip.avail_in = bodyLength;
  zip.next_out = reinterpret_cast<Bytef*>(text.data());
  zip.avail_out = textLength;
  // One call is enough, as all the input and the full output buffer are supplied together.
  const int result = inflate(&zip, Z_NO_FLUSH);
  const std::size_t produced = zip.total_out;
  const bool outputFull = zip.avail_out == 0;
  if (inflateEnd(&zip) != Z_OK) fail("the decompressor did not end cleanly");
  // A text that fills its stated length is complete even when the stream goes on.
  const bool complete =
      result == Z_STREAM_END || ((result == Z_OK || result == Z_BUF_ERROR) && outputFull);
  // Z_OK or Z_BUF_ERROR with room left in the output means the input ran out; other results mean
  // zlib could not decode the data.
  if (!complete)
    fail(result == Z_OK || result == Z_BUF_ERROR ? "the compressed body ends early"
                                                 : "the compressed body is corrupt");
  // The stream may end before the stated length; the unused zero bytes are then cut off.
  text.resize(produced);
  return text;
}

// Whether the table uses palette colours or named styles is settled by the text, not by the
// header.
OdPsPlotStyleTableImplPtr odReadPlotStyleFile(OdStreamBuf& stream) {
  return odPlotStyleTableFromText(odReadPlotStyleFileText(stream));
}
