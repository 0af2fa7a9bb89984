// The curve entity a wire body stands for: a procedural surface keeps its 2D and 3D polyline
// sources as modeler wire bodies, and reading them back draws the wire's edges into a sink that
// keeps them as curves, puts the curves into one chain end to end and fills a spline (a NURBS
// edge), a lightweight polyline (lines and arcs of a 2D source) or a 3D polyline (lines) from it.
#pragma once

#include <memory>
#include <vector>
#include "db/core/entity/OdDbWorldDrawSink.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "platform/ge/OdGeCurve3d.h"

class PolylineFromSATBuilder {
 public:
  // The edges as they arrive: line segments from polylines, elliptical arcs (circles among
  // them) and NURBS curves, taken into world coordinates.
  class Segments : public OdDbSinkGeometry {
   public:
    void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                      OdInt32) override;
    void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* endPointOverrides,
                      OdGiArcType) override;
    void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                            const OdGePoint3d& end, OdGiArcType) override;
    void drawNurbs(const OdGeNurbCurve3d& curve) override;

    // Puts the curves into one chain, turning pieces around where needed; the number of
    // curves minus one (0 for none).
    int orderChain();
    // Every curve starts where the one before ends (one curve: true; none: false).
    bool isConnectedChain() const;
    // The last curve ends where the first starts (none: false).
    bool isClosedChain() const;

    std::vector<std::unique_ptr<OdGeCurve3d>> curves;
    int nurbsCount = 0;
    int lineCount = 0;
    int arcCount = 0;

   private:
    void keep(std::unique_ptr<OdGeCurve3d> curve);
  };

  PolylineFromSATBuilder();
  // Draws the model's edges into the segments.
  bool capture(OdModelerGeometry* modeler);

  void fillSpline(OdDbSpline* spline) const;
  bool fillLightweightPolyline(OdDbPolyline* polyline) const;
  bool fill3dPolyline(OdDb3dPolyline* polyline) const;

  Segments segments;

 private:
  OdDbSinkWorldDraw m_draw;
};

// The entity a wire body stands for (kind 16 a 3D polyline source, any other a 2D one): a
// spline when the wire holds a NURBS edge, else a lightweight or 3D polyline; null when the
// edges do not make one chain.
OdDbEntityPtr odEntityFromModelerWire(OdModelerGeometry* modeler, int kind);
