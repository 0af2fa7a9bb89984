// The width of a wide polyline along the curve being dashed: for a curve parameter and the point
// there, the vector from the centre line to one edge. Dashes of a wide polyline are drawn as
// outlines this wide; a dot becomes a line across the width.
#pragma once

#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiLinetypeWidth {
 public:
  virtual ~OdGiLinetypeWidth() = default;
  virtual OdGeVector3d halfWidthVector(double param, const OdGePoint3d& point) const = 0;
};

// A straight segment tapering linearly from its start width to its end width; the parameter
// runs over the segment's interval.
class OdGiLineSegWidth : public OdGiLinetypeWidth {
 public:
  OdGiLineSegWidth(double startWidth, double endWidth, const OdGeLineSeg3d& segment,
                   const OdGeVector3d& normal);
  OdGeVector3d halfWidthVector(double param, const OdGePoint3d& point) const override;

 private:
  double m_startWidth, m_endWidth;
  double m_lower, m_upper;
  OdGeVector3d m_halfSide;
};

// A circular arc tapering linearly over its angle; widths are limited to the diameter.
class OdGiCircArcWidth : public OdGiLinetypeWidth {
 public:
  OdGiCircArcWidth(double startWidth, double endWidth, const OdGeCircArc3d& arc);
  OdGeVector3d halfWidthVector(double param, const OdGePoint3d& point) const override;

 private:
  double m_startWidth, m_endWidth;
  OdGeCircArc3d m_arc;
};
