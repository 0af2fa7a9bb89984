// Runs the geometry of every model-space entity of a loaded drawing: extents (which draw the
// entity), the curve queries and a transformed copy, so that readers of hostile files exercise
// the data they built, not only the reading of it. Only OdError may come out of each entity.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"

namespace kxsupport {

inline void walkEntityGeometry(OdDbDatabase* db, int limit = 20000) {
  if (!db) return;
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(object.get());
  if (model.isNull()) return;
  int walked = 0;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done() && walked < limit;
       it->step(), ++walked) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
      if (entity.isNull()) continue;
      OdGeExtents3d extents;
      (void)entity->geometricExtents(extents);
      if (const OdDbCurve* curve = OdDbCurve::cast(entity.get()).get()) {
        double start = 0.0, end = 0.0, length = 0.0;
        OdGePoint3d point;
        (void)curve->startParameter(start);
        (void)curve->endParameter(end);
        (void)curve->pointAtParameter((start + end) / 2, point);
        (void)curve->distanceAtParameter(end, length);
        (void)curve->endPointOf(point);
      }
      OdDbEntityPtr copy;
      (void)entity->getTransformedCopy(OdGeMatrix3d().setToScaling(OdGeScale3d(2.0, 1.0, 1.0)),
                                       copy);
    } catch (const OdError&) {
    }
  }
}

}  // namespace kxsupport
