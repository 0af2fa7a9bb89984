// The B-reps of a drawing read through the database: every solid, region and body whose model
// the modeler reads (or only the 3D solids), as its model file or bound to an OdBrBrep in turn.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/render/OdBrBrep.h"

// Every model of the drawing (or only the 3D solids') the modeler reads, read in place of the
// holder of its bytes by the first question asked of it.
template <class Visit>
void forEachModelFile(OdDbDatabase* db, Visit visit, bool solidsOnly = false) {
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    const OdDbObjectId id = db->getOdDbObjectId(handle);
    if (id.isNull()) continue;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    if (!dynamic_cast<OdDb3dSolid*>(entity) && !dynamic_cast<OdDbRegion*>(entity) &&
        !dynamic_cast<OdDbBody*>(entity))
      continue;
    if (solidsOnly && !dynamic_cast<OdDb3dSolid*>(entity)) continue;
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
    impl->modeler()->classifyBody();
    auto* modeler = dynamic_cast<OdModelerGeometryNRImpl*>(impl->modeler().get());
    if (!modeler || !modeler->file()) continue;
    visit(*modeler->file());
  }
}

template <class Visit>
void forEachModel(OdDbDatabase* db, Visit visit, bool solidsOnly = false) {
  forEachModelFile(
      db,
      [&](ACIS::File& file) {
        OdBrBrep brep;
        brep.set(&file);
        visit(brep);
      },
      solidsOnly);
}
