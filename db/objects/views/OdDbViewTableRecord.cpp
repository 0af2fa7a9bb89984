/*
 * Gives access to a named view's fields, audits them and keeps the view's camera in step. The
 * plain accessors go through fields or writable, which check the open mode before handing out the
 * implementation object. Setters only store values; the camera is dealt with later, in closeHook,
 * when the changed record is closed.
 */
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, OdDbViewTableRecordImpl,
                          u"AcDbViewTableRecord")

namespace {
using Impl = OdDbViewTableRecordImpl;

const Impl* fields(const OdDbViewTableRecord* record) {
  record->assertReadEnabled();
  return Impl::getImpl(record);
}

Impl* writable(OdDbViewTableRecord* record) {
  record->assertWriteEnabled();
  return Impl::getImpl(record);
}
}  // namespace

bool OdDbViewTableRecord::isPaperspaceView() const { return fields(this)->isPaperspaceView(); }
void OdDbViewTableRecord::setIsPaperspaceView(bool on) { writable(this)->setPaperspaceView(on); }
bool OdDbViewTableRecord::isUcsAssociatedToView() const { return fields(this)->m_ucsSaved; }
void OdDbViewTableRecord::disassociateUcsFromView() { writable(this)->m_ucsSaved = false; }
bool OdDbViewTableRecord::isCameraPlottable() const { return fields(this)->m_cameraPlottable; }
void OdDbViewTableRecord::setIsCameraPlottable(bool on) { writable(this)->m_cameraPlottable = on; }
OdDbObjectId OdDbViewTableRecord::liveSection() const { return fields(this)->m_liveSectionId; }
void OdDbViewTableRecord::setLiveSection(const OdDbObjectId& id) {
  writable(this)->m_liveSectionId = id;
}
OdDbObjectId OdDbViewTableRecord::camera() const { return fields(this)->m_cameraId; }
void OdDbViewTableRecord::setCamera(const OdDbObjectId& cameraId) {
  writable(this)->m_cameraId = cameraId;
}

void OdDbViewTableRecord::setUcs(const OdDbObjectId& ucsId) {
  assertWriteEnabled();
  OdDbObjectPtr object = ucsId.openObject(OdDb::kForRead);
  auto* ucs = dynamic_cast<OdDbUCSTableRecord*>(object.get());
  // An id that opens nothing ends here too, since the cast of a null pointer is null. The view is
  // still unchanged at this point.
  if (!ucs) throw OdError(eNotThatKindOfClass);
  setUcs(ucs->origin(), ucs->xAxis(), ucs->yAxis());
  Impl* s = Impl::getImpl(this);
  // Written after the overload has stored the origin and axes, so the ids set here are the ones
  // that stand. A named UCS and a base UCS exclude each other, hence the null base id.
  s->m_namedUcsId = ucsId;
  s->m_baseUcsId = OdDbObjectId();
}

void OdDbViewTableRecord::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbAbstractViewTableRecord::auditObject(auditInfo);
  if (!auditInfo) return;
  const bool fix = auditInfo->wantsFixes();
  // The record may have been opened for read, so it is upgraded before auditView or the lens
  // repair can change a field.
  if (fix && !isOpenForWriteFlag()) upgradeToWrite();
  Impl* s = Impl::getImpl(this);
  s->auditView(this, auditInfo);
  // A paper-space view with a lens of 35 is reported as "Lens length 35" and counted as one error
  // found. It is set to 50 and counted as fixed only when fixes are wanted; a model-space view may
  // have another length.
  if (s->isPaperspaceView() && s->m_lensLength != 50.0) {
    OdString value, expected, replacement;
    value.format(u"Lens length %g", s->m_lensLength);
    expected.format(u"Not %g", 50.0);
    replacement.format(u"Set to %g", 50.0);
    auditInfo->printError(odDbGetObjectName(this), value, expected, replacement);
    auditInfo->addErrorsFound(1);
    if (fix) {
      s->m_lensLength = 50.0;
      auditInfo->addErrorsFixed(1);
    }
  }
}

void OdDbViewTableRecord::closeHook() {
  OdDbAbstractViewTableRecord::closeHook();
  OdDbDatabase* db = hostDatabase();
  // A record that is merely read, or is still being loaded, leaves its camera alone.
  if (!db || db->isBeingLoaded() || !(isModified() || isNewObject())) return;
  Impl* s = Impl::getImpl(this);
  try {
    if (isMarkedErased()) {
      // A camera that is null or already erased needs no work.
      if (!s->m_cameraId.isNullOrErased())
        if (OdDbObjectPtr camera = s->m_cameraId.openObject(OdDb::kForWrite))
          camera->setErasedState(true);
      return;
    }
    // A new view is always synchronized, as it may need its first camera. A changed older view is
    // synchronized only while it has a live camera.
    if (isNewObject() || !s->m_cameraId.isNullOrErased()) odSyncViewCamera(this);
  } catch (const OdError& error) {
    // A close never fails: the camera keeps what it had, and the host hears why.
    if (db->appServices())
      db->appServices()->warning(OdString(u"View camera: ") + error.description());
  }
}
