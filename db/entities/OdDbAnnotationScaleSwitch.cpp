#include "db/entities/OdDbAnnotationScaleSwitch.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"

OdDbAnnotationScaleSwitch::OdDbAnnotationScaleSwitch(OdDbDatabase* db, OdRxObject* scale)
    : m_db(db) {
  if (!m_db) throw OdError(eNoDatabase);
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(m_db);
  m_remembered = impl->currentAnnotationScale();
  impl->setCurrentAnnotationScale(OdRxObjectPtr(scale));
}

OdDbAnnotationScaleSwitch::~OdDbAnnotationScaleSwitch() {
  try {
    OdDbDatabaseImpl::getImpl(m_db)->setCurrentAnnotationScale(m_remembered);
  } catch (const OdError&) {
    // The remembered scale was current before: it is one. Nothing may leave a destructor.
  }
}
