// The DXF form of a table data map (OdLinkedTableData.h).
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

// Replaces the map. A first group other than 1 is pushed back for the next reader and leaves the
// map empty; a 1 with another text is consumed.
void odTableReadDataMapDxf(std::vector<OdTableDataMapEntry>& map, OdDbDxfFiler* filer) {
  map.clear();
  if (filer->atEndOfObject() || filer->nextItem() != 1) {
    if (!filer->atEndOfObject()) filer->pushBackItem();
    return;
  }
  if (filer->rdString() != OdString(u"DATAMAP_BEGIN")) return;
  // The count bounds the entries; they are made as their keys come, never sized from it.
  OdInt64 announced = 0;
  // True between a key and its value. A second key in that state overwrites the first, and a value
  // without a key makes an entry with an empty one.
  bool entryOpen = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code == 90) {
      announced = filer->rdInt32();
    } else if (code == 300) {
      if (!entryOpen) {
        // With 2 announced, a third entry throws; so does any entry that comes before the 90
        // group, as the count is still 0.
        if (OdInt64(map.size()) >= announced) throw OdError_InvalidIndex();
        map.emplace_back();
        entryOpen = true;
      }
      map.back().key = filer->rdString();
    } else if (code == 301) {
      if (filer->rdString() != OdString(u"DATAMAP_VALUE")) continue;
      if (!entryOpen) {
        if (OdInt64(map.size()) >= announced) throw OdError_InvalidIndex();
        map.emplace_back();
      }
      const OdResult result = map.back().value.readDxfFields(filer);
      if (result != eOk) throw OdError(result);
      entryOpen = false;
    } else if (code == 309) {
      if (filer->rdString() == OdString(u"DATAMAP_END")) return;
    }
  }
}

void odTableWriteDataMapDxf(const std::vector<OdTableDataMapEntry>& map, OdDbDxfFiler* filer) {
  filer->wrString(1, u"DATAMAP_BEGIN");
  // The count must precede the entries, since the reader refuses entries it has not seen
  // announced.
  filer->wrInt32(90, OdInt32(map.size()));
  for (const OdTableDataMapEntry& entry : map) {
    filer->wrString(300, entry.key);
    filer->wrString(301, u"DATAMAP_VALUE");
    entry.value.writeDxfFields(filer);
  }
  filer->wrString(309, u"DATAMAP_END");
}
