/*
 * Splits what an insert draws into an ordered list of recorded segments, a place for the block's
 * contents, and separately drawn attributes. A primitive enters through the geometry class, asks
 * the owner's gate, and is forwarded to the vectorizer, which records it in the open segment.
 * Nested drawables bypass the gate: the owner either hands them to an attribute node or wraps them
 * so that applying their traits reveals whether they are the block. The state bits shared by these
 * classes decide which route is open. The recordings leave the world draw only through `finish`,
 * which must therefore run after the insert has drawn.
 */
#include "gs/cache/OdGsWorldDrawBlockRef.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsStateLog.h"
#include "gs/cache/OdGsUpdateContext.h"

namespace {
// The effective traits' draw flag of geometry drawn outside the extents.
constexpr OdUInt32 kDrawFlagOutsideExtents = 0x200000;
}  // namespace

// ---- the world draw ---------------------------------------------------------------------------

WorldDrawBlockRef::WorldDrawBlockRef(OdGsUpdateContext& ctx, OdGsBlockReferenceNode& node,
                                     const OdGiDrawable& reference)
    : WorldDrawVpDraw(ctx.vectorizer()), m_ctx(ctx), m_node(node), m_reference(reference) {}

// The segment ended here is discarded, not kept. After `finish` the bit is clear and nothing
// happens. The vectorizer can still be reached because the base class, destroyed after this body,
// supplies it.
WorldDrawBlockRef::~WorldDrawBlockRef() {
  if (m_state & kSegmentOpen) vectorizer().endRootMetafile(m_segment.get());
}

OdGsStateLog* WorldDrawBlockRef::transformLog() const { return m_ctx.parallelLog(); }

// Two independent reasons to stop: this object's own skip bit, or whatever the base class reports.
// The bit is tested first, so the base is not asked once it is set.
bool WorldDrawBlockRef::regenAborted() const {
  return (m_state & kSkipRest) != 0 || WorldDrawVpDraw::regenAborted();
}

// Only two states let a primitive through: 0, which opens a segment, and exactly `kSegmentOpen`,
// which continues it. With 0x4 set, for instance, the value is neither 0 nor 0x2, so the primitive
// is refused. The comparison is with the whole state rather than one bit, so a newly added state
// bit will also close the gate.
bool WorldDrawBlockRef::passGate() {
  if (m_state != 0 && m_state != kSegmentOpen) return false;
  if (m_state == 0) {
    m_segment = vectorizer().newRootMetafile();
    // The bit is not set yet, so after a failed allocation the primitive is dropped, the state
    // stays 0 and the next primitive tries again.
    if (m_segment.isNull()) return false;
    vectorizer().beginRootMetafileSegment(m_segment.get());
    m_state |= kSegmentOpen;
  }
  return true;
}

// Does nothing when no segment is open, so callers may flush at any boundary without checking.
// Afterwards the state is free of `kSegmentOpen`, and the next accepted primitive starts a new
// segment.
void WorldDrawBlockRef::flushSegment() {
  if (!(m_state & kSegmentOpen)) return;
  // The bit and the member are cleared before the recording is ended, so the destructor cannot end
  // the same recording twice if that call throws. The local pointer keeps the metafile alive for
  // the emptiness test and the packing below.
  m_state &= ~kSegmentOpen;
  OdGiGeometryMetafilePtr segment = std::move(m_segment);
  vectorizer().endRootMetafile(segment.get());
  // A segment that recorded nothing adds nothing.
  if (segment->firstRecord()) m_segments.push_back(OdGiGeometryMetafile::pack(*segment));
}

// Called while the nested drawable's traits are applied, before it draws. Flushing here puts
// everything the insert drew so far in a segment ahead of the contents. From then on the gate
// refuses primitives, until `drawNested` clears the bit. A repeated call changes nothing more.
void WorldDrawBlockRef::beginCompound() {
  flushSegment();
  m_state |= kCompoundNested;
}

void WorldDrawBlockRef::drawContents(const OdGiDrawable& block) {
  // Bound by the first drawing of a block: binding to another would let go of what the first
  // drawing kept.
  if (m_nestedCount <= 0) m_node.attachToBlockNode(&block);
  // The count is raised only after a drawing ends, so it serves as a zero-based index: the first
  // drawing of the block passes 0, the second passes 1.
  m_node.regenerateContents(m_ctx, block, m_nestedCount);
}

// Answers false when the reference has no such extension or the extension is of another type; the
// drawable is then treated as ordinary nested geometry. `found` must stay in scope while `pe` is
// used, as `pe` is only a raw view of it.
bool WorldDrawBlockRef::isAttribute(const OdGiDrawable& drawable) const {
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kBlockRef, &m_reference);
  const auto* pe = dynamic_cast<const OdDbBaseBlockRefPE*>(found.get());
  return pe && pe->isAttribute(&drawable);
}

// Sorts a nested drawable into one of three routes: an attribute, the block, or other geometry
// that the vectorizer draws through the wrapper. The block is not recognised here but during the
// vectorizer's call, when the wrapper sets `kCompoundNested`; the bit is examined after that call
// returns.
void WorldDrawBlockRef::drawNested(const OdGiDrawable* drawable) {
  if (!drawable) return;
  // Holds a reference for the whole call, since the drawable is still used by the wrapper and the
  // vectorizer further down.
  OdGiDrawablePtr held(drawable);
  // An attribute is drawn by its own node, never into the insert's segments, so it is taken
  // before the vectorizer could draw it there.
  if ((m_state & kAttributes) || isAttribute(*drawable)) {
    // The first attribute switches the state by itself if the insert did not do so. From then on
    // the extension is no longer asked: whatever the insert nests is taken as an attribute.
    if (!(m_state & kAttributes)) openAttributesSegment();
    takeAttribute(drawable);
    return;
  }
  // Read before the nested drawing starts, because the nested drawable can apply traits of its own
  // and change the effective ones.
  const bool outsideExtents =
      (vectorizer().effectiveTraits().drawFlags & kDrawFlagOutsideExtents) != 0;
  m_node.setFlags(OdGsBlockReferenceNode::kRefNestedDrawFlag, outsideExtents);
  if (outsideExtents) m_ctx.addAwareFlags(0x400000);
  {
    // The wrapper lives on the stack and its reference counting does nothing, so it is valid only
    // until the vectorizer's call returns.
    GsDrawableNested nested(*drawable, *this);
    vectorizer().drawNested(&nested);
  }
  // Without the bit the drawable was not the block, and neither a marker nor the count is due.
  if (!(m_state & kCompoundNested)) return;
  m_state &= ~kCompoundNested;
  // The marker goes before the first drawing of the block only.
  if (m_nestedCount == 0 && (m_state == 0 || m_state == kSegmentOpen)) {
    // The marker's position in the list is what places the contents. An insert that draws a line,
    // nests its block and then draws a circle yields three entries: segment, marker, segment. If
    // the block is nested again, the count is already 1 and no second marker is added.
    flushSegment();
    m_segments.push_back(OdRxObjectImpl<OdGsNestedMetafile>::createObject());
  }
  // Counts each drawing of the block, including those that leave no marker, so that the next one
  // gets a new index and does not bind the node again.
  ++m_nestedCount;
}

// Reached either from the insert's own call or from its first attribute, whichever comes first.
// The early return keeps a second call from restarting the node's attributes. The flush comes
// first so that the insert's last segment is closed before attributes are drawn.
void WorldDrawBlockRef::openAttributesSegment() {
  flushSegment();
  if (m_state & kAttributes) return;
  m_state |= kAttributes;
  m_node.beginAttributes();
  // The vectorizer numbers the attributes' selection markers as it would for the insert.
  vectorizer().worldGeometry().openAttributesSegment();
}

// The node hands out attribute nodes in the order the insert draws its attributes. When it gives
// none, the attribute is still recorded, but as a loose metafile instead of a node of its own.
void WorldDrawBlockRef::takeAttribute(const OdGiDrawable* attribute) {
  OdGsEntityNode* node = m_node.nextAttributeNode(attribute);
  if (!node) {
    recordInline(attribute);
    return;
  }
  node->regenerate(m_ctx, nullptr);
}

// Uses a metafile separate from `m_segment`, because the gate is already closed to the insert's
// own geometry by the time attributes are taken. If no metafile can be created, the attribute is
// left out.
void WorldDrawBlockRef::recordInline(const OdGiDrawable* drawable) {
  OdGiGeometryMetafilePtr segment = vectorizer().newRootMetafile();
  if (segment.isNull()) return;
  vectorizer().beginRootMetafile(segment.get());
  // Ends the recording when its scope closes, also when the drawing throws. The inner scope below
  // matters: the recording must have ended before the metafile is tested and packed.
  struct End {
    OdGsBaseVectorizer& v;
    OdGiGeometryMetafile* m;
    ~End() { v.endRootMetafile(m); }
  };
  {
    End end{vectorizer(), segment.get()};
    // Goes straight to the vectorizer. This object's own `drawNested` would classify the drawable
    // as an attribute again and come back here without end.
    vectorizer().drawNested(drawable);
  }
  // The node's count of attributes taken is stored beside the recording, which keeps its place
  // among the attributes that have nodes.
  if (segment->firstRecord())
    m_looseAttributes.emplace_back(m_node.attributesTaken(), OdGiGeometryMetafile::pack(*segment));
}

// Replaces both lists in `drawing` instead of appending to them. The flush must come first, or the
// last open segment would be missing. The state bits and the nested count are not reset, so the
// object does not return to its initial state.
void WorldDrawBlockRef::finish(OdGsBlockReferenceNode::Drawing& drawing) {
  flushSegment();
  drawing.segments = std::move(m_segments);
  drawing.looseAttributes = std::move(m_looseAttributes);
  m_looseAttributes.clear();
  m_segments.clear();
}

// ---- the nested wrapper -----------------------------------------------------------------------

OdUInt32 GsDrawableNested::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  const OdUInt32 flags = m_nested.applyTraits(traits);
  // A call without traits is only a query for the flags and must not switch the state. When traits
  // are given, this step has to precede the drawing methods below, which choose their route by the
  // bit set here.
  if (traits && (flags & OdGiDrawable::kDrawableUsesNesting)) m_owner.beginCompound();
  return flags;
}

bool GsDrawableNested::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  // The block draws nothing itself: its entities are the contents' nodes, each drawn by its own.
  if (m_owner.state() & WorldDrawBlockRef::kCompoundNested) {
    // Returning true reports the world drawing as complete, so no viewport drawing is asked for on
    // the block's behalf.
    m_owner.drawContents(m_nested);
    return true;
  }
  return m_nested.drawInWorld(worldDraw);
}

void GsDrawableNested::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  if (m_owner.state() & WorldDrawBlockRef::kCompoundNested) return;
  m_nested.drawInViewport(viewportDraw);
}

// ---- the insert's wrapper ---------------------------------------------------------------------

bool BlockReferenceDrawable::drawInWorldImpl(OdGiWorldDraw*) const {
  // Set before the insert draws, so it says that drawing was attempted, whatever the insert
  // returns.
  m_drawn = true;
  // The vectorizer's own world draw is ignored and replaced by the recording one, which is how the
  // insert's calls reach the gate.
  return m_reference.drawInWorld(&m_worldDraw);
}

// The same object serves as viewport draw, so viewport primitives share the state and segments of
// the world drawing. `m_drawn` is not touched here.
void BlockReferenceDrawable::drawInViewportImpl(OdGiViewportDraw*) const {
  m_reference.drawInViewport(&m_worldDraw);
}

// ---- geometry through the gate ----------------------------------------------------------------

OdGiWorldGeometry& WorldDrawBlockRefGeometry::world() const {
  return m_owner.vectorizer().worldGeometry();
}
OdGiViewportGeometry& WorldDrawBlockRefGeometry::viewport() const {
  return m_owner.vectorizer().viewportGeometry();
}
bool WorldDrawBlockRefGeometry::gate() const { return m_owner.passGate(); }

OdGeMatrix3d WorldDrawBlockRefGeometry::modelToWorldMatrix() const {
  return world().modelToWorldMatrix();
}
OdGeMatrix3d WorldDrawBlockRefGeometry::worldToModelMatrix() const {
  return world().worldToModelMatrix();
}
// Transforms are forwarded in any state and open no segment, as nested contents and attributes are
// subject to them too. The order is vectorizer, then log, then the owner's hook, so the hook runs
// with the transform already in force.
void WorldDrawBlockRefGeometry::beginModelTransform(const OdGeMatrix3d& xform) {
  world().beginModelTransform(xform);
  if (OdGsStateLog* log = m_owner.transformLog()) log->recordBeginTransform(xform);
  m_owner.onModelTransform(xform);
}
void WorldDrawBlockRefGeometry::beginModelTransformByNormal(const OdGeVector3d& normal) {
  world().beginModelTransformByNormal(normal);
  if (OdGsStateLog* log = m_owner.transformLog()) log->recordBeginTransformByNormal(normal);
  // The hook takes only matrices, so the normal is converted to its plane-to-world matrix; the
  // vectorizer and the log receive the normal itself.
  m_owner.onModelTransform(OdGeMatrix3d::planeToWorld(normal));
}
void WorldDrawBlockRefGeometry::endModelTransform() {
  world().endModelTransform();
  if (OdGsStateLog* log = m_owner.transformLog()) log->recordEndTransform();
}

// The pattern for the primitives below: the gate is asked first, which may open a segment, and
// only then is the call forwarded with its arguments unchanged. A refused primitive is dropped
// without any report to the insert.
void WorldDrawBlockRefGeometry::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                              const OdGePoint3d& p3) {
  if (gate()) world().drawCircle3pt(p1, p2, p3);
}
void WorldDrawBlockRefGeometry::drawCircle(const OdGePoint3d& center, double radius,
                                           const OdGeVector3d& normal) {
  if (gate()) world().drawCircle(center, radius, normal);
}
void WorldDrawBlockRefGeometry::drawCircularArc3pt(const OdGePoint3d& start,
                                                   const OdGePoint3d& point, const OdGePoint3d& end,
                                                   OdGiArcType arcType) {
  if (gate()) world().drawCircularArc3pt(start, point, end, arcType);
}
void WorldDrawBlockRefGeometry::drawCircularArc(const OdGePoint3d& center, double radius,
                                                const OdGeVector3d& normal,
                                                const OdGeVector3d& startVector, double sweepAngle,
                                                OdGiArcType arcType) {
  if (gate()) world().drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType);
}
void WorldDrawBlockRefGeometry::drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                             const OdGeVector3d* normal, OdInt32 baseSubEntMarker) {
  if (gate()) world().drawPolyline(numVertices, vertexList, normal, baseSubEntMarker);
}
void WorldDrawBlockRefGeometry::drawPolygonWithNormal(OdInt32 numVertices,
                                                      const OdGePoint3d* vertexList,
                                                      const OdGeVector3d* normal) {
  if (gate()) world().drawPolygonWithNormal(numVertices, vertexList, normal);
}
void WorldDrawBlockRefGeometry::drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  if (gate()) world().drawPolygon(numVertices, vertexList);
}
void WorldDrawBlockRefGeometry::drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex,
                                          OdUInt32 numSegs) {
  if (gate()) world().drawPline(polyline, fromIndex, numSegs);
}
void WorldDrawBlockRefGeometry::drawMesh(OdInt32 numRows, OdInt32 numColumns,
                                         const OdGePoint3d* vertexList,
                                         const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                         const OdGiVertexData* vertexData) {
  if (gate()) world().drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
}
void WorldDrawBlockRefGeometry::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                          OdInt32 faceListSize, const OdInt32* faceList,
                                          const OdGiEdgeData* edgeData,
                                          const OdGiFaceData* faceData,
                                          const OdGiVertexData* vertexData) {
  if (gate())
    world().drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                      vertexData);
}
void WorldDrawBlockRefGeometry::drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                         const OdGeVector3d& direction, const OdChar* msg,
                                         OdInt32 length, bool raw, const OdGiTextStyle* textStyle) {
  if (gate()) world().drawText(position, normal, direction, msg, length, raw, textStyle);
}
void WorldDrawBlockRefGeometry::drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                                          const OdGeVector3d& direction, int shapeNumber,
                                          const OdGiTextStyle* textStyle) {
  if (gate()) world().drawShape(position, normal, direction, shapeNumber, textStyle);
}
void WorldDrawBlockRefGeometry::drawSimpleText(const OdGePoint3d& position,
                                               const OdGeVector3d& normal,
                                               const OdGeVector3d& direction, double height,
                                               double width, double oblique, const OdString& msg) {
  if (gate()) world().drawSimpleText(position, normal, direction, height, width, oblique, msg);
}
void WorldDrawBlockRefGeometry::drawXline(const OdGePoint3d& firstPoint,
                                          const OdGePoint3d& secondPoint) {
  if (gate()) world().drawXline(firstPoint, secondPoint);
}
void WorldDrawBlockRefGeometry::drawRay(const OdGePoint3d& basePoint,
                                        const OdGePoint3d& throughPoint) {
  if (gate()) world().drawRay(basePoint, throughPoint);
}
void WorldDrawBlockRefGeometry::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  if (gate()) world().drawNurbs(nurbsCurve);
}
void WorldDrawBlockRefGeometry::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                             const OdGePoint3d* endPointOverrides,
                                             OdGiArcType arcType) {
  if (gate()) world().drawEllipArc(ellipArc, endPointOverrides, arcType);
}
// Not gated, because the block and the attributes must get through in states where primitives are
// refused. The owner decides the route.
void WorldDrawBlockRefGeometry::drawNested(const OdGiDrawable* drawable) {
  m_owner.drawNested(drawable);
}
// The gate is passed first so that a segment is open to record the start of the clip. The flush
// then makes the clip the last entry of that segment, and geometry inside the boundary starts a
// new one.
void WorldDrawBlockRefGeometry::beginClipBoundaryWithAbsolute(
    OdGiClipBoundary* boundary, OdGiAbstractClipBoundary* absBoundary) {
  if (!gate()) return;
  world().beginClipBoundaryWithAbsolute(boundary, absBoundary);
  m_owner.flushSegment();
}
void WorldDrawBlockRefGeometry::beginClipBoundary(OdGiClipBoundary* boundary) {
  if (!gate()) return;
  world().beginClipBoundary(boundary);
  m_owner.flushSegment();
}
void WorldDrawBlockRefGeometry::endClipBoundary() { world().endClipBoundary(); }
void WorldDrawBlockRefGeometry::drawWorldLine(const OdGePoint3d points[2]) {
  if (gate()) world().drawWorldLine(points);
}
void WorldDrawBlockRefGeometry::drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin,
                                          const OdGeVector3d& uVec, const OdGeVector3d& vVec,
                                          int transparencyMode) {
  if (gate()) world().drawImage(img, origin, uVec, vVec, transparencyMode);
}
void WorldDrawBlockRefGeometry::drawEdge(const OdArray<OdGeCurve2d*>& edges) {
  if (gate()) world().drawEdge(edges);
}
const OdGiDrawableDesc* WorldDrawBlockRefGeometry::currentDrawablePath() const {
  return world().currentDrawablePath();
}
void WorldDrawBlockRefGeometry::drawPolypointWithNormals(OdInt32 numPoints,
                                                         const OdGePoint3d* vertexList,
                                                         const OdGeVector3d* normals,
                                                         const OdInt32* markers) {
  if (gate()) world().drawPolypointWithNormals(numPoints, vertexList, normals, markers);
}
void WorldDrawBlockRefGeometry::drawPolypointWithColors(OdInt32 numPoints,
                                                        const OdGePoint3d* vertexList,
                                                        const OdCmEntityColor* colors,
                                                        const OdGeVector3d* normals,
                                                        const OdInt32* markers) {
  if (gate()) world().drawPolypointWithColors(numPoints, vertexList, colors, normals, markers);
}
void WorldDrawBlockRefGeometry::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                              const OdCmEntityColor* colors,
                                              const OdUInt32* transparency,
                                              const OdGeVector3d* normals, const OdInt32* markers,
                                              OdInt32 pointSize) {
  if (gate())
    world().drawPolypoint(numPoints, vertexList, colors, transparency, normals, markers, pointSize);
}
void WorldDrawBlockRefGeometry::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                              const OdGeVector3d& dirToNextPoint) {
  if (gate()) world().drawRowOfDots(numPoints, startPoint, dirToNextPoint);
}
// Accepted only while the state is 0: no segment open, no block being drawn, no attributes begun.
// It tests the state directly because asking the gate would open a segment merely for extents.
// After a flush the state can be 0 again, and extents are accepted once more.
void WorldDrawBlockRefGeometry::declareExtents(const OdGePoint3d* newExtents) {
  if (m_owner.state() == 0) world().declareExtents(newExtents);
}
void WorldDrawBlockRefGeometry::openAttributesSegment() { m_owner.openAttributesSegment(); }

// Viewport primitives use the same gate as world ones, so both kinds fall into the same segments
// in the order the insert draws them.
void WorldDrawBlockRefGeometry::drawPolylineEye(OdUInt32 numVertices,
                                                const OdGePoint3d* vertexList) {
  if (gate()) viewport().drawPolylineEye(numVertices, vertexList);
}
void WorldDrawBlockRefGeometry::drawPolygonEye(OdUInt32 numVertices,
                                               const OdGePoint3d* vertexList) {
  if (gate()) viewport().drawPolygonEye(numVertices, vertexList);
}
void WorldDrawBlockRefGeometry::drawPolylineDc(OdUInt32 numVertices,
                                               const OdGePoint3d* vertexList) {
  if (gate()) viewport().drawPolylineDc(numVertices, vertexList);
}
void WorldDrawBlockRefGeometry::drawPolygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) {
  if (gate()) viewport().drawPolygonDc(numVertices, vertexList);
}
void WorldDrawBlockRefGeometry::drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                                  const OdGeVector3d& v,
                                                  const OdGiRasterImage* image,
                                                  const OdGePoint2d* uvBoundary,
                                                  OdUInt32 numBoundPts, bool transparency,
                                                  double brightness, double contrast, double fade) {
  if (gate())
    viewport().drawRasterImageDc(origin, u, v, image, uvBoundary, numBoundPts, transparency,
                                 brightness, contrast, fade);
}
void WorldDrawBlockRefGeometry::drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                               const OdGeVector3d& v, const OdGiMetafile* metafile,
                                               bool dcAligned, bool allowClipping) {
  if (gate()) viewport().drawMetafileDc(origin, u, v, metafile, dcAligned, allowClipping);
}
void WorldDrawBlockRefGeometry::drawOwnerDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                            const OdGeVector3d& v, const OdRxObject* ownerDraw,
                                            bool dcAligned, bool allowClipping) {
  if (gate()) viewport().drawOwnerDc(origin, u, v, ownerDraw, dcAligned, allowClipping);
}
