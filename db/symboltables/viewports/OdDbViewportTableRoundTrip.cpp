// The load side of the data older versions keep for the viewport configurations: each record's
// UCS and render mode in its own round-trip xrecord, and the newer view settings of every
// record (background, visual style, grid, lighting, sun) in the table's, keyed by the record's
// corners.
#include <cstdio>
#include <vector>
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {

using Items = std::vector<OdResBufPtr>;

bool isViewportRunMarker(const OdResBufPtr& item, const char16_t* text) {
  return item->restype() == 102 && item->getString() == OdString(text);
}

// Opens the object for write unless the caller already has it so; false when it cannot be.
bool openViewportObjectForWrite(OdDbObject* object, OdDbObjectPtr& opened) {
  if (object->currentOpenMode() == 1) return true;
  opened = OdDbObjectImpl::getImpl(object)->objectId().openObject(OdDb::kForWrite);
  return !opened.isNull();
}

// The record's "UCS" run, read into its fields in the one order it is written in: any item
// missing or out of place is "Invalid ResBuf", what was set before it staying set. Answers
// the index after the run.
std::size_t takeViewportUcsRun(const Items& items, std::size_t at,
                               OdDbViewportTableRecordImpl& record) {
  const auto next = [&](int code) -> const OdResBuf& {
    if (at >= items.size() || items[at]->restype() != code) throw OdError_InvalidResBuf();
    return *items[at++];
  };
  const auto nextIs = [&](int code) { return at < items.size() && items[at]->restype() == code; };
  record.m_ucsIconBit2 = next(74).getInt16() != 0;
  record.m_ucsPerViewport = next(71).getInt16() != 0;
  record.m_ucsOrigin = next(10).getPoint3d();
  record.m_ucsXAxis = next(10).getPoint3d().asVector();
  record.m_ucsYAxis = next(10).getPoint3d().asVector();
  record.m_elevation = next(146).getDouble();
  if (nextIs(340)) record.m_namedUcsId = next(340).getObjectId();
  if (nextIs(341)) record.m_baseUcsId = next(341).getObjectId();
  record.m_orthographicUcsType = next(79).getInt16();
  if (at >= items.size() || !isViewportRunMarker(items[at], u"VIEW")) throw OdError_InvalidResBuf();
  ++at;
  record.m_renderMode = OdDbViewSettingsFiling::validRenderMode(next(281).getInt16());
  return at;
}

// "VTR_" and the record's corners (lower left, upper right) with three decimals each.
OdString viewportCornerKey(const OdDbViewportTableRecordImpl& record) {
  char text[160];
  std::snprintf(text, sizeof text, "VTR_%04.3f_%04.3f_%04.3f_%04.3f_", record.m_lowerLeft.x,
                record.m_lowerLeft.y, record.m_upperRight.x, record.m_upperRight.y);
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = '.';
  return OdString(text);
}

// Takes the value kept under the record's key and `suffix` out of the chain: the marker goes,
// and the value with it when it has the expected code.
bool takeViewportValue(Items& items, const OdString& key, const char16_t* suffix, int code,
                       OdResBufPtr& value) {
  const OdString marker = key + OdString(suffix);
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (items[at]->restype() != 102 || items[at]->getString() != marker) continue;
    items.erase(items.begin() + std::ptrdiff_t(at));
    if (at >= items.size() || items[at]->restype() != code) return false;
    value = items[at];
    items.erase(items.begin() + std::ptrdiff_t(at));
    return true;
  }
  return false;
}

void takeViewportTableValues(Items& items, OdDbViewportTableRecord* record) {
  OdDbViewportTableRecordImpl& fields = *OdDbViewportTableRecordImpl::getImpl(record);
  const OdString key = viewportCornerKey(fields);
  OdResBufPtr value;
  if (takeViewportValue(items, key, u"BACKGROUND", 330, value))
    fields.m_backgroundId = value->getObjectId();
  if (takeViewportValue(items, key, u"VISUALSTYLE", 340, value))
    fields.m_visualStyleId = value->getObjectId();
  if (takeViewportValue(items, key, u"GRIDDISPLAY", 70, value))
    fields.m_gridDisplayFlags = OdUInt16(value->getInt16());
  if (takeViewportValue(items, key, u"GRIDMAJOR", 70, value))
    fields.m_gridMajor = OdUInt16(value->getInt16());
  if (takeViewportValue(items, key, u"DEFAULTLIGHTING", 280, value))
    fields.m_defaultLightingOn = value->getInt16() != 0;
  if (takeViewportValue(items, key, u"DEFAULTLIGHTINGTYPE", 70, value))
    fields.m_defaultLightingType = OdUInt8(value->getInt16());
  if (takeViewportValue(items, key, u"BRIGHTNESS", 141, value))
    fields.m_brightness = value->getDouble();
  if (takeViewportValue(items, key, u"CONTRAST", 142, value))
    fields.m_contrast = value->getDouble();
  if (takeViewportValue(items, key, u"SUNID", 360, value)) {
    // The sun travelled in the table's xrecord; it is the record's again.
    fields.m_sunId = value->getObjectId();
    OdDbObjectPtr sun;
    if (!fields.m_sunId.isNull() && fields.m_sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk &&
        sun)
      sun->assignOwner(record->selfId());
  }
}

}  // namespace

void OdDbViewportTableRecordImpl::restoreFromExtDictAfterLoad(OdDbObject* record, int format,
                                                              int version) {
  OdDbAbstractViewTableRecordImpl::restoreFromExtDictAfterLoad(record, format, version);
  // The load's closing step hands the record over closed: it is opened for write only when
  // there is a round-trip xrecord to take back.
  if (OdDbRoundTrip::xrecordIdIn(rare().m_xDictionaryId).isNull()) return;
  OdDbObjectPtr opened;
  if (!openViewportObjectForWrite(record, opened)) return;
  Items items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(record).get());
  std::size_t start = 0;
  while (start < items.size() && !isViewportRunMarker(items[start], u"UCS")) ++start;
  if (start == items.size()) return;
  const std::size_t end = takeViewportUcsRun(items, start + 1, *this);
  items.erase(items.begin() + std::ptrdiff_t(start), items.begin() + std::ptrdiff_t(end));
  OdDbRoundTrip::storeOrErase(record, OdDbRoundTrip::fromList(items).get());
}

void OdDbViewportTableImpl::restoreFromExtDictAfterLoad(OdDbObject* table, int format,
                                                        int version) {
  OdDbSymbolTableImpl::restoreFromExtDictAfterLoad(table, format, version);
  if (OdDbRoundTrip::xrecordIdIn(rare().m_xDictionaryId).isNull()) return;
  OdDbObjectPtr opened;
  if (!openViewportObjectForWrite(table, opened)) return;
  Items items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(table).get());
  if (items.empty()) return;
  for (OdDbSymbolTableIteratorPtr it = static_cast<OdDbSymbolTable*>(table)->makeIterator();
       !it->done(); it->step()) {
    OdDbObjectPtr object = it->getRecordId().openObject(OdDb::kForWrite);
    if (OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(object.get()).get())
      takeViewportTableValues(items, record);
  }
  OdDbRoundTrip::storeOrErase(table, OdDbRoundTrip::fromList(items).get());
}
