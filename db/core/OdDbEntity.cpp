#include "db/core/OdDbEntity.h"

#include "db/core/OdDbClassBinding.h"
#include "db/core/OdDbDrawingClasses.h"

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
}  // namespace

OdDbObjectId OdDbEntity::layerId() const { return entityImpl(this)->m_layerId; }
OdDbObjectId OdDbEntity::linetypeId() const { return entityImpl(this)->m_linetypeId; }
double OdDbEntity::linetypeScale() const { return entityImpl(this)->m_linetypeScale; }
OdUInt32 OdDbEntity::colorWord() const { return entityImpl(this)->m_color; }
OdUInt16 OdDbEntity::colorIndex() const { return OdUInt16(entityImpl(this)->m_color & 0xFFFF); }
int OdDbEntity::lineWeight() const { return entityImpl(this)->m_lineweight; }
