// W2dCoordinateMapper: from W2D logical coordinates to drawing units. The extents pass gathers
// the logical extents of what is visible (inside the current viewport's contour) and the sheet's
// plot information; between the passes computeSheetTransform fixes one mapping: the inverse of
// the stream's units transform when it keeps the plane, else a scale that fits the extents into
// the paper with a five per cent margin, centred on an axis whose content does not already lie
// on the paper.
#pragma once

#include <climits>
#include "dwfimport/W2dTypes.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

namespace TD_DWF_IMPORT {

class W2dCoordinateMapper {
 public:
  // Extents, clip box, paper units, offsets and scale back to their start; the units matrix is
  // switched off.
  void reset();

  // Grows the extents by a logical box when it lies inside the clip box (or there is none).
  void accumulate(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);
  void setClipBox(const W2dClipBox& box) { m_clip = box; }
  void clearClipBox() { m_clip = W2dClipBox{}; }
  bool hasExtents() const { return m_minX <= m_maxX && m_minY <= m_maxY; }

  void storePlotInfo(const W2dPlotInfo& info);
  // The first units transform whose axes are sound becomes the mapping (its transpose
  // inverted); later ones are ignored while it is in use.
  void takeUnits(const W2dMatrix& rows);

  // Paper in drawing units (millimetres when `millimetres`, else inches): the stream's plot
  // information when it gave one, else these values.
  void setPaper(double width, double height, bool millimetres);
  double paperWidth() const { return m_paperWidth; }
  double paperHeight() const { return m_paperHeight; }
  bool paperInMillimetres() const { return m_paperUnits != 0; }

  void computeSheetTransform();

  OdGePoint3d toDrawingPoint(const W2dPoint& p) const;
  double scaleLength(double length) const { return length * m_scale; }
  bool matrixInUse() const { return m_matrixInUse; }
  const OdGeMatrix3d& unitsMatrix() const { return m_units; }
  double scale() const { return m_scale; }

 private:
  std::int32_t m_minX = INT_MAX, m_minY = INT_MAX, m_maxX = INT_MIN, m_maxY = INT_MIN;
  W2dClipBox m_clip;
  double m_paperWidth = 297.0, m_paperHeight = 210.0;
  int m_paperUnits = 2;  // 1 millimetres, 0 inches, 2 not given by the stream
  double m_offsetX = 0.0, m_offsetY = 0.0, m_scale = 1.0;
  OdGeMatrix3d m_units;
  bool m_matrixInUse = false;
};

}  // namespace TD_DWF_IMPORT
