/*
 * Gives drawing objects their context records, one for each annotation scale they support, through
 * handlers attached to their classes. odDbObjectContextInitClasses attaches the handlers and must
 * run before odDbObjectContextInterface can find one for an object. The plain interface refuses
 * every request, while OdDbObjectContextPE looks up, adds and removes records in the entity's
 * context data set. Its hatch and block reference subclasses only supply createRecord, which
 * addContextRecord calls. Records are matched by the address of their scale object, and the
 * default one is marked by a flag in the record itself.
 */
#include "db/entities/OdDbObjectContextPE.h"
#include <cmath>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/object/OdDbObject.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchContextData.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectContextInterface, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectContextPE, OdDbObjectContextInterface)

namespace {
// Null means either that the entity has no context data set or that the set lacks this collection.
// The object itself must not be null, which callers check first.
OdDbContextDataSet::Contexts* contextListOf(const OdDbObject* object, const OdString& collection) {
  OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(object)->contextDataSet();
  return contexts ? contexts->collection(collection.view()) : nullptr;
}

// The first record of the list whose scale is the context, or the list's end.
OdDbContextDataSet::Contexts::iterator contextRecordIn(OdDbContextDataSet::Contexts& list,
                                                       const OdRxObject* context) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->scale() == context) return it;
  return list.end();
}

// Returns 0 for null or for anything but an annotation scale; callers treat a factor near zero as
// unusable.
double contextScaleFactor(const OdRxObject* context) {
  const auto* scale = dynamic_cast<const OdDbAnnotationScale*>(context);
  return scale ? scale->scaleFactor() : 0.0;
}

// The hatch's records keep its pattern at their scale: its lines scaled by the inverse of the
// scale's factor, and that inverse as pattern scale.
class HatchContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    const auto* hatch = dynamic_cast<const OdDbHatch*>(object);
    // The null record returned here reaches the caller of addContextRecord as eInvalidInput.
    if (!hatch || odDbContextCollectionName(context) != kOdDbAnnotationScalesCollection)
      return OdDbObjectContextDataPtr();
    OdDbHatchScaleContextDataPtr record = OdRxObjectImpl<OdDbHatchScaleContextData>::createObject();
    const double factor = contextScaleFactor(context);
    OdDbHatchImpl* impl = hatch->hatchImpl();
    OdHatchPattern lines = impl->m_patternLines;
    // A hatch without stored lines has them built if it is in a database. If that fails, the
    // record is still made, with an empty pattern.
    if (lines.empty() && hatch->isInDatabase()) {
      try {
        lines = impl->buildPatternLines(object);
      } catch (const OdError&) {
        lines = OdHatchPattern();
      }
    }
    // At a factor of 0.02 the lines are enlarged 50 times and the pattern scale is 50. A factor
    // near zero would overflow the inverse, so the lines are then copied as they are.
    if (std::fabs(factor) > 1e-10) {
      record->m_patternScale = 1.0 / factor;
      record->m_patternLines = odDbScaleHatchPatternLines(lines, 1.0 / factor);
    } else {
      record->m_patternLines = lines;
    }
    // Lookups compare this pointer, so a record without it could not be found again.
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// A block reference's records keep its place, turn and size; a new scale's factors are the
// reference's rescaled from the default record's scale.
class BlkRefContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* reference) const override {
    const OdDbBlockReferenceImpl* impl = OdDbBlockReferenceImpl::getImpl(object);
    OdDbBlkRefObjectContextDataPtr record =
        OdRxObjectImpl<OdDbBlkRefObjectContextData>::createObject();
    record->m_position = impl->positionInOcs();
    record->m_rotation = impl->m_rotation;
    // With a reference factor of 1 and a new factor of 0.5 the ratio is 2, so a block at scale 3
    // gets 6 in the new record.
    const double ratio = odDbContextLengthRatio(context, reference);
    record->m_scale =
        OdGeScale3d(impl->m_scale.sx * ratio, impl->m_scale.sy * ratio, impl->m_scale.sz * ratio);
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// The class descriptors are given the addresses of these statics, so one handler serves all
// objects of a class and receives the object as an argument.
OdDbObjectContextInterface g_defaultObjectContext;
HatchContextPE g_hatchObjectContext;
BlkRefContextPE g_blkRefObjectContext;
}  // namespace

bool OdDbObjectContextInterface::hasCollectionData(const OdDbObject*, const OdString&) const {
  return false;
}
bool OdDbObjectContextInterface::carriesContext(const OdDbObject*, const OdRxObject*) const {
  return false;
}
// Changes are refused with an error, whereas the queries above just answer false.
OdResult OdDbObjectContextInterface::addContextRecord(OdDbObject*, OdRxObject*) const {
  return eNotApplicable;
}
OdResult OdDbObjectContextInterface::removeContextRecord(OdDbObject*, const OdRxObject*) const {
  return eNotApplicable;
}

bool OdDbObjectContextPE::hasCollectionData(const OdDbObject* object,
                                            const OdString& collection) const {
  return object && contextListOf(object, collection) != nullptr;
}

bool OdDbObjectContextPE::carriesContext(const OdDbObject* object,
                                         const OdRxObject* context) const {
  return fetchRecord(object, context) != nullptr;
}

// Builds the record completely before asserting write access, so a refused request or a scale
// already present needs no write access and changes nothing.
OdResult OdDbObjectContextPE::addContextRecord(OdDbObject* object, OdRxObject* context) const {
  if (!object || !context) return eInvalidInput;
  OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(object)->contextDataSet();
  if (!contexts) return eNotImplementedYet;
  const OdString collection = odDbContextCollectionName(context);
  if (collection.isEmpty()) return eInvalidInput;
  if (carriesContext(object, context)) return eOk;
  OdDbObjectContextData* defaultRecord = contexts->defaultContext(collection.view());
  // The first record has no default to be measured against. Using the context as its own reference
  // makes the length ratio 1, so the object's present size is kept.
  const OdRxObject* reference = defaultRecord ? defaultRecord->scale() : context;
  OdDbObjectContextDataPtr record = createRecord(object, context, reference);
  if (record.isNull()) return eInvalidInput;
  // The first record in a collection becomes the default; later ones never displace it here.
  record->storeIsDefault(defaultRecord == nullptr);
  object->assertWriteEnabled();
  contexts->addContext(collection, record.get());
  return eOk;
}

OdResult OdDbObjectContextPE::removeContextRecord(OdDbObject* object,
                                                  const OdRxObject* context) const {
  if (!object || !context) return eInvalidInput;
  OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(object);
  const OdString collection = odDbContextCollectionName(context);
  OdDbContextDataSet::Contexts* list = contextListOf(object, collection);
  if (!list) return eNotImplementedYet;
  // Write access is asserted before the search, so it is needed even when the result is
  // eKeyNotFound.
  object->assertWriteEnabled();
  auto found = contextRecordIn(*list, context);
  if (found == list->end()) return eKeyNotFound;
  // This pointer keeps the record alive after the erase: its default flag is read below, and its
  // address must not be reused while oldDefault is compared.
  OdDbObjectContextDataPtr removed = *found;
  OdDbObjectContextData* oldDefault = impl->contextDataSet()->defaultContext(collection.view());
  list->erase(found);
  // Removing default A from A, B, C makes B the default and applies its values to the object.
  // Removing C instead leaves A in place and applies nothing.
  if (removed->fetchIsDefault() && !list->empty()) list->front()->storeIsDefault(true);
  // The object takes over the values of its new default record.
  OdDbObjectContextData* newDefault = impl->contextDataSet()->defaultContext(collection.view());
  // When the last record goes there is no new default, and the object keeps its current values.
  if (collection == kOdDbAnnotationScalesCollection && newDefault && newDefault != oldDefault)
    impl->applyContextData(object, newDefault);
  return eOk;
}

// Moves the default flag only; unlike removeContextRecord, it does not apply the record's values
// to the object. A context the object does not carry returns eOk and changes nothing.
OdResult OdDbObjectContextPE::setDefaultRecord(OdDbObject* object,
                                               const OdRxObject* context) const {
  if (!object) return eInvalidInput;
  if (!OdDbEntityImpl::getImpl(object)->contextDataSet()) return eNotImplementedYet;
  OdDbContextDataSet::Contexts* list = contextListOf(object, odDbContextCollectionName(context));
  if (!list || contextRecordIn(*list, context) == list->end()) return eOk;
  object->assertWriteEnabled();
  // Rewriting every flag clears the former default in the same pass.
  for (const OdDbObjectContextDataPtr& record : *list)
    record->storeIsDefault(record->scale() == context);
  return eOk;
}

OdDbObjectContextData* OdDbObjectContextPE::fetchDefaultRecord(const OdDbObject* object,
                                                               const OdString& collection) const {
  OdDbContextDataSet* contexts =
      object ? OdDbEntityImpl::getImpl(object)->contextDataSet() : nullptr;
  return contexts ? contexts->defaultContext(collection.view()) : nullptr;
}

// The result is borrowed from the list, which holds the record by smart pointer; do not keep it
// across a removal.
OdDbObjectContextData* OdDbObjectContextPE::fetchRecord(const OdDbObject* object,
                                                        const OdRxObject* context) const {
  if (!object || !context) return nullptr;
  OdDbContextDataSet::Contexts* list = contextListOf(object, odDbContextCollectionName(context));
  if (!list) return nullptr;
  auto found = contextRecordIn(*list, context);
  return found == list->end() ? nullptr : found->get();
}

// Factor by which a length grows from the reference scale to the context: 0.5 to 0.25 gives 2. If
// either factor is missing or near zero, 1 leaves lengths alone.
double odDbContextLengthRatio(const OdRxObject* context, const OdRxObject* reference) {
  const double own = contextScaleFactor(context), ref = contextScaleFactor(reference);
  if (std::fabs(own) <= 1e-10 || std::fabs(ref) <= 1e-10) return 1.0;
  return ref / own;
}

// Annotation scales are the only contexts with a collection here; others, null included, get an
// empty name, which addContextRecord rejects.
OdString odDbContextCollectionName(const OdRxObject* context) {
  return dynamic_cast<const OdDbAnnotationScale*>(context)
             ? OdString(kOdDbAnnotationScalesCollection)
             : OdString();
}

// Yields null before the classes are initialised and after they are uninitialised, so callers must
// test the result.
OdDbObjectContextInterface* odDbObjectContextInterface(const OdDbObject* object) {
  if (!object || !OdDbObjectContextInterface::desc()) return nullptr;
  OdRxObjectPtr extension = object->isA()->getX(OdDbObjectContextInterface::desc());
  return dynamic_cast<OdDbObjectContextInterface*>(extension.get());
}

// The interface is registered before the class derived from it, and its descriptor is the key for
// every addX call. Host classes without a descriptor are skipped, so they must be registered
// earlier to get a handler.
void odDbObjectContextInitClasses() {
  if (!OdDbObjectContextInterface::desc()) OdDbObjectContextInterface::rxInitClass();
  if (!OdDbObjectContextPE::desc()) OdDbObjectContextPE::rxInitClass();
  if (OdDbObject::desc())
    OdDbObject::desc()->addX(OdDbObjectContextInterface::desc(), &g_defaultObjectContext);
  if (OdDbHatch::desc())
    OdDbHatch::desc()->addX(OdDbObjectContextInterface::desc(), &g_hatchObjectContext);
  if (OdDbBlockReference::desc())
    OdDbBlockReference::desc()->addX(OdDbObjectContextInterface::desc(), &g_blkRefObjectContext);
}

// Undoes the setup in reverse: handlers are detached while the key descriptor still exists, then
// the derived class goes before its base. A second call returns at once.
void odDbObjectContextUninitClasses() {
  if (!OdDbObjectContextInterface::desc()) return;
  for (OdRxClass* cls : {OdDbBlockReference::desc(), OdDbHatch::desc(), OdDbObject::desc()})
    if (cls) cls->delX(OdDbObjectContextInterface::desc());
  OdDbObjectContextPE::rxUninitClass();
  OdDbObjectContextInterface::rxUninitClass();
}
