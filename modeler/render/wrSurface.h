// Surface adapters: what the tessellator and the wire drawer ask of a face's surface instead of
// asking the geometry library directly. One adapter wraps one face's surface (and owns it) and
// answers the grid steps of the shaded triangulation, the seam margins of closed directions,
// the sides of the parameter box that collapse to a point (poles), the parameters of a 3D
// point, the isolines (how many, where, and how one is drawn) and the (u, v) polyline of an
// edge of the face.
//
// The parameter box of a face is an OdGeExtents2d (u along x, v along y). Degenerate-side
// masks: 1 the side u = uMax collapses to a point, 2 v = vMax, 4 u = uMin, 8 v = vMin; 15 asks
// for any of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeSurface.h"

class wrEdgeSampleCache;
class wrFaceLoops;
class wrIsolineGroups;
class wrIsolineEnds;

enum wrDegenerateSide : int {
  kDegenerateUMax = 1,
  kDegenerateVMax = 2,
  kDegenerateUMin = 4,
  kDegenerateVMin = 8,
  kDegenerateAny = 15,
};

// What the wire drawer asks for: the isoline counts across u and v, whether they are the
// surface's own pair (else both come from the drawing's isoline setting), and the NURBS
// inversion switch of the render settings.
struct wrIsolineRequest {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::uint8_t explicitCounts = 0;
  std::uint8_t nurbsPlainInversion = 0;
};

// A grid or isoline lattice: the first line in each direction and the distance between lines.
struct wrLattice {
  double uStart = 0.0;
  double vStart = 0.0;
  double uStep = 0.0;
  double vStep = 0.0;
};

// A surface's parameter envelope; an unbounded side reads as -HUGE_VAL (lower) or HUGE_VAL.
struct wrEnvelope {
  double uLower = -HUGE_VAL, uUpper = HUGE_VAL, vLower = -HUGE_VAL, vUpper = HUGE_VAL;
  bool uBounded = false, vBounded = false;

  static wrEnvelope of(const OdGeSurface& surface);
  double uSpan() const { return uBounded ? uUpper - uLower : HUGE_VAL; }
  double vSpan() const { return vBounded ? vUpper - vLower : HUGE_VAL; }
};

// The multiple of the period p to add to x so that it is not below lo (while x < lo, x += p),
// and to take off so that it is not above hi; 0 when no finite number of periods does it, so
// that a wild value from a drawing costs no endless loop.
inline double wrLiftOver(double x, double lo, double p) {
  if (!(x < lo) || !(p > 0.0)) return 0.0;
  double n = std::ceil((lo - x) / p);
  if (!std::isfinite(n)) return 0.0;
  if (x + n * p < lo) n += 1.0;
  return n * p;
}
inline double wrLowerUnder(double x, double hi, double p) { return wrLiftOver(-x, -hi, p); }

// The parameter answer meaning "no answer".
inline OdGePoint2d wrNoParam() { return OdGePoint2d(-HUGE_VAL, -HUGE_VAL); }
inline bool wrIsNoParam(const OdGePoint2d& uv) { return uv.x == -HUGE_VAL; }

struct wrInversionBudget;

class wrSurface {
 public:
  wrSurface() = default;
  wrSurface(const wrSurface&) = delete;
  wrSurface& operator=(const wrSurface&) = delete;
  virtual ~wrSurface() = default;

  // Edge tracing: the (u, v) polyline of an edge on this surface, appended to `output` (null
  // only fills the edge-sample cache). curveForward: the curve's parameter runs from start to
  // end; outputForward: the polyline must run from start to end.
  virtual void traceEdge(const OdGePoint3d& start, const OdGePoint3d& end, bool curveForward,
                         bool outputForward, const OdGeCurve3d& curve, const OdGeCurve2d* pcurve,
                         OdGePoint2dArray* output) = 0;
  virtual void traceGeneralCurve(double tFrom, double tTo, const OdGePoint2d& uvStart,
                                 const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                                 OdGePoint2dArray* output) = 0;
  virtual void traceLineSegment(double tFrom, double tTo, const OdGePoint2d& uvStart,
                                const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                                OdGePoint2dArray* output) = 0;
  virtual void traceArc(double tFrom, double tTo, const OdGePoint2d& uvStart,
                        const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                        OdGePoint2dArray* output) = 0;

  virtual bool hasDegenerateSide(int mask) = 0;
  // The shaded grid over a box; true (failure, `out` untouched) without a box.
  virtual bool gridBox(const OdGeExtents2d* box, wrLattice& out,
                       const wrIsolineRequest* params) = 0;
  // How far apart two neighbouring parameters may lie before they count as being on opposite
  // sides of the seam; HUGE_VAL for a direction that is not closed.
  virtual double uSeamMargin() = 0;
  virtual double vSeamMargin() = 0;
  // The grid step (0 = no limit); reduced gives a little less, to stay inside the limit.
  virtual double uStep(bool reduced, const wrIsolineRequest* params) = 0;
  virtual double vStep(bool reduced, const wrIsolineRequest* params) = 0;
  virtual bool noUIsolines(const wrIsolineRequest* params) = 0;
  virtual bool noVIsolines(const wrIsolineRequest* params) = 0;
  virtual int uIsolineCount(const wrIsolineRequest* params) = 0;
  virtual int vIsolineCount(const wrIsolineRequest* params) = 0;
  // The (u, v) image of a vertex that sits on a pole: the pole's side as a polyline.
  virtual void vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                           const wrIsolineRequest* params) = 0;
  // One isoline at constant v from uFrom to uTo (resp. at constant u), into the draw object's
  // geometry sink.
  virtual void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) = 0;
  virtual void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) = 0;
  virtual const OdGeSurface& geSurface() const = 0;
  // Parameters of a point with the adapter's tolerance rule; u = -HUGE_VAL means no answer.
  virtual OdGePoint2d paramOfPoint(const OdGePoint3d& point, double hint);
  virtual OdGePoint2d paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol);
  // With a pcurve its point at t (wrapped into the envelope of a closed surface), else the
  // inversion of the point.
  virtual OdGePoint2d paramOfPointHinted(const OdGeCurve2d* pcurve, double t,
                                         const OdGePoint3d& point, double hint);
  // Where the isolines start and how far apart they are; true (failure) when isolines are
  // wanted and no box is given.
  virtual bool isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                              const wrIsolineRequest* params) = 0;
  // The kind's own grid steps from the render settings (0 = no limit).
  virtual void maxSteps(double& uStep, double& vStep) = 0;
  // The shaded path's grid lines of constant u and of constant v cut to the face's loops,
  // handed to the line groups and the isoline ends.
  virtual void faceIsolines(wrFaceLoops& loops, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                            wrIsolineEnds& ends) = 0;
  // The parameter that stays constant along the surface's straight rulings (1: every line of
  // constant v is straight, as on cylinders and cones), or -1 for a surface without them. The
  // cell triangulation pairs boundary points along rulings so that a ruled side is cut into
  // flat quads between matching points.
  virtual int rulingParameter() const { return -1; }

  bool windingFlipped() const { return m_windingFlipped; }
  void setWindingFlipped(bool flipped) { m_windingFlipped = flipped; }

  // Chord deviation of the edge sampling of tracing; set by the wire drawer before it traces.
  double curveDeviation = 0.0;
  // Tolerance of point inversion; 0 uses the caller's hint.
  double inversionTolerance = 0.0;
  // The render settings (shaded drawing) or the isoline request (wire drawing), not owned;
  // null when not set. wireMode says which one the steps read.
  const wrRenderSettings* settings = nullptr;
  const wrIsolineRequest* isolineRequest = nullptr;
  // Wire drawing's shared edge samples, not owned; null traces with samples of its own.
  wrEdgeSampleCache* edgeCache = nullptr;
  // The face normal agrees with the surface normal.
  bool orientedToSurface = false;
  bool wireMode = false;

  // Edge tracing's point inversions are bounded: a surface without a closed-form inverse
  // costs hundreds of evaluations an inversion, and a model from a file can ask for samples
  // without end. The wire drawer sets a face's budget before it traces the face's loops;
  // negative sets no bound. Once an edge or the face asks for more than its share,
  // `tracingBudgetSpent` is set and tracing inverts no further point for the face.
  std::int64_t faceInversionsLeft = -1;
  bool tracingBudgetSpent = false;
  // The shaded path's edge samples are bounded alike: the edge sample table lends every
  // adapter of a B-rep one shared budget while it samples (null sets no bound). An inversion
  // past it answers no parameter and marks the budget spent, and the table fails.
  wrInversionBudget* sampleBudget = nullptr;
  // Takes one inversion of the edge being traced (`edgeInversions` counts them, reset by
  // `traceEdge`) from the face's budget; false, marking the budget spent, when none is left.
  bool takeTracingInversion();

 protected:
  std::int64_t edgeInversions = 0;

 private:
  bool m_windingFlipped = false;
};

// The work of point inversions left, shared by the adapters of one B-rep. An inversion costs
// what one evaluation of its surface costs, in sixteenths of a bicubic patch's: a NURBS surface
// of high degree, as a file can give, costs as many plain inversions as its basis products.
struct wrInversionBudget {
  std::int64_t left = 0;
  bool spent = false;
  // Takes one inversion on the surface; false, marking the budget spent, when too little is
  // left.
  bool take(const OdGeSurface& surface);
};

// The bounds of edge tracing, in point inversions (a few hundred evaluations of the surface
// each where it has no closed-form inverse). One edge at most this many: its samples and its
// seam refinements (the corpus's most is 613, a planar face's edge of 2004/Surface.dxf)...
constexpr std::int64_t kTracingInversionsPerEdge = 1024;
// ...all edges of one face at most this many (ATMOS-DC22S at ISOLINES 12 takes 50 at most)...
constexpr std::int64_t kTracingInversionsPerFace = 2048;
// ...and all faces of one B-rep in one drawing at most this many (the corpus's most is 300): a
// small model from a file can hold many faces of costly edges.
constexpr std::int64_t kTracingInversionsPerBrep = 2048;
// The bound of the shaded path's edge samples of one B-rep, in point inversions of samples on
// faces whose edges have no parameter curves, as bicubic ones (the corpus's most is 148, at
// FACETRES 0.5): the bound of a B-rep of up to 32 faces (wrSampleInversionBound for others).
constexpr std::int64_t kSampleInversionsPerBrep = 2048 * 16;

// The summary of an adapter that the loop steps read.
struct wrParamDomain {
  bool closedU = false, closedV = false;
  double marginV = HUGE_VAL, marginU = HUGE_VAL;
  double uLower = 0.0, uUpper = 0.0, vLower = 0.0, vUpper = 0.0;
  // Upper minus lower; -1 for an unbounded direction.
  double periodU = -1.0, periodV = -1.0;
  bool poleULower = false, poleUUpper = false, poleVLower = false, poleVUpper = false;
  bool anyPole = false;
  bool planeOrNurbs = false;

  static wrParamDomain build(wrSurface& adapter);
};
