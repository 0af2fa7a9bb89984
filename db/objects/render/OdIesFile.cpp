// The text of a photometric file, read as the format lays it out: header, keyword lines, the
// TILT line with its optional tilt block, two lines of counts and sizes, then the vertical and
// horizontal angles and one row of candela values for each horizontal angle. Numbers may be
// parted by blanks, commas and line breaks in any mix, but every list starts on a line of its own.
#include "db/objects/render/OdIesFile.h"
#include <charconv>
#include <cmath>
#include <limits>
#include "platform/kernel/OdCodePage.h"

namespace {

// The most characters one number is read from: a longer run of digits is read in pieces, so a
// hostile line of digits costs no more to read than its length.
constexpr std::size_t kNumberWindow = 64;
// A luminaire is described in a few dozen keyword lines; a file of blank lines would otherwise
// keep a line of text for every byte it holds.
constexpr std::size_t kMostKeywordLines = 4096;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlankLine(std::string_view line) {
  for (char c : line)
    if (!isBlank(c)) return false;
  return true;
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && isBlank(line[at])) ++at;
  return at;
}

// After a number: what the format's own reader passes over too, so that "5-3" or "1.2.3" are
// passed whole as one item, as they always were.
std::size_t skipNumberCharacters(std::string_view line, std::size_t at, bool withPoint) {
  while (at < line.size() &&
         (isDigit(line[at]) || line[at] == '-' || (withPoint && line[at] == '.')))
    ++at;
  return at;
}

enum class Converted { kNone, kValue, kNotFinite, kOutOfRange };

// The number at `at` as the C library reads one (sign, digits, point, exponent), in the C locale
// whatever the process's; `end` is where it stops (`at` when there is none).
Converted convertReal(std::string_view line, std::size_t at, float& value, std::size_t& end) {
  end = at;
  value = 0.0f;  // what the conversion gives text that is not a number
  std::size_t start = at;
  if (start >= line.size()) return Converted::kNone;
  if (line[start] == '+') {
    ++start;
    if (start >= line.size() || !(isDigit(line[start]) || line[start] == '.'))
      return Converted::kNone;
  }
  const std::string_view window = line.substr(start, kNumberWindow);
  double read = 0.0;
  const auto [ptr, ec] = std::from_chars(window.data(), window.data() + window.size(), read,
                                         std::chars_format::general);
  if (ec == std::errc::invalid_argument) return Converted::kNone;
  end = start + std::size_t(ptr - window.data());
  if (ec == std::errc::result_out_of_range) return Converted::kOutOfRange;
  if (!std::isfinite(read)) return Converted::kNotFinite;
  if (std::fabs(read) > double(std::numeric_limits<float>::max())) return Converted::kOutOfRange;
  value = float(read);
  return Converted::kValue;
}

// A decimal integer at `at` (optional sign, digits); `value` keeps its value when there is none.
Converted convertInteger(std::string_view line, std::size_t at, OdInt32& value, std::size_t& end) {
  end = at;
  std::size_t digits = at;
  bool negative = false;
  if (digits < line.size() && (line[digits] == '+' || line[digits] == '-'))
    negative = line[digits++] == '-';
  std::size_t stop = digits;
  while (stop < line.size() && isDigit(line[stop])) ++stop;
  if (stop == digits) return Converted::kNone;
  end = stop;
  // Leading zeros say nothing; what remains must fit.
  while (digits + 1 < stop && line[digits] == '0') ++digits;
  if (stop - digits > 10) return Converted::kOutOfRange;
  long long magnitude = 0;
  std::from_chars(line.data() + digits, line.data() + stop, magnitude);
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<OdInt32>::min() ||
      signedValue > std::numeric_limits<OdInt32>::max())
    return Converted::kOutOfRange;
  value = OdInt32(signedValue);
  return Converted::kValue;
}

bool failedConversion(OdIesTextStream& stream, Converted converted) {
  if (converted == Converted::kNotFinite) {
    stream.fail("a number that is not finite");
    return true;
  }
  if (converted == Converted::kOutOfRange) {
    stream.fail("a number out of range");
    return true;
  }
  return false;
}

// Passes blanks and commas up to the next number, reading further lines as they end.
bool toNextNumber(OdIesTextStream& stream, std::string_view& line, std::size_t& at) {
  for (;;) {
    while (at < line.size() && (isBlank(line[at]) || line[at] == ',')) ++at;
    if (at < line.size()) return true;
    const std::optional<std::string_view> next = stream.nextLine();
    if (!next) {
      stream.fail("the file ends early");
      return false;
    }
    line = *next;
    at = 0;
  }
}

// Reads the float at `at` and moves past it.
bool readReal(OdIesTextStream& stream, std::string_view line, std::size_t& at, float& value) {
  std::size_t end = at;
  const Converted converted = convertReal(line, at, value, end);
  if (failedConversion(stream, converted)) return false;
  at = skipNumberCharacters(line, end, true);
  return true;
}

OdString textOf(std::string_view bytes) {
  const std::u16string wide = odCodePageToUtf16(bytes, odSystemCodePage());
  return OdString(wide.c_str(), int(wide.size()));
}

// A count of a list read from the file, checked before anything is allocated for it.
bool countFits(OdIesTextStream& stream, OdInt32 count, const char* what) {
  if (count < 1) {
    stream.fail(std::string("it gives ") + std::to_string(count) + " " + what);
    return false;
  }
  if (std::size_t(count) > kOdIesMostValues) {
    stream.fail(std::string("it gives ") + std::to_string(count) + " " + what + ", more than " +
                std::to_string(kOdIesMostValues));
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> OdIesTextStream::nextLine() {
  if (m_at >= m_text.size()) return std::nullopt;
  const std::size_t start = m_at;
  std::size_t end = start;
  while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r') ++end;
  m_at = end;
  if (m_at < m_text.size() && m_text[m_at++] == '\r' && m_at < m_text.size() &&
      m_text[m_at] == '\n')
    ++m_at;
  return std::string_view(m_text).substr(start, end - start);
}

bool odIesScanValues(OdIesTextStream& stream, std::string_view format,
                     const std::vector<OdIesDestination>& destinations) {
  const std::optional<std::string_view> first = stream.nextLine();
  if (!first) {
    stream.fail("the file ends early");
    return false;
  }
  if (isBlankLine(*first)) {
    stream.fail("a blank line where numbers are expected");
    return false;
  }
  std::string_view line = *first;
  std::size_t at = skipBlanks(line, 0);
  std::size_t item = 0;
  for (std::size_t f = 0; f < format.size(); f += 2) {
    if (format[f] != '%' || f + 1 >= format.size() || item >= destinations.size()) return false;
    const char letter = format[f + 1];
    std::size_t end = at;
    if (letter == 'd' || letter == 'D') {
      OdInt32* const* integer = std::get_if<OdInt32*>(&destinations[item]);
      if (!integer) return false;
      if (failedConversion(stream, convertInteger(line, at, **integer, end))) return false;
      at = skipNumberCharacters(line, end, false);
    } else if (letter == 'f' || letter == 'F') {
      float* const* real = std::get_if<float*>(&destinations[item]);
      if (!real) return false;
      if (!readReal(stream, line, at, **real)) return false;
    } else {
      return false;
    }
    ++item;
    if (f + 2 >= format.size()) return item == destinations.size();
    if (!toNextNumber(stream, line, at)) return false;
  }
  return false;
}

bool odIesReadFloats(OdIesTextStream& stream, std::vector<float>& values, OdInt32 count) {
  values.assign(std::size_t(count > 0 ? count : 0), 0.0f);
  if (count < 1) return true;
  const std::optional<std::string_view> first = stream.nextLine();
  if (!first) {
    stream.fail("the file ends early");
    return false;
  }
  std::string_view line = *first;
  std::size_t at = skipBlanks(line, 0);
  if (at >= line.size()) {
    stream.fail("a blank line where numbers are expected");
    return false;
  }
  if (!readReal(stream, line, at, values[0])) return false;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (!toNextNumber(stream, line, at) || !readReal(stream, line, at, values[i])) return false;
  return true;
}

bool odIesReadTiltData(OdIesTextStream& stream, OdIesFileRecord& record) {
  for (OdInt32* value : {&record.tiltGeometry, &record.tiltCount}) {
    const std::optional<std::string_view> line = stream.nextLine();
    if (!line) {
      stream.fail("the file ends early");
      return false;
    }
    *value = 0;
    std::size_t end = 0;
    if (failedConversion(stream, convertInteger(*line, skipBlanks(*line, 0), *value, end)))
      return false;
  }
  if (!countFits(stream, record.tiltCount, "tilt angles")) return false;
  return odIesReadFloats(stream, record.tiltAngles, record.tiltCount) &&
         odIesReadFloats(stream, record.tiltFactors, record.tiltCount);
}

bool odReadIesText(std::string text, const OdIesTiltFileOpener& openTiltFile,
                   OdIesFileRecord& record, std::string& reason) {
  const OdString fileName = record.fileName;
  record = OdIesFileRecord();
  record.fileName = fileName;
  OdIesTextStream stream(std::move(text));
  auto failed = [&](const std::string& what) {
    reason = what.empty() ? stream.failure() : what + ": " + stream.failure();
    record = OdIesFileRecord();
    record.fileName = fileName;
    return false;
  };

  const std::optional<std::string_view> first = stream.nextLine();
  if (!first) {
    stream.fail("the file is empty");
    return failed(std::string());
  }
  std::string_view header = *first;
  while (!header.empty() && isBlank(header.back())) header.remove_suffix(1);
  if (header == "IESNA:LM-63-1995")
    record.headerKind = 2;
  else if (header == "IESNA91")
    record.headerKind = 1;
  else
    stream.rewind();

  std::string_view tiltLine;
  for (;;) {
    const std::optional<std::string_view> line = stream.nextLine();
    if (!line) {
      stream.fail("the file has no TILT line");
      return failed(std::string());
    }
    if (line->substr(0, 5) == "TILT=") {
      tiltLine = *line;
      break;
    }
    if (record.keywordLines.size() == kMostKeywordLines) {
      stream.fail("it has more than " + std::to_string(kMostKeywordLines) +
                  " lines before its TILT line");
      return failed(std::string());
    }
    record.keywordLines.push_back(textOf(*line));
  }
  // The word after "TILT=" (blanks before it are passed over: a hand-written file may have one).
  std::size_t wordStart = skipBlanks(tiltLine, 5);
  std::size_t wordEnd = wordStart;
  while (wordEnd < tiltLine.size() && !isBlank(tiltLine[wordEnd])) ++wordEnd;
  const std::string_view tiltWord = tiltLine.substr(wordStart, wordEnd - wordStart);
  record.tiltValue = textOf(tiltWord);
  if (tiltWord == "INCLUDE") {
    if (!odIesReadTiltData(stream, record)) return failed("its tilt data");
  } else if (tiltWord != "NONE") {
    std::string why;
    std::optional<std::string> tiltText =
        openTiltFile ? openTiltFile(record.tiltValue, why) : std::nullopt;
    if (!tiltText) {
      stream.fail("its tilt file " + std::string(tiltWord) +
                  (why.empty() ? " is not found" : ": " + why));
      return failed(std::string());
    }
    OdIesTextStream tiltStream(std::move(*tiltText));
    if (!odIesReadTiltData(tiltStream, record)) {
      stream.fail(tiltStream.failure());
      return failed("its tilt file " + std::string(tiltWord));
    }
  }

  if (!odIesScanValues(stream, "%d%f%f%d%d%d%d%f%f%f",
                       {&record.lampCount, &record.lumensPerLamp, &record.candelaMultiplier,
                        &record.verticalCount, &record.horizontalCount, &record.photometricType,
                        &record.unitsType, &record.width, &record.length, &record.height}))
    return failed("its line of lamps and angle counts");
  if (!odIesScanValues(stream, "%f%f%f",
                       {&record.ballastFactor, &record.ballastLampFactor, &record.inputWatts}))
    return failed("its ballast line");
  if (!countFits(stream, record.verticalCount, "vertical angles") ||
      !countFits(stream, record.horizontalCount, "horizontal angles"))
    return failed(std::string());
  const std::size_t vertical = std::size_t(record.verticalCount);
  const std::size_t horizontal = std::size_t(record.horizontalCount);
  if (vertical * horizontal > kOdIesMostValues) {
    stream.fail("its candela table of " + std::to_string(vertical * horizontal) +
                " values is larger than " + std::to_string(kOdIesMostValues));
    return failed(std::string());
  }
  if (!odIesReadFloats(stream, record.verticalAngles, record.verticalCount))
    return failed("its vertical angles");
  if (!odIesReadFloats(stream, record.horizontalAngles, record.horizontalCount))
    return failed("its horizontal angles");
  record.candela.reserve(vertical * horizontal);
  std::vector<float> row;
  for (std::size_t i = 0; i < horizontal; ++i) {
    if (!odIesReadFloats(stream, row, record.verticalCount)) return failed("its candela values");
    record.candela.insert(record.candela.end(), row.begin(), row.end());
  }
  return true;
}
