// The cheap pre-sorter in front of an exact clipper: it measures each primitive's box and hands
// the primitive, unchanged, to one of three destinations: inside the clip volume, crossing it or
// outside it. Infinite lines always count as crossing. A destination left at the empty geometry
// is never called.
#pragma once

#include "gi/OdGiConveyorGeometry.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/extents/OdGiExtAccum.h"
#include "platform/ge/OdGeExtents3d.h"

class OdGiSpatialFilter : public OdGiConveyorGeometry {
 public:
  enum Side { kInside, kIntersecting, kOutside };

  OdGiSpatialFilter();

  // The rectangle is ignored when its minimum lies above its maximum on x or y; a z bound that
  // is off does not restrict. No tolerance: a box touching the volume from inside is inside.
  void setFilter(const OdGeExtents3d& rectangle, bool clipLower, double lowerZ, bool clipUpper,
                 double upperZ);
  bool isActive() const { return m_active; }
  void setDestination(Side side, OdGiConveyorGeometry& destination) {
    m_destinations[side] = &destination;
  }
  void attachConveyorContext(OdGiConveyorContext* context) {
    m_accum->attachConveyorContext(context);
  }

  // A boundary that is not an axis-aligned rectangle: boxes inside the rectangle are inside
  // only when they are inside this prism too (null: the rectangle decides).
  void setExactBoundary(const class OdGiClipPrism* prism) { m_exact = prism; }

  Side classify(const OdGeExtents3d& box) const;

  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 first,
                 OdUInt32 count) override;
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override;
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override;
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override;
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override;
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d* extrusion) override;
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* extrusion) override;
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType type, const OdGeVector3d* extrusion) override;
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType type, const OdGeVector3d* extrusion) override;
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d* extrusion) override;
  void drawNurbs(const OdGeNurbCurve3d& curve) override;
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion) override;
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                           const OdGeVector3d* extrusion, const void* passed) override;
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle* style, const OdGeVector3d* extrusion) override;
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                       double br, double co, double fa) override;
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* mf, bool dc, bool clip) override;
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override;
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override;
  void passExtents(const OdGePoint3d* extents, bool valid) override;
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                       const void* passed, const OdGiFaceData* f) override;
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override;
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transp, const OdGeVector3d* normals, const OdGeVector3d* exts,
                     const OdInt32* markers, OdInt32 size) override;
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override;

 private:
  // Measures the primitive by drawing it into the accumulator, then draws it into the
  // destination of its side.
  template <class Draw>
  void sort(const Draw& draw);
  void toSide(Side side, OdGiConveyorGeometry*& target) const;

  OdGiExtAccumPtr m_accum;
  OdGiConveyorGeometry* m_destinations[3] = {&OdGiEmptyGeometry::kind(), &OdGiEmptyGeometry::kind(),
                                             &OdGiEmptyGeometry::kind()};
  OdGeExtents3d m_rectangle;
  bool m_clipLower = false;
  bool m_clipUpper = false;
  double m_lowerZ = 0.0;
  double m_upperZ = 0.0;
  bool m_active = false;
  const OdGiClipPrism* m_exact = nullptr;
};
