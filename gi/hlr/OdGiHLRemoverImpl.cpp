/*
 * Gathers projected polylines and triangles while it is enabled, and on process() splits the
 * gathered lines into the pieces that the triangles leave in sight and, on request, the pieces
 * they hide. Incoming geometry reaches polylineOut() and triangleFaceOut() through
 * entryGeometry(); process() then builds a tree over the triangles, has resolveLine() rewrite the
 * lines one by one, and either draws the result and forgets it or keeps it for resultAt(). Budgets
 * limit the work. Passing one sets m_overflow or stops the removal part way, and the lines
 * concerned are then shown whole.
 */
#include <algorithm>
#include <cmath>
#include <deque>
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gi/hlr/OdGiHLRemover.h"
#include "gi/hlr/OdGiHlrGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using namespace OdGiHlr;

// Used in two ways: as it stands it is a tolerance on the parameter along a segment (0 to 1), and
// multiplied by the largest coordinate it gives the distance tolerances m_xyTol and m_zTol.
constexpr double kBaseTolerance = 1e-9;
constexpr double kFlatExtent = 1e-10;

class OdGiHLRemoverImpl : public OdGiConveyorNodeImpl<OdGiHLRemoverImpl, OdGiHLRemover>,
                          public OdGiGeometrySimplifier {
 public:
  // Its points are projected: the viewer looks along -z (or +z when z is inverted, which
  // judges silhouettes alike), whatever the viewport's direction in the world. A face here is
  // never painted, only hides: a 2D fill seen in plan, which asks the hidden-line mode not to
  // fill it (it is drawn as its outline), hides like the same fill seen tilted.
  OdGiHLRemoverImpl() {
    setRenderMode(2);
    setOptions(options() | kFixedViewDirection | kIgnoreFillInversion);
  }

  void assignDeviation(const OdGiDeviation* deviation) override {
    OdGiGeometrySimplifier::setDeviationSource(deviation);
  }
  void assignFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    // The simplifier needs the context too: polylineOut() and drawLines() read it from that base.
    OdGiGeometrySimplifier::attachConveyorContext(context);
    // Faces are filled (they hide) and their edges drawn: the hidden-line rule.
    setRenderMode(2);
  }
  void setEnabled(bool on) override {
    m_enabled = on;
    // entryGeometry() answers by m_enabled, so the entry has to be refreshed after the flag has
    // changed.
    refreshEntry();
  }
  bool isEnabled() const override { return m_enabled; }
  void setZInverted(bool on) override { m_zInverted = on; }
  bool isZInverted() const override { return m_zInverted; }
  void setCollectHidden(bool on) override { m_collectHidden = on; }
  bool collectsHidden() const override { return m_collectHidden; }
  OdUInt32 resultCount() const override { return OdUInt32(m_lines.size()); }
  // The reference points into m_lines. Lines added later leave it valid, since a deque does not
  // move its elements when it grows at the end, but clearResults() ends it.
  const OdGiHlrLine& resultAt(OdUInt32 index) const override {
    if (index >= m_lines.size()) throw OdError(eInvalidIndex);
    return m_lines[index];
  }
  // m_fellBack is left alone, so fellBack() can still be asked after process() has drawn the lines
  // and cleared them. The next process() resets it.
  void clearResults() override {
    m_lines.clear();
    m_triangles.clear();
    m_linePoints = 0;
    m_overflow = false;
  }
  // Takes effect from the next polyline, triangle or resolved line. An overflow that has already
  // happened stays until clearResults().
  void setLimits(const Limits& limits) override { m_limits = limits; }
  bool fellBack() const override { return m_fellBack; }
  void process() override;

  // ---- collected geometry ----
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;
  // Construction lines and rays have no end to hide: they are dropped.
  void drawXline2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawXline(const OdGePoint3d&, const OdGeVector3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGeVector3d&) override {}

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    // Enabled, the geometry ends in this object's own collecting callbacks; disabled, it goes
    // straight on and nothing is gathered.
    if (m_enabled) return static_cast<OdGiGeometrySimplifier&>(*this);
    return destination();
  }

 private:
  // The shared empty geometry as destination means there is nothing to draw into; process() then
  // keeps its results for the caller.
  bool drawsIntoDestination() const { return &destination() != &OdGiEmptyGeometry::kind(); }
  void resolveLine(OdGiHlrLine& line, std::uint64_t& tests, bool removal);
  void drawLines();

  bool m_enabled = false;
  bool m_zInverted = false;
  bool m_collectHidden = false;
  // Once set, later polylines bypass the collection and later triangles are dropped, until
  // clearResults().
  bool m_overflow = false;
  bool m_fellBack = false;
  Limits m_limits;
  std::deque<OdGiHlrLine> m_lines;
  std::vector<Triangle> m_triangles;
  // The cost of the gathered lines as polylineOut() counts it, not the plain number of points.
  OdUInt64 m_linePoints = 0;
  TriangleTree m_tree;
  double m_xyTol = kBaseTolerance, m_zTol = kBaseTolerance;
  // Scratch lists of resolveLine(), members so that their storage is reused from one segment to
  // the next.
  std::vector<std::uint32_t> m_found;
  Intervals m_hidden, m_onEdge;
  std::vector<OdGePoint3d> m_visiblePairs, m_hiddenPairs;
};

void OdGiHLRemoverImpl::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  if (count <= 0 || !points) return;
  // Each line record costs about as much as eight points of its own.
  const OdUInt64 cost = OdUInt64(count) + 8;
  if (m_overflow || m_linePoints + cost > m_limits.linePoints) {
    // Beyond the budget lines go to the picture as they come, without removal.
    m_overflow = true;
    destination().drawPolyline(count, points, nullptr, nullptr, -1);
    return;
  }
  OdGiHlrLine line;
  // Colour and weight are taken now because the context will have moved on to other entities by
  // the time process() runs.
  if (OdGiConveyorContext* context = OdGiGeometrySimplifier::conveyorContext()) {
    const OdGiSubEntityTraitsData& traits = context->effectiveTraits();
    line.color = traits.color;
    line.lineWeight = traits.lineWeight;
  }
  line.marker = outputMarker();
  line.points.assign(points, points + count);
  m_linePoints += cost;
  m_lines.push_back(std::move(line));
}

void OdGiHLRemoverImpl::triangleFaceOut(const OdInt32* indices, const OdGeVector3d*) {
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  if (m_overflow || m_triangles.size() >= m_limits.triangles) {
    // One face too many gives up removal for all gathered lines, since an incomplete set of faces
    // would hide some parts and wrongly show others.
    m_overflow = true;
    return;
  }
  Triangle t(m_vertices[indices[0]], m_vertices[indices[1]], m_vertices[indices[2]]);
  // A NaN would spoil the boxes and break the ordering that the tree's median split relies on.
  for (const OdGePoint3d& p : t.v)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  // A triangle flat in x or in y covers nothing.
  if (t.hi[0] - t.lo[0] <= kFlatExtent || t.hi[1] - t.lo[1] <= kFlatExtent) return;
  m_triangles.push_back(t);
}

void OdGiHLRemoverImpl::process() {
  m_fellBack = false;
  // Lines gathered before the node was disabled are still processed.
  if (!m_enabled && m_lines.empty()) return;
  // The tree keeps a pointer to m_triangles and indices into it, so the list must not change until
  // the tree is detached below.
  m_tree.build(&m_triangles);
  Box box;
  if (m_tree.extents(box)) {
    // With x from -2000 to 500 and y within 1000 the tolerance is 1e-9 * 2000 = 2e-6.
    m_xyTol = kBaseTolerance * std::max({std::fabs(box.lo[0]), std::fabs(box.lo[1]),
                                         std::fabs(box.hi[0]), std::fabs(box.hi[1])});
    // Never below the base tolerance: faces that all lie at depth 0 (a plan view of the plane
    // z = 0) would otherwise hide the edges lying on them, whose depth equals theirs.
    m_zTol = kBaseTolerance * std::max({std::fabs(box.lo[2]), std::fabs(box.hi[2]), 1.0});
  } else {
    m_xyTol = m_zTol = kBaseTolerance;
  }
  bool removal = !m_overflow;
  std::uint64_t tests = 0;
  for (OdGiHlrLine& line : m_lines) {
    // The budget is checked between lines, so one line may run past it. Lines resolved earlier
    // keep their removal; from here on they stay whole.
    if (removal && tests > m_limits.tests) removal = false;
    resolveLine(line, tests, removal);
  }
  m_fellBack = !removal;
  if (drawsIntoDestination()) {
    drawLines();
    clearResults();
  }
  // Detached first, so that the tree does not refer to triangles that are gone.
  m_tree.build(nullptr);
  m_triangles.clear();
  m_triangles.shrink_to_fit();
}

void OdGiHLRemoverImpl::resolveLine(OdGiHlrLine& line, std::uint64_t& tests, bool removal) {
  // The source points are taken out because line.points is reused for the hidden pairs. A line can
  // therefore be resolved once only.
  const OdGePoint3dArray points = line.points;
  line.visible.clear();
  line.points.clear();
  if (points.size() < 2) return;
  const double eps = kBaseTolerance;
  m_visiblePairs.clear();
  m_hiddenPairs.clear();
  for (unsigned i = 0; i + 1 < points.size(); ++i) {
    const OdGePoint3d& s = points[i];
    const OdGePoint3d& e = points[i + 1];
    if (!removal) {
      // Results are lists of point pairs, two per piece; a whole segment is one pair.
      m_visiblePairs.push_back(s);
      m_visiblePairs.push_back(e);
      continue;
    }
    Box segment{{std::min(s.x, e.x), std::min(s.y, e.y), std::min(s.z, e.z)},
                {std::max(s.x, e.x), std::max(s.y, e.y), std::max(s.z, e.z)}};
    m_found.clear();
    m_tree.query(segment, 1e-10, m_zInverted, m_found, tests);
    if (m_found.empty()) {
      m_visiblePairs.push_back(s);
      m_visiblePairs.push_back(e);
      continue;
    }
    // Nearer triangles first: a wholly hidden segment is settled sooner.
    std::sort(m_found.begin(), m_found.end(), [&](std::uint32_t a, std::uint32_t b) {
      // The viewer looks along -z, so the larger z is nearer; with z inverted it is the smaller
      // one.
      return m_zInverted ? m_triangles[a].lo[2] < m_triangles[b].lo[2]
                         : m_triangles[a].hi[2] > m_triangles[b].hi[2];
    });
    tests += m_found.size();
    if (std::fabs(e.x - s.x) <= m_xyTol && std::fabs(e.y - s.y) <= m_xyTol) {
      // Too short to have a direction: hidden when a nearer face covers its nearer end.
      const OdGePoint3d& nearer = (m_zInverted ? s.z <= e.z : s.z >= e.z) ? s : e;
      const bool hidden = std::any_of(m_found.begin(), m_found.end(), [&](std::uint32_t k) {
        return pointHiddenBy(nearer, m_triangles[k], eps, m_zTol, m_zInverted);
      });
      if (!hidden) {
        // The same point twice keeps the list made of pairs.
        m_visiblePairs.push_back(s);
        m_visiblePairs.push_back(s);
      }
      continue;
    }
    m_hidden.clear();
    m_onEdge.clear();
    // `open` means some of the segment may still be visible, `tracking` that its hidden parts are
    // still wanted. Tracking goes on after the segment is fully hidden, because a later triangle
    // may show that it lies behind an edge.
    bool open = true, tracking = m_collectHidden;
    for (std::uint32_t k : m_found) {
      const SegmentTest r = segmentVersusTriangle(s, e, m_triangles[k], eps, m_zTol, m_zInverted);
      if (tracking) {
        // Seen from the viewer the segment coincides with an edge of a nearer triangle, so it goes
        // into neither list.
        if (r.cover == Cover::kWhole && r.onEdge) {
          open = tracking = false;
        } else if (r.cover == Cover::kWhole) {
          // With the whole segment recorded as hidden, later partial covers have nothing to add to
          // m_hidden.
          m_hidden.clear();
          m_hidden.merge(0.0, 1.0, eps);
        } else if (r.cover == Cover::kPart && r.onEdge) {
          // Parts behind an edge are noted apart and taken out of the hidden pieces at the end.
          m_onEdge.merge(r.tIn, r.tOut, eps);
          if (m_onEdge.coversUnit(eps)) open = tracking = false;
        }
      }
      if (open) {
        if (r.cover == Cover::kWhole) {
          open = false;
        } else if (r.cover == Cover::kPart) {
          m_hidden.merge(r.tIn, r.tOut, eps);
          if (m_hidden.coversUnit(eps)) open = false;
        }
      }
      if (!open && !tracking) break;
    }
    if (open) appendUncovered(s, e, m_hidden, eps, m_visiblePairs);
    if (tracking && !m_hidden.empty()) {
      // appendUncovered() wants the parts to leave out, so the visible gaps and the parts behind
      // edges are joined. Hidden [0.2, 0.8] with [0.2, 0.5] behind an edge gives [0, 0.5] and
      // [0.8, 1] to leave out, and the piece 0.5 to 0.8 is kept as hidden.
      Intervals shown = m_hidden.complementInUnit(eps);
      for (const Intervals::Span& span : m_onEdge.spans()) shown.merge(span.a, span.b, eps);
      appendUncovered(s, e, shown, eps, m_hiddenPairs);
    }
  }
  line.visible.assign(m_visiblePairs.begin(), m_visiblePairs.end());
  if (m_collectHidden) line.points.assign(m_hiddenPairs.begin(), m_hiddenPairs.end());
}

void OdGiHLRemoverImpl::drawLines() {
  OdGiConveyorContext* context = OdGiGeometrySimplifier::conveyorContext();
  OdGiSubEntityTraits* traits = context ? &context->subEntityTraits() : nullptr;
  if (traits) traits->assignFillType(kOdGiFillNever);
  // Makes the first drawn line send its traits even when they equal the initial values of `color`
  // and `weight`.
  bool first = true;
  OdCmEntityColor color;
  OdInt32 weight = 0;
  for (const OdGiHlrLine& line : m_lines) {
    if (line.visible.isEmpty()) continue;
    if (traits && (first || line.color != color || line.lineWeight != weight)) {
      traits->assignLineWeight(line.lineWeight);
      traits->assignTrueColor(line.color);
      context->onTraitsModified();
      color = line.color;
      weight = line.lineWeight;
      first = false;
    }
    // Drawn pair by pair, since a hidden gap may lie between one pair and the next.
    for (unsigned i = 0; i + 1 < line.visible.size(); i += 2)
      destination().drawPolyline(2, line.visible.getPtr() + i, nullptr, nullptr, -1);
  }
}

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiHLRemover, OdGiConveyorNode, OdGiHLRemoverImpl)
