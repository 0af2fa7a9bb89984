#include "db/core/OdDbEntity.h"

#include "db/core/OdDbClassBinding.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDrawingClasses.h"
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
const OdDbEntityImpl* entityImpl(const OdDbEntity* entity) {
  entity->assertReadEnabled();
  return OdDbEntityImpl::getImpl(entity);
}

// A layer whose name starts with "*" (the name read through the record's own interface).
bool isHiddenLayer(const OdDbObjectId& layerId) {
  if (layerId.isNull()) return false;
  OdDbObjectPtr layer = layerId.openObject(OdDb::kForRead, true);
  const auto* named = dynamic_cast<const OdDbNamedRecord*>(layer.get());
  if (!named) return false;
  const OdString name = named->recordName();
  return !name.isEmpty() && name[0] == u'*';
}
}  // namespace

void OdDbEntity::setLayer(const OdDbObjectId& layerId) {
  assertWriteEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (isHiddenLayer(layerId) || isHiddenLayer(record->m_layerId)) throw OdError(eHiddenLayerNotAllowed);
  record->m_layerId = layerId;
}

OdDbObjectId OdDbEntity::layerId() const { return entityImpl(this)->m_layerId; }
OdDbObjectId OdDbEntity::linetypeId() const { return entityImpl(this)->m_linetypeId; }
double OdDbEntity::linetypeScale() const { return entityImpl(this)->m_linetypeScale; }
OdUInt32 OdDbEntity::colorWord() const { return entityImpl(this)->m_color; }
OdUInt16 OdDbEntity::colorIndex() const { return OdUInt16(entityImpl(this)->m_color & 0xFFFF); }
int OdDbEntity::lineWeight() const { return entityImpl(this)->m_lineweight; }
