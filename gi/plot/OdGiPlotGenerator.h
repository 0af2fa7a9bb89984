// The conveyor node that gives lines their printed appearance: lines wider than a pen become
// filled bands with caps and joins, the plot style's linetype dashes them, and its fill style
// hatches areas with one of eight fixed patterns. Everything it need not change passes through.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/kernel/OdArray.h"

class OdGiDeviation;

// The plot-style values a device hands in; a fresh record leaves every line as the object has it.
struct PlotStyleRecord {
  OdCmEntityColor color = OdCmEntityColor(255, 255, 255);
  OdUInt16 options = 0;
  bool adaptiveLinetype = false;  // stretch dashes to fit each segment
  OdUInt16 screening = 100;
  OdInt16 physicalPen = -1;
  OdInt16 virtualPen = -1;
  OdInt16 linetype = 31;    // 0 and 31: none; 1..30 a fixed pattern
  OdUInt16 fillStyle = 73;  // 64 solid; 65..72 hatched; others solid
  OdUInt16 endStyle = 4;    // 0 butt, 1 square, 2 round, 3 diamond, 4 disk
  OdUInt16 joinStyle = 5;   // 0 miter, 1 bevel, 2 round, 3 diamond, 5 disk
  double patternSize = 0.0;
  double lineweight = -1.0;  // millimetres

  bool operator==(const PlotStyleRecord&) const = default;
};

class OdGiPlotGenerator : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPlotGenerator);

  // A device that strokes wide lines with a native pen; true when it drew the stroke.
  class PolylineOut {
   public:
    virtual bool drawWideStroke(const OdGePoint3d* points, OdInt32 count, int capStyle,
                                int joinStyle, double width) = 0;

   protected:
    ~PolylineOut() = default;
  };
  // A device that draws wide arcs of lightweight polylines itself; true when it did.
  class WideArcOut {
   public:
    virtual bool drawWideArc(const OdGeEllipArc3d& arc, double width) = 0;

   protected:
    ~WideArcOut() = default;
  };

  virtual void setDeviationSource(const OdGiDeviation* source) = 0;
  virtual void useFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual void enable(bool on) = 0;
  virtual bool isEnabled() const = 0;
  virtual double resolution() const = 0;
  // Dots per inch; the fill patterns are rebuilt for it.
  virtual void setResolution(double dotsPerInch) = 0;
  // OdError_InvalidIndex for a linetype beyond the fixed patterns (the record is kept).
  virtual void setPlotStyle(const PlotStyleRecord& style) = 0;
  virtual void setStrokeDrawer(PolylineOut* drawer) = 0;
  virtual PolylineOut* strokeDrawer() const = 0;
  virtual void setWideArcDrawer(WideArcOut* drawer) = 0;
  virtual WideArcOut* wideArcDrawer() const = 0;
  // Device units per hundredth of a millimetre of the view drawn (0: none, then lineweights go
  // through the resolution). The device sets it for each view it draws.
  virtual void setLineweightToDeviceScale(double scale) = 0;
  // The current plot style's lineweight in device units.
  virtual double deviceLineweight() const = 0;
};
using OdGiPlotGeneratorPtr = OdSmartPtr<OdGiPlotGenerator>;
