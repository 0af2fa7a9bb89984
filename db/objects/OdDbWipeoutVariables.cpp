/*
 * Keeps the wipeout frame setting as one 16-bit number and moves it to and from DWG and DXF. The
 * object lives in the named objects dictionary, where odOpenWipeoutVariables finds it or, for
 * writing, creates it. The same setting also stands in the database header, and two places here
 * copy it there: setDisplayFrame on request, and odDbSetWipeoutFrameAfterRead after loading.
 */
#include "db/objects/OdDbWipeoutVariables.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbWipeoutVariables, OdDbObject, OdDbWipeoutVariablesImpl, u"AcDbWipeoutVariables")

namespace {
OdDbWipeoutVariablesImpl* varsImpl(const OdDbObject* object) {
  return static_cast<OdDbWipeoutVariablesImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kWipeoutVariablesSubclass = u"AcDbWipeoutVariables";
constexpr const OdChar* kKey = u"ACAD_WIPEOUT_VARS";
}  // namespace

bool OdDbWipeoutVariables::displayFrame() const {
  assertReadEnabled();
  return varsImpl(this)->m_displayFrame == 1;
}

void OdDbWipeoutVariables::setDisplayFrame(bool on, bool alsoSetHeader) {
  assertWriteEnabled();
  varsImpl(this)->m_displayFrame = on ? 1 : 0;
  if (alsoSetHeader)
    if (OdDbDatabase* db = hostDatabase())
      OdDbDatabaseImpl::getImpl(db)->m_header.wipeoutframe = on ? 1 : 0;
}

OdResult OdDbWipeoutVariables::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  // The number is kept as read, so a 2 counts as not shown but is still written back as 2.
  varsImpl(this)->m_displayFrame = filer->rdInt16();
  return eOk;
}

void OdDbWipeoutVariables::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt16(varsImpl(this)->m_displayFrame);
}

OdResult OdDbWipeoutVariables::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kWipeoutVariablesSubclass)) return eOk;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // Leaves the group that starts the next object, subclass or extended data unread for whoever
    // reads on.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    if (code == 70) varsImpl(this)->m_displayFrame = filer->rdInt16();
  }
  return eOk;
}

void OdDbWipeoutVariables::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kWipeoutVariablesSubclass);
  filer->wrInt16(70, varsImpl(this)->m_displayFrame);
}

OdDbWipeoutVariablesPtr odOpenWipeoutVariables(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db) return OdDbWipeoutVariablesPtr();
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  OdDbDictionaryPtr root = OdDbDictionary::cast(rootObject.get());
  // A root that did not open and one that is not a dictionary both end here, so the code below can
  // use root freely.
  if (root.isNull()) odThrowNotThatKindOfClass(rootObject.isNull() ? nullptr : rootObject->isA(), OdDbDictionary::desc());
  OdResult status = eOk;
  const OdDbObjectId id = root->findIdByName(OdString(kKey), &status);
  if (status == eKeyNotFound) {
    if (mode != OdDb::kForWrite) return OdDbWipeoutVariablesPtr();
    // The root was opened for read, and adding an entry changes it, so the upgrade must come
    // before setAt.
    root->upgradeToWrite();
    OdDbWipeoutVariablesPtr vars = OdDbWipeoutVariables::createObject();
    root->setAt(OdString(kKey), vars.get());
    return vars;
  }
  OdDbObjectPtr object = id.openObject(mode);
  return OdDbWipeoutVariables::cast(object.get());
}

void odDbSetWipeoutFrameAfterRead(OdDbDatabase* db) {
  OdDbWipeoutVariablesPtr vars = odOpenWipeoutVariables(db, OdDb::kForRead);
  // The conditional binds last: a null result, whether from a missing entry or one of another
  // class, gives 1, and otherwise displayFrame decides.
  OdDbDatabaseImpl::getImpl(db)->m_header.wipeoutframe =
      vars.isNull() || vars->displayFrame() ? 1 : 0;
}
