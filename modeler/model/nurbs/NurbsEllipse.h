#pragma once
// An elliptical (or circular) arc as a rational quadratic NURBS curve of one to four
// segments, each at most a quarter turn.
#include "modeler/model/nurbs/NurbsCurve.h"

class OdGeEllipArc3d;
class OdGeCircArc3d;

namespace ACIS {

class ABc_NURBSEllipse : public ABc_NURBSCurve {
 public:
  // How the knots are ranged: [0, 1], the arc's angles, or the given range.
  enum KnotMode { kUnitKnots = 0, kAngleKnots = 1, kRangeKnots = 2 };

  // The arc of the platform ellipse from startAngle to endAngle (raised by whole turns until
  // it lies past the start). Tangent lines that cannot be intersected leave a curve without
  // control points.
  ABc_NURBSEllipse(const OdGeEllipArc3d& ellipse, double startAngle, double endAngle, int knotMode,
                   const OdGeInterval& knotRange, int minimumSegments);
  ABc_NURBSEllipse(const OdGeCircArc3d& arc, double startAngle, double endAngle, int knotMode,
                   const OdGeInterval& knotRange, int minimumSegments);

  double startAngle() const { return m_startAngle; }
  double anglePerSegment() const { return m_anglePerSegment; }
  int segmentCount() const { return m_segments; }

  // The segments a sweep needs: 1 up to a quarter turn, 2 up to a half, 3, else 4.
  static int segmentsForSweep(double sweep);

 private:
  void build(const OdGeEllipArc3d& ellipse, double endAngle, int knotMode,
             const OdGeInterval& knotRange, int minimumSegments);

  double m_startAngle = 0.0;
  double m_anglePerSegment = 0.0;
  int m_segments = 1;
};

}  // namespace ACIS
