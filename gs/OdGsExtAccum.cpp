/*
 * Measures primitives by handing each one to the wrapped accumulator m_inner, which holds the box.
 * Curves, faces, text and shapes go through widened(), which reads the current lineweight from the
 * conveyor context and either grows the primitive's box at once or notes the weight in
 * m_maxLineweight. Infinite lines, rays, images and metafiles go straight to m_inner, with no
 * regard to lineweight. Points choose their way by size. The view and the conveyor context must
 * both be set before drawing for lineweights to count.
 */
#include "gs/OdGsExtAccum.h"
#include <algorithm>
#include <cmath>
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gs/OdGsLineweightOverrideSource.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsExtAccum, OdGiExtAccum, OdGsExtAccum)

OdGsExtAccum::OdGsExtAccum() : m_inner(OdGiExtAccum::createInstance()) {}

// Both nodes need the context: the base class keeps it for conveyorContext(), which widened()
// reads, and the inner accumulator works with its own. Passing it to one alone would leave the
// other without traits or with an outdated context.
void OdGsExtAccum::attachConveyorContext(OdGiConveyorContext* context) {
  OdGiConveyorNodeImpl::attachConveyorContext(context);
  m_inner->attachConveyorContext(context);
}

// widened() and drawPolypoint() put their saved box back through m_inner and not through this
// method, because the reset here would lose the largest lineweight in the middle of a measurement.
void OdGsExtAccum::setExtents(const OdGeExtents3d& extents) {
  m_inner->setExtents(extents);
  m_maxLineweight = 0;
}

void OdGsExtAccum::resetExtents() {
  m_inner->resetExtents();
  m_maxLineweight = 0;
}

// The maximum starts at 0, so negative special lineweights never register: after 25, -1 and 13 it
// is 25, and after -1 alone it is still 0.
void OdGsExtAccum::raiseMaxLineweight(int lineweight) {
  m_maxLineweight = std::max(m_maxLineweight, lineweight);
}

template <class Draw>
void OdGsExtAccum::widened(Draw&& draw) {
  OdGiConveyorContext* context = conveyorContext();
  // With no view or no context the box is purely geometric, and the largest lineweight is left as
  // it was.
  if (!m_view || !context) {
    draw(inner());
    return;
  }
  const int lineweight = context->effectiveTraits().lineWeight;
  // The context type need not know of overrides. A context that does not implement the interface
  // gives null here and is treated like one with no override in force.
  const auto* source = dynamic_cast<const OdGsLineweightOverrideSource*>(context);
  double scale = 0.0;
  if (!source || !source->modelSpaceLineweightScale(scale)) {
    draw(inner());
    raiseMaxLineweight(lineweight);
    return;
  }
  // Measured alone, so that only this primitive's box is widened.
  OdGeExtents3d before;
  m_inner->getExtents(before);
  // Without this reset every later primitive would inflate the earlier ones again: after ten
  // primitives of half width 0.5, the first would have grown by 5 instead of 0.5.
  m_inner->resetExtents();
  draw(inner());
  OdGeExtents3d drawn;
  // A primitive that left no extents, such as one with no points, skips the inflation and adds
  // nothing.
  if (m_inner->getExtents(drawn)) {
    // The special lineweights (by layer, by block, default) are negative: they have no width
    // here and must not shrink the box.
    drawn.inflate(std::max(0.0, lineweight * scale * 0.5));
    before.addExt(drawn);
  }
  // Runs whether or not the primitive measured anything, since the inner box was emptied above and
  // would otherwise lose all that came before.
  m_inner->setExtents(before);
}

// The lambdas here and below capture by reference. That holds because widened() calls them before
// it returns and does not store them; a deferred call would read dead arguments.
void OdGsExtAccum::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                             OdUInt32 firstSegment, OdUInt32 numSegments) {
  widened(
      [&](OdGiConveyorGeometry& g) { g.plineProc(polyline, xform, firstSegment, numSegments); });
}

void OdGsExtAccum::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                OdInt32 baseSubEntMarker) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawPolyline(numPoints, vertexList, normal, extrusion, baseSubEntMarker);
  });
}

void OdGsExtAccum::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                               const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  widened(
      [&](OdGiConveyorGeometry& g) { g.drawPolygon(numPoints, vertexList, normal, extrusion); });
}

void OdGsExtAccum::drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                            const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                            const OdGiVertexData* vertexData) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
  });
}

void OdGsExtAccum::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                             OdInt32 faceListSize, const OdInt32* faceList,
                             const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                             const OdGiVertexData* vertexData) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData, vertexData);
  });
}

void OdGsExtAccum::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                 const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) { g.drawCircle3pt(p1, p2, p3, extrusion); });
}

void OdGsExtAccum::drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                              const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) { g.drawCircle(center, radius, normal, extrusion); });
}

void OdGsExtAccum::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                      const OdGePoint3d& end, OdGiArcType arcType,
                                      const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawCircularArc3pt(start, point, end, arcType, extrusion);
  });
}

void OdGsExtAccum::drawCircularArc(const OdGePoint3d& center, double radius,
                                   const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                   double sweepAngle, OdGiArcType arcType,
                                   const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType, extrusion);
  });
}

void OdGsExtAccum::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
  });
}

void OdGsExtAccum::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  widened([&](OdGiConveyorGeometry& g) { g.drawNurbs(nurbsCurve); });
}

void OdGsExtAccum::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                            const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                            const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawText(position, u, v, msg, length, raw, style, extrusion);
  });
}

void OdGsExtAccum::drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                                       const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                       bool raw, const OdGiTextStyle* style,
                                       const OdGeVector3d* extrusion, const void* passedOn) {
  widened([&](OdGiConveyorGeometry& g) {
    g.drawTextWithExtents(position, u, v, msg, length, raw, style, extrusion, passedOn);
  });
}

void OdGsExtAccum::drawShape(const OdGePoint3d& position, const OdGeVector3d& u,
                             const OdGeVector3d& v, int shapeNumber, const OdGiTextStyle* style,
                             const OdGeVector3d* extrusion) {
  widened(
      [&](OdGiConveyorGeometry& g) { g.drawShape(position, u, v, shapeNumber, style, extrusion); });
}

void OdGsExtAccum::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                 const OdGeVector3d& step) {
  widened([&](OdGiConveyorGeometry& g) { g.drawRowOfDots(numPoints, startPoint, step); });
}

void OdGsExtAccum::edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) {
  widened([&](OdGiConveyorGeometry& g) { g.edgeProc(edges, xform); });
}

// Goes past widened(), so a construction line neither grows by its line width nor raises the
// largest lineweight. The same holds for rays.
void OdGsExtAccum::drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) {
  inner().drawXline2pt(first, second);
}

void OdGsExtAccum::drawRay2pt(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) {
  inner().drawRay2pt(basePoint, throughPoint);
}

// Turned into the two-point form, so both forms are measured alike: base (1,0,0) with direction
// (0,2,0) gives the second point (1,2,0). The length of the direction decides only how far apart
// the two points lie.
void OdGsExtAccum::drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) {
  drawXline2pt(basePoint, basePoint + direction);
}

void OdGsExtAccum::drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) {
  drawRay2pt(basePoint, basePoint + direction);
}

// The image counts with its own box alone; the current lineweight plays no part, and likewise for
// metafiles below.
void OdGsExtAccum::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                   const OdGeVector3d& v, const OdGiRasterImage* image,
                                   const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                                   bool transparency, double brightness, double contrast,
                                   double fade) {
  inner().drawRasterImage(origin, u, v, image, uvBoundary, numBoundPts, transparency, brightness,
                          contrast, fade);
}

void OdGsExtAccum::drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u,
                                const OdGeVector3d& v, const OdGiMetafile* metafile, bool dcAligned,
                                bool allowClipping) {
  inner().drawMetafile(origin, u, v, metafile, dcAligned, allowClipping);
}

void OdGsExtAccum::passExtents(const OdGePoint3d* extents, bool valid) {
  inner().passExtents(extents, valid);
}

// Glyph polygons are measured as a shell and so take part in the lineweight widening through
// drawShell(). The unnamed pointer is ignored, and edge and vertex data are passed as null.
void OdGsExtAccum::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                   OdInt32 faceListSize, const OdInt32* faceList, const void*,
                                   const OdGiFaceData* faceData) {
  drawShell(numVertices, vertexList, faceListSize, faceList, nullptr, faceData, nullptr);
}

// Three ways by size: above 1 with a view, the box grows by two pixels; 0 with a view and a
// context, the points are treated like lines of the current lineweight; anything else is measured
// as plain points, with no lineweight noted.
void OdGsExtAccum::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                 const OdCmEntityColor* colors, const OdUInt32* transparency,
                                 const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                                 const OdInt32* subEntMarkers, OdInt32 pointSize) {
  auto draw = [&](OdGiConveyorGeometry& g) {
    g.drawPolypoint(numPoints, vertexList, colors, transparency, normals, extrusions, subEntMarkers,
                    pointSize);
  };
  if (pointSize > 1 && m_view) {
    OdGeExtents3d before, drawn;
    m_inner->getExtents(before);
    // The points are measured alone, for the same reason as in widened(): only their box may grow.
    m_inner->resetExtents();
    draw(inner());
    const bool measured = m_inner->getExtents(drawn);
    // Restored before the checks below, so that the early return keeps the earlier box and merely
    // leaves these points out.
    m_inner->setExtents(before);
    if (!measured || !drawn.isValidExtents()) return;
    double perX = 0.0, perY = 0.0;
    m_view->pixelDensity(drawn.center(), perX, perY, true);
    // The larger density means the smaller pixel, so the growth follows the finer axis. With 4 and
    // 5 pixels per unit, 1 / (5 * 0.5) = 0.4 units, which is two pixels at 5 per unit.
    const double density = std::max(perX, perY);
    // A view with no pixels to show cannot say how large a pixel is; the points count as drawn.
    if (density > 0.0 && std::isfinite(density)) drawn.inflate(1.0 / (density * 0.5));
    m_inner->addExtents(drawn);
    return;
  }
  if (pointSize == 0 && m_view && conveyorContext()) {
    widened(draw);
    return;
  }
  draw(inner());
}
