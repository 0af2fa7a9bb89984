/*
 * Stores one named colour per object and carries it through DWG and DXF. The field readers and
 * writers let OdDbObject go first, then hand the colour to OdCmColor, with m_color in the impl as
 * the one shared state. For a DWG save to a version without names, convertForSaveVersion packs the
 * colour into extended data, and composeForLoad unpacks it after a read. Those two must agree on
 * the order and the types of the four items in the group.
 */
#include "db/objects/styles/OdDbColor.h"

#include <vector>

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/traits/OdAciPalette.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbColor, OdDbObject, OdDbColorImpl, u"AcDbColor")

namespace {
constexpr const OdChar* kColorSubclass = u"AcDbColor";
constexpr const OdChar* kColorApp = u"ACAD";
constexpr const OdChar* kColorMarker = u"DBColXD";
// The last DWG and DXF version without named colours (AC1015).
constexpr int kLastVersionWithoutNames = 23;

// The cast is unchecked; it holds because the class macro above pairs OdDbColor with
// OdDbColorImpl.
OdDbColorImpl* colorImpl(const OdDbObject* object) {
  return static_cast<OdDbColorImpl*>(OdDbObjectImpl::getImpl(object));
}

bool isMarker(const OdResBuf* item) {
  if (item->restype() != 1000) return false;
  const auto* text = std::get_if<OdString>(&item->value());
  // Case is ignored. A 1000 item that holds something other than a string gives a null pointer and
  // so no match.
  return text && text->iCompare(kColorMarker) == 0;
}
}  // namespace

// ---- properties ---------------------------------------------------------------------------------

const OdCmColor& OdDbColor::colorReference() const {
  assertReadEnabled();
  // A reference to the member itself: it shows later setColor calls and must not outlive the
  // object.
  return colorImpl(this)->m_color;
}

void OdDbColor::setColor(const OdCmColor& color) {
  assertWriteEnabled();
  colorImpl(this)->m_color.assignFrom(color);
}

OdCmEntityColor OdDbColor::entityColor() const {
  assertReadEnabled();
  const OdCmColor& color = colorImpl(this)->m_color;
  return OdCmEntityColor(color.red(), color.green(), color.blue());
}

// ---- file fields --------------------------------------------------------------------------------

OdResult OdDbColor::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  colorImpl(this)->m_color.readDwgColor(filer);
  return eOk;
}

void OdDbColor::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  colorImpl(this)->m_color.writeDwgColor(filer);
}

OdResult OdDbColor::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the colour stays as it was and the read still succeeds.
  if (!filer->atSubclassData(kColorSubclass)) return eOk;
  OdCmColor& color = colorImpl(this)->m_color;
  color = OdCmColor();  // by layer, no names
  // The marker may end the object, since writeDxfFields adds no colour for versions up to 23; the
  // colour then stays by layer.
  if (!filer->atEndOfObject()) color.readDxfColor(filer, 0);
  return eOk;
}

void OdDbColor::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kColorSubclass);
  if (filer->dwgVersion() > kLastVersionWithoutNames) colorImpl(this)->m_color.writeDxfColor(filer, 0);
}

// ---- older versions -----------------------------------------------------------------------------

void OdDbColorImpl::convertForSaveVersion(OdDbObject* object, int format, int version) {
  if (format != 0 || version > kLastVersionWithoutNames) return;
  OdResBufPtr xdata = object->xdataForApplication(kColorApp);
  std::vector<OdResBufPtr> items =
      xdata.isNull() ? std::vector<OdResBufPtr>{OdResBuf::newRb(1001, OdString(kColorApp))}
                     : OdDbRoundTrip::toList(xdata.get());

  OdUInt8 red = 0, green = 0, blue = 0;
  // Other kinds, such as by layer, keep 0, 0, 0, so their 1070 item is the index nearest to black.
  // composeForLoad checks that item's type but takes the colour from the 1071 word.
  if (m_color.isByColor() || m_color.isByACI()) red = m_color.red(), green = m_color.green(), blue = m_color.blue();
  // The word is stored as a signed 32-bit number: 0xC2FF0000 goes out as -1023475712, and the cast
  // to OdUInt32 in composeForLoad gives the same bits back.
  const std::vector<OdResBufPtr> group = {
      OdResBuf::newRb(1000, OdString(kColorMarker)),
      OdResBuf::newRb(1070, OdInt64(odNearestAciForRgb(red, green, blue))),
      OdResBuf::newRb(1071, OdInt64(OdInt32(m_color.color()))),
      OdResBuf::newRb(1000, m_color.namesKey()),
  };
  // Position 1 keeps the 1001 application name first; items already behind it follow the new
  // group.
  items.insert(items.begin() + 1, group.begin(), group.end());
  if (OdDbDatabase* db = object->hostDatabase()) db->addRegisteredApplication(kColorApp);
  object->setXData(OdDbRoundTrip::fromList(items).get());
}

void OdDbColorImpl::composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) {
  OdDbObjectImpl::composeForLoad(object, format, version, audit);
  OdResBufPtr xdata = object->xdataForApplication(kColorApp);
  if (xdata.isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(xdata.get());
  std::size_t at = 0;
  while (at < items.size() && !isMarker(items[at].get())) ++at;
  if (at == items.size()) return;
  // Everything is checked before the colour or the extended data change.
  if (at + 3 >= items.size() || items[at + 1]->restype() != 1070 || items[at + 2]->restype() != 1071 ||
      items[at + 3]->restype() != 1000)
    throw OdError_InvalidResBuf();
  const OdUInt32 word = OdUInt32(items[at + 2]->getInt32());
  const OdString names = items[at + 3]->getString();

  m_color.setColor(word);
  // A key that cannot be taken apart costs only the names; the colour word set above stays.
  if (!m_color.setNamesFromKey(names)) m_color.setNames(OdString(), OdString());
  // For 1001, marker, 1070, 1071, 1000 the marker is at 1, so items 1 to 4 go and the 1001 stays.
  // A group left behind would be applied again at the next load, over a colour set since.
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at + 4));
  object->setXData(OdDbRoundTrip::fromList(items).get());
}
