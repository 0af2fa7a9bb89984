// Wire drawing of a B-rep's faces: for every face, isolines of its surface cut to the face's
// boundary. Each face's loops are traced into its surface's (u, v) space, repaired at seams and
// poles, closed into regions of the parameter box, and the equal-step lines of constant u and
// of constant v are cut by that boundary; each inside piece is drawn through the face's
// adapter with the face's colour and GS marker 4k + 1. Edges are not drawn here.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/wrSurface.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeSurface.h"

class wrFaceLoops;

// The common base of the wire and the shaded drawer.
class wrBaseRender {
 public:
  virtual ~wrBaseRender() = default;
};

class wrDrawBrep : public wrBaseRender {
 public:
  wrDrawBrep(std::int32_t firstCount, std::int32_t secondCount, bool explicitCounts,
             bool nurbsPlainInversion);

  // The faces left without isolines, by why.
  struct Omitted {
    // The face's data broke the preparation (an index error, a loop on corners only).
    int brokenFaces = 0;
    // Tracing the face's edges ran past its inversion budget (kTracingInversionsPerEdge,
    // kTracingInversionsPerFace, or what is left of kTracingInversionsPerBrep).
    int facesOverBudget = 0;
    int total() const { return brokenFaces + facesOverBudget; }
  };
  // Faces whose preparation failed on broken data or whose tracing ran past its budget are
  // left without isolines; the others are drawn. With `onlyFaces`, only the faces in it
  // (keyed as the face table keys them) are drawn.
  Omitted drawWires(const OdBrBrep& brep, OdGiCommonDraw* drawObject,
                    const std::unordered_set<std::int64_t>* onlyFaces = nullptr);

  const wrIsolineRequest& request() const { return m_request; }

  // What became of one face's boundary on its way to closed regions.
  struct Regions {
    bool cornersAgree = true;
    bool assembled = true;
    // False when tracing ran past the adapter's inversion budget: the loops are incomplete
    // and were not closed into regions.
    bool traced = true;
  };
  // Traces the face's loops into `loops` (whose adapter is set up for this drawer) and, when
  // isolines are wanted and the tracing stayed within its budget, turns them into closed
  // regions of the parameter box.
  Regions buildFaceRegions(wrFaceLoops& loops, const OdBrFace& face, OdGiCommonDraw& drawObject,
                           bool wanted);

 private:
  void traceLoops(wrFaceLoops& loops, wrSurface& adapter, const OdBrFace& face,
                  OdGiCommonDraw& drawObject, bool wanted);
  void drawFaceIsolines(wrFaceLoops& loops, wrSurface& adapter, bool noU, bool noV,
                        OdGiCommonDraw& drawObject);

  // The lines of an explicit count pair in one direction (wrExplicitIsolines.h).
  std::vector<double> explicitCountValues(wrFaceLoops& loops, const OdGeSurface& surface,
                                          int direction) const;

  wrIsolineRequest m_request;
  OdGeNurbCurve2d m_scratchCurve;
  // The box of a plane face's edges' control polygons, for an explicit count pair.
  OdGeExtents2d m_controlBox;
  // Whether this drawing has asked the draw object for the isoline deviation yet.
  bool m_isolineDeviationAsked = false;
};

// A single loop on a cylinder or cone: the flip of the loop kinds follows its own winding.
void wrLoneLoopOrientation(const wrFaceLoops& loops, bool& flip);
