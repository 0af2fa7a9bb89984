/*
 * Supplies the runtime class members of both modeler interfaces, without constructors.
 */
#include "modeler/entities/OdModelerGeometry.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometry, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometryCreator, OdRxObject)
