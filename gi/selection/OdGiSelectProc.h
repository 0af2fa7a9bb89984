// The node at the end of a selection conveyor. It draws nothing: every primitive that reaches
// it is tested, in x and y, against a selection area (a rectangle, a polygon or a fence), and
// the drawables whose primitives meet it are reported to a selection reactor or marked in their
// drawable descriptions (OdGiDrawableDesc::nSelectionFlags) for the owner to act on.
//
// The owner attaches the context, sets the area, draws each drawable and calls endDrawable(0)
// after each one and endDrawable(kEndOfSelection) at the end.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "gi/OdGiDrawable.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdArray.h"

class OdGiDeviation;
class OdGiViewport;

class OdGiSelectionReactor {
 public:
  // Answer bits.
  enum : OdUInt32 { kStop = 0x1, kDone = 0x2, kNoPathForm = 0x80000000u };
  virtual ~OdGiSelectionReactor() = default;
  // `viewport` may be null when the selection runs without a view.
  virtual OdUInt32 selected(const OdGiDrawableDesc& path, const OdGiViewport* viewport) = 0;
  // Asked instead when selected() answered kNoPathForm.
  virtual OdUInt32 selectedDescription(const OdGiDrawableDesc&) { return 0; }
};

class OdGiSelectProc : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSelectProc);
  enum Mode {
    kInside = 0,           // every primitive of a drawable wholly inside
    kCrossing = 1,         // any primitive touching or inside
    kFence = 2,            // any primitive crossing the open polyline of the points
    kInsidePolygon = 3,    // kInside, the points always a polygon
    kCrossingPolygon = 4,  // kCrossing, the points always a polygon
    kDepthCrossing = 16,   // asked for depth order; runs as kCrossing
  };
  // Selection flag bits of a drawable description.
  enum : OdUInt32 {
    kFlagDone = 0x1,
    kFlagOutsideUp = 0x2,     // not wholly inside: passed on to the enclosing descriptions
    kFlagOutside = 0x4,       // not wholly inside: no inside report
    kFlagTested = 0x8,        // produced tested geometry
    kFlagTestedHere = 0x10,   // cleared by endDrawable with bit 0x1
    kFlagStop = 0x20,         // the reactor asked to stop
    kFlagReportAlways = 0x40  // set by the owner: report at the drawable's end
  };
  static constexpr OdInt32 kEndOfSelection = OdInt32(0x80000000u);

  // Returns whether the reactor answers with the path form (its probe did not say kNoPathForm).
  virtual bool setSelectionArea(const OdGePoint2d* points, OdUInt32 count, int mode,
                                OdGiSelectionReactor* reactor) = 0;
  virtual void selectionArea(OdGePoint2dArray& points, int& mode) const = 0;
  virtual void endDrawable(OdInt32 how) = 0;
  virtual void assignDeviation(const OdGiDeviation* deviation) = 0;
  virtual void assignFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // The host view's render mode: 0 tests curves as lines only, 2 and more tests faces too.
  virtual void setViewRenderMode(int mode) = 0;

  // An instance of the class registered under this name: 255 "Not initialized yet" while none
  // is, "Not that kind of class" when what it makes is no selection node.
  static OdSmartPtr<OdGiSelectProc> createInstance();
};
using OdGiSelectProcPtr = OdSmartPtr<OdGiSelectProc>;
