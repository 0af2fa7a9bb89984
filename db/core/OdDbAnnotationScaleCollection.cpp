/*
 * Keeps the annotation scales of a database in named collections held by a context manager.
 * Lookups run from the database to its manager and on to the collection, and give null where there
 * is no manager. The current scale is stored in both the database and the main collection; the
 * scale factor is read from the collection first and from the database only when that has none.
 * Iterators walk a sorted copy, so the stored order stays that of insertion. The classes have to
 * be registered before the factories and casts here are used.
 */
#include "db/core/OdDbAnnotationScaleCollection.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbAnnotationScale, OdRxObject, OdDbAnnotationScale)
ODRX_CONS_DEFINE_MEMBERS(OdDbAnnotationScaleCollection, OdRxObject, OdDbAnnotationScaleCollection)
ODRX_CONS_DEFINE_MEMBERS(OdDbObjectContextManager, OdRxObject, OdDbObjectContextManager)
ODRX_CONS_DEFINE_MEMBERS(OdDbAnnotationScaleViewCollection, OdDbAnnotationScaleCollection,
                         OdDbAnnotationScaleViewCollection)
ODRX_CONS_DEFINE_MEMBERS(OdDbAnnotationScaleCollectionIterator, OdRxObject,
                         OdDbAnnotationScaleCollectionIterator)

namespace {
const OdChar* const kScalesName = u"ACDB_ANNOTATIONSCALES";
const OdChar* const kViewScalesName = u"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION";
}  // namespace

OdDbAnnotationScalePtr OdDbAnnotationScaleCollection::getScale(const OdString& name) const {
  // A linear search that ignores case; null when no name matches.
  for (const OdDbAnnotationScalePtr& scale : m_scales)
    if (scale->name().iCompare(name) == 0) return scale;
  return OdDbAnnotationScalePtr();
}

void OdDbAnnotationScaleCollection::addScale(OdDbAnnotationScale* scale) {
  if (!scale) return;
  // Names alike without regard to case have as many units: the length tells most apart before
  // a caseless comparison (a database's default list adds 33 scales to each of two collections).
  const OdString name = scale->name();
  for (OdDbAnnotationScalePtr& existing : m_scales) {
    const OdString existingName = existing->name();
    if (existingName.getLength() == name.getLength() && existingName.iCompare(name) == 0) {
      // A scale of the same name is replaced in its slot, so its position is kept and the
      // newcomer's spelling of the name takes over.
      existing = scale;
      return;
    }
  }
  m_scales.push_back(OdDbAnnotationScalePtr(scale));
}

OdResult OdDbObjectContextManager::registerContextCollection(const OdString& name,
                                                             OdRxObject* collection) {
  if (name.isEmpty() || !collection) return eInvalidInput;
  // emplace does not overwrite: registering a second collection under a used name keeps the first
  // and still answers eOk.
  m_collections.emplace(name, OdRxObjectPtr(collection));
  return eOk;
}

void OdDbAnnotationScaleCollectionIterator::start(const OdDbAnnotationScaleCollection& collection) {
  m_scales.clear();
  // The iterator holds its own references to the scales, so scales added to the collection later
  // do not appear in a running iteration.
  for (std::size_t i = 0; i < collection.size(); ++i) m_scales.push_back(collection.scaleAt(i));
  std::sort(m_scales.begin(), m_scales.end(),
            [](const OdDbAnnotationScalePtr& a, const OdDbAnnotationScalePtr& b) {
              // The order is by characters and not by ratio, so "1:10" comes before "1:2"; unlike
              // the lookup by name, it heeds case.
              return a->name().compare(b->name().c_str()) < 0;
            });
  m_position = 0;
}

OdDbAnnotationScaleCollectionIteratorPtr OdDbAnnotationScaleCollection::makeContextIterator()
    const {
  OdDbAnnotationScaleCollectionIteratorPtr iterator =
      OdRxObjectImpl<OdDbAnnotationScaleCollectionIterator>::createObject();
  iterator->start(*this);
  return iterator;
}

OdRxObjectPtr OdDbObjectContextManager::contextCollection(const OdString& name) const {
  auto it = m_collections.find(name);
  return it == m_collections.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr odCreateObjectContextManager(OdDbDatabase* /*db*/) {
  OdDbObjectContextManagerPtr manager = OdRxObjectImpl<OdDbObjectContextManager>::createObject();
  // The temporary pointer lives until the call ends, by which time the manager holds its own
  // reference.
  manager->registerContextCollection(
      kScalesName, OdRxObjectImpl<OdDbAnnotationScaleCollection>::createObject().get());
  manager->registerContextCollection(
      kViewScalesName, OdRxObjectImpl<OdDbAnnotationScaleViewCollection>::createObject().get());
  return OdRxObjectPtr(manager.get());
}

OdDbAnnotationScaleCollectionPtr odDbAnnotationScaleCollection(OdDbDatabase* db,
                                                               const OdChar* name) {
  // `db` is dereferenced unchecked, so callers must pass a database;
  // odDbCurrentAnnotationScaleFactor tests for null beforehand.
  OdDbObjectContextManagerPtr manager =
      OdDbObjectContextManager::cast(db->objectContextManager().get());
  if (manager.isNull()) return OdDbAnnotationScaleCollectionPtr();
  return OdDbAnnotationScaleCollection::cast(manager->contextCollection(name).get());
}

void OdDbDatabaseImpl::setCurrentAnnotationScale(OdRxObjectPtr scale) {
  const OdDbAnnotationScalePtr context = scale;
  // Only the database's own copy is skipped when unchanged; the collection below is told in either
  // case, which brings the two back in step if they had drifted apart.
  if (m_currentAnnotationScale.get() != scale.get()) m_currentAnnotationScale = scale;
  // A bare core (no default content attached) has no context manager.
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(m_pOwnDatabase);
  if (!scales.isNull()) scales->setCurrentScale(context.get());
}

OdDbAnnotationScaleCollectionPtr odDbAnnotationScales(OdDbDatabase* db) {
  return odDbAnnotationScaleCollection(db, kScalesName);
}

bool odDbCurrentAnnotationScaleFactor(OdDbDatabase* db, double& factor) {
  // `factor` is written only on success, so a caller can preset a fallback and keep it when the
  // answer is false.
  if (!db) return false;
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  if (scales.isNull()) return false;
  OdDbAnnotationScalePtr current = scales->currentScale();
  // A loaded drawing settles its current scale on first request.
  if (current.isNull()) current = OdDbAnnotationScale::cast(db->modelAnnotationScale().get());
  // A scale with zero drawing units counts as no scale, as a ratio over zero gives no usable
  // factor.
  if (current.isNull() || current->drawingUnits() == 0.0) return false;
  factor = current->scaleFactor();
  return true;
}

void odDbRegisterAnnotationScaleClasses() {
  // A base class has to be registered before its derived class, so the collection precedes the
  // view collection.
  OdDbAnnotationScale::rxInitClass();
  OdDbAnnotationScaleCollection::rxInitClass();
  OdDbAnnotationScaleViewCollection::rxInitClass();
  OdDbAnnotationScaleCollectionIterator::rxInitClass();
  OdDbObjectContextManager::rxInitClass();
}

void odDbUnregisterAnnotationScaleClasses() {
  // The reverse of the registration order, so the view collection is gone before the class it
  // derives from.
  OdDbObjectContextManager::rxUninitClass();
  OdDbAnnotationScaleCollectionIterator::rxUninitClass();
  OdDbAnnotationScaleViewCollection::rxUninitClass();
  OdDbAnnotationScaleCollection::rxUninitClass();
  OdDbAnnotationScale::rxUninitClass();
}
