/*
 * Registers the object model's classes with the runtime, removes them again, and gives drawings
 * their default materials. The module object calls odDbObjectModelInitClasses, which brings up
 * core, tables, entities, annotation, table cells and objects in that order and then attaches what
 * builds on them; the uninit function goes back the other way. Many classes take two steps here:
 * rxInitClass sets up the class, and a row of kExtraClasses enters its record and application
 * names. The material functions work on one database and create objects, so they need the classes
 * registered first.
 */
#include "db/objects/OdDbObjectsModule.h"
#include <iterator>
#include "db/annotation/OdDbAnnotationModule.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/entities/OdDbEntitiesModule.h"
#include "db/entities/images/OdDbNavisworksModel.h"
#include "db/entities/images/OdDbRasterImageDef.h"
#include "db/entities/images/OdDbRasterImageDefReactor.h"
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/entities/images/OdDbUnderlayDefinition.h"
#include "db/entities/images/OdDbUnderlayReference.h"
#include "db/objects/OdAveModule.h"
#include "db/objects/views/OdDbAbstractViewportDataForDbViewTabRec.h"
#include "db/objects/OdDbAseLinkRecord.h"
#include "db/objects/render/OdDbBackground.h"
#include "db/objects/OdDbBlockRepresentationData.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/styles/OdDbColor.h"
#include "db/objects/OdDbCompoundObjectId.h"
#include "db/objects/OdDbDefaultContent.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/objects/OdDbEvalWatchers.h"
#include "db/objects/OdDbGeoCoordinateSystem.h"
#include "db/objects/OdDbGeoData.h"
#include "db/objects/OdDbGeoPositionMarker.h"
#include "db/objects/OdDbGroup.h"
#include "db/objects/OdDbHyperlinks.h"
#include "db/objects/render/OdDbLight.h"
#include "db/objects/render/OdDbLightList.h"
#include "db/objects/OdDbLongTransaction.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/objects/render/OdDbMentalRayRenderSettings.h"
#include "db/objects/styles/OdDbModelDocViewStyle.h"
#include "db/objects/views/OdDbMotionPath.h"
#include "db/objects/views/OdDbNamedPath.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/proxies/OdDbProxyWrapperClasses.h"
#include "db/objects/render/OdDbRapidRTRenderSettings.h"
#include "db/objects/render/OdDbRenderEntry.h"
#include "db/objects/render/OdDbRenderEnvironment.h"
#include "db/objects/render/OdDbRenderGlobal.h"
#include "db/objects/render/OdDbRenderSettings.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/views/OdDbVXTable.h"
#include "db/objects/views/OdDbVXTableRecord.h"
#include "db/objects/OdDbVbaProject.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/objects/views/OdDbViewportLinkedObjects.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/objects/OdDbWipeoutVariables.h"
#include "db/objects/proxies/OdGrDataDrawer.h"
#include "db/objects/OdVLObject.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbTablesModule.h"
#include "db/tableentity/OdDbTableCellsModule.h"

namespace {
// The wipeout classes share the application name of the tool that brought them.
const OdChar* const kWipeoutApplication = u"WipeOut|AutoCAD Express Tool";

// A row begins with the class name, its parent's name, the record name and the application name.
// Rows are registered from top to bottom and removed from bottom to top, so a parent must stand
// above its children, as AcDbUnderlayReference stands above AcDbDwfReference. Rows with empty
// record and application names, such as AcDbImage and OdDbNamedPath, are there as parents of rows
// below them. A new row has to keep to this order.
const OdDbExtraClassRow kExtraClasses[] = {
    {u"AcDbMaterial", u"AcDbObject", u"MATERIAL", u"ObjectDBX Classes", 25, 0, 1153, 384},
    {u"AcDbDictionaryVar", u"AcDbObject", u"DICTIONARYVAR", u"ObjectDBX Classes", 20, 0, 0, 384},
    {u"AcDbVisualStyle", u"AcDbObject", u"VISUALSTYLE", u"ObjectDBX Classes", 26, 0, 4095, 384},
    {u"AcDbSun", u"AcDbObject", u"SUN", u"SCENEOE", 27, 1, 1153, 384},
    {u"AcDbRenderEnvironment", u"AcDbObject", u"RENDERENVIRONMENT", u"SCENEOE", 27, 1, 1024, 384},
    {u"AcDbLight", u"AcDbEntity", u"LIGHT", u"SCENEOE", 27, 1, 1025, 387},
    {u"AcDbLightList", u"AcDbObject", u"LIGHTLIST", u"SCENEOE", 27, 0, 0, 384},
    {u"AcDbCamera", u"AcDbEntity", u"CAMERA", u"ACCAMERA", 25, 0, 195, 387},
    // The render settings family: the base before the two renderers' settings.
    {u"AcDbRenderSettings", u"AcDbObject", u"RENDERSETTINGS", u"SCENEOE", 27, 1, 1024, 384},
    {u"AcDbMentalRayRenderSettings", u"AcDbRenderSettings", u"MENTALRAYRENDERSETTINGS", u"SCENEOE",
     27, 1, 1024, 384},
    {u"AcDbRapidRTRenderSettings", u"AcDbRenderSettings", u"RAPIDRTRENDERSETTINGS",
     u"ObjectDBX Classes", 31, 105, 1024, 384},
    {u"AcDbRenderGlobal", u"AcDbObject", u"RENDERGLOBAL", u"SCENEOE", 27, 1, 1024, 384},
    {u"AcDbRenderEntry", u"AcDbObject", u"RENDERENTRY", u"SCENEOE", 27, 1, 1024, 384},
    {u"AcDbGeoData", u"AcDbObject", u"GEODATA", u"ObjectDBX Classes", 27, 45, 4095, 384},
    {u"AcDbGeoPositionMarker", u"AcDbEntity", u"POSITIONMARKER", u"ObjectDBX Classes", 31, 0, 0,
     387},
    {u"AcDbColor", u"AcDbObject", u"DBCOLOR", u"ObjectDBX Classes", 23, 14, 0, 384},
    // The image classes live with the image entities but are registered here, with the other
    // late-registered object classes.
    {u"AcDbRasterImageDef", u"AcDbObject", u"IMAGEDEF", u"ISM", 21, 0, 0x8000, 384},
    {u"AcDbRasterVariables", u"AcDbObject", u"RASTERVARIABLES", u"ISM", 21, 0, 0x8000, 384},
    {u"AcDbRasterImageDefReactor", u"AcDbObject", u"IMAGEDEF_REACTOR", u"ISM", 21, 0, 0x8001, 384},
    {u"AcDbImage", u"AcDbEntity", u"", u"", 0, 0, 0, 0},
    {u"AcDbRasterImage", u"AcDbImage", u"IMAGE", u"ISM", 21, 0, 0x807F, 387},
    // The purge preventer derives from the representation data: registered after it.
    {u"AcDbBlockRepresentationData", u"AcDbObject", u"ACDB_BLOCKREPRESENTATION_DATA",
     u"ObjectDBX Classes", 25, 58, 1153, 384},
    {u"AcDbDynamicBlockPurgePreventer", u"AcDbBlockRepresentationData",
     u"ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", u"ObjectDBX Classes", 25, 61, 1153, 384},
    {u"CAseDLPNTableRecord", u"AcDbObject", u"OBJECT_PTR", u"ASE-LPNTableRecord", 19, 0, 1, 384},
    {u"vlo_VL", u"AcDbObject", u"VLO-VL", u"VL|AutoLISP based application", 22, 42, 0x81, 384},
    {u"AcDbWipeoutVariables", u"AcDbObject", u"WIPEOUTVARIABLES", kWipeoutApplication, 23, 0, 0,
     384},
    {u"AcDbMPolygon", u"AcDbEntity", u"MPOLYGON", u"AcMPolygonObj15|Version(1.0.0.0)", 23, 12,
     0xBFF, 387},
    {u"AcDbWipeout", u"AcDbEntity", u"WIPEOUT", kWipeoutApplication, 23, 0, 0x807F, 387},
    // Objects and entities of classes this program does not implement.
    {u"AcDbProxyObject", u"AcDbObject", u"ACAD_PROXY_OBJECT", u"ObjectDBX Classes", 0, 0, 0, 384},
    {u"AcDbProxyEntity", u"AcDbEntity", u"ACAD_PROXY_ENTITY", u"ObjectDBX Classes", 0, 0, 0, 387},
    {u"AcDbProxyEntityData", u"AcDbObject", u"ACDB_PROXY_ENTITY_DATA", u"AutoCAD 2000", 23, 0, 0,
     384},
    // The underlay classes live with the entities; the references go by the record names the
    // files give them.
    {u"AcDbUnderlayDefinition", u"AcDbObject", u"UNDERLAYDEFINITION", u"ObjectDBX Classes", 26, 0,
     1153, 384},
    {u"AcDbDwfDefinition", u"AcDbUnderlayDefinition", u"DWFDEFINITION", u"ObjectDBX Classes", 26, 0,
     1153, 384},
    {u"AcDbDgnDefinition", u"AcDbUnderlayDefinition", u"DGNDEFINITION", u"ObjectDBX Classes", 26, 0,
     1153, 384},
    {u"AcDbPdfDefinition", u"AcDbUnderlayDefinition", u"PDFDEFINITION", u"ObjectDBX Classes", 26, 0,
     1153, 384},
    {u"AcDbUnderlayReference", u"AcDbEntity", u"UNDERLAYREFERENCE", u"ObjectDBX Classes", 26, 0,
     1153, 387},
    {u"AcDbDwfReference", u"AcDbUnderlayReference", u"DWFUNDERLAY", u"ObjectDBX Classes", 26, 0,
     1153, 387},
    {u"AcDbDgnReference", u"AcDbUnderlayReference", u"DGNUNDERLAY", u"ObjectDBX Classes", 26, 0,
     1153, 387},
    {u"AcDbPdfReference", u"AcDbUnderlayReference", u"PDFUNDERLAY", u"ObjectDBX Classes", 26, 0,
     1153, 387},
    {u"AcDbNavisworksModelDef", u"AcDbObject", u"AcDbNavisworksModelDef", u"ObjectDBX Classes", 31,
     105, 1024, 384},
    {u"AcDbNavisworksModel", u"AcDbEntity", u"Coordination Model", u"ObjectDBX Classes", 31, 105, 1,
     387},
    // The view styles of model documentation: the abstract base before its two styles.
    {u"AcDbModelDocViewStyle", u"AcDbObject", u"", u"", 0, 0, 0, 0},
    {u"AcDbDetailViewStyle", u"AcDbModelDocViewStyle", u"ACDBDETAILVIEWSTYLE", u"ObjectDBX Classes",
     25, 0, 1025, 384},
    {u"AcDbSectionViewStyle", u"AcDbModelDocViewStyle", u"ACDBSECTIONVIEWSTYLE",
     u"ObjectDBX Classes", 25, 0, 1025, 384},
    // Camera and target paths of animations.
    {u"AcDbMotionPath", u"AcDbObject", u"ACDBMOTIONPATH", u"SCENEOE", 27, 0, 0, 384},
    {u"OdDbNamedPath", u"AcDbObject", u"", u"", 0, 0, 0, 0},
    {u"AcDbCurvePath", u"OdDbNamedPath", u"ACDBCURVEPATH", u"SCENEOE", 27, 0, 0, 384},
    {u"AcDbPointPath", u"OdDbNamedPath", u"ACDBPOINTPATH", u"SCENEOE", 27, 0, 0, 384},
};

// The dictionary `key` of the root dictionary, made when missing or erased.
OdDbObjectId ensureRootDictionary(OdDbDatabase* db, const OdChar* key) {
  // The database must not be null. The root is opened for write even when the key turns out to
  // exist, and a root that cannot be opened throws.
  OdDbDictionaryPtr root =
      OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openReferencedOrThrow(OdDb::kForWrite));
  OdDbObjectId id = root->getAt(key);
  // One test covers both cases, a key that is not there and an entry whose dictionary is erased;
  // in the second, the new dictionary takes over the same key.
  if (id.isErased()) {
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    id = root->setAt(key, dict.get());
  }
  // The new dictionary's smart pointer is already gone here and the root's goes on return, so the
  // caller can open the dictionary for write itself.
  return id;
}
}  // namespace

namespace {
constexpr const OdChar* kDefaultMaterials[] = {u"ByLayer", u"ByBlock", u"Global"};

// Fills in the default materials the dictionary lacks (or holds erased); a new drawing's get the
// grey colours, a read drawing's keep the plain defaults.
void fillDefaultMaterials(OdDbDatabase* db, bool grey) {
  const OdDbObjectId dictId = ensureRootDictionary(db, u"ACAD_MATERIAL");
  // A dictionary that cannot be opened throws before a material is made.
  OdDbDictionaryPtr dict = OdDbDictionaryPtr(dictId.openReferencedOrThrow(OdDb::kForWrite));
  for (const OdChar* name : kDefaultMaterials) {
    // A live entry is left as it is, so a second run adds nothing. With a live ByLayer and an
    // erased Global, the loop creates ByBlock and Global and does not touch ByLayer.
    if (dict->getAt(name).isErased()) {
      OdDbMaterialPtr material = OdDbMaterial::createObject();
      // setName fills only the material's own field and does not reach the dictionary. The key
      // comes from setAt below, so both must be given the same name.
      material->setName(name);
      if (grey) odApplyDefaultMaterialColors(material.get());
      // Entering the material in the dictionary makes it part of the drawing; until then only the
      // smart pointer holds it.
      dict->setAt(name, material.get());
    }
  }
}
}  // namespace

// Grey goes only to materials made during this call; those already present keep their colours.
void odCreateDefaultMaterials(OdDbDatabase* db) { fillDefaultMaterials(db, true); }

// Does more than provide the dictionary: missing default materials are filled in as well, without
// the grey colours.
void odEnsureMaterialDictionary(OdDbDatabase* db) { fillDefaultMaterials(db, false); }

// Runs after the table, entity and annotation classes are up: lights, cameras and underlay
// references derive from the entity class, and the hyperlink extension looks up the entity, field
// and block record descriptors. Within the list a base comes before the classes derived from it,
// as with the render settings, the underlay definitions and the named paths. A class added here
// must follow its parent.
void odDbObjectsInitClasses() {
  OdDbGroup::rxInitClass();
  OdDbVXTable::rxInitClass();
  OdDbVXTableRecord::rxInitClass();
  OdDbViewTableRecord::rxInitClass();
  OdDbUCSTableRecord::rxInitClass();
  OdDbLongTransaction::rxInitClass();
  OdDbVbaProject::rxInitClass();
  OdDbMaterial::rxInitClass();
  OdDbDictionaryVar::rxInitClass();
  OdDbVisualStyle::rxInitClass();
  OdDbSun::rxInitClass();
  OdDbRenderEnvironment::rxInitClass();
  OdDbLight::rxInitClass();
  OdDbLightList::rxInitClass();
  OdDbCamera::rxInitClass();
  OdDbRenderSettings::rxInitClass();
  OdDbMentalRayRenderSettings::rxInitClass();
  OdDbRapidRTRenderSettings::rxInitClass();
  OdDbRenderGlobal::rxInitClass();
  OdDbRenderEntry::rxInitClass();
  // The class table has no row for what this call sets up; odDbGeoCoordinateSystemUninitClasses
  // takes it back.
  odDbGeoCoordinateSystemInitClasses();
  OdDbGeoData::rxInitClass();
  OdDbGeoPositionMarker::rxInitClass();
  OdDbColor::rxInitClass();
  OdDbRasterImageDef::rxInitClass();
  OdDbRasterVariables::rxInitClass();
  OdDbRasterImageDefReactor::rxInitClass();
  OdDbBlockRepresentationData::rxInitClass();
  OdDbDynamicBlockPurgePreventer::rxInitClass();
  OdDbWipeoutVariables::rxInitClass();
  OdDbProxyObject::rxInitClass();
  OdDbProxyEntity::rxInitClass();
  OdDbProxyEntityData::rxInitClass();
  CAseDLPNTableRecord::rxInitClass();
  OdVLObject::rxInitClass();
  odDbRegisterCompoundObjectIdClasses();
  // These three have no row in kExtraClasses, so the loop over the table does not remove them;
  // odDbObjectsUninitClasses takes them down by direct calls.
  OdDbUnderlayItem::rxInitClass();
  OdDbUnderlayFile::rxInitClass();
  OdDbUnderlayHostPE::rxInitClass();
  OdDbUnderlayDefinition::rxInitClass();
  OdDbDwfDefinition::rxInitClass();
  OdDbDgnDefinition::rxInitClass();
  OdDbPdfDefinition::rxInitClass();
  OdDbUnderlayReference::rxInitClass();
  OdDbDwfReference::rxInitClass();
  OdDbDgnReference::rxInitClass();
  OdDbPdfReference::rxInitClass();
  OdDbNavisworksDefinition::rxInitClass();
  OdDbNavisworksReference::rxInitClass();
  OdAveModule::rxInitClass();
  OdDbModelDocViewStyle::rxInitClass();
  OdDbDetailViewStyle::rxInitClass();
  OdDbSectionViewStyle::rxInitClass();
  OdDbMotionPath::rxInitClass();
  OdDbNamedPath::rxInitClass();
  OdDbCurvePath::rxInitClass();
  OdDbPointPath::rxInitClass();
  // A row carries names, not descriptors, so the loop follows the rxInitClass calls. Some rows,
  // such as AcDbRasterImage and AcDbWipeout, name entity classes that are not initialised in the
  // list above.
  for (const OdDbExtraClassRow& row : kExtraClasses) odDbRegisterExtraClass(row);
  odDbRegisterBackgroundClasses();
  odDbRegisterProxyWrapperClasses();
  // The attachments come after the class registration because they hang on class descriptors,
  // which have to exist by then.
  odDbAttachProxyGraphicsDrawing();
  odDbAttachEvalWatchers();
  odDbAttachHyperlinkExtension();
}

void odDbObjectsUninitClasses() {
  // The extensions go first, while the descriptors are still there: odDbDetachHyperlinkExtension
  // finds its classes through desc() and would pass over one that is gone. The first five calls
  // mirror the last five of odDbObjectsInitClasses.
  odDbDetachHyperlinkExtension();
  odDbDetachEvalWatchers();
  odDbDetachProxyGraphicsDrawing();
  odDbUnregisterProxyWrapperClasses();
  odDbUnregisterBackgroundClasses();
  odDbUnregisterCompoundObjectIdClasses();
  // Derived classes go before their parents.
  for (auto row = std::rbegin(kExtraClasses); row != std::rend(kExtraClasses); ++row)
    odDbUnregisterExtraClass(row->name);
  OdAveModule::rxUninitClass();
  odDbGeoCoordinateSystemUninitClasses();
  // Taken down in the reverse of the order in which odDbObjectsInitClasses brought them up.
  OdDbUnderlayHostPE::rxUninitClass();
  OdDbUnderlayFile::rxUninitClass();
  OdDbUnderlayItem::rxUninitClass();
}

// The parts come up from the core outwards, and odDbObjectModelUninitClasses takes them down in
// the opposite order, so a part added here needs its counterpart at the mirrored place there. The
// module is handed to the core part only.
void odDbObjectModelInitClasses(OdRxModule* module) {
  odDbCoreInitClasses(module);
  odDbTablesInitClasses();
  odDbEntitiesInitClasses();
  odDbAnnotationInitClasses();
  odDbTableCellsInitClasses();
  odDbObjectsInitClasses();
  odRegisterViewportLayoutSysVars();
  // These three attachments wait until all the parts above are registered, and are the first
  // things taken off on the way down.
  odDbAttachDefaultContent();
  odDbAttachViewportLinkedObjects();
  odDbAttachViewRecordViewportData();
}

// Default content, linked objects and view record data are detached in the reverse of their
// attachment, then the parts go from objects down to core. The core has to be last, since the
// other parts are built on it.
void odDbObjectModelUninitClasses() {
  odDbDetachViewRecordViewportData();
  odDbDetachViewportLinkedObjects();
  odDbDetachDefaultContent();
  odDbObjectsUninitClasses();
  odDbTableCellsUninitClasses();
  odDbAnnotationUninitClasses();
  odDbEntitiesUninitClasses();
  odDbTablesUninitClasses();
  odDbCoreUninitClasses();
}

namespace {
// Ties the registration to the module's life: the runtime calls initApp when the module is loaded
// and uninitApp when it is unloaded. It keeps no state of its own.
class OdDbObjectModelModule : public OdRxModule {
 public:
  void initApp() override { odDbObjectModelInitClasses(this); }
  void uninitApp() override { odDbObjectModelUninitClasses(); }
};
}  // namespace

// Passes the name on unchanged; registering the classes is the work of the module's initApp.
OdRxModule* odDbCreateObjectModelModule(const OdString& moduleName) {
  return OdRxStaticModule<OdDbObjectModelModule>::create(moduleName);
}
