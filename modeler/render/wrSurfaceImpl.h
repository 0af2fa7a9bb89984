// What every surface adapter shares: cached grid steps, the grid box, the lattice of isolines
// from their counts, 16-point isolines, edge tracing; and the adapter over one owned surface of
// the geometry library.
#pragma once

#include <memory>
#include <utility>
#include "modeler/render/wrSurface.h"

class wrSurfaceImpl : public wrSurface {
 public:
  void traceEdge(const OdGePoint3d& start, const OdGePoint3d& end, bool curveForward,
                 bool outputForward, const OdGeCurve3d& curve, const OdGeCurve2d* pcurve,
                 OdGePoint2dArray* output) override;
  void traceGeneralCurve(double tFrom, double tTo, const OdGePoint2d& uvStart,
                         const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                         OdGePoint2dArray* output) override;
  void traceLineSegment(double tFrom, double tTo, const OdGePoint2d& uvStart,
                        const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                        OdGePoint2dArray* output) override;
  void traceArc(double tFrom, double tTo, const OdGePoint2d& uvStart, const OdGePoint2d& uvEnd,
                const OdGeCurve3d& curve, OdGePoint2dArray* output) override;

  bool gridBox(const OdGeExtents2d* box, wrLattice& out, const wrIsolineRequest* params) override;
  double uStep(bool reduced, const wrIsolineRequest* params) override;
  double vStep(bool reduced, const wrIsolineRequest* params) override;
  bool noUIsolines(const wrIsolineRequest* params) override { return uIsolineCount(params) == 0; }
  bool noVIsolines(const wrIsolineRequest* params) override { return vIsolineCount(params) == 0; }
  void vertexImage(const OdGePoint3d&, OdGePoint2dArray*, const wrIsolineRequest*) override {}
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  bool isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                      const wrIsolineRequest* params) override;
  // Lines at equal steps from the grid box.
  void faceIsolines(wrFaceLoops& loops, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                    wrIsolineEnds& ends) override;

  // Inserts refinement points where neighbouring (u, v) points jump farther than a seam
  // margin, or snaps the pair onto the seam when the jump is the seam itself.
  void wrFixSeamJumps(OdGePoint2dArray& uv, OdGePoint3dArray& points, OdGeDoubleArray& params,
                      const OdGeCurve3d& curve);

 protected:
  // The render settings the steps read: the caller's, or the defaults.
  const wrRenderSettings& renderSettings() const;
  // The isoline request a query reads: the one passed along, else the adapter's own.
  const wrIsolineRequest* requestFor(const wrIsolineRequest* params) const {
    return params ? params : isolineRequest;
  }
  // The 3D samples of the edge being traced: the shared cache's current entry, or this
  // adapter's own when no cache is set.
  OdGePoint3dArray& samplePoints();
  OdGeDoubleArray& sampleParams();

 private:
  void fillStepCaches(const wrIsolineRequest* params);
  // The samples of an arc or a general curve, then the (u, v) of each.
  void traceSampled(double tFrom, double tTo, const OdGePoint2d& uvStart, const OdGePoint2d& uvEnd,
                    const OdGeCurve3d& curve, OdGePoint2dArray* output, bool arc);

  double m_uStepCache = -1.0;
  double m_vStepCache = -1.0;
  OdGePoint3dArray m_ownPoints;
  OdGeDoubleArray m_ownParams;
};

// The adapter over one surface of the geometry library, which it owns.
template <class G>
class wrGeSurfaceImpl : public wrSurfaceImpl {
 public:
  explicit wrGeSurfaceImpl(std::unique_ptr<G> surface) : m_surface(std::move(surface)) {}
  const OdGeSurface& geSurface() const override { return *m_surface; }
  const G& surface() const { return *m_surface; }

 protected:
  std::unique_ptr<G> m_surface;
};

// Points of the surface along a constant-v (alongU) or constant-u line.
OdGePoint3d wrSurfacePointAt(const OdGeSurface& surface, double u, double v);
void wrDrawSampledIsoline(OdGiGeometry& geometry, const OdGeSurface& surface, double fixed,
                          double from, double to, bool alongU);
