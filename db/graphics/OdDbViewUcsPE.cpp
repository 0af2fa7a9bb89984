// The UCS of the database's view objects as their view extension reads and writes it, and the
// plot shading they hand to graphics views.
#include "db/core/OdDbAbstractPlotData.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdRxClass.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// Unlike the view arguments, which go through as<>, a null pointer or an object of another class
// becomes a null database here instead of raising. The ortho calls hand that null on.
OdDbDatabase* databaseOrNull(OdRxObject* database) { return dynamic_cast<OdDbDatabase*>(database); }

// as<> casts const away; the return type puts it back, so the reading methods cannot change the
// record by accident.
const OdDbAbstractViewTableRecord* viewRecord(const OdRxObject* view) {
  return as<OdDbAbstractViewTableRecord>(view);
}

// Overload resolution picks this one for a non-const view, which is how storeRecord gets a record
// it may change.
OdDbAbstractViewTableRecord* viewRecord(OdRxObject* view) {
  return as<OdDbAbstractViewTableRecord>(view);
}

// Both record kinds keep their UCS alike; a named view only while it saves one.
bool recordHasUcs(const OdRxObject* view) {
  const auto* record = viewRecord(view);
  // A viewport record fails this cast and so always answers true. An object that is neither kind
  // of record has already raised in viewRecord.
  const auto* named = dynamic_cast<const OdDbViewTableRecord*>(record);
  return !named || named->isUcsAssociatedToView();
}

// Answers 0 when the record reports no match, whatever the call may have left in its output
// argument.
OdInt16 recordOrthoType(const OdRxObject* view, OdRxObject* database) {
  OdInt16 type = 0;
  return viewRecord(view)->orthoUcsMatchesDatabase(databaseOrNull(database), type) ? type : 0;
}

// The common path of the record setters: check the class, open the write scope, then run the
// callable once on the record. A view of another class raises before a scope exists.
template <class Store>
void storeRecord(OdRxObject* view, Store&& store) {
  OdDbAbstractViewTableRecord* record = viewRecord(view);
  // The scope must be a named local: it then lasts until store has returned, where an unnamed
  // temporary would end before the change is made.
  OdDbViewWriteScope scope(record);
  store(*record);
}

// The same sequence for a viewport entity. The callable runs before this returns, so the setters'
// lambdas can capture their arguments by reference.
template <class Store>
void storeViewport(OdRxObject* view, Store&& store) {
  auto* viewport = as<OdDbViewport>(view);
  OdDbViewWriteScope scope(viewport);
  store(*viewport);
}
}  // namespace

bool OdDbAbstractViewPEBase::applyPlotShading(OdRxObject* graphicsView,
                                              const OdRxObject* source) const {
  // A null class descriptor means there is no extension class to ask for, so the answer is false
  // before getX is called with it.
  if (!source || !OdDbAbstractViewportData::desc()) return false;
  // The extension is looked up on the source's own class. The smart pointer keeps it alive while
  // the raw pointer below is in use.
  const OdRxObjectPtr data = source->isA()->getX(OdDbAbstractViewportData::desc());
  const auto* viewportData = dynamic_cast<const OdDbAbstractViewportData*>(data.get());
  // False covers two cases: the class has no such extension (the cast of a null pointer is null),
  // or the extension itself answered false.
  return viewportData && viewportData->applyPlotShading(graphicsView, source);
}

// ---- records -----------------------------------------------------------------------------------

#define KX_RECORD_UCS(PE)                                                                          \
  void PE::ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,                   \
               OdGeVector3d& yAxis) const {                                                        \
    viewRecord(view)->getUcs(origin, xAxis, yAxis);                                                \
  }                                                                                                \
  void PE::setUcs(OdRxObject* view, const OdGePoint3d& origin, const OdGeVector3d& xAxis,          \
                  const OdGeVector3d& yAxis) const {                                               \
    storeRecord(view, [&](OdDbAbstractViewTableRecord& r) { r.setUcs(origin, xAxis, yAxis); });    \
  }                                                                                                \
  bool PE::hasUcs(const OdRxObject* view) const { return recordHasUcs(view); }                     \
  OdInt16 PE::orthoUcsType(const OdRxObject* view, OdRxObject* database) const {                   \
    return recordOrthoType(view, database);                                                        \
  }                                                                                                \
  OdDbStub* PE::ucsId(const OdRxObject* view) const { return viewRecord(view)->ucsName().stub(); } \
  void PE::setUcsById(OdRxObject* view, OdDbStub* id) const {                                      \
    storeRecord(view, [&](OdDbAbstractViewTableRecord& r) { r.setUcs(OdDbObjectId(id)); });        \
  }                                                                                                \
  void PE::setOrthoUcs(OdRxObject* view, OdInt16 type, OdRxObject* database) const {               \
    storeRecord(                                                                                   \
        view, [&](OdDbAbstractViewTableRecord& r) { r.setUcs(type, databaseOrNull(database)); });  \
  }                                                                                                \
  void PE::setElevation(OdRxObject* view, double elevation) const {                                \
    storeRecord(view, [&](OdDbAbstractViewTableRecord& r) { r.setElevation(elevation); });         \
  }

// Both record classes get identical bodies, so a change in the macro reaches both; where the two
// kinds differ, recordHasUcs tells them apart. The three record setters share the name setUcs and
// are chosen by argument types, which is why the stub is wrapped in an OdDbObjectId first.
KX_RECORD_UCS(OdDbViewportRecordViewPE)
KX_RECORD_UCS(OdDbViewRecordViewPE)
#undef KX_RECORD_UCS

double OdDbViewRecordViewPE::elevation(const OdRxObject* view) const {
  // Only this getter is written out; setElevation comes from the macro.
  return viewRecord(view)->elevation();
}

// ---- viewport entity ---------------------------------------------------------------------------

void OdDbViewportEntityViewPE::ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
                                   OdGeVector3d& yAxis) const {
  as<OdDbViewport>(view)->getUcs(origin, xAxis, yAxis);
}

void OdDbViewportEntityViewPE::setUcs(OdRxObject* view, const OdGePoint3d& origin,
                                      const OdGeVector3d& xAxis, const OdGeVector3d& yAxis) const {
  storeViewport(view, [&](OdDbViewport& v) { v.setUcs(origin, xAxis, yAxis); });
}

bool OdDbViewportEntityViewPE::hasUcs(const OdRxObject* view) const {
  // Called for its check alone: a null or foreign object raises here, and any viewport entity then
  // answers true.
  as<OdDbViewport>(view);
  return true;
}

OdInt16 OdDbViewportEntityViewPE::orthoUcsType(const OdRxObject* view, OdRxObject* database) const {
  OdInt16 type = 0;
  // Keeps the convention of recordOrthoType: 0 stands for a UCS that is not orthographic, so
  // callers treat records and viewport entities alike.
  return as<OdDbViewport>(view)->isUcsOrthographic(type, databaseOrNull(database)) ? type : 0;
}

OdDbStub* OdDbViewportEntityViewPE::ucsId(const OdRxObject* view) const {
  return as<OdDbViewport>(view)->namedUcsId().stub();
}

void OdDbViewportEntityViewPE::setUcsById(OdRxObject* view, OdDbStub* id) const {
  // Takes the stub form that ucsId hands out, so an id read from one view can be passed straight
  // to another.
  storeViewport(view, [&](OdDbViewport& v) { v.setUcsFromRecord(OdDbObjectId(id)); });
}

// The database is resolved inside the lambda, within the write scope; as databaseOrNull does not
// raise, a foreign object there reaches the viewport as null.
void OdDbViewportEntityViewPE::setOrthoUcs(OdRxObject* view, OdInt16 type,
                                           OdRxObject* database) const {
  storeViewport(view,
                [&](OdDbViewport& v) { v.setUcsOrthographic(type, databaseOrNull(database)); });
}

void OdDbViewportEntityViewPE::setElevation(OdRxObject* view, double elevation) const {
  storeViewport(view, [&](OdDbViewport& v) { v.setElevation(elevation); });
}

OdRxObjectPtr OdDbViewportEntityViewPE::plotDataOf(const OdRxObject* view) const {
  // The class check comes first, so a wrong view raises even when there is no plot data class to
  // look for.
  const auto* viewport = as<OdDbViewport>(view);
  if (!OdDbAbstractPlotData::desc()) return OdRxObjectPtr();
  // Null when the viewport's class has no plot data extension; the caller has to test the pointer
  // before using it.
  return viewport->isA()->getX(OdDbAbstractPlotData::desc());
}
