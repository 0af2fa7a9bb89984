// The adapters of NURBS surfaces and of every other surface kind. A NURBS face's grid follows
// its knots rather than the angle of the render settings: steps are fractions of the shortest
// knot span, poles come from the surface's own properties and isolines are its iso-curves.
// Point inversion far from the origin runs on a copy moved to the origin, for precision.
//
// The general adapter stands for the surfaces that have no adapter of their own (offset,
// swept and the like): steps, margins, poles and isoline counts come from the face's NURBS
// form, evaluation, inversion and isolines from the face's own surface.
#pragma once

#include "modeler/render/wrSurfaceImpl.h"
#include "platform/ge/OdGeNurbSurface.h"

class OdGeNurbCurve3d;

class wrNurbSurface : public wrGeSurfaceImpl<OdGeNurbSurface> {
 public:
  explicit wrNurbSurface(std::unique_ptr<OdGeNurbSurface> surface);

  bool hasDegenerateSide(int mask) override;
  double uSeamMargin() override { return m_uMargin; }
  double vSeamMargin() override { return m_vMargin; }
  int uIsolineCount(const wrIsolineRequest* params) override;
  int vIsolineCount(const wrIsolineRequest* params) override;
  void vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                   const wrIsolineRequest* params) override;
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  OdGePoint2d paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol) override;
  void maxSteps(double& uStep, double& vStep) override;
  // Lines at the merged knot values and evenly between them.
  void faceIsolines(wrFaceLoops& loops, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                    wrIsolineEnds& ends) override;

  // Mean distinct-knot spans, computed on first use.
  double meanKnotSpanU();
  double meanKnotSpanV();
  // The translation of the moved copy; the origin when inversion needs none.
  const OdGePoint3d& moveOffset();

 protected:
  // The inversion of the render settings or the isoline request says to use the plain one.
  bool plainInversion() const;

 private:
  void computeMeans();
  void buildMovedCopy();
  void drawIso(bool atU, double fixed, double from, double to, OdGiCommonDraw& draw);

  bool m_movedCopyBuilt = false;
  std::unique_ptr<OdGeNurbSurface> m_movedCopy;
  OdGePoint3d m_moveOffset;
  const double m_meanKnotSpanBase = -1.0;
  double m_meanKnotSpanU = -1.0;
  double m_meanKnotSpanV = -1.0;
  int m_poleFlags = -1;
  double m_uMargin = HUGE_VAL;
  double m_vMargin = HUGE_VAL;
};

class wrUnkSurface : public wrNurbSurface {
 public:
  wrUnkSurface(std::unique_ptr<OdGeSurface> source, std::unique_ptr<OdGeNurbSurface> nurbs)
      : wrNurbSurface(std::move(nurbs)), m_source(std::move(source)) {}

  const OdGeSurface& geSurface() const override { return *m_source; }
  OdGePoint2d paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol) override {
    return wrSurface::paramOfPointTol(point, tol);
  }
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override {
    wrSurfaceImpl::drawIsolineAtV(v, uFrom, uTo, draw);
  }
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override {
    wrSurfaceImpl::drawIsolineAtU(u, vFrom, vTo, draw);
  }

 private:
  std::unique_ptr<OdGeSurface> m_source;
};

// The shortest span between neighbouring distinct knot values once spans shorter than the
// mean are merged into their neighbours; `values` keeps the merged list. HUGE_VAL for fewer
// than two values.
double wrShortestMergedSpan(OdGeDoubleArray& values, double meanSpan);
// The distinct knot values, ascending.
OdGeDoubleArray wrDistinctKnots(const OdGeKnotVector& knots);
// The iso-curve of the surface at constant u (atU) or constant v; null for an empty surface.
std::unique_ptr<OdGeNurbCurve3d> wrIsoCurve(const OdGeNurbSurface& surface, bool atU, double value);
