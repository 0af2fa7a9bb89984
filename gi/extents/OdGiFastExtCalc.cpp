#include "gi/extents/OdGiFastExtCalc.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiDummyViewport.h"
#include "gi/OdGiFinite.h"
#include "gi/extents/OdGiCurveExtents.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/extents/OdGiMeshShownPoints.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdThreadLocal.h"
#include "platform/kernel/OdTimeBudget.h"

OdGiFastExtCalc::OdGiFastExtCalc() : m_context(odGiDefaultContextObject()) {}

OdGiFastExtCalc::~OdGiFastExtCalc() = default;

OdRxClass* OdGiFastExtCalc::isA() const { return OdGiWorldDraw::desc(); }

OdRxObject* OdGiFastExtCalc::queryX(const OdRxClass* cls) const {
  if (OdRxObject* found = OdGiWorldDraw::queryX(cls)) return found;
  if (OdRxObject* found = OdGiViewportDraw::queryX(cls)) return found;
  if (OdRxObject* found = OdGiWorldGeometry::queryX(cls)) return found;
  return OdGiViewportGeometry::queryX(cls);
}

void OdGiFastExtCalc::attachContext(OdGiContext* context) {
  m_context = context ? context : odGiDefaultContextObject();
}

bool OdGiFastExtCalc::getExtents(OdGeExtents3d& extents) const {
  if (!m_root.isValidExtents()) return false;
  extents = m_root;
  return true;
}

bool OdGiFastExtCalc::regenAborted() const {
  return (m_flags & kExtentsDeclared) != 0 || m_reports.budgetExhausted || m_reports.timeSpent;
}

OdGiSubEntityTraits& OdGiFastExtCalc::entityTraits() const { return m_traits; }
OdGiGeometry& OdGiFastExtCalc::plainGeometry() const {
  return static_cast<OdGiWorldGeometry&>(const_cast<OdGiFastExtCalc&>(*this));
}
OdGiWorldGeometry& OdGiFastExtCalc::worldGeometry() const {
  return const_cast<OdGiFastExtCalc&>(*this);
}
OdGiViewportGeometry& OdGiFastExtCalc::viewportGeometry() const {
  return const_cast<OdGiFastExtCalc&>(*this);
}
OdGiViewport& OdGiFastExtCalc::viewportInfo() const { return odGiDummyViewport(); }
OdUInt32 OdGiFastExtCalc::isolineCount() const { return m_context->isolineCount(); }

// ---- boxes ------------------------------------------------------------------------------------

bool OdGiFastExtCalc::measuring() {
  if (m_flags & kExtentsDeclared) return false;
  if (m_sent >= m_budget) {
    m_reports.budgetExhausted = true;
    return false;
  }
  if (m_reports.timeSpent) return false;
  if (m_sent >= m_nextClockRead) {
    // As the drawing passes do (OdGiBaseVectorizer::kStepsPerClockRead).
    m_nextClockRead = m_sent + 1024;
    if (odTimeBudgetSpent()) {
      m_reports.timeSpent = true;
      return false;
    }
  }
  ++m_sent;
  return true;
}

OdGeVector3d OdGiFastExtCalc::thicknessAlong(const OdGeVector3d& normal) const {
  const double thickness = m_traits.data.thickness;
  if (!(std::fabs(thickness) > OdGeDefaultTol) || !std::isfinite(thickness) ||
      normal.isZeroLength())
    return OdGeVector3d();
  return normal.normal() * thickness;
}

void OdGiFastExtCalc::addPoint(const OdGePoint3d& point) {
  if (odGiIsFinite(point)) currentBox().addPoint(point);
}

void OdGiFastExtCalc::addPoints(OdInt32 count, const OdGePoint3d* points) {
  if (points && count > 0) m_points += OdUInt64(count);
  for (OdInt32 i = 0; points && i < count; ++i) addPoint(points[i]);
}

void OdGiFastExtCalc::addBox(OdGeExtents3d box, const OdGeVector3d& sweep) {
  if (!box.isValidExtents()) return;
  if (!sweep.isZeroLength()) box.sweepByVector(sweep);
  if (!odGiIsFinite(box.minPoint()) || !odGiIsFinite(box.maxPoint())) return;
  currentBox().addExt(box);
}

// ---- model transforms ---------------------------------------------------------------------------

OdGeMatrix3d OdGiFastExtCalc::modelToWorldMatrix() const {
  return m_levels.empty() ? OdGeMatrix3d() : m_levels.back().modelToWorld;
}

OdGeMatrix3d OdGiFastExtCalc::worldToModelMatrix() const {
  if (m_levels.empty()) return OdGeMatrix3d();
  Level& top = const_cast<Level&>(m_levels.back());
  if (!top.inverseKnown) {
    top.worldToModel = top.modelToWorld.inverse();
    top.inverseKnown = true;
  }
  return top.worldToModel;
}

void OdGiFastExtCalc::beginModelTransform(const OdGeMatrix3d& xform) {
  Level level;
  level.modelToWorld = m_levels.empty() ? xform : m_levels.back().modelToWorld * xform;
  m_levels.push_back(level);
}

void OdGiFastExtCalc::beginModelTransformByNormal(const OdGeVector3d& normal) {
  beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
}

void OdGiFastExtCalc::endModelTransform() {
  if (m_levels.empty()) return;  // unbalanced: nothing to end
  OdGeExtents3d box = m_levels.back().box;
  if (box.isValidExtents()) {
    box.transformBy(m_levels.back().modelToWorld);
    if (odGiIsFinite(box.minPoint()) && odGiIsFinite(box.maxPoint())) m_root.addExt(box);
  }
  m_levels.pop_back();
}

// ---- primitives ---------------------------------------------------------------------------------

void OdGiFastExtCalc::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                    const OdGePoint3d& p3) {
  if (!measuring()) return;
  // Collinear points have no normal, so no sweep: they come in as themselves.
  addBox(odGiThreePointArcExtents(p1, p2, p3, true, kOdGiArcSimple),
         thicknessAlong((p2 - p1).crossProduct(p3 - p1)));
}

void OdGiFastExtCalc::drawCircle(const OdGePoint3d& center, double radius,
                                 const OdGeVector3d& normal) {
  if (!measuring()) return;
  addBox(odGiCircleExtents(center, radius, normal), thicknessAlong(normal));
}

void OdGiFastExtCalc::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                         const OdGePoint3d& end, OdGiArcType arcType) {
  if (!measuring()) return;
  addBox(odGiThreePointArcExtents(start, point, end, false, arcType),
         thicknessAlong((point - start).crossProduct(end - start)));
}

void OdGiFastExtCalc::drawCircularArc(const OdGePoint3d& center, double radius,
                                      const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                      double sweepAngle, OdGiArcType arcType) {
  if (!measuring()) return;
  addBox(odGiCircularArcExtents(center, radius, normal, startVector, sweepAngle, arcType),
         thicknessAlong(normal));
}

void OdGiFastExtCalc::drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                   const OdGeVector3d* normal, OdInt32) {
  if (!measuring() || numVertices <= 0 || !vertexList) return;
  m_points += OdUInt64(numVertices);
  OdGeExtents3d box;
  for (OdInt32 i = 0; i < numVertices; ++i)
    if (odGiIsFinite(vertexList[i])) box.addPoint(vertexList[i]);
  addBox(box, normal ? thicknessAlong(*normal) : OdGeVector3d());
}

void OdGiFastExtCalc::drawPolygonWithNormal(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                            const OdGeVector3d*) {
  drawPolygon(numVertices, vertexList);
}

void OdGiFastExtCalc::drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  if (!measuring()) return;
  addPoints(numVertices, vertexList);  // a polygon's thickness is not measured
}

void OdGiFastExtCalc::drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex,
                                OdUInt32 numSegs) {
  if (!measuring()) return;
  const unsigned vertices = polyline.numVerts();
  if (vertices == 0) return;
  if (numSegs == 0) numSegs = polyline.isClosed() ? vertices : vertices - 1;
  m_points += numSegs;
  const OdGeVector3d normal = polyline.normal();
  const bool zAxis = normal.isEqualTo(OdGeVector3d::kZAxis);
  OdGeExtents3d box;
  // The segment kinds answer kEmpty past the last vertex, so a range beyond the polyline ends.
  const OdUInt64 last = std::min<OdUInt64>(OdUInt64(fromIndex) + numSegs, OdUInt64(vertices) + 1);
  for (OdUInt64 index = fromIndex; index < last; ++index) {
    const unsigned i = unsigned(index);
    switch (polyline.segType(i)) {
      case OdGiPolyline::kLine: {
        OdGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        if (index == fromIndex && odGiIsFinite(line.startPoint())) box.addPoint(line.startPoint());
        if (odGiIsFinite(line.endPoint())) box.addPoint(line.endPoint());
        break;
      }
      case OdGiPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        const OdGeExtents3d arcBox = odGiEllipArcExtents(OdGeEllipArc3d(arc));
        if (arcBox.isValidExtents()) box.addExt(arcBox);
        break;
      }
      case OdGiPolyline::kCoincident: {
        OdGePoint2d vertex;
        polyline.getPointAt(i, vertex);
        OdGePoint3d point(vertex.x, vertex.y, polyline.elevation());
        if (!zAxis && !normal.isZeroLength()) point.transformBy(OdGeMatrix3d::planeToWorld(normal));
        if (odGiIsFinite(point)) box.addPoint(point);
        break;
      }
      default:  // points and empty segments add nothing
        break;
    }
  }
  const double thickness = polyline.thickness();
  const bool thick =
      std::fabs(thickness) > OdGeDefaultTol && std::isfinite(thickness) && !normal.isZeroLength();
  addBox(box, thick ? normal.normal() * thickness : OdGeVector3d());
  // The accumulator draws the outline extruded: sweeping it again would count the thickness twice.
  if (m_widthsAsDrawn && (polyline.hasWidth() || polyline.getConstantWidth() != 0.0))
    addBox(outlineBox(polyline, fromIndex, numSegs), OdGeVector3d());
}

OdGeExtents3d OdGiFastExtCalc::outlineBox(const OdGiPolyline& polyline, OdUInt32 fromIndex,
                                          OdUInt32 numSegs) {
  // The accumulator breaks the polyline up as a device's simplifier does (joins, caps, wide
  // arcs), so the box is the one the graphics system would measure. One per thread: a drawing
  // of many wide polylines would otherwise make one for each.
  thread_local OdThreadLocal<OdGiExtAccumPtr> t_accumulator;
  OdGiExtAccumPtr& accumulator = t_accumulator.get();
  OdGeExtents3d outline;
  if (accumulator.isNull()) {
    try {
      accumulator = OdGiExtAccum::createInstance();
    } catch (const OdError&) {
      return outline;  // the conveyor nodes are not registered: the centre line stands
    }
  }
  accumulator->resetExtents();
  accumulator->geometry().plineProc(polyline, nullptr, fromIndex, numSegs);
  OdGeExtents3d measured;
  if (accumulator->getExtents(measured) && odGiIsFinite(measured.minPoint()) &&
      odGiIsFinite(measured.maxPoint()))
    outline = measured;
  return outline;
}

void OdGiFastExtCalc::drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                               const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                               const OdGiVertexData*) {
  if (!measuring() || numRows <= 0 || numColumns <= 0 || !vertexList) return;
  const OdUInt64 count = OdUInt64(numRows) * OdUInt64(numColumns);
  if (count > 0x7FFFFFFF) return;  // no mesh of that size was ever built: refuse to walk it
  m_points += count;
  odGiForEachShownMeshPoint(numRows, numColumns, vertexList, edgeData, faceData,
                            [&](const OdGePoint3d& point) { addPoint(point); });
}

void OdGiFastExtCalc::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                OdInt32 faceListSize, const OdInt32* faceList, const OdGiEdgeData*,
                                const OdGiFaceData*, const OdGiVertexData*) {
  if (!measuring() || numVertices <= 0 || !vertexList || !faceList) return;
  m_points += OdUInt64(std::max(faceListSize, 0));
  for (OdInt32 at = 0; at < faceListSize;) {
    const OdInt32 count = faceList[at++];
    // Holes (negative counts) are measured like faces; an index outside the vertices is skipped.
    const OdInt64 size = count < 0 ? -OdInt64(count) : OdInt64(count);
    for (OdInt64 i = 0; i < size && at < faceListSize; ++i, ++at)
      if (faceList[at] >= 0 && faceList[at] < numVertices) addPoint(vertexList[faceList[at]]);
  }
}

namespace {
// The text box through its frame, as OdGeExtents3d::transformBy maps it. A box without thickness
// has four distinct corners, each standing twice among the eight: only the four are mapped.
OdGeExtents3d textBoxThroughFrame(OdGeExtents3d box, const OdGeMatrix3d& frame) {
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  if (!box.isValidExtents() || !(lo.z == hi.z)) return box.transformBy(frame);
  OdGeExtents3d mapped = OdGeExtents3d::kInvalid;
  for (int corner = 0; corner < 4; ++corner) {
    OdGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, lo.z);
    mapped.addPoint(p.transformBy(frame));
  }
  return mapped;
}
}  // namespace

void OdGiFastExtCalc::drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                               const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                               bool raw, const OdGiTextStyle* textStyle) {
  m_measuredText = true;
  if (!measuring() || !msg || !textStyle) return;
  OdGePoint3d low, high;
  m_context->textExtentsBox(*textStyle, msg, length, raw ? 4 : 0, low, high);
  addTextBox(position, normal, direction, *textStyle, low, high);
}

void OdGiFastExtCalc::drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                       const OdGeVector3d& direction, const OdChar* msg,
                                       OdInt32 length, bool raw, const OdGiTextStyle* textStyle,
                                       const OdGePoint3d box[2]) {
  if (!box) {
    drawText(position, normal, direction, msg, length, raw, textStyle);
    return;
  }
  m_measuredText = true;
  if (!measuring() || !msg || !textStyle) return;
  addTextBox(position, normal, direction, *textStyle, box[0], box[1]);
}

void OdGiFastExtCalc::drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                                const OdGeVector3d& direction, int shapeNumber,
                                const OdGiTextStyle* textStyle) {
  m_measuredText = true;
  if (!measuring() || !textStyle) return;
  const OdChar code = OdChar(OdUInt16(shapeNumber));
  // A mirrored shape is mirrored about its insertion point, as it is drawn: a glyph may reach
  // left of it, where a text's box starts at it.
  OdGiTextStyle upright = *textStyle;
  upright.markBackward(false);
  OdGePoint3d low, high;
  m_context->textExtentsBox(upright, &code, 1, 4, low, high);
  if (textStyle->isBackward()) {
    const double right = high.x;
    high.x = -low.x;
    low.x = -right;
  }
  addTextBox(position, normal, direction, upright, low, high);
}

void OdGiFastExtCalc::addTextBox(const OdGePoint3d& position, const OdGeVector3d& normal,
                                 const OdGeVector3d& direction, const OdGiTextStyle& style,
                                 OdGePoint3d low, OdGePoint3d high) {
  // The glyphs of a mirrored text are mirrored about its insertion point, as they are drawn:
  // a box mirrored about its own lower corner would move the text's left bearing or its
  // descent to the wrong side, and a zoom to the extents would cut the text off.
  if (style.isBackward()) {
    const double right = high.x;
    high.x = -low.x;
    low.x = -right;
  }
  if (style.isUpsideDown()) {
    const double top = high.y;
    high.y = -low.y;
    low.y = -top;
  }
  if (nothingMeasured(low, high)) return;
  const TextPlane& plane = textPlane(normal, direction);
  if (!plane.exists) {
    addPoint(position);  // no text plane: the insertion point is all there is
    return;
  }
  const double thickness = m_traits.data.thickness;
  if (!(std::fabs(thickness) > OdGeDefaultTol && std::isfinite(thickness)) && low.x <= high.x &&
      low.y <= high.y && low.z == high.z) {
    addFlatTextBox(position, plane, low, high, currentBox());
    return;
  }
  OdGeMatrix3d frame;
  frame.setCoordSystem(position, plane.x, plane.y, plane.z);
  OdGeExtents3d box(low, high);
  if (std::fabs(thickness) > OdGeDefaultTol && std::isfinite(thickness))
    box.sweepByVector(OdGeVector3d(0, 0, thickness));  // the frame's z is the normal
  addBox(textBoxThroughFrame(box, frame));
}

// Nothing measured: a box of no size at the origin. The origin is tested first, coordinate by
// coordinate as a distance of zero means, and then a side longer than the tolerance (the length
// is never below it), so that a measured box costs no square root.
bool OdGiFastExtCalc::nothingMeasured(const OdGePoint3d& low, const OdGePoint3d& high) {
  return low.x == 0.0 && low.y == 0.0 && low.z == 0.0 &&
         !(std::fabs(high.x) > OdGeDefaultTol || std::fabs(high.y) > OdGeDefaultTol ||
           std::fabs(high.z) > OdGeDefaultTol) &&
         !((high - low).length() > OdGeDefaultTol);
}

// Each text as drawMeasuredText and addTextBox take it, with what is the same for all of them
// (the mirror flags, the thickness, the plane) looked at once. The flat boxes are united among
// themselves and then into the current box: a box's smaller and larger of two keep the first of
// equal values, so uniting them in two steps gives the same box, to the bit, as one by one.
void OdGiFastExtCalc::drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction,
                                        bool raw, const OdGiTextStyle* textStyle,
                                        const OdGiMeasuredText* texts, OdUInt32 count) {
  if (!textStyle || textStyle->isBackward() || textStyle->isUpsideDown()) {
    odGiDrawEachMeasuredText(*this, normal, direction, raw, textStyle, texts, count);
    return;
  }
  const double thickness = m_traits.data.thickness;
  const bool flat = !(std::fabs(thickness) > OdGeDefaultTol && std::isfinite(thickness));
  const TextPlane* plane = nullptr;
  OdGeExtents3d boxes = OdGeExtents3d::kInvalid;
  for (OdUInt32 i = 0; i < count; ++i) {
    const OdGiMeasuredText& text = texts[i];
    m_measuredText = true;
    if (!measuring() || !text.msg) continue;
    const OdGePoint3d &low = text.box[0], &high = text.box[1];
    if (nothingMeasured(low, high)) continue;
    if (!plane) plane = &textPlane(normal, direction);
    if (plane->exists && flat && low.x <= high.x && low.y <= high.y && low.z == high.z) {
      addFlatTextBox(text.position, *plane, low, high, boxes);
      continue;
    }
    // Placed by addTextBox after the boxes before it.
    currentBox().addExt(boxes);
    boxes = OdGeExtents3d::kInvalid;
    addTextBox(text.position, normal, direction, *textStyle, low, high);
  }
  currentBox().addExt(boxes);
}

// A flat text box (no thickness) is most text: its four corners are mapped term for term as the
// frame matrix maps them in textBoxThroughFrame, without building the matrix, and boxed as
// addBox boxes them. Every text of a drawing measured for its extents passes here.
void OdGiFastExtCalc::addFlatTextBox(const OdGePoint3d& position, const TextPlane& plane,
                                     const OdGePoint3d& low, const OdGePoint3d& high,
                                     OdGeExtents3d& into) {
  const OdGeVector3d &x = plane.x, &y = plane.y, &z = plane.z;
  const OdGeExtents3d invalid = OdGeExtents3d::kInvalid;
  OdGePoint3d min = invalid.minPoint(), max = invalid.maxPoint();
  if (plane.planView && std::bit_cast<std::uint64_t>(low.z) == 0 && std::isfinite(low.x) &&
      std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y) &&
      odGiIsFinite(position)) {
    // In plan view the mapping below multiplies each corner coordinate by 1 or +0: world x is
    // the corner's x, terms of +0 and the position's x, and adding +0 changes nothing but a -0
    // into +0. World x thus follows the corner's x alone and world y its y, each growing with
    // it (a rounded sum never falls as a term grows), so the low and high corner give the four
    // corners' box, to the bit: the low corner's world x and y are the box's smaller ones, as
    // the callers hand over low.x <= high.x and low.y <= high.y. None of them is -0, so no
    // zero's sign hangs on which corner came first.
    const double x0 = (low.x + 0.0) + position.x, x1 = (high.x + 0.0) + position.x;
    const double y0 = (low.y + 0.0) + position.y, y1 = (high.y + 0.0) + position.y;
    const double z0 = 0.0 + position.z;
    // Finite inputs may still sum past the largest double.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) &&
          std::isfinite(z0)))
      return;
    into.addExt(OdGeExtents3d(OdGePoint3d(x0, y0, z0), OdGePoint3d(x1, y1, z0)));
    return;
  }
  for (int corner = 0; corner < 4; ++corner) {
    const double cx = (corner & 1) ? high.x : low.x, cy = (corner & 2) ? high.y : low.y;
    const double p[3] = {x.x * cx + y.x * cy + z.x * low.z + position.x,
                         x.y * cx + y.y * cy + z.y * low.z + position.y,
                         x.z * cx + y.z * cy + z.z * low.z + position.z};
    // A corner with a NaN is left out, as OdGeExtents3d::addPoint leaves it out.
    if (std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2])) continue;
    for (unsigned i = 0; i < 3; ++i) {
      if (p[i] < min[i]) min[i] = p[i];
      if (p[i] > max[i]) max[i] = p[i];
    }
  }
  const OdGeExtents3d mapped(min, max);
  if (!mapped.isValidExtents() || !odGiIsFinite(min) || !odGiIsFinite(max)) return;
  into.addExt(mapped);
}

const OdGiFastExtCalc::TextPlane& OdGiFastExtCalc::textPlane(const OdGeVector3d& normal,
                                                             const OdGeVector3d& direction) {
  auto sameBits = [](const OdGeVector3d& a, const OdGeVector3d& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
  };
  TextPlane& plane = m_textPlane;
  if (plane.known && sameBits(plane.normal, normal) && sameBits(plane.direction, direction))
    return plane;
  // A calculator is made for each entity's extents: the thread's last plane serves the texts of
  // one plane across entities, while the tolerance it was worked out with holds.
  struct ThreadPlane {
    TextPlane plane;
    OdGeTol tolerance;
  };
  thread_local ThreadPlane last;
  const OdGeTol& tolerance = OdGeContext::gTol;
  if (last.plane.known && sameBits(last.plane.normal, normal) &&
      sameBits(last.plane.direction, direction) &&
      last.tolerance.equalPoint() == tolerance.equalPoint() &&
      last.tolerance.equalVector() == tolerance.equalVector()) {
    plane = last.plane;
    return plane;
  }
  plane.known = false;
  plane.exists =
      !(normal.isZeroLength() || direction.isZeroLength() || direction.isParallelTo(normal));
  plane.planView = false;
  if (plane.exists) {
    plane.z = normal.normal();
    plane.x = direction.normal();
    plane.y = plane.z.crossProduct(plane.x);
    auto bitsAre = [](const OdGeVector3d& v, double x, double y, double z) {
      return std::memcmp(&v.x, &x, sizeof(double)) == 0 &&
             std::memcmp(&v.y, &y, sizeof(double)) == 0 &&
             std::memcmp(&v.z, &z, sizeof(double)) == 0;
    };
    plane.planView = bitsAre(plane.x, 1.0, 0.0, 0.0) && bitsAre(plane.y, 0.0, 1.0, 0.0) &&
                     bitsAre(plane.z, 0.0, 0.0, 1.0);
  }
  plane.normal = normal;
  plane.direction = direction;
  plane.known = true;
  last = ThreadPlane{plane, tolerance};
  return plane;
}

void OdGiFastExtCalc::drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                     const OdGeVector3d& direction, double height, double width,
                                     double oblique, const OdString& msg) {
  if (m_flags & kExtentsDeclared) return;
  OdGiTextStyle style;
  m_context->fillDefaultTextStyle(style);
  style.setTextSize(height);
  style.assignXScale(width);
  style.assignObliqueAngle(oblique);
  drawText(position, normal, direction, msg.c_str(), OdInt32(msg.getLength()), true, &style);
}

void OdGiFastExtCalc::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  if (!measuring() || nurbsCurve.numControlPoints() <= 0) return;
  OdGePoint3dArray samples;
  nurbsCurve.getSamplePoints(nurbsCurve.startParam(), nurbsCurve.endParam(), 0.0, samples);
  addPoints(OdInt32(samples.size()), samples.getPtr());
}

void OdGiFastExtCalc::drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d*,
                                   OdGiArcType arcType) {
  if (!measuring()) return;
  OdGeExtents3d box = odGiEllipArcExtents(ellipArc);
  if (arcType == kOdGiArcSector && odGiIsFinite(ellipArc.center())) box.addPoint(ellipArc.center());
  addBox(box, thicknessAlong(ellipArc.normal()));
}

void OdGiFastExtCalc::drawWorldLine(const OdGePoint3d points[2]) {
  if (!measuring() || !points) return;
  for (int i = 0; i < 2; ++i)
    if (odGiIsFinite(points[i])) m_root.addPoint(points[i]);  // already in world coordinates
}

void OdGiFastExtCalc::drawImage(const OdGiBgraImageData&, const OdGePoint3d& origin,
                                const OdGeVector3d& uVec, const OdGeVector3d& vVec, int) {
  if (!measuring()) return;
  const OdGePoint3d corners[4] = {origin, origin + uVec, origin + vVec, origin + uVec + vVec};
  addPoints(4, corners);
}

void OdGiFastExtCalc::drawEdge(const OdArray<OdGeCurve2d*>& edges) {
  if (!measuring()) return;
  OdGePoint3dArray samples;
  odGiEdgeSamples(edges, nullptr, samples);
  addPoints(OdInt32(samples.size()), samples.getPtr());
}

void OdGiFastExtCalc::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                    const OdCmEntityColor*, const OdUInt32*,
                                    const OdGeVector3d* pNormals, const OdInt32*, OdInt32) {
  if (!measuring() || numPoints <= 0 || !vertexList) return;
  const double thickness = m_traits.data.thickness;
  const bool thick = pNormals && std::fabs(thickness) > OdGeDefaultTol && std::isfinite(thickness);
  for (OdInt32 i = 0; i < numPoints; ++i) {
    addPoint(vertexList[i]);
    if (thick) addPoint(vertexList[i] + pNormals[i] * thickness);
  }
}

void OdGiFastExtCalc::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                    const OdGeVector3d& dirToNextPoint) {
  if (!measuring() || numPoints <= 0) return;
  addPoint(startPoint);
  addPoint(startPoint + dirToNextPoint * double(numPoints - 1));
}

void OdGiFastExtCalc::declareExtents(const OdGePoint3d* newExtents) {
  if (m_flags & kExtentsDeclared) return;
  if (newExtents) drawPolyline(2, newExtents, nullptr, -1);
  m_flags |= kExtentsDeclared;
}

// ---- nesting ------------------------------------------------------------------------------------

void OdGiFastExtCalc::drawNested(const OdGiDrawable* drawable) {
  if (!drawable || !measuring()) return;
  if (m_depth >= m_nestingLimit) {
    ++m_reports.nestingCuts;
    return;
  }
  OdUInt32 attributes = drawable->applyTraits(&m_traits);
  const OdUInt8 measureBit =
      (m_flags & kNestedStarted) ? kMeasureInvisibleNested : kMeasureInvisible;
  if ((attributes & OdGiDrawable::kDrawableIsInvisible) && (m_flags & measureBit))
    attributes &= ~OdUInt32(OdGiDrawable::kDrawableIsInvisible);
  m_flags |= kNestedStarted;
  if (!(attributes & OdGiDrawable::kDrawableIsInvisible)) {
    struct DepthGuard {
      int& depth;
      explicit DepthGuard(int& d) : depth(d) { ++depth; }
      ~DepthGuard() { --depth; }
    } guard(m_depth);
    if (!drawable->drawInWorld(this) && (m_flags & kAlsoViewportDraw))
      drawable->drawInViewport(this);
  }
  m_flags &= ~kExtentsDeclared;  // a declaration ends with the drawable that made it
}
