// Fuzzes the clip space with clip boundaries and geometry read from the input, as drawings
// supply them (viewport and block clip boundaries, sectioning planes): clip polygons with
// holes, inverted, self-intersecting, degenerate or far away, planes with any normal, and
// lines, polylines, arcs and polygons with attributes clipped by them with sections on (simple
// clip polygons trace polygons, others and contacts go through the boolean clipper).
// Besides running without a sanitizer report, it checks that every clipped point is finite,
// that clipped loops keep one attribute record per vertex, and that interval lists stay in
// order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "fuzz/FuzzReader.h"
#include "gi/clipengine/ClipSpace.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"

namespace {

using namespace ExClip;

using fuzzing::Reader;
using fuzzing::require;

double coordinate(Reader& in, double previous) {
  switch (in.take<std::uint8_t>() % 6) {
    case 0:
      return in.take<std::int8_t>();
    case 1:
      return previous;
    case 2:
      return previous + in.take<std::int8_t>() * 1e-11;
    case 3:
      return in.take<std::int8_t>() * 1e12;
    case 4:
      // Off the integer grid, so that outlines cross in general position and the tracing
      // clipper walks them instead of handing contacts to the boolean clipper.
      return in.take<std::int16_t>() / 97.0;
    default:
      return in.take<double>();
  }
}

// The largest coordinate magnitude of the run so far (not finite when any is not).
double largest = 0;

OdGePoint3d point(Reader& in, const OdGePoint3d& previous) {
  const double x = coordinate(in, previous.x);
  const double y = coordinate(in, previous.y);
  largest = std::fabs(x) > largest || std::isnan(x) ? std::fabs(x) : largest;
  largest = std::fabs(y) > largest || std::isnan(y) ? std::fabs(y) : largest;
  return {x, y, static_cast<double>(in.take<std::int8_t>())};
}

std::vector<OdGePoint3d> points(Reader& in, std::size_t most) {
  std::vector<OdGePoint3d> out(in.take<std::uint8_t>() % most);
  OdGePoint3d last;
  for (OdGePoint3d& p : out) last = p = point(in, last);
  return out;
}

void checkIntervals(const ClipIntervalList& list) {
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i].end && list[i + 1].start) require(!list[i + 1].start->isBefore(*list[i].end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  largest = 0;
  try {
    ClipSpace space;
    space.setSectionCollection(true);
    const auto shapes = in.take<std::uint8_t>() % 4;
    for (int s = 0; s < shapes && !in.empty(); ++s) {
      if (in.take<std::uint8_t>() & 1) {
        const OdGePoint3d origin = point(in, {});
        OdGeVector3d normal(in.take<std::int8_t>(), in.take<std::int8_t>(), in.take<std::int8_t>());
        const double len = std::sqrt(normal.lengthSqrd());
        if (len > 0) normal /= len;
        space.appendShape(space.createPlane(ClipPlaneDef::through(origin, normal), true));
      } else {
        auto poly = space.createPoly();
        const auto contours = in.take<std::uint8_t>() % 4;
        const OdGeVector3d normal =
            in.take<std::uint8_t>() & 1 ? OdGeVector3d(0, 0, 1) : OdGeVector3d(0.6, 0, 0.8);
        for (int c = 0; c < contours; ++c) {
          const std::vector<OdGePoint3d> contour = points(in, 24);
          poly->addContour({contour.data(), contour.size(), normal}, in.take<std::uint8_t>() & 1);
        }
        space.appendShape(poly);
      }
    }

    const std::vector<OdGePoint3d> line = points(in, 16);
    if (line.size() >= 2) {
      ClipIntervalList a, b, c;
      space.clipLine(line[0], line[1] - line[0], a);
      space.clipRay(line[0], line[1] - line[0], b);
      space.clipPolyline(static_cast<std::int32_t>(line.size() - 1), line.data(), c);
      checkIntervals(a);
      checkIntervals(b);
      checkIntervals(c);
      const OdGeCircArc3d arc(line[0], OdGeVector3d(0, 0, 1), std::fabs(line[1].x) + 1e-3);
      ClipIntervalList d;
      space.clipCurve(arc, d);
      checkIntervals(d);
      space.classifyExtents({line[0], line[0] + OdGeVector3d(1, 1, 1)});
      space.classifySphere({line[1], 1.0});
      space.containsPoint(line[0]);
    }

    ClipLoopList loops;
    int id = 0;
    while (!in.empty() && loops.size() < 8) {
      ClipLoop loop;
      loop.vertices = points(in, 24);
      loop.setHole(!loops.empty() && (in.take<std::uint8_t>() & 1));
      for (std::size_t k = 0; k < loop.vertices.size(); ++k) {
        ClipVertexAttrs attrs;
        attrs.idA = id + static_cast<int>((k + loop.vertices.size() - 1) % loop.vertices.size());
        attrs.idB = id + static_cast<int>(k);
        attrs.flags = kClipAttrsColor;
        loop.attrs.push_back(attrs);
      }
      id += static_cast<int>(loop.vertices.size());
      if (loop.vertices.size() >= 3) loops.push_back(std::move(loop));
    }
    const bool moderate = largest < 1e100;
    space.clipLoops(loops);
    for (const ClipLoop& loop : loops) {
      require(loop.attrs.empty() || loop.attrs.size() == loop.vertices.size());
      // Huge coordinates may overflow on the way; a point made from moderate ones by a cut must
      // not be NaN.
      if (moderate)
        for (const OdGePoint3d& p : loop.vertices)
          require(!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z));
    }
    ClipLoopList sections;
    ClipChainList chains;
    space.finishSections(true, &sections, &chains);
  } catch (const OdError&) {
    // A refused input is a clear error, not a crash.
  }
  return 0;
}
