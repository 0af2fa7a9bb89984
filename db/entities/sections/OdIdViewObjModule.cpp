/*
 * Defines the run-time class data of the drawing-view classes and adds them to, or removes them
 * from, the class registry. The macros tie each class to its parent, its implementation object,
 * its DXF name and a pseudo-constructor, through which a reader can create the object from its
 * name alone. The module's start and stop then go through the same nine classes, so a new class
 * needs a macro line and an entry in both lists.
 */
#include "db/entities/sections/OdIdViewObjModule.h"
#include "db/core/object/OdObjectWithImpl.h"
#include "db/entities/sections/OdIdViewObjects.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

// Every class shares the module's application name (the web address at its end is ours).
#define KX_ID_VIEW_APP u"AcIdViewObj|Product: Drawing view objects|Website: none"

// Registration numbers, in the order the class-creation call takes them: DWG version,
// maintenance version, proxy flags, further value, custom flags.
#define KX_ID_VIEW_ENTITY(ClassName, Parent, Impl, regName, dxfName)                           \
  ODRX_DEFINE_MEMBERS_EX(ClassName, Parent, (&OdObjectWithImpl<ClassName, Impl>::pseudoConstructor), \
                         27, 1, 1, regName, dxfName, KX_ID_VIEW_APP, 0, 387)
// The bookkeeping objects share one parent, OdDbObject, and register with other version numbers,
// proxy flags and custom flags than the entities.
#define KX_ID_VIEW_OBJECT(ClassName, Impl, regName, dxfName)                                   \
  ODRX_DEFINE_MEMBERS_EX(ClassName, OdDbObject,                                                 \
                         (&OdObjectWithImpl<ClassName, Impl>::pseudoConstructor), 29, 4, 1024,  \
                         regName, dxfName, KX_ID_VIEW_APP, 0, 384)

// The parent named here is the database entity, not the OdIdViewEntity template, which declares no
// class data of its own. A view spline therefore casts to OdDbSpline. It also uses the spline's
// implementation object unchanged, as viewportId lives in the view class itself.
KX_ID_VIEW_ENTITY(OdIdViewSpline, OdDbSpline, OdDbSplineImpl, u"AcIdViewSpline", u"ACIDVIEWSPLINE")
KX_ID_VIEW_ENTITY(OdIdViewLine, OdDbLine, OdDbLineImpl, u"AcIdViewLine", u"ACIDVIEWLINE")
KX_ID_VIEW_ENTITY(OdIdViewEllipse, OdDbEllipse, OdDbEllipseImpl, u"AcIdViewEllipse",
                  u"ACIDVIEWELLIPSE")
KX_ID_VIEW_ENTITY(OdIdViewCircle, OdDbCircle, OdDbCircleImpl, u"AcIdViewCircle", u"ACIDVIEWCIRCLE")
KX_ID_VIEW_ENTITY(OdIdViewArc, OdDbArc, OdDbArcImpl, u"AcIdViewArc", u"ACIDVIEWARC")
KX_ID_VIEW_ENTITY(OdIdBlockReference, OdDbBlockReference, OdDbBlockReferenceImpl,
                  u"AcIdBlockReference", u"ACIDBLOCKREFERENCE")
KX_ID_VIEW_ENTITY(OdIdComplexEntity, OdDbEntity, OdDbEntityImpl, u"AcIdComplexEntity",
                  u"ACIDCOMPLEXENTITY")
KX_ID_VIEW_OBJECT(OdIdVersion, OdDbObjectImpl, u"AcIdVersion", u"ACIDVERSION")
KX_ID_VIEW_OBJECT(OdIdObjectToNotify, OdDbObjectImpl, u"AcIdObjectToNotify",
                  u"ACIDOBJECTTONOTIFY")

void TD_IdViewObjModule::initApp() {
  // None of the nine is the parent of another, so their order among themselves carries no
  // dependency. Their parents are not registered here.
  OdIdComplexEntity::rxInitClass();
  OdIdBlockReference::rxInitClass();
  OdIdViewArc::rxInitClass();
  OdIdViewCircle::rxInitClass();
  OdIdViewEllipse::rxInitClass();
  OdIdViewLine::rxInitClass();
  OdIdViewSpline::rxInitClass();
  OdIdObjectToNotify::rxInitClass();
  OdIdVersion::rxInitClass();
}

void TD_IdViewObjModule::uninitApp() {
  OdIdObjectToNotify::rxUninitClass();
  OdIdVersion::rxUninitClass();
  OdIdComplexEntity::rxUninitClass();
  OdIdBlockReference::rxUninitClass();
  OdIdViewArc::rxUninitClass();
  OdIdViewCircle::rxUninitClass();
  OdIdViewEllipse::rxUninitClass();
  OdIdViewLine::rxUninitClass();
  OdIdViewSpline::rxUninitClass();
}
