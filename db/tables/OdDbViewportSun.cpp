/*
 * Adds a sun object to the viewport's own database with the viewport as its owner, then stores the
 * new id in the viewport.
 */
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbViewport.h"
#include "platform/kernel/OdError.h"

OdDbObjectId OdDbViewport::attachSun(OdDbObject* sun) {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  const OdDbObjectId id = db->addObjectWithOwner(sun, selfId());
  OdDbViewportImpl::of(this)->m_sunId = id;
  return id;
}
