/*
 * Stores a list of cell style records as an object of its own and files it in DWG as a count
 * followed by the records. Each record is the shared table style form followed by its id, class
 * and name, so the reading and writing loops must change together. DXF carries only the subclass
 * marker, so the records do not survive a trip through it. The class must be registered before use
 * and is unregistered in reverse order.
 */
#include "db/symboltables/styles/OdDbTableCellStyleMap.h"
#include <iterator>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/styles/OdDbTableStyleCellDwg.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbCellStyleMap, OdDbObject, OdDbCellStyleMapImpl, u"AcDbCellStyleMap")

namespace {
const OdDbExtraClassRow kCellStyleMapClass = {
    u"AcDbCellStyleMap", u"AcDbObject", u"CELLSTYLEMAP", u"ObjectDBX Classes", 29, 0, 1152, 384};
}  // namespace

void odDbRegisterCellStyleMapClass() {
  OdDbCellStyleMap::rxInitClass();
  odDbRegisterExtraClass(kCellStyleMapClass);
}

void odDbUnregisterCellStyleMapClass() {
  // Undoes the registration backwards: the extra class row goes first, then the runtime class it
  // describes.
  odDbUnregisterExtraClass(kCellStyleMapClass.name);
  OdDbCellStyleMap::rxUninitClass();
}

std::vector<OdTableCellStyleRecord> OdDbCellStyleMap::cellStyles() const {
  assertReadEnabled();
  // Answers a copy, so changes to it reach the map only through setCellStyles.
  return mapImpl()->m_cellStyles;
}

void OdDbCellStyleMap::setCellStyles(const std::vector<OdTableCellStyleRecord>& cellStyles) {
  assertWriteEnabled();
  mapImpl()->m_cellStyles = cellStyles;
}

OdResult OdDbCellStyleMap::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  std::vector<OdTableCellStyleRecord>& styles = mapImpl()->m_cellStyles;
  // Reading replaces the old records instead of adding to them. They are already gone if the count
  // then proves negative and the read throws.
  styles.clear();
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  // The count comes from the file: records are added only as they are read.
  for (OdInt32 i = 0; i < count; ++i) {
    OdTableCellStyleRecord record;
    odDbReadTableCellStyleDwg(record, filer);
    // These three values lie outside the shared form and must be read straight after it, or the
    // next record would start at the wrong place.
    record.cellStyleId = filer->rdInt32();
    record.cellStyleClass = filer->rdInt32();
    record.name = filer->rdString();
    styles.push_back(record);
  }
  return eOk;
}

void OdDbCellStyleMap::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const std::vector<OdTableCellStyleRecord>& styles = mapImpl()->m_cellStyles;
  // The count is written even when it is zero, since the reader always expects it.
  filer->wrInt32(OdInt32(styles.size()));
  for (const OdTableCellStyleRecord& record : styles) {
    odDbWriteTableCellStyleDwg(record, filer);
    filer->wrInt32(record.cellStyleId);
    filer->wrInt32(record.cellStyleClass);
    filer->wrString(record.name);
  }
}

OdResult OdDbCellStyleMap::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the marker nothing is consumed and the read still succeeds. In either case
  // m_cellStyles stays as it was.
  if (!filer->atSubclassData(u"AcDbCellStyleMap")) return eOk;
  // The records' DXF form is not read: their groups are passed over.
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData())
    if (filer->nextItem() < 0) break;
  return eOk;
}

void OdDbCellStyleMap::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  // No count without the records it would announce.
  filer->wrSubclassMarker(u"AcDbCellStyleMap");
}
