// The configuration file ".kxc": six sections, one per wizard page, each between a
// "Begin <page>" and an "End <page>" line, one "Key :value" line per setting.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <string>
#include <string_view>
#include <system_error>
#include "app/ConfigText.h"
#include "app/IMGOpenDwg.h"
#include "app/ProcessSettings.h"
#include "app/SettingsFileCheck.h"

using namespace kx::config;

namespace {

// Windows wrote these files in text mode; keep the same bytes so either program reads the
// other's files.
constexpr const char* kLineEnd = "\r\n";

class ConfigWriter {
 public:
  explicit ConfigWriter(std::ofstream& out) : out_(out) {}
  void line(std::string_view text) { out_ << text << kLineEnd; }
  void value(std::string_view key, int v) { out_ << key << ':' << v << kLineEnd; }
  void value(std::string_view key, std::string_view text) {
    out_ << key << ':' << withoutLineBreaks(text) << kLineEnd;
  }
  void decimal(std::string_view key, double v) {
    out_ << key << ':' << formatFixed(v, 4) << kLineEnd;
  }
  std::ofstream& stream() { return out_; }

 private:
  std::ofstream& out_;
};

// One line of a section: the key is the text before the first ":" (blanks trimmed), the value
// everything after it. Lines without a colon have no key.
struct KeyLine {
  std::string_view key;
  std::string_view value;
  bool hasKey = false;
};

KeyLine splitKeyLine(std::string_view line) {
  KeyLine result;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return result;
  result.key = trimBlanks(line.substr(0, colon));
  result.value = line.substr(colon + 1);
  result.hasKey = true;
  return result;
}

bool readLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A text editor saving UTF-8 may put a byte order mark before the first line, where it would
// hide that line's Begin marker and with it the whole first section.
void skipByteOrderMark(std::ifstream& in) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  char head[3] = {};
  in.read(head, 3);
  if (in.gcount() == 3 && std::string_view(head, 3) == kMark) return;
  in.clear();
  in.seekg(0);
}

// Reads the lines of one section up to its end marker (or the end of the file), handing each
// other line to handleLine. Answers whether the end marker was seen.
bool readSection(std::ifstream& in, std::string_view endMarker,
                 const std::function<void(const std::string&)>& handleLine) {
  std::string line;
  while (readLine(in, line)) {
    if (trimBlanks(line) == endMarker) return true;
    handleLine(line);
  }
  return false;
}

}  // namespace

bool CIMGOpenDwg::writeConfiguration(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.imbue(std::locale::classic());  // no digit grouping from a global C++ locale
  ConfigWriter w(file);

  w.line("Begin InPutPage");
  w.value("ConvertType ", ConvertType);
  w.value("SubFolder ", SubFolder);
  w.value("ConverFolder ", ConverFolder);
  w.value("DWG ", DWG);
  w.value("DXF ", DXF);
  w.value("DWF ", DWF);
  w.line("End InPutPage");

  w.line("Begin InPutAreaPage");
  w.value("AreaType ", AreaType);
  w.value("SpaceType ", SpaceType);
  w.value("SpaceName ", SpaceName);
  w.value("Arc Quality ", ArcQuality);
  w.value("Boundary Quality ", BoundaryQuality);
  w.line("End InPutAreaPage");

  w.line("Begin OutputFormatSetPage");
  w.value("OutputType ", OutputType);
  w.value("DPI ", DPI);
  w.decimal("AreaWidth ", AreaWidth);
  w.decimal("AreaHeight ", AreaHeight);
  w.value("BackMode ", BackMode);
  w.value("BackColor ", BackColor);
  w.value("OutOptions ", OutOptions);
  w.value("OutPutPx ", OutPutPx);
  w.value("OutPixWidth ", OutPixWidth);
  w.value("OutPixHeight ", OutPixHeight);
  w.line("End OutputFormatSetPage");

  w.line("Begin PenWidthPage");
  w.value("Use Default Width", UseDefaultWidth);
  for (std::size_t row = 0; row < 16; ++row) {
    std::string text;
    for (std::size_t column = 0; column < 16; ++column) {
      text += formatFixed(penWidthTable[row * 16 + column], 6);
      text += ',';
    }
    w.line(text);
  }
  w.line("End PenWidthPage");

  w.line("Begin FontPathPage");
  w.value("Use True Type", UseTrueType);
  for (const std::string& folder : fontFolders) w.line(withoutLineBreaks(folder));
  w.line("End FontPathPage");

  w.line("Begin OutputFileNamePage");
  w.value("OutputFolder ", OutputFolder);
  w.value("OutputFileType ", OutputFileType);
  w.line("End OutputFileNamePage");

  file.close();
  return !file.fail();
}

bool CIMGOpenDwg::readConfiguration(const std::string& path) {
  // A folder, a device or a binary file is no settings file; reading one could never end.
  if (checkSettingsFile(path) != SettingsFileState::Usable) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  skipByteOrderMark(file);

  auto readInput = [this](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (!kv.hasKey) return;
    if (kv.key == "ConvertType")
      ConvertType = parseInt(kv.value);
    else if (kv.key == "SubFolder")
      SubFolder = parseInt(kv.value);
    else if (kv.key == "ConverFolder")
      ConverFolder = withForwardSlashes(kv.value);
    else if (kv.key == "DWG")
      DWG = parseInt(kv.value);
    else if (kv.key == "DXF")
      DXF = parseInt(kv.value);
    else if (kv.key == "DWF")
      DWF = parseInt(kv.value);
  };
  auto readArea = [this](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (!kv.hasKey) return;
    if (kv.key == "AreaType")
      AreaType = parseInt(kv.value);
    else if (kv.key == "SpaceType")
      SpaceType = parseInt(kv.value);
    else if (kv.key == "SpaceName")
      SpaceName = std::string(kv.value);
    else if (kv.key == "Arc Quality")
      ArcQuality = parseInt(kv.value);
    else if (kv.key == "Boundary Quality")
      BoundaryQuality = parseInt(kv.value);
  };
  auto readOutputFormat = [this](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (!kv.hasKey) return;
    if (kv.key == "OutputType")
      OutputType = parseInt(kv.value);
    else if (kv.key == "DPI")
      DPI = parseInt(kv.value);
    else if (kv.key == "AreaWidth")
      AreaWidth = parseDouble(kv.value);
    else if (kv.key == "AreaHeight")
      AreaHeight = parseDouble(kv.value);
    else if (kv.key == "BackMode")
      BackMode = parseInt(kv.value);
    else if (kv.key == "BackColor")
      setBackColor(parseInt(kv.value));
    else if (kv.key == "OutOptions")
      OutOptions = parseInt(kv.value);
    else if (kv.key == "OutPutPx")
      OutPutPx = parseInt(kv.value);
    else if (kv.key == "OutPixWidth")
      OutPixWidth = parseInt(kv.value);
    else if (kv.key == "OutPixHeight")
      OutPixHeight = parseInt(kv.value);
  };
  std::size_t penIndex = 0;
  auto readPenWidths = [this, &penIndex](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (kv.hasKey && kv.key == "Use Default Width") {
      UseDefaultWidth = parseInt(kv.value);
      return;
    }
    // Every piece before a comma is the next entry; the text after the last comma is not.
    std::string_view rest = line;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
         comma = rest.find(',')) {
      if (penIndex >= penWidthTable.size()) return;
      penWidthTable[penIndex++] = parseDouble(rest.substr(0, comma));
      rest.remove_prefix(comma + 1);
    }
  };
  auto readFontFolders = [this](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (kv.hasKey && kv.key == "Use True Type") {
      UseTrueType = parseInt(kv.value);
      return;
    }
    fontFolders.push_back(withForwardSlashes(line));
  };
  auto readOutputName = [this](const std::string& line) {
    const KeyLine kv = splitKeyLine(line);
    if (!kv.hasKey) return;
    if (kv.key == "OutputFolder")
      OutputFolder = withForwardSlashes(kv.value);
    else if (kv.key == "OutputFileType")
      OutputFileType = parseInt(kv.value);
  };

  std::string line;
  while (readLine(file, line)) {
    const std::string_view marker = trimBlanks(line);
    if (marker == "Begin InPutPage") {
      readSection(file, "End InPutPage", readInput);
    } else if (marker == "Begin InPutAreaPage") {
      readSection(file, "End InPutAreaPage", readArea);
    } else if (marker == "Begin OutputFormatSetPage") {
      if (readSection(file, "End OutputFormatSetPage", readOutputFormat)) deriveOutputSize();
    } else if (marker == "Begin PenWidthPage") {
      penIndex = 0;
      readSection(file, "End PenWidthPage", readPenWidths);
    } else if (marker == "Begin FontPathPage") {
      fontFolders.clear();
      readSection(file, "End FontPathPage", readFontFolders);
    } else if (marker == "Begin OutputFileNamePage") {
      readSection(file, "End OutputFileNamePage", readOutputName);
    }
  }
  return true;
}
