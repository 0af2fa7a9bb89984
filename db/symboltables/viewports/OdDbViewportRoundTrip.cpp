// After a read: the settings a viewport of an older file keeps as round-trip groups in the
// "ACAD_XREC_ROUNDTRIP" xrecord of its extension dictionary ("UCS" with "VIEW",
// "NONRECTVIEWCLIP", "NEWVIEWCONTROL", "SHADEPLOT" and the lighting and grid groups) come back
// into its fields; the groups leave the xrecord, and an xrecord left empty goes.
#include <functional>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

using Items = std::vector<OdResBufPtr>;

// The value's type is tested before the string is read, so a 102 item holding something else is
// simply no marker.
bool isMarker(const OdResBufPtr& item, const char16_t* name) {
  return item->restype() == 102 && std::holds_alternative<OdString>(item->value()) &&
         item->getString() == OdString(name);
}

// Answers the index of the first marker with the name, or the list's size when there is none;
// callers compare with the size before using the index.
std::size_t findMarker(const Items& items, const char16_t* name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (isMarker(items[i], name)) return i;
  return items.size();
}

// An id item of the round trip: an id, or a handle of the viewport's database.
OdDbObjectId idOf(const OdResBufPtr& item, OdDbDatabase* db) {
  // A handle without a database gives a null id. A value of any other type raises eInvalidResBuf,
  // which takeUcsGroup catches and the other groups pass on to their caller.
  if (const auto* id = std::get_if<OdDbObjectId>(&item->value())) return *id;
  if (const auto* handle = std::get_if<OdDbHandle>(&item->value()))
    return db ? db->getOdDbObjectId(OdUInt64(*handle)) : OdDbObjectId();
  throw OdError(eInvalidResBuf);
}

void setRoundTripStatusBit(OdUInt32& status, OdUInt32 bit, bool on) {
  status = on ? (status | bit) : (status & ~bit);
}

// The "UCS" group and its "VIEW" continuation. Out of order: the items from the marker on are
// dropped and nothing more is taken.
void takeUcsGroup(OdDbViewportImpl& s, Items& items, OdDbDatabase* db) {
  const std::size_t start = findMarker(items, u"UCS");
  if (start == items.size()) return;
  std::size_t at = start + 1;
  // Steps over the next item if it has the expected code and raises eInvalidResBuf otherwise. The
  // reference it returns stays good because the list is not changed until the whole group has been
  // read.
  auto take = [&](int code) -> const OdResBufPtr& {
    if (at >= items.size() || items[at]->restype() != code) throw OdError(eInvalidResBuf);
    return items[at++];
  };
  // A missing optional item gives a null pointer and leaves the position alone, so the next take
  // sees the same item.
  auto optional = [&](int code) -> OdResBufPtr {
    return (at < items.size() && items[at]->restype() == code) ? items[at++] : OdResBufPtr();
  };
  try {
    // Everything is read into locals first: an item with an unexpected code raises the error
    // before any field has changed.
    const bool iconFlag = take(74)->getInt16() != 0;
    const bool perViewport = take(71)->getInt16() != 0;
    const OdGePoint3d origin = take(10)->getPoint3d();
    const OdGeVector3d xAxis = take(10)->getPoint3d().asVector();
    const OdGeVector3d yAxis = take(10)->getPoint3d().asVector();
    const double elevation = take(146)->getDouble();
    const OdResBufPtr named = optional(340);
    const OdResBufPtr base = optional(341);
    const OdInt16 orthographic = take(79)->getInt16();
    // The "VIEW" marker must follow directly, since its render mode is taken as part of this group
    // and erased with it.
    if (!isMarker(take(102), u"VIEW")) throw OdError(eInvalidResBuf);
    const OdUInt8 renderMode = OdUInt8(take(281)->getInt16());
    s.m_ucsIconAtOrigin = iconFlag;
    s.m_ucsPerViewport = perViewport;
    s.m_ucsOrigin = origin;
    s.m_ucsXAxis = xAxis;
    s.m_ucsYAxis = yAxis;
    s.m_elevation = elevation;
    if (named) s.m_namedUcsId = idOf(named, db);
    if (base) s.m_baseUcsId = idOf(base, db);
    s.m_orthographicUcsType = orthographic;
    // The unsigned byte makes one comparison enough for both ends of the range: a stored -1 has
    // become 255 and ends up as 0, like any other mode above 6.
    s.m_renderMode = renderMode > 6 ? 0 : renderMode;
    // Removes the marker up to, not including, the first item not taken: 10 items without the two
    // optional ids, 12 with both.
    items.erase(items.begin() + std::ptrdiff_t(start), items.begin() + std::ptrdiff_t(at));
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
    // The end of a broken group cannot be told, so all groups behind it go as well. With the
    // marker at index 0 the list becomes empty, which the caller checks for.
    items.resize(start);
  }
}

// "NONRECTVIEWCLIP": the clip entity; a marker without its 330 item is an error of the file.
void takeClipGroup(OdDbViewport* viewport, Items& items, OdDbDatabase* db) {
  const std::size_t at = findMarker(items, u"NONRECTVIEWCLIP");
  if (at == items.size()) return;
  if (at + 1 >= items.size() || items[at + 1]->restype() != 330) throw OdError(eInvalidResBuf);
  const OdDbObjectId clip = idOf(items[at + 1], db);
  // A null id is handed on too, but only a real clip entity sets the non-rectangular bit below.
  viewport->setClipEntity(clip);
  if (!clip.isNull())
    OdDbViewportImpl::of(viewport)->m_status |= OdDbViewportImpl::kNonRectangularClip;
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at + 2));
}

// "NEWVIEWCONTROL": switched off, locked, and the current-format bit, up to the next marker.
void takeViewControlGroup(OdDbViewport* viewport, Items& items) {
  const std::size_t at = findMarker(items, u"NEWVIEWCONTROL");
  if (at == items.size()) return;
  std::size_t end = at + 1;
  // Items of other codes are passed over but still erased with the group, and each 280 item in it
  // is applied in turn.
  for (; end < items.size() && items[end]->restype() != 102; ++end) {
    if (items[end]->restype() != 280) continue;
    const OdInt16 value = items[end]->getInt16();
    // The bits work in one direction only: 0x1 and 0x2 switch off and lock but never undo it, and
    // a missing 0x4 clears the current-format bit. A value of 3 does all three; a value of 4
    // changes nothing.
    if (value & 0x1) viewport->setOff();
    OdUInt32& status = OdDbViewportImpl::of(viewport)->m_status;
    if (value & 0x2) status |= OdDbViewportImpl::kLocked;
    if (!(value & 0x4)) status &= ~OdDbViewportImpl::kCurrentFormat;
  }
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(end));
}

// One named group: the marker and, when it has the expected code, its value item.
void takeNamedGroup(Items& items, const char16_t* name, int code,
                    const std::function<void(const OdResBufPtr&)>& store) {
  const std::size_t at = findMarker(items, name);
  if (at == items.size()) return;
  std::size_t end = at + 1;
  if (end < items.size() && (code < 0 || items[end]->restype() == code)) {
    // With no code to vouch for the item, its type is checked here, before the store function
    // reads it as an integer.
    if (code < 0 && !std::holds_alternative<OdInt64>(items[end]->value()))
      throw OdError(eInvalidResBuf);
    // Must run before the erase below, as the store function works on the item inside the list.
    store(items[end]);
    ++end;
  }
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(end));
}

void takeNamedGroups(OdDbViewportImpl& s, Items& items, OdDbDatabase* db) {
  // Makes a store function for an id field. It keeps a reference to the field, which is a member
  // of the record and so outlives the calls below.
  auto id = [db](OdDbObjectId& field) {
    return [db, &field](const OdResBufPtr& item) { field = idOf(item, db); };
  };
  // A "SHADEPLOT" value is taken whatever its code.
  takeNamedGroup(items, u"SHADEPLOT", -1, [&s](const OdResBufPtr& item) {
    s.m_shadePlotMode = item->getInt16();
    // Keeps the hidden-plot bit in step with the mode, as setShadePlot does; mode 2 sets it and
    // any other mode clears it.
    setRoundTripStatusBit(s.m_status, OdDbViewportImpl::kHiddenPlot, s.m_shadePlotMode == 2);
  });
  takeNamedGroup(items, u"BACKGROUND", 330, id(s.m_backgroundId));
  takeNamedGroup(items, u"VISUALSTYLE", 340, id(s.m_visualStyleId));
  takeNamedGroup(items, u"GRIDDISPLAY", 70, [&s](const OdResBufPtr& item) {
    // Each bit of the value sets or clears its own status bit, so nothing of the earlier grid
    // display remains: 5 turns on the first and third and turns off the other two.
    const OdInt16 value = item->getInt16();
    setRoundTripStatusBit(s.m_status, OdDbViewportImpl::kGridBeyondLimits, value & 0x1);
    setRoundTripStatusBit(s.m_status, OdDbViewportImpl::kAdaptiveGrid, value & 0x2);
    setRoundTripStatusBit(s.m_status, OdDbViewportImpl::kGridSubdivision, value & 0x4);
    setRoundTripStatusBit(s.m_status, OdDbViewportImpl::kGridFollowsDynamicUcs, value & 0x8);
  });
  takeNamedGroup(items, u"GRIDMAJOR", 70,
                 [&s](const OdResBufPtr& item) { s.m_gridMajor = OdUInt16(item->getInt16()); });
  takeNamedGroup(items, u"DEFAULTLIGHTING", 280,
                 [&s](const OdResBufPtr& item) { s.m_defaultLightingOn = item->getInt16() != 0; });
  takeNamedGroup(items, u"DEFAULTLIGHTINGTYPE", 70, [&s](const OdResBufPtr& item) {
    s.m_defaultLightingType = OdUInt8(item->getInt16());
  });
  takeNamedGroup(items, u"BRIGHTNESS", 141,
                 [&s](const OdResBufPtr& item) { s.m_brightness = item->getDouble(); });
  takeNamedGroup(items, u"CONTRAST", 142,
                 [&s](const OdResBufPtr& item) { s.m_contrast = item->getDouble(); });
  takeNamedGroup(items, u"SUNID", 360, id(s.m_sunId));
  takeNamedGroup(items, u"SHADEPLOTID", 330, id(s.m_shadePlotId));
}

}  // namespace

void odDbViewportRestoreRoundTrip(OdDbViewport* viewport) {
  OdResBufPtr chain = OdDbRoundTrip::readItems(viewport);
  if (chain.isNull()) return;
  viewport->assertWriteEnabled();
  OdDbViewportImpl& s = *OdDbViewportImpl::of(viewport);
  OdDbDatabase* db = viewport->hostDatabase();
  Items items = OdDbRoundTrip::toList(chain.get());
  // The groups are looked up by marker, but the "UCS" group goes first because a broken one cuts
  // the list, and the later steps then see only what stood before it. An error raised by a later
  // group leaves before the xrecord is rewritten, while fields already set keep their new values.
  takeUcsGroup(s, items, db);
  if (!items.empty()) takeClipGroup(viewport, items, db);
  if (!items.empty()) takeViewControlGroup(viewport, items);
  if (!items.empty()) takeNamedGroups(s, items, db);
  // The sun named by the data is made a child of this viewport. One that cannot be opened for
  // writing is left as it is, and the id stays in the field.
  if (!s.m_sunId.isNull()) {
    OdDbObjectPtr sun;
    if (s.m_sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk)
      sun->assignOwner(viewport->selfId());
  }
  // A null chain stands for a list with nothing left, so the xrecord is not kept for the sake of
  // no items.
  OdResBufPtr rest = items.empty() ? OdResBufPtr() : OdDbRoundTrip::fromList(items);
  OdDbRoundTrip::storeOrErase(viewport, rest.get());
  // Layers that went away while the file was elsewhere leave the frozen list.
  OdDbObjectIdArray& frozen = s.m_frozenLayers;
  // Runs from the back so that an erase moves only entries already visited. Ids that do not open,
  // or that open as something other than a layer, are dropped.
  for (std::size_t i = frozen.size(); i-- > 0;) {
    OdDbObjectPtr layer;
    if (frozen[i].tryOpenReferenced(layer) != eOk ||
        !dynamic_cast<OdDbLayerTableRecord*>(layer.get()))
      frozen.erase(frozen.begin() + std::ptrdiff_t(i));
  }
}

// Calls the step for the viewports in blocks that belong to a layout; with `among` given, only for
// those in that set. Without a database or a readable block table it does nothing.
void odDbForEachLayoutViewport(OdDbDatabase* database, const OdDbStubSet* among,
                               const std::function<void(OdDbViewport*)>& step) {
  OdDbObjectPtr tableObject;
  if (!database || database->idOfBlockTable().tryOpenReferenced(tableObject) != eOk) return;
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  if (!table) return;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    if (!block || block->getLayoutId().isNull()) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator();
         among ? entities->seekAmong(*among, OdDbViewport::desc()) : !entities->done();
         entities->step()) {
      // Asks for the kind before opening, which spares opening entities that cannot be viewports;
      // the cast below makes the final decision.
      if (!among && !entities->mayBeKindOf(OdDbViewport::desc())) continue;
      // The step gets a viewport open for reading, and one that changes it has to upgrade it
      // first, as the restore below does.
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      if (auto* viewport = dynamic_cast<OdDbViewport*>(entity.get())) step(viewport);
    }
  }
}

void odDbViewportsRestoreAfterLoad(OdDbDatabase* database, int format, int version,
                                   const OdDbStubSet* among) {
  odDbForEachLayoutViewport(database, among, [&](OdDbViewport* viewport) {
    // Damaged round-trip data of one viewport is reported; the others are still read.
    try {
      viewport->upgradeToWrite();
      odDbViewportCompleteLoad(viewport, format, version);
    } catch (const OdError& error) {
      // Only OdError is held back here. Without host services the message is lost, but the walk
      // still goes on to the next viewport.
      if (OdDbHostAppServices* host = database->appServices())
        host->warning(OdString(u"Viewport data of an older version skipped: ") +
                      error.description());
    }
  });
}
