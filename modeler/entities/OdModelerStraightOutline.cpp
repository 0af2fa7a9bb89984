#include "modeler/entities/OdModelerStraightOutline.h"
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

using PointBits = std::array<char, sizeof(OdGePoint3d)>;

PointBits bitsOf(const OdGePoint3d& point) {
  PointBits bits;
  std::memcpy(bits.data(), &point, sizeof point);
  return bits;
}

struct PointBitsHash {
  std::size_t operator()(const PointBits& bits) const {
    return std::hash<std::string_view>{}(std::string_view(bits.data(), bits.size()));
  }
};

// A body of a few edges is looked through; a large one (a faceted part of thousands of edges)
// through a table.
constexpr std::size_t kLookedThrough = 64;

}  // namespace

void OdModelerStraightOutline::setEnds(const std::vector<OdGePoint3d>& ends) {
  points.clear();
  edges.clear();
  edges.reserve(ends.size());
  std::unordered_map<PointBits, std::uint32_t, PointBitsHash> found;
  for (const OdGePoint3d& end : ends) {
    const PointBits bits = bitsOf(end);
    std::uint32_t at = 0;
    if (ends.size() <= kLookedThrough) {
      while (at < points.size() && bitsOf(points[at]) != bits) ++at;
    } else {
      at = found.try_emplace(bits, std::uint32_t(points.size())).first->second;
    }
    if (at == points.size()) points.push_back(end);
    edges.push_back(at);
  }
  points.shrink_to_fit();
}
