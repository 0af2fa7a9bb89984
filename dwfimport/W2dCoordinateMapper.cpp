// Logical extents, the paper and the one mapping from logical coordinates to drawing units.
#include "dwfimport/W2dCoordinateMapper.h"

#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeVector3d.h"

namespace TD_DWF_IMPORT {

// Gathers the logical box of visible content and the paper size, then turns both into the scale
// and offsets that toDrawingPoint applies to a point. A usable units matrix, once taken, stands in
// for that fit. A sheet needs reset first, then the gathering calls, then computeSheetTransform,
// before points are mapped. A minimum above its maximum marks empty extents, and paper unit 2 lets
// setPaper supply a size.
void W2dCoordinateMapper::reset() {
  m_minX = m_minY = INT_MAX;
  m_maxX = m_maxY = INT_MIN;
  m_clip = W2dClipBox{};
  m_paperUnits = 2;
  m_offsetX = m_offsetY = 0.0;
  m_scale = 1.0;
  m_units.setToIdentity();
  m_matrixInUse = false;
}

void W2dCoordinateMapper::accumulate(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                                     std::int32_t maxY) {
  if (m_clip.isSet() &&
      (minX < m_clip.minX || maxX > m_clip.maxX || minY < m_clip.minY || maxY > m_clip.maxY))
    return;
  m_minX = std::min(m_minX, minX);
  m_minY = std::min(m_minY, minY);
  m_maxX = std::max(m_maxX, maxX);
  m_maxY = std::max(m_maxY, maxY);
}

void W2dCoordinateMapper::storePlotInfo(const W2dPlotInfo& info) {
  // The negated comparisons also turn away NaN, so an unusable size leaves the paper as it was.
  if (!(info.width > 0.0) || !(info.height > 0.0) || !std::isfinite(info.width) ||
      !std::isfinite(info.height))
    return;
  m_paperWidth = info.width;
  m_paperHeight = info.height;
  m_paperUnits = info.millimetres ? 1 : 0;
}

void W2dCoordinateMapper::takeUnits(const W2dMatrix& rows) {
  if (m_matrixInUse) return;
  OdGeMatrix3d m;
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) m(c, r) = rows[r * 4 + c];  // transposed
  const OdGeVector3d x(m(0, 0), m(1, 0), m(2, 0));
  const OdGeVector3d y(m(0, 1), m(1, 1), m(2, 1));
  // Zero or parallel axes span no plane. The parallel test is scaled by both lengths, so it judges
  // the angle between the axes and not their size.
  if (x.length() <= OdGeDefaultTol || y.length() <= OdGeDefaultTol ||
      x.crossProduct(y).length() <= OdGeDefaultTol * x.length() * y.length())
    return;
  OdGeMatrix3d inverse;
  if (!m.inverse(inverse, 1e-300)) return;
  m_units = inverse;
  m_matrixInUse = true;
}

void W2dCoordinateMapper::setPaper(double width, double height, bool millimetres) {
  if (m_paperUnits == 2) {
    m_paperWidth = width;
    m_paperHeight = height;
    m_paperUnits = millimetres ? 1 : 0;
  }
}

void W2dCoordinateMapper::computeSheetTransform() {
  if (m_matrixInUse) {
    OdGePoint3d a(1, 0, 0), o(0, 0, 0), b(0, 1, 0);
    a.transformBy(m_units);
    o.transformBy(m_units);
    b.transformBy(m_units);
    // Equal z for the images of the origin and both unit points means the plane is not tilted.
    if (std::fabs(a.z - o.z) <= 1e-10 && std::fabs(b.z - o.z) <= 1e-10) {
      m_scale = (a - o).length();
      return;
    }
    m_units.setToIdentity();
    m_matrixInUse = false;
  }
  if (!hasExtents()) {
    // Nothing visible: the logical units stay as they are.
    m_scale = 1.0;
    m_offsetX = m_offsetY = 0.0;
    return;
  }
  const double width = static_cast<double>(m_maxX) - m_minX;
  const double height = static_cast<double>(m_maxY) - m_minY;
  double scale = 1.0;
  if (width > 0.0 && height > 0.0)
    scale = std::min(m_paperWidth / width, m_paperHeight / height);
  else if (width > 0.0)
    scale = m_paperWidth / width;
  else if (height > 0.0)
    scale = m_paperHeight / height;
  // Content 1000 by 500 on paper 297 by 210 gives min(0.297, 0.42) * 0.95, about 0.282. With x
  // from -100 to 900 the offset is about 126.3, so the left edge lands 7.4 from the paper's edge.
  m_scale = scale * 0.95;
  const double paperX = m_paperWidth / m_scale, paperY = m_paperHeight / m_scale;
  m_offsetX = m_offsetY = 0.0;
  if (m_minX < 0 || paperX < m_maxX) m_offsetX = (paperX - width) * 0.5 - m_minX;
  if (m_minY < 0 || paperY < m_maxY) m_offsetY = (paperY - height) * 0.5 - m_minY;
}

OdGePoint3d W2dCoordinateMapper::toDrawingPoint(const W2dPoint& p) const {
  if (m_matrixInUse) {
    OdGePoint3d q(p.x, p.y, 0.0);
    q.transformBy(m_units);
    return q;
  }
  return OdGePoint3d((p.x + m_offsetX) * m_scale, (p.y + m_offsetY) * m_scale, 0.0);
}

}  // namespace TD_DWF_IMPORT
