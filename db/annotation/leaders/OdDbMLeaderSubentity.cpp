// Parts of a multileader by the selection markers its drawing gives them: the paths that name
// a part, the part as an entity of its own, and leader roots removed through their lines.
#include <algorithm>
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderMarkers.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {

// Lines are matched by their stored index, not by position, and the first match in root order
// wins. On failure `owner` is left as it was, so callers start it at null. Both pointers reach
// into `context.roots` and hold only until that vector changes.
const OdMLeaderLine* subentityLine(const OdMLeaderContext& context, int lineIndex,
                                   const OdMLeaderRoot** owner) {
  for (const OdMLeaderRoot& root : context.roots)
    for (const OdMLeaderLine& line : root.lines)
      if (line.index == lineIndex) {
        *owner = &root;
        return &line;
      }
  return nullptr;
}

const OdMLeaderRoot* subentityRoot(const OdMLeaderContext& context, int rootIndex) {
  for (const OdMLeaderRoot& root : context.roots)
    if (root.index == rootIndex) return &root;
  return nullptr;
}

// Whether a marker names a part of the multileader's current context.
bool markerBelongs(const OdDbMLeaderImpl& m, const OdMLeaderContext& context, OdGsMarker marker) {
  // The flag and the content record must both be there; a flag without a record counts as no text,
  // and the same goes for a block.
  const bool text = context.hasText && context.text;
  const bool block = context.hasBlock && context.block;
  // Markers from the text marker upwards name content, lower ones name leader parts. This branch
  // returns in every case, so a content marker is never compared with root or line indexes.
  if (marker >= kMLeaderMarkerText) {
    if (marker == kMLeaderMarkerText || marker == kMLeaderMarkerFrame) return text;
    if (marker == kMLeaderMarkerOtherContent) return !text && !block && m.m_contentType == 3;
    if (marker == kMLeaderMarkerBlock) return block;
    // With two attributes, the first attribute marker plus 0 or 1 belongs and plus 2 does not. A
    // marker below the first attribute that matched none of the tests above gives a negative index
    // and is refused.
    const OdGsMarker attribute = marker - kMLeaderMarkerFirstAttribute;
    return block && attribute >= 0 && std::size_t(attribute) < m.m_blockAttributes.size();
  }
  // A dog-leg counts while the first root's dog-leg is drawn.
  const bool doglegs = !context.roots.empty() && m.isDoglegDrawn(context.roots.front());
  for (const OdMLeaderRoot& root : context.roots) {
    if (doglegs && marker == kMLeaderMarkerFirstDogleg + root.index) return true;
    for (const OdMLeaderLine& line : root.lines)
      if (marker == kMLeaderMarkerFirstArrowhead + line.index ||
          marker == kMLeaderMarkerFirstLine + line.index)
        return true;
  }
  return false;
}

// Leader linetype, lineweight and colour by the override bits, and the multileader's layer.
void takeLeaderProperties(OdDbEntity* part, const OdDbMLeader* mleader, const OdDbMLeaderImpl& m,
                          const OdMLeaderLine* line) {
  if (!mleader->layerId().isNull()) part->setLayerId(mleader->layerId(), true, true);
  // `line` is null for a dog-leg, which then takes the multileader's own leader colour and
  // linetype; a line takes its own value only where its override bit is set.
  const bool ownColor = line && (line->overrideFlags & OdDbMLeaderImpl::kOverrideLineColor);
  OdCmColor color = ownColor ? line->color : m.m_leaderLineColor;
  // A by-block colour is resolved here to the multileader's entity colour, because the part is
  // handed out as an entity of its own.
  if (color.isByBlockMethod() || color.colorIndex() == 0) color.setColor(m.m_color);
  part->setColor(color);
  const bool ownLinetype = line && (line->overrideFlags & OdDbMLeaderImpl::kOverrideLinetype);
  const OdDbObjectId linetype = ownLinetype ? line->linetypeId : m.m_leaderLinetypeId;
  // A null linetype is not passed on, so the part keeps the one it was created with.
  if (!linetype.isNull()) part->setLinetypeId(linetype);
  try {
    part->setLineweight(m.m_leaderLineWeight);
  } catch (const OdError&) {
    // A lineweight a damaged file gave keeps the part's own.
  }
}

// Two points give a line; more a polyline, closed when it ends where it starts: a flat one
// when the points share a plane, else a 3D one.
OdDbEntityPtr polylineThrough(std::vector<OdGePoint3d> points) {
  // Needs at least two points: with none, `front()` below would have nothing to read. The caller
  // checks the count first.
  if (points.size() == 2) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(points[0]);
    line->setEndPointValue(points[1]);
    return line;
  }
  // The repeated end point is dropped and the closed flag stands for it. A, B, C, A becomes three
  // vertices with the closing segment implied.
  const bool closed = points.front().isEqualTo(points.back());
  if (closed) points.pop_back();
  OdGeVector3d normal;
  // Looks for the first point off the line through the first two, as only such a point gives a
  // cross product with a direction. Points all on one line leave the normal zero.
  for (std::size_t i = 2; i < points.size() && normal.isZeroLength(); ++i) {
    const OdGeVector3d candidate = (points[1] - points[0]).crossProduct(points[i] - points[0]);
    if (!candidate.isZeroLength()) normal = candidate.normal();
  }
  // Points on one line lie in many planes, so world Z is tried: (0,0,0), (1,0,0), (2,0,0) come out
  // flat, while a line climbing in Z fails the plane test and becomes a 3D polyline.
  if (normal.isZeroLength()) normal = OdGeVector3d::kZAxis;
  const OdGePlane plane(points[0], normal);
  const bool flat = std::all_of(points.begin(), points.end(),
                                [&](const OdGePoint3d& point) { return plane.isOn(point); });
  if (flat) {
    // Points running clockwise give a downward normal: (0,0,0), (0,1,0), (1,0,0) give (0,0,-1),
    // which is turned to +Z so that the stored 2D coordinates are plain world X and Y.
    if (normal.z < 0.0 && normal.isParallelTo(OdGeVector3d::kZAxis)) normal = -normal;
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->setNormal(normal);
    // The points share the plane, so the first one's height in the plane's frame serves for all.
    // Points at Z 5 with a +Z normal give elevation 5.
    polyline->setElevation((toPlane * points[0]).z);
    for (const OdGePoint3d& point : points) {
      const OdGePoint3d local = toPlane * point;
      polyline->insertVertex(polyline->numVerts(), OdGePoint2d(local.x, local.y));
    }
    polyline->setClosed(closed);
    return polyline;
  }
  OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
  for (const OdGePoint3d& point : points) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(point);
    polyline->appendVertex(vertex.get());
  }
  if (closed) polyline->markClosed();
  return polyline;
}

}  // namespace

// Gives one path for a marker that `markerBelongs` accepts and appends it to `paths` without
// clearing what is there. The type is tested before the marker, and a refused call leaves `paths`
// untouched. The pick point and view matrix play no part, since the marker alone names the part.
OdResult OdDbMLeader::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                      const OdGePoint3d&, const OdGeMatrix3d&,
                                                      OdDbFullSubentPathArray& paths,
                                                      const OdDbObjectIdArray* insertStack) const {
  assertReadEnabled();
  if (type != OdDb::kClassSubentType) return eWrongSubentityType;
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  if (!markerBelongs(m, m.currentContext(this), marker)) return eInvalidInput;
  OdDbFullSubentPath path;
  if (insertStack) path.objectIds = *insertStack;
  // The multileader's own id goes last, after any enclosing inserts; `addSubentPathsDefault` tests
  // the last id to see whether a path is meant for this object.
  path.objectIds.push_back(selfId());
  path.subentId.type = OdDb::kClassSubentType;
  path.subentId.index = marker;
  paths.push_back(path);
  return eOk;
}

// Builds a new entity for the part the marker names, from the current context, and leaves the
// multileader unchanged. The marker ranges are tested in turn, and a part that is absent or cannot
// be built gives a null pointer.
OdDbEntityPtr OdDbMLeader::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  const OdGsMarker marker = path.subentId.index;
  if (marker == kMLeaderMarkerBlock && context.hasBlock && context.block) {
    OdDbObjectPtr style;
    // A style that cannot be opened is no failure: the block reference is then made with a null
    // style.
    if (!m.m_styleId.isNull() && m.m_styleId.tryOpenReferenced(style, OdDb::kForRead, false) != eOk)
      style = nullptr;
    OdDbEntityPtr reference = m.makeContentBlockReference(
        this, context, OdDbMLeaderStyle::cast(style.get()) ? style.get() : nullptr);
    // The placement as drawn, mirrors and all.
    if (OdDbBlockReferencePtr block = OdDbBlockReference::cast(reference.get()); !block.isNull()) {
      // One matrix places both the reference and its attributes, so they stay in step; a change to
      // the placement has to reach both.
      const OdGeMatrix3d placement = m.blockContentPlacement(this, context);
      block->setBlockTransform(placement);
      for (const OdDbEntityPtr& attribute : m.makeContentAttributes(placement, false))
        block->appendAttribute(attribute.get());
    }
    return reference;
  }
  if (marker == kMLeaderMarkerText && context.hasText && context.text) {
    OdDbMTextPtr text = m.makeContentMText(this, context);
    if (!text.isNull() && !layerId().isNull()) text->setLayerId(layerId(), true, true);
    return text;
  }
  if (marker >= kMLeaderMarkerFirstLine && marker < kMLeaderMarkerFirstDogleg) {
    const OdMLeaderRoot* root = nullptr;
    const OdMLeaderLine* line =
        subentityLine(context, int(marker - kMLeaderMarkerFirstLine), &root);
    if (!line) return OdDbEntityPtr();
    std::vector<OdGePoint3d> points = line->vertices;
    // The stored vertices stop short of the root, so the point where the line meets it is added
    // here. A line without vertices therefore has one point and gives no entity below.
    points.push_back(m.rootLinePoint(*root));
    OdDbEntityPtr part;
    if (m.m_leaderLineType == 2) {
      OdGePoint3dArray fit;
      for (const OdGePoint3d& point : points) {
        // Coincident points make no spline, as the drawing leaves such a line out.
        if (!fit.isEmpty() && point.isEqualTo(fit.last())) return OdDbEntityPtr();
        fit.append(point);
      }
      if (fit.size() < 2) return OdDbEntityPtr();
      // Neighbouring points were found to differ above, so these differences have a direction. Fit
      // points (0,0,0) and (3,4,0) give a start tangent of (0.6,0.8,0).
      const OdGeVector3d startTangent = (fit[1] - fit[0]).normal();
      // The curve runs smoothly into the dog-leg when the attachment direction is 0 and the
      // dog-leg has a direction; otherwise it ends along its last segment.
      const OdGeVector3d endTangent =
          root->attachmentDirection != 0 || root->doglegDirection.isZeroLength()
              ? (fit[fit.size() - 1] - fit[fit.size() - 2]).normal()
              : root->doglegDirection.normal();
      OdDbSplinePtr spline = OdDbSpline::createObject();
      if (spline->setFitData(fit, 3, 1e-10, startTangent, endTangent) != eOk)
        return OdDbEntityPtr();
      part = spline;
    } else {
      if (points.size() < 2) return OdDbEntityPtr();
      part = polylineThrough(points);
    }
    takeLeaderProperties(part.get(), this, m, line);
    return part;
  }
  if (marker >= kMLeaderMarkerFirstDogleg && marker < kMLeaderMarkerText) {
    const OdMLeaderRoot* root = subentityRoot(context, int(marker - kMLeaderMarkerFirstDogleg));
    // A dog-leg that is not drawn gives no entity, even when its root exists.
    if (!root || !m.isDoglegDrawn(*root)) return OdDbEntityPtr();
    OdDbLinePtr dogleg = OdDbLine::createObject();
    dogleg->setStartPointValue(root->connection);
    // Connection (10,5,0), direction (1,0,0) and length 8 give a line ending at (18,5,0). The
    // length counts in units of the stored direction, which is not normalised here.
    dogleg->setEndPointValue(root->connection + root->doglegDirection * root->doglegLength);
    takeLeaderProperties(dogleg.get(), this, m, nullptr);
    return dogleg;
  }
  // Markers with no case above, such as the text frame's, end here. A path from
  // `getSubentPathsAtGsMarkerDefault` is thus no promise of an entity, and callers have to test
  // for null.
  return OdDbEntityPtr();
}

// Takes roots out of the current context, one for each path that names a leader line of this
// multileader. Paths of other objects, markers of other parts and lines no longer found are passed
// over without an error.
OdResult OdDbMLeader::addSubentPathsDefault(const OdDbFullSubentPathArray& paths) {
  assertWriteEnabled();
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderContext& context = m.currentContext(this);
  for (const OdDbFullSubentPath& path : paths) {
    if (path.objectIds.isEmpty() || path.objectIds.last() != selfId()) continue;
    const OdGsMarker marker = path.subentId.index;
    if (marker < kMLeaderMarkerFirstLine || marker >= kMLeaderMarkerFirstDogleg) continue;
    const OdMLeaderRoot* owner = nullptr;
    // Looked up afresh for each path, because the erase below moves the roots behind the erased
    // one and leaves earlier pointers stale.
    const OdMLeaderLine* line =
        subentityLine(context, int(marker - kMLeaderMarkerFirstLine), &owner);
    if (!line) continue;
    // The root numbered as the line goes (one line per root, as leaders are added).
    const int rootIndex = line->index;
    const auto root =
        std::find_if(context.roots.begin(), context.roots.end(),
                     [rootIndex](const OdMLeaderRoot& each) { return each.index == rootIndex; });
    if (root == context.roots.end()) throw OdError(eInvalidIndex);
    // The root's lines go with it, so a later path naming one of them finds no line and is
    // skipped.
    context.roots.erase(root);
  }
  return eOk;
}
