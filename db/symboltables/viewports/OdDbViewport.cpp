/*
 * Gives access to a viewport's sheet size, view height and status, and derives its number and
 * extents on demand. Setters check the value before asking for write access, so a refused size
 * leaves the viewport untouched. The number comes from the layout's current list, and isDisplayed
 * builds on it.
 */
#include "db/symboltables/viewports/OdDbViewport.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewport, OdDbEntity, OdDbViewportImpl, u"AcDbViewport")

double OdDbViewport::width() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_width;
}

namespace {
// Sizes below this are refused: a viewport that small shows nothing and divides by nothing.
constexpr double kSmallestSize = 1e-50;
// The negated comparison also catches NaN, for which every ordering test is false; 0 and negative
// sizes throw as well.
void requireSize(double value) {
  if (!(value >= kSmallestSize)) throw OdError(eInvalidInput);
}
}  // namespace

void OdDbViewport::setWidth(double width) {
  requireSize(width);
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->m_width = width;
}

double OdDbViewport::height() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_height;
}

void OdDbViewport::setHeight(double height) {
  requireSize(height);
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->m_height = height;
}

// Searches the layout's list on each call instead of answering the stored m_number, so the result
// follows changes to that list.
OdInt16 OdDbViewport::number() const {
  assertReadEnabled();
  const OdDbObjectId self = selfId();
  const OdDbObjectId layoutId =
      self.isNull() ? OdDbObjectId() : odDbLayoutIdOfBlock(owningObjectId());
  OdDbObjectPtr object;
  if (layoutId.isNull() || layoutId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return -1;
  const auto* layout = dynamic_cast<const OdDbLayout*>(object.get());
  if (!layout) return -1;
  const OdDbObjectIdArray ids = layout->collectViewportIds();
  // Positions count from 1, so index 2 answers 3. The cap at 32767 keeps a longer list from
  // wrapping to a negative number.
  for (unsigned i = 0; i < ids.size(); ++i)
    if (ids[i] == self) return OdInt16(std::min<unsigned>(i + 1, 0x7FFF));
  return -1;
}

OdUInt32 OdDbViewport::statusFlags() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_status;
}

bool OdDbViewport::isOn() const {
  assertReadEnabled();
  return (OdDbViewportImpl::of(this)->m_status & OdDbViewportImpl::kOff) == 0;
}

bool OdDbViewport::isDisplayed() const {
  assertReadEnabled();
  return (OdDbViewportImpl::of(this)->m_status & OdDbViewportImpl::kOff) == 0 && number() > 0;
}

// The field starts at -1, a value setViewHeight itself would refuse.
double OdDbViewport::viewHeight() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_viewHeight;
}

void OdDbViewport::setViewHeight(double height) {
  requireSize(height);
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->m_viewHeight = height;
}

OdResult OdDbViewport::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  if (isOverallViewport()) return eNullExtents;
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // The box is flat, with no depth in z: centre (10, 5), width 8 and height 4 give (6, 3) to (14,
  // 7).
  const OdGeVector3d half(impl->m_width / 2.0, impl->m_height / 2.0, 0.0);
  extents.comparingSet(impl->m_centerPoint - half, impl->m_centerPoint + half);
  return extents.isValidExtents() ? eOk : eNullExtents;
}
