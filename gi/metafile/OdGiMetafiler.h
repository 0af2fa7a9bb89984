// The conveyor node that records instead of drawing. While an entity is vectorized for the
// cache, every primitive that reaches it becomes a record of the current metafile and every
// change of traits becomes the fewest traits records that bring a player from the traits
// recorded last to the new ones. Runs of polylines with one normal, extrusion and marker
// become one polyline array; runs of plain shells one shell array.
//
// Curves the metafile keeps as curves (circles, arcs, ellipses) are recorded whole; NURBS
// curves, text and shapes arrive tessellated through the embedded simplifier.
#pragma once

#include <array>
#include <memory>
#include <vector>
#include "gi/OdGiConveyorNode.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdGiSharedTraits.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"

class OdGiMetafiler : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMetafiler);
  // Starts recording into `metafile` (null stops); buffered geometry goes to the old one first.
  virtual void startMetafile(OdGiGeometryMetafile* metafile) = 0;
  virtual OdGiGeometryMetafile* currentMetafile() const = 0;
  // Appends to a metafile that may already hold records; the traits state carries on.
  virtual void continueMetafile(OdGiGeometryMetafile* metafile) = 0;
  virtual void setDeviationSource(const OdGiDeviation* source) = 0;
  virtual void useFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void setExtentsMode(OdInt32 mode) = 0;
  virtual OdInt32 extentsMode() const = 0;
  // Announces the context's resolved traits for the geometry that follows.
  virtual void recordResolvedTraits() = 0;
  // Announces traits; recorded when the next primitive arrives. False when not recording.
  virtual bool noteTraits(const OdGiSubEntityTraitsData& traits) = 0;
  // Turns buffered geometry (and, when forced, announced traits) into records.
  virtual void flushBuffers(bool force) = 0;
  // Adds a record of the caller's at the end of the metafile (flush first).
  virtual void appendRecord(OdGiGeometryMetafile::Record* record) = 0;
  // While on, texts, shapes and raster images are recorded as they come, for a destination
  // that draws them its own way: strings, styles and measured boxes copied, an image's
  // boundary and adjustments as given, an image that is only a description (no pixels) copied,
  // as its drawable may let it go once drawn. Off (the default), texts are cut into glyphs here
  // and images recorded with their full boundary and no adjustments.
  virtual void setRecordsAsGiven(bool on) = 0;
};
using OdGiMetafilerPtr = OdSmartPtr<OdGiMetafiler>;

// Turns a new traits record into the smallest set of traits records from the last recorded
// state. Change bits (its own numbering): 0x1 colour, 0x2 fill type, 0x4 layer (carries the
// colour), 0x8 linetype and scale, 0x10 lineweight, 0x20 plot style, 0x40 material, 0x80
// mapper, 0x100 visual style, 0x200 transparency, 0x400 draw flags, 0x800 selection geometry,
// 0x1000 shadow flags, 0x2000 sectionable, 0x4000 selection flags, 0x8000 fill plane, 0x10000
// secondary colour, 0x20000 line style modifiers, 0x40000 fill.
class OdGiTraitsRecorder {
 public:
  enum : OdUInt32 { kFillPlaneBit = 0x8000 };
  // `liveScale`: the linetype scale compared and recorded is the live sink's.
  OdUInt32 compareWith(const OdGiSubEntityTraitsData& traits, const OdGiSubEntityTraits* live,
                       bool liveScale);
  // Appends records through `append`; true when any was appended.
  template <class Append>
  bool recordChanges(Append append, const OdGiSubEntityTraitsData& traits,
                     const OdGiSubEntityTraits* live, OdUInt32 drawContextFlags);
  // Traits that per-component attributes of a mesh, shell or outline polygons will change.
  static OdUInt32 attributeMask(const OdGiEdgeData* edges, const OdGiFaceData* faces,
                                const OdGiVertexData* vertices);
  void setForcedChanges(OdUInt32 mask) { m_forced = mask; }
  OdUInt32 forcedChanges() const { return m_forced; }
  bool recorded() const { return m_recorded; }
  void reset() {
    m_recorded = false;
    m_hasFillPlane = false;
  }

 private:
  // Takes the live sink's fill plane as the recorded one; true when it differs.
  bool takeFillPlane(const OdGiSubEntityTraits& live);

  // The record shared by the full traits records that equal it.
  OdGiSharedTraitsPtr sharedRecord(const OdGiSubEntityTraitsData& traits);

  OdGiSubEntityTraitsData m_last;
  OdGiSharedTraitsPtr m_shared;
  OdUInt32 m_forced = 0;
  bool m_recorded = false;
  bool m_hasFillPlane = false;
  OdGeVector3d m_fillPlane;
};

class OdGiMetafilerImpl : public OdGiConveyorNodeImpl<OdGiMetafilerImpl, OdGiMetafiler>,
                          public OdGiGeometrySimplifier {
 public:
  static OdGiMetafilerPtr createObject();

  void startMetafile(OdGiGeometryMetafile* metafile) override;
  OdGiGeometryMetafile* currentMetafile() const override { return m_metafile.get(); }
  void continueMetafile(OdGiGeometryMetafile* metafile) override;
  void setDeviationSource(const OdGiDeviation* source) override {
    OdGiGeometrySimplifier::setDeviationSource(source);
  }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    OdGiGeometrySimplifier::attachConveyorContext(context);
  }
  void setExtentsMode(OdInt32 mode) override { m_extentsMode = mode; }
  OdInt32 extentsMode() const override { return m_extentsMode; }
  void recordResolvedTraits() override;
  bool noteTraits(const OdGiSubEntityTraitsData& traits) override;
  void flushBuffers(bool force) override;
  void appendRecord(OdGiGeometryMetafile::Record* record) override;
  void setRecordsAsGiven(bool on) override { m_recordsAsGiven = on; }

  // The geometry side.
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                 OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency = false, double brightness = 50.0,
                       double contrast = 50.0, double fade = 0.0) override;
  void drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* metafile, bool dcAligned = true,
                    bool allowClipping = false) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override;
  void drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                           const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                           const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                           const void* passedOn) override;
  void drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                            const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                            const OdGiTextWithExtents* texts, OdUInt32 count) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                 int shapeNumber, const OdGiTextStyle* style,
                 const OdGeVector3d* extrusion = nullptr) override;
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform = nullptr) override;

 private:
  enum : int { kFlushTraits = 0x1, kFlushPolylines = 0x2, kFlushShells = 0x4, kFlushAll = 0x7 };
  void flushPending(int mask);
  void flushPolylineBuffer();
  void flushShellBuffer();
  bool offerPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                     const OdGeVector3d* extrusion, OdInt32 marker);
  bool offerShell(OdInt32 numVertices, const OdGePoint3d* vertices, OdInt32 faceListSize,
                  const OdInt32* faceList, const OdGiEdgeData* edges, const OdGiFaceData* faces,
                  const OdGiVertexData* vertexData, const OdUInt8* flags);
  void captureAttributes(const OdGiEdgeData* edges, const OdGiFaceData* faces,
                         const OdGiVertexData* vertices);
  // Into the shell run when it can join it, else as a shell record of its own.
  void recordShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                   const OdInt32* faceList, const OdGiEdgeData* edgeData,
                   const OdGiFaceData* faceData, const OdGiVertexData* vertexData,
                   const OdUInt8* flags);

  OdGiGeometryMetafilePtr m_metafile;
  OdGiTraitsRecorder m_traitsRecorder;
  OdGiGeometryMetafile::Record* m_tail = nullptr;
  OdInt32 m_extentsMode = 0;
  bool m_recordsAsGiven = false;
  bool m_hasPendingTraits = false;
  OdGiSubEntityTraitsData m_pendingTraits;

  struct PolylineBuffer {
    std::vector<OdGePoint3d> points;
    std::vector<OdInt32> counts;
    bool hasNormal = false, hasExtrusion = false;
    OdGeVector3d normal, extrusion;
    OdInt32 marker = -1;
  } m_plines;
  struct ShellBuffer {
    std::vector<OdGePoint3d> vertices;
    std::vector<OdInt32> faceLists;
    std::vector<OdGeVector3d> normals;
    std::vector<OdUInt8> flags;
    std::vector<std::array<OdInt32, 4>> entries;
  } m_shells;
};
