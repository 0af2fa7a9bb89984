#include "modeler/entities/OdModelerDatabaseModule.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"

void odModelerEntitiesInitClasses() {
  OdModelerGeometry::rxInitClass();
  OdModelerGeometryCreator::rxInitClass();
  OdDummyModelerGeometry::rxInitClass();
  OdModelerGeometryOnDemand::rxInitClass();
  OdDb3dSolid::rxInitClass();
  OdDbRegion::rxInitClass();
  OdDbBody::rxInitClass();
}

void odModelerEntitiesUninitClasses() {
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
