// Viewport data that older files keep outside the viewport's own fields: the "MVIEW" group of
// the "ACAD" extended data (view, snap, grid, frozen layers). Whoever asks a viewport for its
// "ACAD" extended data gets the group made from the current fields; whoever gives it extended
// data holding the group sets the fields from it; after a read the group a file carried comes
// into the fields and leaves the data.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

const OdString kOlderDataApp(u"ACAD");
const OdString kMview(u"MVIEW");

// Walks the items after the "MVIEW" marker; an item of another code than the group's layout
// gives raises eInvalidResBuf.
class MviewItems {
 public:
  explicit MviewItems(OdResBuf* marker) : m_item(marker) {}
  OdResBuf* take(int code) {
    OdResBuf* item = m_item ? m_item->next() : nullptr;
    if (!item || item->restype() != code) throw OdError(eInvalidResBuf);
    m_item = item;
    return item;
  }
  double real() { return take(1040)->getDouble(); }
  OdInt16 word() { return take(1070)->getInt16(); }
  bool flag() { return word() != 0; }
  OdGePoint3d point() { return take(1010)->getPoint3d(); }
  // The items up to the next 1002, then that 1002 itself, which must close a list.
  OdResBuf* closing() {
    OdResBuf* item = m_item ? m_item->next() : nullptr;
    while (item && item->restype() != 1002) item = item->next();
    if (!item || item->getString() != OdString(u"}")) throw OdError(eInvalidResBuf);
    m_item = item;
    return item;
  }
  OdResBuf* current() const { return m_item; }

 private:
  OdResBuf* m_item;
};

void setOlderStatusBit(OdUInt32& status, OdUInt32 bit, bool on) {
  status = on ? (status | bit) : (status & ~bit);
}

OdDbObjectId layerNamed(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  OdDbObjectPtr object = db->idOfLayerTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbSymbolTable*>(object.get());
  return table ? table->getAt(name) : OdDbObjectId();
}

OdDbObjectId layerByHandle(OdDbDatabase* db, const OdString& text) {
  if (!db) return OdDbObjectId();
  const OdDbObjectId id = db->getOdDbObjectId(OdUInt64(OdDbHandle(text)));
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object) != eOk) return OdDbObjectId();
  return dynamic_cast<OdDbLayerTableRecord*>(object.get()) ? id : OdDbObjectId();
}

// The marker item of the first "MVIEW" group in the chain and the item before it (null when
// the marker is first).
OdResBuf* findMarker(OdResBuf* chain, OdResBuf*& before) {
  before = nullptr;
  for (OdResBuf* item = chain; item; before = item, item = item->next())
    if (item->restype() == 1000 && item->getString() == kMview) return item;
  return nullptr;
}

enum class MviewRule {
  // Extended data given to the viewport: values as they come, the frozen list replaced.
  kSet,
  // A file's data after a read: a zero view height and tiny snap steps are passed over, the
  // frozen layers join the list.
  kLoad,
};

// Applies the group after `marker` to the record and answers the last item of the group.
// Raises eInvalidResBuf at the first item out of place, keeping what it applied so far.
OdResBuf* applyMview(OdDbViewportImpl& s, OdResBuf* marker, OdDbDatabase* db, MviewRule rule,
                     bool handles) {
  MviewItems items(marker);
  items.take(1002);
  items.take(1070);
  s.m_viewTarget = items.point();
  s.m_viewDirection = items.point().asVector();
  s.m_twistAngle = items.real();
  const double height = items.real();
  // A view height of 0 from a file would leave the view without a scale.
  if (rule == MviewRule::kSet || height > 1e-10) s.m_viewHeight = height;
  s.m_viewCenter.x = items.real();
  s.m_viewCenter.y = items.real();
  s.m_lensLength = items.real();
  s.m_frontClip = items.real();
  s.m_backClip = items.real();
  const OdInt16 viewMode = items.word();
  for (OdUInt32 bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u})
    setOlderStatusBit(s.m_status, bit, (viewMode & bit) != 0);
  s.m_circleSides = OdUInt16(items.word());
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kFastZoom, items.flag());
  const OdInt16 ucsIcon = items.word();
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kUcsIconVisible, (ucsIcon & 0x1) != 0);
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kUcsIconAtOrigin, (ucsIcon & 0x2) != 0);
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kSnapOn, items.flag());
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kGridOn, items.flag());
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kIsometricSnap, items.flag());
  s.m_snapIsoPair = OdUInt16(items.word());
  s.m_snapAngle = items.real();
  s.m_snapBase.x = items.real();
  s.m_snapBase.y = items.real();
  const double snapX = items.real(), snapY = items.real();
  const bool snapUsable = std::fabs(snapX) > 1e-10 && std::fabs(snapY) > 1e-10;
  // After a read the spacing also passes the setter's rule (no component below 1e-13).
  if (snapUsable && (rule == MviewRule::kSet || (snapX >= 1e-13 && snapY >= 1e-13)))
    s.m_snapSpacing = OdGeVector2d(snapX, snapY);
  s.m_gridSpacing.x = items.real();
  s.m_gridSpacing.y = items.real();
  setOlderStatusBit(s.m_status, OdDbViewportImpl::kHiddenPlot, items.flag());
  items.take(1002);
  OdDbObjectIdArray layers;
  for (OdResBuf* item = items.current()->next(); item && item->restype() == 1003;
       item = item->next()) {
    const OdDbObjectId layer = handles && rule == MviewRule::kSet
                                   ? layerByHandle(db, item->getString())
                                   : layerNamed(db, item->getString());
    if (!layer.isNull()) layers.push_back(layer);
  }
  if (rule == MviewRule::kSet) s.m_frozenLayers.clear();
  s.freezeLayers(layers);
  items.closing();
  return items.closing();
}

// Takes the "MVIEW" group out of the chain, applying it; a group that breaks off is cut with
// everything after it. Answers the chain that remains (null when nothing does).
OdResBufPtr takeMview(OdDbViewportImpl& s, OdResBufPtr chain, OdDbDatabase* db, MviewRule rule,
                      bool handles) {
  OdResBuf* before = nullptr;
  OdResBuf* marker = findMarker(chain.get(), before);
  if (!marker) return chain;
  OdResBufPtr rest;
  try {
    OdResBuf* end = applyMview(s, marker, db, rule, handles);
    rest = OdResBufPtr(end->next());
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
  }
  if (!before) return rest;
  before->setNext(rest.get());
  return chain;
}

OdString hexHandleText(const OdDbObjectId& id) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIX64, id.handle());
  return OdString(text);
}

}  // namespace

OdResBufPtr OdDbViewportImpl::buildMviewXData(bool handles) const {
  OdResBufPtr head = OdResBuf::newRb(1001, kOlderDataApp);
  OdResBuf* tail = head.get();
  auto add = [&tail](const OdResBufPtr& item) { tail = tail->setNext(item.get()); };
  add(OdResBuf::newRb(1000, kMview));
  add(OdResBuf::newRb(1002, OdString(u"{")));
  add(OdResBuf::newRb(1070, OdInt64(16)));
  add(OdResBuf::newRb(1010, m_viewTarget));
  add(OdResBuf::newRb(1010, OdGePoint3d::kOrigin + m_viewDirection));
  for (double value : {m_twistAngle, m_viewHeight, m_viewCenter.x, m_viewCenter.y, m_lensLength,
                       m_frontClip, m_backClip})
    add(OdResBuf::newRb(1040, value));
  auto bit = [this](OdUInt32 flag) { return OdInt64((m_status & flag) ? 1 : 0); };
  add(OdResBuf::newRb(1070, OdInt64(m_status & 0x1F)));
  add(OdResBuf::newRb(1070, OdInt64(m_circleSides)));
  add(OdResBuf::newRb(1070, bit(kFastZoom)));
  add(OdResBuf::newRb(1070, bit(kUcsIconVisible) | (bit(kUcsIconAtOrigin) << 1)));
  add(OdResBuf::newRb(1070, bit(kSnapOn)));
  add(OdResBuf::newRb(1070, bit(kGridOn)));
  add(OdResBuf::newRb(1070, bit(kIsometricSnap)));
  add(OdResBuf::newRb(1070, OdInt64(m_snapIsoPair)));
  for (double value : {m_snapAngle, m_snapBase.x, m_snapBase.y, m_snapSpacing.x, m_snapSpacing.y,
                       m_gridSpacing.x, m_gridSpacing.y})
    add(OdResBuf::newRb(1040, value));
  add(OdResBuf::newRb(1070, bit(kHiddenPlot)));
  add(OdResBuf::newRb(1002, OdString(u"{")));
  for (const OdDbObjectId& id : m_frozenLayers) {
    OdDbObjectPtr object;
    if (id.isNull() || id.tryOpenReferenced(object) != eOk) continue;
    const auto* layer = dynamic_cast<const OdDbLayerTableRecord*>(object.get());
    if (!layer) continue;
    add(OdResBuf::newRb(1003, handles ? hexHandleText(id) : layer->getName()));
  }
  add(OdResBuf::newRb(1002, OdString(u"}")));
  add(OdResBuf::newRb(1002, OdString(u"}")));
  return head;
}

OdResBufPtr OdDbViewportImpl::buildXdataChain(const OdString& appName) const {
  OdResBufPtr stored = OdDbEntityImpl::buildXdataChain(appName);
  if (!appName.isEmpty() && appName.iCompare(kOlderDataApp) != 0) return stored;
  OdResBufPtr built = buildMviewXData(false);
  if (!stored) return built;
  for (OdResBuf* item = stored.get(); item; item = item->next()) {
    if (item->restype() != 1001 || item->getString() != kOlderDataApp) continue;
    OdResBufPtr after(item->next());
    OdResBuf* groupLast = built->last();
    groupLast->setNext(after.get());
    item->setNext(built->next());
    return stored;
  }
  built->last()->setNext(stored.get());
  return built;
}

void OdDbViewportImpl::setXdataFromChain(const OdResBuf* chain, bool keepRawLayerHandles,
                                         OdUInt32 sizeLimit, bool allow5006) {
  if (!chain) return;
  // The caller's chain stays as it was: the group is taken out of a copy.
  OdResBufPtr head, tail;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    OdResBufPtr copy = item->copyItem();
    if (tail)
      tail->setNext(copy.get());
    else
      head = copy;
    tail = copy;
  }
  OdDbDatabase* db = database();
  head = takeMview(*this, head, db, MviewRule::kSet, keepRawLayerHandles);
  OdDbEntityImpl::setXdataFromChain(head.get(), keepRawLayerHandles, sizeLimit, allow5006);
}

void OdDbViewportImpl::composeForLoad(OdDbObject* object, int format, int version,
                                      OdDbAuditInfo* audit) {
  takeMviewXdata(object);
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
}

void OdDbViewportImpl::takeMviewXdata(OdDbObject* viewport) {
  // The data as stored, not the group the viewport makes of its fields.
  OdResBufPtr chain = OdDbEntityImpl::buildXdataChain(kOlderDataApp);
  OdResBuf* before = nullptr;
  if (!findMarker(chain.get(), before) || !before) return;
  OdResBufPtr rest = takeMview(*this, chain, viewport->hostDatabase(), MviewRule::kLoad, false);
  viewport->setXData(rest.get());
}
