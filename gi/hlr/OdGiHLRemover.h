// The node that removes hidden lines. It sits where geometry arrives projected: x and y are
// positions in the view plane, z is depth (larger z nearer the viewer unless z is inverted).
// While enabled it swallows every primitive: faces become triangles, their edges and every
// other primitive become lines. Nothing leaves it until process(), which keeps, of every line
// segment, the pieces no nearer triangle covers, and draws them into the destination as
// two-point polylines in their own colour and lineweight, or keeps them as results when the
// destination is the empty geometry.
//
// Removal costs up to lines x triangles tests, and drawings come from strangers: collection is
// capped (triangles, line points) and so is the number of tests of one process(). Beyond
// either limit the lines are drawn whole, without removal, and fellBack() says so.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdArray.h"

class OdGiDeviation;

// One collected line after process(): visible parts as point pairs (start, end); with
// collect-hidden the hidden parts as pairs too.
struct OdGiHlrLine {
  OdCmEntityColor color;
  OdInt32 lineWeight = 0;
  OdInt32 marker = -1;
  OdGePoint3dArray visible;
  // Before process: the line's points. After: the hidden pairs when collected, else empty.
  OdGePoint3dArray points;
};

class OdGiHLRemover : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiHLRemover);

  struct Limits {
    OdUInt64 triangles = 1'000'000;   // triangles collected at most
    OdUInt64 linePoints = 4'000'000;  // line points collected at most
    OdUInt64 tests = 40'000'000;      // segment-against-triangle tests of one process()
  };

  virtual void assignDeviation(const OdGiDeviation* deviation) = 0;
  virtual void assignFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual void process() = 0;
  virtual void setEnabled(bool on) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setZInverted(bool on) = 0;
  virtual bool isZInverted() const = 0;
  virtual void setCollectHidden(bool on) = 0;
  virtual bool collectsHidden() const = 0;
  // The kept lines (after a process() into the empty geometry). 28 "Invalid index" beyond.
  virtual OdUInt32 resultCount() const = 0;
  virtual const OdGiHlrLine& resultAt(OdUInt32 index) const = 0;
  virtual void clearResults() = 0;
  virtual void setLimits(const Limits& limits) = 0;
  // True when the last process() drew lines whole because a limit was reached.
  virtual bool fellBack() const = 0;
};
using OdGiHLRemoverPtr = OdSmartPtr<OdGiHLRemover>;
