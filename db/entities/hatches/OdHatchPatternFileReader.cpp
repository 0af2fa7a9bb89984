/*
 * Turns pattern text into named lists of hatch lines. One loop cuts a line off the front of the
 * text, drops what follows a semicolon, and takes the rest as a header, which opens a new pattern,
 * or as numbers, which go to the last pattern opened. A flag tells whether a pattern is open; a
 * significant line that is no header ends the reading when none is.
 */
#include "db/entities/hatches/OdHatchPatternFileReader.h"
#include <numbers>
#include "platform/kernel/OdNumberText.h"

namespace {

std::string_view nextLine(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // Without this test npos + 1 would wrap to 0 and the last line would come back forever.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The numbers from the start of the line up to the first field that does not begin with one.
std::vector<double> readNumbers(std::string_view line) {
  std::vector<double> numbers;
  while (true) {
    double value = 0.0;
    if (odStrToDouble(line, value) == 0) break;
    numbers.push_back(value);
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return numbers;
}

OdHatchPatternLine toPatternLine(const std::vector<double>& n) {
  OdHatchPatternLine line;
  // The caller has checked for five numbers. "45, 0,0, 0,.125, .5,-.25" gives angle pi/4, base (0,
  // 0), offset (0, 0.125) and dashes 0.5 and -0.25.
  line.angle = n[0] * std::numbers::pi / 180.0;
  line.baseX = n[1];
  line.baseY = n[2];
  line.offsetX = n[3];
  line.offsetY = n[4];
  for (size_t i = 5; i < n.size(); ++i) line.dashes.append(n[i]);
  return line;
}

}  // namespace

std::vector<OdNamedHatchPattern> odReadHatchPatternText(std::string_view text) {
  std::vector<OdNamedHatchPattern> patterns;
  bool inPattern = false;  // lines after a header still belong to it
  while (!text.empty()) {
    std::string_view line = nextLine(text);
    line = line.substr(0, line.find(';'));
    if (line.find(',') == std::string_view::npos && line.find('*') == std::string_view::npos)
      continue;
    // The test above passes only lines with a comma or a star, so front() has a character to read.
    if (line.front() == '*') {
      line.remove_prefix(1);
      patterns.emplace_back(OdString::fromUtf8(line.substr(0, line.find(','))), OdHatchPattern());
      inPattern = true;
      continue;
    }
    if (!inPattern) break;
    const std::vector<double> numbers = readNumbers(line);
    if (numbers.size() < 5) {
      inPattern = false;  // the short line ends the pattern and is dropped
      continue;
    }
    patterns.back().second.append(toPatternLine(numbers));
  }
  return patterns;
}
