// The pipe surface: cross-section rows along a spine split into Bezier spans.
#include <algorithm>
#include <cmath>
#include "modeler/model/nurbs/NurbsSurface.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace ACIS {

namespace {

// Fills the interior rows of the spine's Bezier spans from the boundary rows.
class PipeSweepBuilder {
 public:
  // Keeps references to the spine and the net, so both must outlive the builder. The net must
  // already hold the sections in its boundary rows, since the sweeps start from them.
  PipeSweepBuilder(const ABc_NURBSCurve& spine, std::vector<AUXpPoint>& net, int rowSize)
      : m_spine(spine), m_net(net), m_rowSize(rowSize), m_order(spine.order()) {}

  bool fillSpans() {
    const int degree = m_order - 1;
    // Degree 1 spans have no rows between their ends, so there is nothing to fill.
    if (degree < 2) return true;
    // Neighbouring spans share a boundary row: a cubic spine with 7 poles gives spans 0 to 3 and 3
    // to 6.
    for (int start = 0; start + degree < m_spine.controlPointCount(); start += degree)
      if (!fillSpan(start, start + degree)) return false;
    return true;
  }

 private:
  OdGePoint3d pole(int index) const {
    OdGePoint3d p;
    m_spine.controlPointAt(index, p);
    return p;
  }

  // The row of boundary point `from` moved along the polygon to each interior point of the
  // span towards `to`, one mitre plane after the other.
  bool sweep(int from, int to, std::vector<std::vector<OdGePoint3d>>& rows) {
    const int step = to > from ? 1 : -1;
    std::vector<OdGePoint3d> row(static_cast<std::size_t>(m_rowSize));
    for (int j = 0; j < m_rowSize; ++j) row[std::size_t(j)] = m_net[cell(from, j)].cartesian();
    rows.clear();
    for (int m = from + step; m != to; m += step) {
      const OdGePoint3d previous = pole(m - step), here = pole(m), next = pole(m + step);
      OdGeVector3d leg = here - previous, out = next - here;
      // The calls also turn leg and out into unit vectors, which the mitre normal and the slide
      // below depend on. Coincident poles give no direction and end the sweep.
      if (leg.normalizeGetLength() < 1e-12 || out.normalizeGetLength() < 1e-12) return false;
      OdGeVector3d normal = leg + out;
      if (normal.normalizeGetLength() < 1e-12) normal = leg;
      const double along = leg.dotProduct(normal);
      if (std::fabs(along) < 1e-12) return false;
      // Slides each point parallel to the leg until it meets the plane through here. With leg
      // (1,0,0), out (0,1,0) and here (1,0,0), the point (0,-1,0) has distance 1.414 over along
      // 0.707, so it moves by 2 to (2,-1,0), which lies on x + y = 1.
      for (OdGePoint3d& p : row) p += leg * ((here - p).dotProduct(normal) / along);
      rows.push_back(row);
    }
    return true;
  }

  bool fillSpan(int first, int last) {
    std::vector<std::vector<OdGePoint3d>> forward, backward;
    if (!sweep(first, last, forward) || !sweep(last, first, backward)) return false;
    const int count = last - first + 1;
    // A quadratic span is a conic arc: its middle weight is the cosine of half its turn.
    double factor = 1.0;
    if (count == 3) {
      OdGeVector3d a = pole(first + 1) - pole(first), b = pole(last) - pole(first + 1);
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
      // the clamp stops that reaching the weights. Perpendicular legs give cos 45° = 0.7071.
      if (a.normalizeGetLength() > 0.0 && b.normalizeGetLength() > 0.0)
        factor = std::cos(std::acos(std::clamp(a.dotProduct(b), -1.0, 1.0)) / 2.0);
    }
    for (int i = 1; i < count - 1; ++i) {
      const double t = double(i) / double(count - 1);
      const auto& f = forward[std::size_t(i - 1)];
      // The backward sweep stored its rows from the far end, so its index runs against i: with 4
      // rows, i = 1 takes backward[1] and i = 2 takes backward[0].
      const auto& b = backward[std::size_t(count - 2 - i)];
      for (int j = 0; j < m_rowSize; ++j) {
        const double weight =
            (t * m_net[cell(last, j)].weight() + (1.0 - t) * m_net[cell(first, j)].weight()) *
            factor;
        // The blend leans on the nearer boundary: in a cubic span row 1 is two thirds forward
        // sweep and one third backward.
        const OdGePoint3d p = f[std::size_t(j)] + (b[std::size_t(j)] - f[std::size_t(j)]) * t;
        // Writes interior rows only, so the shared boundary row is still the section itself when
        // the next span reads it.
        m_net[cell(first + i, j)] = AUXpPoint(p, weight);
      }
    }
    return true;
  }

  // Columns run fastest, the same layout ABc_NURBSSurface expects with u along the section.
  std::size_t cell(int row, int column) const {
    return std::size_t(column) + std::size_t(row) * std::size_t(m_rowSize);
  }

  const ABc_NURBSCurve& m_spine;
  std::vector<AUXpPoint>& m_net;
  int m_rowSize;
  int m_order;
};

}  // namespace

ABc_NURBSSurface buildPipeSurface(const ABc_NURBSCurve& spine,
                                  const PipeCrossSection& crossSection) {
  // Works on the split spine throughout: its poles become the rows and its knots the v knots.
  const ABc_NURBSCurve bezier = spine.toBezierSegments();
  const int rows = bezier.controlPointCount(), degree = bezier.order() - 1;
  if (rows < 2 || degree < 1) return {};
  const std::vector<double>& spineKnots = bezier.knotValues();
  std::optional<ABc_NURBSCurve> first = crossSection(spineKnots[std::size_t(degree)]);
  if (!first || first->controlPointCount() == 0) return {};
  const int columns = first->controlPointCount();
  std::vector<AUXpPoint> net(std::size_t(columns) * std::size_t(rows));
  // Visits the span boundaries only. For cubic knots 0,0,0,0,1,1,1,2,2,2,2 the rows 0, 3 and 6
  // read knots 3, 6 and 9, which are the parameters 0, 1 and 2.
  for (int row = 0; row < rows; row += degree) {
    std::optional<ABc_NURBSCurve> section =
        row == 0 ? first : crossSection(spineKnots[std::size_t(row + degree)]);
    // A net needs equal rows, so a section with another point count ends the build. Just the count
    // is compared; the u knots come from the first section.
    if (!section || section->controlPointCount() != columns) return {};
    for (int j = 0; j < columns; ++j)
      net[std::size_t(j) + std::size_t(row) * std::size_t(columns)] =
          section->homogeneousPointAt(j);
  }
  PipeSweepBuilder builder(bezier, net, columns);
  if (!builder.fillSpans()) return {};
  bool rational = false;
  // Runs after the fill, because a turning quadratic span brings in weights below 1 even when the
  // sections have none, and before the net is moved into the surface.
  for (const AUXpPoint& p : net) rational = rational || std::fabs(p.weight() - 1.0) > 1e-12;
  const std::vector<double>& uKnots = first->knotValues();
  ABc_NURBSSurface surface(std::move(net), columns, rows, uKnots.data(), int(uKnots.size()),
                           spineKnots.data(), int(spineKnots.size()));
  // Open or closed as the cross-section and the spine are, rational when a weight is not 1.
  const int weights = rational ? OdGeNurbSurface::kRational : 0;
  surface.setFlags(
      (first->isClosed() ? OdGeNurbSurface::kClosed : OdGeNurbSurface::kOpen) | weights,
      (bezier.isClosed() ? OdGeNurbSurface::kClosed : OdGeNurbSurface::kOpen) | weights);
  return surface;
}

}  // namespace ACIS
