// What an entity draws into its proxy graphics. The bytes themselves are written by the
// database-to-graphics adapters above the core (odSaveProxyGraphics), called by the writers.
#include "db/core/entity/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"

void OdDbEntity::drawForProxy(OdGiWorldDraw* worldDraw, int) const { drawInWorld(worldDraw); }
