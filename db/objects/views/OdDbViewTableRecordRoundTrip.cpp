// What a named view keeps for a file version that has no field for it: before a save to R2004 or
// older its camera plotting, live section, background, visual style and sun (and, up to R2000,
// its UCS and render mode) go into the "ACAD_XREC_ROUNDTRIP" xrecord as entries that each begin
// with a 102 name; after a read they come back from there and the xrecord goes.
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// R2007 and later keep every field of the view; the UCS and render mode fields are missing only
// from R2000 down.
constexpr int kLastVersionWithoutViewLinks = 25;
constexpr int kLastVersionWithoutViewUcs = 21;

class ViewRoundTripChain {
 public:
  ViewRoundTripChain& add(const OdResBufPtr& item) {
    OdDbRoundTrip::append(m_head, item);
    return *this;
  }
  ViewRoundTripChain& entry(const OdChar* name) {
    return add(OdResBuf::newRb(102, OdString(name)));
  }
  const OdResBuf* head() const { return m_head.get(); }

 private:
  OdResBufPtr m_head;
};

bool sunOpens(const OdDbObjectId& sunId, OdDbObjectPtr& sun) {
  return !sunId.isNull() && sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk && sun;
}

// The "UCS" entry's items in their one order; a break in it ends the entry with what was read.
// Answers the index of the first item not taken.
std::size_t takeUcsEntry(const std::vector<OdResBufPtr>& items, std::size_t at,
                         OdDbViewTableRecordImpl& view, std::vector<bool>& taken) {
  auto is = [&](int code) { return at < items.size() && items[at]->restype() == code; };
  auto take = [&]() { taken[at++] = true; };
  if (!is(72)) return at;
  view.m_ucsSaved = items[at]->getInt16() != 0;
  take();
  OdGePoint3d* points[] = {&view.m_ucsOrigin, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    if (!is(10)) return at;
    const OdGePoint3d point = items[at]->getPoint3d();
    if (points[i])
      *points[i] = point;
    else
      (i == 1 ? view.m_ucsXAxis : view.m_ucsYAxis) = point.asVector();
    take();
  }
  if (!is(146)) return at;
  view.m_elevation = items[at]->getDouble();
  take();
  if (is(340)) {
    view.m_baseUcsId = items[at]->getObjectId();
    take();
  }
  if (!is(79)) return at;
  view.m_orthographicUcsType = items[at]->getInt16();
  take();
  return at;
}

}  // namespace

void OdDbViewTableRecordImpl::convertForSave(OdDbObject* record, int /*format*/, int version) {
  if (version > kLastVersionWithoutViewLinks || !OdDbRoundTrip::enabled(record)) return;
  if (!record->isInDatabase()) return;
  ViewRoundTripChain chain;
  chain.entry(u"CAMERAPLOTTABLE").add(OdResBuf::newRb(70, OdInt64(m_cameraPlottable ? 1 : 0)));
  if (!m_liveSectionId.isNull())
    chain.entry(u"LIVESECTIONID").add(OdResBuf::newRb(330, m_liveSectionId));
  if (!m_backgroundId.isNull())
    chain.entry(u"BACKGROUND").add(OdResBuf::newRb(330, m_backgroundId));
  if (!m_visualStyleId.isNull())
    chain.entry(u"VISUALSTYLE").add(OdResBuf::newRb(340, m_visualStyleId));
  OdDbObjectPtr sun;
  const bool sunWritten = sunOpens(m_sunId, sun);
  if (sunWritten) chain.entry(u"SUNID").add(OdResBuf::newRb(360, m_sunId));
  if (version <= kLastVersionWithoutViewUcs) {
    chain.entry(u"UCS")
        .add(OdResBuf::newRb(72, OdInt64(m_ucsSaved ? 1 : 0)))
        .add(OdResBuf::newRb(10, m_ucsOrigin))
        .add(OdResBuf::newRb(10, OdGePoint3d::kOrigin + m_ucsXAxis))
        .add(OdResBuf::newRb(10, OdGePoint3d::kOrigin + m_ucsYAxis))
        .add(OdResBuf::newRb(146, m_elevation));
    if (!m_baseUcsId.isNull()) chain.add(OdResBuf::newRb(340, m_baseUcsId));
    chain.add(OdResBuf::newRb(79, OdInt64(m_orthographicUcsType)));
    chain.entry(u"VIEW").add(OdResBuf::newRb(281, OdInt64(m_renderMode)));
  }
  OdDbRoundTrip::appendItems(record, chain.head());
  // The older file has no sun field: the sun stays in it as the round-trip xrecord's.
  if (sunWritten) sun->assignOwner(OdDbRoundTrip::xrecordId(record));
}

void OdDbViewTableRecordImpl::restoreFromExtDictAfterLoad(OdDbObject* record, int format,
                                                          int version) {
  OdDbAbstractViewTableRecordImpl::restoreFromExtDictAfterLoad(record, format, version);
  // The load's closing step hands the record over closed: the round-trip xrecord is looked for
  // through the dictionary's id, and the record opened for write only when there is one to take
  // back (taking it back edits the record and empties its dictionary).
  OdDbObjectPtr opened;
  if (!OdDbRoundTrip::openToTakeBack(record, objectId(), rare().m_xDictionaryId, opened)) return;
  const std::vector<OdResBufPtr> items =
      OdDbRoundTrip::toList(OdDbRoundTrip::readItems(record).get());
  if (items.empty()) return;
  std::vector<bool> taken(items.size(), false);
  std::size_t at = 0;
  while (at < items.size()) {
    if (items[at]->restype() != 102) {
      ++at;
      continue;
    }
    const OdString name = items[at]->getString();
    const std::size_t start = at++;
    const auto next = [&](int code) { return at < items.size() && items[at]->restype() == code; };
    bool known = true;
    if (name == OdString(u"BACKGROUND") && next(330)) {
      m_backgroundId = items[at]->getObjectId();
    } else if (name == OdString(u"CAMERAPLOTTABLE") && next(70)) {
      m_cameraPlottable = items[at]->getInt16() != 0;
    } else if (name == OdString(u"LIVESECTIONID") && next(330)) {
      m_liveSectionId = items[at]->getObjectId();
    } else if (name == OdString(u"SUNID") && next(360)) {
      m_sunId = items[at]->getObjectId();
      OdDbObjectPtr sun;
      if (sunOpens(m_sunId, sun)) sun->assignOwner(record->selfId());
    } else if (name == OdString(u"VIEW") && next(281)) {
      m_renderMode = OdDbViewSettingsFiling::validRenderMode(OdUInt8(items[at]->getInt16()));
    } else if (name == OdString(u"VISUALSTYLE") && next(340)) {
      m_visualStyleId = items[at]->getObjectId();
    } else if (name == OdString(u"UCS")) {
      taken[start] = true;
      at = takeUcsEntry(items, at, *this, taken);
      // A broken entry: what follows up to the next entry is passed over and stays in the chain.
      while (at < items.size() && items[at]->restype() != 102) ++at;
      continue;
    } else {
      known = false;
    }
    if (known) {
      taken[start] = true;
      taken[at++] = true;
    }
  }
  std::vector<OdResBufPtr> kept;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!taken[i]) kept.push_back(items[i]);
  OdDbRoundTrip::storeOrErase(record, OdDbRoundTrip::fromList(kept).get());
}
