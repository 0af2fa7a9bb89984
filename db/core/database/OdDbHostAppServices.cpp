/*
 * Makes databases bound to this services object and gives them either default content or the
 * content of a stream. Both read methods start from newDatabase(false), so a host that overrides
 * databaseClass or newDatabase also changes what they read into. Warnings made from an error end
 * in the virtual warning, which a host can route elsewhere.
 */
#include "db/core/database/OdDbHostAppServices.h"
#include <cstdio>
#include <memory>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxSystemServices.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdRxObject)

OdRxClass* OdDbHostAppServices::databaseClass() const { return OdDbDatabase::desc(); }

OdString OdDbHostAppServices::formatMessage(unsigned int code) const {
  // The text goes back with its %d unfilled. Any other code gives empty text, which warnCode
  // passes on, so the base then writes a blank line.
  if (code == 459) return OdString(u"Layout%d");
  return OdString();
}

void OdDbHostAppServices::warning(const OdString& message) const {
  std::fputs(message.toUtf8().c_str(), stderr);
  std::fputc('\n', stderr);
}

void OdDbHostAppServices::warnError(const OdError& error) const { warning(error.description()); }

OdDbDatabasePtr OdDbHostAppServices::newDatabase(bool defaultContent, int measurement) {
  OdRxClass* cls = databaseClass();
  if (!cls) throw OdError(eNotInitializedYet);
  OdDbDatabasePtr db = OdDbDatabasePtr(cls->create());  // another class: NotThatKindOfClass
  if (db.isNull()) throw OdError(eNotInitializedYet);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  // Bound before any content is made, so createDefaultContent already runs on a database that has
  // its host.
  rec->m_pHostApp = this;
  rec->m_hostValue = zeroResultA();
  if (defaultContent) {
    db->createDefaultContent(measurement);
  } else {
    OdRxSystemServices* services = odrxSystemServices();
    db->setDWGCODEPAGE(services ? services->systemCodePage() : kOdSystemCodePage);
  }
  // Event reactors hear of the database only once it has its content.
  OdRxObjectPtr eventObject = odrxGetService(u"OdRxEvent");
  if (!eventObject.isNull()) {
    OdSmartPtr<OdRxEventImpl> events(eventObject);
    events->fire_databaseConstructed(db.get());
  }
  return db;
}

OdDbDatabasePtr OdDbHostAppServices::readDrawingStream(OdStreamBuf* stream,
                                                       bool allowCodePageConversion,
                                                       bool partialLoad, const OdString& password) {
  // Reactors are told inside newDatabase, so at their notice the database has a code page but
  // nothing from the stream yet.
  OdDbDatabasePtr db = newDatabase(false);
  db->readFromStream(stream, partialLoad, nullptr, password, allowCodePageConversion);
  return db;
}

OdDbDatabasePtr OdDbHostAppServices::salvageDrawingFile(OdStreamBuf* stream,
                                                        OdDbAuditInfo* auditInfo,
                                                        const OdString& password) {
  OdDbDatabasePtr db = newDatabase(false);
  // Declared outside the branch so that the temporary report outlives the read. It is destroyed on
  // return, so a caller passing null gets no findings back.
  std::unique_ptr<OdDbAuditInfo> own;
  if (!auditInfo) {
    own = std::make_unique<OdDbAuditInfo>();
    auditInfo = own.get();
  }
  // A caller's own report is changed too, and keeps this switch after the read.
  auditInfo->setFixErrors(true);
  auditInfo->setPassCounter(1);
  db->readFromStream(stream, false, auditInfo, password, false);
  return db;
}
