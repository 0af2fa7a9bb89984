/*
 * Tests the geometry of drawables in x and y against a selection area and tells a reactor which
 * ones meet it. setSelectionArea fixes the area and mode; the simplifier then delivers polylines
 * and triangles, which end in testPolyline, while infinite lines go to testInfinite. In the
 * crossing and fence modes a hit is reported at once; in the inside modes a hit means that
 * geometry leaves the area, and endDrawable reports the drawables that stayed inside. In depth
 * order hits are gathered as records over a tree of copied paths and reported at the end of the
 * selection. Between calls the findings live in the selection flags of the drawable descriptions.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/selection/OdGiSelectProc.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The z part of the cross product: zero for parallel vectors, positive when the second turns left
// of the first, as in cross(1, 0, 0, 1) = 1.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// 2 on the boundary, 1 inside, 0 outside.
int pointInPolygon(const OdGePoint2dArray& area, double x, double y) {
  // For an empty area `n - 1` wraps, but the loop is not entered and the answer is 0.
  const unsigned n = area.size();
  bool inside = false;
  for (unsigned i = 0, j = n - 1; i < n; j = i++) {
    const OdGePoint2d &a = area[i], &b = area[j];
    const double c = cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y);
    // `c` is the distance from the edge's line times the edge's length, hence the tolerance scaled
    // by that length. The box test then limits the line to the edge itself.
    if (std::fabs(c) <= OdGeDefaultTol * std::max(1.0, std::hypot(b.x - a.x, b.y - a.y)) &&
        x >= std::min(a.x, b.x) - OdGeDefaultTol && x <= std::max(a.x, b.x) + OdGeDefaultTol &&
        y >= std::min(a.y, b.y) - OdGeDefaultTol && y <= std::max(a.y, b.y) + OdGeDefaultTol)
      return 2;
    // Counts the edges crossed by a ray towards larger x. In the square from (0,0) to (4,4) the
    // point (2,2) has one edge to its right, at x = 4, so it is inside. Comparing with > at both
    // ends counts a shared corner once and leaves out level edges, which would divide by zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? 1 : 0;
}

// Whether segments p0-p1 and q0-q1 meet (touching and overlapping included); `t` is where along
// p0-p1 (0 for overlapping parallels).
bool segmentsMeet(const OdGePoint2d& p0, const OdGePoint2d& p1, const OdGePoint2d& q0,
                  const OdGePoint2d& q1, double& at) {
  at = 0.0;
  const double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
  const double den = cross(dx, dy, ex, ey);
  const double wx = q0.x - p0.x, wy = q0.y - p0.y;
  // `den` is the product of both lengths and the sine of their angle, so measuring it against that
  // product makes the parallel test independent of the drawing's size.
  const double scale = std::max({std::hypot(dx, dy) * std::hypot(ex, ey), 1e-300});
  if (std::fabs(den) > OdGeDefaultTol * scale) {
    // Solves p0 + t·d = q0 + u·e. For (0,0)-(4,0) and (1,-1)-(1,1), den is 8, t is 2/8 = 0.25 and
    // u is 4/8 = 0.5: they meet at (1,0), a quarter of the way along the first. Both must lie
    // within 0 to 1, and `at` is clamped so that a depth taken there stays on the segment.
    const double t = cross(wx, wy, ex, ey) / den, u = cross(wx, wy, dx, dy) / den;
    at = std::clamp(t, 0.0, 1.0);
    return t >= -OdGeDefaultTol && t <= 1 + OdGeDefaultTol && u >= -OdGeDefaultTol && u <= 1 + OdGeDefaultTol;
  }
  // Parallel: meeting only when collinear and one holds an end point of the other.
  if (std::fabs(cross(dx, dy, wx, wy)) > OdGeDefaultTol * std::max(std::hypot(dx, dy), 1.0)) return false;
  const auto within = [](const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& p) {
    return p.x >= std::min(a.x, b.x) - OdGeDefaultTol && p.x <= std::max(a.x, b.x) + OdGeDefaultTol &&
           p.y >= std::min(a.y, b.y) - OdGeDefaultTol && p.y <= std::max(a.y, b.y) + OdGeDefaultTol;
  };
  // Both directions are asked, since one segment may lie wholly within the other and then holds
  // none of the other's ends.
  return within(p0, p1, q0) || within(p0, p1, q1) || within(q0, q1, p0) || within(q0, q1, p1);
}

class OdGiSelectProcImpl : public OdGiConveyorNodeImpl<OdGiSelectProcImpl, OdGiSelectProc>,
                           public OdGiGeometrySimplifier {
 public:
  bool setSelectionArea(const OdGePoint2d* points, OdUInt32 count, int mode,
                        OdGiSelectionReactor* reactor) override;
  // A rectangle given by two points comes back as its four corners, and a depth request comes back
  // as asked for, although m_mode says kCrossing.
  void selectionArea(OdGePoint2dArray& points, int& mode) const override {
    points = m_area;
    mode = m_requested == kDepthCrossing ? kDepthCrossing : m_mode;
  }
  void endDrawable(OdInt32 how) override;
  void assignDeviation(const OdGiDeviation* deviation) override {
    OdGiGeometrySimplifier::setDeviationSource(deviation);
  }
  void assignFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    // Both bases keep a context of their own and both need it: innermost() and viewport() read the
    // one of the node base. The render mode is set again after attaching.
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    OdGiGeometrySimplifier::attachConveyorContext(context);
    applyRenderMode();
  }
  void setViewRenderMode(int mode) override {
    m_viewRenderMode = mode;
    applyRenderMode();
  }

  // ---- tested geometry ----
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override { drawXline(a, b - a); }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override { drawRay(a, b - a); }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    testInfinite(p, d, false);
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override { testInfinite(p, d, true); }
  void drawShell(OdInt32 n, const OdGePoint3d* points, OdInt32 size, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    // A shell whose points all lie in the rectangle is settled without being broken into
    // triangles.
    if (pointsInsideRectangle(n, points)) return;
    OdGiGeometrySimplifier::drawShell(n, points, size, faces, e, f, v);
  }

 private:
  bool insideMode() const { return m_mode == kInside || m_mode == kInsidePolygon; }
  // The flags written through this pointer are how results reach the owner and the enclosing
  // drawables, which is why the const of the context's description is cast away.
  OdGiDrawableDesc* innermost() const {
    OdGiConveyorContext* context = OdGiConveyorNodeImpl::conveyorContext();
    return context ? const_cast<OdGiDrawableDesc*>(context->currentDrawableDesc()) : nullptr;
  }
  const OdGiViewport* viewport() const {
    OdGiConveyorContext* context = OdGiConveyorNodeImpl::conveyorContext();
    return context ? &context->giViewport() : nullptr;
  }
  void markTested() {
    if (OdGiDrawableDesc* d = innermost()) d->nSelectionFlags |= kFlagTested | kFlagTestedHere;
  }
  // A view mode of 1 meets neither condition and leaves the simplifier's mode as it was.
  void applyRenderMode() {
    if (m_viewRenderMode == 0) setRenderMode(1);
    if (m_viewRenderMode >= 2) setRenderMode(3);
  }
  OdUInt32 askReactor(OdGiDrawableDesc& d);
  void reportHit();
  bool testPolyline(OdInt32 count, const OdGePoint3d* points);
  void testInfinite(const OdGePoint3d& base, const OdGeVector3d& direction, bool ray);
  bool pointsInsideRectangle(OdInt32 count, const OdGePoint3d* points);
  // A fence is open and has one edge fewer than points: four points give three edges, while as a
  // polygon they give four, the last one leading back to the first.
  unsigned edgeCount() const {
    const unsigned n = m_area.size();
    return n < 2 ? 0 : (m_mode == kFence ? n - 1 : n);
  }

  // ---- depth order: hits collected with their depth, reported nearest first at the end ----
  struct PathElement {
    // A copy of the identifying fields and flags, made at the first hit, so that the report at the
    // end does not depend on the live descriptions.
    OdGiDrawableDesc desc;
    PathElement* parent = nullptr;
    // Held by pointer so that an element keeps its address when siblings are added: records, child
    // elements and the copied descriptions' pParent all point to it.
    std::vector<std::unique_ptr<PathElement>> children;
  };
  // One unbroken run of hits on the same path and marker. By the code that fills it, `nearest` is
  // the smallest z sampled and `farthest` the largest z sampled under the centre of the area; each
  // counts once its flag bit is set.
  struct DepthRecord {
    PathElement* element = nullptr;
    OdInt32 marker = 0;
    double nearest = 1.7976931348623157e308, farthest = 1.7976931348623157e308;
    OdUInt32 flags = 0;  // 0x1 nearest set, 0x2 farthest set, 0x4 sampled on a face
    int sequence = 0;
  };
  void recordDepth(const OdGePoint3d& point, bool range);
  void reportDepthOrdered();
  // The records point into the tree, so the two are emptied together.
  void clearDepth() {
    m_root.children.clear();
    m_records.clear();
    m_current = DepthRecord();
  }
  bool matchesCurrent(const OdGiDrawableDesc* d, OdInt32 marker) const;
  PathElement m_root;
  std::vector<DepthRecord> m_records;
  DepthRecord m_current;
  bool m_depthSorted = false;
  bool m_faceTest = false;

  OdGePoint2dArray m_area;
  int m_mode = kCrossing, m_requested = kCrossing;
  OdGiSelectionReactor* m_reactor = nullptr;
  double m_lo[2] = {1e20, 1e20}, m_hi[2] = {-1e20, -1e20};
  bool m_rectangle = false;
  bool m_pathForm = true;
  int m_viewRenderMode = 0;
};

bool OdGiSelectProcImpl::setSelectionArea(const OdGePoint2d* points, OdUInt32 count, int mode,
                                          OdGiSelectionReactor* reactor) {
  m_requested = mode;
  m_mode = mode == kDepthCrossing ? kCrossing : mode;
  m_reactor = reactor;
  m_rectangle = false;
  m_depthSorted = false;
  // The view's render mode is read at this moment, so setViewRenderMode must come before
  // setSelectionArea. With mode 0 a depth request runs as plain crossing with immediate reports.
  if (mode == kDepthCrossing && m_viewRenderMode != 0) {
    m_depthSorted = true;
    clearDepth();
  }
  m_area.clear();
  // Two points are opposite corners in the modes kInside and kCrossing: (0,0) and (4,2) become
  // (0,0), (0,2), (4,2), (4,0). The polygon modes and the fence take their points as given.
  if (count == 2 && points && m_mode < kFence) {
    m_area = {points[0], OdGePoint2d(points[0].x, points[1].y), points[1],
              OdGePoint2d(points[1].x, points[0].y)};
    m_rectangle = true;
  } else if (points) {
    m_area.assign(points, points + count);
  }
  // The bounds start inverted, so an area without points rejects every segment in testPolyline.
  m_lo[0] = m_lo[1] = 1e20;
  m_hi[0] = m_hi[1] = -1e20;
  for (const OdGePoint2d& p : m_area) {
    m_lo[0] = std::min(m_lo[0], p.x), m_lo[1] = std::min(m_lo[1], p.y);
    m_hi[0] = std::max(m_hi[0], p.x), m_hi[1] = std::max(m_hi[1], p.y);
  }
  // The probe: a reactor that cannot take the path form says so for an empty description.
  m_pathForm = true;
  // The reactor is called here before anything is drawn and must accept a description without ids
  // or parent. An exception from it counts as the path form.
  if (m_reactor) {
    try {
      OdGiDrawableDesc empty;
      empty.nSelectionMarker = 0;
      m_pathForm = m_reactor->selected(empty, viewport()) != OdGiSelectionReactor::kNoPathForm;
    } catch (...) {
      m_pathForm = true;
    }
  }
  return m_pathForm;
}

// Returns the reactor's answer bits. A reactor without the path form is asked again with the plain
// description and 0 is returned, so it sets neither done nor stop through this method.
OdUInt32 OdGiSelectProcImpl::askReactor(OdGiDrawableDesc& d) {
  if (!m_reactor) return 0;
  const OdUInt32 answer = m_reactor->selected(d, viewport());
  if (answer & OdGiSelectionReactor::kNoPathForm) {
    m_reactor->selectedDescription(d);
    return 0;
  }
  return answer;
}

// Acts on the innermost drawable. In depth order nothing is done here, because recordDepth keeps
// the hit for the final report.
void OdGiSelectProcImpl::reportHit() {
  OdGiDrawableDesc* d = innermost();
  if (!d || m_depthSorted) return;
  if (insideMode()) {
    // In the inside modes nothing is reported yet: one flag bars this drawable's own inside
    // report, the other is carried by endDrawable to the enclosing ones.
    d->nSelectionFlags |= kFlagOutsideUp | kFlagOutside;
    if (!m_pathForm && !(d->nDrawableFlags & 0x6)) d->nSelectionFlags |= kFlagDone;
    return;
  }
  const OdUInt32 answer = askReactor(*d);
  if (answer & OdGiSelectionReactor::kDone) d->nSelectionFlags |= kFlagDone;
  if (answer & OdGiSelectionReactor::kStop) d->nSelectionFlags |= kFlagStop;
}

// Returns whether the polyline hit, which in the inside modes means that it left the area. Edges
// are tested first; the position of the points matters once no edge is crossed, or in depth order
// as further samples.
bool OdGiSelectProcImpl::testPolyline(OdInt32 count, const OdGePoint3d* points) {
  markTested();
  const unsigned edges = edgeCount();
  const unsigned n = m_area.size();
  bool hit = false;
  for (OdInt32 i = 0; i + 1 < count; ++i) {
    const OdGePoint3d &a = points[i], &b = points[i + 1];
    // A segment whose box misses the area's bounds cannot meet any edge, which spares the loop
    // over the edges.
    if (std::max(a.x, b.x) < m_lo[0] - OdGeDefaultTol || std::min(a.x, b.x) > m_hi[0] + OdGeDefaultTol ||
        std::max(a.y, b.y) < m_lo[1] - OdGeDefaultTol || std::min(a.y, b.y) > m_hi[1] + OdGeDefaultTol)
      continue;
    for (unsigned k = 0; k < edges; ++k) {
      double at = 0.0;
      if (!segmentsMeet(OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y), m_area[k],
                        m_area[(k + 1) % n], at))
        continue;
      reportHit();
      // One crossing settles a drawable, except in depth order, where every crossing is sampled
      // because the record's depth depends on all of them.
      if (!m_depthSorted) return true;
      hit = true;
      recordDepth(a + (b - a) * at, false);
    }
  }
  // A fence has no inside, and fewer than three points enclose nothing.
  if (m_mode == kFence || count <= 0 || n < 3) return hit;
  if (m_depthSorted) {
    for (OdInt32 i = 0; i < count; ++i)
      if (pointInPolygon(m_area, points[i].x, points[i].y)) {
        recordDepth(points[i], false);
        hit = true;
      }
    return hit;
  }
  // No edge was crossed, so the whole polyline lies on one side and its first point speaks for
  // all. For a square from 0 to 4 and a line (1,1)-(2,2), crossing mode reports a hit, while an
  // inside mode returns false and the drawable stays a candidate.
  const bool in = pointInPolygon(m_area, points[0].x, points[0].y) != 0;
  if (in == !insideMode()) {
    reportHit();
    return true;
  }
  return false;
}

void OdGiSelectProcImpl::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  if (count > 0 && points) testPolyline(count, points);
}

void OdGiSelectProcImpl::triangleFaceOut(const OdInt32* indices, const OdGeVector3d*) {
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  // The first corner is repeated to close the outline, giving testPolyline three segments.
  const OdGePoint3d outline[4] = {m_vertices[indices[0]], m_vertices[indices[1]],
                                  m_vertices[indices[2]], m_vertices[indices[0]]};
  // While the flag is set, recordDepth marks its samples as taken on a face. The destructor clears
  // it on every way out, including an exception from the reactor.
  struct FaceScope {
    bool& flag;
    ~FaceScope() { flag = false; }
  } scope{m_faceTest = true};
  // In the inside modes the outline decides alone. In depth order the test goes on after a hit, to
  // sample the face's interior as well.
  if ((testPolyline(4, outline) && !m_depthSorted) || insideMode()) return;
  // An area point inside the filled face hits it even when the outline meets nothing.
  OdGePoint2dArray triangle = {OdGePoint2d(outline[0].x, outline[0].y),
                               OdGePoint2d(outline[1].x, outline[1].y),
                               OdGePoint2d(outline[2].x, outline[2].y)};
  const OdGeVector3d normal = (outline[1] - outline[0]).crossProduct(outline[2] - outline[0]);
  // Solves the face's plane for z at a point. For corners (0,0,0), (4,0,4), (0,4,0) the normal is
  // (-16,0,16), and at (2,1) the depth is 0 - (-32)/16 = 2. A face seen edge-on has no single
  // depth there and gets -1e20, behind everything in an order where larger z comes first.
  const auto planeDepth = [&](const OdGePoint2d& p) {
    if (std::fabs(normal.z) <= 1e-300 || normal.isZeroLength()) return -1e20;
    return outline[0].z -
           (normal.x * (p.x - outline[0].x) + normal.y * (p.y - outline[0].y)) / normal.z;
  };
  for (const OdGePoint2d& p : m_area)
    if (pointInPolygon(triangle, p.x, p.y)) {
      reportHit();
      if (!m_depthSorted) return;
      recordDepth(OdGePoint3d(p.x, p.y, planeDepth(p)), false);
    }
  // The centre is the mean of the area's points, (2,1) for the rectangle (0,0)-(4,2). This is the
  // one sample passed with `range` set, so `farthest` exists just for faces that cover the centre.
  if (m_depthSorted && m_requested == kDepthCrossing && !m_area.isEmpty()) {
    OdGePoint2d centre(0, 0);
    for (const OdGePoint2d& p : m_area) centre += p.asVector() / double(m_area.size());
    if (pointInPolygon(triangle, centre.x, centre.y))
      recordDepth(OdGePoint3d(centre.x, centre.y, planeDepth(centre)), true);
  }
}

// ---- depth order ------------------------------------------------------------------------------

bool OdGiSelectProcImpl::matchesCurrent(const OdGiDrawableDesc* d, OdInt32 marker) const {
  // Both chains are climbed together from the leaf and must end together; otherwise a path A/B
  // would be taken for the tail of a longer path C/A/B. The marker must agree as well, so parts of
  // one drawable with different markers get records of their own.
  if (!m_current.element || m_current.marker != marker) return false;
  const PathElement* e = m_current.element;
  for (; e && d; e = e->parent, d = d->pParent)
    if (e->desc.persistId != d->persistId || e->desc.pTransientDrawable != d->pTransientDrawable)
      return false;
  return !e && !d;
}

void OdGiSelectProcImpl::recordDepth(const OdGePoint3d& point, bool range) {
  OdGiConveyorContext* context = OdGiConveyorNodeImpl::conveyorContext();
  const OdGiDrawableDesc* d = context ? context->currentDrawableDesc() : nullptr;
  const OdGiDrawableDesc* path = context ? context->currentDrawablePath() : nullptr;
  const OdInt32 marker = path ? path->selectionMarker() : 0;
  if (!matchesCurrent(d, marker)) {
    // A change of path or marker closes the running record. Coming back to an earlier path opens a
    // new record on the same tree element.
    if (m_current.element) m_records.push_back(m_current);
    m_current = DepthRecord();
    std::vector<const OdGiDrawableDesc*> chain;
    // The chain is gathered leaf first and walked backwards, so that the tree is entered at the
    // outermost drawable. Children already there are reused, which lets a done flag set on an
    // element act on all records below it.
    for (const OdGiDrawableDesc* p = d; p; p = p->pParent) chain.push_back(p);
    PathElement* at = &m_root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      PathElement* next = nullptr;
      for (const auto& child : at->children)
        if (child->desc.persistId == (*it)->persistId &&
            child->desc.pTransientDrawable == (*it)->pTransientDrawable)
          next = child.get();
      if (!next) {
        auto made = std::make_unique<PathElement>();
        made->desc.persistId = (*it)->persistId;
        made->desc.pTransientDrawable = (*it)->pTransientDrawable;
        made->desc.nDrawableFlags = (*it)->nDrawableFlags;
        made->desc.nSelectionFlags = (*it)->nSelectionFlags;
        // m_root stands for no drawable, so top elements get a null parent. Climbing then ends
        // where the live chain ends, as matchesCurrent requires.
        made->parent = at == &m_root ? nullptr : at;
        made->desc.pParent = made->parent ? &made->parent->desc : nullptr;
        next = made.get();
        at->children.push_back(std::move(made));
      }
      at = next;
    }
    if (at == &m_root) return;  // a hit outside any drawable has no path to report
    m_current.element = at;
    m_current.marker = marker;
  }
  if (m_faceTest) m_current.flags |= 0x4;
  // The first sample replaces the starting value; later ones can only lower it: depths 5 and then
  // 3 leave 3.
  m_current.nearest = (m_current.flags & 0x1) ? std::min(m_current.nearest, point.z) : point.z;
  m_current.flags |= 0x1;
  if (range) {
    m_current.farthest = (m_current.flags & 0x2) ? std::max(m_current.farthest, point.z) : point.z;
    m_current.flags |= 0x2;
  }
}

void OdGiSelectProcImpl::reportDepthOrdered() {
  if (m_current.element) m_records.push_back(m_current);
  m_current = DepthRecord();
  for (std::size_t i = 0; i < m_records.size(); ++i) m_records[i].sequence = int(i);
  // Nearest first (larger depth is nearer); within 1e-10 in the order the records began.
  std::sort(m_records.begin(), m_records.end(), [](const DepthRecord& a, const DepthRecord& b) {
    if (std::fabs(a.nearest - b.nearest) > 1e-10) return a.nearest > b.nearest;
    return a.sequence < b.sequence;
  });
  // The face under the area's centre that reaches farthest comes before the first face record.
  std::ptrdiff_t chosen = -1;
  // Looks for the record with the largest `farthest`. Such a record also carries the face mark,
  // since centre samples are taken while a face is tested, so the search below finds a face at or
  // before it.
  for (std::size_t i = 0; i < m_records.size(); ++i)
    if ((m_records[i].flags & 0x2) &&
        (chosen < 0 || m_records[i].farthest > m_records[std::size_t(chosen)].farthest))
      chosen = std::ptrdiff_t(i);
  if (chosen > 0) {
    std::ptrdiff_t face = -1;
    for (std::ptrdiff_t i = 0; i <= chosen && face < 0; ++i)
      if (m_records[std::size_t(i)].flags & 0x4) face = i;
    // Moves the chosen record forward and keeps the order of the rest: with the first face at 1
    // and the chosen record at 3, the order 0, 1, 2, 3 becomes 0, 3, 1, 2.
    if (face >= 0 && face < chosen)
      std::rotate(m_records.begin() + face, m_records.begin() + chosen,
                  m_records.begin() + chosen + 1);
  }
  // Climbs from the element to its outermost drawable, so a path answered as done also silences
  // the records nested in it.
  const auto chainHas = [](const PathElement* e, OdUInt32 flag) {
    for (; e; e = e->parent)
      if (e->desc.nSelectionFlags & flag) return true;
    return false;
  };
  for (const DepthRecord& record : m_records) {
    if (!m_reactor || chainHas(record.element, kFlagDone)) continue;
    // Records with different markers may share one element, so the marker is put in just before
    // the reactor sees the description.
    record.element->desc.nSelectionMarker = record.marker;
    const OdUInt32 answer = m_reactor->selected(record.element->desc, viewport());
    if (answer & OdGiSelectionReactor::kNoPathForm) {
      m_reactor->selectedDescription(record.element->desc);
      if (chainHas(record.element, kFlagStop)) break;
      continue;
    }
    if (answer & OdGiSelectionReactor::kDone) record.element->desc.nSelectionFlags |= kFlagDone;
    if (answer & OdGiSelectionReactor::kStop) break;
  }
  clearDepth();
}

// Tests a line, or a ray when `ray` is set, running from `base` along `direction`, without cutting
// it to a finite length first.
void OdGiSelectProcImpl::testInfinite(const OdGePoint3d& base, const OdGeVector3d& direction,
                                      bool ray) {
  markTested();
  const double dx = direction.x, dy = direction.y;
  const unsigned edges = edgeCount(), n = m_area.size();
  // A line seen end-on has no direction in x and y and is compared with no edge.
  if (std::hypot(dx, dy) > OdGeDefaultTol) {
    for (unsigned k = 0; k < edges; ++k) {
      const OdGePoint2d &q0 = m_area[k], &q1 = m_area[(k + 1) % n];
      const double ex = q1.x - q0.x, ey = q1.y - q0.y;
      const double den = cross(dx, dy, ex, ey);
      const double wx = q0.x - base.x, wy = q0.y - base.y;
      bool hit = false;
      double t = 0.0;
      if (std::fabs(den) > OdGeDefaultTol * std::hypot(dx, dy) * std::max(std::hypot(ex, ey), 1e-300)) {
        t = cross(wx, wy, ex, ey) / den;
        const double u = cross(wx, wy, dx, dy) / den;
        // `u` must lie on the edge and, for a ray, `t` must not lie behind the base. From (5,0)
        // along (1,0), an edge at x = 2 gives t = -3: a line hits it, a ray does not.
        hit = u >= -OdGeDefaultTol && u <= 1 + OdGeDefaultTol && (!ray || t >= -OdGeDefaultTol);
      } else {
        hit = std::fabs(cross(dx, dy, wx, wy)) <= OdGeDefaultTol * std::hypot(dx, dy);  // along the edge
      }
      if (!hit) continue;
      if (m_depthSorted) {
        // A crossing behind the base point is sampled at the same distance ahead of it.
        recordDepth(base + direction * std::fabs(t), false);
        continue;
      }
      reportHit();
      return;
    }
  }
  if (insideMode()) reportHit();  // an infinite line is never wholly inside
}

// Returns true when the shell needs no further test. A rectangle is convex, so faces spanned
// between points inside it lie inside too; this would not hold for any polygon, hence the check of
// m_rectangle.
bool OdGiSelectProcImpl::pointsInsideRectangle(OdInt32 count, const OdGePoint3d* points) {
  if (!m_rectangle || count <= 0 || !points) return false;
  for (OdInt32 i = 0; i < count; ++i)
    if (points[i].x < m_lo[0] - OdGeDefaultTol || points[i].x > m_hi[0] + OdGeDefaultTol ||
        points[i].y < m_lo[1] - OdGeDefaultTol || points[i].y > m_hi[1] + OdGeDefaultTol)
      return false;
  // The simplifier will not see this shell, so the drawable is marked as tested here; without the
  // mark endDrawable would not give an inside report for it.
  markTested();
  // In the inside mode nothing is reported at this point, as later geometry of the same drawable
  // may still leave the area.
  if (m_mode == kCrossing || m_mode == kCrossingPolygon) {
    reportHit();
    if (m_depthSorted)
      for (OdInt32 i = 0; i < count; ++i) recordDepth(points[i], false);
  }
  return m_mode <= kCrossingPolygon && m_mode != kFence;
}

void OdGiSelectProcImpl::endDrawable(OdInt32 how) {
  // Bit 0x2 on its own asks for nothing; together with other bits it is dropped and the rest is
  // handled.
  if (how & 0x2) {
    how &= ~0x2;
    if (how == 0) return;
  }
  // In depth order the ends of single drawables do nothing; the negative value that closes the
  // selection brings the collected report.
  if (m_depthSorted || m_current.element) {
    if (how < 0) reportDepthOrdered();
    return;
  }
  if (how < 0) return;
  OdGiDrawableDesc* d = innermost();
  if (!d) return;
  OdUInt32& flags = d->nSelectionFlags;
  if ((flags & kFlagDone) && (d->nDrawableFlags & 0x6)) return;
  bool passedUp = (flags & kFlagOutsideUp) != 0;
  const bool outside = (flags & kFlagOutside) != 0;
  // The drawable is reported whatever its geometry did, and passing the outside flag up keeps the
  // enclosing drawables from being reported as a whole for the same content.
  if (flags & kFlagReportAlways) {
    askReactor(*d);
    passedUp = true;
  }
  // Ends one part of a drawable: the part is reported if it was tested and stayed inside, then its
  // two flags are cleared so that the next part is judged afresh. kFlagOutsideUp stays, so the
  // final end still knows that some part went outside.
  if (how & 0x1) {
    if (insideMode() && !outside && (flags & kFlagTestedHere) &&
        (askReactor(*d) & OdGiSelectionReactor::kStop))
      flags |= kFlagStop;
    flags &= ~(kFlagOutside | kFlagTestedHere);
    return;
  }
  if (insideMode()) {
    bool nested = false;
    // With a persistent id the drawable counts as nested when an enclosing description has
    // drawable flag 0x4; without one, when an enclosing description has a persistent id.
    for (OdGiDrawableDesc* p = d->pParent; p && !nested; p = p->pParent)
      nested = d->persistId ? (p->nDrawableFlags & 0x4) != 0 : p->persistId != nullptr;
    // Here the drawable answers just for geometry tested under its own description. In a block
    // with one line inside and one crossing the border, the crossing line sets kFlagOutsideUp on
    // the block, which then has no tested geometry of its own to report.
    if (passedUp || nested) {
      if (!outside && (flags & kFlagTestedHere) && (askReactor(*d) & OdGiSelectionReactor::kStop))
        flags |= kFlagStop;
    } else if (flags & kFlagTested) {
      // Nothing below went outside, so tested geometry anywhere in the drawable, including that of
      // nested ones, is enough for a report.
      if (askReactor(*d) & OdGiSelectionReactor::kStop) flags |= kFlagStop;
    }
    // Enclosing drawables learn that something in them was tested; an empty drawable passes
    // nothing up and is not reported as inside.
    if (flags & kFlagTested)
      for (OdGiDrawableDesc* p = d->pParent; p; p = p->pParent) p->nSelectionFlags |= kFlagTested;
  }
  // The whole chain is marked at once, since one piece outside keeps every enclosing drawable from
  // being wholly inside.
  if (passedUp)
    for (OdGiDrawableDesc* p = d->pParent; p; p = p->pParent) p->nSelectionFlags |= kFlagOutsideUp;
}

}  // namespace

// The implementing class sits in the unnamed namespace; this line ties it to OdGiSelectProc, and
// createInstance makes its object through the class description.
ODRX_CONS_DEFINE_MEMBERS(OdGiSelectProc, OdGiConveyorNode, OdGiSelectProcImpl)

OdGiSelectProcPtr OdGiSelectProc::createInstance() {
  OdRxObjectPtr made = OdRxMembers::create(desc());
  OdGiSelectProcPtr node = OdGiSelectProc::cast(made.get());
  if (node.isNull()) throw OdError(eNotThatKindOfClass);
  return node;
}
