// The geometry that swallows every primitive. One process-wide instance is the destination of
// every conveyor output that has not been wired yet and the sink a detached source is pointed
// at, so a call through an unconnected output is always safe.
#pragma once

#include "gi/OdGiConveyorGeometry.h"

// Implements the conveyor's receiving interface with empty bodies, so whatever is sent here ends
// here without a trace. No argument is ever read: null pointers, zero or negative counts and
// non-finite points pass without effect. The class declares no data members, so one shared object
// can stand behind many outputs at once and the order of calls does not matter. A pure virtual
// primitive added to the base needs an empty override here too, or the class can no longer be
// instantiated.
class OdGiEmptyGeometry : public OdGiConveyorGeometry {
 public:
  // The shared instance; never destroyed while the process runs.
  static OdGiEmptyGeometry& kind();

  void plineProc(const OdGiPolyline&, const OdGeMatrix3d*, OdUInt32, OdUInt32) override {}
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {}
  void drawPolygon(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*) override {
  }
  void drawXline2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {}
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {}
  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                     const OdGeVector3d*) override {}
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d*) override {}
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType,
                          const OdGeVector3d*) override {}
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType, const OdGeVector3d*) override {}
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType,
                    const OdGeVector3d*) override {}
  void drawNurbs(const OdGeNurbCurve3d&) override {}
  // Neither the characters nor the style is looked at, so nothing is measured and no font is
  // needed for text that ends here.
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*, const OdGeVector3d*) override {}
  void drawTextWithExtents(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                           const OdChar*, OdInt32, bool, const OdGiTextStyle*, const OdGeVector3d*,
                           const void*) override {}
  void drawShape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int,
                 const OdGiTextStyle*, const OdGeVector3d*) override {}
  void drawRasterImage(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage*, const OdGePoint2d*, OdUInt32, bool, double, double,
                       double) override {}
  void drawMetafile(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                    const OdGiMetafile*, bool, bool) override {}
  void drawXline(const OdGePoint3d&, const OdGeVector3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGeVector3d&) override {}
  // Extents are dropped, not gathered; a caller that wants a box needs a measuring geometry at its
  // output instead.
  void passExtents(const OdGePoint3d*, bool) override {}
  // Zero has no bit set, so a test for any single support flag fails.
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const void*,
                       const OdGiFaceData*) override {}
  // Both references are writable but stay as they came in, so a caller that reads them afterwards
  // must have initialised them itself.
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  // Not broken down into simpler primitives: a class derived from this one that overrides only
  // drawPolyline would not see these points.
  void drawPolypoint(OdInt32, const OdGePoint3d*, const OdCmEntityColor*, const OdUInt32*,
                     const OdGeVector3d*, const OdGeVector3d*, const OdInt32*, OdInt32) override {}
  void drawRowOfDots(OdInt32, const OdGePoint3d&, const OdGeVector3d&) override {}
  void edgeProc(const OdArray<OdGeCurve2d*>&, const OdGeMatrix3d*) override {}
};
