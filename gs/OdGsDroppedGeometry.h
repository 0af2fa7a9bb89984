// World and viewport geometry that keeps nothing: for drawing objects that want only what a
// drawable tells them besides its geometry (a layer's traits, the drawables a list nests).
#pragma once

#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeMatrix3d.h"

// Answers both geometry interfaces with empty bodies, so a drawable can run its whole drawing code
// against it and leave nothing behind. A class that wants one kind of call derives from this one
// and overrides just that method, while the rest stay silent. There is no state at all, so calls
// may come in any order and any number.
class OdGsDroppedGeometry : public OdGiWorldGeometry, public OdGiViewportGeometry {
 public:
  // Both matrices are the identity, the value of a default-built OdGeMatrix3d. They stay so
  // between beginModelTransform and endModelTransform too, since no transform is stored.
  OdGeMatrix3d modelToWorldMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d worldToModelMatrix() const override { return OdGeMatrix3d(); }
  // Nothing is pushed here, so endModelTransform has nothing to pop and an unmatched pair has no
  // effect.
  void beginModelTransform(const OdGeMatrix3d&) override {}
  void beginModelTransformByNormal(const OdGeVector3d&) override {}
  void endModelTransform() override {}
  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                          OdGiArcType) override {}
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType) override {}
  // Counts and pointers are not read by this or the other drawing methods, so a null list or a
  // zero count makes no difference here.
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, OdInt32) override {}
  void drawPolygon(OdInt32, const OdGePoint3d*) override {}
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {}
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {}
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*) override {}
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double,
                      double, const OdString&) override {}
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawNurbs(const OdGeNurbCurve3d&) override {}
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
  // The nested drawable is not asked to draw, so recursion ends here unless a derived class
  // overrides this method.
  void drawNested(const OdGiDrawable*) override {}
  // Clipping is dropped like the rest; the boundary is neither read nor kept.
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d[2]) override {}
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}
  void drawPolypoint(OdInt32, const OdGePoint3d*, const OdCmEntityColor*, const OdUInt32*,
                     const OdGeVector3d*, const OdInt32*, OdInt32) override {}
  // Declared extents are not accumulated, so this object cannot serve to measure a drawable.
  void declareExtents(const OdGePoint3d*) override {}
  void drawPolylineEye(OdUInt32, const OdGePoint3d*) override {}
  void drawPolygonEye(OdUInt32, const OdGePoint3d*) override {}
  void drawPolylineDc(OdUInt32, const OdGePoint3d*) override {}
  void drawPolygonDc(OdUInt32, const OdGePoint3d*) override {}
  void drawRasterImageDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                         const OdGiRasterImage*, const OdGePoint2d*, OdUInt32, bool, double, double,
                         double) override {}
  void drawMetafileDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                      const OdGiMetafile*, bool, bool) override {}
};
