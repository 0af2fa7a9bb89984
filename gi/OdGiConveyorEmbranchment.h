// A node that splits the stream: everything it receives reaches its first destination and then
// its second. While only one destination is a real sink the node takes itself out and its
// sources feed that sink directly.
#pragma once

#include "gi/OdGiConveyorNode.h"

class OdGiConveyorEmbranchment : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiConveyorEmbranchment);
  virtual OdGiConveyorOutput& secondOutput() = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
};
using OdGiConveyorEmbranchmentPtr = OdSmartPtr<OdGiConveyorEmbranchment>;
