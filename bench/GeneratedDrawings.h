// Drawings the benchmarks make themselves, written once into $TMPDIR/kestrix-bench: files of a
// size the corpus does not have.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace kxbench
