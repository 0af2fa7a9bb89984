// The head of every vectorizer's conveyor: model-space geometry and eye-space geometry enter at
// two entries and leave, carried to output coordinates, at one output. The processor keeps the
// chain of transforms (model stack, world to eye, eye to output) with their inverses, the stack
// of clip boundaries that drawables push, and the two deviation objects through which
// tessellating nodes ask for the curve tolerance in model or eye coordinates.
//
// A second output, the world output, receives in world coordinates everything that enters either
// entry: model geometry through the model stack, eye geometry through the eye-to-world transform,
// before any clip boundary. It costs nothing while no destination is attached to it (or the empty
// geometry is). Geometry that is everywhere clipped reaches neither output.
//
// Every pushed boundary becomes a stage of the clipping node (gi/clipping/OdGiClipStack.h)
// after the transforms: what leaves the output side lies inside every boundary pushed.
#pragma once

#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxMembers.h"

class OdGiModelToViewProc : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiModelToViewProc);

  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual OdGiConveyorInput& modelEntry() = 0;
  virtual OdGiConveyorInput& eyeEntry() = 0;
  virtual OdGiConveyorOutput& outputSide() = 0;
  virtual OdGiConveyorOutput& worldOutput() = 0;
  virtual void setEyeToOutputTransform(const OdGeMatrix3d& matrix) = 0;
  virtual OdGeMatrix3d eyeToOutputTransform() const = 0;
  virtual void setEyeCoordinateSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                      const OdGeVector3d& yAxis, const OdGeVector3d& zAxis) = 0;
  virtual void setWorldToEyeTransform(const OdGeMatrix3d& matrix) = 0;
  virtual OdGeMatrix3d worldToEyeTransform() const = 0;
  virtual OdGeMatrix3d eyeToWorldTransform() const = 0;
  virtual OdGeMatrix3d modelToEyeTransform() const = 0;
  virtual OdGeMatrix3d eyeToModelTransform() const = 0;
  // Pushes the product of the current top and `matrix`.
  virtual void pushModelTransform(const OdGeMatrix3d& matrix) = 0;
  virtual void popModelTransform() = 0;
  virtual OdGeMatrix3d modelToWorldTransform() const = 0;
  virtual OdGeMatrix3d worldToModelTransform() const = 0;
  virtual void pushClipBoundary(OdGiClipBoundary* boundary,
                                OdGiAbstractClipBoundary* absolute = nullptr) = 0;
  // 4 "Not applicable" on an empty stack.
  virtual void popClipBoundary() = 0;
  virtual bool isClipping() const = 0;
  virtual bool isEverythingClipped() const = 0;
  // Five fixed deviations, one per kind; both deviation objects lose their source.
  virtual void assignFixedDeviations(const double deviations[5]) = 0;
  virtual void assignDeviation(const OdGiDeviation* source) = 0;
  virtual const OdGiDeviation& worldDeviation() const = 0;
  virtual const OdGiDeviation& modelDeviation() const = 0;
  virtual const OdGiDeviation& eyeDeviation() const = 0;
  // 0 clipping in eye coordinates, 1 in world coordinates, 2 in output coordinates.
  virtual void setClipSpace(OdUInt32 space) = 0;
  virtual OdUInt32 clipSpace() const = 0;
};
using OdGiModelToViewProcPtr = OdSmartPtr<OdGiModelToViewProc>;
