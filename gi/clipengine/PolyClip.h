// Boolean combinations (intersection, union, difference, exclusive or) of planar polygon sets
// in double precision: a sweep-line clipper (bounds rising from local minima, scanbeams,
// active edge list, winding counts) in which every coordinate equality is a tolerance test.
// Open paths may take part as subjects. Input from drawings is untrusted: a path with a
// non-finite or absurdly large coordinate is refused, and an inconsistent sweep ends in a
// failed execution rather than a crash or a hang.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include "gi/clipengine/ClipTolerance.h"
#include "gi/clipengine/PolyTree.h"

namespace ExClip {

enum class PolyClipOperation : std::int32_t {
  kIntersection = 0,
  kUnion = 1,
  kDifference = 2,  // subject minus clip
  kXor = 3,
};

enum class PolyFillRule : std::int32_t {
  kEvenOdd = 0,
  kNonZero = 1,
  kPositive = 2,
  kNegative = 3,
};

enum class PolyPathRole : std::int32_t {
  kSubject = 0,
  kClip = 1,
};

// Prepared paths kept between executions (a clip polygon prepared once and swept many times).
struct PolyClipState {
  PolyClipState();
  ~PolyClipState();
  PolyClipState(const PolyClipState&) = delete;
  PolyClipState& operator=(const PolyClipState&) = delete;

  struct Paths;
  std::unique_ptr<Paths> paths;
  ClipPolyTolerances tolerances;
};

class PolyClip {
 public:
  enum Option : unsigned {
    kReverseOrientation = 1,  // outer contours clockwise, holes counter-clockwise
    kSimpleOutput = 2,        // split output contours where they touch themselves
    kKeepCollinear = 4,       // a vertex between its neighbours on a straight line stays
    kAutoTolerance = 8,       // tolerances follow the magnitude of the added coordinates
  };

  explicit PolyClip(unsigned options = kKeepCollinear);
  ~PolyClip();
  PolyClip(const PolyClip&) = delete;
  PolyClip& operator=(const PolyClip&) = delete;

  // Adds one path; false when nothing was added (too few distinct points, a closed path
  // without area, a non-finite coordinate). An open clip path raises "Open paths must be a
  // subject.".
  bool addPath(std::span<const PolyPoint> path, PolyPathRole role, bool closed);
  bool addPaths(const std::vector<std::vector<PolyPoint>>& paths, PolyPathRole role, bool closed);

  // Runs one clipping into `tree`. False (and the tree left as it was) when the sweep failed
  // or an execution is already running.
  bool execute(PolyClipOperation operation, PolyTree& tree,
               PolyFillRule subjectFill = PolyFillRule::kEvenOdd,
               PolyFillRule clipFill = PolyFillRule::kEvenOdd);

  // Drops every added path; the tolerances stay.
  void clear();
  // Drops the paths of one role, keeping the others prepared for the next execution.
  void removePathsOfType(PolyPathRole role);
  // Moves the prepared paths into `state` / back from it.
  void saveState(PolyClipState& state);
  void restoreState(PolyClipState& state);

  ClipPolyTolerances& tolerances();
  ClipTolerance& toleranceSetting();
  bool simpleOutput() const;
  void setSimpleOutput(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ExClip
