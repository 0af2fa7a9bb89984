#include "modeler/entities/OdModelerDatabaseModule.h"
#include <iterator>
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedASMEntPropsPE.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/meshes/OdDbSubDMesh.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "modeler/entities/sections/OdGiSectionGeometryManagerImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {
// The classes outside the fixed class map; parents before their children.
const OdDbExtraClassRow kSurfaceClasses[] = {
    {u"AcDbSurface", u"AcDbEntity", u"SURFACE", u"ObjectDBX Classes", 26, 0, 4095, 387},
    {u"AcDbPlaneSurface", u"AcDbSurface", u"PLANESURFACE", u"ObjectDBX Classes", 26, 0, 4095, 387},
    {u"AcDbNurbSurface", u"AcDbSurface", u"NURBSURFACE", u"ObjectDBX Classes", 29, 0, 0, 387},
    {u"AcDbExtrudedSurface", u"AcDbSurface", u"EXTRUDEDSURFACE", u"ObjectDBX Classes", 26, 0, 4093,
     387},
    {u"AcDbLoftedSurface", u"AcDbSurface", u"LOFTEDSURFACE", u"ObjectDBX Classes", 26, 0, 4093,
     387},
    {u"AcDbRevolvedSurface", u"AcDbSurface", u"REVOLVEDSURFACE", u"ObjectDBX Classes", 26, 0, 4093,
     387},
    {u"AcDbSweptSurface", u"AcDbSurface", u"SWEPTSURFACE", u"ObjectDBX Classes", 26, 0, 4093, 387},
    {u"AcDbHelix", u"AcDbSpline", u"HELIX", u"ObjectDBX Classes", 27, 1, 4095, 387},
    {u"AcDbSubDMesh", u"AcDbEntity", u"MESH", u"ObjectDBX Classes", 29, 0, 0, 387},
};
}  // namespace

void odModelerEntitiesInitClasses() {
  OdModelerGeometry::rxInitClass();
  OdModelerGeometryCreator::rxInitClass();
  OdDummyModelerGeometry::rxInitClass();
  OdModelerGeometryOnDemand::rxInitClass();
  OdDb3dSolid::rxInitClass();
  OdDbEmbeddedASMEntPropsPE::rxInitClass();
  OdDb3dSolid::desc()->addX(OdDbEmbeddedASMEntPropsPE::desc(), &odDbEmbeddedAsmExtension());
  OdDbRegion::rxInitClass();
  OdDbBody::rxInitClass();
  OdDbSurface::rxInitClass();
  OdDbPlaneSurface::rxInitClass();
  OdDbNurbSurface::rxInitClass();
  OdDbExtrudedSurface::rxInitClass();
  OdDbLoftedSurface::rxInitClass();
  OdDbRevolvedSurface::rxInitClass();
  OdDbSweptSurface::rxInitClass();
  OdDbHelix::rxInitClass();
  OdDbSubDMesh::rxInitClass();
  for (const OdDbExtraClassRow& row : kSurfaceClasses) odDbRegisterExtraClass(row);
  odrxPutService(kOdGiSectionGeometryManagerService, odGiSectionGeometryManager());
}

void odModelerEntitiesUninitClasses() {
  odrxRemoveService(kOdGiSectionGeometryManagerService);
  for (auto row = std::rbegin(kSurfaceClasses); row != std::rend(kSurfaceClasses); ++row)
    odDbUnregisterExtraClass(row->name);
  OdDbSubDMesh::rxUninitClass();
  OdDbHelix::rxUninitClass();
  OdDbSweptSurface::rxUninitClass();
  OdDbRevolvedSurface::rxUninitClass();
  OdDbLoftedSurface::rxUninitClass();
  OdDbExtrudedSurface::rxUninitClass();
  OdDbNurbSurface::rxUninitClass();
  OdDbPlaneSurface::rxUninitClass();
  OdDbSurface::rxUninitClass();
  OdDbBody::rxUninitClass();
  OdDbRegion::rxUninitClass();
  OdDb3dSolid::desc()->delX(OdDbEmbeddedASMEntPropsPE::desc());
  OdDbEmbeddedASMEntPropsPE::rxUninitClass();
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
