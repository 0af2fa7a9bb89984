// The traits a layer hands to the graphics system: asked for by class from a traits sink. The
// layer record sets, in this order, colour, plot style, linetype, lineweight, material and
// transparency, and answers its state bits from its applyTraits.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/traits/OdGiSubEntityTraits.h"

class OdGiLayerTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLayerTraits);

  // State bits answered by a layer's applyTraits.
  enum LayerFlags : OdUInt32 {
    kByBlock = 0x8000,    // layer "0": entities on it take the layer of the block reference
    kFrozen = 0x10000,
    kOff = 0x20000,
    kPlottable = 0x40000,
    kLocked = 0x80000,
  };

  virtual void setColor(const OdCmEntityColor& color) = 0;
  // kind: 0 ByLayer, 1 ByBlock, 2 dictionary default, 3 by id.
  virtual void setPlotStyleName(int kind, OdDbStub* plotStyleId = nullptr) = 0;
  virtual void setLineType(OdDbStub* linetypeId) = 0;
  virtual void setLineWeight(OdInt32 lineweight) = 0;
  virtual void setMaterial(OdDbStub* /*materialId*/) {}
  // The raw transparency word (top byte the method).
  virtual void setTransparency(OdUInt32 /*transparency*/) {}

  virtual OdCmEntityColor color() const = 0;
  virtual OdInt32 lineweight() const = 0;
  virtual OdDbStub* lineType() const = 0;
  virtual int plotStyleNameType() const = 0;
  virtual OdDbStub* plotStyleNameId() const = 0;
  virtual OdDbStub* materialId() const { return nullptr; }
  virtual OdUInt32 transparency() const { return 0x020000FF; }
};
using OdGiLayerTraitsPtr = OdSmartPtr<OdGiLayerTraits>;
