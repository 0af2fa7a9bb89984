// Turns the material value a face carries in the model into the id of a material object of the
// drawing being drawn. The modeler entities implement it over their database; the renderer
// only holds the pointer during one drawing call and hands it to the shaded path.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;

class OdMaterialResolver {
 public:
  virtual ~OdMaterialResolver() = default;
  // 0 with the material's id; 26 when the value names no object, 24 when the object cannot be
  // opened. Any answer other than 0 means the face has no material from the resolver.
  virtual OdResult resolve(OdUInt64 materialValue, OdDbStub*& materialId) = 0;
};
