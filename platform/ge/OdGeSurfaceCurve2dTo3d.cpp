/*
 * Evaluates a 2D curve and feeds the resulting point to a surface as its parameters. Each object
 * owns its copies of both, so copying is deep, transformBy changes only the surface and
 * reverseParam only the 2D curve.
 */
#include "platform/ge/OdGeSurfaceCurve2dTo3d.h"

OdGeSurfaceCurve2dTo3dImpl::OdGeSurfaceCurve2dTo3dImpl(const OdGeCurve2d& curve,
                                                       const OdGeSurface& surface)
    : m_curve(curve.copy()), m_surface(surface.copySurface()) {}

OdGeSurfaceCurve2dTo3dImpl::OdGeSurfaceCurve2dTo3dImpl(const OdGeSurfaceCurve2dTo3dImpl& other)
    : OdGeCurve3d(other),
      m_curve(other.m_curve->copy()),
      m_surface(other.m_surface->copySurface()) {}

OdGeEntity3d& OdGeSurfaceCurve2dTo3dImpl::transformBy(const OdGeMatrix3d& xfm) {
  m_surface->transformBy(xfm);
  return *this;
}

OdGePoint3d OdGeSurfaceCurve2dTo3dImpl::evalPoint(double param, int numDeriv,
                                                  OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  OdGeVector2dArray d2;
  const OdGePoint2d uv = m_curve->evalPoint(param, numDeriv > 0 ? 1 : 0, d2);
  OdGeVector3dArray ds;
  const OdGePoint3d p = m_surface->evalPoint(uv, numDeriv > 0 ? 1 : 0, ds);
  // Without both surface partials and a curve tangent, the array stays empty.
  if (numDeriv > 0 && d2.size() > 0 && ds.size() > 1)
    derivatives.push_back(ds[0] * d2[0].x + ds[1] * d2[0].y);
  // Higher derivatives by differences of the first.
  for (int k = 2; k <= numDeriv; ++k) {
    const double h = 1e-5 * (1.0 + (param < 0.0 ? -param : param));
    OdGeVector3dArray a, b;
    // Order k differences the derivative of order k - 1, stored at index k - 2. Each call recurses
    // in turn, so the work climbs steeply with numDeriv.
    evalPoint(param + h, k - 1, a);
    evalPoint(param - h, k - 1, b);
    // A neighbour with too few derivatives ends the loop, so the array can be shorter than
    // numDeriv.
    if (a.size() < std::size_t(k - 1) || b.size() < std::size_t(k - 1)) break;
    derivatives.push_back((a[k - 2] - b[k - 2]) / (2.0 * h));
  }
  return p;
}

OdGeCurve3d& OdGeSurfaceCurve2dTo3dImpl::reverseParam() {
  m_curve->reverseParam();
  return *this;
}
