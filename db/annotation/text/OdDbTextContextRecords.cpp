/*
 * Keeps a text's values for one annotation scale as a database record and carries them between
 * drawing files and the in-memory records that text works with. The read methods fill the record
 * from a DWG or DXF filer, makeMemoryRecord turns it into an in-memory one, and copyFrom brings
 * values back for the write methods. The attribute kind reuses the text part and adds what
 * concerns a multiline text after it. Both classes are registered at start-up together with their
 * class rows.
 */
#include "db/annotation/text/OdDbTextContextRecords.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbTextContextRecordImpl, u"AcDbTextObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbMTextAttributeContextRecord, OdDbTextContextRecord,
                          OdDbTextContextRecordImpl, u"AcDbMTextAttributeObjectContextData")

namespace {
// The class names repeat those given to the macros above, and the second row names the first row's
// class as its parent; a renamed class has to change in each place.
const OdDbExtraClassRow kRecordClasses[] = {
    {u"AcDbTextObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_TEXTOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbMTextAttributeObjectContextData", u"AcDbTextObjectContextData",
     u"ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};
}  // namespace

// Copies the same five values as copyFrom does the other way; a value added to one has to be added
// to the other, or it is lost on the round trip.
void OdDbTextContextRecord::copyTo(OdDbTextObjectContextData& record) const {
  assertReadEnabled();
  const OdDbTextContextRecordImpl* rec = recordImpl();
  record.storeIsDefault(rec->m_isDefault);
  record.setHorizontalMode(rec->m_horizontalMode);
  record.setRotation(rec->m_rotation);
  record.setPosition(rec->m_position);
  record.setAlignmentPoint(rec->m_alignmentPoint);
}

OdDbObjectContextDataPtr OdDbTextContextRecord::makeMemoryRecord() const {
  OdDbTextObjectContextDataPtr record = OdRxObjectImpl<OdDbTextObjectContextData>::createObject();
  copyTo(*record);
  return OdDbObjectContextDataPtr(record.get());
}

// Creates the attribute kind so that a caller can later attach a multiline record. copyTo fills
// only the text part, so mtextContext() is null on the new record.
OdDbObjectContextDataPtr OdDbMTextAttributeContextRecord::makeMemoryRecord() const {
  OdDbMTextAttributeObjectContextDataPtr record =
      OdRxObjectImpl<OdDbMTextAttributeObjectContextData>::createObject();
  copyTo(*record);
  return OdDbObjectContextDataPtr(record.get());
}

void OdDbTextContextRecord::copyFrom(const OdDbTextObjectContextData& record) {
  assertWriteEnabled();
  OdDbTextContextRecordImpl* rec = recordImpl();
  rec->m_isDefault = record.fetchIsDefault();
  rec->m_horizontalMode = record.horizontalMode();
  rec->m_rotation = record.rotation();
  rec->m_position = record.position();
  rec->m_alignmentPoint = record.alignmentPoint();
}

// DWG values carry no tags, so the order and types here must match writeContextDwgFields exactly;
// one value more or less would shift everything read after it.
OdResult OdDbTextContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbTextContextRecordImpl* rec = recordImpl();
  rec->m_horizontalMode = filer->rdInt16();
  rec->m_rotation = filer->rdDouble();
  rec->m_position = filer->rdPoint2d();
  rec->m_alignmentPoint = filer->rdPoint2d();
  return eOk;
}

void OdDbTextContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbTextContextRecordImpl* rec = recordImpl();
  filer->wrInt16(rec->m_horizontalMode);
  filer->wrDouble(rec->m_rotation);
  filer->wrPoint2d(rec->m_position);
  filer->wrPoint2d(rec->m_alignmentPoint);
}

OdResult OdDbTextContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  OdDbTextContextRecordImpl* rec = recordImpl();
  // The end is tested before a group is taken, so the loop does not run past its section. The
  // attribute reader relies on this when it peeks for group 101 afterwards.
  while (!odDbAtContextSectionEnd(filer)) {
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
      // Unknown groups are passed over. As values are found by code, their order is free, and a
      // group that is absent leaves its field unchanged.
      default:
        break;
    }
  }
  return eOk;
}

void OdDbTextContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbTextContextRecordImpl* rec = recordImpl();
  filer->wrInt16(70, rec->m_horizontalMode);
  filer->wrDouble(50, rec->m_rotation);
  filer->wrPoint2d(10, rec->m_position);
  filer->wrPoint2d(11, rec->m_alignmentPoint);
}

OdResult OdDbMTextAttributeContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  const OdResult text = OdDbTextContextRecord::readContextDwgFields(filer);
  if (text != eOk) return text;
  // The multiline text's record may follow; it is the last thing of the object.
  filer->rdBool();
  return eOk;
}

// The closing flag pairs with the rdBool at the end of the reader, so the two must change
// together.
void OdDbMTextAttributeContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  OdDbTextContextRecord::writeContextDwgFields(filer);
  filer->wrBool(false);
}

OdResult OdDbMTextAttributeContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  const OdResult text = OdDbTextContextRecord::readContextDxfFields(filer);
  if (text != eOk) return text;
  // An embedded multiline text record (group 101) runs to the end of the object.
  if (filer->peekGroupCode() == 101)
    while (filer->peekGroupCode() > 0 && filer->peekGroupCode() != 1001) filer->nextItem();
  return eOk;
}

void OdDbMTextAttributeContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  OdDbTextContextRecord::writeContextDxfFields(filer);
  filer->wrBool(290, false);
}

// The text record class goes first because the attribute class names it as its parent.
void odDbTextContextRecordsInitClasses() {
  OdDbTextContextRecord::rxInitClass();
  OdDbMTextAttributeContextRecord::rxInitClass();
  for (const OdDbExtraClassRow& row : kRecordClasses) odDbRegisterExtraClass(row);
}

// Rows are taken out by name alone, so the table must still hold the names that were registered.
void odDbTextContextRecordsUninitClasses() {
  for (const OdDbExtraClassRow& row : kRecordClasses) odDbUnregisterExtraClass(row.name);
}
