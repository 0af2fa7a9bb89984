// The clipping node's implementation, shared by its two source files: the stage stack and its
// queries (OdGiOrthoClipperExStages.cpp) and the clipping of each primitive
// (OdGiOrthoClipperExPrimitives.cpp).
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include "gi/extents/OdGiExtAccum.h"
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/clipengine/ClipSpace.h"
#include "gi/clipping/OdGiOrthoClipperEx.h"

// Joins two roles: the conveyor node that sources and destinations attach to, and a simplifier
// that receives the primitives. A primitive the node tessellates comes back into the same object
// through polylineOut and polygonFaceOut, so state set for the primitive is still in force while
// its pieces are handled.
class OdGiOrthoClipperExImpl
    : public OdGiConveyorNodeImpl<OdGiOrthoClipperExImpl, OdGiOrthoClipperEx>,
      public OdGiGeometrySimplifier {
 public:
  // One word holds settings, facts about the stages, routing and results. Each value is a single
  // bit, the highest 0x800, so all of them fit the 16 bits of m_flags.
  enum Flag : OdUInt16 {
    kHasStages = 0x1,
    kClipsEverything = 0x2,
    kAnalyticCurves = 0x4,
    kSingleStage = 0x8,
    kRoutedActive = 0x10,
    kRoutedDiscard = 0x20,
    // This bit and the next two are the results of clipping; clearClipStatus clears exactly these
    // three and leaves settings and routing alone.
    kDropped = 0x40,
    kPassed = 0x80,
    kCut = 0x100,
    // Marks a multi-step change in progress; asOneChange sets it.
    kUpdating = 0x200,
    kNoPretest = 0x400,
    // Stored as the negative, so that flags of zero mean an enabled node.
    kDisabled = 0x800,
  };
  // One engine item is this many bytes; the batch limit counts items.
  static constexpr OdUInt64 kItemBytes = 112;
  // This is 50 MiB in whole items: 52,428,800 / 112 = 468,114.28, rounded down.
  static constexpr OdUInt32 kDefaultBatchLimit = 468114;
  // At 112 bytes an item, this is 11,200 bytes.
  static constexpr OdUInt32 kMinBatchLimit = 100;

  OdGiOrthoClipperExImpl();
  // Defined in a source file because Stage is only declared in this header, and destroying the
  // unique_ptr members needs the complete type.
  ~OdGiOrthoClipperExImpl() override;

  // Node settings.
  void attachConveyorContext(OdGiConveyorContext* context) override;
  void assignDeviation(const OdGiDeviation* deviation) override;
  void assignFixedDeviations(const OdArray<double>& deviations) override;
  void assignClipBoundary(const OdGePoint2dArray& points, bool clipLower, double lowerZ,
                          bool clipUpper, double upperZ) override;
  void currentClipBoundary(OdGePoint2dArray& points, bool& clipLower, double& lowerZ,
                           bool& clipUpper, double& upperZ) const override;
  // The interface gives the last two parameters defaults and this override does not, so a call
  // through the implementation type has to pass all three. The same holds for the push functions
  // and clearClipStages.
  void assignClipBoundaryRecord(const OdGiClipBoundary& boundary,
                                const OdGiAbstractClipBoundary* extended,
                                const OdGeMatrix3d* xform) override;
  void assignClipContours(bool merge, const OdIntArray& sizes, const OdGePoint2dArray& points,
                          bool clipLower, double lowerZ, bool clipUpper, double upperZ) override;
  void assignClipPolygon(bool inverted, const OdGePoint2dArray& points, bool clipLower,
                         double lowerZ, bool clipUpper, double upperZ) override;
  void currentClipPolygon(OdIntArray& sizes, OdGePoint2dArray& points, bool& clipLower,
                          double& lowerZ, bool& clipUpper, double& upperZ) const override;
  void currentClipPolygonInverted(bool& inverted, OdIntArray& sizes, OdGePoint2dArray& points,
                                  bool& clipLower, double& lowerZ, bool& clipUpper,
                                  double& upperZ) const override;
  bool isEmpty() const override { return m_stages.empty(); }
  bool isInverted() const override;
  bool hasSeveralContours() const override;
  // Read from a bit, as is clipsEverything, not worked out from m_stages, so code that changes the
  // stages has to bring the flags up to date as well.
  bool isSingleStage() const override { return (m_flags & kSingleStage) != 0; }
  bool clipsEverything() const override { return (m_flags & kClipsEverything) != 0; }
  int firstStageKind() const override;
  // Only flips the setting; stages and routing stay as they are.
  void setAnalyticCurves(bool on) override { setFlag(kAnalyticCurves, on); }
  bool analyticCurves() const override { return (m_flags & kAnalyticCurves) != 0; }
  void enable() override;
  void disable() override;
  bool isEnabled() const override { return (m_flags & kDisabled) == 0; }
  // Callers speak in bytes while m_batchLimit counts items of kItemBytes: 1,120,000 bytes
  // correspond to 10,000 items.
  void setMemoryLimit(int kind, OdUInt64 bytes) override;
  OdUInt64 memoryLimit(int kind) const override;
  // The general form, with contours in space, a direction and planes. pushClipContours takes its
  // contours in 2D without a direction, and pushClipPlanes has no contours at all. As geometry
  // must lie inside every stage, a further stage can only narrow what passes.
  void pushClipStage(OdUInt32 contourCount, const OdInt32* sizes, OdUInt32 pointCount,
                     const OdGePoint3d* points, const OdGeVector3d* direction, bool inverted,
                     int contourKind, const OdGeMatrix3d* xform, OdUInt32 planeCount,
                     const OdGiClipPlaneDesc* planes, int sectionMode, const int* tags) override;
  void pushClipContours(OdUInt32 contourCount, const OdInt32* sizes, OdUInt32 pointCount,
                        const OdGePoint2d* points, bool inverted, int contourKind,
                        const OdGeMatrix3d* xform, OdUInt32 planeCount,
                        const OdGiClipPlaneDesc* planes, int sectionMode) override;
  void pushClipPlanes(OdUInt32 planeCount, const OdGiClipPlaneDesc* planes,
                      const OdGeMatrix3d* xform, int sectionMode) override;
  void pushClipBoundaryRecord(const OdGiClipBoundary& boundary,
                              const OdGiAbstractClipBoundary* extended,
                              const OdGeMatrix3d* xform) override;
  bool popClipStage() override;
  void clearClipStages(bool fullReset) override;
  void releaseBuffers() override;
  OdUInt32 stageCount() const override { return OdUInt32(m_stages.size()); }
  void stageInfo(OdUInt32 index, OdUInt32& planeCount, OdUInt32& contourCount,
                 bool& inverted) const override;
  bool stageHasSections(OdUInt32 index) const override;
  void stagePlanes(OdUInt32 index, OdGiClipPlaneDescArray& planes) const override;
  void stageContours3d(OdUInt32 index, OdIntArray& sizes, OdGePoint3dArray& points,
                       OdGePoint3d& origin) const override;
  void stageContours2d(OdUInt32 index, OdIntArray& sizes, OdGePoint2dArray& points,
                       OdGePoint3d& origin) const override;
  // The interface's Status values, 8 for cut and 16 for dropped, differ from the flag bits 0x100
  // and 0x40, so the bits cannot be handed out as they are.
  int clipStatus() const override;
  void clearClipStatus() override { m_flags &= ~(kDropped | kPassed | kCut); }
  int classifyPoint(const OdGePoint3d& point) const override;
  int classifySphere(const OdGePoint3d& centre, double radius) const override;
  int classifyExtents(const OdGeExtents3d& extents) const override;
  int classifyBoundBlock(const OdGiBoundBlockSource& block) const override;
  void enableLogging(OdStreamBuf* stream) override;
  void disableLogging() override;
  bool isLogging() const override;
  // The output is a member of the node, so the reference is good only as long as the node lives.
  OdGiConveyorOutput& sectionOutput() override { return m_sectionOutput; }
  void emitSections(bool closedLoops, bool openChains, bool reset) override;

  // The geometry side.
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 firstSegment,
                 OdUInt32 numSegments) override;
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override;
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override;
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override;
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override;
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override;
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override;
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d* extrusion) override;
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* extrusion) override;
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType type, const OdGeVector3d* extrusion) override;
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                       const OdGeVector3d& start, double sweep, OdGiArcType type,
                       const OdGeVector3d* extrusion) override;
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d* extrusion) override;
  void drawNurbs(const OdGeNurbCurve3d& curve) override;
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion) override;
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                           const OdGeVector3d* extrusion, const void* passedOn) override;
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle* style, const OdGeVector3d* extrusion) override;
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                       double br, double co, double fa) override;
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* mf, bool dc, bool clip) override;
  void passExtents(const OdGePoint3d* extents, bool valid) override;
  // No TrueType character is accepted as a character: no support is announced here and drawTtfChar
  // declines each one. Glyphs given as polygons have their own entry in drawTtfPolygons.
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize,
                       const OdInt32* faces, const void* passedOn, const OdGiFaceData* f) override;
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override;
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transparency, const OdGeVector3d* normals,
                     const OdGeVector3d* extrusions, const OdInt32* markers, OdInt32 size) override;
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override;

  // Tessellated pieces come back to be clipped exactly.
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                      const OdGeVector3d* normal) override;

 protected:
  // Chooses what the node's sources are connected to, as the same override does in
  // OdGiOrthoClipper.
  OdGiConveyorGeometry& entryGeometry() override;

 private:
  struct Stage;
  // A second output beside the node's own, for section outlines alone, so they can go to a
  // different destination than the clipped geometry.
  class SectionOutput : public OdGiConveyorOutput {
   public:
    explicit SectionOutput(ExClip::ClipSpace& space) : m_space(space) {}
    void attachDestination(OdGiConveyorGeometry& destination) override;
    OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }
    // The shared empty geometry stands for "nothing attached", which lets destinationSink
    // dereference the pointer without a null test. Attaching that empty geometry counts as having
    // no destination.
    bool hasDestination() const { return m_destination != &OdGiEmptyGeometry::kind(); }

   private:
    ExClip::ClipSpace& m_space;
    OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  };
  class TessScope;

  // Leaves the other bits untouched: with flags 0x9, switching 0x4 on gives 0xD and switching it
  // off gives 0x9 again.
  void setFlag(OdUInt16 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  void refreshRouting();
  const Stage* stageAt(OdUInt32 index) const;
  // Sets the updating bit for a multi-step change and recomputes the routing once at its end,
  // however it ends.
  template <class Steps>
  void asOneChange(const Steps& steps);
  static int fromEngine(int engineAnswer);

  // Per-primitive protocol (see the source).
  OdGiConveyorGeometry& output() const {
    // Null means no diversion. Code that emits geometry has to go through output(), since calling
    // destination() directly would bypass an override that is set.
    return m_outputOverride ? *m_outputOverride : destination();
  }
  // This and the templates below have no body in this header, so a source file that uses one has
  // to see its definition.
  template <class Replay>
  bool decidedWhole(const Replay& replay);
  template <class Replay>
  int pretest(const Replay& replay, bool sizeFlag, bool sectionsWanted);
  template <class Replay, class Tess>
  void tessellate(const Replay& replay, bool piecesSkipPretest, const Tess& tess);
  // Joins the two steps above, hence its arguments: sizeFlag belongs to the pretest,
  // piecesSkipPretest and tess to the tessellation.
  template <class Replay, class Tess>
  void pretestThenTessellate(const Replay& replay, bool sizeFlag, bool piecesSkipPretest,
                             const Tess& tess);
  // The callback `whole` draws the source primitive into the geometry it is handed, which is how
  // an uncut one can leave in its original form and not as a rebuilt polyline.
  void clipPolylineExact(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                         OdInt32 marker, const std::function<void(OdGiConveyorGeometry&)>& whole);
  // The two flags tell apart the four unbounded primitives: ray or xline, given by two points or
  // by a point and a direction.
  void clipUnbounded(const OdGePoint3d& base, const OdGeVector3d& dir, bool ray, bool twoPoint);
  // Clips shell faces (loops with their face and edge indices) and draws what is kept.
  void clipShellFaces(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize, const OdInt32* faces,
                      const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v,
                      const std::function<void(OdGiConveyorGeometry&)>& whole,
                      bool polygonRule = false);
  // `emit` is for the pieces that are kept and `whole` for a curve left uncut, so a circle need
  // not leave as a polyline.
  template <class Curve, class Emit>
  bool clipCurveAnalytic(const Curve& curve, const Emit& emit,
                         const std::function<void(OdGiConveyorGeometry&)>& whole);

  // An extents accumulator and, next, the connector that feeds it; a primitive drawn into them
  // yields the box that the whole-or-cut decision needs.
  OdGiExtAccumPtr m_probe;
  OdGiConveyorConnector m_probeFeed;
  OdUInt16 m_flags = 0;
  // Counted in items, not bytes.
  OdUInt32 m_batchLimit = kDefaultBatchLimit;
  ExClip::ClipSpace m_space;
  // The stack owns its stages through pointers, so a Stage keeps its address when the vector
  // grows.
  std::vector<std::unique_ptr<Stage>> m_stages;
  // Stages owned by the node but off the stack; stageCount and isEmpty do not see them.
  std::vector<std::unique_ptr<Stage>> m_freeStages;
  // Not owned: whoever sets it keeps the target alive and puts the pointer back afterwards, or
  // later output would still go there.
  OdGiConveyorGeometry* m_outputOverride = nullptr;
  // Entries from m_recording onward are allocated but idle. As they are held by pointer, a
  // recorder in use stays where it is when another is added.
  std::vector<std::unique_ptr<OdGiGeometryRecorderTraits>> m_recorders;
  std::size_t m_recording = 0;  // recorders in use
  // Holds a reference to m_space, which is declared earlier and is therefore built before this
  // member and destroyed after it.
  SectionOutput m_sectionOutput{m_space};
  // Kept as a member so its capacity is reused between primitives; its contents mean nothing from
  // one use to the next.
  std::vector<OdGePoint3d> m_points;  // work buffer
};
