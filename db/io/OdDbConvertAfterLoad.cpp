/*
 * Upgrades the header by version thresholds that overlap rather than exclude each other, then
 * looks at the named objects dictionary, and stamps the new version last.
 */
#include "db/io/OdDbConvertAfterLoad.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/io/OdDbHeaderRoundTripXrecord.h"
#include "db/io/OdDbVariableDictionaryReader.h"
#include "db/objects/OdDbVbaProject.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {

void convertAfterLoad(OdDbDatabase* db, OdDbAuditInfo* audit, int storedVersion) {
  OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(db)->m_header;
  // The thresholds are cumulative: version 18 takes all four gated steps, 22 only the older
  // variable dictionary and dimtmove, 23 only the dictionary.
  if (storedVersion <= 21) odReadHeaderRoundTripXrecord(db);
  if (storedVersion <= 23) odReadVariableDictionaryOlder(db, audit);
  // Formats before AC1012 had no decimal places of their own for dimensions.
  if (storedVersion < 19) header.dimvars.dimdec = header.dimvars.dimtdec = header.luprec;
  if (storedVersion < 23) header.dimvars.dimtmove = 2;
  // Not gated by version; with a null or unopenable style, textsize keeps its value.
  if (const OdDbObjectId styleId = db->getTEXTSTYLE(); !styleId.isNull()) {
    OdDbObjectPtr style = styleId.openObject(OdDb::kForRead);
    if (!style.isNull()) header.textsize = OdDbTextStyleTableRecordPtr(style)->lastHeightUsed();
  }
}

}  // namespace

void odConvertDatabaseVersion(OdDbDatabase* db, bool /*loadedFromDxf*/, OdDbAuditInfo* audit) {
  convertAfterLoad(db, audit, db->fileVersionAlt());
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  if (!rootObject.isNull()) {
    // A drawing that carries a VBA project lists its class, once.
    if (!OdDbDictionaryPtr(rootObject)->getAt(OdString(u"ACAD_VBA")).isNull() &&
        !db->findClass(OdDbVbaProject::desc()->name()))
      db->addClassToDictionary(OdDbVbaProject::desc());
  }
  // Must follow the conversion, which reads this same field: a repeated call sees 33 and skips
  // every gated step.
  db->setFileVersionAlt(33, 4);
}
