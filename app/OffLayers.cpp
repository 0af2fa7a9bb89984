// "OffLayers.txt": names of layers to switch off, one per line, beside the program.
#include <filesystem>
#include <fstream>
#include <system_error>
#include "app/IMGOpenDwg.h"

std::string CIMGOpenDwg::offLayersFilePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "OffLayers.txt";
  return (program.parent_path() / "OffLayers.txt").string();
}

void CIMGOpenDwg::readOffLayers() { readOffLayersFrom(offLayersFilePath()); }

void CIMGOpenDwg::readOffLayersFrom(const std::string& path) {
  offLayers.clear();
  std::ifstream file(path);
  if (!file) return;  // no file: no layer is switched off
  std::string line;
  while (std::getline(file, line)) {
    // A file written on Windows ends its lines with CR LF; blanks stay part of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) offLayers.push_back(line);
  }
}
