/*
 * Copies a stream of drawing primitives to two sinks: each forwarding call hands the same
 * arguments to the first destination and, once that call has returned, to the second. The first
 * destination is kept by the node base, the second by a small output object inside the node, and
 * both can be re-attached separately. entryGeometry decides from the two what sources should feed,
 * so the forwarding code is needed only while both are real sinks. Nothing is stored or changed
 * between the two calls.
 */
#include "gi/OdGiConveyorEmbranchment.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The node is its own sink: entryGeometry can hand out the object itself because it is also an
// OdGiConveyorGeometry. A pure virtual added to that interface has to be forwarded here before
// this class can be instantiated, but one with a default body compiles without an override and
// then runs that default instead of reaching both branches.
class OdGiConveyorEmbranchmentImpl
    : public OdGiConveyorNodeImpl<OdGiConveyorEmbranchmentImpl, OdGiConveyorEmbranchment>,
      public OdGiConveyorGeometry {
 public:
  // The output is a member of the node, so the reference is good only as long as the node lives.
  OdGiConveyorOutput& secondOutput() override { return m_second; }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    // The base's name is needed: an unqualified call would find this override again and recurse
    // without end.
    OdGiConveyorNodeImpl::attachConveyorContext(context);
  }

  // The transform is still to be applied, so it is passed on with the segment range and each
  // branch applies it for itself.
  void plineProc(const OdGiPolyline& pl, const OdGeMatrix3d* xf, OdUInt32 first,
                 OdUInt32 num) override {
    a().plineProc(pl, xf, first, num);
    b().plineProc(pl, xf, first, num);
  }
  // Runs come through here too, as drawPolylineRun keeps its default: counts of {2, 3} give the
  // 2-point line to the first branch, then to the second, then the 3-point line to each.
  // takesPolylineRuns therefore stays false.
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* ext, OdInt32 marker) override {
    a().drawPolyline(n, pts, normal, ext, marker);
    b().drawPolyline(n, pts, normal, ext, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* ext) override {
    a().drawPolygon(n, pts, normal, ext);
    b().drawPolygon(n, pts, normal, ext);
  }
  void drawXline2pt(const OdGePoint3d& p, const OdGePoint3d& q) override {
    a().drawXline2pt(p, q);
    b().drawXline2pt(p, q);
  }
  void drawRay2pt(const OdGePoint3d& p, const OdGePoint3d& q) override {
    a().drawRay2pt(p, q);
    b().drawRay2pt(p, q);
  }
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override {
    a().drawMesh(rows, cols, pts, e, f, v);
    b().drawMesh(rows, cols, pts, e, f, v);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    a().drawShell(n, pts, fs, faces, e, f, v);
    b().drawShell(n, pts, fs, faces, e, f, v);
  }
  void drawCircle3pt(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r,
                     const OdGeVector3d* ext) override {
    a().drawCircle3pt(p, q, r, ext);
    b().drawCircle3pt(p, q, r, ext);
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* ext) override {
    a().drawCircle(c, r, n, ext);
    b().drawCircle(c, r, n, ext);
  }
  void drawCircularArc3pt(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r,
                          OdGiArcType t, const OdGeVector3d* ext) override {
    a().drawCircularArc3pt(p, q, r, t, ext);
    b().drawCircularArc3pt(p, q, r, t, ext);
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType t, const OdGeVector3d* ext) override {
    a().drawCircularArc(c, r, n, s, sweep, t, ext);
    b().drawCircularArc(c, r, n, s, sweep, t, ext);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType t,
                    const OdGeVector3d* ext) override {
    a().drawEllipArc(arc, ends, t, ext);
    b().drawEllipArc(arc, ends, t, ext);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    a().drawNurbs(curve);
    b().drawNurbs(curve);
  }
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* ext) override {
    a().drawText(p, u, v, msg, len, raw, style, ext);
    b().drawText(p, u, v, msg, len, raw, style, ext);
  }
  // A batch given to drawTextsWithExtents is split by the inherited loop, so each text reaches
  // both branches before the next one starts.
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                           const OdGeVector3d* ext, const void* box) override {
    a().drawTextWithExtents(p, u, v, msg, len, raw, style, ext, box);
    b().drawTextWithExtents(p, u, v, msg, len, raw, style, ext, box);
  }
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle* style, const OdGeVector3d* ext) override {
    a().drawShape(p, u, v, shape, style, ext);
    b().drawShape(p, u, v, shape, style, ext);
  }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                       double br, double co, double fa) override {
    a().drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa);
    b().drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa);
  }
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* mf, bool dc, bool clip) override {
    a().drawMetafile(o, u, v, mf, dc, clip);
    b().drawMetafile(o, u, v, mf, dc, clip);
  }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    a().drawXline(p, d);
    b().drawXline(p, d);
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override {
    a().drawRay(p, d);
    b().drawRay(p, d);
  }
  // Extents describe what follows, so both branches must get them ahead of those primitives.
  void passExtents(const OdGePoint3d* ext, bool valid) override {
    a().passExtents(ext, valid);
    b().passExtents(ext, valid);
  }
  // TrueType characters arrive as outlines, which both branches can take.
  int ttfCharSupportFlags() const override { return 0; }
  // One bool cannot say that only one branch drew the character, so the answer is always false and
  // neither branch is asked.
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                       const void* passed, const OdGiFaceData* f) override {
    a().drawTtfPolygons(n, pts, fs, faces, passed, f);
    b().drawTtfPolygons(n, pts, fs, faces, passed, f);
  }
  // The box and flags are shared by reference: whatever the first branch writes into them is what
  // the second receives.
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override {
    a().passBoundaryInfo(box, flags);
    b().passBoundaryInfo(box, flags);
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transp, const OdGeVector3d* normals, const OdGeVector3d* exts,
                     const OdInt32* markers, OdInt32 size) override {
    a().drawPolypoint(n, pts, colors, transp, normals, exts, markers, size);
    b().drawPolypoint(n, pts, colors, transp, normals, exts, markers, size);
  }
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override {
    a().drawRowOfDots(n, start, step);
    b().drawRowOfDots(n, start, step);
  }
  // The array is const but the curves it points to are not, and both branches see the same curve
  // objects.
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xf) override {
    a().edgeProc(edges, xf);
    b().edgeProc(edges, xf);
  }

 protected:
  // Sinks are compared by address with the shared empty geometry. Second empty: the first
  // destination is the entry, which is itself the empty geometry when nothing is attached. Only
  // the first empty: the second is the entry. Both real: this node, which then duplicates.
  OdGiConveyorGeometry& entryGeometry() override {
    OdGiConveyorGeometry* empty = &OdGiEmptyGeometry::kind();
    if (m_second.destination == empty) return destination();
    if (&destination() == empty) return *m_second.destination;
    return *this;
  }

 private:
  class SecondOutput : public OdGiConveyorOutput {
   public:
    explicit SecondOutput(OdGiConveyorEmbranchmentImpl& owner) : m_owner(owner) {}
    void attachDestination(OdGiConveyorGeometry& geometry) override {
      // The pointer must be stored before refreshEntry, because entryGeometry reads it to choose
      // the entry.
      destination = &geometry;
      m_owner.refreshEntry();
    }
    OdGiConveyorGeometry& destinationSink() const override { return *destination; }
    // Starts at the empty geometry and is only ever set from a reference, so it is never null and
    // b() can dereference it unchecked. The sink is not owned.
    OdGiConveyorGeometry* destination = &OdGiEmptyGeometry::kind();

   private:
    OdGiConveyorEmbranchmentImpl& m_owner;
  };

  OdGiConveyorGeometry& a() { return destination(); }
  OdGiConveyorGeometry& b() { return *m_second.destination; }

  // Passing *this during construction works because SecondOutput only stores the reference then,
  // and first uses it in attachDestination.
  SecondOutput m_second{*this};
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiConveyorEmbranchment, OdGiConveyorNode, OdGiConveyorEmbranchmentImpl)
