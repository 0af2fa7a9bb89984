/*
 * Keeps the per-scale placement of a text as a database object and moves it to and from DWG and
 * DXF. The record holds a default flag, a scale id, a horizontal mode, a rotation and two plane
 * points; copyTo and copyFrom exchange all but the scale id with the working context data. The
 * attribute variant reuses the text record's fields and adds its own trailing part. The init
 * function registers the class rows, parents first, and the uninit function takes them back.
 */
#include "db/annotation/OdDbTextContextRecords.h"
#include "db/annotation/OdDbTextContextData.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDrawingClasses.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdRxClass.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextContextRecord, OdDbObject, OdDbTextContextRecordImpl,
                          u"AcDbTextObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbMTextAttributeContextRecord, OdDbTextContextRecord,
                          OdDbTextContextRecordImpl, u"AcDbMTextAttributeObjectContextData")

namespace {
// These markers split the DXF data into two sections, and group 70 means something different in
// each: the record version in the first, the horizontal mode in the second.
const OdChar kBaseMarker[] = u"AcDbObjectContextData";
const OdChar kScaleMarker[] = u"AcDbAnnotScaleObjectContextData";

// The groups of one subclass section end at the next marker, the extended data or the object's
// end.
bool atSectionEnd(OdDbDxfFiler* filer) {
  // Only peeks, so the ending group stays for the next reader. Codes of 0 or below cover the next
  // object and the end of input; 101 stops before an embedded object, which the attribute record
  // handles itself.
  const int next = filer->peekGroupCode();
  return next <= 0 || next == 100 || next == 101 || next == 1001;
}

// Context records of every kind share the two abstract classes above them; other pieces of the
// program may have registered them first.
const OdDbExtraClassRow kBaseClasses[] = {
    {u"AcDbObjectContextData", u"AcDbObject", u"", u"", 0, 0, 0, 0},
    {u"AcDbAnnotScaleObjectContextData", u"AcDbObjectContextData",
     u"ACDB_ANNOTSCALEOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};
// The second row names the first as its parent, and the first builds on the last of the base rows,
// so the bases have to be registered before these.
const OdDbExtraClassRow kRecordClasses[] = {
    {u"AcDbTextObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_TEXTOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbMTextAttributeObjectContextData", u"AcDbTextObjectContextData",
     u"ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};
// Remembers which base rows were registered here, so that uninit leaves alone those that something
// else had registered.
bool g_registeredBases[2] = {false, false};
}  // namespace

bool OdDbTextContextRecord::isDefault() const {
  assertReadEnabled();
  return recordImpl()->m_isDefault;
}
void OdDbTextContextRecord::setIsDefault(bool isDefault) {
  assertWriteEnabled();
  recordImpl()->m_isDefault = isDefault;
}
OdDbObjectId OdDbTextContextRecord::scaleId() const {
  assertReadEnabled();
  return recordImpl()->m_scaleId;
}
void OdDbTextContextRecord::setScaleId(const OdDbObjectId& scaleId) {
  assertWriteEnabled();
  recordImpl()->m_scaleId = scaleId;
}
OdInt16 OdDbTextContextRecord::recordVersion() const {
  assertReadEnabled();
  return recordImpl()->m_recordVersion;
}

// The scale id and the record version are not passed on, so a caller who needs the scale must take
// it from scaleId().
void OdDbTextContextRecord::copyTo(OdDbTextObjectContextData& record) const {
  assertReadEnabled();
  const OdDbTextContextRecordImpl* rec = recordImpl();
  record.storeIsDefault(rec->m_isDefault);
  record.setHorizontalMode(rec->m_horizontalMode);
  record.setRotation(rec->m_rotation);
  record.setPosition(rec->m_position);
  record.setAlignmentPoint(rec->m_alignmentPoint);
}

// Overwrites the placement but leaves the scale id and record version as they were; a new record
// still needs setScaleId.
void OdDbTextContextRecord::copyFrom(const OdDbTextObjectContextData& record) {
  assertWriteEnabled();
  OdDbTextContextRecordImpl* rec = recordImpl();
  rec->m_isDefault = record.fetchIsDefault();
  rec->m_horizontalMode = record.horizontalMode();
  rec->m_rotation = record.rotation();
  rec->m_position = record.position();
  rec->m_alignmentPoint = record.alignmentPoint();
}

// Reads by position, so the order must match writeDwgFields, including the extra flag that exists
// only when the filer is not a file filer. Skipping that flag on one side would shift every later
// field. A failure in the base part leaves the record unchanged.
OdResult OdDbTextContextRecord::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTextContextRecordImpl* rec = recordImpl();
  rec->m_recordVersion = filer->rdInt16();
  rec->m_isDefault = filer->rdBool();
  // The copy flag travels only with in-memory copies; nothing reads it.
  if (filer->filerType() != OdDb::kFileFiler) filer->rdBool();
  rec->m_scaleId = filer->rdHardPointerId();
  rec->m_horizontalMode = filer->rdInt16();
  rec->m_rotation = filer->rdDouble();
  rec->m_position = filer->rdPoint2d();
  rec->m_alignmentPoint = filer->rdPoint2d();
  return eOk;
}

void OdDbTextContextRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbTextContextRecordImpl* rec = recordImpl();
  filer->wrInt16(rec->m_recordVersion);
  filer->wrBool(rec->m_isDefault);
  // Keeps in-memory copies in step with the reader, which consumes one flag at this place.
  if (filer->filerType() != OdDb::kFileFiler) filer->wrBool(true);
  filer->wrHardPointerId(rec->m_scaleId);
  filer->wrInt16(rec->m_horizontalMode);
  filer->wrDouble(rec->m_rotation);
  filer->wrPoint2d(rec->m_position);
  filer->wrPoint2d(rec->m_alignmentPoint);
}

OdResult OdDbTextContextRecord::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbTextContextRecordImpl* rec = recordImpl();
  // Without the base section nothing more is read and the call still succeeds; the record keeps
  // its values.
  if (!filer->atSubclassData(kBaseMarker)) return eOk;
  while (!atSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 70:
        rec->m_recordVersion = filer->rdInt16();
        break;
      case 290:
        rec->m_isDefault = filer->rdBool();
        break;
      default:
        break;
    }
  }
  if (!filer->atSubclassData(kScaleMarker)) return eOk;
  // The scale reference must be the first group after the marker; any other group there ends the
  // read with an error, after the version and default flag have already been taken.
  if (filer->peekGroupCode() != 340) return eBadDxfSequence;
  filer->nextItem();
  rec->m_scaleId = filer->rdObjectId();
  // The remaining groups may come in any order, and unknown ones are passed over. That includes
  // the closing 290 flag of an attribute record, which follows without a marker of its own.
  while (!atSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 70:
        rec->m_horizontalMode = filer->rdInt16();
        break;
      case 50:
        rec->m_rotation = filer->rdDouble();
        break;
      case 10:
        rec->m_position = filer->rdPoint2d();
        break;
      case 11:
        rec->m_alignmentPoint = filer->rdPoint2d();
        break;
      default:
        break;
    }
  }
  return eOk;
}

// Adjusts the stored record version to the target format before writing it, so the object itself
// changes although the method is const. Above format 27 the version becomes 4; otherwise 4 or more
// drops to 3, while 2 stays 2. A later DWG write carries the adjusted number.
void OdDbTextContextRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  OdDbTextContextRecordImpl* rec = recordImpl();
  // Newer formats write version 4; older ones at most 3.
  if (filer->dwgVersion() > 27)
    rec->m_recordVersion = 4;
  else if (rec->m_recordVersion >= 4)
    rec->m_recordVersion = 3;
  filer->wrSubclassMarker(kBaseMarker);
  filer->wrInt16(70, rec->m_recordVersion);
  filer->wrBool(290, rec->m_isDefault);
  filer->wrSubclassMarker(kScaleMarker);
  filer->wrObjectId(340, rec->m_scaleId);
  filer->wrInt16(70, rec->m_horizontalMode);
  filer->wrDouble(50, rec->m_rotation);
  filer->wrPoint2d(10, rec->m_position);
  filer->wrPoint2d(11, rec->m_alignmentPoint);
}

OdResult OdDbMTextAttributeContextRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult text = OdDbTextContextRecord::readDwgFields(filer);
  if (text != eOk) return text;
  // The multiline text's record may follow; it is the last thing of the object.
  filer->rdBool();
  return eOk;
}

void OdDbMTextAttributeContextRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbTextContextRecord::writeDwgFields(filer);
  // False states that no multiline text record follows the flag.
  filer->wrBool(false);
}

// The text reader stops in front of group 101, which lets this method pass over the embedded
// record and leave extended data (1001) or the next object unread.
OdResult OdDbMTextAttributeContextRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult text = OdDbTextContextRecord::readDxfFields(filer);
  if (text != eOk) return text;
  // An embedded multiline text record (group 101) runs to the end of the object.
  if (filer->peekGroupCode() == 101)
    while (filer->peekGroupCode() > 0 && filer->peekGroupCode() != 1001) filer->nextItem();
  return eOk;
}

void OdDbMTextAttributeContextRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbTextContextRecord::writeDxfFields(filer);
  filer->wrBool(290, false);
}

// Order matters: the base rows come first, then the two runtime classes, text before attribute,
// and last the rows that name those bases as parents.
void odDbTextContextRecordsInitClasses() {
  for (int i = 0; i < 2; ++i) {
    // A base class that is already known is left alone and marked as not registered here.
    g_registeredBases[i] = odrxFindClass(kBaseClasses[i].name).isNull();
    if (g_registeredBases[i]) odDbRegisterExtraClass(kBaseClasses[i]);
  }
  OdDbTextContextRecord::rxInitClass();
  OdDbMTextAttributeContextRecord::rxInitClass();
  for (const OdDbExtraClassRow& row : kRecordClasses) odDbRegisterExtraClass(row);
}

void odDbTextContextRecordsUninitClasses() {
  for (const OdDbExtraClassRow& row : kRecordClasses) odDbUnregisterExtraClass(row.name);
  // Goes backwards so that the annotation scale class is removed before its parent, and clears
  // each mark so that a second call removes no base row again.
  for (int i = 1; i >= 0; --i) {
    if (g_registeredBases[i]) odDbUnregisterExtraClass(kBaseClasses[i].name);
    g_registeredBases[i] = false;
  }
}
