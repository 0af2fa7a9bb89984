#include "devices/ExConverterRoutines.h"

void ExConverterRoutines::drawPolylines(std::span<const DevicePoint> points,
                                        std::span<const int> counts) {
  std::string reason;
  int lost = 0;
  std::size_t first = 0;
  for (const int count : counts) {
    if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
    const auto piece = points.subspan(first, static_cast<std::size_t>(count));
    first += piece.size();
    try {
      drawPolyline(piece);
      continue;
    } catch (const std::exception& e) {
      if (lost == 0) reason = e.what();
    } catch (...) {
      if (lost == 0) reason = "drawing it failed";
    }
    ++lost;
  }
  if (lost > 0) throw PolylinesNotDrawn(reason, lost);
}

void ExConverterRoutines::fillTriangles(std::span<const DevicePoint> corners) {
  std::string reason;
  int lost = 0;
  for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
    try {
      fillPolygon(corners.subspan(first, 3));
      continue;
    } catch (const std::exception& e) {
      if (lost == 0) reason = e.what();
    } catch (...) {
      if (lost == 0) reason = "drawing it failed";
    }
    ++lost;
  }
  if (lost > 0) throw PolylinesNotDrawn(reason, lost);
}
