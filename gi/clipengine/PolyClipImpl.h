// The boolean polygon clipper's machinery, shared by its input, sweep and output files.
#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <queue>
#include <vector>
#include "gi/clipengine/ClipException.h"
#include "gi/clipengine/PolyClip.h"
#include "gi/clipengine/PolyClipRecords.h"

namespace ExClip {

using Edge = PolyClipEdge;
using OutPt = PolyClipContourPoint;
using Contour = PolyClipContour;

// Holds data of two lifetimes: prepared paths with their tolerances, which survive an execution,
// and the contours, points and joins of one run, which releaseExecution() drops. Edges, contours
// and points refer to each other by raw pointer, so none of them may be relocated while linked.
struct PolyClip::Impl {
  explicit Impl(unsigned options);

  // ---- prepared input -------------------------------------------------------------------
  PolyClipState::Paths paths;
  std::size_t currentMinimum = 0;
  // Largest |x| or |y| added so far under autoTolerance. Tolerances are recomputed only when a
  // coordinate exceeds it, so they follow the biggest input and not the latest.
  double largestMagnitude = 0.0;
  ClipPolyTolerances tol;
  ClipTolerance toleranceSetting;
  bool keepCollinear = false;
  bool hasOpenPaths = false;
  bool autoTolerance = false;

  // ---- one execution ----------------------------------------------------------------------
  std::deque<std::unique_ptr<Contour>> contourStore;
  // Indexed by contour number; contourStore owns the records. A merged contour keeps its slot,
  // because output points still carry its old number and contourOf() has to look it up.
  std::vector<Contour*> contours;
  // A deque, because growing it at the end leaves existing points at their addresses and the rings
  // are made of raw links. Points taken out of a ring stay here until the execution is released.
  std::deque<OutPt> outputPoints;
  // Each entry names two output points that may lie on a shared edge, and an offset point that
  // tells where that edge runs. They are worked off after the sweep, when the rings are complete.
  std::vector<PolyClipJoin> joins;
  std::vector<PolyClipJoin> ghostJoins;
  std::vector<PolyClipIntersection> intersections;
  PolyClipOperation operation = PolyClipOperation::kIntersection;
  // A max-heap: the largest y comes out first, which matches a sweep that starts at the bottoms
  // (large y) and moves towards smaller y.
  std::priority_queue<double> scanbeam;
  Edge* activeEdges = nullptr;
  Edge* sortedEdges = nullptr;
  PolyFillRule clipFill = PolyFillRule::kEvenOdd;
  PolyFillRule subjectFill = PolyFillRule::kEvenOdd;
  bool executing = false;
  bool reverseOrientation = false;
  bool simpleOutput = false;

  // ---- tolerance tests --------------------------------------------------------------------
  bool equal(double a, double b) const { return std::fabs(a - b) <= tol.linear; }
  // Compares each axis on its own and ignores z. Like every tolerance test it is not transitive: a
  // may equal b and b equal c while a and c differ, which is why ring walks elsewhere carry step
  // budgets.
  bool pointsEqual(const PolyPoint& a, const PolyPoint& b) const {
    return equal(a.x, b.x) && equal(a.y, b.y);
  }
  // Same threshold as in setEdgeEnds(), so an edge is horizontal here exactly when its slope was
  // set to kHorizontalSlope.
  bool isHorizontal(const Edge* e) const { return std::fabs(e->deltaY) <= tol.linear; }
  // Cross product of the two directions, so no division and no special case for horizontals.
  // Deltas (2, -4) and (3, -6) give |-12 + 12| = 0, hence parallel.
  bool slopesEqual(const Edge* e1, const Edge* e2) const {
    return std::fabs(e1->deltaY * e2->deltaX - e1->deltaX * e2->deltaY) <= tol.area;
  }
  // The value compared is twice the area of the triangle p1, p2, p3, which is why the area
  // tolerance applies and not the linear one.
  bool pointsCollinear(const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3) const {
    return std::fabs((p1.y - p2.y) * (p2.x - p3.x) - (p2.y - p3.y) * (p1.x - p2.x)) <= tol.area;
  }
  // At the top the stored x is returned, free of rounding and of the placeholder slope of a
  // horizontal. Elsewhere x follows from the bottom: for bottom (0, 10) and top (5, 0) the slope
  // is -0.5, and y = 4 gives 0 - 0.5 * (4 - 10) = 3.
  double edgeXAtY(const Edge* e, double y) const {
    if (equal(y, e->top.y)) return e->top.x;
    return e->bottom.x + e->slope * (y - e->bottom.y);
  }
  bool between(const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3) const;

  // ---- input (PolyClipInput.cpp) ----------------------------------------------------------
  bool addPath(std::span<const PolyPoint> path, PolyPathRole role, bool closed);
  void setEdgeEnds(Edge* e) const;
  void reverseHorizontal(Edge* e) const;
  Edge* findNextMinimum(Edge* e, std::size_t budget) const;
  Edge* processBound(Edge* e, bool forward, std::size_t budget);
  bool boundsDisjoint(Edge* edges, std::size_t count, std::size_t firstMinimum) const;
  void clear();
  void removePathsOfType(PolyPathRole role);
  void reset();

  // ---- sweep (PolyClipSweep.cpp) ----------------------------------------------------------
  bool executeSweep();
  void runSweep();
  double popScanbeam();
  PolyFillRule ownRule(const Edge* e) const {
    return e->role == PolyPathRole::kSubject ? subjectFill : clipFill;
  }
  PolyFillRule otherRule(const Edge* e) const {
    return e->role == PolyPathRole::kSubject ? clipFill : subjectFill;
  }
  void insertMinima(double botY);
  void insertActive(Edge* e, Edge* start);
  bool insertsBefore(const Edge* a, const Edge* e) const;
  void windingCounts(Edge* e);
  bool contributing(const Edge* e) const;
  Edge* updateEdgeIntoActive(Edge* e);
  void processHorizontals(bool atTop);
  void processHorizontal(Edge* h, bool atTop);
  Edge* maximaPair(const Edge* e) const;
  bool processIntersections(double topY);
  void buildIntersections(double topY);
  bool fixIntersectionOrder();
  PolyPoint intersectionPoint(const Edge* e1, const Edge* e2) const;
  void setIntersectionPointData(PolyPoint& pt, const Edge* e1, const Edge* e2) const;
  void intersectEdges(Edge* e1, Edge* e2, PolyPoint pt);
  void processEdgesAtTop(double topY);
  void doMaximum(Edge* e);
  void addToSortedFront(Edge* e);
  void removeFromSorted(Edge* e);
  void copyActiveToSorted();
  void swapActive(Edge* e1, Edge* e2);
  void swapSorted(Edge* e1, Edge* e2);
  void deleteFromActive(Edge* e);

  // ---- output contours (PolyClipOutput.cpp) -----------------------------------------------
  OutPt* newPoint(int contour, const PolyPoint& pt);
  Contour* newContour();
  OutPt* addOutputPoint(Edge* e, const PolyPoint& pt);
  void setHoleState(const Edge* e, Contour* c);
  OutPt* addLocalMinimumContour(Edge* e1, Edge* e2, const PolyPoint& pt);
  void addLocalMaximumContour(Edge* e1, Edge* e2, const PolyPoint& pt);
  void appendContour(Edge* e1, Edge* e2);
  Contour* lowestContour(Contour* r1, Contour* r2);
  OutPt* bottomPoint(OutPt* start) const;
  bool firstIsBottomPoint(const OutPt* p1, const OutPt* p2) const;
  void addJoin(OutPt* p1, OutPt* p2, const PolyPoint& offset);
  void addGhostJoin(OutPt* p1, const PolyPoint& offset);
  Contour* contourOf(const OutPt* p) const;
  void postProcess();
  void joinCommonEdges();
  bool joinPoints(PolyClipJoin& j, Contour* r1, Contour* r2);
  bool joinHorizontal(OutPt* op1, OutPt* op1b, OutPt* op2, OutPt* op2b, const PolyPoint& pt,
                      bool discardLeft);
  OutPt* dupPoint(OutPt* p, bool after);
  OutPt* crossLink(OutPt* op1, OutPt* op2, bool reverse);
  void fixupContour(Contour* r);
  void splitTouchingContours();
  int pointInRing(const PolyPoint& p, const OutPt* ring) const;
  bool ringInsideRing(const OutPt* a, const OutPt* b) const;
  static double ringArea(const OutPt* start);
  static void reverseRing(OutPt* start);
  static std::size_t ringCount(const OutPt* start);
  // Whether `point` is on the ring that `start` is on.
  static bool ringHolds(const OutPt* start, const OutPt* point);
  void renumberRing(Contour* c);
  void redirectFirstLeft(Contour* from, Contour* to);
  void moveInsideFirstLefts(Contour* oldOwner, Contour* newOwner, bool onlyOtherHoleState);
  static Contour* parseFirstLeft(Contour* c, std::size_t budget);
  void buildTree(PolyTree& tree);
  void releaseExecution();
};

}  // namespace ExClip
