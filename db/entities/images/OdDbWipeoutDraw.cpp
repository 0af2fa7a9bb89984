// Drawing a wipeout: its outline filled in the picture's background colour, so that what was
// drawn before it disappears, then its frame when WIPEOUTFRAME asks for one.
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/images/OdDbWipeout.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "gi/traits/OdGiSubEntityTraits.h"

namespace {

// Larger outlines are filled as plain polygons: the test and the cutting of crossing edges are
// quadratic in the edges.
constexpr size_t kMaxTestedEdges = 2048;

double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether two edges of the closed polygon that are not neighbours cross or touch.
bool selfIntersecting(const std::vector<OdGePoint2d>& p) {
  const size_t n = p.size();
  if (n > kMaxTestedEdges) return false;
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint2d &a = p[i], &b = p[(i + 1) % n];
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j + 1 == n) continue;
      const OdGePoint2d &c = p[j], &d = p[(j + 1) % n];
      const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a),
                   d4 = cross(c, d, b);
      if (((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) &&
          ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0))
        return true;
    }
  }
  return false;
}

bool frameVisible(const OdGiWorldDraw& draw, OdDbDatabase* db) {
  if (draw.regenerationKind() == kOdGiForExtents) return true;
  const OdGiContext* context = draw.drawContext();
  if (!context || !db) return true;
  const OdInt16 frame = OdDbDatabaseImpl::getImpl(db)->m_header.wipeoutframe;
  return context->plotOutputActive() ? frame == 1 : frame != 0;
}

// The crossing outline as trapezoids of its inside (odd crossings), in pixel coordinates. Each is
// its own polygon without edges of its own, so that the picture devices fill every piece of the
// mask with the background as they fill a plain outline.
void drawCrossingMask(OdGiWorldGeometry& geometry, const std::vector<OdGePoint2d>& pixels,
                      const OdGeMatrix3d& toModel) {
  // The filler takes edges that meet only at their ends: each edge is cut where others cross it.
  const size_t n = pixels.size();
  std::vector<OdGeHatchSegment> segments;
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint2d &a = pixels[i], &b = pixels[(i + 1) % n];
    std::vector<double> cuts;
    for (size_t j = 0; j < n; ++j) {
      if (j == i || j == (i + 1) % n || (j + 1) % n == i) continue;
      const OdGePoint2d &c = pixels[j], &d = pixels[(j + 1) % n];
      const double denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
      if (denominator == 0.0) continue;
      const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denominator;
      const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / denominator;
      if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    OdGePoint2d from = a;
    for (double t : cuts) {
      const OdGePoint2d at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
      segments.push_back({from, at});
      from = at;
    }
    segments.push_back({from, b});
  }
  std::vector<std::uint32_t> flags(segments.size(), 1);
  std::vector<OdGeHatchTrapezoid> pieces;
  odHatchFillTrapezoids(segments, flags, 0, OdGeHatchTolerance{1e-11, 1e-11}, pieces);
  for (const OdGeHatchTrapezoid& t : pieces) {
    std::vector<OdGePoint3d> corners;
    for (const OdGePoint2d& p : {OdGePoint2d(t.x0, t.lower0), OdGePoint2d(t.x1, t.lower1),
                                 OdGePoint2d(t.x1, t.upper1), OdGePoint2d(t.x0, t.upper0)}) {
      const OdGePoint3d q = toModel * OdGePoint3d(p.x, p.y, 0.0);
      if (corners.empty() || !corners.back().isEqualTo(q)) corners.push_back(q);
    }
    if (corners.size() >= 3) geometry.drawPolygon(OdInt32(corners.size()), corners.data());
  }
}

}  // namespace

bool OdDbWipeout::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbWipeoutImpl* impl = wipeoutImpl();
  const std::vector<OdGePoint3d> outline = impl->outline();
  if (outline.size() < 3) return true;
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  const OdGiContext* context = worldDraw->drawContext();
  if (worldDraw->regenerationKind() != kOdGiForExtents && context) {
    const OdUInt32 background = context->screenBackground();  // 0x00BBGGRR
    traits.assignTrueColor(
        OdCmEntityColor(OdUInt8(background), OdUInt8(background >> 8), OdUInt8(background >> 16)));
    traits.assignFillType(kOdGiFillAlways);
    traits.assignSelectionFlags(1);
    std::vector<OdGePoint2d> pixels = impl->m_clipBoundary;
    if (impl->boundaryKind() == 2 && pixels.size() > 4 && pixels.front().isEqualTo(pixels.back()))
      pixels.pop_back();
    if (impl->boundaryKind() == 2 && pixels.size() > 3 && selfIntersecting(pixels))
      drawCrossingMask(geometry, pixels, impl->pixelToModel());
    else
      geometry.drawPolygon(OdInt32(outline.size() - 1), outline.data());
    traits.assignTrueColor(entityColor());
    traits.assignSelectionFlags(0);
    traits.assignFillType(kOdGiFillNever);
  }
  // An invisible frame only serves selection, which pictures do not have.
  if (frameVisible(*worldDraw, hostDatabase()))
    geometry.drawPolyline(OdInt32(outline.size()), outline.data());
  return true;
}
