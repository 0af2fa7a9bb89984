// Clips geometry against a clip boundary lying in any plane: the geometry is carried into the
// boundary's plane coordinates, clipped there by an ortho clipper and carried back. A composite:
// its input is the inner transform into the plane, its output the transform back. The enabled
// flag does not reroute anything; the owner of the chain reads it to decide whether to keep the
// node in the chain.
#pragma once

#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiConveyorNode.h"

class OdGiModelSection : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiModelSection);
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // Null only switches the node off. A boundary of one point raises OdError 5 (the normal has
  // already changed then, the transforms have not).
  virtual void setSection(const OdGiClipBoundary* boundary) = 0;
  // The matrix, preceded by the map into the boundary's plane; switches the node on.
  virtual void setSectionTransform(const OdGeMatrix3d& transform) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;
};
using OdGiModelSectionPtr = OdSmartPtr<OdGiModelSection>;
