// The drawable side of the object base.
#include "db/core/object/OdDbObject.h"

bool OdDbObject::residesInDatabase() const { return impl()->m_pStub != nullptr; }

OdDbStub* OdDbObject::objectIdOf() const { return impl()->m_pStub; }

OdUInt32 OdDbObject::applyTraitsImpl(OdGiDrawableTraits* /*traits*/) const { return 0; }

bool OdDbObject::drawInWorldImpl(OdGiWorldDraw* /*worldDraw*/) const { return true; }

void OdDbObject::drawInViewportImpl(OdGiViewportDraw* /*viewportDraw*/) const {}
