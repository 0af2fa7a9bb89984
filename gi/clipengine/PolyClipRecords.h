// Working records of the boolean polygon clipper (private to the clipping engine).
#pragma once

#include <deque>
#include <memory>
#include <vector>
#include "gi/clipengine/PolyClip.h"

namespace ExClip {

inline constexpr double kHorizontalSlope = -1e40;
inline constexpr int kUnassigned = -1;
inline constexpr int kSkip = -2;  // the edge closing an open path; never swept

enum PolyEdgeSide : int { kSideNone = 0, kSideLeft = 1, kSideRight = 2 };

// One edge per vertex of an added path: from that vertex to the next. The sweep runs from the
// greatest y to the least, so an edge's bottom is its end with the greater y.
struct PolyClipEdge {
  PolyPoint bottom, current, top;
  double deltaX = 0.0, deltaY = 0.0, slope = 0.0;
  PolyPathRole role = PolyPathRole::kSubject;
  int side = kSideNone;
  int windDelta = 0;
  int windCount = 0;
  int windCount2 = 0;
  int contourIndex = kUnassigned;
  PolyClipEdge* next = nullptr;
  PolyClipEdge* previous = nullptr;
  PolyClipEdge* nextInBound = nullptr;
  PolyClipEdge* nextActive = nullptr;
  PolyClipEdge* previousActive = nullptr;
  PolyClipEdge* nextSorted = nullptr;
  PolyClipEdge* previousSorted = nullptr;
};

// The edges of one added path. Their storage never moves once linked.
struct PolyClipEdgeList {
  PolyPathRole role = PolyPathRole::kSubject;
  std::unique_ptr<PolyClipEdge[]> edges;
  std::size_t count = 0;
};

struct PolyClipMinimum {
  double y = 0.0;
  PolyClipEdge* leftBound = nullptr;
  PolyClipEdge* rightBound = nullptr;
};

struct PolyClipContourPoint {
  int contour = 0;
  PolyPoint point;
  PolyClipContourPoint* next = nullptr;
  PolyClipContourPoint* previous = nullptr;
};

struct PolyClipContour {
  int number = 0;
  bool isHole = false;
  bool isOpen = false;
  PolyClipContour* firstLeft = nullptr;
  PolyNode* treeNode = nullptr;
  PolyClipContourPoint* start = nullptr;
  PolyClipContourPoint* bottomPoint = nullptr;
};

struct PolyClipJoin {
  PolyClipContourPoint* first = nullptr;
  PolyClipContourPoint* second = nullptr;
  PolyPoint offset;
};

struct PolyClipIntersection {
  PolyClipEdge* e1 = nullptr;
  PolyClipEdge* e2 = nullptr;
  PolyPoint point;
};

// The prepared input: edge lists and local minima.
struct PolyClipState::Paths {
  std::vector<std::unique_ptr<PolyClipEdgeList>> edgeLists;
  std::vector<PolyClipMinimum> minima;
};

}  // namespace ExClip
