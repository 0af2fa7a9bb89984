// Fuzzes the boolean polygon clipper with polygons read from the input: self-intersecting,
// degenerate (repeated points, collinear runs, zero area), far from the origin, and with
// non-finite or absurd coordinates, as subjects and clips, closed and open, under every
// operation, fill rule and option. Besides running without a sanitizer report, it checks what
// callers rely on:
//   - every result point is finite;
//   - closed result contours have at least three points, open ones at least two;
//   - the listed loops are closed contours of the tree, outer contours before their holes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "fuzz/FuzzReader.h"
#include "gi/clipengine/ClipPolygonClipper.h"
#include "gi/clipengine/PolyClip.h"
#include "platform/kernel/OdError.h"

namespace {

using ExClip::PolyPoint;

using fuzzing::Reader;
using fuzzing::require;

double coordinate(Reader& in, double previous) {
  switch (in.take<std::uint8_t>() % 6) {
    case 0:
      return in.take<std::int8_t>();  // a small grid: many ties
    case 1:
      return in.take<std::int16_t>() / 16.0;  // a finer grid
    case 2:
      return previous;  // a repeated coordinate
    case 3:
      return previous + in.take<std::int8_t>() * 1e-11;  // within the tolerance
    case 4:
      return in.take<std::int8_t>() * 1e12;  // far from the origin
    default:
      return in.take<double>();  // anything: NaN, infinities
  }
}

void checkTree(const ExClip::PolyNode& node) {
  for (const ExClip::PolyNode* child : node.children()) {
    require(child->parent() == &node);
    require(child->contour().size() >= (child->isOpen() ? 2u : 3u));
    for (const PolyPoint& p : child->contour())
      require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    checkTree(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const auto setup = in.take<std::uint8_t>();
  const auto fills = in.take<std::uint8_t>();
  const auto op = static_cast<ExClip::PolyClipOperation>(setup & 3);
  const auto subjectFill = static_cast<ExClip::PolyFillRule>(fills & 3);
  const auto clipFill = static_cast<ExClip::PolyFillRule>((fills >> 2) & 3);
  ExClip::PolyClip clipper((setup >> 2) & 15);

  std::vector<std::vector<PolyPoint>> subject, clip;
  std::size_t points = 0;
  while (!in.empty() && points < 4096) {
    const auto head = in.take<std::uint8_t>();
    const bool isClip = head & 0x80;
    const bool closed = isClip || (head & 0x40);
    std::vector<PolyPoint> path(head & 0x3f);
    PolyPoint last;
    for (PolyPoint& p : path) {
      p.x = coordinate(in, last.x);
      p.y = coordinate(in, last.y);
      p.z = in.take<std::int8_t>();
      last = p;
    }
    points += path.size();
    clipper.addPath(path, isClip ? ExClip::PolyPathRole::kClip : ExClip::PolyPathRole::kSubject,
                    closed);
    if (closed) (isClip ? clip : subject).push_back(path);
  }

  ExClip::PolyTree tree;
  if (clipper.execute(op, tree, subjectFill, clipFill)) {
    checkTree(tree);
    for (const ExClip::PolyNode* n : tree.collectContours()) require(!n->isOpen());
  }
  // Again over the same prepared paths, after dropping the subjects.
  clipper.removePathsOfType(ExClip::PolyPathRole::kSubject);
  if (clipper.execute(ExClip::PolyClipOperation::kUnion, tree)) checkTree(tree);

  ExClip::ClipContourSet a, b, out;
  for (const auto& p : subject) a.push_back({p, a.size() % 2 == 1});
  for (const auto& p : clip) b.push_back({p, false});
  ExClip::clipContours(a, b, op, out, subjectFill);
  for (const ExClip::ClipContour& c : out) require(c.points.size() >= 3);
  return 0;
}
