/*
 * Carries viewport settings, views, UCS and plot shading from one object to another when the two
 * may differ in class. Values are read through the source's extension and written through this
 * object's setters or the target's view extension. The operations that change a whole view, a UCS
 * or extended data hold an OdDbViewWriteScope, so a target open for read is returned to read even
 * on an exception. Visual styles are found by dictionary name, which is what lets one database's
 * style be matched in another.
 */
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/OdDbAbstractPlotData.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "gs/OdAbstractViewPE.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {
const OdChar* const kNavVcDisplayApp = u"ACAD_NAV_VCDISPLAY";
// Answered when no value is stored; also the largest value setNavVcDisplay accepts.
constexpr OdUInt16 kNavVcDisplayDefault = 3;
// DXF extended data codes: 1001 holds the application name that heads a chain, 1070 a 16-bit
// integer.
constexpr int kXdApplication = 1001, kXdInteger16 = 1070;

const OdDbObject& viewObjectOf(const OdRxObject* object) {
  const auto* typed = dynamic_cast<const OdDbObject*>(object);
  if (!typed) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, OdDbObject::desc());
  return *typed;
}

OdDbObject& viewObjectOf(OdRxObject* object) {
  auto* typed = dynamic_cast<OdDbObject*>(object);
  if (!typed) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, OdDbObject::desc());
  return *typed;
}

// Unlike viewObjectOf this does not throw: a null or an object of another kind simply has no
// database, which callers treat as "nothing to look up".
OdDbDatabase* viewDatabaseOf(const OdRxObject* object) {
  const auto* typed = dynamic_cast<const OdDbObject*>(object);
  return typed ? typed->hostDatabase() : nullptr;
}

// The name a visual style is entered under in its dictionary; empty when it is in none.
OdString visualStyleEntryName(const OdDbObject& style) {
  OdDbObjectPtr owner;
  // The name is the key in the owning dictionary, so the owner has to be opened to learn it.
  if (style.owningObjectId().tryOpenReferenced(owner, OdDb::kForRead, false) != eOk) return {};
  const auto* dictionary = dynamic_cast<const OdDbEntryDictionary*>(owner.get());
  return dictionary ? dictionary->nameOfId(style.selfId()) : OdString();
}
}  // namespace

OdDbAbstractViewportDataPtr odDbAbstractViewportDataOf(const OdRxObject* object) {
  // Both isA() and desc() are tested, so a class that is not registered yet ends in the exception
  // below and not in a null dereference.
  OdRxObjectPtr extension = object && object->isA() && OdDbAbstractViewportData::desc()
                                ? object->isA()->getX(OdDbAbstractViewportData::desc())
                                : OdRxObjectPtr();
  auto* data = dynamic_cast<OdDbAbstractViewportData*>(extension.get());
  if (!data)
    odThrowNotThatKindOfClass(object ? object->isA() : nullptr, OdDbAbstractViewportData::desc());
  return OdDbAbstractViewportDataPtr(data);
}

// ---- open state --------------------------------------------------------------------------------

OdDbObjectPtr odOpenViewForWrite(OdRxObject* view) {
  auto* object = dynamic_cast<OdDbObject*>(view);
  // Null for an object already open for write makes scopes nest: an inner scope holds nothing, and
  // only the one that did the upgrade goes back to read.
  if (!object || object->isOpenForWriteFlag()) return OdDbObjectPtr();
  object->upgradeToWrite();
  return OdDbObjectPtr(object);
}

void odRestoreViewOpenState(OdDbObjectPtr& held) {
  if (held.isNull()) return;
  // The local pointer keeps the object alive while the caller's handle is cleared; with the handle
  // cleared first, a second call does nothing.
  OdDbObjectPtr object = held;
  held.release();
  // The object may have left the write state since it was upgraded, so the flag is asked again.
  if (object->isOpenForWriteFlag()) object->downgradeToRead();
}

// ---- visual styles -----------------------------------------------------------------------------

OdDbObjectId odVisualStyleIdByName(const OdRxObject* object, const OdString& name) {
  OdDbDatabase* db = viewDatabaseOf(object);
  if (!db) return OdDbObjectId();
  const OdDbObjectId dictionaryId = db->idOfVisualStyleDictionary(false);
  OdDbObjectPtr dictionary;
  if (dictionaryId.tryOpenReferenced(dictionary, OdDb::kForRead, false) != eOk)
    return OdDbObjectId();
  const auto* entries = dynamic_cast<const OdDbEntryDictionary*>(dictionary.get());
  if (!entries) odThrowNotThatKindOfClass(dictionary->isA(), nullptr);
  return entries->findIdByName(name);
}

OdUInt8 odRenderModeFromVisualStyle(const OdDbObjectId& visualStyleId) {
  OdDbObjectPtr object;
  // The 0 given for a failed open is also the answer for type 4, so callers cannot tell the two
  // apart.
  if (visualStyleId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return 0;
  const auto* style = dynamic_cast<const OdDbVisualStyleKind*>(object.get());
  if (!style) return 0;
  switch (style->visualStyleType()) {
    case 0:
      return 3;  // flat
    case 1:
      return 5;  // flat with edges
    case 2:
      return 4;  // Gouraud
    case 4:
      return 0;  // two-dimensional wireframe
    case 5:
      return 1;  // wireframe
    case 6:
      return 2;  // hidden
    // Type 3 lands here too, as do negative types and those above 6.
    default:
      return 6;
  }
}

OdRxClass* odGraphicsViewImplClass() {
  // Found by its registered name at run time, so the answer depends on the graphics module having
  // been loaded first.
  const OdRxObjectPtr entry = odrxClassDictionary()->getAt(u"OdGsViewImpl");
  auto* cls = dynamic_cast<OdRxClass*>(entry.get());
  if (!cls) throw OdError(eNotInitializedYet);
  return cls;
}

OdGsViewImpl* odAsGraphicsViewImpl(OdRxObject* object) {
  // Null is answered before the class lookup; any other object raises eNotInitializedYet while the
  // view class is unregistered.
  if (!object || !object->isKindOf(odGraphicsViewImplClass())) return nullptr;
  return dynamic_cast<OdGsViewImpl*>(object);
}

// ---- operations --------------------------------------------------------------------------------

void OdDbAbstractViewportData::copyViewportSettings(OdRxObject* target,
                                                    const OdRxObject* source) const {
  // Throws before the first setter runs, so a source without viewport data changes nothing in the
  // target.
  const OdDbAbstractViewportDataPtr from = odDbAbstractViewportDataOf(source);
  setUcsSavedWithViewport(target, from->isUcsSavedWithViewport(source));
  setUcsFollowModeOn(target, from->isUcsFollowModeOn(source));
  setUcsIconVisible(target, from->isUcsIconVisible(source));
  setUcsIconAtOrigin(target, from->isUcsIconAtOrigin(source));
  // Despite its name the setter takes the zoom percent, not a number of sides.
  setCircleSides(target, from->circleZoomPercent(source));
  setSnapOn(target, from->isSnapOn(source));
  setIsometricSnapOn(target, from->isIsometricSnapOn(source));
  setSnapAngle(target, from->snapAngle(source));
  setSnapBase(target, from->snapBase(source));
  setSnapIncrement(target, from->snapIncrement(source));
  setSnapIsoPair(target, from->snapIsoPair(source));
  setGridOn(target, from->isGridOn(source));
  setGridIncrement(target, from->gridIncrement(source));
  setGridBoundToLimits(target, from->isGridBoundToLimits(source));
  setGridAdaptive(target, from->isGridAdaptive(source));
  setGridSubdivisionRestricted(target, from->isGridSubdivisionRestricted(source));
  setGridFollow(target, from->isGridFollow(source));
  setGridMajor(target, from->gridMajor(source));
  setBrightness(target, from->brightness(source));
  setContrast(target, from->contrast(source));
  setAmbientLightColor(target, from->ambientLightColor(source));
}

void OdDbAbstractViewportData::setViewFrom(OdRxObject* target, const OdRxObject* source) const {
  // Looked up ahead of the scope, so a target without a view extension throws before it is opened
  // for write.
  const OdAbstractViewPEPtr view = odAbstractViewPEOrThrow(target);
  OdDbViewWriteScope scope(target);
  view->setViewFrom(target, source);
}

void OdDbAbstractViewportData::copyUcsFrom(OdRxObject* target, const OdRxObject* source) const {
  const OdAbstractViewPEPtr from = odAbstractViewPEOrThrow(source);
  if (!from->hasUcs(source)) return;
  const OdAbstractViewPEPtr to = odAbstractViewPEOrThrow(target);
  // The source may be no database object, such as a graphics view; the target's database then
  // serves to resolve the orthographic type.
  OdDbDatabase* db = viewDatabaseOf(source);
  if (!db) db = viewDatabaseOf(target);
  OdDbViewWriteScope scope(target);
  const OdInt16 type = from->orthoUcsType(source, db);
  const OdDbObjectId named(from->ucsId(source));
  // The orthographic type wins over a named UCS: a source with type 2 and a valid ucsId ends in
  // setOrthoUcs(target, 2, db), and the id is not used.
  if (type >= 1) {
    to->setOrthoUcs(target, type, db);
  } else if (named.isValid()) {
    to->setUcsById(target, named.stub());
  } else {
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    from->ucs(source, origin, xAxis, yAxis);
    to->setUcs(target, origin, xAxis, yAxis);
  }
  // Elevation is copied whichever branch set the UCS.
  to->setElevation(target, from->elevation(source));
}

bool OdDbAbstractViewportData::applyPlotShading(OdRxObject* graphicsView,
                                                const OdRxObject* source) const {
  if (!dynamic_cast<OdGsView*>(graphicsView)) return false;
  const OdAbstractViewPEPtr view = odAbstractViewPEOrThrow(graphicsView);
  if (!view->plotShadingApplies(graphicsView)) return false;
  const OdRxObjectPtr data = odAbstractViewPEOrThrow(source)->plotDataOf(source);
  if (data.isNull()) return false;
  const auto* plot = dynamic_cast<const OdDbAbstractPlotData*>(data.get());
  if (!plot) odThrowNotThatKindOfClass(data->isA(), OdDbAbstractPlotData::desc());
  // Not looked up by class name: a graphics module that did not register its view class has
  // none of these views either.
  auto* impl = dynamic_cast<OdGsViewImpl*>(graphicsView);
  const OdDbDatabase* db = viewDatabaseOf(source);
  if (impl) {
    const int override =
        db && db->appServices() ? db->appServices()->getPLOTTRANSPARENCYOVERRIDE() : 1;
    // An override of 2 forces transparency on, 1 follows the plot data and any other value turns
    // it off; without a database or services 1 is assumed. This precedes the mode switch, so a
    // view plotted as displayed gets it although the answer is false.
    impl->setPlotTransparency(override == 2 || (override == 1 && plot->plotTransparency(source)));
  }
  // The hidden flag outranks the stored mode: plotHidden with mode 3 plots as mode 2.
  const int mode = plot->plotHidden(source) ? 2 : plot->shadePlotMode(source);
  // Modes outside 0 to 5 leave render mode and visual style alone, yet the answer is true.
  if (mode < 0 || mode > 5) return true;
  switch (mode) {
    case 0:
      return false;
    case 1:
    case 2: {
      // The view's own plot switch where it has one, else the plain render mode.
      const bool wireframe = mode == 1;
      if (impl && wireframe && impl->supportsPlotWireframe())
        impl->setPlotWireframe(true);
      else if (impl && !wireframe && impl->supportsPlotHidden())
        impl->setPlotHidden(true);
      else
        view->setRenderMode(graphicsView, wireframe ? OdGsView::kWireframe : OdGsView::kHiddenLine);
      const OdChar* style = wireframe ? u"Wireframe" : u"Hidden";
      // The style is set in addition to the plot switch or render mode above; it is a null id when
      // the source's dictionary has no such entry.
      view->setVisualStyle(graphicsView, odVisualStyleIdByName(source, style).stub());
      break;
    }
    case 4: {
      const OdDbObjectId style = plot->shadePlotId(source);
      // The render mode is derived from the style to keep the two in step: a style of type 1 gives
      // render mode 5. An id that does not open gives 0.
      view->setRenderMode(graphicsView, odRenderModeFromVisualStyle(style));
      view->setVisualStyle(graphicsView, style.stub());
      break;
    }
    // The id stored with mode 5 is not read here; both modes use the entry named "Gouraud".
    default:  // 3 and 5, rendered
      view->setRenderMode(graphicsView, OdGsView::kGouraudShaded);
      view->setVisualStyle(graphicsView, odVisualStyleIdByName(source, u"Gouraud").stub());
      break;
  }
  return true;
}

OdDbObjectId OdDbAbstractViewportData::translateVisualStyle(const OdRxObject* target,
                                                            const OdDbObjectId& id) const {
  // A null id returns before the target is examined, so it raises nothing even for a target that
  // is no database object.
  if (id.isNull()) return OdDbObjectId();
  const OdDbDatabase* db = viewObjectOf(target).hostDatabase();
  const OdDbDatabase* home = id.owningDatabase();
  // Within one database the id is returned as it stands, without opening it or checking that it is
  // a visual style.
  if (home == db) return id;
  if (!home) return OdDbObjectId();
  OdDbObjectPtr style;
  if (id.tryOpenReferenced(style, OdDb::kForRead, false) != eOk ||
      !dynamic_cast<const OdDbVisualStyleKind*>(style.get()))
    return OdDbObjectId();
  // Across databases only the name carries over: a style entered as "Hidden" at home becomes the
  // target's own "Hidden", whatever that entry contains.
  const OdString name = visualStyleEntryName(*style);
  return name.isEmpty() ? OdDbObjectId() : odVisualStyleIdByName(target, name);
}

OdUInt16 OdDbAbstractViewportData::navVcDisplay(const OdRxObject* view) const {
  const OdResBufPtr chain = viewObjectOf(view).xdataForApplication(kNavVcDisplayApp);
  // The chain starts with the application name, so the value is expected directly after it; an
  // item of another type in that place counts as no setting.
  const OdResBuf* item = chain.isNull() ? nullptr : chain->next();
  return item && item->restype() == kXdInteger16 ? OdUInt16(item->getInt16())
                                                 : kNavVcDisplayDefault;
}

OdResult OdDbAbstractViewportData::setNavVcDisplay(OdRxObject* view, OdUInt16 value) const {
  if (value > 3) return eOutOfRange;
  OdDbObject& object = viewObjectOf(view);
  OdResBufPtr chain = object.xdataForApplication(kNavVcDisplayApp);
  if (chain.isNull()) {
    // Extended data needs its application registered in the database, so this is done before a
    // first chain is attached.
    if (OdDbDatabase* db = object.hostDatabase()) db->addRegisteredApplication(kNavVcDisplayApp);
    chain = OdResBuf::newRb(kXdApplication, OdString(kNavVcDisplayApp));
  }
  OdResBuf* item = chain->next();
  if (!item || item->restype() != kXdInteger16) {
    // Items the chain carries besides are kept after the setting.
    OdResBufPtr made = OdResBuf::newRb(kXdInteger16, OdInt64(0));
    // The new item must take over the tail before it is linked in, or the tail would be lost:
    // 1001, 1000 becomes 1001, 1070, 1000.
    made->setNext(chain->next());
    item = chain->setNext(made.get());
  }
  item->setInt16(OdInt16(value));
  // The write scope opens only now, since reading and preparing the chain needs no write access.
  OdDbViewWriteScope scope(view);
  object.setXData(chain.get());
  return eOk;
}
