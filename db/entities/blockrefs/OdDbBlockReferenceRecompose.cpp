/*
 * Goes through the recompose list once the drawing is read and picks the way to rebuild each
 * object from the decomposition data it carries. odRecomposeAfterRead chooses the objects and
 * opens them for write, and recomposeListedObject hands each to the implementation object that
 * does the work. An OdError raised while one object is rebuilt becomes a host warning, and the
 * pass goes on with the next.
 */
#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "platform/kernel/OdError.h"

namespace {
// The decomposition data that make a reference stand for one decomposed annotative object: the
// application of the first found, or empty.
OdString decompositionApplication(const OdDbBlockReference* ref) {
  for (const char16_t* app : {u"AcadAnnotativeDecomposition", u"AcadAnnotativeMTextDecomposition",
                              u"AcadNonAnnoHatchDecomposition"}) {
    if (!ref->xdataForApplication(OdString(app)).isNull()) return OdString(app);
  }
  return OdString();
}

// Builds one listed object back; answers whether it ran a recompose step.
bool recomposeListedObject(OdDbObject* object) {
  // Tested before the general entity case: a reference is an entity too, and would otherwise miss
  // its decomposition data and its SEQEND.
  if (OdDbBlockReference* ref = dynamic_cast<OdDbBlockReference*>(object)) {
    // A false answer from the rebuild is final: the attribute data and the plain step are not
    // tried after it.
    if (const OdString application = decompositionApplication(ref); !application.isEmpty())
      return ref->refImpl()->recomposeFromBlock(ref, application);
    if (!ref->xdataForApplication(OdString(u"AcadAnnotativeAttributeDecomposition")).isNull())
      return ref->refImpl()->recomposeAttributes(ref);
    odDbBlockRefRecomposeAnnotative(ref);
    return true;
  }
  if (OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object)) {
    OdDbEntityImpl::getImpl(entity)->recomposeAnnotative(entity);
    return true;
  }
  return false;
}

bool hasContextData(const OdDbObject* object) {
  const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object);
  if (!entity) return false;
  const OdDbContextDataSet* set = OdDbEntityImpl::getImpl(entity)->contextDataSetToRead();
  return set && !set->isEmpty();
}
}  // namespace

void odDbBlockRefRecomposeAnnotative(OdDbBlockReference* ref) {
  ref->refImpl()->recomposeAnnotative(ref);
  // Opened after the recompose step, so the SEQEND takes the layer that step has left on the
  // reference.
  OdDbSequenceEndPtr seqEnd = ref->openSequenceEnd(OdDb::kForWrite);
  if (!seqEnd.isNull()) seqEnd->setLayerId(ref->layerId(), false, true);
}

bool odRecomposeAfterRead(OdDbDatabase* db) {
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
  if (!entries) return false;
  OdDbObjectPtr listObject =
      entries->findIdByName(OdString(u"ACDB_RECOMPOSE_DATA")).openObject(OdDb::kForRead);
  if (listObject.isNull()) return false;
  OdDbXrecordPtr list = OdDbXrecord::cast(listObject.get());
  // Raised outside the try below, so a list of the wrong class goes to the caller, while a missing
  // one just answers false.
  if (list.isNull()) throw OdError_NotThatKindOfClass();
  bool recomposed = false;
  for (OdResBufPtr item = list->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() != 330) continue;
    const OdDbObjectId id = item->getObjectId();
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull() || hasContextData(object.get())) continue;
    try {
      // The call stands left of the ||, or the first success would short-circuit it for all later
      // objects.
      recomposed = recomposeListedObject(object.get()) || recomposed;
    } catch (const OdError& error) {
      // A damaged decomposition leaves its object as read; the others are still built back.
      if (OdDbHostAppServices* host = db->appServices())
        host->warning(OdString().format(u"Recompose of object %llX: ",
                                        static_cast<unsigned long long>(id.handle())) +
                      error.description());
      // Counts as recomposed because the error may come after the object was already replaced, as
      // when rebuilding the attributes fails.
      recomposed = true;
    }
  }
  return recomposed;
}
