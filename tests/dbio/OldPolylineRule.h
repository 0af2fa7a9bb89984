// What a read makes of the 2D polylines of old files: with the host's PLINETYPE at its default
// (2), a simple or curve-fit 2D polyline of a file up to R14 is read as a lightweight polyline.
// The corpus counters apply the same rule to what they count from the file's groups.
#pragma once

#include <sstream>
#include <string>

namespace kxtest {

// True when the DXF text names a version up to AC1014, or none (files before R13 had no
// version variable).
inline bool dxfConvertsOldPolylines(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (value.rfind("$ACADVER", 0) != 0) continue;
    if (!std::getline(in, code) || !std::getline(in, value)) return true;
    const std::size_t at = value.find("AC");
    if (at == std::string::npos) return true;
    return std::atoi(value.c_str() + at + 2) <= 1014;
  }
  return true;
}

// A POLYLINE record with these flags (group 70) becomes a lightweight polyline: not spline fit
// (4), not 3D (8), not a mesh (16) or polyface (64).
inline bool becomesLightweight(int polylineFlags) {
  return (polylineFlags & (4 | 8 | 16 | 64)) == 0;
}

}  // namespace kxtest
