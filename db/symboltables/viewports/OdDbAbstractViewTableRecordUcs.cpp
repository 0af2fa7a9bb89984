// The UCS a view record takes from a named UCS record or from one of the six orthographic UCS of
// the drawing's base UCS, and whether its UCS is one of those.
#include <array>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportLinkedObjectsPE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
using Impl = OdDbAbstractViewTableRecordImpl;

// Every change to the record goes through this overload: write access is asserted and undo
// recorded before the fields are handed out.
Impl* recordFields(OdDbAbstractViewTableRecord* record) {
  OdDbObject::assertWriteAndRecordUndo(record);
  return static_cast<Impl*>(OdDbObjectImpl::getImpl(record));
}

const Impl* recordFields(const OdDbAbstractViewTableRecord* record) {
  record->assertReadEnabled();
  return static_cast<const Impl*>(OdDbObjectImpl::getImpl(record));
}

// The UCS records' class lives in the library above; its reader is the one viewports use.
bool ucsOfRecord(const OdDbObjectId& id, OdGePoint3d& origin, OdGeVector3d& xAxis,
                 OdGeVector3d& yAxis) {
  OdRxObjectPtr extension;
  if (OdDbViewport::desc() && OdDbViewportLinkedObjectsPE::desc())
    extension = OdDbViewport::desc()->getX(OdDbViewportLinkedObjectsPE::desc());
  const auto* linked = dynamic_cast<const OdDbViewportLinkedObjectsPE*>(extension.get());
  // A missing reader throws here, so a false result means only that the reader did not accept the
  // id.
  if (!linked) odThrowNotThatKindOfClass(nullptr, OdDbViewportLinkedObjectsPE::desc());
  return linked->ucsOfRecord(id, origin, xAxis, yAxis);
}

OdDbDatabase* databaseFor(const OdDbAbstractViewTableRecord* record, OdDbDatabase* given) {
  OdDbDatabase* db = record->hostDatabase();
  return db ? db : given;
}

// Storing and matching an orthographic UCS both ask here, so the base id kept and the one compared
// come from the same setting.
OdDbObjectId baseUcsOfSpace(const Impl* s, OdDbDatabase* db) {
  return s->isModelSpaceView() ? db->getUCSBASE() : db->getPUCSBASE();
}
}  // namespace

void OdDbAbstractViewTableRecord::setUcs(const OdDbObjectId& ucsRecordId) {
  recordFields(this);
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  if (!ucsOfRecord(ucsRecordId, origin, xAxis, yAxis)) throw OdError(eNotThatKindOfClass);
  setUcs(origin, xAxis, yAxis);
  // The named id goes in last because the call above forgets it along with the base UCS and
  // orthographic type.
  recordFields(this)->m_namedUcsId = ucsRecordId;
}

void OdDbAbstractViewTableRecord::setUcs(OdInt16 type, OdDbDatabase* database) {
  const Impl* s = recordFields(this);
  if (type < 1 || type > 6) throw OdError(eInvalidInput);
  OdDbDatabase* db = databaseFor(this, database);
  if (!db) throw OdError(eNoDatabase);
  const OdDbObjectId baseId = baseUcsOfSpace(s, db);
  OdGePoint3d origin;
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis;
  // With no base UCS, or one that cannot be opened, the world axes set above stay in use; an
  // object that opens but is no UCS record throws.
  if (!baseId.isNull()) {
    OdDbObjectPtr base;
    if (baseId.tryOpenReferenced(base, OdDb::kForRead, false) == eOk &&
        !ucsOfRecord(baseId, origin, x, y))
      throw OdError(eNotThatKindOfClass);
  }
  // Taken before the switch, whose cases overwrite x and y. On world axes, type 3 gives x (1,0,0)
  // and y (0,0,1), so the new normal is (0,-1,0), the front.
  const OdGeVector3d z = x.crossProduct(y);
  switch (type) {
    case 2:
      x = -x;
      break;
    case 3:
      y = z;
      break;
    case 4:
      y = z;
      x = -x;
      break;
    case 5:
      // x must be taken from the old y before y becomes z: on world axes x is (0,-1,0) and the
      // normal (-1,0,0), the left side.
      x = -y;
      y = z;
      break;
    case 6:
      x = y;
      y = z;
      break;
    default:
      break;
  }
  setUcs(origin, x, y);
  // Type and base are written only after setUcs, which clears both.
  Impl* w = recordFields(this);
  w->m_orthographicUcsType = type;
  w->m_baseUcsId = baseId;
}

bool OdDbAbstractViewTableRecord::orthoUcsMatchesDatabase(OdDbDatabase* database,
                                                          OdInt16& type) const {
  const Impl* s = recordFields(this);
  type = s->m_orthographicUcsType;
  if (s->keepsOwnUcs() && !s->m_ucsSaved) return false;
  if (type < 1 || type > 6) return false;
  OdDbDatabase* db = databaseFor(this, database);
  // Only the ids are compared, not the axes; two null ids, meaning the world base, also match.
  return db && s->m_baseUcsId == baseUcsOfSpace(s, db);
}
