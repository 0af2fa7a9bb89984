// OdIBrepBuilder: a caller describes one trimmed NURBS face topologically (the face on its
// surface, loops on the face, edges on 3D curves, coedges placing the edges in the loops with
// their parameter-space curves) and gets back a modeler object holding it as a body.
//
// Ids of each kind are dense and start at 0. The builder keeps pointers to the caller's
// curves and surfaces and never deletes them: they must outlive `build`. Failures are thrown
// as OdError with the codes below (and 3 for operations this builder does not provide).
#pragma once

#include "modeler/entities/OdModelerGeometry.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeSurface.h"

class OdIBrepBuilder {
 public:
  enum FaceDirection { kForward = 0, kReversed = 1 };

  virtual ~OdIBrepBuilder() = default;
  virtual int brepKind() const = 0;
  // Appends a coedge on the edge to the loop; the id counts coedges across the builder.
  // 28 for an edge or a loop id not yet given.
  virtual OdUInt32 addCoedge(OdUInt32 loopId, OdUInt32 edgeId, bool reversed,
                             const OdGeCurve2d* paramCurve) = 0;
  // 5 for a null curve.
  virtual OdUInt32 addEdge(const OdGeCurve3d* curve) = 0;
  // 5 for a null surface.
  virtual OdUInt32 addFace(const OdGeSurface* surface, FaceDirection direction) = 0;
  // 28 for a face id not yet given.
  virtual OdUInt32 addLoop(OdUInt32 faceId) = 0;
  // Shells, complexes and vertices of their own are not provided: 3.
  virtual OdUInt32 addShell(OdUInt32 /*complexId*/) = 0;
  virtual OdUInt32 addComplex() = 0;
  virtual void setFirstSetting(int value) = 0;
  // Validates, then builds: `out` holds the body, or stays null when no model could even be
  // made. 452 to 457 for a face that breaks a rule of trimmed faces, 25 for geometry of a kind
  // other than NURBS, 3 for a face count other than 1, 9 when a record cannot be made.
  virtual void build(OdModelerGeometryPtr& out) = 0;
  virtual void setSecondSetting(int value) = 0;
};
