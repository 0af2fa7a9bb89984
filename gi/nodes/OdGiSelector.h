// The end of a selection conveyor: every drawable that sends any geometry into it is reported
// once to a selection receiver, and nothing is passed on. The nodes in front of it decide which
// geometry arrives. A reported drawable is marked by bit 0x1 of its descriptor's flags.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "gi/OdGiDrawable.h"

class OdGiSelectionReceiver {
 public:
  virtual ~OdGiSelectionReceiver() = default;
  virtual void drawableSelected(const OdGiDrawableDesc& desc) = 0;
};

class OdGiSelector : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSelector);
  // Bit of OdGiDrawableDesc::nDrawableFlags that marks a drawable already reported.
  static constexpr OdUInt32 kSelected = 0x1;

  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // No reference is taken; geometry that arrives while none is set selects nothing.
  virtual void setSelectionReceiver(OdGiSelectionReceiver* receiver) = 0;
  virtual void setDestinationDirect(OdGiConveyorGeometry& destination) = 0;
};
using OdGiSelectorPtr = OdSmartPtr<OdGiSelector>;
