#include "modeler/entities/OdModelerGeometryImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdModelerGeometryImpl, OdModelerGeometryNRImpl, OdModelerGeometryImpl)
