// Drawing a hatch: the boundary loops are flattened into segments in the hatch plane, then
// either filled or crossed by the pattern's strokes.
#include <algorithm>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchContextData.h"
#include "db/entities/hatches/OdDbHatchFlatten.h"
#include "db/entities/hatches/OdDbHatchGradient.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/simplifier/OdGiHatchFillEdges.h"
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// Without a database no host limit applies; the smaller default keeps stray hatches cheap.
constexpr double kDensityLimit = 1000000;
// Shaded pieces of one gradient: plenty for a smooth page, bounded for hostile boundaries.
constexpr std::size_t kMaxGradientPieces = 200000;

struct WorldDashes : OdGeHatchDashTaker {
  OdGiGeometry& geometry;
  const OdGeMatrix3d& toWorld;
  double elevation;
  // Strokes are numbered from 1 in the order they are drawn: the number is their marker.
  OdGiSubEntityTraits* markers = nullptr;
  OdInt32 marker = 0;
  WorldDashes(OdGiGeometry& g, const OdGeMatrix3d& m, double z)
      : geometry(g), toWorld(m), elevation(z) {}
  bool addDash(const OdGePoint2d& a, const OdGePoint2d& b) override {
    if (markers) markers->assignSelectionMarker(++marker);
    const OdGePoint3d points[2] = {toWorld * OdGePoint3d(a.x, a.y, elevation),
                                   toWorld * OdGePoint3d(b.x, b.y, elevation)};
    geometry.drawPolyline(2, points);
    return true;
  }
};

struct CollectedDashes : OdGeHatchDashTaker {
  std::vector<OdGeHatchSegment> strokes;
  bool addDash(const OdGePoint2d& a, const OdGePoint2d& b) override {
    strokes.push_back({a, b});
    return true;
  }
};

// The strokes of a pattern hatch, in drawing order; families past the density limit give none.
// The pattern lines the hatch holds, or those of its pattern when it holds none.
OdHatchPattern ownPatternLines(const OdDbHatch* hatch) {
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  OdHatchPattern lines = impl->m_patternLines;
  if (lines.empty()) {
    // The lines of a pattern the record holds none of: a user-defined pattern from its angle
    // and spacing, a predefined one from the built-in libraries.
    const OdDbDatabase* db = hatch->hostDatabase();
    lines = odDbHatchPatternLinesFor(*impl, impl->patternOrigin(hatch),
                                     db && db->getMEASUREMENT() != 0);
  }
  return lines;
}

OdResult strokePattern(const OdDbHatch* hatch, const OdHatchPattern& lines,
                       const OdDbHatchFlattened& boundary, const OdGeHatchTolerance& tolerance,
                       OdGeHatchDashTaker& taker) {
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  return odComputeHatchLineStrokes(lines, boundary.segments, boundary.flags, tolerance,
                                   impl->m_hatchStyle, kDensityLimit, taker);
}

// A gradient is shaded piece by piece, so its pieces keep to the intervals between end points;
// a plain fill takes each piece as far as its two edges go.
// Empty, with `overBudget` set, when the pieces would pass the conversion's memory budget.
std::vector<OdGeHatchTrapezoid> fillPieces(const OdDbHatchFlattened& boundary, int style,
                                           const OdGeHatchTolerance& tolerance, bool shaded,
                                           bool& overBudget) {
  std::vector<OdGeHatchTrapezoid> pieces;
  overBudget =
      !odHatchFillTrapezoids(boundary.segments, boundary.flags, style, tolerance, pieces, !shaded);
  return pieces;
}

// Whether the draw shows the edges of filled faces: hidden-line and shaded views do, and there
// the cuts between a fill's pieces must be told from its outline. Other draws show no edges of
// a fill and keep its pieces as they are (explode makes a solid of each).
bool drawsFillEdges(const OdGiCommonDraw* worldDraw) {
  const OdGiRegenType kind = worldDraw->regenerationKind();
  return kind == kOdGiHideOrShadeCommand || kind == kOdGiRenderCommand;
}

void drawFill(const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
              std::vector<OdGeHatchTrapezoid>& pieces, const OdGeMatrix3d& toWorld,
              double elevation) {
  if (pieces.empty()) return;
  // Only the outline of the fill is an edge, not the cuts between its pieces.
  const bool edgesShown = drawsFillEdges(worldDraw);
  std::vector<OdUInt8> visibility;
  if (edgesShown) visibility = odHatchFillOutline(pieces);
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  vertices.reserve(pieces.size() * 4);
  faces.reserve(pieces.size() * 5);
  for (const OdGeHatchTrapezoid& t : pieces) {
    faces.push_back(4);
    for (const OdGePoint2d& p : {OdGePoint2d(t.x0, t.lower0), OdGePoint2d(t.x1, t.lower1),
                                 OdGePoint2d(t.x1, t.upper1), OdGePoint2d(t.x0, t.upper0)}) {
      faces.push_back(OdInt32(vertices.size()));
      vertices.push_back(toWorld * OdGePoint3d(p.x, p.y, elevation));
    }
  }
  OdGiEdgeData edges;
  edges.setVisibility(visibility.data());
  worldDraw->entityTraits().assignFillType(kOdGiFillAlways);
  geometry.drawShell(OdInt32(vertices.size()), vertices.data(), OdInt32(faces.size()), faces.data(),
                     edgesShown ? &edges : nullptr);
}

// False when the hatch holds no gradient that can be shaded: fewer than two colours, a name
// of no known kind, or a fill too finely cut for the piece limit.
// Whether the side from p to q of a piece cut from a triangle lies along one of the
// triangle's visible edges (a piece's other sides are cuts of the shading).
bool onVisibleEdge(const OdGePoint2d* triangle, const OdUInt8* visible, const OdGePoint2d& p,
                   const OdGePoint2d& q) {
  for (int k = 0; k < 3; ++k) {
    if (!visible[k]) continue;
    const OdGePoint2d& a = triangle[k];
    const OdGePoint2d& b = triangle[(k + 1) % 3];
    const OdGeVector2d edge = b - a;
    const double length = edge.length();
    if (length <= 0) continue;
    const double tol =
        1e-9 * std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    const auto off = [&](const OdGePoint2d& x) {
      return std::fabs(edge.x * (x.y - a.y) - edge.y * (x.x - a.x)) / length;
    };
    if (off(p) <= tol && off(q) <= tol) return true;
  }
  return false;
}

bool drawGradient(const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
                  const OdDbHatchImpl& impl, std::vector<OdGeHatchTrapezoid> pieces,
                  const OdGeMatrix3d& toWorld, double elevation) {
  OdDbGradientShape shape;
  shape.kind = odDbGradientKindFromName(impl.m_gradientName, shape.inverted);
  shape.angle = impl.m_patternAngle;
  shape.shift = impl.m_gradientShift;
  OdDbGradientRgb first{}, second{};
  if (shape.kind == OdDbGradientKind::kUnknown ||
      !odDbGradientColorsRgb(impl.m_gradientColors, first, second))
    return false;
  // As for a plain fill, only the outline of the area is an edge: the sides of the pieces, of
  // the triangles they are split into and of the shaded cells are cuts.
  const bool edgesShown = drawsFillEdges(worldDraw);
  std::vector<OdUInt8> sides;
  if (edgesShown) sides = odHatchFillOutline(pieces);
  std::vector<OdGePoint2d> triangles;
  std::vector<OdUInt8> triangleEdges;
  triangles.reserve(pieces.size() * 6);
  if (edgesShown) triangleEdges.reserve(pieces.size() * 6);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const OdGeHatchTrapezoid& t = pieces[i];
    const OdGePoint2d a(t.x0, t.lower0), b(t.x1, t.lower1), c(t.x1, t.upper1), d(t.x0, t.upper0);
    const bool right = t.upper1 - t.lower1 > 0, left = t.upper0 - t.lower0 > 0;
    if (right) triangles.insert(triangles.end(), {a, b, c});
    if (left) triangles.insert(triangles.end(), {a, c, d});
    if (!edgesShown) continue;
    const OdUInt8* side = sides.data() + 4 * i;  // lower, right, upper, left
    // Without the other triangle, the diagonal a-c is the piece's upper or lower side.
    if (right)
      triangleEdges.insert(triangleEdges.end(), {side[0], side[1], left ? OdUInt8(0) : side[2]});
    if (left)
      triangleEdges.insert(triangleEdges.end(), {right ? OdUInt8(0) : side[0], side[2], side[3]});
  }
  const std::vector<OdDbGradientPiece> shaded =
      odDbShadeGradient(triangles, shape, first, second, kMaxGradientPieces);
  if (shaded.empty()) return triangles.empty();
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  std::vector<OdCmEntityColor> colors;
  std::vector<OdUInt8> visibility;
  colors.reserve(shaded.size());
  for (const OdDbGradientPiece& piece : shaded) {
    faces.push_back(OdInt32(piece.corners.size()));
    const OdGePoint2d* triangle = triangles.data() + 3 * piece.triangle;
    for (std::size_t k = 0; k < piece.corners.size(); ++k) {
      const OdGePoint2d& p = piece.corners[k];
      faces.push_back(OdInt32(vertices.size()));
      vertices.push_back(toWorld * OdGePoint3d(p.x, p.y, elevation));
      if (!edgesShown) continue;
      const OdGePoint2d& q = piece.corners[(k + 1) % piece.corners.size()];
      const OdUInt8* edges = triangleEdges.data() + 3 * piece.triangle;
      visibility.push_back(onVisibleEdge(triangle, edges, p, q) ? 1 : 0);
    }
    colors.push_back(piece.color);
  }
  OdGiEdgeData edgeData;
  edgeData.setVisibility(visibility.data());
  OdGiFaceData faceData;
  faceData.setTrueColors(colors.data());
  worldDraw->entityTraits().assignFillType(kOdGiFillAlways);
  geometry.drawShell(OdInt32(vertices.size()), vertices.data(), OdInt32(faces.size()), faces.data(),
                     edgesShown ? &edgeData : nullptr, &faceData);
  return true;
}

void drawBoundary(OdGiGeometry& geometry, const OdDbHatchFlattened& boundary,
                  const OdGeMatrix3d& toWorld, double elevation) {
  WorldDashes lines(geometry, toWorld, elevation);
  for (const OdGeHatchSegment& s : boundary.segments) lines.addDash(s.start, s.end);
}

// For extents the loops alone are drawn, one polygon each, never the fill or the strokes: the
// fill lies within them, and building it costs what the boundary cannot (nested loops cut a
// fill into pieces that grow with the square of their number).
void drawLoopsForExtents(OdGiGeometry& geometry, const OdDbHatchFlattened& boundary,
                         const OdGeMatrix3d& toWorld, double elevation) {
  std::vector<OdGePoint3d> points;
  const std::size_t count = boundary.segments.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OdGeHatchSegment& s = boundary.segments[i];
    if (points.empty()) points.push_back(toWorld * OdGePoint3d(s.start.x, s.start.y, elevation));
    points.push_back(toWorld * OdGePoint3d(s.end.x, s.end.y, elevation));
    if (i + 1 == count || boundary.loops[i + 1] != boundary.loops[i]) {
      geometry.drawPolygon(OdInt32(points.size()), points.data());
      points.clear();
    }
  }
}

// The hatch drawn by either pass, with `lines` as its pattern.
void drawHatchBody(const OdDbHatch* hatch, const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
                   const OdHatchPattern& lines) {
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  const OdDbHatchFlattened boundary = odDbFlattenHatchLoops(impl->m_loops);
  if (boundary.segments.empty()) return;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(impl->m_normal);
  if (worldDraw->regenerationKind() == kOdGiForExtents) {
    drawLoopsForExtents(geometry, boundary, toWorld, impl->m_elevation);
    return;
  }
  // The pattern brings its own dashes: its lines are drawn unbroken whatever the entity's
  // linetype (or the reference's, for ByBlock), unless the host's HPLINETYPE lets it apply.
  const OdGiContext* context = worldDraw->drawContext();
  if (OdDbDatabase* db = context ? OdDbDatabase::cast(context->database()).get() : nullptr)
    if (db->appServices() && db->appServices()->getHPLINETYPE() == 0)
      worldDraw->entityTraits().assignLineType(db->idOfContinuousLinetype().stub());
  const OdGeHatchTolerance tolerance = odDbHatchFillTolerance(boundary);

  // A fill past the memory budget shows as its outline, and is counted.
  const auto outlineOverBudget = [&] {
    odGiReportFillOverMemoryBudget(worldDraw->drawContext(), *hatch);
    worldDraw->entityTraits().assignSelectionMarker(0);
    drawBoundary(geometry, boundary, toWorld, impl->m_elevation);
  };
  const bool filled = impl->m_solidFill || impl->m_gradient ||
                      !hatch->fetchBackgroundColor().entityColor().isNone();
  if (filled && odGiFillFoundOverMemoryBudget(worldDraw->drawContext(), *hatch))
    return outlineOverBudget();
  bool overBudget = false;
  if (impl->m_solidFill || impl->m_gradient) {
    std::vector<OdGeHatchTrapezoid> pieces =
        fillPieces(boundary, impl->m_hatchStyle, tolerance, impl->m_gradient, overBudget);
    if (overBudget) return outlineOverBudget();
    if (impl->m_gradient &&
        drawGradient(worldDraw, geometry, *impl, pieces, toWorld, impl->m_elevation))
      return;
    // A gradient that cannot be shaded is filled in its first colour.
    if (impl->m_gradient && !impl->m_gradientColors.empty())
      worldDraw->entityTraits().assignTrueColor(impl->m_gradientColors.front().entityColor());
    drawFill(worldDraw, geometry, pieces, toWorld, impl->m_elevation);
    return;
  }
  // A background colour is painted under the pattern's lines.
  const OdCmEntityColor background = hatch->fetchBackgroundColor().entityColor();
  if (!background.isNone()) {
    OdGiSubEntityTraits& traits = worldDraw->entityTraits();
    const OdCmEntityColor own = traits.currentTrueColor();
    traits.assignTrueColor(background);
    std::vector<OdGeHatchTrapezoid> pieces =
        fillPieces(boundary, impl->m_hatchStyle, tolerance, false, overBudget);
    if (overBudget) {
      traits.assignTrueColor(own);
      return outlineOverBudget();
    }
    drawFill(worldDraw, geometry, pieces, toWorld, impl->m_elevation);
    traits.assignTrueColor(own);
  }
  // The strokes are drawn only once the whole pattern has been made: a family refused as too
  // dense refuses the pattern, and the families before it alone would show another pattern.
  CollectedDashes strokes;
  const OdResult result = strokePattern(hatch, lines, boundary, tolerance, strokes);
  // A pattern too fine for its area shows as its outline rather than as nothing, and is told.
  if (result != eOk) {
    if (result == eHatchTooDense) odGiReportPatternTooDense(worldDraw->drawContext(), *hatch);
    worldDraw->entityTraits().assignSelectionMarker(0);
    drawBoundary(geometry, boundary, toWorld, impl->m_elevation);
    return;
  }
  WorldDashes dashes(geometry, toWorld, impl->m_elevation);
  dashes.markers = &worldDraw->entityTraits();
  for (const OdGeHatchSegment& s : strokes.strokes) dashes.addDash(s.start, s.end);
}

}  // namespace

bool OdDbHatch::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbHatchImpl* impl = hatchImpl();
  // With the drawing's FILLMODE off no hatch is drawn, pattern or fill; its extents still
  // count.
  if (worldDraw->regenerationKind() != kOdGiForExtents)
    if (const OdGiContext* context = worldDraw->drawContext())
      if (OdDbDatabase* db = OdDbDatabase::cast(context->database()).get())
        if (!db->getFILLMODE()) return true;
  // An annotative hatch keeps its pattern per annotation scale: the viewport pass draws it.
  if (worldDraw->regenerationKind() < kOdGiForExtents && !impl->m_solidFill && !impl->m_gradient) {
    odDbTakeFiledScaleRecords(this, impl->m_scaleRecordsTaken);
    if (impl->isAnnotative(this)) return false;
  }
  drawHatchBody(this, worldDraw, worldDraw->worldGeometry(), ownPatternLines(this));
  return true;
}

void OdDbHatch::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  OdDbObjectContextData* shown = nullptr;
  double factor = 1.0;
  if (!odAnnoScaleForDraw(viewportDraw, this, shown, factor, false)) return;
  // The record's own lines when it has them, else the hatch's scaled to the record's scale.
  const auto* record = dynamic_cast<const OdDbHatchScaleContextData*>(shown);
  OdHatchPattern lines;
  if (record && !record->fetchIsDefault() && !record->m_patternLines.empty())
    lines = record->m_patternLines;
  else
    lines = odDbScaleHatchPatternLines(ownPatternLines(this), factor);
  drawHatchBody(this, viewportDraw, viewportDraw->viewportGeometry(), lines);
}

std::vector<OdGeHatchSegment> OdDbHatch::patternStrokes() const {
  assertReadEnabled();
  const OdDbHatchImpl* impl = hatchImpl();
  if (impl->m_solidFill || impl->m_gradient) return {};
  const OdDbHatchFlattened boundary = odDbFlattenHatchLoops(impl->m_loops);
  CollectedDashes dashes;
  // A refused pattern draws no stroke (see drawHatchBody), so it has none to select.
  if (boundary.segments.empty() || strokePattern(this, ownPatternLines(this), boundary,
                                                 odDbHatchFillTolerance(boundary), dashes) != eOk)
    return {};
  return std::move(dashes.strokes);
}
