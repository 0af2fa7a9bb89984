// The clipping node's stage stack: building stages from contours, planes and clip boundary
// records, routing, the classification queries and the emission of section geometry.
#include <algorithm>
#include <cmath>
#include "gi/OdGiExtendedClipBoundary.h"
#include "gi/clipengine/ClipPolygonClipper.h"
#include "gi/clipping/OdGiOrthoClipperExImpl.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace ExClip;

namespace {

// Bits of Stage::flags. The plane bits record that a bound of that kind was pushed,
// kStageMadeEmpty marks the stage that switched kClipsEverything on, and kStageOnlyStage marks a
// stage pushed onto an empty stack. popClipStage reads the last two to undo the node's own flags.
enum StageFlag : OdUInt16 {
  kStageLowerPlane = 1,
  kStageUpperPlane = 2,
  kStageMadeEmpty = 4,
  kStageOnlyStage = 8,
};

// Reported as lowerZ and upperZ when the first stage has no such plane, so that a caller comparing
// a z with them meets no limit.
constexpr double kNoLower = -1.7976931348623157e308;
constexpr double kNoUpper = 1.7976931348623157e308;

// Two axes of the plane normal to `direction`; the z axis gives the x and y axes themselves.
void frameAxes(const OdGeVector3d& direction, OdGeVector3d& x, OdGeVector3d& y) {
  // Only +z takes the shortcut. The axes and `direction` form a right-handed frame, and keeping
  // plain x and y for -z would mirror it and flip the sign of every area measured there.
  if (std::fabs(direction.z) >= 1.0 - 1e-12 && direction.z > 0) {
    x = OdGeVector3d(1, 0, 0);
    y = OdGeVector3d(0, 1, 0);
    return;
  }
  x = direction.perpVector();
  x.normalize();
  y = direction.crossProduct(x);
  y.normalize();
}

using Loop2d = std::vector<OdGePoint2d>;

// Even-odd test: a ray towards +x flips the answer at each edge it crosses. For the square (0,0)
// (4,0) (4,4) (0,4) and p = (1,1), the edge at x = 4 flips it and the edge at x = 0 does not, so p
// is inside. An empty loop gives false.
bool insideByCrossings(const OdGePoint2d& p, const Loop2d& loop) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const OdGePoint2d& a = loop[i];
    const OdGePoint2d& b = loop[j];
    // Comparing both ends with the same strict `>` counts a vertex lying exactly at p.y for one of
    // its two edges when the outline passes through it, and skips horizontal edges, so the
    // division by b.y - a.y never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// A point inside the contour: the first midpoint of a diagonal two vertices apart that lies
// inside it, else its first vertex.
OdGePoint2d interiorPoint(const Loop2d& loop) {
  for (std::size_t i = 0; i + 2 < loop.size() + 2 && i < loop.size(); ++i) {
    const OdGePoint2d& a = loop[i];
    const OdGePoint2d& b = loop[(i + 2) % loop.size()];
    const OdGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    if (insideByCrossings(mid, loop)) return mid;
  }
  // Needs a non-empty loop; the callers of contourInside pass loops of three points or more.
  return loop.front();
}

// Projects p on the segment and clamps the parameter to its ends. A segment of zero length takes t
// = 0 and yields the distance to a.
double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether contour `inner` lies inside contour `outer` (contours do not cross). Decided by the
// first vertex of `inner` off the boundary of `outer`: a point inside the contour, such as the
// midpoint of a diagonal, can lie inside a hole of it and so misjudge concentric contours.
bool contourInside(const Loop2d& inner, const Loop2d& outer) {
  double scale = 1.0;
  for (const OdGePoint2d& p : outer) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
  // The tolerance grows with the largest coordinate of `outer` but does not sink below 1e-10:
  // coordinates up to 1000 give 1e-7.
  const double tol = 1e-10 * scale;
  for (const OdGePoint2d& p : inner) {
    bool onBoundary = false;
    for (std::size_t i = 0, j = outer.size() - 1; i < outer.size() && !onBoundary; j = i++)
      onBoundary = distanceToSegment(p, outer[j], outer[i]) <= tol;
    if (!onBoundary) return insideByCrossings(p, outer);
  }
  // Reached when each vertex of `inner` lies on the boundary of `outer`, for instance when the two
  // contours coincide or one is inscribed in the other. No vertex can decide then, so a point from
  // within `inner` does.
  return insideByCrossings(interiorPoint(inner), outer);
}

// Shoelace sum, positive for a counterclockwise loop. The rectangle (0,0) (2,0) (2,3) (0,3) sums
// to 12 and gives 6; the same points in reverse order give -6.
double signedArea(const Loop2d& loop) {
  double a = 0.0;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    a += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
  return a / 2;
}

// A plane's normal carried by a transform that may scale unevenly: the normal of the carried
// plane, not the carried normal, on the side the carried normal points to.
OdGeVector3d transformedNormal(const OdGeMatrix3d& xform, const OdGeVector3d& normal) {
  // Two vectors lying in the plane are carried and crossed again. With x scaled by 2 and the
  // normal (1,1,0), the result is along (1,2,0), whereas carrying the normal itself would give
  // (2,1,0), which is not square to the carried plane. The length is arbitrary, so pushClipStage
  // normalizes it.
  const OdGeVector3d u = normal.perpVector();
  const OdGeVector3d w = normal.crossProduct(u);
  OdGeVector3d carried = (xform * u).crossProduct(xform * w);
  // A mirroring transform reverses the cross product, and the sign is set right here. Without this
  // the plane would keep the opposite half of space.
  if (carried.dotProduct(xform * normal) < 0) carried = -carried;
  return carried;
}

ClipTolerance toleranceOf(double value, OdInt32 mode) {
  ClipTolerance t;
  t.value = value;
  t.mode = mode;
  return t;
}

}  // namespace

// One entry of the stack: the shapes it added to m_space plus the data the queries hand back.
// planeDescs holds the planes after the transform and with unit normals. sizes and points describe
// just the contours that the poly accepted, so poly, sizes and points go together; a stage of
// planes alone has no poly.
struct OdGiOrthoClipperExImpl::Stage {
  std::vector<std::shared_ptr<ClipPlane>> planes;
  OdGiClipPlaneDescArray planeDescs;
  std::shared_ptr<ClipPoly> poly;
  std::vector<OdInt32> sizes;  // signed: holes negative
  std::vector<OdGePoint3d> points;
  OdGeVector3d direction{0, 0, 1};
  bool inverted = false;
  int sectionMode = 0;
  OdUInt16 flags = 0;

  // Drops the stage's references to its shapes, so popClipStage takes them out of m_space first.
  void clear() { *this = Stage(); }
  // Gives the z of the first plane of that kind. The 0.0 for a missing plane looks like a real
  // bound, so callers test the stage's plane flags beforehand.
  double planeZ(OdInt32 kind) const {
    for (const OdGiClipPlaneDesc& p : planeDescs)
      if (p.kind == kind) return p.point.z;
    return 0.0;
  }
};

OdGiOrthoClipperExPtr OdGiOrthoClipperEx::createInstance() {
  OdRxObjectPtr made = OdRxMembers::create(desc());
  OdGiOrthoClipperExPtr node = OdGiOrthoClipperEx::cast(made.get());
  // The class descriptor may yield an object of another class; the cast is then null and the
  // caller gets an exception instead of a null node.
  if (node.isNull()) throw OdError_NotThatKindOfClass();
  return node;
}

OdGiOrthoClipperExImpl::OdGiOrthoClipperExImpl() : m_probe(OdGiExtAccum::createInstance()) {
  m_probe->inputSide().attachSource(m_probeFeed);
}

OdGiOrthoClipperExImpl::~OdGiOrthoClipperExImpl() {
  // Setting kUpdating first makes the clearing below a nested change, so refreshRouting returns
  // early and the entry is not refreshed on a node being destroyed.
  m_flags |= kUpdating;
  clearClipStages(true);
}

// Both base classes and the probe keep their own context, so all three are told; one left out
// would go on working with the previous context.
void OdGiOrthoClipperExImpl::attachConveyorContext(OdGiConveyorContext* context) {
  OdGiConveyorNodeImpl::attachConveyorContext(context);
  OdGiGeometrySimplifier::attachConveyorContext(context);
  m_probe->attachConveyorContext(context);
}

void OdGiOrthoClipperExImpl::assignDeviation(const OdGiDeviation* deviation) {
  setDeviationSource(deviation);
}

void OdGiOrthoClipperExImpl::assignFixedDeviations(const OdArray<double>& deviations) {
  useFixedDeviations(deviations);
}

// The discard route is tested first because refreshRouting sets kRoutedActive along with it. With
// neither flag set, geometry goes straight to the destination and the clipper is bypassed.
OdGiConveyorGeometry& OdGiOrthoClipperExImpl::entryGeometry() {
  if (m_flags & kRoutedDiscard) return OdGiEmptyGeometry::kind();
  if (m_flags & kRoutedActive) return static_cast<OdGiGeometrySimplifier&>(*this);
  return destination();
}

// Derives the two routing flags from the stage flags and calls refreshEntry only if one of them
// changed. Any code that alters kHasStages, kDisabled, kClipsEverything or the shapes in m_space
// has to end here, or the entry goes on using the old route.
void OdGiOrthoClipperExImpl::refreshRouting() {
  if (m_flags & kUpdating) return;
  const bool discard = (m_flags & kClipsEverything) != 0;
  // A stage may discard everything without having added a shape, as when a merge leaves no
  // outline, so `discard` counts as well as the shape count. A stage with no planes and no poly
  // leaves the route inactive by itself.
  const bool active =
      (m_flags & kHasStages) && !(m_flags & kDisabled) && (discard || m_space.shapeCount() > 0);
  const bool discardOn = active && discard;
  if (active == ((m_flags & kRoutedActive) != 0) && discardOn == ((m_flags & kRoutedDiscard) != 0))
    return;
  setFlag(kRoutedActive, active);
  setFlag(kRoutedDiscard, discardOn);
  refreshEntry();
}

template <class Steps>
void OdGiOrthoClipperExImpl::asOneChange(const Steps& steps) {
  // Groups several stack changes into one routing refresh. Only the outermost call clears
  // kUpdating and refreshes, so clearClipStages inside assignClipPolygon does not switch the entry
  // to the unclipped route for a moment before the new stage arrives.
  const bool outer = (m_flags & kUpdating) == 0;
  m_flags |= kUpdating;
  try {
    steps();
  } catch (...) {
    // On failure the flag is cleared and the route recomputed from the stages that are left. If
    // kUpdating stayed set, every later refresh would be skipped.
    if (outer) {
      m_flags &= ~kUpdating;
      refreshRouting();
    }
    throw;
  }
  if (outer) {
    m_flags &= ~kUpdating;
    refreshRouting();
  }
}

void OdGiOrthoClipperExImpl::enable() {
  m_flags &= ~kDisabled;
  refreshRouting();
}

void OdGiOrthoClipperExImpl::disable() {
  // The stages stay on the stack; only the route changes, so enable() brings the same clip back.
  m_flags |= kDisabled;
  refreshRouting();
}

void OdGiOrthoClipperExImpl::setMemoryLimit(int kind, OdUInt64 bytes) {
  if (kind != 0) throw OdError(eInvalidIndex);
  // The limit is kept as a number of items, so memoryLimit can return less than was set: the
  // remainder of the division is lost. Small requests are raised to kMinBatchLimit and large ones
  // are cut to what 32 bits hold.
  m_batchLimit = OdUInt32(std::clamp<OdUInt64>(bytes / kItemBytes, kMinBatchLimit, 0xFFFFFFFFu));
}

OdUInt64 OdGiOrthoClipperExImpl::memoryLimit(int kind) const {
  if (kind != 0) throw OdError(eInvalidIndex);
  return OdUInt64(m_batchLimit) * kItemBytes;
}

namespace {

// The planes of a lower and an upper z bound through `at`.
void zPlanes(const OdGePoint3d& at, bool clipLower, double lowerZ, bool clipUpper, double upperZ,
             OdGiClipPlaneDescArray& planes) {
  // The two normals face each other, up from the lower bound and down from the upper one, so both
  // point into the slab that is kept. `kind` is what later tells pushClipStage and planeZ which
  // bound a plane is.
  if (clipLower) {
    OdGiClipPlaneDesc p;
    p.point = OdGePoint3d(at.x, at.y, lowerZ);
    p.normal = OdGeVector3d(0, 0, 1);
    p.kind = OdGiClipPlaneDesc::kLower;
    planes.push_back(p);
  }
  if (clipUpper) {
    OdGiClipPlaneDesc p;
    p.point = OdGePoint3d(at.x, at.y, upperZ);
    p.normal = OdGeVector3d(0, 0, -1);
    p.kind = OdGiClipPlaneDesc::kUpper;
    planes.push_back(p);
  }
}

}  // namespace

void OdGiOrthoClipperExImpl::assignClipBoundary(const OdGePoint2dArray& points, bool clipLower,
                                                double lowerZ, bool clipUpper, double upperZ) {
  assignClipPolygon(false, points, clipLower, lowerZ, clipUpper, upperZ);
}

void OdGiOrthoClipperExImpl::assignClipPolygon(bool inverted, const OdGePoint2dArray& points,
                                               bool clipLower, double lowerZ, bool clipUpper,
                                               double upperZ) {
  asOneChange([&] {
    clearClipStages(false);
    OdGiClipPlaneDescArray planes;
    // Any x and y would do for a horizontal plane; the first contour point keeps the plane's point
    // near the geometry, also after a transform.
    zPlanes(points.isEmpty() ? OdGePoint3d() : OdGePoint3d(points[0].x, points[0].y, 0), clipLower,
            lowerZ, clipUpper, upperZ, planes);
    const OdInt32 size = OdInt32(points.size());
    // With no points the contour count is 0, and pushClipContours then makes a stage of the z
    // planes alone.
    pushClipContours(points.isEmpty() ? 0 : 1, &size, OdUInt32(points.size()), points.getPtr(),
                     inverted, kNested, nullptr, OdUInt32(planes.size()), planes.data(), 0);
  });
}

void OdGiOrthoClipperExImpl::assignClipContours(bool merge, const OdIntArray& sizes,
                                                const OdGePoint2dArray& points, bool clipLower,
                                                double lowerZ, bool clipUpper, double upperZ) {
  asOneChange([&] {
    clearClipStages(false);
    // One negative size means that the caller marked the holes itself, so the signs are obeyed.
    // Otherwise holes are found from nesting, or, when merging, all contours are joined as outer
    // ones.
    const bool signedSizes =
        std::any_of(sizes.begin(), sizes.end(), [](OdInt32 s) { return s < 0; });
    const int kind =
        merge ? (signedSizes ? kMergeSigned : kMergeNested) : (signedSizes ? kSigned : kNested);
    OdGiClipPlaneDescArray planes;
    zPlanes(points.isEmpty() ? OdGePoint3d() : OdGePoint3d(points[0].x, points[0].y, 0), clipLower,
            lowerZ, clipUpper, upperZ, planes);
    pushClipContours(OdUInt32(sizes.size()), sizes.getPtr(), OdUInt32(points.size()),
                     points.getPtr(), false, kind, nullptr, OdUInt32(planes.size()), planes.data(),
                     0);
  });
}

void OdGiOrthoClipperExImpl::assignClipBoundaryRecord(const OdGiClipBoundary& boundary,
                                                      const OdGiAbstractClipBoundary* extended,
                                                      const OdGeMatrix3d* xform) {
  asOneChange([&] {
    clearClipStages(false);
    pushClipBoundaryRecord(boundary, extended, xform);
  });
}

void OdGiOrthoClipperExImpl::pushClipBoundaryRecord(const OdGiClipBoundary& boundary,
                                                    const OdGiAbstractClipBoundary* extended,
                                                    const OdGeMatrix3d* xform) {
  asOneChange([&] {
    const OdGePoint3d at = boundary.m_Points.isEmpty()
                               ? OdGePoint3d()
                               : OdGePoint3d(boundary.m_Points[0].x, boundary.m_Points[0].y, 0);
    OdGiClipPlaneDescArray planes;
    // The back clip is the lower bound and the front clip the upper one.
    zPlanes(at, boundary.m_bClippingBack, boundary.m_dBackClipZ, boundary.m_bClippingFront,
            boundary.m_dFrontClipZ, planes);
    const int kind = extended ? extended->type() : 0;
    // A record without an extension, or of another type, leaves `loops` null and falls through to
    // the single contour of m_Points.
    const auto* loops = kind == OdGiExtendedClipBoundary::kType
                            ? dynamic_cast<const OdGiExtendedClipBoundary*>(extended)
                            : nullptr;
    if (loops && !loops->loopCounts().isEmpty()) {
      const OdIntArray& sizes = loops->loopCounts();
      // Sizes must describe the points that are there; a damaged record clips by nothing.
      long long total = 0;
      // Summed as long long: neither the negation of the smallest OdInt32 nor a long list of sizes
      // can overflow and happen to match the point count.
      for (OdInt32 s : sizes) total += s < 0 ? -(long long)s : s;
      if (total != (long long)loops->points().size()) throw OdError(eInvalidInput);
      const bool signedSizes =
          std::any_of(sizes.begin(), sizes.end(), [](OdInt32 s) { return s < 0; });
      pushClipContours(OdUInt32(sizes.size()), sizes.getPtr(), OdUInt32(loops->points().size()),
                       loops->points().getPtr(), false, signedSizes ? kSigned : kNested, xform,
                       OdUInt32(planes.size()), planes.data(), 0);
      return;
    }
    // Every other form (an inverted clip comes cut open into one polygon) is one contour.
    const OdInt32 size = OdInt32(boundary.m_Points.size());
    pushClipContours(boundary.m_Points.isEmpty() ? 0 : 1, &size, OdUInt32(boundary.m_Points.size()),
                     boundary.m_Points.getPtr(), false, kNested, xform, OdUInt32(planes.size()),
                     planes.data(), 0);
  });
}

void OdGiOrthoClipperExImpl::pushClipContours(OdUInt32 contourCount, const OdInt32* sizes,
                                              OdUInt32 pointCount, const OdGePoint2d* points,
                                              bool inverted, int contourKind,
                                              const OdGeMatrix3d* xform, OdUInt32 planeCount,
                                              const OdGiClipPlaneDesc* planes, int sectionMode) {
  // Without contours the stage is made of the planes alone, and is pushed even if there are none,
  // so one push still matches one popClipStage.
  if (contourCount == 0 || !sizes || !points) {
    pushClipPlanes(planeCount, planes, xform, sectionMode);
    return;
  }
  std::vector<OdInt32> liftedSizes;
  std::vector<OdGePoint3d> lifted;
  std::size_t at = 0;
  for (OdUInt32 c = 0; c < contourCount; ++c) {
    const OdInt32 s = sizes[c];
    const std::size_t n = std::size_t(s < 0 ? -(long long)s : s);
    // `at` never passes pointCount, so the subtraction cannot wrap. Comparing n with what is left
    // also avoids overflowing at + n.
    if (n > pointCount - at) throw OdError(eInvalidInput);
    if (n == 2) {
      // Two points stand for the rectangle they span, whichever corners they are.
      const OdGePoint2d& a = points[at];
      const OdGePoint2d& b = points[at + 1];
      // The corners (4,1) and (0,3) become (4,1) (0,1) (0,3) (4,3). The winding depends on which
      // corners were given, which does no harm where the sign of the size or the nesting decides
      // about holes.
      lifted.insert(lifted.end(), {OdGePoint3d(a.x, a.y, 0), OdGePoint3d(b.x, a.y, 0),
                                   OdGePoint3d(b.x, b.y, 0), OdGePoint3d(a.x, b.y, 0)});
      liftedSizes.push_back(s < 0 ? -4 : 4);
    } else {
      for (std::size_t i = 0; i < n; ++i)
        lifted.emplace_back(points[at + i].x, points[at + i].y, 0.0);
      liftedSizes.push_back(s);
    }
    at += n;
  }
  int kind = contourKind;
  if ((kind == kNested && liftedSizes.size() > 1) || kind == kByArea) {
    // Signs from nesting (or area) now, so that the stage keeps them as it was given them.
    std::vector<Loop2d> loops;
    std::size_t p = 0;
    for (OdInt32 s : liftedSizes) {
      const std::size_t n = std::size_t(std::abs(s));
      Loop2d loop;
      for (std::size_t i = 0; i < n; ++i) loop.emplace_back(lifted[p + i].x, lifted[p + i].y);
      loops.push_back(std::move(loop));
      p += n;
    }
    // Nesting depth decides: of three concentric squares the outermost has 0 around it and is
    // outer, the middle one has 1 and is a hole, the innermost has 2 and is outer again. For
    // kByArea a counterclockwise loop is outer. This runs before pushClipStage applies xform, so a
    // mirroring transform cannot flip the areas.
    for (std::size_t i = 0; i < loops.size(); ++i) {
      const std::size_t n = std::size_t(std::abs(liftedSizes[i]));
      bool outer = true;
      if (n >= 3 && kind == kNested) {
        int around = 0;
        for (std::size_t j = 0; j < loops.size(); ++j)
          if (j != i && loops[j].size() >= 3 && contourInside(loops[i], loops[j])) ++around;
        outer = around % 2 == 0;
      } else if (n >= 3) {
        outer = signedArea(loops[i]) > 1e-10;
      }
      // Contours of fewer than three points come out as outer; pushClipStage passes over them.
      liftedSizes[i] = outer ? OdInt32(n) : -OdInt32(n);
    }
    kind = kSigned;
  }
  const OdGeVector3d up(0, 0, 1);
  pushClipStage(OdUInt32(liftedSizes.size()), liftedSizes.data(), OdUInt32(lifted.size()),
                lifted.data(), &up, inverted, kind, xform, planeCount, planes, sectionMode,
                nullptr);
}

void OdGiOrthoClipperExImpl::pushClipPlanes(OdUInt32 planeCount, const OdGiClipPlaneDesc* planes,
                                            const OdGeMatrix3d* xform, int sectionMode) {
  pushClipStage(0, nullptr, 0, nullptr, nullptr, false, 0, xform, planeCount, planes, sectionMode,
                nullptr);
}

// Every push ends here. The stage is filled on its own first, and the checks that throw
// eInvalidInput all come before the node's flags, the shapes in m_space and the stack are changed,
// so a rejected stage leaves the earlier ones in force.
void OdGiOrthoClipperExImpl::pushClipStage(OdUInt32 contourCount, const OdInt32* sizes,
                                           OdUInt32 pointCount, const OdGePoint3d* points,
                                           const OdGeVector3d* direction, bool inverted,
                                           int contourKind, const OdGeMatrix3d* xform,
                                           OdUInt32 planeCount, const OdGiClipPlaneDesc* planes,
                                           int sectionMode, const int* tags) {
  std::unique_ptr<Stage> stage;
  if (!m_freeStages.empty()) {
    stage = std::move(m_freeStages.back());
    m_freeStages.pop_back();
    // The rest of the function relies on default fields: no flags, no poly, empty lists.
    stage->clear();
  } else {
    stage = std::make_unique<Stage>();
  }
  stage->sectionMode = sectionMode;
  stage->inverted = inverted;

  for (OdUInt32 i = 0; planes && i < planeCount; ++i) {
    OdGiClipPlaneDesc desc = planes[i];
    if (xform) {
      desc.point = *xform * desc.point;
      desc.normal = transformedNormal(*xform, desc.normal);
    }
    // Written as a negated comparison so that a NaN length is refused along with a zero one. A
    // transform that flattens the plane gives a zero normal and ends here too.
    if (!(desc.normal.length() > 1e-300) || !std::isfinite(desc.normal.length()))
      throw OdError(eInvalidInput);
    desc.normal.normalize();
    const ClipTolerance tol = toleranceOf(desc.tolerance, desc.toleranceMode);
    const ClipTolerance sectionTol = toleranceOf(desc.sectionTolerance, desc.sectionToleranceMode);
    stage->planes.push_back(m_space.createPlane(ClipPlaneDef::through(desc.point, desc.normal),
                                                sectionMode != 0, &tol, &sectionTol));
    stage->planeDescs.push_back(desc);
    if (desc.kind == OdGiClipPlaneDesc::kLower) stage->flags |= kStageLowerPlane;
    if (desc.kind == OdGiClipPlaneDesc::kUpper) stage->flags |= kStageUpperPlane;
  }

  if (contourCount && sizes && points) {
    OdGeVector3d dir = direction ? *direction : OdGeVector3d(0, 0, 1);
    std::vector<OdGePoint3d> pts(points, points + pointCount);
    if (xform) {
      for (OdGePoint3d& p : pts) p = *xform * p;
      // The direction runs along the prism's edges, so it is carried as a plain vector and not as
      // a normal; under a shear or uneven scale the prism then still follows its transformed
      // sides.
      dir = *xform * dir;
    }
    if (!(dir.length() > 1e-300)) dir = OdGeVector3d(0, 0, 1);
    dir.normalize();
    stage->direction = dir;
    OdGeVector3d ax, ay;
    frameAxes(dir, ax, ay);
    // Gives coordinates in the plane square to the direction and drops the depth. stageContours2d
    // projects on the same axes, so contours are read back in the frame in which they were judged.
    auto to2d = [&](const OdGePoint3d& p) {
      const OdGeVector3d v = p.asVector();
      return OdGePoint2d(v.dotProduct(ax), v.dotProduct(ay));
    };

    std::vector<OdInt32> contourSizes(sizes, sizes + contourCount);
    int kind = contourKind;
    if (kind == kMergeNested || kind == kMergeSigned) {
      // Overlapping contours become one outline by a union in the prism's frame.
      ClipContourSet subject, merged;
      std::size_t at = 0;
      for (OdInt32 s : contourSizes) {
        const std::size_t n = std::size_t(std::abs(s));
        if (n > pts.size() - at) throw OdError(eInvalidInput);
        ClipContour contour;
        contour.isHole = kind == kMergeSigned && s < 0;
        for (std::size_t i = 0; i < n; ++i) {
          const OdGePoint2d q = to2d(pts[at + i]);
          contour.points.push_back({q.x, q.y, 0.0});
        }
        at += n;
        if (contour.points.size() >= 3) subject.push_back(std::move(contour));
      }
      // Taken before pts is emptied. The union works in two dimensions, so all merged points are
      // put back at the depth of the first point given.
      const double depth = pts.empty() ? 0.0 : pts.front().asVector().dotProduct(dir);
      pts.clear();
      contourSizes.clear();
      // The merged contours replace both pts and contourSizes, so the code below and the queries
      // see the united outline with its own hole signs, not the contours passed in.
      if (!subject.empty() &&
          clipContours(subject, {}, PolyClipOperation::kUnion, merged, PolyFillRule::kNonZero)) {
        for (const ClipContour& c : merged) {
          for (const PolyPoint& q : c.points)
            pts.push_back(OdGePoint3d::kOrigin + ax * q.x + ay * q.y + dir * depth);
          contourSizes.push_back(c.isHole ? -OdInt32(c.points.size()) : OdInt32(c.points.size()));
        }
      }
      if (contourSizes.empty()) {
        // Nothing to clip by: an ordinary stage clips everything, an inverted one nothing.
        if (inverted == clipsEverything())
          stage->flags |= kStageMadeEmpty;
        else
          stage->flags &= ~kStageMadeEmpty;
      }
      kind = kSigned;
    }

    std::vector<Loop2d> loops2d;
    {
      std::size_t at = 0;
      for (OdInt32 s : contourSizes) {
        const std::size_t n = std::size_t(std::abs(s));
        if (n > pts.size() - at) throw OdError(eInvalidInput);
        Loop2d loop;
        for (std::size_t i = 0; i < n; ++i) loop.push_back(to2d(pts[at + i]));
        loops2d.push_back(std::move(loop));
        at += n;
      }
    }
    std::size_t at = 0;
    for (std::size_t c = 0; c < contourSizes.size(); ++c) {
      const std::size_t n = loops2d[c].size();
      const OdGePoint3d* contour = pts.data() + at;
      // Advanced before the size test, so that skipping a short contour does not shift the start
      // of the next one.
      at += n;
      if (n < 3) continue;
      bool outer = true;
      switch (kind) {
        case kNested: {
          int around = 0;
          for (std::size_t j = 0; j < loops2d.size(); ++j)
            if (j != c && loops2d[j].size() >= 3 && contourInside(loops2d[c], loops2d[j])) ++around;
          outer = around % 2 == 0;
          break;
        }
        case kSigned:
          outer = contourSizes[c] > 0;
          break;
        case kByArea:
          outer = !direction || signedArea(loops2d[c]) > 1e-10;
          break;
        case kByNormal:
          if (direction) {
            ClipLoop loop;
            loop.vertices.assign(contour, contour + n);
            outer = loop.cachedNormal().dotProduct(dir) > 0;
          }
          break;
        default:
          break;
      }
      // Created at the first usable contour, so a stage of short contours adds no poly to the
      // space.
      if (!stage->poly) stage->poly = m_space.createPoly();
      (void)tags;
      // An inverted stage swaps the roles: an outer contour is passed with 1 and a hole with 0.
      // The signs kept in stage->sizes are not swapped, so a caller reads back the contours as
      // outer and hole, with the inversion reported apart.
      if (stage->poly->addContour({contour, n, dir}, outer != inverted ? 0 : 1)) {
        stage->sizes.push_back(outer ? OdInt32(n) : -OdInt32(n));
        stage->points.insert(stage->points.end(), contour, contour + n);
      }
    }
    // Holds the rule that a non-null poly has at least one contour; the queries test just the
    // pointer.
    if (stage->poly && stage->poly->contourCount() == 0) stage->poly.reset();
  }

  // Flags of the node.
  if (stage->flags & kStageMadeEmpty) {
    if (clipsEverything())
      stage->flags &= ~kStageMadeEmpty;
    else
      m_flags |= kClipsEverything;
  } else if ((m_flags & kHasStages) && !clipsEverything() && stage->poly && !inverted &&
             !m_space.overlapsShape(*stage->poly)) {
    m_flags |= kClipsEverything;
    stage->flags |= kStageMadeEmpty;
  }
  // Read before the push below: an empty stack here means that this stage will be the single one.
  setFlag(kSingleStage, m_stages.empty());
  if (m_stages.empty()) stage->flags |= kStageOnlyStage;
  m_flags |= kHasStages;

  for (const auto& plane : stage->planes) m_space.appendShape(plane);
  if (stage->poly) m_space.appendShape(stage->poly);
  m_stages.push_back(std::move(stage));
  refreshRouting();
}

bool OdGiOrthoClipperExImpl::popClipStage() {
  if (m_stages.empty()) return false;
  std::unique_ptr<Stage> stage = std::move(m_stages.back());
  m_stages.pop_back();
  // Both kinds of shape are removed before the stage is cleared, since the stage's pointers are
  // what identify them to m_space.
  for (const auto& plane : stage->planes) m_space.removeShape(*plane);
  if (stage->poly) m_space.removeShape(*stage->poly);
  // Stages go in reverse order, so once the marked one is popped just the stages from before it
  // remain, and they did not clip everything. Stages pushed after it carry no mark and leave the
  // flag alone.
  if (stage->flags & kStageMadeEmpty) m_flags &= ~kClipsEverything;
  if (stage->flags & kStageOnlyStage || m_stages.empty()) {
    m_flags &= ~(kHasStages | kSingleStage);
  } else {
    setFlag(kSingleStage, m_stages.size() == 1);
  }
  stage->clear();
  // Kept for the next pushClipStage, which takes it instead of allocating; a full reset frees
  // these stages.
  m_freeStages.push_back(std::move(stage));
  refreshRouting();
  return true;
}

void OdGiOrthoClipperExImpl::clearClipStages(bool fullReset) {
  asOneChange([&] {
    // Popping one by one undoes flags and shapes together; the false returned for an empty stack
    // ends the loop.
    while (popClipStage()) {
    }
    if (fullReset) {
      releaseBuffers();
      m_freeStages.clear();
      m_space.reset();
    }
  });
}

void OdGiOrthoClipperExImpl::releaseBuffers() {
  // Swapping with a temporary gives the memory back, which clear() need not do. The recorders are
  // left alone while m_recording is not 0, as one may still be in use.
  std::vector<OdGePoint3d>().swap(m_points);
  if (m_recording == 0) m_recorders.clear();
}

const OdGiOrthoClipperExImpl::Stage* OdGiOrthoClipperExImpl::stageAt(OdUInt32 index) const {
  // Null beyond the top of the stack. The queries turn that into empty lists, zeros or false
  // rather than an error.
  return index < m_stages.size() ? m_stages[index].get() : nullptr;
}

void OdGiOrthoClipperExImpl::currentClipBoundary(OdGePoint2dArray& points, bool& clipLower,
                                                 double& lowerZ, bool& clipUpper,
                                                 double& upperZ) const {
  OdIntArray sizes;
  currentClipPolygon(sizes, points, clipLower, lowerZ, clipUpper, upperZ);
}

void OdGiOrthoClipperExImpl::currentClipPolygon(OdIntArray& sizes, OdGePoint2dArray& points,
                                                bool& clipLower, double& lowerZ, bool& clipUpper,
                                                double& upperZ) const {
  bool inverted = false;
  currentClipPolygonInverted(inverted, sizes, points, clipLower, lowerZ, clipUpper, upperZ);
}

void OdGiOrthoClipperExImpl::currentClipPolygonInverted(bool& inverted, OdIntArray& sizes,
                                                        OdGePoint2dArray& points, bool& clipLower,
                                                        double& lowerZ, bool& clipUpper,
                                                        double& upperZ) const {
  OdGePoint3d origin;
  // The three currentClip calls describe stage 0 alone; stages pushed later are read through the
  // calls that take an index.
  stageContours2d(0, sizes, points, origin);
  const Stage* stage = stageAt(0);
  inverted = stage && stage->poly && stage->inverted;
  clipLower = stage && (stage->flags & kStageLowerPlane);
  clipUpper = stage && (stage->flags & kStageUpperPlane);
  lowerZ = clipLower ? stage->planeZ(OdGiClipPlaneDesc::kLower) : kNoLower;
  upperZ = clipUpper ? stage->planeZ(OdGiClipPlaneDesc::kUpper) : kNoUpper;
}

bool OdGiOrthoClipperExImpl::isInverted() const {
  const Stage* stage = stageAt(0);
  return stage && stage->poly && stage->inverted;
}

bool OdGiOrthoClipperExImpl::hasSeveralContours() const {
  const Stage* stage = stageAt(0);
  return stage && stage->poly && stage->sizes.size() > 1;
}

int OdGiOrthoClipperExImpl::firstStageKind() const {
  const Stage* stage = stageAt(0);
  if (!stage) return 0;
  // The order sets the priority: an inverted stage with two contours answers 2, not 1. No stage, a
  // plain single contour and an empty stage all answer 0.
  if (stage->poly && stage->sizes.size() > 1) return 2;
  if (stage->poly && stage->inverted) return 1;
  if (!stage->poly && !stage->planes.empty()) return 4;
  return 0;
}

void OdGiOrthoClipperExImpl::stageInfo(OdUInt32 index, OdUInt32& planeCount, OdUInt32& contourCount,
                                       bool& inverted) const {
  const Stage* stage = stageAt(index);
  planeCount = stage ? OdUInt32(stage->planes.size()) : 0;
  contourCount = stage && stage->poly ? OdUInt32(stage->sizes.size()) : 0;
  inverted = stage && stage->poly && stage->inverted;
}

bool OdGiOrthoClipperExImpl::stageHasSections(OdUInt32 index) const {
  const Stage* stage = stageAt(index);
  // The first plane speaks for all, because pushClipStage creates the planes of a stage with one
  // shared section setting.
  return stage && !stage->planes.empty() && stage->planes.front()->sections();
}

void OdGiOrthoClipperExImpl::stagePlanes(OdUInt32 index, OdGiClipPlaneDescArray& planes) const {
  const Stage* stage = stageAt(index);
  planes = stage ? stage->planeDescs : OdGiClipPlaneDescArray();
}

void OdGiOrthoClipperExImpl::stageContours3d(OdUInt32 index, OdIntArray& sizes,
                                             OdGePoint3dArray& points, OdGePoint3d& origin) const {
  sizes.clear();
  points.clear();
  origin = OdGePoint3d();
  const Stage* stage = stageAt(index);
  if (!stage || !stage->poly) return;
  for (OdInt32 s : stage->sizes) sizes.push_back(s);
  for (const OdGePoint3d& p : stage->points) points.push_back(p);
  // The world position of the poly's own local origin; it stays at the default point when the
  // stage has no poly.
  origin = stage->poly->toWorld(OdGePoint3d());
}

void OdGiOrthoClipperExImpl::stageContours2d(OdUInt32 index, OdIntArray& sizes,
                                             OdGePoint2dArray& points, OdGePoint3d& origin) const {
  OdGePoint3dArray points3d;
  stageContours3d(index, sizes, points3d, origin);
  points.clear();
  const Stage* stage = stageAt(index);
  if (!stage) return;
  OdGeVector3d ax, ay;
  frameAxes(stage->direction, ax, ay);
  for (const OdGePoint3d& p : points3d)
    points.push_back(OdGePoint2d(p.asVector().dotProduct(ax), p.asVector().dotProduct(ay)));
}

int OdGiOrthoClipperExImpl::clipStatus() const {
  // Some geometry dropped and some passed counts as cut, even if no single item was cut through.
  if ((m_flags & kCut) || ((m_flags & kDropped) && (m_flags & kPassed))) return kStatusCut;
  if (m_flags & kDropped) return kStatusDropped;
  return kStatusClear;
}

int OdGiOrthoClipperExImpl::fromEngine(int engineAnswer) {
  // Turns the engine's answers into the node's: 1 stays 1 for kept, 0 becomes -1 for clipped away,
  // and any other answer becomes 0 for neither.
  return engineAnswer == 1 ? 1 : engineAnswer == 0 ? -1 : 0;
}

int OdGiOrthoClipperExImpl::classifyPoint(const OdGePoint3d& point) const {
  // The same two tests open each classify call. An empty stack clips nothing, so the answer is 1.
  // kClipsEverything is asked before the engine because a stage whose merge left no outline adds
  // no poly, and m_space alone could not tell.
  if (m_stages.empty()) return 1;
  if (clipsEverything()) return -1;
  return const_cast<ClipSpace&>(m_space).containsPoint(point) ? 1 : -1;
}

int OdGiOrthoClipperExImpl::classifySphere(const OdGePoint3d& centre, double radius) const {
  if (m_stages.empty()) return 1;
  if (clipsEverything()) return -1;
  return fromEngine(const_cast<ClipSpace&>(m_space).classifySphere({centre, radius}));
}

int OdGiOrthoClipperExImpl::classifyExtents(const OdGeExtents3d& extents) const {
  if (m_stages.empty()) return 1;
  if (clipsEverything()) return -1;
  return fromEngine(
      const_cast<ClipSpace&>(m_space).classifyExtents({extents.minPoint(), extents.maxPoint()}));
}

int OdGiOrthoClipperExImpl::classifyBoundBlock(const OdGiBoundBlockSource& block) const {
  if (m_stages.empty()) return 1;
  if (clipsEverything()) return -1;
  ClipOrientedBox box;
  block.boundBlock(box.origin, box.a, box.b, box.c);
  return fromEngine(const_cast<ClipSpace&>(m_space).classifyBox(box));
}

void OdGiOrthoClipperExImpl::enableLogging(OdStreamBuf* stream) {
  // A null stream is ignored and does not end logging; disableLogging does that.
  if (stream) m_space.attachLogger(stream);
}

void OdGiOrthoClipperExImpl::disableLogging() { m_space.detachLogger(); }

bool OdGiOrthoClipperExImpl::isLogging() const {
  return const_cast<ClipSpace&>(m_space).logger() != nullptr;
}

void OdGiOrthoClipperExImpl::SectionOutput::attachDestination(OdGiConveyorGeometry& destination) {
  m_destination = &destination;
  // Sections are collected just while someone receives them. This is asked after m_destination is
  // set, so that the answer reflects the new destination.
  m_space.setSectionCollection(hasDestination());
}

void OdGiOrthoClipperExImpl::emitSections(bool closedLoops, bool openChains, bool reset) {
  ClipLoopList loops;
  ClipChainList chains;
  // Called before the destination is checked, so that `reset` reaches the space even if the result
  // goes nowhere. A null list tells which kind of section is not wanted.
  m_space.finishSections(true, closedLoops ? &loops : nullptr, openChains ? &chains : nullptr,
                         reset);
  if (!m_sectionOutput.hasDestination()) return;
  OdGiConveyorGeometry& out = m_sectionOutput.destinationSink();
  if (!loops.empty()) {
    std::vector<OdGePoint3d> vertices;
    std::vector<OdInt32> faces;
    std::vector<OdGeVector3d> normals;
    // Packs the loops into one shell, where a negative count marks a hole. A square followed by a
    // triangular hole gives the faces 4,0,1,2,3,-3,4,5,6. Normals are added for outer loops alone,
    // one for each face, since a hole belongs to a face and has no entry of its own.
    for (ClipLoop& loop : loops) {
      if (loop.vertices.size() < 3) continue;
      const OdInt32 n = OdInt32(loop.vertices.size());
      if (!loop.isHole()) normals.push_back(loop.cachedNormal());
      faces.push_back(loop.isHole() ? -n : n);
      for (const OdGePoint3d& p : loop.vertices) {
        faces.push_back(OdInt32(vertices.size()));
        vertices.push_back(p);
      }
    }
    if (!faces.empty()) {
      OdGiFaceData faceData;
      faceData.setNormals(normals.data());
      out.drawShell(OdInt32(vertices.size()), vertices.data(), OdInt32(faces.size()), faces.data(),
                    nullptr, &faceData, nullptr);
    }
  }
  for (const ClipChain& chain : chains) {
    if (chain.points.size() < 2) continue;
    const std::int32_t last = std::int32_t(chain.points.size()) - 1;
    for (const ClipInterval& interval : chain.intervals) {
      std::vector<OdGePoint3d> piece;
      // A missing start means the beginning of the chain's first segment and a missing end means
      // the end of its last. With four points `last` is 3, so the open end is segment 2 at
      // parameter 1.0, which is the fourth point.
      const ClipParam start = interval.start.value_or(ClipParam{0.0, 0, true});
      const ClipParam end = interval.end.value_or(ClipParam{1.0, last - 1, false});
      piece.push_back(ClipSpace::pointAtPolylineParam(chain.points.data(), start));
      // Adds the vertices strictly between the two cuts. From the middle of segment 0 to the open
      // end of a four-point chain, these are points 1 and 2, and the end point follows as point 3.
      // With both cuts in one segment the loop does not run and the piece has two points.
      for (std::int32_t v = start.segment + 1; v <= end.segment && v <= last; ++v)
        piece.push_back(chain.points[std::size_t(v)]);
      piece.push_back(ClipSpace::pointAtPolylineParam(chain.points.data(), end));
      out.drawPolyline(OdInt32(piece.size()), piece.data(), nullptr, nullptr, -1);
    }
    // A chain without intervals is drawn whole.
    if (chain.intervals.empty())
      out.drawPolyline(OdInt32(chain.points.size()), chain.points.data(), nullptr, nullptr, -1);
  }
}

ODRX_CONS_DEFINE_MEMBERS(OdGiOrthoClipperEx, OdGiConveyorNode, OdGiOrthoClipperExImpl)
