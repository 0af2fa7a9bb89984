// The conveyor node that applies dash patterns: every primitive drawn while a dashed linetype is
// current leaves it as the dashes, dots, shapes and texts its pattern asks for; with a
// continuous, ByLayer, ByBlock or too small pattern (or while disabled) the node's sources draw
// straight into its destination and it costs nothing.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "platform/kernel/OdArray.h"

class OdDbStub;

class OdGiLinetyper : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLinetyper);

  // The answer of setLinetype. The low part is what the linetype record reports.
  enum Flags : OdUInt32 {
    kByBlock = 0x8000,
    kByLayer = 0x10000,
    kContinuous = 0x20000,
    kScaledToFit = 0x40000,
    kSymbolLinetype = 0x100000,  // not a dash pattern: another linetyper draws it
    kTooSmall = 0x200000,
    kDisabled = 0x400000,  // kept inside the node
    kCaching = 0x800000,   // kept inside the node
  };
  // While any of these is set the node passes geometry through.
  static constexpr OdUInt32 kPassThrough = kByBlock | kByLayer | kContinuous | kTooSmall;

  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual void setDeviation(const OdGiDeviation* deviation) = 0;
  virtual void useFixedDeviations(const OdArray<double>& deviations) = 0;
  // The linetype in force from now on, its scale, and the pattern length below which the
  // pattern cannot be seen (then drawn solid).
  virtual OdUInt32 setLinetype(OdDbStub* linetypeId, double scale, double minimumLength) = 0;
  virtual OdGiLinetypeTraits& linetypeTraits() = 0;
  virtual void enable() = 0;
  virtual bool isEnabled() const = 0;
  virtual void disable() = 0;
  virtual void setArcsAsCurves(bool on) = 0;
  virtual bool arcsAsCurves() const = 0;
  virtual void setCurvesAsCurves(bool on) = 0;
  virtual bool curvesAsCurves() const = 0;
  // The node's own geometry while it dashes, null while geometry should bypass it.
  virtual OdGiConveyorGeometry* optionalGeometry() = 0;
  virtual void enableCaching() = 0;
  virtual void disableCaching() = 0;
  virtual bool isCaching() const = 0;
  virtual void clearCache() = 0;
  // Stores the destination without re-pointing the sources.
  virtual void setDestinationDirect(OdGiConveyorGeometry& destination) = 0;
};
using OdGiLinetyperPtr = OdSmartPtr<OdGiLinetyper>;
