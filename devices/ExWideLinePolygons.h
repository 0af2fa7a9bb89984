// Two geometric tools for drawing areas in device pixels: the wide-line client, which turns a
// polyline with a width, an end style and a join style into filled polygons (for the diamond
// cap and join a GDI pen cannot draw), and the polygon visibility checker, which tells whether a
// filled polygon still shows as an area once its edges move inward by about half a pixel.
#pragma once

#include <vector>
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdExExtendedLineWeightStyleClient {
 public:
  // End styles: 0 flat, 1 square, 2 round, 3 diamond; join styles: 0 miter, 1 bevel, 2 round,
  // 3 diamond. Other values draw no cap or no join.
  OdExExtendedLineWeightStyleClient(const OdGeVector3d& normal, double width, int endStyle,
                                    int joinStyle);
  virtual ~OdExExtendedLineWeightStyleClient() = default;

  // Caps, joins and segment bodies as polygons; false as soon as an output answers false.
  bool drawWideLine(const OdGePoint3d* points, int count);

 protected:
  virtual bool outputPolygon(const OdGePoint3d* points, int count) = 0;
  virtual bool outputRoundPoint(const OdGePoint3d& point, const OdGeVector3d& normal,
                                double halfWidth) = 0;

 private:
  // The direction from a to b in the plane, or false for a degenerate segment.
  bool direction(const OdGePoint3d& a, const OdGePoint3d& b, OdGeVector3d& out) const;
  OdGeVector3d perpendicular(const OdGeVector3d& dir) const { return m_normal.crossProduct(dir); }
  bool cap(const OdGePoint3d& at, const OdGeVector3d& outward);
  bool join(const OdGePoint3d& at, const OdGeVector3d& previous, const OdGeVector3d& next);
  bool polygon(std::initializer_list<OdGePoint3d> points);

  OdGeVector3d m_normal;
  double m_half;
  int m_endStyle;
  int m_joinStyle;
};

class OdPolygonVisibilityChecker {
 public:
  static constexpr double kInset = 0.55;

  // For at most four points: whether some vertex lies a pixel or more from the line of the
  // first edge a pixel or longer (true when there is no such edge).
  static bool isNotSliver(const OdGePoint2d* points, int count);
  // For more points: whether the polygon inset by 0.55 pixels keeps an area.
  bool isPolygonVisible(const OdGePoint2d* points, int count);
  // Every loop of a face list (outer loops positive, holes negative counts) over `vertices`;
  // a single loop of fewer than five points without `insetAlways` takes the sliver test.
  bool isFaceVisible(int faceListSize, const int* faceList, int vertexCount,
                     const OdGePoint2d* vertices, bool insetAlways);

 private:
  // The inset of one loop; false when it crosses itself (or, for a hole, leaves the outer
  // inset or crosses it).
  bool insetLoop(const std::vector<OdGePoint2d>& loop, bool hole, std::vector<OdGePoint2d>& out);

  std::vector<OdGePoint2d> m_outerInset;
};
