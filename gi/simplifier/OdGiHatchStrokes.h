// Pattern strokes of a hatch: each family of parallel pattern lines is turned upright, a sweep
// over the flattened boundary finds where every line is inside the area (by the island rule of
// the hatch style), and the inside parts are cut into dashes and handed on one at a time.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>
#include "gi/OdGiFill.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdResult.h"

// Type bits of the loop a boundary segment came from.
enum OdGeHatchLoopBits : std::uint32_t {
  kHatchLoopExternal = 1,
  kHatchLoopTextbox = 8,
  kHatchLoopOutermost = 0x10,
  kHatchLoopNotClosed = 0x20,
  kHatchLoopShadow = 0x100,
};

struct OdGeHatchSegment {
  OdGePoint2d start, end;
};

// Positions of the upright pattern lines along the sweep axis.
class OdGeHatchStrokes {
 public:
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  virtual ~OdGeHatchStrokes() = default;
  virtual double firstAtOrAfter(double x) = 0;
  virtual double next(double x) = 0;
};

class OdGeEqualStepHatchStrokes : public OdGeHatchStrokes {
 public:
  OdGeEqualStepHatchStrokes(double origin, double step) : m_origin(origin), m_step(step) {}
  double firstAtOrAfter(double x) override;
  double next(double x) override { return x + m_step; }

 private:
  double m_origin, m_step;
};

class OdGeNonEqualStepHatchStrokes : public OdGeHatchStrokes {
 public:
  explicit OdGeNonEqualStepHatchStrokes(std::vector<double> sortedPositions)
      : m_positions(std::move(sortedPositions)) {}
  double firstAtOrAfter(double x) override;
  double next(double x) override;

 private:
  std::vector<double> m_positions;
  std::ptrdiff_t m_cursor = -1;
};

// Receives dashes (a dot has equal ends); false stops the generator.
class OdGeHatchDashTaker {
 public:
  virtual ~OdGeHatchDashTaker() = default;
  virtual bool addDash(const OdGePoint2d& start, const OdGePoint2d& end) = 0;
};

struct OdGeHatchTolerance {
  double point = 2e-11 / 3;
  double length = 2e-11;
};

// The inside intervals of the upright lines at `positions` over `segments` (one flag word per
// segment), appended to `strokes` as (x, lower y) - (x, upper y). False, with the strokes found
// so far, when there would be more than `maxStrokes`.
bool odHatchFillStrokes(const std::vector<OdGeHatchSegment>& segments,
                        const std::vector<std::uint32_t>& flags, OdGeHatchStrokes& positions,
                        int hatchStyle, const OdGeHatchTolerance& tolerance,
                        std::vector<OdGeHatchSegment>& strokes,
                        std::size_t maxStrokes = std::numeric_limits<std::size_t>::max());

// A piece of a solid fill between two upright lines: lower and upper heights at x0 and at x1.
struct OdGeHatchTrapezoid {
  double x0, x1, lower0, upper0, lower1, upper1;
};

// The inside of the boundary as trapezoids between neighbouring segment end points. With
// `mergeAlongEdges` a trapezoid goes on across end points of other segments as long as the same
// two segments bound it: the same area in far fewer pieces (a plain fill); without it every
// piece lies between two neighbouring end points (a gradient shades piece by piece).
// False, with `out` empty, when the pieces would pass the memory budget of the conversion on
// this thread (OdMemoryBudget): crossing loops cut a fill into pieces that grow with the square
// of the loops.
bool odHatchFillTrapezoids(const std::vector<OdGeHatchSegment>& segments,
                           const std::vector<std::uint32_t>& flags, int hatchStyle,
                           const OdGeHatchTolerance& tolerance,
                           std::vector<OdGeHatchTrapezoid>& out, bool mergeAlongEdges = false);

// 0 when every family was drawn; 292 when a family would exceed `densityLimit` dashes (families
// before it stay delivered): by the size of the area, or because its lines cross so many loops
// that they are cut into more than twice the limit of pieces; 313 when the taker stopped; 5 for boundaries that are not finite.
OdResult odComputeHatchLineStrokes(const OdHatchPattern& lines,
                                   const std::vector<OdGeHatchSegment>& segments,
                                   const std::vector<std::uint32_t>& flags,
                                   const OdGeHatchTolerance& tolerance, int hatchStyle,
                                   double densityLimit, OdGeHatchDashTaker& taker);
