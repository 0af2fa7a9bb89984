/*
 * Moves the values that one annotation scale gives a multiline text between the filed record, the
 * in-memory record and the DWG and DXF filers. The in-memory record is filled through copyTo, also
 * when makeMemoryRecord builds a fresh one. DWG data is positional, so its reader and writer must
 * handle the same fields in the same order under the same conditions. DXF data is keyed by group
 * code, so its reader takes groups in whatever order they come and settles the column heights
 * after the last one. In both formats the writer stops after a column type of zero.
 */
#include "db/annotation/mtext/OdDbMTextContextRecord.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMTextContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbMTextContextRecordImpl, u"AcDbMTextObjectContextData")

namespace {
// More columns than this are damage: the setter refuses them, and a file's count is cut there.
constexpr OdInt32 kMTextRecordMaxColumns = 100;
}  // namespace

void OdDbMTextContextRecord::copyTo(OdDbMTextObjectContextData& record) const {
  assertReadEnabled();
  const OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  // The column settings are a shared base class, so this one assignment carries them all across.
  // The seven fields below are the text's own, and one added to the record needs a line here and
  // in copyFrom.
  static_cast<OdMTextColumnSettings&>(record) = *rec;
  record.m_attachment = rec->m_attachment;
  record.m_xDirection = rec->m_xDirection;
  record.m_location = rec->m_location;
  record.m_definedWidth = rec->m_definedWidth;
  record.m_definedHeight = rec->m_definedHeight;
  record.m_actualWidth = rec->m_actualWidth;
  record.m_actualHeight = rec->m_actualHeight;
}

void OdDbMTextContextRecord::copyFrom(const OdDbMTextObjectContextData& record) {
  assertWriteEnabled();
  OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  static_cast<OdMTextColumnSettings&>(*rec) = record;
  rec->m_attachment = record.m_attachment;
  rec->m_xDirection = record.m_xDirection;
  rec->m_location = record.m_location;
  rec->m_definedWidth = record.m_definedWidth;
  rec->m_definedHeight = record.m_definedHeight;
  rec->m_actualWidth = record.m_actualWidth;
  rec->m_actualHeight = record.m_actualHeight;
}

OdDbObjectContextDataPtr OdDbMTextContextRecord::makeMemoryRecord() const {
  OdDbMTextObjectContextDataPtr record = OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  copyTo(*record);
  // The local pointer releases its reference on return, so the returned pointer has to hold one of
  // its own.
  return OdDbObjectContextDataPtr(record.get());
}

OdResult OdDbMTextContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  rec->m_attachment = OdUInt8(filer->rdInt32());
  rec->m_xDirection = filer->rdVector3d();
  rec->m_location = filer->rdPoint3d();
  rec->m_definedWidth = filer->rdDouble();
  rec->m_definedHeight = filer->rdDouble();
  rec->m_actualWidth = filer->rdDouble();
  rec->m_actualHeight = filer->rdDouble();
  rec->m_columnType = OdInt16(filer->rdInt32());
  // Nothing follows a zero type in the stream, and the writer returns at the same point. The
  // remaining column members keep the values they had.
  if (rec->m_columnType == 0) return eOk;
  rec->m_columnCount = OdInt16(filer->rdInt32());
  rec->m_columnWidth = filer->rdDouble();
  rec->m_gutter = filer->rdDouble();
  rec->m_autoHeight = filer->rdBool();
  rec->m_flowReversed = filer->rdBool();
  // Heights are present only for type 2 without automatic height: with a count of 3, three reals
  // follow the flags. The writer tests the same condition, and a difference between the two would
  // shift whatever is read next.
  if (!rec->m_autoHeight && rec->m_columnType == 2) {
    // A height is a real of at least two bits; a count the object cannot hold is damage.
    const unsigned count = odDbCheckedDwgCount(filer, rec->m_columnCount, 2);
    rec->m_columnHeights.assign(count, 0.0);
    for (double& height : rec->m_columnHeights) height = filer->rdDouble();
  }
  return eOk;
}

void OdDbMTextContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  filer->wrInt32(rec->m_attachment);
  filer->wrVector3d(rec->m_xDirection);
  filer->wrPoint3d(rec->m_location);
  filer->wrDouble(rec->m_definedWidth);
  filer->wrDouble(rec->m_definedHeight);
  filer->wrDouble(rec->m_actualWidth);
  filer->wrDouble(rec->m_actualHeight);
  filer->wrInt32(rec->m_columnType);
  if (rec->m_columnType == 0) return;
  filer->wrInt32(rec->m_columnCount);
  filer->wrDouble(rec->m_columnWidth);
  filer->wrDouble(rec->m_gutter);
  filer->wrBool(rec->m_autoHeight);
  filer->wrBool(rec->m_flowReversed);
  if (!rec->m_autoHeight && rec->m_columnType == 2) {
    // The reader takes its number of heights from the count, so a shorter array cannot be written:
    // count 3 with two heights throws, while count 2 with three heights writes the first two.
    if (rec->m_columnCount < 0 || std::size_t(rec->m_columnCount) > rec->m_columnHeights.size())
      throw OdError_InvalidIndex();
    for (OdInt32 i = 0; i < rec->m_columnCount; ++i) filer->wrDouble(rec->m_columnHeights[i]);
  }
}

OdResult OdDbMTextContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  // Group 46 appends, so heights left from an earlier read would otherwise come before the new
  // ones.
  rec->m_columnHeights.clear();
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 10:
        rec->m_xDirection = filer->rdVector3d();
        break;
      case 11:
        rec->m_location = filer->rdPoint3d();
        break;
      case 40:
        rec->m_definedWidth = filer->rdDouble();
        break;
      case 41:
        rec->m_definedHeight = filer->rdDouble();
        break;
      case 42:
        rec->m_actualWidth = filer->rdDouble();
        break;
      case 43:
        rec->m_actualHeight = filer->rdDouble();
        break;
      case 44:
        rec->m_columnWidth = filer->rdDouble();
        break;
      case 45:
        rec->m_gutter = filer->rdDouble();
        break;
      case 46:
        // Once the list is full, further heights are left unread and the loop goes on with the
        // next group.
        if (rec->m_columnHeights.size() < std::size_t(kMTextRecordMaxColumns))
          rec->m_columnHeights.push_back(filer->rdDouble());
        break;
      case 70:
        rec->m_attachment = OdUInt8(filer->rdInt16());
        break;
      case 71:
        rec->m_columnType = filer->rdInt16();
        break;
      case 72:
        rec->m_columnCount = filer->rdInt16();
        break;
      case 73:
        rec->m_autoHeight = filer->rdInt16() == 1;
        break;
      case 74:
        rec->m_flowReversed = filer->rdInt16() == 1;
        break;
      default:
        break;
    }
  }
  // Checked after the loop because the type, count, flag and heights may arrive in any order.
  // Missing heights take the defined height and surplus ones are dropped: count 3, one height of 5
  // and a defined height of 10 give 5, 10, 10. A negative count leaves none.
  if (rec->m_columnType != 0 && !rec->m_autoHeight &&
      OdInt32(rec->m_columnHeights.size()) != rec->m_columnCount) {
    const OdInt32 count =
        std::min(std::max<OdInt32>(rec->m_columnCount, 0), kMTextRecordMaxColumns);
    rec->m_columnHeights.resize(std::size_t(count), rec->m_definedHeight);
  }
  return eOk;
}

void OdDbMTextContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbMTextContextRecordImpl* rec = mtextRecordImpl();
  filer->wrInt16(70, rec->m_attachment);
  // Group 10 holds the direction and group 11 the location, the reverse of the text's own groups.
  filer->wrVector3d(10, rec->m_xDirection);
  filer->wrPoint3d(11, rec->m_location);
  filer->wrDouble(40, rec->m_definedWidth);
  filer->wrDouble(41, rec->m_definedHeight);
  filer->wrDouble(42, rec->m_actualWidth);
  filer->wrDouble(43, rec->m_actualHeight);
  filer->wrInt16(71, rec->m_columnType);
  if (rec->m_columnType == 0) return;
  filer->wrInt16(72, OdInt16(rec->m_columnCount));
  filer->wrDouble(44, rec->m_columnWidth);
  filer->wrDouble(45, rec->m_gutter);
  filer->wrInt16(73, rec->m_autoHeight ? 1 : 0);
  filer->wrInt16(74, rec->m_flowReversed ? 1 : 0);
  // Heights go out for every nonzero column type here, not just type 2 as in DWG.
  if (!rec->m_autoHeight)
    for (double height : rec->m_columnHeights) filer->wrDouble(46, height);
}
