// A geometry side that sends every primitive on unchanged to `Derived::passDestination()`.
// Nodes that look at primitives without changing them (extents, branching, stand-ins for nodes
// that later work replaces) derive from it and override only what they need.
#pragma once

#include "gi/OdGiConveyorGeometry.h"

// Built on static polymorphism: every override calls to(), which casts this object to Derived and
// asks it for the destination at that moment. The layer therefore stores no pointer of its own,
// and a destination changed between two primitives takes effect with the next one. Derived has to
// name itself as the template argument and offer a passDestination() that this base can reach and
// that also works on a const object. Arguments are handed on unread and uncopied, so arrays stay
// the caller's. A primitive that Derived overrides goes no further unless the override sends it
// on.
template <class Derived>
class OdGiPassingGeometry : public OdGiConveyorGeometry {
  // The cast has no run-time check, so a wrong template argument is undefined behaviour. The
  // result is a reference, so Derived needs a real destination before the first primitive arrives,
  // and one other than itself, or the call would recurse without end.
  OdGiConveyorGeometry& to() { return static_cast<Derived*>(this)->passDestination(); }
  // Needed by ttfCharSupportFlags, which is const and so cannot use the overload above.
  const OdGiConveyorGeometry& to() const {
    return static_cast<const Derived*>(this)->passDestination();
  }

 public:
  // The polyline goes on whole with its first/num range; it is not turned into drawPolyline calls.
  // A Derived that must see all polylines has to override both methods.
  void plineProc(const OdGiPolyline& pl, const OdGeMatrix3d* xf, OdUInt32 first,
                 OdUInt32 num) override {
    to().plineProc(pl, xf, first, num);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    to().drawPolyline(n, pts, normal, extrusion, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override {
    to().drawPolygon(n, pts, normal, extrusion);
  }
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    to().drawXline2pt(a, b);
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override { to().drawRay2pt(a, b); }
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override {
    to().drawMesh(rows, cols, pts, e, f, v);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    to().drawShell(n, pts, fs, faces, e, f, v);
  }
  // Not converted to centre and radius: overriding drawCircle alone misses circles given by three
  // points. The two arc forms below are separate in the same way.
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d* ext) override {
    to().drawCircle3pt(a, b, c, ext);
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* ext) override {
    to().drawCircle(c, r, n, ext);
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType t, const OdGeVector3d* ext) override {
    to().drawCircularArc3pt(a, b, c, t, ext);
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType t, const OdGeVector3d* ext) override {
    to().drawCircularArc(c, r, n, s, sweep, t, ext);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType t,
                    const OdGeVector3d* ext) override {
    to().drawEllipArc(arc, ends, t, ext);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override { to().drawNurbs(curve); }
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* ext) override {
    to().drawText(p, u, v, msg, len, raw, style, ext);
  }
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                           const OdGeVector3d* ext, const void* passed) override {
    to().drawTextWithExtents(p, u, v, msg, len, raw, style, ext, passed);
  }
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle* style, const OdGeVector3d* ext) override {
    to().drawShape(p, u, v, shape, style, ext);
  }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                       double br, double co, double fa) override {
    to().drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa);
  }
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* mf, bool dc, bool clip) override {
    to().drawMetafile(o, u, v, mf, dc, clip);
  }
  // A separate path from drawXline2pt, as drawRay is from drawRay2pt; an override of one form does
  // not catch the other.
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override { to().drawXline(p, d); }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override { to().drawRay(p, d); }
  void passExtents(const OdGePoint3d* ext, bool valid) override { to().passExtents(ext, valid); }
  // The answer is the destination's, so a caller sees through this node to what lies behind it.
  int ttfCharSupportFlags() const override { return to().ttfCharSupportFlags(); }
  // The destination's result has to travel back, since the caller learns only from it how the
  // character was received.
  bool drawTtfChar(OdChar ch, const OdGePoint3d& p, const OdGeBoundBlock3d* box) override {
    return to().drawTtfChar(ch, p, box);
  }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                       const void* passed, const OdGiFaceData* f) override {
    to().drawTtfPolygons(n, pts, fs, faces, passed, f);
  }
  // Both arguments are non-const references, so whatever the destination writes lands directly in
  // the caller's variables.
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override {
    to().passBoundaryInfo(box, flags);
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transp, const OdGeVector3d* normals, const OdGeVector3d* exts,
                     const OdInt32* markers, OdInt32 size) override {
    to().drawPolypoint(n, pts, colors, transp, normals, exts, markers, size);
  }
  // The row stays in its compact form and never reaches drawPolypoint here.
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override {
    to().drawRowOfDots(n, start, step);
  }
  // The array holds raw curve pointers; this layer neither clones nor deletes the curves.
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xf) override {
    to().edgeProc(edges, xf);
  }
};
