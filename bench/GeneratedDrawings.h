// Drawings the benchmarks make themselves, written once into $TMPDIR/kestrix-bench: files of a
// size the corpus does not have.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace kxbench {

inline void writeGroups(std::ofstream& out, int code, const std::string& value) {
  out << code << '\n' << value << '\n';
}

// An R12 DXF of `count` LINEs on a 1000-column grid, or of one old-style POLYLINE of `count`
// vertices along a spiral.
inline void writeOldDxf(const std::filesystem::path& path, bool polyline, long count) {
  std::ofstream out(path, std::ios::binary);
  for (const char* text : {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0",
                           "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
    out << text << '\n';
  char x[32], y[32];
  if (polyline) {
    for (const char* text : {"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "0"})
      out << text << '\n';
    for (long i = 0; i < count; ++i) {
      const double a = static_cast<double>(i) * 0.001;
      std::snprintf(x, sizeof x, "%.4f", std::cos(a) * a);
      std::snprintf(y, sizeof y, "%.4f", std::sin(a) * a);
      writeGroups(out, 0, "VERTEX");
      writeGroups(out, 8, "0");
      writeGroups(out, 10, x);
      writeGroups(out, 20, y);
    }
    writeGroups(out, 0, "SEQEND");
  } else {
    for (long i = 0; i < count; ++i) {
      writeGroups(out, 0, "LINE");
      writeGroups(out, 8, "0");
      writeGroups(out, 10, std::to_string(i % 1000));
      writeGroups(out, 20, std::to_string(i / 1000));
      writeGroups(out, 11, std::to_string(i % 1000) + ".5");
      writeGroups(out, 21, std::to_string(i / 1000) + ".5");
    }
  }
  for (const char* text : {"0", "ENDSEC", "0", "EOF"}) out << text << '\n';
}

// An ordinary R2010 DXF of `count` LINEs, as CAD programs write one: a header naming its version
// and handle seed, the tables and blocks a drawing has, and entities with their handles, owner,
// subclass markers and layer (12 layers), coordinates of up to 16 significant digits spread over
// 10,000 units (heights 0). A million lines take about 165 MB.
inline void writeOrdinaryLinesDxf(const std::filesystem::path& path, long count) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  const auto text = [out](int code, const char* value) {
    std::fprintf(out, "%3d\n%s\n", code, value);
  };
  const auto handle = [out](int code, unsigned long long h) {
    std::fprintf(out, "%3d\n%llX\n", code, h);
  };
  constexpr unsigned long long kBlockTable = 1, kLayerTable = 2, kLinetypeTable = 5,
                               kModelRecord = 0x1F, kPaperRecord = 0x1B, kRoot = 0xC, kGroups = 0xD;
  constexpr int kLayers = 12;
  unsigned long long next = 0x100;
  text(0, "SECTION");
  text(2, "HEADER");
  text(9, "$ACADVER");
  text(1, "AC1024");
  text(9, "$DWGCODEPAGE");
  text(3, "ANSI_1252");
  text(9, "$HANDSEED");
  handle(5, 0x1000000ull + static_cast<unsigned long long>(count));
  text(0, "ENDSEC");
  text(0, "SECTION");
  text(2, "TABLES");
  const auto table = [&](const char* name, unsigned long long h, int records) {
    text(0, "TABLE");
    text(2, name);
    handle(5, h);
    handle(330, 0);
    text(100, "AcDbSymbolTable");
    std::fprintf(out, " 70\n%6d\n", records);
  };
  table("LTYPE", kLinetypeTable, 3);
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    text(0, "LTYPE");
    handle(5, next++);
    handle(330, kLinetypeTable);
    text(100, "AcDbSymbolTableRecord");
    text(100, "AcDbLinetypeTableRecord");
    text(2, name);
    text(70, "0");
    text(3, name[0] == 'C' ? "Solid line" : "");
    text(72, "65");
    text(73, "0");
    text(40, "0.0");
  }
  text(0, "ENDTAB");
  table("LAYER", kLayerTable, kLayers + 1);
  for (int i = -1; i < kLayers; ++i) {
    text(0, "LAYER");
    handle(5, next++);
    handle(330, kLayerTable);
    text(100, "AcDbSymbolTableRecord");
    text(100, "AcDbLayerTableRecord");
    text(2, i < 0 ? "0" : ("Layer" + std::to_string(i)).c_str());
    text(70, "0");
    std::fprintf(out, " 62\n%6d\n", i < 0 ? 7 : 1 + i % 250);
    text(6, "Continuous");
  }
  text(0, "ENDTAB");
  table("BLOCK_RECORD", kBlockTable, 2);
  for (const auto& [h, name] :
       {std::pair{kModelRecord, "*Model_Space"}, std::pair{kPaperRecord, "*Paper_Space"}}) {
    text(0, "BLOCK_RECORD");
    handle(5, h);
    handle(330, kBlockTable);
    text(100, "AcDbSymbolTableRecord");
    text(100, "AcDbBlockTableRecord");
    text(2, name);
  }
  text(0, "ENDTAB");
  text(0, "ENDSEC");
  text(0, "SECTION");
  text(2, "BLOCKS");
  for (const auto& [h, name] :
       {std::pair{kModelRecord, "*Model_Space"}, std::pair{kPaperRecord, "*Paper_Space"}}) {
    for (const bool begin : {true, false}) {
      text(0, begin ? "BLOCK" : "ENDBLK");
      handle(5, next++);
      handle(330, h);
      text(100, "AcDbEntity");
      text(8, "0");
      text(100, begin ? "AcDbBlockBegin" : "AcDbBlockEnd");
      if (!begin) continue;
      text(2, name);
      text(70, "0");
      for (const int code : {10, 20, 30}) text(code, "0.0");
      text(3, name);
      text(1, "");
    }
  }
  text(0, "ENDSEC");
  text(0, "SECTION");
  text(2, "ENTITIES");
  // A fixed sequence of coordinates (a linear congruential generator), so that every run
  // writes the same file.
  std::uint64_t state = 88172645463325252ull;
  const auto coordinate = [&state]() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * (10000.0 / 9007199254740992.0);
  };
  char layer[16];
  for (long i = 0; i < count; ++i) {
    std::snprintf(layer, sizeof layer, "Layer%d", static_cast<int>(i % kLayers));
    text(0, "LINE");
    handle(5, next++);
    handle(330, kModelRecord);
    text(100, "AcDbEntity");
    text(8, layer);
    text(100, "AcDbLine");
    const double x = coordinate(), y = coordinate();
    std::fprintf(out, " 10\n%.16g\n 20\n%.16g\n 30\n0.0\n", x, y);
    std::fprintf(out, " 11\n%.16g\n 21\n%.16g\n 31\n0.0\n", x + coordinate() * 0.01,
                 y + coordinate() * 0.01);
  }
  text(0, "ENDSEC");
  text(0, "SECTION");
  text(2, "OBJECTS");
  text(0, "DICTIONARY");
  handle(5, kRoot);
  handle(330, 0);
  text(100, "AcDbDictionary");
  text(281, "1");
  text(3, "ACAD_GROUP");
  handle(350, kGroups);
  text(0, "DICTIONARY");
  handle(5, kGroups);
  handle(330, kRoot);
  text(100, "AcDbDictionary");
  text(281, "1");
  text(0, "ENDSEC");
  text(0, "EOF");
  std::fclose(out);
}

// The folder the generated drawings are kept in (made when missing).
inline std::filesystem::path generatedFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrix-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// The million-LINE drawing, written the first time it is asked for.
inline std::filesystem::path millionLinesDxf() {
  const std::filesystem::path path = generatedFolder() / "convert_million_lines.dxf";
  if (!std::filesystem::exists(path)) writeOldDxf(path, false, 1000000);
  return path;
}

// The ordinary R2010 million-LINE drawing, written the first time it is asked for (a ".done"
// marker tells a whole file apart from one cut short).
inline std::filesystem::path ordinaryMillionLinesDxf() {
  const std::filesystem::path folder = generatedFolder();
  const std::filesystem::path path = folder / "ordinary_million_lines_r2010.dxf";
  const std::filesystem::path done = folder / "ordinary_million_lines_r2010.done";
  if (!std::filesystem::exists(done) || !std::filesystem::exists(path)) {
    writeOrdinaryLinesDxf(path, 1000000);
    std::ofstream(done) << "ok\n";
  }
  return path;
}

// One LINE in model space, nothing else: the smallest drawing a conversion is timed on.
inline std::filesystem::path oneLineDxf(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "one_line.dxf";
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  for (const char* text :
       {"0",  "SECTION", "2",  "HEADER",   "9",  "$ACADVER", "1", "AC1009", "0",  "ENDSEC",
        "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",     "8", "0",      "10", "0",
        "20", "0",       "11", "100",      "21", "50",       "0", "ENDSEC", "0",  "EOF"})
    out << text << '\n';
  return path;
}

}  // namespace kxbench
