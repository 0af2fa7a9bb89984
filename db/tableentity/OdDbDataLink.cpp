/*
 * Moves a data link's record to and from DWG and DXF, and erases the link ahead of a save in a
 * version that cannot keep it. DWG fields carry no tags, so the reader and the writer must go
 * through them in exactly the same order. DXF fields are told apart by group code and may come in
 * another order. Whether a custom data map is written hangs on one bit of the flag word, which DWG
 * stores as it is and DXF replaces with a marker string ahead of the map.
 */
#include "db/tableentity/OdDbDataLink.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDataLink, OdDbObject, OdDbDataLinkImpl, u"AcDbDataLink")

namespace {
// The fewest bits a referenced id takes in the DWG form.
constexpr unsigned kDataLinkIdBits = 2;
}  // namespace

// Versions above 21 leave the link alone and those up to 16 erase it. Between them the format and
// the round-trip setting decide: version 18 keeps the link in DWG with round trip on, but erases
// it in DXF. The method can be const because it changes the link passed in, not this record.
void OdDbDataLinkImpl::convertForSaveVersion(OdDbObject* link, int format, int version) const {
  constexpr int kLastVersionWithoutLinks = 16, kLastVersionOfR14 = 21;
  if (version > kLastVersionOfR14) return;
  const bool kept = version > kLastVersionWithoutLinks && format == OdDbRoundTrip::kDwg &&
                    OdDbRoundTrip::enabled(link);
  if (!kept) link->setErasedState(true);
}

// A failure in the base class is handed back before the record is touched. After that, a read
// added, dropped or moved here needs the same change in `writeDwgFields`, or all later fields are
// misread.
OdResult OdDbDataLink::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDataLinkImpl* record = lImpl();
  record->m_string1 = filer->rdString();
  record->m_string300 = filer->rdString();
  record->m_string301 = filer->rdString();
  record->m_string302 = filer->rdString();
  record->m_flags = filer->rdInt32();
  record->m_int91 = filer->rdInt32();
  record->m_int92 = filer->rdInt32();
  for (OdInt16& value : record->m_shorts170) value = filer->rdInt16();
  record->m_int93 = filer->rdInt32();
  record->m_string304 = filer->rdString();
  // The count is checked at two bits an id before it sizes the vector. `assign` also drops the ids
  // of an earlier read; the loop below then fills each slot.
  record->m_referencedIds.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kDataLinkIdBits),
                                 OdDbObjectId());
  for (OdDbObjectId& id : record->m_referencedIds) id = filer->rdSoftPointerId();
  record->m_ownedObjectId = filer->rdHardOwnershipId();
  // Cleared whatever the flags say, so that a record without the custom data bit does not keep the
  // map of an earlier read.
  record->m_customData.clear();
  if (record->m_flags & OdDbDataLinkImpl::kHasCustomData)
    odTableReadDataMapDwg(record->m_customData, filer);
  return eOk;
}

void OdDbDataLink::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDataLinkImpl* record = lImpl();
  filer->wrString(record->m_string1);
  filer->wrString(record->m_string300);
  filer->wrString(record->m_string301);
  filer->wrString(record->m_string302);
  filer->wrInt32(record->m_flags);
  filer->wrInt32(record->m_int91);
  filer->wrInt32(record->m_int92);
  for (OdInt16 value : record->m_shorts170) filer->wrInt16(value);
  filer->wrInt32(record->m_int93);
  filer->wrString(record->m_string304);
  filer->wrInt32(OdInt32(record->m_referencedIds.size()));
  for (const OdDbObjectId& id : record->m_referencedIds) filer->wrSoftPointerId(id);
  filer->wrHardOwnershipId(record->m_ownedObjectId);
  // The bit decides, not the size of the map: entries held while it is clear are not written. The
  // reader tests the same bit, read earlier with the flags, to know whether a map follows.
  if (record->m_flags & OdDbDataLinkImpl::kHasCustomData)
    odTableWriteDataMapDwg(record->m_customData, filer);
}

OdResult OdDbDataLink::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without its subclass marker the record keeps the values it had, and the read still counts as a
  // success.
  if (!filer->atSubclassData(u"AcDbDataLink")) return eOk;
  OdDbDataLinkImpl* record = lImpl();
  // Group 330 appends, so ids left from before would otherwise stay in front of the new ones.
  record->m_referencedIds.clear();
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: record->m_string1 = filer->rdString(); break;
      case 300: record->m_string300 = filer->rdString(); break;
      case 301: record->m_string301 = filer->rdString(); break;
      case 302: record->m_string302 = filer->rdString(); break;
      case 304: record->m_string304 = filer->rdString(); break;
      case 90: record->m_flags = filer->rdInt32(); break;
      case 91: record->m_int91 = filer->rdInt32(); break;
      case 92: record->m_int92 = filer->rdInt32(); break;
      case 93: record->m_int93 = filer->rdInt32(); break;
      case 94: filer->rdInt32(); break;  // the ids are counted as they come
      case 330: record->m_referencedIds.push_back(filer->rdObjectId()); break;
      case 360: record->m_ownedObjectId = filer->rdObjectId(); break;
      case 305:
        if (filer->rdString() == OdString(u"CUSTOMDATA")) {
          odTableReadDataMapDxf(record->m_customData, filer);
          // The writer leaves this bit out of group 90, so it is put back here. Flags of 0x9 are
          // written as 0x1, and the 305 group, written after group 90, makes them 0x9 again.
          record->m_flags |= OdDbDataLinkImpl::kHasCustomData;
        }
        break;
      default:
        // Eight consecutive codes map onto the array by their distance from 170: code 173 fills
        // element 3.
        if (code >= 170 && code <= 177)
          record->m_shorts170[std::size_t(code - 170)] = filer->rdInt16();
        break;
    }
  }
  return eOk;
}

void OdDbDataLink::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbDataLinkImpl* record = lImpl();
  filer->wrSubclassMarker(u"AcDbDataLink");
  filer->wrString(1, record->m_string1);
  filer->wrString(300, record->m_string300);
  filer->wrString(301, record->m_string301);
  filer->wrString(302, record->m_string302);
  // The custom data bit is told by the 305 group instead.
  filer->wrInt32(90, record->m_flags & ~OdDbDataLinkImpl::kHasCustomData);
  filer->wrInt32(91, record->m_int91);
  filer->wrInt32(92, record->m_int92);
  for (int i = 0; i < 8; ++i) filer->wrInt16(170 + i, record->m_shorts170[std::size_t(i)]);
  filer->wrInt32(93, record->m_int93);
  filer->wrString(304, record->m_string304);
  filer->wrInt32(94, OdInt32(record->m_referencedIds.size()));
  for (const OdDbObjectId& id : record->m_referencedIds) filer->wrObjectId(330, id);
  filer->wrObjectId(360, record->m_ownedObjectId);
  if (record->m_flags & OdDbDataLinkImpl::kHasCustomData) {
    filer->wrString(305, u"CUSTOMDATA");
    odTableWriteDataMapDxf(record->m_customData, filer);
  }
}
