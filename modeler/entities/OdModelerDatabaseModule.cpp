#include "modeler/entities/OdModelerDatabaseModule.h"
#include <iterator>
#include "db/core/OdDbDrawingClasses.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbNurbSurface.h"
#include "modeler/entities/OdDbPlaneSurface.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"

namespace {
// The classes outside the fixed class map; parents before their children.
const OdDbExtraClassRow kSurfaceClasses[] = {
    {u"AcDbSurface", u"AcDbEntity", u"SURFACE", u"ObjectDBX Classes", 26, 0, 4095, 387},
    {u"AcDbPlaneSurface", u"AcDbSurface", u"PLANESURFACE", u"ObjectDBX Classes", 26, 0, 4095,
     387},
    {u"AcDbNurbSurface", u"AcDbSurface", u"NURBSURFACE", u"ObjectDBX Classes", 29, 0, 0, 387},
};
}  // namespace

void odModelerEntitiesInitClasses() {
  OdModelerGeometry::rxInitClass();
  OdModelerGeometryCreator::rxInitClass();
  OdDummyModelerGeometry::rxInitClass();
  OdModelerGeometryOnDemand::rxInitClass();
  OdDb3dSolid::rxInitClass();
  OdDbRegion::rxInitClass();
  OdDbBody::rxInitClass();
  OdDbSurface::rxInitClass();
  OdDbPlaneSurface::rxInitClass();
  OdDbNurbSurface::rxInitClass();
  for (const OdDbExtraClassRow& row : kSurfaceClasses) odDbRegisterExtraClass(row);
}

void odModelerEntitiesUninitClasses() {
  for (auto row = std::rbegin(kSurfaceClasses); row != std::rend(kSurfaceClasses); ++row)
    odDbUnregisterExtraClass(row->name);
  OdDbNurbSurface::rxUninitClass();
  OdDbPlaneSurface::rxUninitClass();
  OdDbSurface::rxUninitClass();
  OdDbBody::rxUninitClass();
  OdDbRegion::rxUninitClass();
  OdDb3dSolid::rxUninitClass();
  OdModelerGeometryOnDemand::rxUninitClass();
  OdDummyModelerGeometry::rxUninitClass();
  OdModelerGeometryCreator::rxUninitClass();
  OdModelerGeometry::rxUninitClass();
}

namespace {

class OdModelerDatabaseModule : public OdRxModule {
 public:
  void initApp() override {
    odDbObjectModelInitClasses(this);
    odDbIoInitClasses();
    odModelerEntitiesInitClasses();
  }
  void uninitApp() override {
    odModelerEntitiesUninitClasses();
    odDbIoUninitClasses();
    odDbObjectModelUninitClasses();
  }
};

}  // namespace

OdRxModule* odModelerCreateDatabaseModule(const OdString& moduleName) {
  return OdRxStaticModule<OdModelerDatabaseModule>::create(moduleName);
}
