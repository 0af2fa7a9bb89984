// Trimmed faces for the builders' tests: the flat patch (u, v) -> (s u, s v, 0) and loops of
// straight edges on it, each edge a degree-1 NURBS curve over [0, 1] with the matching
// parameter-space curve (or with the parameter curve moved, or over another interval).
#pragma once

#include <memory>
#include <vector>
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace trimtest {

inline OdGeNurbSurface flatPatch(double size) {
  OdGePoint3dArray points;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) points.append(OdGePoint3d(size * i, size * j, 0));
  const double knots[] = {0, 0, 1, 1};
  OdGeNurbSurface surface;
  surface.set(1, 1, OdGeNurbSurface::kOpen, OdGeNurbSurface::kOpen, 2, 2, points, OdGeDoubleArray(),
              OdGeKnotVector(4, knots), OdGeKnotVector(4, knots));
  return surface;
}

inline std::unique_ptr<OdGeNurbCurve3d> line3(const OdGePoint3d& a, const OdGePoint3d& b,
                                              double end = 1.0) {
  const double knots[] = {0, 0, end, end};
  OdGePoint3dArray points;
  points.append(a);
  points.append(b);
  return std::make_unique<OdGeNurbCurve3d>(1, OdGeKnotVector(4, knots), points);
}

inline std::unique_ptr<OdGeNurbCurve2d> line2(const OdGePoint2d& a, const OdGePoint2d& b,
                                              double end = 1.0) {
  const double knots[] = {0, 0, end, end};
  OdGePoint2dArray points;
  points.append(a);
  points.append(b);
  return std::make_unique<OdGeNurbCurve2d>(1, OdGeKnotVector(4, knots), points);
}

// A loop through the parameter points on the patch of the size, the 3D edges lifted by
// `height` off it.
struct Loop {
  std::vector<std::unique_ptr<OdGeNurbCurve3d>> curves;
  std::vector<std::unique_ptr<OdGeNurbCurve2d>> params;

  std::vector<const OdGeCurve3d*> curvePointers() const {
    std::vector<const OdGeCurve3d*> out;
    for (const auto& c : curves) out.push_back(c.get());
    return out;
  }
  std::vector<const OdGeCurve2d*> paramPointers() const {
    std::vector<const OdGeCurve2d*> out;
    for (const auto& c : params) out.push_back(c.get());
    return out;
  }
};

inline Loop loopThrough(const std::vector<OdGePoint2d>& uv, double size, double height = 0.0) {
  Loop loop;
  for (std::size_t i = 0; i < uv.size(); ++i) {
    const OdGePoint2d a = uv[i], b = uv[(i + 1) % uv.size()];
    loop.curves.push_back(line3(OdGePoint3d(size * a.x, size * a.y, height),
                                OdGePoint3d(size * b.x, size * b.y, height)));
    loop.params.push_back(line2(a, b));
  }
  return loop;
}

inline const std::vector<OdGePoint2d> kSquare = {
    {0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
// Crosses itself at (0.5, 0.5), away from every corner.
inline const std::vector<OdGePoint2d> kFigureEight = {{0.25, 0.25}, {0.4, 0.4},   {0.75, 0.75},
                                                      {0.75, 0.5},  {0.75, 0.25}, {0.6, 0.4},
                                                      {0.25, 0.75}, {0.25, 0.5}};

}  // namespace trimtest
