// How a hatch loop built from boundary objects reaches texts, multiline texts and dimensions:
// their classes and the measuring of their text live above this library. The library that has
// them attaches an implementation to their classes; an entity without one is exploded into
// its pieces like any other.
#pragma once

#include <utility>
#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxObject.h"

class OdDbEntity;

class OdDbHatchBoundaryPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbHatchBoundaryPE);

 public:
  using Segment = std::pair<OdGePoint3d, OdGePoint3d>;
  // Appends the entity's boundary as straight segments in world coordinates; false when the
  // entity is none this implementation knows (the caller then explodes it).
  virtual bool boundarySegments(const OdDbEntity* entity, std::vector<Segment>& segments) const = 0;
};

void odDbHatchBoundaryInitClass();
void odDbHatchBoundaryUninitClass();
