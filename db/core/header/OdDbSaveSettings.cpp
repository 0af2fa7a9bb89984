/*
 * Answers whether a save keeps round-trip data, with the object form going through the object's
 * database, and gives PROXYGRAPHICS a plain read of the header field and a setter that goes
 * through the header-change macro.
 */
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"

bool odDbSaveRoundTrip(const OdDbDatabase* database) {
  const OdDbHostAppServices* host = database ? database->appServices() : nullptr;
  // Any nonzero switch value counts as on.
  return host ? host->getSAVEROUNDTRIP() != 0 : true;
}

bool odDbSaveRoundTrip(const OdDbObject* object) {
  return odDbSaveRoundTrip(object ? object->hostDatabase() : nullptr);
}

OdInt16 OdDbDatabase::getPROXYGRAPHICS() const { return m_pDbImpl->m_header.proxygraphics; }

void OdDbDatabase::setPROXYGRAPHICS(OdInt16 value) {
  ODDB_SET_HEADER_VARIABLE("PROXYGRAPHICS", value);
}
