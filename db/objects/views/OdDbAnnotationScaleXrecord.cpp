/*
 * Turns a scale reference stored with an object into an entry of the database's annotation scales,
 * in two stages. First a name is read from the scale-list record the xrecord points to, then that
 * name is looked up in the collection. The name is the only link between the two, so a renamed
 * scale is found only if both sides agree. Failed opens and casts become empty results along the
 * way rather than errors.
 */
#include "db/objects/views/OdDbAnnotationScaleXrecord.h"
#include "db/annotation/OdDbScale.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {
constexpr const OdChar* kUnitScaleName = u"1:1";

// The object opened for read behind `id`, or null.
OdDbObjectPtr openedForRead(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNullOrErased() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk) return {};
  return object;
}

// The name of the scale-list record the xrecord's last reachable 340 group points to; empty
// when it names none.
OdString namedScale(const OdDbObject* object, const OdString& xrecordName, OdDbDatabase* db) {
  OdDbObjectPtr held = openedForRead(object->xdictionaryId());
  // The raw pointer outlives the temporary that cast returns only because `held` keeps the object
  // open, so `held` must stay in scope as long as the pointer is used.
  const OdDbDictionary* dictionary = OdDbDictionary::cast(held.get()).get();
  if (!dictionary) return OdString();
  OdDbObjectPtr record = openedForRead(dictionary->getAt(xrecordName));
  const OdDbXrecord* xrecord = OdDbXrecord::cast(record.get()).get();
  if (!xrecord) return OdString();
  OdString name;
  const OdResBufPtr chain = xrecord->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    if (item->restype() != 340) continue;
    OdDbObjectId id;
    // The reference may be stored as an object id or as a handle, which is resolved through the
    // database. Any other value leaves the id null, and openedForRead turns that into an empty
    // pointer.
    if (const auto* kept = std::get_if<OdDbObjectId>(&item->value()))
      id = *kept;
    else if (const auto* handle = std::get_if<OdDbHandle>(&item->value()))
      id = db->getOdDbObjectId(handle->value());
    OdDbObjectPtr scale = openedForRead(id);
    // A later hit overwrites an earlier one, and a miss leaves the name alone: with three 340
    // groups reaching "1:2", "1:4" and nothing, the result is "1:4".
    if (const OdDbScale* entry = OdDbScale::cast(scale.get()).get()) name = entry->scaleName();
  }
  return name;
}

// The name of the scale list's first unit scale, else "1:1".
OdString unitScaleName(OdDbDatabase* db) {
  OdDbObjectPtr held = openedForRead(db->idOfScaleListDictionary(false));
  if (const OdDbDictionary* scales = OdDbDictionary::cast(held.get()).get()) {
    for (const auto& entry : scales->entries()) {
      OdDbObjectPtr scale = openedForRead(entry.second);
      const OdDbScale* record = OdDbScale::cast(scale.get()).get();
      // The test is on the scale itself, not its name, so a unit scale called something other than
      // "1:1" is found too.
      if (record && record->isUnitScale()) return record->scaleName();
    }
  }
  return OdString(kUnitScaleName);
}
}  // namespace

OdDbAnnotationScalePtr odAnnotationScaleFromXrecord(const OdDbObject* object,
                                                    const OdString& xrecordName) {
  OdDbDatabase* db = object ? object->hostDatabase() : nullptr;
  if (!db) return {};
  const OdString name = namedScale(object, xrecordName, db);
  const OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  if (scales.isNull()) return {};
  // A stored name is final: if the collection lacks it the result is null, and the fallbacks below
  // are not tried.
  if (!name.isEmpty()) return scales->getScale(name);
  if (OdDbAnnotationScalePtr unit = scales->getScale(unitScaleName(db)); !unit.isNull())
    return unit;
  if (OdDbAnnotationScalePtr current = scales->currentScale(); !current.isNull()) return current;
  // The size check keeps an empty collection from being indexed.
  return scales->size() > 0 ? scales->scaleAt(0) : OdDbAnnotationScalePtr();
}
