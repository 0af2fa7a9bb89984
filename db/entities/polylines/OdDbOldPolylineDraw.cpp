/*
 * Finds the database behind an entity being drawn and answers questions about its drawing
 * settings. The pointer from the first function may be null, and the other three accept that: two
 * fall back to a fixed answer and the last leaves the traits alone.
 */
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/traits/OdGiSubEntityTraits.h"

OdDbDatabase* odDbOldPolylineDrawDatabase(const OdDbObject* entity, const OdGiCommonDraw* draw) {
  if (entity->isInDatabase()) return entity->hostDatabase();
  OdGiContext* context = draw ? draw->drawContext() : nullptr;
  return context ? dynamic_cast<OdDbDatabase*>(context->database()) : nullptr;
}

bool odDbSplineFrameShown(const OdDbDatabase* db) {
  return db && OdDbDatabaseImpl::getImpl(db)->m_header.splframe;
}

int odDbSplineSegments(const OdDbDatabase* db) {
  return db ? OdDbDatabaseImpl::getImpl(db)->m_header.splinesegs : 8;
}

void odDbUseContinuousLinetype(const OdDbDatabase* db, const OdGiCommonDraw* draw) {
  if (!db) return;
  const OdDbObjectId continuous = db->idOfContinuousLinetype();
  // With a null id the traits keep the linetype they had.
  if (!continuous.isNull()) draw->entityTraits().assignLineType(continuous.stub());
}
