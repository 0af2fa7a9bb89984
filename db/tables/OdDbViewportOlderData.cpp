// Viewport data that older files keep outside the viewport's own fields: the "MVIEW" group of
// the "ACAD" extended data (view, snap, grid, frozen layers).
#include <cmath>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdResBuf.h"
#include "db/tables/OdDbLayerTable.h"
#include "db/tables/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

// Walks the items after the "MVIEW" marker; an item of another code than the group's layout
// gives raises eInvalidResBuf.
class MviewItems {
 public:
  // The cursor starts on the marker itself, so the first take() answers the item after it.
  explicit MviewItems(OdResBuf* marker) : m_item(marker) {}
  OdResBuf* take(int code) {
    OdResBuf* item = m_item ? m_item->next() : nullptr;
    if (!item || item->restype() != code) throw OdError(eInvalidResBuf);
    // Moves only after the code has matched, so a failed take() leaves the cursor on the last good
    // item.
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
    // Running off the chain and meeting an opening brace both count as a broken group.
    if (!item || item->getString() != OdString(u"}")) throw OdError(eInvalidResBuf);
    m_item = item;
    return item;
  }
  OdResBuf* current() const { return m_item; }

 private:
  OdResBuf* m_item;
};

// Clears the bit when off, so the group's value replaces what the status had.
void setBit(OdUInt32& status, OdUInt32 bit, bool on) {
  status = on ? (status | bit) : (status & ~bit);
}

// Gives the null id when there is no database, the layer table does not open, or getAt finds no
// such name.
OdDbObjectId layerNamed(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  OdDbObjectPtr object = db->idOfLayerTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbSymbolTable*>(object.get());
  return table ? table->getAt(name) : OdDbObjectId();
}

}  // namespace

void OdDbViewportImpl::composeForLoad(OdDbObject* object, int format, int version,
                                      OdDbAuditInfo* audit) {
  // Comes first, so the base step already sees the converted fields and the shortened extended
  // data.
  takeMviewXdata(object);
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
}

void OdDbViewportImpl::takeMviewXdata(OdDbObject* viewport) {
  OdResBufPtr chain = viewport->xdataForApplication(u"ACAD");
  OdResBuf* before = nullptr;
  OdResBuf* marker = chain.get();
  for (; marker; before = marker, marker = marker->next())
    if (marker->restype() == 1000 && marker->getString() == OdString(u"MVIEW")) break;
  // The item before the marker is needed to join the rest of the chain to, so a marker at the very
  // head is left alone, as is data without the group.
  if (!marker || !before) return;

  MviewItems items(marker);
  try {
    // The opening brace and a leading word; only their codes are checked and the values are not
    // kept.
    items.take(1002);
    items.take(1070);
    m_viewTarget = items.point();
    m_viewDirection = items.point().asVector();
    m_twistAngle = items.real();
    // A view height of 0 would leave the view without a scale: the field keeps its value.
    if (const double height = items.real(); height > 1e-10) m_viewHeight = height;
    m_viewCenter.x = items.real();
    m_viewCenter.y = items.real();
    m_lensLength = items.real();
    m_frontClip = items.real();
    m_backClip = items.real();
    const OdInt16 viewMode = items.word();
    // These five bits sit at the same place in both words: a view mode of 0x11 sets 0x1 and 0x10
    // and clears 0x2, 0x4 and 0x8.
    for (OdUInt32 bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u})
      setBit(m_status, bit, (viewMode & bit) != 0);
    m_circleSides = OdUInt16(items.word());
    setBit(m_status, 0x80, items.flag());
    // One word holds two flags: 3 sets both status bits, 1 sets 0x20 and clears 0x40.
    const OdInt16 ucsIcon = items.word();
    setBit(m_status, 0x20, (ucsIcon & 0x1) != 0);
    setBit(m_status, 0x40, (ucsIcon & 0x2) != 0);
    setBit(m_status, 0x100, items.flag());
    setBit(m_status, 0x200, items.flag());
    setBit(m_status, 0x400, items.flag());
    m_snapIsoPair = OdUInt16(items.word());
    m_snapAngle = items.real();
    m_snapBase.x = items.real();
    m_snapBase.y = items.real();
    const double snapX = items.real(), snapY = items.real();
    // Both components must be usable, so 0.5 by 0 leaves the old spacing as a whole. The grid
    // spacing below is taken as it comes.
    if (snapX > 1e-10 && snapY > 1e-10) m_snapSpacing = OdGeVector2d(snapX, snapY);
    m_gridSpacing.x = items.real();
    m_gridSpacing.y = items.real();
    setBit(m_status, kHiddenPlot, items.flag());
    // Opens the inner list, which holds the frozen layers by name.
    items.take(1002);
    OdDbObjectIdArray layers;
    OdDbDatabase* db = viewport->hostDatabase();
    // Looks ahead without moving the cursor; the first closing() call then steps over these names.
    // A name that finds no layer is dropped.
    for (OdResBuf* item = items.current()->next(); item && item->restype() == 1003;
         item = item->next()) {
      const OdDbObjectId layer = layerNamed(db, item->getString());
      if (!layer.isNull()) layers.push_back(layer);
    }
    // Adds to the layers the viewport already has, without doubling any.
    freezeLayers(layers);
    // The first call closes the layer list, the second the group itself, skipping items between
    // them.
    items.closing();
    OdResBuf* end = items.closing();
    // Holds the tail of the chain while the group is cut out, as the link that led to it goes with
    // the group. The marker and the cursor are not to be used after the relinking.
    OdResBufPtr rest(end->next());
    before->setNext(rest.get());
  } catch (const OdError& error) {
    // Only a broken group is handled here; other errors go on to the caller.
    if (error.code() != eInvalidResBuf) throw;
    // The end of a broken group is unknown, so everything from the marker on is cut off, including
    // items that followed the group.
    before->setNext(nullptr);
  }
  // Reached on both paths; with the marker gone, a second run finds nothing to convert.
  viewport->setXData(chain.get());
}
