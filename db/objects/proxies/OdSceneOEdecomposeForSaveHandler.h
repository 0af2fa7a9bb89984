// The save-time step shared by the render settings, the render environment, the render global
// and the render entry: none of them exists before R13, and R13 and R14 keep them only as
// objects of a later version.
#pragma once

#include "db/core/object/OdDbObjectImpl.h"

class OdSceneOEdecomposeForSaveHandler : public OdDbObjectImpl {
 public:
  // Before `object` is written for `targetVersion`: up to R12 it is erased; for R13 and R14 it
  // is erased too unless SAVEROUNDTRIP is on (saveKind 0 leaves it untouched). A proxy of the
  // later version is not made: with SAVEROUNDTRIP on and another save kind the object is erased
  // as well, since a reader of those versions could not use it.
  void convertForSaveVersion(OdDbObject* object, int saveKind, int targetVersion);
};
