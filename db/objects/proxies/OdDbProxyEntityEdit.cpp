// Moving and exploding a proxy entity: both work on the graphics its real class recorded.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
// Tested against the proxy flags of the real class, not against anything stored in the proxy
// itself.
constexpr OdUInt32 kProxyMayTransform = 0x2;

// Plays the entity's graphics through a writer that applies the matrix; the writer of the
// drawing's file version (older files know no transform records).
std::vector<OdUInt8> transformedProxyGraphics(const OdDbEntity* entity, OdDbDatabase* db,
                                              const OdGeMatrix3d& xform) {
  const int version = OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion;
  // Both writers are made and the reference picks one, since the choice depends on a version known
  // only at run time.
  OdGrDataSaverR14 older;
  OdGrDataTransformer newer;
  OdGrDataTransformer& writer =
      version < OdDb::vAC150 ? static_cast<OdGrDataTransformer&>(older) : newer;
  // The matrix and the target version must be set before the graphics are played, because the
  // writer records while it is being drawn to.
  writer.setTransform(xform);
  OdDbSinkWorldDraw draw(writer, kOdGiSaveWorldDrawForProxy);
  writer.prepareForEntity(db, version);
  writer.drawEntityGraphics(entity);
  return writer.blob();
}

void keepProxyTransform(OdDbObject* entity, const OdGeMatrix3d& xform) {
  // Comes first, so that the id opened next names a dictionary even on an entity that had none.
  entity->createExtensionDictionary();
  OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(entity->xdictionaryId().openObject(OdDb::kForWrite).get());
  if (dictionary.isNull()) return;
  const OdString key(u"ACAD_PROXY_DATA");
  if (OdDbObjectPtr entry = dictionary->openEntryByName(key, OdDb::kForWrite)) {
    OdDbProxyEntityDataPtr data = OdDbProxyEntityData::cast(entry.get());
    if (data.isNull()) odThrowNotThatKindOfClass(entry->isA(), OdDbProxyEntityData::desc());
    data->setTransform(data->transform() * xform);
    return;
  }
  // No record yet: a new one gets its matrix before it is put into the dictionary.
  OdDbProxyEntityDataPtr data = OdDbProxyEntityData::createObject();
  data->setTransform(xform);
  dictionary->setAt(key, data.get());
}
}  // namespace

OdResult OdDbProxyEntity::transformByDefault(const OdGeMatrix3d& xform) {
  // The refusals come before the first change to graphics, record or extended data, so a refused
  // call leaves all three as they were.
  if (!(proxyFlags() & kProxyMayTransform)) return eNotAllowedForThisProxy;
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbDatabase* db = impl()->database();
  if (!db || !isInDatabase()) return eNotInDatabase;
  OdDbProxyEntityImpl* record = OdDbProxyEntityImpl::getImpl(this);
  // An entity without graphics has nothing to rewrite, but its matrix is still kept below. The
  // right side of the assignment is evaluated first, so the playback reads the old bytes before
  // they are replaced.
  if (!record->entityRare().m_graphicsData.empty())
    record->entityRareForWrite().m_graphicsData = transformedProxyGraphics(this, db, xform);
  keepProxyTransform(this, xform);
  // Extended data can hold points and distances of its own, which have to follow the entity.
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbProxyEntity::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdGiDrawObjectForExplode explode;
  return explode.explodeEntity(this, pieces);
}
