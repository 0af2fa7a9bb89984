// The database extension's transactions, header values, iterators and caching support.
#include <algorithm>
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbIdListIterator.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// Gives the graphics side access to a drawing database: transactions, iterators, header values,
// threading mode, annotation scales and the reactor for unloaded external drawings. Methods
// receive the database as a general object and turn it into the real type with asDatabase before
// using it. Iterators run over lists of ids, not over open tables. The reactor and the database
// know each other by plain pointers, so attaching, detaching, the database's goodbye and the
// reactor's destructor must keep the two sides in step.
std::vector<OdDbObjectId> dictionaryEntryIds(const OdDbObjectId& dictionaryId) {
  std::vector<OdDbObjectId> ids;
  OdDbObjectPtr object = dictionaryId.openReferencedOrThrow(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(object.get());
  if (!entries) odThrowNotThatKindOfClass(object->isA(), nullptr);
  for (const auto& entry : entries->entries()) ids.push_back(entry.second);
  return ids;
}

// The reactor that tells the graphics cache about an unloaded external drawing; it hears the
// database's events but acts on none of them. The database lists its reactors without holding
// them, so a reactor still listed when its last reference goes takes itself off the list.
class OdDbGsXrefUnloadReactor : public OdDbDatabaseReactor {
 public:
  // A null m_database means the reactor is on no list, either because it was detached or because
  // the database has gone. Without that test the destructor could call into a destroyed database.
  ~OdDbGsXrefUnloadReactor() override {
    if (m_database) m_database->removeReactor(this);
  }
  void goodbye(const OdDbDatabase* database) override {
    // After this the destructor leaves the database alone. A goodbye from some other database
    // changes nothing.
    if (database == m_database) m_database = nullptr;
  }
  OdDbBaseDatabasePE::DatabaseUnloadReactor* m_callback = nullptr;
  // Not owned. Set once the reactor is on the database's list and cleared when it leaves it.
  OdDbDatabase* m_database = nullptr;
};
}  // namespace

// ---- transactions ------------------------------------------------------------------------------

void OdDbDatabasePE::beginTransaction(OdRxObject* database) const {
  asDatabase(database)->beginTransaction();
}

void OdDbDatabasePE::finishTransaction(OdRxObject* database) const {
  asDatabase(database)->finishTransaction();
}

// ---- iterators ---------------------------------------------------------------------------------

OdRxIteratorPtr OdDbDatabasePE::makeLayerIterator(OdRxObject* database) const {
  OdDbObjectPtr table =
      asDatabase(database)->idOfLayerTable().openReferencedOrThrow(OdDb::kForRead);
  // A table that does not offer the record table interface throws here, so the iterator is built
  // only from real records.
  const OdDbRecordTable* layers = odDbRecordTable(table.get());
  if (!layers) odThrowNotThatKindOfClass(table->isA(), nullptr);
  return OdDbIdListIterator::create(layers->recordIds(true));
}

OdRxIteratorPtr OdDbDatabasePE::makeVisualStyleIterator(OdRxObject* database) const {
  return OdDbIdListIterator::create(
      dictionaryEntryIds(asDatabase(database)->idOfVisualStyleDictionary(true)));
}

OdRxIteratorPtr OdDbDatabasePE::makeLayoutIterator(OdRxObject* database) const {
  return OdDbIdListIterator::create(
      dictionaryEntryIds(asDatabase(database)->idOfLayoutDictionary(true)));
}

OdDbStub* OdDbDatabasePE::visualStyleIdByName(OdRxObject* database, const OdString& name) const {
  // Unlike the iterators, a lookup does not throw when the opened object is no dictionary: it
  // returns null.
  OdDbObjectPtr object = openForRead(asDatabase(database)->idOfVisualStyleDictionary(true));
  const OdDbEntryDictionary* entries = odDbEntryDictionary(object.get());
  return entries ? entries->findIdByName(name).stub() : nullptr;
}

// ---- header values -----------------------------------------------------------------------------

OdTimeStamp OdDbDatabasePE::creationTime(OdRxObject* database) const {
  return asDatabase(database)->getTDCREATE();
}

OdTimeStamp OdDbDatabasePE::updateTime(OdRxObject* database) const {
  return asDatabase(database)->getTDUPDATE();
}

OdString OdDbDatabasePE::fingerprintGuid(OdRxObject* database) const {
  return asDatabase(database)->getFINGERPRINTGUID();
}

OdString OdDbDatabasePE::versionGuid(OdRxObject* database) const {
  return asDatabase(database)->getVERSIONGUID();
}

OdCodePageId OdDbDatabasePE::drawingCodePage(OdRxObject* database) const {
  return asDatabase(database)->getDWGCODEPAGE();
}

OdDbStub* OdDbDatabasePE::referenceHostId(OdRxObject* database) const {
  asDatabase(database);
  // External drawings are loaded by themselves here: no host block is ever recorded.
  return nullptr;
}

bool OdDbDatabasePE::fillTextStyle(OdDbStub* /*textStyleId*/, OdGiTextStyle& /*textStyle*/) const {
  // A text style record becomes a graphics text style with its fonts, which the text services
  // load; until they do, no style is filled and callers keep their default style.
  return false;
}

OdDbTextIteratorPtr OdDbDatabasePE::makeTextIterator(OdRxObject* database, const OdChar* text,
                                                     int length, bool raw,
                                                     const OdGiTextStyle* textStyle) const {
  OdDbDatabase* db = asDatabase(database);
  // A missing style counts as one without a code page.
  const OdInt32 styleCodePage = textStyle ? textStyle->codePage() : OdInt32(CP_UNDEFINED);
  // The style's code page wins, and the drawing's own is used only when the style leaves it
  // undefined.
  const int codePage = styleCodePage != CP_UNDEFINED ? styleCodePage : int(db->getDWGCODEPAGE());
  // The walk is the fonts' own: they publish it with their text services.
  OdGiTextServicesPtr services = odGiTextServices();
  // With no text services registered the result is a null iterator, so callers must test it before
  // walking.
  return services.isNull() ? OdDbTextIteratorPtr()
                           : services->makeTextIterator(text, length, raw, codePage, textStyle);
}

// ---- caching and regeneration ------------------------------------------------------------------

void OdDbDatabasePE::setMultiThreadedMode(OdRxObject* database, bool on) const {
  // A null database is accepted and ignored.
  if (!database) return;
  OdDbDatabase* db = asDatabase(database);
  const int mode = on ? 1 : 0;
  // This return also ends the recursion below when drawings refer to each other. A repeated call
  // with the same mode does not visit the external drawings again.
  if (db->multiThreadMode() == mode) return;
  // The mode must be stored before the walk. If A refers to B and B back to A, the second visit to
  // A finds the mode already set and stops; stored afterwards, the calls would never end.
  db->setMultiThreadMode(mode);
  // Loaded external drawings are drawn by the same threads: they switch with their host.
  OdDbObjectPtr table = openForRead(db->idOfBlockTable());
  const OdDbRecordTable* blocks = odDbRecordTable(table.get());
  if (!blocks) return;
  for (const OdDbObjectId& id : blocks->recordIds(true)) {
    OdDbObjectPtr object = openForRead(id);
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    // A block that failed to open, or that has no external drawing, gives null and is passed over.
    // A block that points back to its own database is skipped too.
    if (OdDbDatabase* xref = block ? block->xrefDatabase() : nullptr; xref && xref != db)
      setMultiThreadedMode(xref, on);
  }
}

bool OdDbDatabasePE::entityStatusBit(const OdRxObject* object) const {
  const auto* entity = dynamic_cast<const OdDbEntity*>(object);
  // Null and objects that are not entities answer false.
  return entity && OdDbObjectImpl::getImpl(entity)->isSet(OdDbStatus::kBit1);
}

bool OdDbDatabasePE::annotationScalesOf(OdDbStub* id, std::vector<OdRxObjectPtr>& scales,
                                        OdRxObjectPtr& defaultScale) const {
  OdDbObjectPtr object = openForRead(OdDbObjectId(id));
  auto* entity = dynamic_cast<OdDbEntity*>(object.get());
  // The pointer leads into the entity's own data, so object has to stay open until the loop is
  // done.
  const OdDbContextDataSet::Contexts* contexts =
      entity ? OdDbEntityImpl::getImpl(entity)->annotationScaleRecords() : nullptr;
  // A false return leaves the caller's list and default scale as they were; they are cleared only
  // once there are records to read.
  if (!contexts) return false;
  scales.clear();
  defaultScale = OdRxObjectPtr();
  for (const OdDbObjectContextDataPtr& context : *contexts) {
    if (context.isNull()) continue;
    scales.push_back(OdRxObjectPtr(context->scale()));
    // The first record marked as default wins, and later ones are not asked. If none is marked,
    // defaultScale stays null although the method returns true.
    if (defaultScale.isNull() && context->fetchIsDefault())
      defaultScale = OdRxObjectPtr(context->scale());
  }
  return true;
}

OdRxObjectPtr OdDbDatabasePE::attachXrefUnloadReactor(OdRxObject* database, OdRxObject* existing,
                                                      DatabaseUnloadReactor* callback) const {
  OdDbDatabase* db = asDatabase(database);
  OdRxObjectPtr reactor(existing);
  // The callback is stored only in a newly made reactor; one passed in as existing keeps what it
  // has.
  if (reactor.isNull()) {
    OdSmartPtr<OdDbGsXrefUnloadReactor> made =
        OdRxObjectImpl<OdDbGsXrefUnloadReactor>::createObject();
    made->m_callback = callback;
    // The second pointer holds the reactor after made goes out of scope.
    reactor = OdRxObjectPtr(made.get());
  }
  auto* databaseReactor = dynamic_cast<OdDbDatabaseReactor*>(reactor.get());
  if (!databaseReactor) odThrowNotThatKindOfClass(reactor->isA(), OdDbDatabaseReactor::desc());
  db->addReactor(databaseReactor);
  // Set after addReactor, so if that call throws, the destructor does not try to leave a list it
  // never joined.
  if (auto* own = dynamic_cast<OdDbGsXrefUnloadReactor*>(databaseReactor)) own->m_database = db;
  // The caller must keep this reference, since dropping the last one destroys the reactor and
  // takes it off the list.
  return reactor;
}

void OdDbDatabasePE::detachReactor(OdRxObject* database, OdRxObject* reactor) const {
  OdDbDatabase* db = asDatabase(database);
  auto* databaseReactor = dynamic_cast<OdDbDatabaseReactor*>(reactor);
  if (!databaseReactor) return;
  // The pointer is cleared only if it names this database. A reactor attached elsewhere keeps its
  // pointer, which its destructor needs to leave that other list.
  db->removeReactor(databaseReactor);
  if (auto* own = dynamic_cast<OdDbGsXrefUnloadReactor*>(databaseReactor);
      own && own->m_database == db)
    own->m_database = nullptr;
}

void OdDbDatabasePE::unsupported() const { throw OdError(eNotImplementedYet); }
