// The audit of multiline text: values no layout can use, a text style that is none, and a
// round-trip entry of an older version that is not the record it should be.
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

// Runs the entity-level audit first, then checks the record's own values, its text style and the
// round-trip entry in the extension dictionary. Each problem goes through one local reporter,
// which prints it and counts it, whether or not fixes are wanted. Writes to the record or the
// dictionary happen only in a fixing audit, after the problem has been printed. The count reaches
// the audit totals at the very end.
void OdDbMText::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  auto* r = static_cast<OdDbMTextImpl*>(impl());
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(this);
  int errors = 0;
  const auto report = [&](const OdString& value, const OdString& rule, const OdString& fixText) {
    ++errors;
    auditInfo->printError(name, value, rule, fixText);
  };
  OdString value, rule, fixText;
  // A value outside [low, high]: reported with the rule `ruleFormat` and set to `repaired`.
  const auto checkRange = [&](const OdChar* what, int current, int low, int high,
                              const OdChar* ruleFormat, int repaired) {
    // The result is true only when the value is out of range and fixes are wanted, so the
    // assignment after each call is the repair. An attachment of 12 prints "Not 1..9" and "Set to
    // 1", but becomes 1 only in a fixing audit.
    if (current >= low && current <= high) return false;
    value.format(what, current);
    rule.format(ruleFormat, low, high);
    fixText.format(u"Set to %d", repaired);
    report(value, rule, fixText);
    if (fix) assertWriteEnabled();
    return fix;
  };
  if (checkRange(u"Line spacing style (%d)", r->m_lineSpacingStyle, 1, 2, u"Not %d or %d", 1))
    r->m_lineSpacingStyle = 1;
  if (checkRange(u"Attachment point (%d)", r->m_attachment, 1, 9, u"Not %d..%d", 1))
    r->m_attachment = 1;
  // Repaired to "by style", and said so.
  if (checkRange(u"Drawing direction (%d)", r->m_flowDirection, 1, 5, u"Not %d..%d", 5))
    r->m_flowDirection = 5;
  OdDbDatabase* db = hostDatabase();
  // A null style stands for the database's standard style, so it is no error as long as that one
  // opens.
  const OdDbObjectId styleId =
      r->m_styleId.isNull() && db ? db->idOfStandardTextStyle() : r->m_styleId;
  OdDbObjectPtr opened;
  try {
    // An id that cannot be opened leaves the pointer empty, and the test below then reports it
    // just like an object of the wrong class.
    opened = styleId.openObject(OdDb::kForRead);
  } catch (const OdError&) {
  }
  const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(opened.get()).get();
  if (!style || style->isShapeFile()) {
    value.format(u"TextStyle (%ls)", OdDbHandle(styleId.handle()).ascii().c_str());
    report(value, OdString(u"Invalid"), OdString(u"Set to Default"));
    if (fix) {
      // The replacement style comes from the database, so the repair cannot go on without one.
      if (!db) throw OdError(eNoDatabase);
      assertWriteEnabled();
      r->m_styleId = db->idOfStandardTextStyle();
      // The cached fragments were laid out with the rejected style.
      r->m_cachedLayout.clear();
    }
  }
  if (!xdictionaryId().isNullOrErased()) {
    OdDbObjectPtr dictionaryObject = xdictionaryId().openObject(OdDb::kForRead);
    const OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
    const OdDbObjectId entryId = dictionary ? dictionary->getAt(u"ACAD_MTEXT_RT") : OdDbObjectId();
    OdDbObjectPtr entry = entryId.isNullOrErased() ? OdDbObjectPtr() : entryId.openObject();
    // The class must match exactly; an object of a class derived from the record is reported too.
    if (!entry.isNull() && entry->isA() != OdDbXrecord::desc()) {
      value.format(u"Extension dictionary entry \"%ls\" %ls", u"ACAD_MTEXT_RT",
                   odDbGetObjectName(entry.get()).c_str());
      report(value, OdString(u"Invalid"), OdString(u"Removed"));
      if (fix) {
        // Both objects are let go here because they are opened again for writing below.
        entry.release();
        dictionaryObject.release();
        if (OdDbObjectPtr erased = entryId.openObject(OdDb::kForWrite))
          erased->setErasedState(true);
        {
          // The inner block closes the dictionary again before the emptiness check that follows
          // it.
          OdDbObjectPtr writable = xdictionaryId().openObject(OdDb::kForWrite);
          if (OdDbDictionary* entries = OdDbDictionary::cast(writable.get()).get())
            entries->remove(u"ACAD_MTEXT_RT");
        }
        upgradeToWrite();
        // Removing the entry may have left the dictionary with nothing in it.
        eraseEmptyExtensionDictionary();
      }
    }
  }
  auditInfo->addErrorsFound(errors);
  if (fix) auditInfo->addErrorsFixed(errors);
}
