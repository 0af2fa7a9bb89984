// Checks of a whole solid model against itself: every face gives its surface, every vertex lies
// on the faces that use it, every edge's curve runs through its end vertices, and every
// parameter-space curve lands on its face at its edge's ends. Faces are counted by surface
// kind. Shared by the corpus tests of the model (DXF texts) and of the modeler entities (DWG).
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace acistest {

inline const char* surfaceKindName(int kind) {
  switch (kind) {
    case 25:
      return "plane";
    case 29:
      return "sphere";
    case 30:
    case 32:
    case 73:
    case 74:
      return "cone or cylinder";
    case 31:
      return "torus";
    case 49:
      return "spline";
    default:
      return "other";
  }
}

struct FaceTally {
  std::map<std::string, int> faces;
  int vertexChecks = 0;
  int edgeChecks = 0;
  int edgesWithoutCurve = 0;
  // Edges collapsed to a point (a cone's apex): no curve, nothing to check.
  int pointEdges = 0;
  int pcurveChecks = 0;
  int nurbsChecks = 0;
  // Edges on intersection curves of subtypes whose own geometry is not evaluated here, by
  // subtype name: they are left out of the curve checks.
  std::map<std::string, int> skippedCurves;

  std::string facesText() const {
    std::ostringstream text;
    for (const auto& [kind, count] : faces) text << kind << " " << count << "; ";
    return text.str();
  }
};

inline double modelSize(ACIS::File& model) {
  OdGeExtents3d box;
  for (int i = 1; i <= model.vertexCount(); ++i)
    box.addPoint(static_cast<ACIS::Vertex*>(model.subentity(3, i))->position());
  return box.minPoint().distanceTo(box.maxPoint());
}

// The subtype name of an edge's intersection curve when it is one of the skipped kinds.
inline std::string skippedSubtypeOf(const ACIS::Edge& edge,
                                    const std::vector<std::string>& skipped) {
  auto* record = dynamic_cast<ACIS::Intcurve*>(edge.curve());
  if (!record) return {};
  try {
    const std::string name = record->intcurve().subtype()->typeName(21800);
    if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) return name;
  } catch (const ACIS::ABException&) {
  }
  return {};
}

// `skipped`: intersection-curve subtype names (long form) whose edges are counted, not checked.
inline void checkModelFaces(ACIS::File& model, FaceTally& tally,
                            const std::vector<std::string>& skipped = {}) {
  const double tol = 1e-6 * std::max(modelSize(model), 1.0);
  for (int i = 1; i <= model.faceCount(); ++i) {
    auto* face = static_cast<ACIS::Face*>(model.subentity(1, i));
    int kind = 0;
    ASSERT_TRUE(face->getSurfaceType(kind)) << "face " << i;
    ++tally.faces[surfaceKindName(kind)];
    std::unique_ptr<OdGeSurface> surface(face->getSurface());
    ASSERT_TRUE(surface) << "face " << i;
    // Planes, cones and cylinders are bounded by the face's parameter box, which holds every
    // vertex of the face.
    const bool boxed = std::string(surfaceKindName(kind)) == "plane" ||
                       std::string(surfaceKindName(kind)) == "cone or cylinder";
    OdGeInterval uBox, vBox;
    surface->getEnvelope(uBox, vBox);
    if (boxed) {
      EXPECT_TRUE(uBox.isBounded()) << surfaceKindName(kind) << " face " << i;
      // Their NURBS form lies on them.
      OdGeNurbSurface nurbs;
      EXPECT_TRUE(face->getSurfaceAsNurb(nurbs)) << surfaceKindName(kind) << " face " << i;
      OdGeInterval u, v;
      nurbs.getEnvelope(u, v);
      for (double a : {0.0, 0.37, 1.0}) {
        for (double b : {0.0, 0.61, 1.0}) {
          const OdGePoint3d p = nurbs.evalPoint(
              OdGePoint2d(u.lowerBound() + a * u.length(), v.lowerBound() + b * v.length()));
          EXPECT_LE(surface->closestPointTo(p).distanceTo(p), tol)
              << surfaceKindName(kind) << " face " << i << " NURBS form";
        }
      }
      ++tally.nurbsChecks;
    }
    ACIS::Loop* firstLoop = face->loop();
    for (ACIS::Loop* loop = firstLoop; loop;) {
      ACIS::Coedge* first = loop->coedge();
      for (ACIS::Coedge* c = first; c;) {
        ACIS::Edge* edge = c->edge();
        ACIS::Vertex* ends[] = {edge->startVertex(), edge->endVertex()};
        for (ACIS::Vertex* v : ends) {
          const OdGePoint3d p = v->position();
          EXPECT_LE(surface->closestPointTo(p).distanceTo(p), tol)
              << surfaceKindName(kind) << " face " << i;
          if (boxed && uBox.isBounded()) {
            const double u = surface->paramOf(p).x;
            EXPECT_TRUE(u >= uBox.lowerBound() - 1e-9 && u <= uBox.upperBound() + 1e-9)
                << surfaceKindName(kind) << " face " << i << " u " << u;
          }
          ++tally.vertexChecks;
        }
        const std::string skip = skippedSubtypeOf(*edge, skipped);
        std::unique_ptr<OdGeCurve3d> curve(skip.empty() ? edge->getCurve() : nullptr);
        if (!skip.empty()) {
          ++tally.skippedCurves[skip];
        } else if (!curve && !edge->curve()) {
          ++tally.pointEdges;
        } else if (!curve) {
          ++tally.edgesWithoutCurve;
        } else {
          OdGeInterval interval;
          curve->getInterval(interval);
          // The vertices lie on the curve, an open edge's at the ends of its interval.
          const bool closed = ends[0] == ends[1];
          for (ACIS::Vertex* v : ends) {
            const OdGePoint3d p = v->position();
            double d = curve->distanceTo(p);
            if (!closed && interval.isBounded())
              d = std::min(curve->evalPoint(interval.lowerBound()).distanceTo(p),
                           curve->evalPoint(interval.upperBound()).distanceTo(p));
            EXPECT_LE(d, tol) << "edge of face " << i << " curve kind " << curve->type();
          }
          ++tally.edgeChecks;
        }
        OdGeNurbCurve2d pcurve;
        if (loop->getParamCurve(c, pcurve)) {
          OdGeInterval interval;
          pcurve.getInterval(interval);
          for (double t : {interval.lowerBound(), interval.upperBound()}) {
            const OdGePoint3d onFace = surface->evalPoint(pcurve.evalPoint(t));
            const double d = std::min(onFace.distanceTo(ends[0]->position()),
                                      onFace.distanceTo(ends[1]->position()));
            EXPECT_LE(d, tol) << "pcurve of face " << i;
          }
          ++tally.pcurveChecks;
        }
        c = c->next();
        if (c == first) break;
      }
      loop = loop->nextLoop();
      if (loop == firstLoop) break;
    }
  }
}

}  // namespace acistest
