// The web as the light's glyph draws it: a wire net of meridians and rings.
#include <cmath>
#include <vector>
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGe.h"

void OdDbPhotometricWeb::draw(OdGiGeometry& geometry, double scale) const {
  // Row i of the table belongs to horizontal angle i and holds one value per vertical angle.
  const std::size_t rows = m_horizontalAngles.size();
  const std::size_t columns = m_verticalAngles.size();
  // A web never built has no rows; past this return the unsigned rows - 1 in the last call would
  // wrap round and index outside the tables.
  if (rows == 0 || columns == 0) return;
  std::vector<double> sinV(columns), cosV(columns), sinH(rows), cosH(rows);
  for (std::size_t j = 0; j < columns; ++j) {
    const double v = m_verticalAngles[j] * OdaPI / 180.0;
    sinV[j] = std::sin(v);
    cosV[j] = std::cos(v);
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const double h = m_horizontalAngles[i] * OdaPI / 180.0;
    sinH[i] = std::sin(h);
    cosH[i] = std::cos(h);
  }
  // The vertical angle is measured from +Z: at 0 the point is (0, 0, r), and at 90 with horizontal
  // angle 0 it is (r, 0, 0), up to rounding.
  auto at = [&](std::size_t i, std::size_t j) {
    const double r = scale * m_candela[i * columns + j];
    return OdGePoint3d(r * cosH[i] * sinV[j], r * sinH[i] * sinV[j], r * cosV[j]);
  };
  auto line = [&](const OdGePoint3d& from, const OdGePoint3d& to) {
    const OdGePoint3d points[2] = {from, to};
    geometry.drawPolyline(2, points, nullptr, -1);
  };
  // Each pair of neighbouring meridians, then the last with the first.
  auto pair = [&](std::size_t a, std::size_t b) {
    for (std::size_t j = 0; j < columns; ++j) {
      if (j > 0) {
        line(at(a, j - 1), at(a, j));
        line(at(b, j - 1), at(b, j));
      }
      // Outside the j > 0 test, so the first vertical angle gets its ring segment too.
      line(at(a, j), at(b, j));
    }
  };
  for (std::size_t i = 0; i + 1 < rows; ++i) pair(i, i + 1);
  pair(rows - 1, 0);
}
