#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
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

bool hasContextData(const OdDbObject* object) {
  const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object);
  if (!entity) return false;
  const OdDbContextDataSet* set = OdDbEntityImpl::getImpl(entity)->contextDataSetToRead();
  return set && !set->isEmpty();
}
}  // namespace

void odDbBlockRefRecomposeAnnotative(OdDbBlockReference* ref) {
  ref->refImpl()->recomposeAnnotative(ref);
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
  if (list.isNull()) throw OdError_NotThatKindOfClass();
  bool recomposed = false;
  for (OdResBufPtr item = list->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() != 330) continue;
    OdDbObjectPtr object = item->getObjectId().openObject(OdDb::kForWrite);
    if (object.isNull() || hasContextData(object.get())) continue;
    if (OdDbBlockReference* ref = dynamic_cast<OdDbBlockReference*>(object.get())) {
      if (const OdString application = decompositionApplication(ref); !application.isEmpty()) {
        recomposed = ref->refImpl()->recomposeFromBlock(ref, application) || recomposed;
      } else if (!ref->xdataForApplication(OdString(u"AcadAnnotativeAttributeDecomposition"))
                      .isNull()) {
        recomposed = ref->refImpl()->recomposeAttributes(ref) || recomposed;
      } else {
        odDbBlockRefRecomposeAnnotative(ref);
        recomposed = true;
      }
    } else if (OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object.get())) {
      OdDbEntityImpl::getImpl(entity)->recomposeAnnotative(entity);
      recomposed = true;
    }
  }
  return recomposed;
}
