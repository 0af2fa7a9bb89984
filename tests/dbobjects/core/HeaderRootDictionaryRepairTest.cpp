// The repair of the default dictionaries of a drawing that lacks some of them.
#include <string>
#include <vector>

#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbRootDictionaryAudit.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {

// Breaks a new drawing's default dictionaries by hand, runs odAuditRootDictionaries over it and
// checks the dictionaries, the counts and the report lines. A test first damages the named objects
// dictionary or its multiline style entry, together with the ids the database implementation
// caches for them. The helpers then look entries up again by name, so a result is read from the
// dictionary itself and not from a cache.
class HeaderRootDictionaryRepair : public DbDatabaseTest {
 protected:
  static OdDbObjectId entry(OdDbDatabase* db, const OdChar* key) {
    OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    OdDbEntryDictionary* dict = odDbEntryDictionary(root.get());
    return dict ? dict->findIdByName(key) : OdDbObjectId();
  }
  // Puts a placeholder where the multiline style dictionary belongs.
  static void spoilMlineStyles(OdDbDatabase* db) {
    // The entry and the cached id are two records of the same dictionary. Clearing the cache as
    // well keeps it from still leading to the real dictionary after the entry has been
    // overwritten.
    OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    OdDbObjectPtr placeholder = OdDbObjectPtr(odrxCreateObject(u"AcDbPlaceHolder"));
    odDbEntryDictionary(root.get())->storeEntry(u"ACAD_MLINESTYLE", placeholder.get());
    OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kMlineStyleDict] = OdDbObjectId();
  }
  static bool holdsStandardStyle(const OdDbObjectId& dictId) {
    OdDbObjectPtr dict = dictId.openObject(OdDb::kForRead);
    OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
    // An entry that is no dictionary, such as the placeholder, counts as holding no style, so the
    // check fails without a crash.
    if (!entries) return false;
    OdDbObjectPtr style = entries->findIdByName(u"Standard").openObject(OdDb::kForRead);
    return !style.isNull() && utf8(style->isA()->name()) == "AcDbMlineStyle";
  }
};

TEST_F(HeaderRootDictionaryRepair, MissingNamedObjectsDictionaryIsRebuilt) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  rec->m_rootDictionaryId = OdDbObjectId();
  // The cached ids would still point at the old dictionaries, which the rebuilt root does not
  // list, so they are cleared along with the root.
  for (OdDbDatabaseImpl::Cache slot : {OdDbDatabaseImpl::kGroupDict, OdDbDatabaseImpl::kMlineStyleDict, OdDbDatabaseImpl::kPlotSettingsDict,
                           OdDbDatabaseImpl::kPlotStyleNameDict, OdDbDatabaseImpl::kLayoutDict})
    rec->m_caches[slot] = OdDbObjectId();
  AuditLog audit;
  audit.setFixErrors(true);
  odAuditRootDictionaries(db.get(), &audit, false);

  ASSERT_FALSE(db->idOfNamedObjectsDictionary().openObject().isNull());
  EXPECT_FALSE(entry(db.get(), u"ACAD_GROUP").isNull());
  EXPECT_TRUE(holdsStandardStyle(entry(db.get(), u"ACAD_MLINESTYLE")));
  EXPECT_FALSE(entry(db.get(), u"ACAD_PLOTSETTINGS").isNull());
  EXPECT_FALSE(entry(db.get(), u"ACAD_PLOTSTYLENAME").isNull());
  // The lost root counts as one error with one line, although the dictionaries below it are made
  // anew too.
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.errorsFixed(), 1);
  ASSERT_EQ(audit.lines.size(), 1u);
  EXPECT_EQ(audit.lines[0], "Database|Named objects Dictionary missing||Created");
}

TEST_F(HeaderRootDictionaryRepair, NonDictionaryEntryIsReplaced) {
  OdDbDatabasePtr db = newDatabase();
  spoilMlineStyles(db.get());
  AuditLog audit;
  audit.setFixErrors(true);
  odAuditRootDictionaries(db.get(), &audit, false);
  EXPECT_TRUE(holdsStandardStyle(entry(db.get(), u"ACAD_MLINESTYLE")));
  EXPECT_EQ(db->idOfMlineStyleDictionary(false), entry(db.get(), u"ACAD_MLINESTYLE"));
  // Two lines, because the new dictionary starts without its Standard style and that is reported
  // as a problem of its own.
  ASSERT_EQ(audit.lines.size(), 2u);
  EXPECT_EQ(audit.lines[0], "Database|ACAD_MLINESTYLE dictionary missing||Created");
  EXPECT_EQ(audit.lines[1], "ACAD_MLINESTYLE|MLineStyle Standard missing||Created");
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.errorsFixed(), 2);
}

TEST_F(HeaderRootDictionaryRepair, WithoutFixingOnlyReports) {
  OdDbDatabasePtr db = newDatabase();
  spoilMlineStyles(db.get());
  // Taken before the audit, so that the comparison below shows the placeholder was left in place.
  const OdDbObjectId spoiled = entry(db.get(), u"ACAD_MLINESTYLE");
  AuditLog audit;
  audit.setFixErrors(false);
  odAuditRootDictionaries(db.get(), &audit, true);  // the audit's setting wins over the argument
  EXPECT_EQ(entry(db.get(), u"ACAD_MLINESTYLE"), spoiled);
  // The same two problems as a repairing audit finds, none fixed.
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.errorsFixed(), 0);
}

TEST_F(HeaderRootDictionaryRepair, RepairWithoutReportSetsTheCurrentStyle) {
  OdDbDatabasePtr db = newDatabase();
  spoilMlineStyles(db.get());
  OdDbDatabaseImpl::getImpl(db)->m_header.cmlstyle = db->idOfLayerZero();  // not a multiline style
  // With no audit object to ask, the last argument alone turns the repair on.
  odAuditRootDictionaries(db.get(), nullptr, true);
  OdDbObjectPtr dict = entry(db.get(), u"ACAD_MLINESTYLE").openObject();
  // The current style named a layer, so it has to move to the Standard style of the newly made
  // dictionary.
  EXPECT_EQ(db->getCMLSTYLE(), odDbEntryDictionary(dict.get())->findIdByName(u"Standard"));
}

}  // namespace
