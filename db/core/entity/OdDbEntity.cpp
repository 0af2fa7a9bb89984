#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "platform/kernel/OdError.h"

// The two bases are registered by the database module (from its table of bases); their own
// rxInitClass registers one on its own (313 when it is registered already) and rxUninitClass
// removes it (255 when it is not registered).
ODRX_DEFINE_RTTI_MEMBERS(OdDbEntity, OdDbObject)
OdRxObjectPtr OdDbEntity::pseudoConstructor() { return OdRxObjectPtr(); }
void OdDbEntity::rxInitClass() {
  odDbBindAbstract<OdDbEntity>(u"AcDbEntity");
  odDbRegisterBaseClass(u"AcDbEntity");
}
void OdDbEntity::rxUninitClass() { odDbUnregisterBaseClass(u"AcDbEntity"); }

ODRX_DEFINE_RTTI_MEMBERS(OdDbCurve, OdDbEntity)
OdRxObjectPtr OdDbCurve::pseudoConstructor() { return OdRxObjectPtr(); }
void OdDbCurve::rxInitClass() {
  odDbBindAbstract<OdDbCurve>(u"AcDbCurve");
  odDbRegisterBaseClass(u"AcDbCurve");
}
void OdDbCurve::rxUninitClass() { odDbUnregisterBaseClass(u"AcDbCurve"); }

namespace {
// A layer whose name starts with "*" (the name read through the record's own interface).
bool isHiddenLayer(const OdDbObjectId& layerId) {
  if (layerId.isNull()) return false;
  OdDbObjectPtr layer = layerId.openObject(OdDb::kForRead, true);
  const OdDbNamedRecord* named = odDbNamedRecord(layer.get());
  if (!named) return false;
  const OdString name = named->recordName();
  return !name.isEmpty() && name[0] == u'*';
}
}  // namespace

void OdDbEntity::setLayer(const OdDbObjectId& layerId) {
  assertWriteEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (isHiddenLayer(layerId) || isHiddenLayer(record->m_layerId))
    throw OdError(eHiddenLayerNotAllowed);
  record->m_layerId = layerId;
  if (!record->database() && !layerId.isNull()) record->setDatabase(layerId.databaseOfStub());
}

OdResult OdDbEntity::setLayerId(const OdDbObjectId& layerId, bool propagate, bool allowHidden) {
  assertWriteEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (!allowHidden && (isHiddenLayer(layerId) || isHiddenLayer(record->m_layerId)))
    return eHiddenLayerNotAllowed;
  record->takeLayer(layerId, propagate, allowHidden);
  return eOk;
}

OdString OdDbEntity::layerName() const {
  const OdDbObjectId id = layerId();
  if (id.isNull()) return OdString();
  OdDbObjectPtr layer = id.openObject(OdDb::kForRead, true);
  const OdDbNamedRecord* named = odDbNamedRecord(layer.get());
  return named ? named->recordName() : OdString();
}
