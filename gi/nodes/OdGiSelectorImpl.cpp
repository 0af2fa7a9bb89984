/*
 * Turns the draw calls that reach the end of a conveyor into at most one report for each drawable.
 * The draw overrides read none of their arguments and end in markSelected, which takes the current
 * drawable's descriptor from the conveyor context, calls the receiver and then sets the mark. The
 * state is split between the receiver pointer held here and the flag kept in the descriptor. A
 * context must be attached and a receiver set before geometry arrives, or nothing is reported.
 */
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/nodes/OdGiSelector.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Primitives the simplifier breaks up (thick polylines, text with extents, true type polygons)
// end in the entries below, so they select as well.
class OdGiSelectorImpl : public OdGiConveyorNodeImpl<OdGiSelectorImpl, OdGiSelector>,
                         public OdGiGeometrySimplifier {
 public:
  // Both bases have to be given the context. markSelected reads the simplifier's, so without the
  // second call it would find none and report nothing.
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    OdGiGeometrySimplifier::attachConveyorContext(context);
  }
  // Setting another receiver clears no marks: a drawable already reported to the previous one is
  // not reported to the new one while its descriptor lives. The receiver must outlive its use
  // here, or be replaced by null first.
  void setSelectionReceiver(OdGiSelectionReceiver* receiver) override { m_receiver = receiver; }
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    replaceDestinationPointer(destination);
  }

  // The parameters have no names because the call alone counts as geometry: even a polyline of 0
  // points selects.
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    markSelected();
  }
  void drawPolygon(OdInt32, const OdGePoint3d*, const OdGeVector3d*, const OdGeVector3d*) override {
    markSelected();
  }
  void drawXline2pt(const OdGePoint3d&, const OdGePoint3d&) override { markSelected(); }
  void drawRay2pt(const OdGePoint3d&, const OdGePoint3d&) override { markSelected(); }
  // Answered for the mesh as a whole, without splitting it into faces, since the first call
  // already settles the selection.
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {
    markSelected();
  }
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {
    markSelected();
  }
  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                     const OdGeVector3d*) override {
    markSelected();
  }
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d*) override {
    markSelected();
  }
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType,
                          const OdGeVector3d*) override {
    markSelected();
  }
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType, const OdGeVector3d*) override {
    markSelected();
  }
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType,
                    const OdGeVector3d*) override {
    markSelected();
  }
  void drawNurbs(const OdGeNurbCurve3d&) override { markSelected(); }
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*, const OdGeVector3d*) override {
    markSelected();
  }
  void drawShape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int,
                 const OdGiTextStyle*, const OdGeVector3d*) override {
    markSelected();
  }
  void drawRasterImage(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage*, const OdGePoint2d*, OdUInt32, bool, double, double,
                       double) override {
    markSelected();
  }
  void drawMetafile(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                    const OdGiMetafile*, bool, bool) override {
    markSelected();
  }
  void drawPolypoint(OdInt32, const OdGePoint3d*, const OdCmEntityColor*, const OdUInt32*,
                     const OdGeVector3d*, const OdGeVector3d*, const OdInt32*, OdInt32) override {
    markSelected();
  }
  void drawRowOfDots(OdInt32, const OdGePoint3d&, const OdGeVector3d&) override { markSelected(); }
  void edgeProc(const OdArray<OdGeCurve2d*>&, const OdGeMatrix3d*) override { markSelected(); }
  // One primitive may arrive here and in the two entries below in many pieces; the flag test in
  // markSelected keeps that down to one report.
  void polylineOut(OdInt32, const OdGePoint3d*) override { markSelected(); }
  void polygonFaceOut(OdInt32, const OdGePoint3d*, const OdGeVector3d*) override { markSelected(); }
  void triangleFaceOut(const OdInt32*, const OdGeVector3d*) override { markSelected(); }

 private:
  void markSelected() {
    OdGiConveyorContext* context = OdGiGeometrySimplifier::conveyorContext();
    const OdGiDrawableDesc* desc = context ? context->currentDrawableDesc() : nullptr;
    // A drawable met while no receiver is set stays unmarked and can still be reported later.
    // Other flag bits play no part: flags of 0x4 pass this test and become 0x5 below, and the next
    // call then returns here.
    if (!desc || !m_receiver || (desc->nDrawableFlags & kSelected)) return;
    // The receiver runs before the mark is set, so it sees the bit still clear. If it throws, the
    // drawable stays unmarked and its next geometry reports it again.
    m_receiver->drawableSelected(*desc);
    // The descriptor belongs to the vectorizer's drawing stack and is not itself constant;
    // the mark lives as long as it does.
    const_cast<OdGiDrawableDesc*>(desc)->nDrawableFlags |= kSelected;
  }

  OdGiSelectionReceiver* m_receiver = nullptr;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiSelector, OdGiConveyorNode, OdGiSelectorImpl)
