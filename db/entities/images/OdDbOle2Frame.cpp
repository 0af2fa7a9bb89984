// The OLE frame: its data block and the handler behind it.
#include "db/entities/images/OdDbOle2Frame.h"
#include <cmath>
#include <cstring>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/images/OdDbOleCounter.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbOle2Frame, OdDbOleFrame, OdDbOle2FrameImpl, u"AcDbOle2Frame")

namespace {

// A corner coordinate that is zero, subnormal, infinite or not a number reads as 0.
double oleCornerCoordinate(double value) {
  const int kind = std::fpclassify(value);
  // FP_NORMAL covers ordinary values of either sign, so -2.5 passes unchanged while a negative
  // zero becomes plain 0.
  return kind == FP_NORMAL ? value : 0.0;
}

OdGePoint3d readOleCorner(OdOleBytesReader& reader) {
  // Read into named values because C++ does not fix the order in which arguments are evaluated;
  // three reads inside the constructor call could swap the coordinates.
  const double x = oleCornerCoordinate(reader.rdDouble());
  const double y = oleCornerCoordinate(reader.rdDouble());
  const double z = oleCornerCoordinate(reader.rdDouble());
  return OdGePoint3d(x, y, z);
}

}  // namespace

void OdDbOle2FrameImpl::readOleData(std::span<const OdUInt8> block) {
  OdOleBytesReader reader(block);
  m_headerByte1 = reader.rdUInt8();
  m_headerByte2 = reader.rdUInt8();
  for (OdGePoint3d& corner : m_corners) corner = readOleCorner(reader);
  m_valueA = reader.rdUInt16();
  m_valueB = reader.rdUInt16();
  // The value is ignored, but its four bytes must be consumed so that the handler starts at its
  // own data.
  reader.rdUInt32();  // whether the owner is model space: the owner itself says
  // A handler that already exists is kept and reads the new item into itself.
  if (m_handler.isNull()) m_handler = odNewOleItemHandler();
  m_handler->readItem(reader);
}

// Writes the layout readOleData expects: two bytes, the corners, two 16-bit values, a 32-bit model
// space flag, then the item. Without a handler the block ends after the flag.
std::vector<OdUInt8> OdDbOle2FrameImpl::oleData(bool inModelSpace) const {
  std::vector<OdUInt8> out{m_headerByte1, m_headerByte2};
  for (const OdGePoint3d& corner : m_corners) {
    odOleWriteDouble(out, corner.x);
    odOleWriteDouble(out, corner.y);
    odOleWriteDouble(out, corner.z);
  }
  odOleWriteUInt16(out, m_valueA);
  odOleWriteUInt16(out, m_valueB);
  odOleWriteUInt32(out, inModelSpace ? 1 : 0);
  if (!m_handler.isNull()) m_handler->writeItem(out);
  return out;
}

std::array<OdGePoint3d, 4> OdDbOle2Frame::positionValue() const {
  assertReadEnabled();
  const auto& c = frameImpl()->m_corners;
  // Callers get the last two corners in swapped order. The setter makes the same swap, so setting
  // what was read changes nothing.
  return {c[0], c[1], c[3], c[2]};
}

void OdDbOle2Frame::setPositionValue(const std::array<OdGePoint3d, 4>& corners) {
  assertWriteEnabled();
  frameImpl()->m_corners = {corners[0], corners[1], corners[3], corners[2]};
}

OdString OdDbOle2Frame::userTypeValue() const {
  assertReadEnabled();
  const OdDbOle2FrameImpl* impl = frameImpl();
  if (!impl->m_handler.isNull()) {
    // The handler's own name comes first; the stored one serves when there is no handler or its
    // name is empty.
    const OdString type = impl->m_handler->userTypeName();
    if (!type.isEmpty()) return type;
  }
  return impl->m_userType;
}

OdUInt8 OdDbOle2Frame::outputQuality() const {
  assertReadEnabled();
  return frameImpl()->m_outputQuality;
}

void OdDbOle2Frame::closeHook() {
  OdDbOleFrame::closeHook();
  OdDbDatabase* db = hostDatabase();
  // Only a frame newly added outside loading draws a number from the database's counter, so frames
  // being loaded do not use it up.
  if (db && isNewObject() && !db->isBeingLoaded())
    itemHandler()->setItemNumber(OdUInt32(odNextOleCounter(db)));
}

OdOleItemHandler* OdDbOle2Frame::itemHandler() const {
  // The handler is created on first use, even through a const frame, so callers need not test
  // whether one was read.
  OdDbOle2FrameImpl* impl = frameImpl();
  if (impl->m_handler.isNull()) impl->m_handler = odNewOleItemHandler();
  return impl->m_handler.get();
}
