#include "db/annotation/OdDbAnnotationScales.h"
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>
#include "db/annotation/OdDbScale.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
const OdChar* const kScalesName = u"ACDB_ANNOTATIONSCALES";
const OdChar* const kViewScalesName = u"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION";
}  // namespace

constexpr OdDbDefaultScale kDefaultScales[kDefaultScaleCount] = {
    {u"A0", u"1:1", 1, 1},
    {u"A1", u"1:2", 1, 2},
    {u"A2", u"1:4", 1, 4},
    {u"A3", u"1:5", 1, 5},
    {u"A4", u"1:8", 1, 8},
    {u"A5", u"1:10", 1, 10},
    {u"A6", u"1:16", 1, 16},
    {u"A7", u"1:20", 1, 20},
    {u"A8", u"1:30", 1, 30},
    {u"A9", u"1:40", 1, 40},
    {u"B0", u"1:50", 1, 50},
    {u"B1", u"1:100", 1, 100},
    {u"B2", u"2:1", 2, 1},
    {u"B3", u"4:1", 4, 1},
    {u"B4", u"8:1", 8, 1},
    {u"B5", u"10:1", 10, 1},
    {u"B6", u"100:1", 100, 1},
    {u"B7", u"1/128\" = 1'-0\"", 0.0078125, 12},
    {u"B8", u"1/64\" = 1'-0\"", 0.015625, 12},
    {u"B9", u"1/32\" = 1'-0\"", 0.03125, 12},
    {u"C0", u"1/16\" = 1'-0\"", 0.0625, 12},
    {u"C1", u"3/32\" = 1'-0\"", 0.09375, 12},
    {u"C2", u"1/8\" = 1'-0\"", 0.125, 12},
    {u"C3", u"3/16\" = 1'-0\"", 0.1875, 12},
    {u"C4", u"1/4\" = 1'-0\"", 0.25, 12},
    {u"C5", u"3/8\" = 1'-0\"", 0.375, 12},
    {u"C6", u"1/2\" = 1'-0\"", 0.5, 12},
    {u"C7", u"3/4\" = 1'-0\"", 0.75, 12},
    {u"C8", u"1\" = 1'-0\"", 1, 12},
    {u"C9", u"1-1/2\" = 1'-0\"", 1.5, 12},
    {u"D0", u"3\" = 1'-0\"", 3, 12},
    {u"D1", u"6\" = 1'-0\"", 6, 12},
    {u"D2", u"1'-0\" = 1'-0\"", 12, 12},
};

void odFillDefaultScaleList(OdDbDatabase* db) {
  OdDbObjectId listId;
  {
    OdDbDictionaryPtr root =
        OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openReferencedOrThrow(OdDb::kForWrite));
    listId = root->getAt(u"ACAD_SCALELIST");
    if (listId.isErased()) {
      OdDbDictionaryPtr list = OdDbDictionary::createObject();
      listId = root->setAt(u"ACAD_SCALELIST", list.get());
    }
  }
  OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kScaleListDict] = listId;
  OdDbDictionaryPtr list = OdDbDictionaryPtr(listId.openReferencedOrThrow(OdDb::kForWrite));
  if (list->numEntries() != 0) return;
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScaleCollection(db, kScalesName);
  OdDbAnnotationScaleCollectionPtr viewScales = odDbAnnotationScaleCollection(db, kViewScalesName);
  // The keys and names as texts, made once: every new or read database without a scale list
  // fills one, and the texts are shared, not copied. Never destroyed: a database may fill its
  // list while the program's exit handlers run.
  struct DefaultScaleTexts {
    OdString key, name;
  };
  static const std::vector<DefaultScaleTexts>& texts = *[] {
    auto* made = new std::vector<DefaultScaleTexts>();
    for (const OdDbDefaultScale& entry : kDefaultScales)
      made->push_back({entry.key.c_str(), entry.name.c_str()});
    return made;
  }();
  // The default names differ from one another: into a collection still empty they go without
  // a search for a scale of the same name.
  const auto addTo = [](OdDbAnnotationScaleCollection* collection, bool wasEmpty,
                        OdDbAnnotationScale* annotation) {
    if (!collection) return;
    if (wasEmpty)
      collection->appendScaleOfNewName(annotation);
    else
      collection->addScale(annotation);
  };
  const bool scalesWereEmpty = scales && scales->size() == 0;
  const bool viewScalesWereEmpty = viewScales && viewScales->size() == 0;
  OdDbAnnotationScalePtr unitScale;
  for (int i = 0; i < kDefaultScaleCount; ++i) {
    const OdDbDefaultScale& entry = kDefaultScales[i];
    const bool isUnit = entry.paperUnits == 1.0 && entry.drawingUnits == 1.0;
    OdDbScalePtr scale = OdDbScale::createObject();
    scale->set(texts[i].name, entry.paperUnits, entry.drawingUnits, isUnit);
    list->setAt(texts[i].key, scale.get());
    // Closed as a read closes what it made: nobody can hear a new record's events yet (the
    // ordinary close when someone could).
    scale.detach()->releaseAfterRead();
    OdDbAnnotationScalePtr annotation = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
    annotation->set(texts[i].name, entry.paperUnits, entry.drawingUnits, isUnit);
    addTo(scales.get(), scalesWereEmpty, annotation.get());
    addTo(viewScales.get(), viewScalesWereEmpty, annotation.get());
    if (isUnit) unitScale = annotation;
  }
  if (unitScale) {
    if (scales) scales->setCurrentScale(unitScale.get());
    db->setCANNOSCALE(unitScale.get());
  }
}

void odScaleListLoadFixup(OdDbDatabase* db) {
  if (!db) return;
  const OdDbObjectId listId = db->idOfScaleListDictionary(false);
  if (listId.isErased()) return;
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScaleCollection(db, kScalesName);
  OdDbAnnotationScaleCollectionPtr viewScales = odDbAnnotationScaleCollection(db, kViewScalesName);
  // The collections are built once, on a database whose collections are still empty.
  if (scales.isNull() || scales->size() > 0) return;
  OdDbObjectPtr object = listId.openObject();
  OdDbDictionaryPtr list = OdDbDictionary::cast(object.get());
  if (list.isNull()) throw OdError_NotThatKindOfClass();
  auto addFor = [](OdDbAnnotationScaleCollection* collection, const OdDbScale* record,
                   const OdString& name) {
    if (!collection) return;
    OdDbAnnotationScalePtr context = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
    context->set(name, record->paperUnits(), record->drawingUnits(), record->isUnitScale());
    collection->addScale(context.get());
  };
  // Among records named alike the first in the list keeps its context. The collections start
  // empty and take the same names, so one set of the names taken tells for both (a list of
  // scales is looked through by name once, not once a scale); a view collection that held
  // scales already is looked through as it stands.
  const bool viewScalesHeldSome = !viewScales.isNull() && viewScales->size() > 0;
  const auto heldBy = [](const OdDbAnnotationScaleCollection* collection, const OdString& name) {
    for (std::size_t i = 0; i < collection->size(); ++i)
      if (collection->scaleAt(i)->name() == name) return true;
    return false;
  };
  std::unordered_set<std::u16string> taken;
  for (const auto& [key, id] : list->entries()) {
    OdDbScalePtr record = OdDbScale::cast(id.openObject().get());
    if (record.isNull()) continue;  // entries of another kind get no context
    const OdString name = record->scaleName();
    const bool first = taken.emplace(name.view()).second;
    if (first) addFor(scales.get(), record.get(), name);
    if (viewScalesHeldSome ? !heldBy(viewScales.get(), name) : first)
      addFor(viewScales.get(), record.get(), name);
  }
  if (list->numEntries() == 0) {
    list.release();
    object.release();
    odFillDefaultScaleList(db);
  }
}

OdRxObjectPtr odPickAnnotationScale(OdDbDatabase* db, const OdString& name) {
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScaleCollection(db, kScalesName);
  if (scales.isNull()) return OdRxObjectPtr();
  OdDbAnnotationScalePtr found;
  if (!name.isEmpty()) found = scales->getScale(name);
  if (found.isNull()) found = scales->getScale(u"1:1");
  if (found.isNull() && scales->size() > 0) found = scales->scaleAt(0);
  if (!found.isNull()) scales->setCurrentScale(found.get());
  return OdRxObjectPtr(found.get());
}

void odSetCANNOSCALEByName(OdDbDatabase* db, const OdResBuf* buffer) {
  if (!db) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  db->idOfScaleListDictionary(true);
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScaleCollection(db, kScalesName);
  OdDbAnnotationScalePtr scale =
      scales.isNull() ? OdDbAnnotationScalePtr() : scales->getScale(buffer->getString());
  if (scale.isNull()) throw makeInvalidSysvarValueError(u"CANNOSCALE");
  db->setCANNOSCALE(scale.get());
}
