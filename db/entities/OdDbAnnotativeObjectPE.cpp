/*
 * Tells whether an object is annotative, changes that, and keeps the "AcadAnnotative" extended
 * data in step. One static extension object, attached to OdDbObject's class, serves all objects;
 * entities also have records of the annotation scales, other objects have the flag alone. Code
 * that writes the data fetches the chain, walks it with AnnotativeChainWalk from its head to the
 * closing brace and hands it back with setXData. odDbAnnotativeObjectInitClasses must run before
 * odDbAnnotativeObjectPE can find the extension.
 */
#include "db/entities/OdDbAnnotativeObjectPE.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/OdDbObjectContextPE.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAnnotativeObjectPE, OdRxObject)

namespace {
const OdChar kAnnotativeApp[] = u"AcadAnnotative";

// A walk over an "AcadAnnotative" chain: the cursor starts on the application item; each step
// looks at the item after it. An item that is not what is expected is replaced, with everything
// after it, by the expected one.
class AnnotativeChainWalk {
 public:
  // The steps dereference the cursor without a test, so `application` must not be null, and the
  // caller's pointer must keep the chain alive during the walk.
  explicit AnnotativeChainWalk(OdResBuf* application) : m_cursor(application) {}
  void expectText(int code, const OdChar* text) {
    OdResBuf* next = m_cursor->next();
    if (next && next->restype() == code && next->getString() == OdString(text)) {
      m_cursor = next;
      return;
    }
    append(OdResBuf::newRb(code, OdString(text)));
  }
  // A 1070 item with another value counts as wrong here: the chain is cut at this point and the
  // old flag goes with it.
  void expectOne() {
    OdResBuf* next = m_cursor->next();
    if (next && next->restype() == 1070 && next->getInt16() == 1) {
      m_cursor = next;
      return;
    }
    append(OdResBuf::newRb(1070, OdInt64(1)));
  }
  // Unlike expectOne, accepts a 1070 item of any value and overwrites it in place, so the items
  // after it survive.
  void set(OdInt16 value) {
    OdResBuf* next = m_cursor->next();
    if (next && next->restype() == 1070) {
      next->setInt16(value);
      m_cursor = next;
      return;
    }
    append(OdResBuf::newRb(1070, OdInt64(value)));
  }
  // A 1070 item is stepped over (`orAppend` adds (1070 1) when there is none).
  void keep(bool orAppend) {
    OdResBuf* next = m_cursor->next();
    if (next && next->restype() == 1070) {
      m_cursor = next;
    } else if (orAppend) {
      append(OdResBuf::newRb(1070, OdInt64(1)));
    }
  }

 private:
  // The item is linked in before the cursor moves: the chain must hold it once the caller's
  // temporary pointer is gone.
  void append(const OdResBufPtr& item) {
    m_cursor->setNext(item.get());
    m_cursor = item.get();
  }
  OdResBuf* m_cursor;
};

// Never null. A chain made here is not yet the object's: it gets there only through setXData.
OdResBufPtr annotativeChainOf(const OdDbObject* object) {
  OdResBufPtr chain = object->xdataForApplication(OdString(kAnnotativeApp));
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kAnnotativeApp));
  return chain;
}

// Given to addX by address; addRef and release do nothing, so no reference count can delete this
// static object.
OdDbAnnotativeObjectPE g_annotativeObject;
}  // namespace

bool OdDbAnnotativeObjectPE::fetchAnnotative(const OdDbObject* object) const {
  if (!object) return false;
  if (const auto* entity = dynamic_cast<const OdDbEntity*>(object))
    return OdDbEntityImpl::getImpl(entity)->isAnnotative(entity);
  return odDbHasAnnotativeMark(object);
}

OdResult OdDbAnnotativeObjectPE::storeAnnotative(OdDbObject* object, bool annotative) const {
  if (!object) return eInvalidInput;
  object->assertWriteEnabled();
  // Objects other than entities need no database and no scale records: the flag is all they have.
  if (!dynamic_cast<OdDbEntity*>(object)) {
    odUpdateAnnotativeXData(object, annotative);
    return eOk;
  }
  if (dynamic_cast<OdDbBlockReference*>(object)) return eNotApplicable;
  OdDbDatabase* db = object->hostDatabase();
  if (!db) return eNoDatabase;
  OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(object);
  OdDbContextDataSet* contexts = impl->contextDataSet();
  if (!contexts) return eNotImplementedYet;
  auto* extension = dynamic_cast<OdDbObjectContextPE*>(odDbObjectContextInterface(object));
  if (!extension) throw OdError_NotThatKindOfClass();
  // Comes after the checks above, so a refused call leaves the flag as it was.
  odUpdateAnnotativeXData(object, annotative);
  const OdRxObjectPtr current = db->modelAnnotationScale();
  const OdDbContextDataSet::Contexts* list = contexts->collection(kOdDbAnnotationScalesCollection);
  OdDbDatabaseImpl* dbImpl = OdDbDatabaseImpl::getImpl(db);
  if (annotative) {
    // Existing records are kept; without a current scale the flag is set but no record is added.
    if ((!list || list->empty()) && !current.isNull())
      extension->addContextRecord(object, current.get());
    dbImpl->annotativeObjectAdded();
    return eOk;
  }
  // The object keeps what it shows at the current scale.
  OdDbObjectContextData* shown = extension->fetchRecord(object, current.get());
  // Applied before the clear below, after which `shown` may no longer exist. A default record is
  // not applied.
  if (shown && !shown->fetchIsDefault()) impl->applyContextData(object, shown);
  if (OdDbContextDataSet::Contexts* records = contexts->collection(kOdDbAnnotationScalesCollection))
    records->clear();
  dbImpl->annotativeObjectRemoved();
  return eOk;
}

OdResult OdDbAnnotativeObjectPE::fetchAuxiliaryFlag(const OdDbObject*, bool& flag) const {
  flag = false;
  return eNotImplementedYet;
}

bool OdDbAnnotativeObjectPE::fetchXDataAnnotative(const OdDbObject* object) const {
  if (!object) return false;
  OdResBufPtr chain = object->xdataForApplication(OdString(kAnnotativeApp));
  const OdResBuf* item = chain.get();
  // Four steps from the 1001 item pass "AnnotativeData", "{" and the leading 1 and land on the
  // flag. A shorter chain leaves `item` null, which answers false.
  for (int step = 0; item && step < 4; ++step) item = item->next();
  return item && item->restype() == 1070 && item->getInt16() == 1;
}

OdResult OdDbAnnotativeObjectPE::storeXDataThirdValue(OdDbObject* object, bool value) const {
  if (!object) return eInvalidInput;
  OdResBufPtr chain = annotativeChainOf(object);
  AnnotativeChainWalk walk(chain.get());
  walk.expectText(1000, u"AnnotativeData");
  walk.expectText(1002, u"{");
  walk.expectOne();
  // Steps over the annotative flag so that the next 1070 item is the third value. A group that
  // stops after the leading 1 becomes 1, 1, value.
  walk.keep(true);
  walk.set(value ? 1 : 0);
  walk.expectText(1002, u"}");
  object->setXData(chain.get());
  return eOk;
}

OdResult OdDbAnnotativeObjectPE::refreshScaleRecords(OdDbObject* object) const {
  if (!object) return eInvalidInput;
  OdDbContextDataSet* contexts = OdDbEntityImpl::getImpl(object)->contextDataSet();
  OdDbContextDataSet::Contexts* list =
      contexts ? contexts->collection(kOdDbAnnotationScalesCollection) : nullptr;
  if (!list) return eOk;
  object->assertWriteEnabled();
  auto* extension = dynamic_cast<OdDbObjectContextPE*>(odDbObjectContextInterface(object));
  if (!extension) throw OdError_NotThatKindOfClass();
  OdDbObjectContextData* defaultRecord = nullptr;
  for (const OdDbObjectContextDataPtr& record : *list)
    if (record->fetchIsDefault()) defaultRecord = record.get();
  // Taken before the loop replaces the records. Without a default record it is null, and each
  // record is then made with its own scale as the source, so nothing is rescaled.
  const OdRxObjectPtr reference(defaultRecord ? defaultRecord->scale() : nullptr);
  for (OdDbObjectContextDataPtr& record : *list) {
    OdRxObject* scale = record->scale();
    const bool wasDefault = record->fetchIsDefault();
    OdDbObjectContextDataPtr fresh =
        extension->createRecord(object, scale, reference.isNull() ? scale : reference.get());
    // When no new record can be made, the old one stays in the list.
    if (fresh.isNull()) continue;
    fresh->storeIsDefault(wasDefault);
    record = fresh;
  }
  return eOk;
}

void odUpdateAnnotativeXData(OdDbObject* object, bool annotative) {
  if (!object) throw OdError(eNullObjectPointer);
  OdResBufPtr chain = annotativeChainOf(object);
  AnnotativeChainWalk walk(chain.get());
  walk.expectText(1000, u"AnnotativeData");
  walk.expectText(1002, u"{");
  walk.expectOne();
  walk.set(annotative ? 1 : 0);
  // With the numbers 1, 0, 1 and `annotative` true, the flag becomes 1 and the third value is
  // passed unchanged; when there is no third value, none is added.
  walk.keep(false);
  walk.expectText(1002, u"}");
  // Extended data needs its application name registered in the drawing.
  if (OdDbDatabase* db = object->hostDatabase())
    db->addRegisteredApplication(OdString(kAnnotativeApp));
  object->setXData(chain.get());
}

OdDbAnnotativeObjectPE* odDbAnnotativeObjectPE(const OdDbObject* object) {
  if (!object || !OdDbAnnotativeObjectPE::desc()) return nullptr;
  OdRxObjectPtr extension = object->isA()->getX(OdDbAnnotativeObjectPE::desc());
  return dynamic_cast<OdDbAnnotativeObjectPE*>(extension.get());
}

void odDbAnnotativeObjectInitClasses() {
  if (!OdDbAnnotativeObjectPE::desc()) OdDbAnnotativeObjectPE::rxInitClass();
  // Every object answers; what it answers depends on its kind.
  if (OdDbObject::desc())
    OdDbObject::desc()->addX(OdDbAnnotativeObjectPE::desc(), &g_annotativeObject);
}

void odDbAnnotativeObjectUninitClasses() {
  if (!OdDbAnnotativeObjectPE::desc()) return;
  // Detached while desc() still exists, since it is the key for delX.
  if (OdDbObject::desc()) OdDbObject::desc()->delX(OdDbAnnotativeObjectPE::desc());
  OdDbAnnotativeObjectPE::rxUninitClass();
}
