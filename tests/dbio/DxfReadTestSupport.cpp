/*
 * Supplies the drawings that the DXF read tests feed to the reader, either built in memory or
 * taken from a directory of sample files. A drawing in memory is a list of group codes with their
 * values as text: a test starts from the small drawing, inserts groups at places it searches for,
 * and turns the list into a text or binary DXF at the end. Values stay text until then, and just
 * the binary form has to interpret them by their code.
 */
#include "DxfReadTestSupport.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include "platform/dxf/OdDxfGroup.h"
#include "tests/support/Corpus.h"

namespace dxfread {

namespace fs = std::filesystem;

std::string corpusPath(const std::string& relative) {
  return (kxtest::corpusDrawingsDir() / relative).string();
}

// Paths are relative to the corpus directory, in the form corpusPath takes. Without a corpus the
// list is empty, and the check for that comes before the directory walk, which would throw on a
// missing directory.
std::vector<std::string> corpusDxfFiles() {
  std::vector<std::string> files;
  const fs::path root = kxtest::corpusDrawingsDir();
  if (!kxtest::haveCorpus()) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    // Extensions are compared in lower case, so "A.DXF" counts too. The parameter is unsigned
    // because std::tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".dxf") files.push_back(fs::relative(entry.path(), root).string());
  }
  // A directory walk has no defined order; sorting keeps the order of tests the same between runs
  // and machines.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps line ends and control bytes as they are on disk, which a binary DXF needs. A
// file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each group becomes two lines, so {0, "LINE"} gives "0" and then "LINE". A value must not contain
// a line break, which would shift all pairs after it.
std::string dxfText(const Groups& groups) {
  std::string text;
  for (const auto& [code, value] : groups) {
    text += std::to_string(code);
    text += "\n";
    text += value;
    text += "\n";
  }
  return text;
}

namespace {
template <typename T>
void appendLittleEndian(std::string& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}
}  // namespace

// With oneByteCodes, a code below 255 takes one byte, and a larger one is written as the byte 255
// followed by two bytes: 1071 becomes FF 2F 04. Otherwise each code takes two bytes, so 5 becomes
// 05 00.
std::string dxfBinary(const Groups& groups, bool oneByteCodes) {
  // The length of 21 covers the 18 visible characters plus CR, LF and 1A; the closing zero byte is
  // added separately.
  std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
  out += '\0';
  for (const auto& [code, value] : groups) {
    if (!oneByteCodes) {
      appendLittleEndian(out, OdUInt16(code));
    } else if (code < 255) {
      out += char(code);
    } else {
      out += char(255);
      appendLittleEndian(out, OdUInt16(code));
    }
    // The output does not mark a value's type or width, so both must follow from the code alone.
    // Numeric values have to be valid number text, since the std conversions throw otherwise.
    switch (odDxfValueType(code)) {
      case OdDxfValueType::kDouble:
        appendLittleEndian(out, std::stod(value));
        break;
      case OdDxfValueType::kInt16:
        appendLittleEndian(out, OdInt16(std::stol(value)));
        break;
      case OdDxfValueType::kInt32:
        appendLittleEndian(out, OdInt32(std::stol(value)));
        break;
      case OdDxfValueType::kInt64:
        appendLittleEndian(out, OdInt64(std::stoll(value)));
        break;
      case OdDxfValueType::kBool:
        out += char(std::stoi(value) != 0);
        break;
      case OdDxfValueType::kBinary: {
        // The value is hexadecimal text, two digits to a byte, after a one-byte length: "0A1F"
        // becomes 02 0A 1F. The length byte limits a value to 255 bytes.
        out += char(value.size() / 2);
        for (std::size_t i = 0; i + 1 < value.size(); i += 2)
          out += char(std::stoi(value.substr(i, 2), nullptr, 16));
        break;
      }
      default:  // strings and handles
        out += value;
        out += '\0';
        break;
    }
  }
  return out;
}

// Tests depend on this layout: the version is the fourth group, HEADER comes first, and handles
// such as 1F (model space), 1B (paper space), 1 and 2 (tables) are written into their
// expectations. $HANDSEED is above all handles used here. The header also names a variable that
// does not exist, which a read has to get past.
Groups smallDrawing() {
  return {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FF"},
      {9, "$CLAYER"}, {8, "Walls"}, {9, "$NOSUCHVARIABLE"}, {70, "3"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"},
      {0, "LAYER"}, {5, "10"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
      {2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"},
      {0, "LAYER"}, {5, "11"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
      {2, "Walls"}, {70, "0"}, {62, "1"}, {6, "Continuous"},
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"},
      {0, "BLOCK_RECORD"}, {5, "1F"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Model_Space"},
      {0, "BLOCK_RECORD"}, {5, "1B"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Paper_Space"},
      {0, "ENDTAB"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {5, "20"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
      {2, "*Model_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Model_Space"}, {1, ""},
      {0, "ENDBLK"}, {5, "21"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"},
      {0, "BLOCK"}, {5, "1C"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockBegin"},
      {2, "*Paper_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Paper_Space"}, {1, ""},
      {0, "ENDBLK"}, {5, "1D"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockEnd"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {5, "30"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"},
      {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "10.0"}, {21, "5.0"}, {31, "0.0"},
      {0, "CIRCLE"}, {5, "31"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"},
      {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "3.0"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "OBJECTS"},
      {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {281, "1"}, {3, "ACAD_GROUP"}, {350, "D"},
      {0, "DICTIONARY"}, {5, "D"}, {330, "C"}, {100, "AcDbDictionary"}, {281, "1"},
      {0, "ENDSEC"},
      {0, "EOF"},
  };
}

}  // namespace dxfread
