/*
 * Carries a viewport's own UCS over to the drawing when a changed record or table closes, and
 * turns the viewports that follow the UCS to its plan view. Both close hooks lead to
 * odApplyUcsFollow, which sets the drawing's elevation and UCS and then walks the table's records.
 * The zoom at the end of each turn goes through an extension attached to the record's class.
 * Errors of type OdError raised on the way are caught in the hooks and passed on as warnings. The
 * setters only store fields, so their effect on the views waits for the close.
 */
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportZoomPE.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

// Registered without a constructor, since the pure virtual zoomToExtents means the class itself
// cannot be instantiated.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbViewportZoomPE, OdRxObject)

void odDbViewportZoomInitClass() {
  if (!OdDbViewportZoomPE::desc()) OdDbViewportZoomPE::rxInitClass();
}

void odDbViewportZoomUninitClass() {
  if (OdDbViewportZoomPE::desc()) OdDbViewportZoomPE::rxUninitClass();
}

namespace {
// The bit of m_viewMode that marks a follower; the other bits of that field must be kept when it
// changes.
constexpr OdUInt8 kUcsFollowModeBit = 8;

// A const record still gives writable fields, so checking the open mode is left to the caller.
OdDbViewportTableRecordImpl* vportFields(const OdDbViewportTableRecord* record) {
  return static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}

// Throws when the class is not registered or no extension is attached. From the walk below, that
// throw ends the loop and reaches the catch in the close hook.
void zoomToExtents(OdDbObject* record) {
  OdRxObjectPtr extension;
  if (OdDbViewportZoomPE::desc()) extension = record->isA()->getX(OdDbViewportZoomPE::desc());
  if (extension.isNull()) odThrowNotThatKindOfClass(record->isA(), OdDbViewportZoomPE::desc());
  static_cast<const OdDbViewportZoomPE*>(extension.get())->zoomToExtents(record);
}

// The turn about the normal, counter-clockwise in 0..2pi, from the UCS X axis to the X axis of
// the normal's arbitrary-axis frame: a plan view with this twist shows the UCS X axis to the
// right.
double planTwist(const OdGeVector3d& ucsXAxis, const OdGeVector3d& normal) {
  const OdGeVector3d frameX = normal.anyPerpendicular();
  // angleTo gives just 0..pi, without a direction; the sign of the cross product along the normal
  // supplies it. With normal (0,0,1), frame X (1,0,0) and UCS X (0,1,0), the angle is pi/2 and the
  // turn is -1, so the twist is 3pi/2.
  const double unsigned_ = ucsXAxis.angleTo(frameX);
  const double turn = ucsXAxis.crossProduct(frameX).dotProduct(normal);
  // The small tolerance keeps rounding noise on parallel axes from turning a twist of 0 into
  // nearly 2pi.
  return turn < -1e-10 ? Oda2PI - unsigned_ : unsigned_;
}

// The record's own view is part of the walk: every following record of the table, the closing
// one included, turns to plan.
void turnFollowersToPlan(OdDbViewportTableRecord* record, const OdGeVector3d& normal) {
  OdDbObjectPtr tableObject = record->owningObjectId().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbViewportTable*>(tableObject.get());
  if (!table) return;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object;
    // A record that cannot be opened for write is passed over, and the walk goes on with the next.
    if (id.tryOpenReferenced(object, OdDb::kForWrite, false) != eOk) continue;
    auto* follower = dynamic_cast<OdDbViewportTableRecord*>(object.get());
    if (!follower || !(vportFields(follower)->m_viewMode & kUcsFollowModeBit)) continue;
    OdDbViewportTableRecordImpl* impl = vportFields(follower);
    // Target and centre go back to zero so that nothing of the old view remains; the zoom comes
    // last because it works on the view set here.
    impl->m_viewTarget = OdGePoint3d::kOrigin;
    impl->m_centerX = impl->m_centerY = 0.0;
    impl->m_viewDirection = normal;
    impl->m_viewTwist = planTwist(impl->m_ucsXAxis, normal);
    zoomToExtents(follower);
  }
}
}  // namespace

// Reads the fields without an open-mode check of its own. A record without its own UCS, or one
// outside a database, leaves everything as it is.
void odApplyUcsFollow(OdDbViewportTableRecord* record) {
  const OdDbViewportTableRecordImpl* impl = vportFields(record);
  OdDbDatabase* db = record->hostDatabase();
  if (!impl->m_ucsPerViewport || !db) return;
  // Set ahead of the UCS, so the elevation is taken over even when the call below returns false
  // and no view is turned.
  db->setELEVATION(impl->m_elevation);
  // An orthographic type has meaning only relative to its base. If the record's base is not the
  // drawing's current one, a stored type 3 is passed as 0.
  const int orthographic = impl->m_baseUcsId == db->getUCSBASE() ? impl->m_orthographicUcsType : 0;
  if (!db->setUCSVariable(impl->m_ucsOrigin, impl->m_ucsXAxis, impl->m_ucsYAxis, impl->m_namedUcsId,
                          orthographic))
    return;
  // X cross Y is the UCS normal, which becomes the view direction of each follower.
  turnFollowersToPlan(record, impl->m_ucsXAxis.crossProduct(impl->m_ucsYAxis));
}

namespace {
// A changed record or table of a drawing that is not being read and shows model space.
bool followsOnClose(const OdDbObject* object) {
  const OdDbDatabase* db = object->hostDatabase();
  return object->isModified() && db && !db->isBeingLoaded() && db->getTILEMODE();
}

// Without a database or its application services there is nobody to tell, and the failure is
// dropped.
void reportFailure(OdDbObject* object, const OdError& error) {
  if (OdDbDatabase* db = object->hostDatabase(); db && db->appServices())
    db->appServices()->warning(OdString(u"UCS follow: ") + error.description());
}
}  // namespace

void OdDbViewportTableRecord::closeHook() {
  OdDbAbstractViewTableRecord::closeHook();
  OdDbDatabase* db = hostDatabase();
  try {
    if (followsOnClose(this)) {
      OdDbObjectPtr tableObject;
      // Only the active record drives the drawing's UCS. The walk modifies other followers, whose
      // own close comes through here as well; this test keeps them from starting a walk of their
      // own.
      if (owningObjectId().tryOpenReferenced(tableObject, OdDb::kForRead, false) == eOk)
        if (auto* table = dynamic_cast<OdDbViewportTable*>(tableObject.get());
            table && table->activeRecordId() == selfId())
          odApplyUcsFollow(this);
    }
  } catch (const OdError& error) {
    // A close never fails: the view keeps what it had, and the host hears why.
    reportFailure(this, error);
  }
  OdDbViewportTableRecordImpl* impl = vportFields(this);
  // Stands outside the try block, so a new record still gets its default visual style after a
  // failed UCS follow. A style already set is kept, and a record being loaded is left as read.
  if (isNewObject() && db && !db->isBeingLoaded() && impl->m_visualStyleId.isNull()) {
    OdDbObjectPtr dictionary;
    if (db->idOfVisualStyleDictionary(false).tryOpenReferenced(dictionary, OdDb::kForRead, false) ==
        eOk)
      if (auto* styles = dynamic_cast<OdDbDictionary*>(dictionary.get()))
        impl->m_visualStyleId = styles->getAt(u"2dWireframe");
  }
}

// Covers a change to the table itself: the record that is active now has its UCS applied, even if
// that record was not modified.
void OdDbViewportTable::closeHook() {
  OdDbAbstractViewTable::closeHook();
  try {
    if (!followsOnClose(this)) return;
    OdDbObjectPtr active;
    if (activeRecordId().tryOpenReferenced(active, OdDb::kForWrite, false) != eOk) return;
    if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(active.get()))
      odApplyUcsFollow(record);
  } catch (const OdError& error) {
    reportFailure(this, error);
  }
}

// Giving the axes directly breaks any link to a named or orthographic UCS, so the ids and the type
// are cleared with it. Code that wants such a link has to set it after this call. The axes are
// stored as given.
void OdDbViewportTableRecord::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                     const OdGeVector3d& yAxis) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl* impl = vportFields(this);
  impl->m_ucsOrigin = origin;
  impl->m_ucsXAxis = xAxis;
  impl->m_ucsYAxis = yAxis;
  impl->m_namedUcsId = impl->m_baseUcsId = OdDbObjectId();
  impl->m_orthographicUcsType = 0;
}

void OdDbViewportTableRecord::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis,
                                     OdGeVector3d& yAxis) const {
  assertReadEnabled();
  const OdDbViewportTableRecordImpl* impl = vportFields(this);
  origin = impl->m_ucsOrigin;
  xAxis = impl->m_ucsXAxis;
  yAxis = impl->m_ucsYAxis;
}

bool OdDbViewportTableRecord::isUcsSavedWithViewport() const {
  assertReadEnabled();
  return vportFields(this)->m_ucsPerViewport;
}

void OdDbViewportTableRecord::setUcsPerViewport(bool on) {
  assertWriteEnabled();
  vportFields(this)->m_ucsPerViewport = on;
}

bool OdDbViewportTableRecord::isUcsFollowModeOn() const {
  assertReadEnabled();
  return (vportFields(this)->m_viewMode & kUcsFollowModeBit) != 0;
}

// Touches only the follow bit: mode 1 becomes 9 when switched on and 1 again when switched off.
void OdDbViewportTableRecord::setUcsFollowModeOn(bool on) {
  assertWriteEnabled();
  OdUInt8& mode = vportFields(this)->m_viewMode;
  mode = on ? OdUInt8(mode | kUcsFollowModeBit) : OdUInt8(mode & ~kUcsFollowModeBit);
}

double OdDbViewportTableRecord::elevation() const {
  assertReadEnabled();
  return vportFields(this)->m_elevation;
}

void OdDbViewportTableRecord::setElevation(double elevation) {
  assertWriteEnabled();
  vportFields(this)->m_elevation = elevation;
}

OdDbObjectId OdDbViewportTableRecord::visualStyle() const {
  assertReadEnabled();
  return vportFields(this)->m_visualStyleId;
}
