// OdModelerGeometryCreatorPE: the creator class's extension that turns a trimmed NURBS
// surface (the surface, and its trimming loops each as 3D curves and as parameter-space
// curves, parallel loop for loop and curve for curve) into a modeler object whose body is one
// face on that surface. The modeler module attaches one to the class
// "OdModelerGeometryCreator" while it runs.
#pragma once

#include <vector>
#include "modeler/entities/OdModelerGeometry.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeSurface.h"

using OdTrimLoops3d = std::vector<std::vector<const OdGeCurve3d*>>;
using OdTrimLoops2d = std::vector<std::vector<const OdGeCurve2d*>>;

class OdModelerGeometryCreatorPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreatorPE);

  // 5 for no loops; with `validate`, the first broken rule of `validateTrimmedSurface`;
  // the model builder's code (5 for a surface that is not NURBS or loops it cannot make);
  // 9 when nothing could be read back; 144 on an exception. `poles` goes to the model's
  // builder (a loop around the first of them is closed through it). `out` is written only on
  // success.
  virtual OdResult createModelerFromNurbs(const OdGeSurface* surface, const OdTrimLoops3d& loops3d,
                                          const OdTrimLoops2d& loops2d,
                                          const std::vector<OdGePoint3d>& poles,
                                          OdModelerGeometryPtr& out, bool validate) = 0;
  // 451 loop or curve counts that differ, 457 a curve's interval not its parameter curve's,
  // 452 a first loop without curves, 453 curves not head to tail, 454 a loop that does not
  // close, 455 a loop off the surface, 456 a loop crossing itself; 0 when all pass.
  virtual OdResult validateTrimmedSurface(const OdGeSurface* surface, const OdTrimLoops3d& loops3d,
                                          const OdTrimLoops2d& loops2d) = 0;

 protected:
  OdModelerGeometryCreatorPE() = default;
};
using OdModelerGeometryCreatorPEPtr = OdSmartPtr<OdModelerGeometryCreatorPE>;
