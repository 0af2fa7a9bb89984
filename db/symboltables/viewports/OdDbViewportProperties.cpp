// Viewport properties with rules of their own: scales, render and shade plot modes, snap
// spacing, the UCS, frozen layers, and the number and overall-viewport queries.
#include <algorithm>
#include <array>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

// Paper units per model unit of each standard scale index (0 and 1 have none).
constexpr std::array<double, 35> kViewportStandardScales = {
    0.0,      0.0,        1.0,       1.0 / 2,   1.0 / 4,   1.0 / 5,   1.0 / 8,  1.0 / 10, 1.0 / 16,
    1.0 / 20, 1.0 / 30,   1.0 / 40,  1.0 / 50,  1.0 / 100, 2.0,       4.0,      8.0,      10.0,
    100.0,    1.0 / 1536, 1.0 / 768, 1.0 / 384, 1.0 / 192, 1.0 / 128, 1.0 / 96, 1.0 / 64, 1.0 / 48,
    1.0 / 32, 1.0 / 24,   1.0 / 16,  1.0 / 12,  1.0 / 8,   1.0 / 4,   1.0 / 2,  1.0};
// Indices the getter reports; 29 and 31 to 34 repeat earlier ratios and are only set.
constexpr int kLastReportedIndex = 30;

// a / b without overflow: the quotient's size is judged by the exponents first.
double safeQuotient(double a, double b) {
  // A zero numerator wins over a zero divisor, so 0 / 0 answers 0 and a viewport without height
  // has scale 0.
  if (a == 0.0) return 0.0;
  int exponentA = 0, exponentB = 0;
  std::frexp(a, &exponentA);
  std::frexp(b, &exponentB);
  const bool negative = (a < 0.0) != (b < 0.0);
  // The exponents differ by 997 or more once the quotient nears 1e300, so the division is not
  // tried and a signed 1e300 stands in for it. A zero divisor ends here too: -5 / 0 gives -1e300.
  if (b == 0.0 || exponentA - exponentB >= 997) return negative ? -1e300 : 1e300;
  if (exponentB - exponentA >= 997) return 0.0;
  return a / b;
}

}  // namespace

// Adds the ids that the list does not hold yet, keeping the order. The search runs over the
// growing list, so repeats within the argument are dropped as well: {A} given {B, A, B} becomes
// {A, B}. Both the extended data and the public setter add layers through here.
void OdDbViewportImpl::freezeLayers(const OdDbObjectIdArray& layerIds) {
  for (const OdDbObjectId& id : layerIds)
    if (std::find(m_frozenLayers.begin(), m_frozenLayers.end(), id) == m_frozenLayers.end())
      m_frozenLayers.push_back(id);
}

// Paper units per model unit: a viewport 100 high that shows 200 model units has scale 0.5. A view
// height of 0 gives 1e300 rather than a division by zero, as long as the viewport has a height.
double OdDbViewport::customScale() const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  return safeQuotient(impl->m_height, impl->m_viewHeight);
}

void OdDbViewport::setCustomScale(double scale) {
  // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
  // scales. The division below relies on it.
  if (!(scale > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // The scale itself is not stored. The paper height stays and the view height gives way: height
  // 100 at scale 0.5 shows 200 model units.
  impl->m_viewHeight = impl->m_height / scale;
}

int OdDbViewport::standardScaleIndex() const {
  const double scale = customScale();
  // The first match wins and index 29 is passed over, so a scale of 1/16 is reported as 8. The
  // scale is compared with an absolute tolerance, and 1 answers for any scale outside the table.
  for (int index = 2; index <= kLastReportedIndex; ++index)
    if (index != 29 && std::fabs(scale - kViewportStandardScales[std::size_t(index)]) <= 1e-10)
      return index;
  return 1;
}

// Repeated ratios do not read back as the index given: setting 31 stores the scale 1/8, which
// standardScaleIndex reports as 6.
void OdDbViewport::setStandardScale(int index) {
  // Zooming to the drawing's extents measures the model through the graphics side, which
  // this library cannot reach; the layout set-up does it.
  if (index == 0)
    throw OdError(eNotImplementedYet, u"Scale to fit needs the layout's graphics views");
  if (index < 2 || index >= int(kViewportStandardScales.size())) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  impl->m_viewHeight = impl->m_height / kViewportStandardScales[std::size_t(index)];
}

OdUInt8 OdDbViewport::renderMode() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_renderMode;
}

void OdDbViewport::setRenderMode(OdUInt8 mode) {
  assertWriteEnabled();
  // Modes above 6 become 0 without an error, the same rule the round-trip data follows after a
  // read.
  OdDbViewportImpl::of(this)->m_renderMode = mode > 6 ? 0 : mode;
}

OdInt16 OdDbViewport::shadePlot() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_shadePlotMode;
}

void OdDbViewport::setShadePlot(OdInt16 mode) {
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  impl->m_shadePlotMode = mode;
  // Mode 2 and the hidden-plot bit state the same thing twice, so each change of the mode must
  // also set or clear the bit.
  if (mode == 2)
    impl->m_status |= OdDbViewportImpl::kHiddenPlot;
  else
    impl->m_status &= ~OdDbViewportImpl::kHiddenPlot;
}

OdGeVector2d OdDbViewport::snapIncrement() const {
  assertReadEnabled();
  return OdDbViewportImpl::of(this)->m_snapSpacing;
}

void OdDbViewport::setSnapIncrement(const OdGeVector2d& spacing) {
  // A component that is too small, zero or negative leaves the old spacing in place without an
  // error, and this happens before write access is even asked for.
  if (spacing.x < 1e-13 || spacing.y < 1e-13) return;
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->m_snapSpacing = spacing;
}

void OdDbViewport::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                          const OdGeVector3d& yAxis) {
  // Works on copies and makes all checks before the first write, so a refused call leaves the
  // viewport's UCS unchanged. Axes of any usable length are accepted: (2, 0, 0) and (0, 3, 0) are
  // stored as (1, 0, 0) and (0, 1, 0).
  OdGeVector3d x = xAxis, y = yAxis;
  OdGe::ErrorCondition xFlag = OdGe::kOk, yFlag = OdGe::kOk;
  x.normalize(OdGeContext::gTol, xFlag);
  y.normalize(OdGeContext::gTol, yFlag);
  if (xFlag != OdGe::kOk || yFlag != OdGe::kOk) throw OdError(eInvalidInput);
  if (!x.isPerpendicularTo(y)) throw OdError(eInvalidAxis);
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  impl->m_ucsOrigin = origin;
  impl->m_ucsXAxis = x;
  impl->m_ucsYAxis = y;
  // Axes given directly replace whatever UCS was referred to before, so the named and base ids and
  // the orthographic type must not survive them.
  impl->m_namedUcsId = OdDbObjectId();
  impl->m_baseUcsId = OdDbObjectId();
  impl->m_orthographicUcsType = 0;
}

void OdDbViewport::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  origin = impl->m_ucsOrigin;
  xAxis = impl->m_ucsXAxis;
  yAxis = impl->m_ucsYAxis;
}

bool OdDbViewport::isLayerFrozenInViewport(const OdDbObjectId& layerId) const {
  assertReadEnabled();
  const OdDbObjectIdArray& frozen = OdDbViewportImpl::of(this)->m_frozenLayers;
  return std::find(frozen.begin(), frozen.end(), layerId) != frozen.end();
}

void OdDbViewport::freezeLayersInViewport(const OdDbObjectIdArray& layerIds) {
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->freezeLayers(layerIds);
}

void OdDbViewport::thawAllLayersInViewport() {
  assertWriteEnabled();
  OdDbViewportImpl::of(this)->m_frozenLayers.clear();
}

void OdDbViewport::getFrozenLayerList(OdDbObjectIdArray& layerIds) const {
  assertReadEnabled();
  // Appends to the caller's array without clearing it. Null and erased ids stay in the viewport's
  // own list and are only left out of the answer.
  for (const OdDbObjectId& id : OdDbViewportImpl::of(this)->m_frozenLayers)
    if (!id.isNull() && !id.isErased()) layerIds.push_back(id);
}

OdInt16 OdDbViewport::numberIfOn() const {
  const OdInt16 value = number();
  // Number 1 is answered even when the viewport is off; any other number of a switched-off
  // viewport, say 3, turns into -1.
  return (isOn() || value == 1) ? value : OdInt16(-1);
}

OdDbObjectId OdDbViewport::layoutIdOfOwner() const {
  const OdDbObjectId owner = owningObjectId();
  return owner.isNull() ? OdDbObjectId() : odDbLayoutIdOfBlock(owner);
}

bool OdDbViewport::isOverallViewport() const {
  assertReadEnabled();
  const OdDbObjectId layoutId = layoutIdOfOwner();
  OdDbObjectPtr object;
  // A viewport without an owner, or whose layout cannot be opened, counts as not overall instead
  // of raising an error.
  if (layoutId.isNull() || layoutId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return false;
  const auto* layout = dynamic_cast<const OdDbLayout*>(object.get());
  // The null test keeps a viewport that has no id yet from matching a layout whose overall
  // viewport id is null.
  return layout && !selfId().isNull() && layout->overallViewportId() == selfId();
}
