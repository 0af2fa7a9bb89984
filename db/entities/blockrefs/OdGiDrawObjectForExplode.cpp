/*
 * Turns an entity's drawing calls into loose entities. The entity is drawn through the same path
 * as any drawable nested in it, the primitives build entities in the coordinates they were given,
 * and one common step adds the current traits, applies the current matrix and collects the piece.
 * Draw object and geometry are one object here, so nested drawing shares the trait record, the
 * matrix stack, the depth count and the piece list. Whoever pushes a transform must pop it, or
 * later pieces land in the wrong place.
 */
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbXline.h"
#include "gi/OdGiDrawable.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

OdGiDrawObjectForExplode::OdGiDrawObjectForExplode() = default;
OdGiDrawObjectForExplode::~OdGiDrawObjectForExplode() = default;

OdRxClass* OdGiDrawObjectForExplode::isA() const { return OdGiWorldDraw::desc(); }

// Both bases are asked, the draw side first, so a drawable can reach the geometry interface from
// the draw object.
OdRxObject* OdGiDrawObjectForExplode::queryX(const OdRxClass* cls) const {
  if (OdRxObject* found = OdGiWorldDraw::queryX(cls)) return found;
  return OdGiWorldGeometry::queryX(cls);
}

OdGiSubEntityTraits& OdGiDrawObjectForExplode::entityTraits() const { return m_traits; }
// The sink is its own geometry. The cast is needed because drawing through this const accessor
// adds pieces and pushes transforms, so a sink must not be defined const.
OdGiGeometry& OdGiDrawObjectForExplode::plainGeometry() const {
  return const_cast<OdGiDrawObjectForExplode&>(*this);
}
OdGiWorldGeometry& OdGiDrawObjectForExplode::worldGeometry() const {
  return const_cast<OdGiDrawObjectForExplode&>(*this);
}

// Pieces gather in the member list first, so a drawing that throws OdError after ten pieces leaves
// the caller's array as it was. Other exceptions pass through to the caller.
OdResult OdGiDrawObjectForExplode::explodeEntity(const OdDbEntity* entity,
                                                 OdRxObjectPtrArray& pieces) {
  if (!entity) return eNullObjectPointer;
  m_pieces.clear();
  try {
    drawNested(entity);
  } catch (const OdError&) {
    m_pieces.clear();
    return eCannotExplodeEntity;
  }
  if (m_pieces.empty()) return eCannotExplodeEntity;
  for (const OdDbEntityPtr& piece : m_pieces) pieces.append(OdRxObjectPtr(piece.get()));
  m_pieces.clear();
  return eOk;
}

// ---- transforms ----

OdGeMatrix3d OdGiDrawObjectForExplode::modelToWorldMatrix() const {
  // Each stack entry is already the product of all the transforms pushed so far, so the last one
  // alone is the full matrix; an empty stack means identity.
  return m_transforms.empty() ? OdGeMatrix3d() : m_transforms.back();
}
OdGeMatrix3d OdGiDrawObjectForExplode::worldToModelMatrix() const {
  return modelToWorldMatrix().inverse();
}
void OdGiDrawObjectForExplode::beginModelTransform(const OdGeMatrix3d& xform) {
  // The new transform goes on the right and therefore acts first. With a move by (10,0,0) outside
  // and a scale of 2 inside, the point (1,0,0) becomes (2,0,0) and then (12,0,0).
  m_transforms.push_back(modelToWorldMatrix() * xform);
}
void OdGiDrawObjectForExplode::beginModelTransformByNormal(const OdGeVector3d& normal) {
  beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
}
void OdGiDrawObjectForExplode::endModelTransform() {
  // Dropping the last product brings back the one before it, with no inverse to compute. A pop
  // without a push is ignored.
  if (!m_transforms.empty()) m_transforms.pop_back();
}

// ---- the pieces ----

void OdGiDrawObjectForExplode::keep(const OdDbEntityPtr& piece, bool alreadyInWorld) {
  if (piece.isNull() || m_pieces.size() >= kPieceLimit) return;
  const OdGiSubEntityTraitsData& traits = m_traits.data;
  OdCmColor color;
  color.setColor(traits.color.color());
  // A colour the piece refuses is no reason to lose the piece: it stays with the colour it had.
  try {
    piece->setColor(color, false);
  } catch (const OdError&) {
  }
  piece->setLinetypeScale(traits.lineTypeScale, false);
  // A null layer or linetype in the traits leaves the piece with the one it was created with.
  if (traits.layer) piece->setLayerId(OdDbObjectId(traits.layer), false, true);
  if (traits.lineType) piece->setLinetypeId(OdDbObjectId(traits.lineType), false);
  OdDbEntityPtr placed = piece;
  const OdGeMatrix3d xform = modelToWorldMatrix();
  // The properties are set before this step, so the transformed copy is made from a piece that
  // already has them. A piece that can neither be transformed nor copied is left out.
  if (!alreadyInWorld && xform != OdGeMatrix3d()) {
    if (placed->transformBy(xform) != eOk) {
      OdDbEntityPtr copy;
      // A circle or arc that the matrix stretches becomes an ellipse.
      if (piece->getTransformedCopy(xform, copy) != eOk || copy.isNull()) return;
      placed = copy;
    }
  }
  m_pieces.push_back(placed);
}

void OdGiDrawObjectForExplode::drawPolyline(OdInt32 count, const OdGePoint3d* points,
                                            const OdGeVector3d* normal, OdInt32) {
  if (count <= 0 || !points) return;
  // A single point, or two that coincide, has no direction to make a line from and becomes a point
  // entity. Otherwise n points give n - 1 separate lines.
  if (count == 1 || (count == 2 && points[0].isEqualTo(points[1]))) {
    OdDbPointPtr dot = OdDbPoint::createObject();
    dot->setPosition(points[0]);
    if (normal && normal->length() > 1e-10) dot->setNormalValue(*normal);
    keep(dot);
    return;
  }
  for (OdInt32 i = 0; i + 1 < count; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(points[i]);
    line->setEndPointValue(points[i + 1]);
    if (normal && normal->length() > 1e-10) line->setNormalValue(*normal);
    keep(line);
  }
}

void OdGiDrawObjectForExplode::drawWorldLine(const OdGePoint3d points[2]) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(points[0]);
  line->setEndPointValue(points[1]);
  // The points are world coordinates already; applying the model matrix would move the line twice.
  keep(line, true);
}

void OdGiDrawObjectForExplode::addFace(const OdGePoint3d* corners, int count) {
  OdDbFacePtr face = OdDbFace::createObject();
  // A face has four corners, so a triangle repeats its last one: the indices are 0, 1, 2, 2. The
  // count must be at least 1.
  for (int i = 0; i < 4; ++i) face->setVertexAt(i, corners[std::min(i, count - 1)]);
  keep(face);
}

void OdGiDrawObjectForExplode::drawPolygon(OdInt32 count, const OdGePoint3d* points) {
  if (count <= 0 || !points) return;
  if (count == 3 || count == 4) {
    addFace(points, count);
    return;
  }
  // Larger outlines: their sides, closed.
  std::vector<OdGePoint3d> loop(points, points + count);
  // Repeating the first point closes the outline: five corners make six points and so five lines.
  // One corner makes two equal points, which come out as a point entity.
  loop.push_back(points[0]);
  drawPolyline(OdInt32(loop.size()), loop.data(), nullptr, -1);
}

void OdGiDrawObjectForExplode::drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points,
                                        const OdGiEdgeData*, const OdGiFaceData*,
                                        const OdGiVertexData*) {
  if (rows < 2 || columns < 2 || !points) return;
  for (OdInt32 r = 0; r + 1 < rows; ++r) {
    for (OdInt32 c = 0; c + 1 < columns; ++c) {
      // Points are stored row by row, and the corners go round the cell, since taking them in
      // storage order would cross the face over itself. With 3 columns, the cell at r = 1, c = 0
      // uses points 3, 4, 7 and 6.
      const OdGePoint3d cell[4] = {points[r * columns + c], points[r * columns + c + 1],
                                   points[(r + 1) * columns + c + 1],
                                   points[(r + 1) * columns + c]};
      addFace(cell, 4);
    }
  }
}

void OdGiDrawObjectForExplode::drawShell(OdInt32 vertexCount, const OdGePoint3d* points,
                                         OdInt32 faceListSize, const OdInt32* faceList,
                                         const OdGiEdgeData*, const OdGiFaceData*,
                                         const OdGiVertexData*) {
  if (!points || !faceList) return;
  OdInt32 at = 0;
  // The list is a run of loops, each a count followed by that many vertex indices. From the start
  // of {3, 0, 1, 2, 3, ...} the position moves by 3 + 1 to the next count, at 4.
  while (at < faceListSize) {
    // A negative count marks a hole; its loop is skipped like a face's.
    const OdInt32 count = std::abs(faceList[at]);
    if (count == 0 || at + count >= faceListSize + 1) break;
    std::vector<OdGePoint3d> corners;
    bool valid = true;
    for (OdInt32 k = 1; k <= count; ++k) {
      const OdInt32 index = faceList[at + k];
      if (index < 0 || index >= vertexCount) {
        valid = false;
        break;
      }
      corners.push_back(points[index]);
    }
    // An index out of range drops its own face only, and the walk goes on with the next loop.
    // Holes are not cut out: a face that has one is made from its outer loop alone.
    if (valid && faceList[at] > 0) drawPolygon(OdInt32(corners.size()), corners.data());
    at += count + 1;
  }
}

void OdGiDrawObjectForExplode::drawCircle(const OdGePoint3d& center, double radius,
                                          const OdGeVector3d& normal) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint(center);
  circle->setRadiusValue(radius);
  if (normal.length() > 1e-10) circle->setNormalValue(normal);
  keep(circle);
}

void OdGiDrawObjectForExplode::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                             const OdGePoint3d& p3) {
  // Points that give no circle, where the construction throws OdError, draw nothing instead of
  // failing the whole explode.
  try {
    const OdGeCircArc3d arc(p1, p2, p3);
    drawCircle(arc.center(), arc.radius(), arc.normal());
  } catch (const OdError&) {
  }
}

void OdGiDrawObjectForExplode::drawCircularArc(const OdGePoint3d& center, double radius,
                                               const OdGeVector3d& normal,
                                               const OdGeVector3d& startVector, double sweep,
                                               OdGiArcType) {
  // Written as a negated test so that a NaN length is refused too.
  if (!(normal.length() > 1e-10)) return;
  // A full turn or more, either way round, would start and end at the same place as an arc, so it
  // becomes a circle.
  if (std::fabs(sweep) >= Oda2PI) {
    drawCircle(center, radius, normal);
    return;
  }
  OdGeVector3d n = normal.normal();
  double s = sweep;
  // A clockwise sweep is the counterclockwise arc about the opposite normal.
  if (s < 0.0) {
    n = -n;
    s = -s;
  }
  // The start angle is measured in the plane of the final normal, so the flip has to come first. A
  // sweep of -π/2 about +Z is by now a sweep of π/2 about -Z.
  const OdGeVector3d inOcs = OdGeMatrix3d::worldToPlane(n) * startVector;
  const double start = std::atan2(inOcs.y, inOcs.x);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(center);
  arc->setRadiusValue(radius);
  arc->setNormalValue(n);
  arc->setStartAngleValue(start);
  arc->setEndAngleValue(start + s);
  keep(arc);
}

void OdGiDrawObjectForExplode::drawCircularArc3pt(const OdGePoint3d& start,
                                                  const OdGePoint3d& point, const OdGePoint3d& end,
                                                  OdGiArcType arcType) {
  try {
    const OdGeCircArc3d arc(start, point, end);
    drawCircularArc(arc.center(), arc.radius(), arc.normal(), arc.startPoint() - arc.center(),
                    arc.endAng() - arc.startAng(), arcType);
  } catch (const OdError&) {
  }
}

void OdGiDrawObjectForExplode::drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d*,
                                            OdGiArcType) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  // The end point overrides and the arc type are not used; a curve the ellipse cannot take makes
  // no piece.
  if (ellipse->setFromGeCurve(ellipArc) == eOk) keep(ellipse);
}

void OdGiDrawObjectForExplode::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  if (nurbsCurve.isEmpty()) return;
  OdDbSplinePtr spline = OdDbSpline::createObject();
  if (spline->setFromGeCurve(nurbsCurve) == eOk) keep(spline);
}

void OdGiDrawObjectForExplode::drawXline(const OdGePoint3d& firstPoint,
                                         const OdGePoint3d& secondPoint) {
  const OdGeVector3d direction = secondPoint - firstPoint;
  // Two equal points give no direction, so nothing is drawn.
  if (direction.isZeroLength()) return;
  OdDbXlinePtr xline = OdDbXline::createObject();
  xline->setBasePoint(firstPoint);
  xline->setUnitDir(direction);
  keep(xline);
}

void OdGiDrawObjectForExplode::drawRay(const OdGePoint3d& basePoint,
                                       const OdGePoint3d& throughPoint) {
  const OdGeVector3d direction = throughPoint - basePoint;
  if (direction.isZeroLength()) return;
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setBasePoint(basePoint);
  ray->setUnitDir(direction);
  keep(ray);
}

void OdGiDrawObjectForExplode::drawNested(const OdGiDrawable* drawable) {
  // The exploded entity itself takes the first level, so a block that inserts itself is cut off
  // after 64 levels without an error, and what was drawn up to there is kept.
  if (!drawable || m_depth >= kNestingLimit) return;
  // A nested drawable's traits hold for it only.
  const OdGiSubEntityTraitsData saved = m_traits.data;
  // The drawable writes its traits over the inherited ones, so what it leaves unset still comes
  // from its parent. Traits go first because the pieces copy them while it draws.
  const OdUInt32 attributes = drawable->applyTraits(&m_traits);
  if (!(attributes & OdGiDrawable::kDrawableIsInvisible)) {
    ++m_depth;
    try {
      drawable->drawInWorld(this);
    } catch (...) {
      // Depth and traits are put back before the exception goes on, so an outer drawable that
      // catches it can continue with its own traits.
      --m_depth;
      m_traits.data = saved;
      throw;
    }
    --m_depth;
  }
  m_traits.data = saved;
}

// Each call has a sink of its own, so no traits, transforms or pieces carry over. It lives on the
// stack and its reference counting does nothing, so no pointer to it may outlive the call.
OdResult odExplodeGeometry(const OdDbEntity* entity, OdRxObjectPtrArray& pieces) {
  OdGiDrawObjectForExplode sink;
  return sink.explodeEntity(entity, pieces);
}
