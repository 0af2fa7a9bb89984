#include "devices/ExConverterRoutines.h"

namespace {

// Pieces drawn one by one: one that fails is counted, with the first failure's reason, and the
// rest are drawn all the same; what was lost is thrown once they all have been tried.
class PiecesLost {
 public:
  template <class Draw>
  void attempt(const Draw& draw) {
    try {
      draw();
      return;
    } catch (const std::exception& e) {
      if (m_lost == 0) m_reason = e.what();
    } catch (...) {
      if (m_lost == 0) m_reason = "drawing it failed";
    }
    ++m_lost;
  }
  void throwIfAny() const {
    if (m_lost > 0) throw PolylinesNotDrawn(m_reason, m_lost);
  }

 private:
  std::string m_reason;
  int m_lost = 0;
};

}  // namespace

void ExConverterRoutines::drawPolylines(std::span<const DevicePoint> points,
                                        std::span<const int> counts) {
  PiecesLost lost;
  std::size_t first = 0;
  for (const int count : counts) {
    if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
    const auto piece = points.subspan(first, static_cast<std::size_t>(count));
    first += piece.size();
    lost.attempt([&] { drawPolyline(piece); });
  }
  lost.throwIfAny();
}

void ExConverterRoutines::fillTriangles(std::span<const DevicePoint> corners) {
  PiecesLost lost;
  for (std::size_t first = 0; first + 3 <= corners.size(); first += 3)
    lost.attempt([&] { fillPolygon(corners.subspan(first, 3)); });
  lost.throwIfAny();
}
