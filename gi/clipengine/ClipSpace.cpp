/*
 * Sends each query through the chain of shapes in order, every shape working on what the earlier
 * ones left. Classifications merge the shapes' answers, line-like primitives narrow a list of
 * intervals in clipIntervals, and loops are handed from one shape to the next. While section
 * collection is on, clipLoops also fills the collectors of sectioned shapes; finishSections later
 * takes their loops and chains, clips them by the shapes further down the chain and resets the
 * collectors. Queries are logged before they act, so the log holds their input state.
 */
#include "gi/clipengine/ClipSpace.h"
#include <algorithm>
#include "gi/clipengine/ClipCurves.h"
#include "gi/clipengine/ClipPlane.h"
#include "gi/clipengine/ClipPoly.h"
#include "gi/clipengine/ClipSectionCollector.h"
#include "platform/ge/OdGeCurve3d.h"

namespace ExClip {

namespace {

// Null starts lie below everything, null ends above everything.
bool startBefore(const std::optional<ClipParam>& a, const std::optional<ClipParam>& b) {
  // Two null starts are equal, so neither is before the other.
  if (!a) return b.has_value();
  return b && a->isBefore(*b);
}
bool endBefore(const std::optional<ClipParam>& a, const std::optional<ClipParam>& b) {
  if (!a) return false;
  return !b || a->isBefore(*b);
}
// An end against a start: a null on either side is unbounded there, so nothing lies between
// them. (Read as two ends, a null start would sit above everything and drop a line's ranges.)
bool endBeforeStart(const std::optional<ClipParam>& end, const std::optional<ClipParam>& start) {
  return end && start && end->isBefore(*start);
}

// The visible ranges of a sorted crossing chain between the bounds: a winding count over
// the crossings, the part before the first one inside when that one leaves.
std::vector<ClipInterval> insideRanges(const ClipParamChain& crossings,
                                       const std::optional<ClipParam>& lower,
                                       const std::optional<ClipParam>& upper) {
  std::vector<ClipInterval> ranges;
  if (crossings.empty()) {
    // With no crossing the bounds come back whole; cutInterval is called only when there are
    // crossings.
    ranges.push_back({lower, upper});
    return ranges;
  }
  // With bounds 0 and 10, leaving at 3 and entering at 7, the count starts at 1 and the ranges are
  // 0 to 3 and 7 to 10.
  int count = crossings.front().entering ? 0 : 1;
  std::optional<ClipParam> runningStart = lower;
  for (const ClipParam& c : crossings) {
    const bool was = count > 0;
    // The count may pass 1 where visible parts overlap: entering at 2 and 4, leaving at 6 and 8
    // gives the single range 2 to 8.
    count += c.entering ? 1 : -1;
    const bool now = count > 0;
    if (was && !now) ranges.push_back({runningStart, c});
    if (was != now) runningStart = c;
  }
  if (count > 0) ranges.push_back({runningStart, upper});
  return ranges;
}

// Appends the intersection of the interval and each range; ranges that only touch the
// interval give an interval of zero length.
void cutInterval(const ClipInterval& interval, const ClipParamChain& crossings,
                 const std::optional<ClipParam>& lower, const std::optional<ClipParam>& upper,
                 ClipIntervalList& out) {
  for (const ClipInterval& range : insideRanges(crossings, lower, upper)) {
    // The comparison is strict, so interval 0 to 3 against range 3 to 7 is kept, as 3 to 3.
    if (endBeforeStart(interval.end, range.start) || endBeforeStart(range.end, interval.start))
      continue;
    ClipInterval piece;
    // The later start and the earlier end bound the overlap.
    piece.start = startBefore(interval.start, range.start) ? range.start : interval.start;
    piece.end = endBefore(interval.end, range.end) ? interval.end : range.end;
    out.push_back(piece);
  }
}

}  // namespace

ClipSpace::ClipSpace() : m_polyClip(std::make_unique<PolyClip>(PolyClip::kKeepCollinear)) {}

ClipSpace::~ClipSpace() {
  if (logger()) m_logger.reset();
  m_shapes.clear();
  m_polyClip->clear();
  m_logger.finish();
  // Callers may hold shapes longer than the space lives. Clearing the owner stops setTolerance
  // from reaching for the logger of a destroyed space.
  for (const std::weak_ptr<ClipShape>& w : m_created)
    if (std::shared_ptr<ClipShape> s = w.lock()) s->m_owner = nullptr;
}

void ClipSpace::attachLogger(OdStreamBuf* stream) {
  // Does nothing while a logger is attached; the first stream stays until detachLogger.
  if (!m_logger.attached()) m_logger.start(stream);
}

void ClipSpace::detachLogger() { m_logger.finish(); }

// Creates the shape but doesn't add it to the chain; appendShape does that. The creation record is
// written before the setters run, as setTolerance logs through the owner and would otherwise name
// a shape the log hasn't introduced.
std::shared_ptr<ClipPlane> ClipSpace::createPlane(const ClipPlaneDef& plane, bool sections,
                                                  const ClipTolerance* tolerance,
                                                  const ClipTolerance* sectionTolerance) {
  auto shape = std::make_shared<ClipPlane>(this);
  if (logger()) m_logger.shapeRecord(kClipLogCreatePlane, shape.get());
  // Has to precede setPlane, because a tolerance takes effect only when geometry is next set.
  if (tolerance && tolerance->mode != kClipToleranceAutomatic)
    shape->setTolerance(*tolerance, nullptr);
  shape->setPlane(plane);
  shape->setSections(sections, sectionTolerance);
  m_created.push_back(shape);
  return shape;
}

std::shared_ptr<ClipPoly> ClipSpace::createPoly() {
  auto shape = std::make_shared<ClipPoly>(this);
  if (logger()) m_logger.shapeRecord(kClipLogCreatePoly, shape.get());
  m_created.push_back(shape);
  return shape;
}

void ClipSpace::appendShape(const std::shared_ptr<ClipShape>& shape) {
  if (logger()) m_logger.shapeRecord(kClipLogAppendShape, shape.get());
  // A shape belongs to one chain at a time.
  if (!shape || shape->m_inChain) return;
  m_shapes.push_back(shape);
  shape->m_inChain = true;
  shape->m_owner = this;
  // The first shape gets 2 and the second 3, which makes the collectors' claims -2 and -3, clear
  // of the free mark -1.
  shape->collector().setNumber(static_cast<int>(m_shapes.size()) + 1);
}

void ClipSpace::removeShape(const ClipShape& shape) {
  if (logger()) m_logger.removeShape(&shape, true);
  const auto it =
      std::find_if(m_shapes.begin(), m_shapes.end(),
                   [&](const std::shared_ptr<ClipShape>& s) { return s.get() == &shape; });
  if (it == m_shapes.end()) return;
  (*it)->m_inChain = false;
  // The erase may drop the last reference and destroy the shape, so the flag is cleared before it
  // and `shape` must not be used after it.
  m_shapes.erase(it);
}

void ClipSpace::reset() {
  if (logger()) m_logger.reset();
  // Shapes that callers still hold can be appended again only once this flag is off.
  for (const std::shared_ptr<ClipShape>& s : m_shapes) s->m_inChain = false;
  m_shapes.clear();
  m_polyClip->clear();
}

void ClipSpace::setSectionCollection(bool on) {
  if (logger()) m_logger.setSectionCollection(on);
  m_sectionCollection = on;
}

// An empty chain clips nothing, so every point is inside.
bool ClipSpace::containsPoint(const OdGePoint3d& point) {
  if (logger()) m_logger.containsPoint(point);
  for (const std::shared_ptr<ClipShape>& s : m_shapes)
    if (!s->containsPoint(point)) return false;
  return true;
}

// Answers 1 when all points are inside, 0 when none is and -1 for a mix. Without shapes it answers
// 1 and leaves the flags as the caller passed them.
int ClipSpace::markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags) {
  if (logger()) m_logger.markPointsInside(count, points, flags);
  if (m_shapes.empty()) return 1;
  std::fill(flags, flags + count, std::uint8_t{1});
  bool someOutside = false;
  for (const std::shared_ptr<ClipShape>& s : m_shapes) {
    // Each shape reports on all flags, including those cleared by earlier shapes, so the last
    // report covers the whole chain.
    someOutside = false;
    if (!s->markPointsInside(count, points, flags, someOutside)) return 0;
  }
  return someOutside ? -1 : 1;
}

// One shape answering 0 puts the object outside the intersection; 1 needs every shape asked to
// answer 1, and is also the answer when none is asked.
template <class Classify>
int ClipSpace::combineClassifications(Classify classify, bool sectionedOnly) const {
  bool crossing = false;
  for (const std::shared_ptr<ClipShape>& s : m_shapes) {
    if (sectionedOnly && !s->sections()) continue;
    const int r = classify(*s);
    if (r == 0) return 0;
    if (r == -1) {
      // Stops at the first crossing, so a later 0 is not seen: answers -1 then 0 give -1 here, but
      // 0 when all shapes are asked.
      if (sectionedOnly) return -1;
      crossing = true;
    }
  }
  return crossing ? -1 : 1;
}

int ClipSpace::classifyExtents(const ClipExtents& extents, bool precise, bool sectionedOnly) {
  if (logger()) m_logger.classifyExtents(extents, precise, sectionedOnly);
  return combineClassifications(
      [&](const ClipShape& s) { return s.classifyExtents(extents, precise); }, sectionedOnly);
}

int ClipSpace::classifyBox(const ClipOrientedBox& box, bool precise) {
  if (logger()) m_logger.classifyBox(box, precise);
  return combineClassifications([&](const ClipShape& s) { return s.classifyBox(box, precise); });
}

int ClipSpace::classifySphere(const ClipSphere& sphere, bool precise) {
  if (logger()) m_logger.classifySphere(sphere, precise);
  return combineClassifications(
      [&](const ClipShape& s) { return s.classifySphere(sphere, precise); });
}

bool ClipSpace::overlapsShape(const ClipPoly& shape) {
  if (logger()) m_logger.shapeRecord(kClipLogOverlapsShape, &shape);
  // One prism is passed along, so each shape narrows the range that the earlier shapes kept.
  ClipPrism prism = shape.boundingPrism();
  for (const std::shared_ptr<ClipShape>& s : m_shapes)
    if (!s->clipPrism(prism)) return false;
  return prism.result;
}

// The shared core of the line, ray, polyline, curve and chain queries; `cut` asks one shape for
// its crossings within one interval. Returns true if some shape crossed an interval and something
// is still visible. False leaves two cases, which the caller tells apart by whether the list is
// empty.
template <class Cut>
bool ClipSpace::clipIntervals(ClipIntervalList& list, const std::optional<ClipParam>& lower,
                              const std::optional<ClipParam>& upper, std::size_t firstShape,
                              Cut cut) {
  // An empty list on entry means the whole primitive, while on return it means nothing is visible.
  // Passing a returned empty list in again therefore starts over from the full range.
  if (list.empty()) list.push_back({lower, upper});
  bool changed = false;
  for (std::size_t i = firstShape; i < m_shapes.size(); ++i) {
    ClipShape& shape = *m_shapes[i];
    ClipIntervalList kept;
    for (const ClipInterval& interval : list) {
      ClipParamChain crossings;
      const bool startInside = cut(shape, crossings, &interval);
      // For a line, a shape entered at 2 turns the unbounded interval into 2 onwards, and a next
      // shape left at 8 makes it 2 to 8. Without crossings an interval is wholly in or out, so its
      // start decides.
      if (!crossings.empty()) {
        cutInterval(interval, crossings, lower, upper, kept);
        changed = true;
      } else if (startInside) {
        kept.push_back(interval);
      }
    }
    list = std::move(kept);
    if (list.empty()) return false;
  }
  return changed;
}

bool ClipSpace::clipLine(const OdGePoint3d& base, const OdGeVector3d& direction,
                         ClipIntervalList& list) {
  if (logger()) m_logger.clipLine(kClipLogClipLine, base, direction, list);
  return clipIntervals(list, std::nullopt, std::nullopt, 0,
                       [&](ClipShape& s, ClipParamChain& out, const ClipInterval* range) {
                         return s.clipLine(base, direction, out, range);
                       });
}

bool ClipSpace::clipRay(const OdGePoint3d& base, const OdGeVector3d& direction,
                        ClipIntervalList& list) {
  if (logger()) m_logger.clipLine(kClipLogClipRay, base, direction, list);
  // A ray begins at parameter 0 and has no upper bound.
  return clipIntervals(list, ClipParam{0.0, 0, true}, std::nullopt, 0,
                       [&](ClipShape& s, ClipParamChain& out, const ClipInterval* range) {
                         return s.clipRay(base, direction, out, range);
                       });
}

bool ClipSpace::clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                             ClipIntervalList& list) {
  if (logger()) m_logger.clipPolyline(segmentCount, points, list);
  if (segmentCount < 1 || !points) return false;
  // Three segments run from value 0 on segment 0 to value 1 on segment 2, and `points` has to hold
  // one point more than there are segments.
  return clipIntervals(list, ClipParam{0.0, 0, true}, ClipParam{1.0, segmentCount - 1, false}, 0,
                       [&](ClipShape& s, ClipParamChain& out, const ClipInterval* range) {
                         return s.clipPolyline(segmentCount, points, out, range);
                       });
}

bool ClipSpace::clipCurve(const OdGeCurve3d& curve, ClipIntervalList& list, bool joinSeam) {
  if (logger()) m_logger.clipCurve(curve, joinSeam, list);
  const ClipCurveRef ref{&curve, curveKind(&curve)};
  // Kind -1 can't be clipped; the list is left as it was.
  if (ref.kind == -1) return false;
  std::optional<ClipParam> lower, upper;
  curveParamRange(ref, lower, upper);
  const bool changed = clipIntervals(
      list, lower, upper, 0, [&](ClipShape& s, ClipParamChain& out, const ClipInterval* range) {
        return s.clipCurve(ref, out, range);
      });
  // Joining comes last, since it works on the final intervals, and it doesn't affect the returned
  // value.
  if (joinSeam && !list.empty()) joinSeamIntervals(ref, list);
  return changed;
}

OdGePoint3d ClipSpace::pointAtLineParam(const OdGePoint3d& base, const OdGeVector3d& direction,
                                        const ClipParam& param) {
  return base + direction * param.value;
}

// Value 0.5 on segment 1 is halfway between points 1 and 2. The point after the segment's first
// must exist.
OdGePoint3d ClipSpace::pointAtPolylineParam(const OdGePoint3d* points, const ClipParam& param) {
  const OdGePoint3d& p = points[param.segment];
  return p + (points[param.segment + 1] - p) * param.value;
}

bool ClipSpace::isClippableCurve(const OdGeCurve3d* curve) {
  return curve && curveKind(curve) != -1;
}

// Without shapes the loops stay untouched. Otherwise they are replaced by what is left after the
// last shape, and are empty when some shape leaves nothing, which also returns false.
bool ClipSpace::clipLoops(ClipLoopList& loops) {
  if (logger()) m_logger.clipLoops(loops);
  m_lastStats = {};
  if (m_shapes.empty()) return false;
  ClipLoopList in = std::move(loops);
  // A moved-from vector has no guaranteed content, so it is cleared for the early return below.
  loops.clear();
  for (const std::shared_ptr<ClipShape>& s : m_shapes) {
    ClipLoopList out;
    s->clipLoops(in, out, m_lastStats);
    if (out.empty()) return false;
    // Runs on the shape's output before the next shape sees it: the ids claimed here travel on
    // with the loops, so later collectors pass over these edges.
    if (m_sectionCollection && s->sections()) s->collector().collectLoops(out);
    in = std::move(out);
  }
  loops = std::move(in);
  // The counts add up over all shapes. True means that a loop was cut or that some loops were kept
  // while others were dropped.
  return m_lastStats.cut > 0 || (m_lastStats.inside > 0 && m_lastStats.outside > 0);
}

// Appends to `dest` without clearing it. The local counts leave m_lastStats as clipLoops set it.
void ClipSpace::clipLoopsFrom(ClipLoopList& dest, ClipLoopList source, std::size_t first) {
  ClipLoopStats stats;
  for (std::size_t i = first; i < m_shapes.size() && !source.empty(); ++i) {
    ClipLoopList out;
    m_shapes[i]->clipLoops(source, out, stats);
    source = std::move(out);
  }
  for (ClipLoop& l : source) dest.push_back(std::move(l));
}

void ClipSpace::clipChainsFrom(ClipChainList& dest, ClipChainList source, std::size_t first) {
  for (ClipChain& chain : source) {
    const std::int32_t n = static_cast<std::int32_t>(chain.points.size());
    // A chain of n points has n - 1 segments, the last with index n - 2; fewer than two points
    // make no segment.
    if (n < 2) continue;
    const OdGePoint3d* pts = chain.points.data();
    clipIntervals(chain.intervals, ClipParam{0.0, 0, true}, ClipParam{1.0, n - 2, false}, first,
                  [&](ClipShape& s, ClipParamChain& out, const ClipInterval* range) {
                    return s.clipPolyline(n - 1, pts, out, range);
                  });
    // The interval list decides, not the return value, which is false for an uncrossed chain too.
    if (!chain.intervals.empty()) dest.push_back(std::move(chain));
  }
}

void ClipSpace::finishSections(bool collected, ClipLoopList* loops, ClipChainList* chains,
                               bool fullReset) {
  if (logger()) m_logger.finishSections(collected, loops != nullptr, chains != nullptr, fullReset);
  const std::size_t n = m_shapes.size();
  if (collected && (loops || chains)) {
    for (std::size_t i = 0; i < n; ++i) {
      ClipShape& s = *m_shapes[i];
      s.prepareForClipping();
      if (!s.sections() || !loops) continue;
      ClipLoopList own;
      s.collector().emitLoops(own);
      // The edges of shape i were collected after shapes 0 to i had clipped the loops, so only the
      // shapes from i + 1 on still have to cut them.
      clipLoopsFrom(*loops, std::move(own), i + 1);
    }
  }
  // A second pass, so every shape has been prepared before the first open chain is clipped.
  if (collected && chains) {
    for (std::size_t i = 0; i < n; ++i) {
      ClipShape& s = *m_shapes[i];
      if (!s.sections()) continue;
      ClipChainList own;
      s.collector().emitChains(own);
      clipChainsFrom(*chains, std::move(own), i + 1);
    }
  }
  // Runs even when nothing was asked for. With `collected` false everything is dropped; with it
  // true and `fullReset` false, points and edges stay so that later loops can extend the same
  // sections.
  for (const std::shared_ptr<ClipShape>& s : m_shapes)
    s->collector().resetCollector(!collected || fullReset);
}

bool ClipSpace::splitTouchingLoops(ClipLoopList& loops, const ClipTolerancePair& tol) {
  if (logger()) m_logger.loopsAndPair(kClipLogSplitTouchingLoops, loops, tol);
  // The qualifier is needed: inside the member, the bare name would find the member itself and not
  // the free function.
  return ExClip::splitTouchingLoops(loops, tol);
}

bool ClipSpace::bridgeHoles(ClipLoopList& loops, const ClipTolerancePair& tol) {
  if (logger()) m_logger.loopsAndPair(kClipLogBridgeHoles, loops, tol);
  return ExClip::bridgeHoles(loops, tol);
}

bool ClipSpace::normalizeLoops(ClipLoopList& loops, int mode, bool keepFirstHeader,
                               const OdGeVector3d* normal, const double* tolerance) {
  if (logger()) m_logger.normalizeLoops(loops, mode, keepFirstHeader, normal, tolerance);
  // Lends the space's own clipper to the free function instead of building one for each call;
  // reset clears it.
  return ExClip::normalizeLoops(loops, mode, keepFirstHeader, normal, tolerance, *m_polyClip);
}

}  // namespace ExClip
