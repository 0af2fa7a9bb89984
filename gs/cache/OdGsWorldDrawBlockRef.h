// The drawing objects through which a block reference node records its insert. The insert
// draws itself into a `WorldDrawBlockRef`: what it draws itself goes to the vectorizer and is
// recorded segment by segment; its nested drawing of the block becomes a recording of the
// node's contents, leaving a marker in the segments where the contents belong; each attribute
// it draws becomes an attribute node of the reference, recorded on its own.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsWorldDrawForwarder.h"

class OdGsBaseVectorizer;
class OdGsStateLog;
class OdGsUpdateContext;
class WorldDrawBlockRef;

// The world and viewport geometry of a `WorldDrawBlockRef`: every primitive passes its gate.
class WorldDrawBlockRefGeometry : public OdGiWorldGeometry, public OdGiViewportGeometry {
 public:
  explicit WorldDrawBlockRefGeometry(WorldDrawBlockRef& owner) : m_owner(owner) {}
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType) override;
  void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    OdInt32 baseSubEntMarker) override;
  void drawPolygonWithNormal(OdInt32 numVertices, const OdGePoint3d* vertexList,
                             const OdGeVector3d* normal) override;
  void drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* textStyle) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                 const OdGeVector3d& direction, int shapeNumber,
                 const OdGiTextStyle* textStyle) override;
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double width, double oblique,
                      const OdString& msg) override;
  void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType) override;
  void drawNested(const OdGiDrawable* drawable) override;
  void beginClipBoundaryWithAbsolute(OdGiClipBoundary* boundary,
                                     OdGiAbstractClipBoundary* absBoundary) override;
  void beginClipBoundary(OdGiClipBoundary* boundary) override;
  void endClipBoundary() override;
  void drawWorldLine(const OdGePoint3d points[2]) override;
  void drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin, const OdGeVector3d& uVec,
                 const OdGeVector3d& vVec, int transparencyMode) override;
  void drawEdge(const OdArray<OdGeCurve2d*>& edges) override;
  const OdGiDrawableDesc* currentDrawablePath() const override;
  void drawPolypointWithNormals(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                const OdGeVector3d* normals, const OdInt32* markers) override;
  void drawPolypointWithColors(OdInt32 numPoints, const OdGePoint3d* vertexList,
                               const OdCmEntityColor* colors, const OdGeVector3d* normals,
                               const OdInt32* markers) override;
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdInt32* markers,
                     OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& dirToNextPoint) override;
  // ---- world ----
  void declareExtents(const OdGePoint3d* newExtents) override;
  void openAttributesSegment() override;
  // ---- viewport ----
  void drawPolylineEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolygonEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolylineDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                         const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                         OdUInt32 numBoundPts, bool transparency, double brightness,
                         double contrast, double fade) override;
  void drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                      const OdGiMetafile* metafile, bool dcAligned, bool allowClipping) override;
  void drawOwnerDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                   const OdRxObject* ownerDraw, bool dcAligned, bool allowClipping) override;

 private:
  OdGiWorldGeometry& world() const;
  OdGiViewportGeometry& viewport() const;
  bool gate() const;

  WorldDrawBlockRef& m_owner;
};

class WorldDrawBlockRef : public WorldDrawVpDraw {
 public:
  enum State : OdUInt32 {
    kCompoundNested = 0x1,  // the nested drawable being drawn is the block
    kSegmentOpen = 0x2,
    kAttributes = 0x4,  // the attributes have begun: nothing more is the insert's own
    kSkipRest = 0x8,
  };

  WorldDrawBlockRef(OdGsUpdateContext& ctx, OdGsBlockReferenceNode& node,
                    const OdGiDrawable& reference);
  // Ends a recording a failed drawing left open: the vectorizer must not go on recording.
  ~WorldDrawBlockRef() override;
  WorldDrawBlockRef(const WorldDrawBlockRef&) = delete;
  WorldDrawBlockRef& operator=(const WorldDrawBlockRef&) = delete;

  // The insert's own drawing stops once the rest is to be skipped.
  bool regenAborted() const override;
  OdGiWorldGeometry& worldGeometry() const override { return m_geometry; }
  OdGiViewportGeometry& viewportGeometry() const override { return m_geometry; }

  // Flushes what is open and hands the segments over to `drawing`.
  virtual void finish(OdGsBlockReferenceNode::Drawing& drawing);

  OdUInt32 state() const { return m_state; }
  int nestedCount() const { return m_nestedCount; }

  // ---- used by the geometry and the nested wrapper ----
  using WorldDrawVpDraw::vectorizer;
  // Whether a primitive may be recorded now; opens a segment on the first of one.
  bool passGate();
  // Ends the open segment and keeps it when it recorded something.
  void flushSegment();
  virtual void drawNested(const OdGiDrawable* drawable);
  virtual void openAttributesSegment();
  // A model transform the insert sets (forwarded to the vectorizer by the geometry).
  virtual void onModelTransform(const OdGeMatrix3d& /*xform*/) {}
  // Where the transforms and clips the insert begins and ends are logged, so that the threads
  // of a parallel regeneration can enter its contents; null outside one.
  OdGsStateLog* transformLog() const;
  // The nested drawable is the block: the segment ends, and drawing the block binds the node
  // to its block node and records the node's contents instead of drawing it.
  void beginCompound();
  void drawContents(const OdGiDrawable& block);

 protected:
  // Whether the insert's block-reference extension calls the drawable one of its attributes.
  bool isAttribute(const OdGiDrawable& drawable) const;
  virtual void takeAttribute(const OdGiDrawable* attribute);
  // Records an attribute the cache cannot keep a node for in place, among the attributes.
  void recordInline(const OdGiDrawable* drawable);

  OdGsUpdateContext& m_ctx;
  OdGsBlockReferenceNode& m_node;
  const OdGiDrawable& m_reference;
  OdUInt32 m_state = 0;
  int m_nestedCount = 0;

 private:
  OdGiGeometryMetafilePtr m_segment;  // open while kSegmentOpen
  std::vector<OdRxObjectPtr> m_segments;
  std::vector<std::pair<std::size_t, OdGiGeometryMetafilePtr>> m_looseAttributes;
  mutable WorldDrawBlockRefGeometry m_geometry{*this};
};

// The drawable the vectorizer is handed for a drawable the insert nests: applying its traits
// tells whether it is the block, and drawing the block records the node's contents.
class GsDrawableNested : public OdGiDrawable {
 public:
  GsDrawableNested(const OdGiDrawable& nested, WorldDrawBlockRef& owner)
      : m_nested(nested), m_owner(owner) {}
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  int drawableType() const override { return m_nested.drawableType(); }
  bool residesInDatabase() const override { return m_nested.residesInDatabase(); }
  OdDbStub* objectIdOf() const override { return m_nested.objectIdOf(); }
  void attachGsNode(OdGsCache* node) override {
    const_cast<OdGiDrawable&>(m_nested).attachGsNode(node);
  }
  OdGsCache* attachedGsNode() const override { return m_nested.attachedGsNode(); }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    return m_nested.geometricExtents(extents);
  }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 viewportDrawFlagsImpl(OdGiViewportDraw* viewportDraw) const override {
    return m_nested.viewportDrawFlags(viewportDraw);
  }
  int kindOfDrawableImpl() const override { return m_nested.kindOfDrawable(); }

 private:
  const OdGiDrawable& m_nested;
  WorldDrawBlockRef& m_owner;
};

// The drawable the vectorizer is handed for the insert itself: it draws the insert into its
// `WorldDrawBlockRef` instead of the vectorizer.
class BlockReferenceDrawable : public OdGiDrawable {
 public:
  BlockReferenceDrawable(const OdGiDrawable& reference, WorldDrawBlockRef& worldDraw)
      : m_reference(reference), m_worldDraw(worldDraw) {}
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  int drawableType() const override { return m_reference.drawableType(); }
  bool residesInDatabase() const override { return m_reference.residesInDatabase(); }
  OdDbStub* objectIdOf() const override { return m_reference.objectIdOf(); }
  void attachGsNode(OdGsCache* node) override {
    const_cast<OdGiDrawable&>(m_reference).attachGsNode(node);
  }
  OdGsCache* attachedGsNode() const override { return m_reference.attachedGsNode(); }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    return m_reference.geometricExtents(extents);
  }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    return m_reference.applyTraits(traits);
  }
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 viewportDrawFlagsImpl(OdGiViewportDraw* viewportDraw) const override {
    return m_reference.viewportDrawFlags(viewportDraw);
  }
  int kindOfDrawableImpl() const override { return m_reference.kindOfDrawable(); }

  // Whether the vectorizer drew the insert at all (it skips one on a frozen layer).
  bool drawn() const { return m_drawn; }

 private:
  const OdGiDrawable& m_reference;
  WorldDrawBlockRef& m_worldDraw;
  mutable bool m_drawn = false;
};
