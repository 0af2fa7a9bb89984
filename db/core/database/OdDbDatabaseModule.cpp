/*
 * Starts and stops the runtime classes and services of the database core. odDbCoreInitClasses
 * binds the abstract classes, registers the base classes, then the reactors, the database and its
 * helpers, and ends with the system variables. odDbCoreUninitClasses walks back through those
 * steps in reverse, so what was set up late is gone before what it may rest on. The two share
 * g_ownsEventObject, which tells the teardown whether the event service was put in place here. A
 * new step in one function needs its counterpart at the mirrored position in the other.
 */
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/core/database/OdApLongTransactionManager.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseCollection.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/database/OdDbTransactionReactor.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/database/OdGiRasterImageLoaderForDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/core/entity/OdDbEntityOverrules.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/core/index/OdDbGraph.h"
#include "db/core/index/OdDbIndex.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/object/OdDbIdBuffer.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectIterator.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/values/OdUnitsFormatter.h"
#include "db/core/xdata/OdDbHyperlink.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/fields/OdFdFieldEngine.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Registers a class of the core unless it is registered already (another module or an earlier
// start may have done it).
template <class T>
void initIfMissing() {
  if (!T::desc()) T::rxInitClass();
}
// The counterpart of initIfMissing: a class with a null descriptor is passed over, so the teardown
// copes with classes that were not registered.
template <class T>
void uninitIfPresent() {
  if (T::desc()) T::rxUninitClass();
}

// True only while the "OdRxEvent" service in use is the one odDbCoreInitClasses put there.
bool g_ownsEventObject = false;
}  // namespace

void odDbCoreInitClasses(OdRxModule* module) {
  odDbBindAbstract<OdDbObject>(u"AcDbObject");
  odDbBindAbstract<OdDbEntity>(u"AcDbEntity");
  odDbBindAbstract<OdDbCurve>(u"AcDbCurve");
  // A class is registered with its parent's descriptor, so OdDbObject has to come before the
  // classes derived from it.
  initIfMissing<OdDbObject>();
  odDbRegisterBaseClasses(module);
  initIfMissing<OdDbObjectReactor>();
  initIfMissing<OdDbObjectOverrule>();
  initIfMissing<OdDbPropertiesOverrule>();
  initIfMissing<OdDbDatabaseReactor>();
  initIfMissing<OdDbTransactionReactor>();
  initIfMissing<OdDbDatabase>();
  initIfMissing<OdResBuf>();
  initIfMissing<OdDbHostAppServices>();
  initIfMissing<OdProxyClass>();
  initIfMissing<OdDbLayerStateManager>();
  odDbRegisterLongTransactionManager();
  // An event service already present is kept and the flag stays false, so the teardown leaves that
  // one alone. Otherwise one is made, published under this name and marked as owned.
  if (odrxGetService(u"OdRxEvent").isNull()) {
    OdRxEventImplPtr events = OdRxObjectImpl<OdRxEventImpl>::createObject();
    odrxPutService(u"OdRxEvent", events.get());
    g_ownsEventObject = true;
  }
  // The evaluators that give fields their values register with it as their libraries start.
  odFdFieldEngineInit();
  OdDbXrecord::rxInitClass();
  registerDrawingClasses(module);
  odDbRegisterEntityEditClasses();
  odDbRegisterDatabaseExtensionClasses();
  odDbRegisterAnnotationScaleClasses();
  odDbRegisterEntityDrawClasses();
  odDbRegisterDrawContextClasses();
  odDbAttachTextureImageLoader();
  odDbRegisterSpatialFilterClasses();
  odDbRegisterIdBufferClasses();
  odDbRegisterIndexClasses();
  odDbRegisterDatabaseCollectionClass();
  odDbRegisterGraphClasses();
  odDbRegisterObjectIteratorClass();
  odDbRegisterHyperlinkClasses();
  odDbRegisterEvalWatcherClass();
  odDbRegisterUnitsFormatterClasses();
  // The same test as initIfMissing, written out; uninitIfPresent undoes it.
  if (!OdDbCurvePE::desc()) OdDbCurvePE::rxInitClass();
  odDbRegisterHeaderNotifyClasses();
  odSysVarsInit();
}

void odDbCoreUninitClasses() {
  // The system variables were set up last, so they go first, while the classes registered before
  // them still exist.
  odSysVarsUninit();
  odDbUnregisterHeaderNotifyClasses();
  uninitIfPresent<OdDbCurvePE>();
  odDbUnregisterUnitsFormatterClasses();
  odDbUnregisterEvalWatcherClass();
  odDbUnregisterHyperlinkClasses();
  odDbUnregisterObjectIteratorClass();
  odDbUnregisterGraphClasses();
  odDbUnregisterDatabaseCollectionClass();
  odDbUnregisterIndexClasses();
  odDbUnregisterIdBufferClasses();
  odDbUnregisterSpatialFilterClasses();
  odDbDetachTextureImageLoader();
  odDbUnregisterDrawContextClasses();
  odDbUnregisterEntityDrawClasses();
  odDbUnregisterAnnotationScaleClasses();
  odDbUnregisterDatabaseExtensionClasses();
  odDbUnregisterEntityEditClasses();
  unregisterDrawingClasses();
  odFdFieldEngineUninit();
  // Only a service published by the start is removed. Clearing the flag lets a later start decide
  // afresh: if another module has published the service by then, the flag stays false and the next
  // teardown does not touch it.
  if (g_ownsEventObject) {
    odrxRemoveService(u"OdRxEvent");
    g_ownsEventObject = false;
  }
  odDbUnregisterLongTransactionManager();
  uninitIfPresent<OdDbLayerStateManager>();
  uninitIfPresent<OdProxyClass>();
  uninitIfPresent<OdDbHostAppServices>();
  uninitIfPresent<OdResBuf>();
  // The database class goes before the reactor classes, mirroring the start, where they were
  // registered ahead of it.
  uninitIfPresent<OdDbDatabase>();
  uninitIfPresent<OdDbTransactionReactor>();
  uninitIfPresent<OdDbDatabaseReactor>();
  uninitIfPresent<OdDbPropertiesOverrule>();
  uninitIfPresent<OdDbObjectOverrule>();
  uninitIfPresent<OdDbObjectReactor>();
  odDbUnregisterBaseClasses();
  // OdDbObject was the first class registered and is the root of the object classes, so it is
  // taken down after the base classes built on it.
  uninitIfPresent<OdDbObject>();
}
