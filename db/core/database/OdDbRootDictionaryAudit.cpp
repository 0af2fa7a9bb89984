#include "db/core/database/OdDbRootDictionaryAudit.h"

#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdMessageTable.h"

namespace {
// A message of the host's table, or the kernel's text when the host has none for it.
OdString message(OdDbDatabase* db, unsigned code) {
  OdDbHostAppServices* host = db->appServices();
  OdString text = host ? host->formatMessage(code) : OdString();
  return text.isEmpty() ? OdString(odMessageTemplate(int(code))) : text;
}

void report(OdDbDatabase* db, OdDbAuditInfo* auditInfo, const OdString& object, const OdString& problem) {
  if (!auditInfo) return;
  auditInfo->addErrorsFound(1);
  auditInfo->printError(object, problem, OdString(), message(db, 526));
}

OdString dictionaryMissing(OdDbDatabase* db, const OdChar* name) {
  OdString text = message(db, 483);
  text.replace(OdString(u"%ls"), OdString(name));
  return text;
}

bool isMlineStyle(const OdDbObject* object) {
  OdRxClassPtr cls = odrxFindClass(u"AcDbMlineStyle");
  return object && !cls.isNull() && object->isKindOf(cls.get());
}

OdDbObjectId standardMlineStyle(const OdDbObjectId& dictId) {
  OdDbObjectPtr dict = dictId.openObject(OdDb::kForRead);
  OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return OdDbObjectId();
  const OdDbObjectId id = entries->findIdByName(u"Standard");
  OdDbObjectPtr style = id.openObject(OdDb::kForRead);
  return isMlineStyle(style.get()) ? id : OdDbObjectId();
}
}  // namespace

void odAuditRootDictionaries(OdDbDatabase* db, OdDbAuditInfo* auditInfo, bool fix) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  if (auditInfo) fix = auditInfo->wantsFixes();
  const OdString databaseText = message(db, 461);

  // 1. The named objects dictionary.
  if (rec->m_rootDictionaryId.openObject(OdDb::kForRead).isNull()) {
    report(db, auditInfo, databaseText, message(db, 482));
    if (fix) {
      OdDbObjectPtr root = OdDbCore::newObjectOfClass(u"AcDbDictionary");
      rec->m_rootDictionaryId = db->addObjectWithOwner(root.get(), OdDbObjectId());
      if (auditInfo) auditInfo->addErrorsFixed(1);
    }
  }
  // Without a root dictionary (when not fixing) there is nothing further to look into.
  if (rec->m_rootDictionaryId.openObject(OdDb::kForRead).isNull()) return;

  // 2. Groups: made silently when missing.
  if (fix) db->idOfGroupDictionary(true);

  // 3. The multiline style dictionary.
  OdDbObjectId mlineDictId = db->idOfMlineStyleDictionary(fix);
  {
    OdDbObjectPtr dict = mlineDictId.openObject(OdDb::kForRead);
    if (!odDbEntryDictionary(dict.get())) {
      report(db, auditInfo, databaseText, dictionaryMissing(db, u"ACAD_MLINESTYLE"));
      if (fix) {
        OdDbObjectPtr made = OdDbCore::newObjectOfClass(u"AcDbDictionary");
        OdDbObjectPtr root = rec->m_rootDictionaryId.openReferencedOrThrow(OdDb::kForWrite);
        mlineDictId = OdDbCore::asDictionary(root.get())->storeEntry(u"ACAD_MLINESTYLE", made.get());
        rec->m_caches[OdDbDatabaseImpl::kMlineStyleDict] = mlineDictId;
        if (auditInfo) auditInfo->addErrorsFixed(1);
      }
    }
  }

  // 4. The "Standard" multiline style.
  OdDbObjectId standardId = standardMlineStyle(mlineDictId);
  if (standardId.isNull() && !mlineDictId.openObject(OdDb::kForRead).isNull()) {
    report(db, auditInfo, OdString(u"ACAD_MLINESTYLE"), message(db, 476));
    if (fix) {
      OdDbObjectPtr style =
          odDbDefaultContent().createStandardMlineStyle(db->idOfByLayerLinetype());
      OdDbObjectPtr dict = mlineDictId.openReferencedOrThrow(OdDb::kForWrite);
      // Storing under the name replaces an entry of another class.
      standardId = OdDbCore::asDictionary(dict.get())->storeEntry(u"Standard", style.get());
      if (auditInfo) auditInfo->addErrorsFixed(1);
    }
  }

  // 5. Only a repair without an audit report moves CMLSTYLE onto the standard style.
  if (!auditInfo && fix && !standardId.isNull()) {
    OdDbObjectPtr current = rec->m_header.cmlstyle.openObject(OdDb::kForRead);
    if (!isMlineStyle(current.get())) rec->m_header.cmlstyle = standardId;
  }

  // 6. Plot settings and plot style names: made silently when missing.
  if (fix) {
    db->idOfPlotSettingsDictionary(true);
    db->idOfPlotStyleNameDictionary(true);
  }
}
