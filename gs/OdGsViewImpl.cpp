// The graphics view's state and its parameter operations.
#include "gs/OdGsViewImpl.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsDCGeometry.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// A graphics view made through its class draws itself: it is its own vectorizer.
ODRX_CONS_DEFINE_MEMBERS(OdGsViewImpl, OdGsView, OdGsBaseViewVectorizer)

namespace {
// A difference equal to the tolerance counts as no change, and so does a NaN, since the comparison
// is then false.
bool differs(double a, double b, double tol = OdGeDefaultTol) { return std::fabs(a - b) > tol; }

// Ascending, and matched by position with a pixel table of 24 entries; see lineweightToPixels().
constexpr int kStandardLineweights[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
}  // namespace

OdGsViewImpl::OdGsViewImpl() = default;

OdGsViewImpl::~OdGsViewImpl() {
  if (OdGsBaseModule* owner = module()) owner->onViewDestroyed(this);
  // The models and the device forget this view's roots before anything else of it goes.
  while (!m_roots.empty()) {
    // The copy holds its own model pointer, so the model outlives the pop and can still be told.
    // Popping first means that a callback looking at the roots no longer finds this one.
    const RootEntry entry = m_roots.back();
    m_roots.pop_back();
    if (entry.model) entry.model->viewRemoved(this);
    if (m_device) m_device->modelRemovedFromView(*this, entry.model.get());
  }
  // Ids that the client assigned were never taken from the device's pool and must not be put into
  // it.
  if (m_device && (m_clientInfo.viewportFlags & OdGsClientViewInfo::kSetViewportId) == 0)
    m_device->giveBackViewId(m_viewId);
  // Copies: removing the view from a table may drop the table's last reference elsewhere.
  const auto tables = m_localIdTables;
  for (const auto& table : tables) table->removeView(this);
  m_localIdTables.clear();
}

OdGsDevice* OdGsViewImpl::device() const { return m_device; }

void OdGsViewImpl::setModule(OdGsBaseModule* module) { m_module = OdRxObjectPtr(module); }

OdGsBaseModule* OdGsViewImpl::module() const {
  return static_cast<OdGsBaseModule*>(m_module.get());
}

OdGiContext* OdGsViewImpl::userGiContext() const {
  return m_device ? m_device->userGiContext() : nullptr;
}

void OdGsViewImpl::update() { throw OdError(eNotImplementedYet); }
void OdGsViewImpl::geometryPass() { throw OdError(eNotImplementedYet); }
void OdGsViewImpl::screenPass() { throw OdError(eNotImplementedYet); }

// The id is either dictated by the client or taken from the device; a view without a device and
// without a client id gets 0. It is the destructor that hands a taken id back.
void OdGsViewImpl::attachToDevice(OdGsBaseVectorizeDevice* device, const OdGsClientViewInfo* info) {
  m_device = device;
  if (info && (info->viewportFlags & OdGsClientViewInfo::kSetViewportId) != 0)
    m_viewId = static_cast<int>(info->viewportId);
  else
    m_viewId = device ? device->takeViewId() : 0;
  if (info) m_clientInfo = *info;
}

void OdGsViewImpl::clientViewInfo(OdGsClientViewInfo& info) const {
  info = m_clientInfo;
  // The stored record still has the id the client passed in, which need not be the one in use.
  info.viewportId = m_viewId;
}

// Views of different devices are never the same. Beyond equal ids, a view with client flag 0x4
// that comes first on its device matches any other view there. That part looks at this view only,
// so swapping the two can change the answer.
bool OdGsViewImpl::isSameViewAs(const OdGsViewImpl* other) const {
  if (!other || m_device != other->m_device) return false;
  if (m_viewId == other->m_viewId) return true;
  return (m_clientInfo.viewportFlags & 0x4) != 0 && m_device &&
         m_device->firstViewWithClientFlag2() == this;
}

// Ids are handed out in ascending order and recycled, so a live one lies below the next new id and
// is not in the free list.
bool OdGsViewImpl::isLiveViewId(int id) const {
  if (!m_device || id < 0 || id >= m_device->nextViewId()) return false;
  const auto& freeIds = m_device->freeViewIds();
  return std::find(freeIds.begin(), freeIds.end(), id) == freeIds.end();
}

void OdGsViewImpl::addLocalIdTable(OdGsBaseModelLocalIds* table) {
  m_localIdTables.emplace_back(table);
}

// --- lineweights ---

void OdGsViewImpl::setLineweightToDcScale(double scale) {
  // An unchanged scale still matters while a table is set, because clearing the table is what
  // brings the scale back into use.
  if (m_lineweightTable.empty() && !differs(scale, m_lineweightToDcScale)) return;
  m_lineweightTable.clear();
  m_lineweightToDcScale = scale;
  invalidate();
}

void OdGsViewImpl::setLineweightEnum(int count, const OdUInt8* widths) {
  // A count of zero or less leaves the table empty, which returns the view to the scale.
  m_lineweightTable.assign(widths, widths + std::max(count, 0));
  invalidate();
}

// Has three ways to the width. Without a table the lineweight is scaled and rounded, halves going
// to the even number by default: 25 * 0.5 gives 12. With 24 entries it is looked up as a value: 25
// stands at position 7, so entry 7 is used, and an unlisted value such as 26 or a negative one
// takes entry 0. With any other size it is itself the index, and one out of range throws.
int OdGsViewImpl::lineweightToPixels(int lineweight) const {
  if (m_lineweightTable.empty())
    return static_cast<int>(std::nearbyint(lineweight * m_lineweightToDcScale));
  std::size_t index = static_cast<std::size_t>(lineweight);
  if (m_lineweightTable.size() == 24) {
    const auto* found =
        std::find(std::begin(kStandardLineweights), std::end(kStandardLineweights), lineweight);
    index = found == std::end(kStandardLineweights)
                ? 0
                : static_cast<std::size_t>(found - kStandardLineweights);
  }
  if (lineweight < 0 && m_lineweightTable.size() != 24) odThrowInvalidIndex();
  if (index >= m_lineweightTable.size()) odThrowInvalidIndex();
  return m_lineweightTable[index];
}

// --- rectangles ---

void OdGsViewImpl::setInvertedAxes(bool xInverted, bool yInverted) {
  // The overlay matrices depend on the inversion, so they are dropped only when it really changes.
  if (xInverted != m_invertedX || yInverted != m_invertedY) dropOverlayMatrices();
  m_invertedX = xInverted;
  m_invertedY = yInverted;
}

void OdGsViewImpl::setScreenRect(double minX, double minY, double maxX, double maxY) {
  const double tol = 1e-10;
  if (!differs(minX, m_screenRect[0], tol) && !differs(minY, m_screenRect[1], tol) &&
      !differs(maxX, m_screenRect[2], tol) && !differs(maxY, m_screenRect[3], tol))
    return;
  dropOverlayMatrices();
  m_screenRect[0] = minX;
  m_screenRect[1] = minY;
  m_screenRect[2] = maxX;
  m_screenRect[3] = maxY;
  // This bit requests a rebuild of the culling volume. A volume derived from another view is
  // computed from the screen corners, so a new rectangle makes it stale even when the camera
  // stands still.
  m_flags |= kCullingVolumeCurrent;
  invalidate();
}

void OdGsViewImpl::setScreenRect(const OdGsDCRect& rect) {
  setScreenRect(static_cast<double>(rect.left), static_cast<double>(rect.bottom),
                static_cast<double>(rect.right), static_cast<double>(rect.top));
}

void OdGsViewImpl::screenRect(double& minX, double& minY, double& maxX, double& maxY) const {
  minX = m_screenRect[0];
  minY = m_screenRect[1];
  maxX = m_screenRect[2];
  maxY = m_screenRect[3];
}

OdGsDCRect OdGsViewImpl::screenRectInt() const {
  OdGsDCRect r;
  r.left = odgsToDevicePixel(m_screenRect[0]);
  r.bottom = odgsToDevicePixel(m_screenRect[1]);
  r.right = odgsToDevicePixel(m_screenRect[2]);
  r.top = odgsToDevicePixel(m_screenRect[3]);
  return r;
}

void OdGsViewImpl::setViewportRect(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) {
  // So small a tolerance amounts to an exact comparison: a shift of 1e-12 is still taken over,
  // where setScreenRect() would ignore it.
  const double tol = 1e-100;
  if (!differs(lowerLeft.x, m_viewportLowerLeft.x, tol) &&
      !differs(lowerLeft.y, m_viewportLowerLeft.y, tol) &&
      !differs(upperRight.x, m_viewportUpperRight.x, tol) &&
      !differs(upperRight.y, m_viewportUpperRight.y, tol))
    return;
  dropOverlayMatrices();
  m_viewportLowerLeft = lowerLeft;
  m_viewportUpperRight = upperRight;
  m_flags |= kCullingVolumeCurrent;
  invalidate();
}

void OdGsViewImpl::viewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  lowerLeft = m_viewportLowerLeft;
  upperRight = m_viewportUpperRight;
}

// The contours lie one after another in points, and counts tells how many belong to each. Counts
// {4, -1, 3} read 7 points and are stored as {4, 0, 3}. Setting the region that is already there
// leaves the view valid.
void OdGsViewImpl::setClipRegion(int contourCount, const int* counts, const OdGePoint2d* points) {
  contourCount = std::max(contourCount, 0);
  std::size_t total = 0;
  for (int i = 0; i < contourCount; ++i) total += static_cast<std::size_t>(std::max(counts[i], 0));
  if (static_cast<std::size_t>(contourCount) == m_clipCounts.size() &&
      total == m_clipPoints.size() &&
      std::equal(counts, counts + contourCount, m_clipCounts.begin()) &&
      (total == 0 || std::memcmp(points, m_clipPoints.data(), total * sizeof(OdGePoint2d)) == 0))
    return;
  m_clipCounts.assign(counts, counts + contourCount);
  // A negative count would not describe any vertex: it is kept as an empty contour.
  for (int& c : m_clipCounts) c = std::max(c, 0);
  m_clipPoints.assign(points, points + total);
  invalidate();
}

// Totals the points as setClipRegion() does, because the converted array has to hold as many as
// that call will read.
void OdGsViewImpl::setClipRegionInt(int contourCount, const int* counts,
                                    const OdGsDCPoint* points) {
  std::size_t total = 0;
  for (int i = 0; i < contourCount; ++i) total += static_cast<std::size_t>(std::max(counts[i], 0));
  std::vector<OdGePoint2d> real(total);
  for (std::size_t i = 0; i < total; ++i)
    real[i] = OdGePoint2d(static_cast<double>(points[i].x), static_cast<double>(points[i].y));
  setClipRegion(contourCount, counts, real.data());
}

void OdGsViewImpl::clipRegion(std::vector<int>& counts, std::vector<OdGePoint2d>& points) const {
  counts = m_clipCounts;
  points = m_clipPoints;
}

// Succeeds as a whole or not at all: one point outside the 32-bit range empties both results.
// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
bool OdGsViewImpl::clipRegionInt(std::vector<int>& counts, std::vector<OdGsDCPoint>& points) const {
  counts.clear();
  points.clear();
  const double lo = static_cast<double>(std::numeric_limits<OdInt32>::min());
  const double hi = static_cast<double>(std::numeric_limits<OdInt32>::max());
  for (const auto& p : m_clipPoints) {
    const double x = std::round(p.x);
    const double y = std::round(p.y);
    // The negated form also catches NaN, for which all four comparisons are false.
    if (!(x >= lo && x <= hi && y >= lo && y <= hi)) {
      points.clear();
      return false;
    }
    points.push_back({static_cast<long>(x), static_cast<long>(y)});
  }
  counts = m_clipCounts;
  return true;
}

// --- frame and options ---

void OdGsViewImpl::setBorderProperties(OdUInt32 color, int width) {
  m_borderColor = color;
  m_borderWidth = width;
}

void OdGsViewImpl::borderProperties(OdUInt32& color, int& width) const {
  color = m_borderColor;
  width = m_borderWidth;
}

void OdGsViewImpl::setBorderVisible(bool visible) {
  if (visible)
    m_flags |= kBorderVisible;
  else
    m_flags &= ~kBorderVisible;
}

void OdGsViewImpl::setUpdateRateLimit(double rate) {
  m_hasUpdateRateLimit = true;
  // Rates below 1e-6, zero and negative ones included, are replaced by 1.0, which keeps the stored
  // limit positive.
  m_updateRateLimit = rate < 1e-6 ? 1.0 : rate;
}

void OdGsViewImpl::setLinetypeScaleMultiplier(double factor) {
  if (!differs(factor, m_linetypeScaleMultiplier)) return;
  m_linetypeScaleMultiplier = factor;
  invalidate();
}

void OdGsViewImpl::setAlternateLinetypeScaleMultiplier(double factor) {
  if (!differs(factor, m_alternateLinetypeScaleMultiplier)) return;
  m_alternateLinetypeScaleMultiplier = factor;
  invalidate();
}

// Two bits hold three states: 0 and 1 have a bit each, and any other value clears both.
// copyParametersTo() reads the cleared state back as 2.
void OdGsViewImpl::setTriStateOption(int value) {
  m_flags &= ~(kTriStateZero | kTriStateOne);
  if (value == 0) m_flags |= kTriStateZero;
  if (value == 1) m_flags |= kTriStateOne;
}

void OdGsViewImpl::setBackground(OdDbStub* id) {
  if (id == m_backgroundId) return;
  m_backgroundId = id;
  invalidate();
}

void OdGsViewImpl::setVisualStyle(OdDbStub* id) {
  if (id == m_visualStyleId) return;
  m_visualStyleId = id;
  invalidate();
}

void OdGsViewImpl::setDefaultLighting(bool on, int type) {
  if (on == isDefaultLightingOn() && type == m_defaultLightingType) return;
  if (on)
    m_flags |= kDefaultLightingOn;
  else
    m_flags &= ~kDefaultLightingOn;
  m_defaultLightingType = type;
  invalidate();
}

void OdGsViewImpl::setPlotWireframe(bool on) {
  if (on) {
    // The flag has to be set before the mode: during plot output setRenderMode() turns mode 1 into
    // 0 unless it finds this flag. Switching off clears the flag and leaves the render mode as it
    // is.
    m_flags |= kPlotWireframe;
    setRenderMode(1);
  } else {
    m_flags &= ~kPlotWireframe;
  }
}

void OdGsViewImpl::setPlotHidden(bool on) {
  if (on) {
    // Mode 2 is the one mode for which setRenderMode() leaves this flag alone; a later change to
    // another mode clears it.
    m_flags |= kPlotHidden;
    setRenderMode(2);
  } else {
    m_flags &= ~kPlotHidden;
  }
}

void OdGsViewImpl::setPlotTransparency(bool on) {
  if (on)
    m_flags |= kPlotTransparency;
  else
    m_flags &= ~kPlotTransparency;
}

void OdGsViewImpl::snapshot() { throw OdError(eNotImplementedYet); }

// --- camera parameters ---

void OdGsViewImpl::setView(const OdGePoint3d& position, const OdGePoint3d& target,
                           const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
                           Projection projection) {
  // Unusable input is ignored without an error and the old camera stays: position on target, no up
  // vector, up along the view direction, a negative field, or a field with no size in both
  // directions. A field that is flat in one direction is accepted.
  const bool perspective = projection == kPerspective;
  const double same = 1e-100;
  if (position.distanceTo(m_position) <= same && target.distanceTo(m_target) <= same &&
      (upVector - m_upVector).length() <= same && !differs(fieldWidth, m_fieldWidth, same) &&
      !differs(fieldHeight, m_fieldHeight, same) && perspective == isPerspective())
    return;
  const OdGeVector3d e = position - target;
  const double small = 1e-12;
  if (e.length() <= small || upVector.length() <= small) return;
  if (e.isParallelTo(upVector, OdGeTol(small, small))) return;
  if (fieldWidth < 0.0 || fieldHeight < 0.0 || (fieldWidth <= small && fieldHeight <= small))
    return;
  m_position = position;
  m_target = target;
  m_upVector = upVector;
  // The eye vector points from the target to the camera. Position (0,0,10), target at the origin
  // and up (0,1,0) give eye vector (0,0,1), distance 10 and x axis (1,0,0). The up vector is
  // stored with the length it came with, so code that measures along the axes has to normalise
  // them.
  m_eyeVector = e;
  m_eyeDistance = m_eyeVector.normalizeGetLength(1e-300);
  m_eyeXAxis = m_upVector.crossProduct(m_eyeVector);
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  if (perspective)
    m_flags |= kPerspectiveOn;
  else
    m_flags &= ~kPerspectiveOn;
  viewChanged();
}

// The common end of camera changes. The caches are dropped here rather than in invalidate(), which
// returns at once for a view that is already invalid and would leave old matrices in use.
void OdGsViewImpl::viewChanged() {
  dropOverlayMatrices();
  m_flags &= ~(kEyeToWorldValid | kWorldToEyeValid);
  m_flags |= kCullingVolumeCurrent;
  invalidate();
}

void OdGsViewImpl::setLensLength(double length) {
  if (!differs(length, m_lensLength)) return;
  dropOverlayMatrices();
  m_lensLength = length;
  invalidate();
}

void OdGsViewImpl::setFrontClipEnabled(bool on) {
  if (on == isFrontClipEnabled()) return;
  // Flipping is enough, as the line above has made sure that the state differs.
  m_flags ^= kFrontClipOn;
  invalidate();
}

void OdGsViewImpl::setBackClipEnabled(bool on) {
  if (on == isBackClipEnabled()) return;
  m_flags ^= kBackClipOn;
  invalidate();
}

void OdGsViewImpl::setFrontClip(double distance) {
  if (!differs(distance, m_frontClip)) return;
  m_frontClip = distance;
  invalidate();
}

void OdGsViewImpl::setBackClip(double distance) {
  if (!differs(distance, m_backClip)) return;
  m_backClip = distance;
  invalidate();
}

// Returns false only when the requested mode is already set. While plot output is active, mode 1
// is stored as 0 unless plot wireframe is on. Modes 0 and 1 share one regeneration kind, and so do
// the four shaded modes 3 to 6.
bool OdGsViewImpl::setRenderMode(int mode) {
  if (mode == m_renderMode) return false;
  if (mode != 2) m_flags &= ~kPlotHidden;
  if (mode == 1) {
    const OdGiContext* context = userGiContext();
    if (context && context->plotOutputActive() && !isPlotWireframe()) {
      mode = 0;
      m_flags &= ~kPlotWireframe;
    }
  } else {
    m_flags &= ~kPlotWireframe;
  }
  m_renderMode = mode;
  if (mode == 2)
    m_regenerationKind = 3;
  else if (mode >= 3 && mode <= 6)
    m_regenerationKind = 4;
  else if (mode == -1)
    m_regenerationKind = 7;
  else
    m_regenerationKind = 2;
  invalidate();
  return true;
}

// --- root drawables and frozen layers ---

bool OdGsViewImpl::add(OdGiDrawable* sceneGraph, OdGsModel* model) {
  if (!sceneGraph) throw OdError(eNullObjectPointer);
  RootEntry entry;
  entry.drawable = sceneGraph;
  entry.persistentId = sceneGraph->objectIdOf();
  // A drawable without a persistent id cannot be opened again later, so the view holds a reference
  // to it. For others it keeps the id and a plain pointer.
  if (!entry.persistentId) entry.transient = OdGiDrawablePtr(sceneGraph);
  entry.model = OdGsModelPtr(model);
  auto at = m_roots.end();
  if (m_device && (m_device->deviceFlags() & OdGsBaseVectorizeDevice::kSortsOverlays)) {
    // Roots stay in the order of their overlays, so that each overlay draws in one run.
    const int overlay = m_device->overlayForModel(model);
    // Inserting before the first root of a higher overlay puts the new one behind its equals. With
    // overlays 0, 1, 1, 3, a root of overlay 1 goes to index 3.
    at = std::find_if(m_roots.begin(), m_roots.end(), [&](const RootEntry& e) {
      return m_device->overlayForModel(e.model.get()) > overlay;
    });
  }
  m_roots.insert(at, entry);
  if (model) {
    // Counts root entries, not distinct models: two roots of one model make 2. isValid() relies on
    // this when it compares the count with the number of roots.
    ++m_modelledRootCount;
    model->viewAdded(this);
  }
  if (m_device) m_device->modelAddedToView(*this, model);
  invalidate();
  return true;
}

// Removes one entry at most, so a drawable added twice has to be erased twice. A root also matches
// by persistent id, since the same object may have been opened at another address. Returns false
// when nothing matches.
bool OdGsViewImpl::erase(OdGiDrawable* sceneGraph) {
  if (!sceneGraph) throw OdError(eNullObjectPointer);
  const OdDbStub* id = sceneGraph->objectIdOf();
  // From the last: the entry added most recently goes first.
  for (std::size_t i = m_roots.size(); i-- > 0;) {
    const RootEntry entry = m_roots[i];
    if (entry.drawable != sceneGraph && !(id && entry.persistentId == id)) continue;
    if (entry.model) {
      --m_modelledRootCount;
      entry.model->viewRemoved(this);
    }
    // Only the root's own area needs drawing again when the view knows where it was drawn.
    if (entry.extents.isValidExtents())
      invalidateExtents(entry.extents, entry.model.get(), entry.lineweight);
    else
      invalidate();
    if (m_device) m_device->modelRemovedFromView(*this, entry.model.get());
    m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void OdGsViewImpl::eraseAll() {
  m_modelledRootCount = 0;
  while (!m_roots.empty()) {
    const RootEntry entry = m_roots.back();
    m_roots.pop_back();
    if (entry.model) entry.model->viewRemoved(this);
    if (m_device) m_device->modelRemovedFromView(*this, entry.model.get());
  }
  invalidate();
}

// Compares addresses only, unlike erase(). Null means either that the drawable is not a root here
// or that it was added without a model.
OdGsModel* OdGsViewImpl::modelOf(const OdGiDrawable* drawable) const {
  for (const RootEntry& entry : m_roots)
    if (entry.drawable == drawable) return entry.model.get();
  return nullptr;
}

// Lists each model once, in the order of the roots, so that callers do not notify a shared model
// repeatedly. The pointers carry no reference and rely on the roots to keep the models alive.
std::vector<OdGsModel*> OdGsViewImpl::models() const {
  std::vector<OdGsModel*> out;
  for (const RootEntry& entry : m_roots)
    if (entry.model && std::find(out.begin(), out.end(), entry.model.get()) == out.end())
      out.push_back(entry.model.get());
  return out;
}

// Remembers the answer for the last model asked about, as drawing tends to ask for the same one in
// a row. Without a model, or for a model without a table, the view's own id serves.
int OdGsViewImpl::localViewIdIn(const OdGsModel* model) const {
  if (!model) return m_viewId;
  if (model == m_lastIdModel.get()) return m_lastLocalId;
  OdGsBaseModelLocalIds* table = model->localIds();
  const int id = table ? odgsLocalViewId(*table, const_cast<OdGsViewImpl*>(this)) : m_viewId;
  // Holding a reference keeps the address from being reused by a new model, which would otherwise
  // be given the old model's id.
  m_lastIdModel = OdGsModelPtr(const_cast<OdGsModel*>(model));
  m_lastLocalId = id;
  return id;
}

// Tries the held reference, then the persistent id through the user context, and last the plain
// pointer given to add().
OdGiDrawablePtr OdGsViewImpl::openRoot(const RootEntry& entry) const {
  if (entry.transient) return entry.transient;
  if (OdGiContext* context = userGiContext()) {
    if (OdGiDrawablePtr opened = context->openDrawable(entry.persistentId)) return opened;
  }
  return OdGiDrawablePtr(entry.drawable);
}

// The extents and lineweight let erase() redraw only the root's area. The index is a position in
// the root list, which add() and the erasing calls can shift.
void OdGsViewImpl::setRootExtents(std::size_t index, const OdGeExtents3d& extents, int lineweight) {
  if (index >= m_roots.size()) odThrowInvalidIndex();
  m_roots[index].extents = extents;
  m_roots[index].lineweight = lineweight;
}

void OdGsViewImpl::invalidateCachedViewportGeometry() {
  if (m_modelledRootCount != 0)
    for (OdGsModel* model : models())
      model->invalidateView(this, OdGsModel::kViewportDependentGraphics);
  invalidate();
}

void OdGsViewImpl::propagateViewToModels(bool resetAccumulation) {
  if (m_modelledRootCount != 0)
    for (OdGsModel* model : models()) model->updateViewRecord(this);
  if (resetAccumulation)
    m_flags &= ~kAccumulateViewChanges;
  else
    m_flags |= kAccumulateViewChanges;
}

void OdGsViewImpl::markModelsUpToDate() {
  if (m_modelledRootCount == 0) return;
  for (const RootEntry& entry : m_roots)
    if (entry.model) entry.model->markViewUpToDate(this);
}

// True only if none of the models has a record of this view, and also when there are no models to
// ask.
bool OdGsViewImpl::isNewToModels() const {
  if (m_modelledRootCount == 0) return true;
  for (OdGsModel* model : models())
    if (model->hasViewRecord(this)) return false;
  return true;
}

void OdGsViewImpl::freezeLayer(OdDbStub* layer) {
  if (!layer) return;
  // The list stays sorted by address and free of duplicates; isLayerVisibleInView() searches it by
  // halves and mergeFrozenLayers() compares it as a sorted set.
  const auto at = std::lower_bound(m_frozenLayers.begin(), m_frozenLayers.end(), layer);
  if (at != m_frozenLayers.end() && *at == layer) return;
  m_frozenLayers.insert(at, layer);
  // Makes isValid() answer false until the change has been merged.
  m_flags |= kModelsChanged;
}

void OdGsViewImpl::thawLayer(OdDbStub* layer) {
  const auto at = std::lower_bound(m_frozenLayers.begin(), m_frozenLayers.end(), layer);
  if (at != m_frozenLayers.end() && *at == layer) m_frozenLayers.erase(at);
  m_flags |= kModelsChanged;
}

void OdGsViewImpl::clearFrozenLayers() {
  m_frozenLayers.clear();
  m_flags |= kModelsChanged;
}

bool OdGsViewImpl::isLayerVisibleInView(OdDbStub* layer) const {
  return !layer || !std::binary_search(m_frozenLayers.begin(), m_frozenLayers.end(), layer);
}

// Tells the models which layers changed since the last merge. With {A, B} applied and {B, C}
// frozen now, the changed list is {A, C}: one thawed, one frozen.
void OdGsViewImpl::mergeFrozenLayers() {
  if (m_modelledRootCount == 0) {
    m_appliedFrozenLayers = m_frozenLayers;
    return;
  }
  if (m_appliedFrozenLayers == m_frozenLayers) {
    // Freezing a layer and thawing it again ends here: the lists agree, so the mark is taken back
    // without disturbing the models.
    if ((m_flags & kInvalid) == 0) m_flags &= ~kModelsChanged;
    return;
  }
  m_changedFrozenLayers.clear();
  std::set_symmetric_difference(m_appliedFrozenLayers.begin(), m_appliedFrozenLayers.end(),
                                m_frozenLayers.begin(), m_frozenLayers.end(),
                                std::back_inserter(m_changedFrozenLayers));
  invalidate();
  for (OdGsModel* model : models()) model->invalidateView(this, OdGsModel::kFrozenLayersChanged);
  // Recorded only after the models have been told, because the difference above is taken against
  // the old list.
  m_appliedFrozenLayers = m_frozenLayers;
}

// --- validity ---

void OdGsViewImpl::invalidate() {
  // The device hears of a view once until the mark is cleared, which keeps a run of setter calls
  // cheap.
  if (m_flags & kInvalid) return;
  if (m_device) m_device->invalidateOverlayRect(overlayMask(), screenRectInt());
  m_flags |= kInvalid;
}

// Clips the rectangle to the view before reporting it: 90 to 150 in a view of 0 to 100 becomes 90
// to 100, and one wholly outside is dropped. The view itself is not marked; isValid() learns of
// the area by asking the device. Without a device to remember it, the whole view becomes invalid.
void OdGsViewImpl::invalidateRect(const OdGsDCRect& rect) {
  if (m_flags & kInvalid) return;
  OdGsDCRect r = odgsNormalised(rect);
  const OdGsDCRect own = odgsNormalised(screenRectInt());
  r.left = std::max(r.left, own.left);
  r.right = std::min(r.right, own.right);
  r.bottom = std::max(r.bottom, own.bottom);
  r.top = std::min(r.top, own.top);
  if (!m_device) {
    m_flags |= kInvalid;
    return;
  }
  if (r.left <= r.right && r.bottom <= r.top) m_device->invalidateOverlayRect(overlayMask(), r);
}

bool OdGsViewImpl::isValid() const {
  if (m_flags & (kInvalid | kModelsChanged)) return false;
  if (m_device && m_device->isWhollyInvalid()) return false;
  if (m_modelledRootCount != 0) {
    // With models in use, a root that has none keeps the view from being valid, as no model can
    // vouch for it.
    if (static_cast<std::size_t>(m_modelledRootCount) < m_roots.size()) return false;
    for (const RootEntry& entry : m_roots) {
      if (entry.model && entry.model->isViewInvalid(this)) {
        // Remembers the model's answer, so the next call returns at the first test without asking
        // the models again.
        m_flags |= kModelsChanged;
        return false;
      }
    }
  }
  if (!m_device) return true;
  return !m_device->touchesView(*this, false, overlayMask());
}

// --- copies ---

OdGsViewPtr OdGsViewImpl::cloneView(bool cloneParameters, bool cloneGeometry) {
  if (!m_device) return OdGsViewPtr();
  OdGsClientViewInfo info;
  clientViewInfo(info);
  OdGsViewPtr copy = m_device->createViewFor(info);
  if (cloneParameters) copyParametersTo(copy.get());
  if (cloneGeometry)
    for (const RootEntry& entry : m_roots) copy->add(entry.drawable, entry.model.get());
  return copy;
}

// Goes through the setters for nearly all values, so the target drops its own caches and becomes
// invalid where something differs. Throws for null and for a view that is not an OdGsViewImpl.
void OdGsViewImpl::copyParametersTo(OdGsView* other) const {
  if (!other) throw OdError(eNullObjectPointer);
  auto* to = dynamic_cast<OdGsViewImpl*>(other);
  if (!to) odThrowNotThatKindOfClass(other->isA(), OdGsViewImpl::desc());
  to->setRenderMode(m_renderMode);
  to->setVisualStyle(m_visualStyleId);
  to->setView(m_position, m_target, m_upVector, m_fieldWidth, m_fieldHeight,
              isPerspective() ? kPerspective : kParallel);
  to->setViewportRect(m_viewportLowerLeft, m_viewportUpperRight);
  to->setScreenRect(m_screenRect[0], m_screenRect[1], m_screenRect[2], m_screenRect[3]);
  to->m_invertedX = m_invertedX;
  to->m_invertedY = m_invertedY;
  to->setFrontClipEnabled(isFrontClipEnabled());
  to->setFrontClip(m_frontClip);
  to->setBackClipEnabled(isBackClipEnabled());
  to->setBackClip(m_backClip);
  to->setClipRegion(static_cast<int>(m_clipCounts.size()), m_clipCounts.data(),
                    m_clipPoints.data());
  to->setLensLength(m_lensLength);
  to->setBorderProperties(m_borderColor, m_borderWidth);
  to->setBorderVisible(isBorderVisible());
  to->setTriStateOption((m_flags & kTriStateZero) ? 0 : (m_flags & kTriStateOne) ? 1 : 2);
  to->clearFrozenLayers();
  for (OdDbStub* layer : m_frozenLayers) to->freezeLayer(layer);
  // Table and scale exclude each other: setting the scale also clears a table the target had.
  if (!m_lineweightTable.empty())
    to->setLineweightEnum(static_cast<int>(m_lineweightTable.size()), m_lineweightTable.data());
  else
    to->setLineweightToDcScale(m_lineweightToDcScale);
  to->setLinetypeScaleMultiplier(m_linetypeScaleMultiplier);
  to->setAlternateLinetypeScaleMultiplier(m_alternateLinetypeScaleMultiplier);
  to->setBackground(m_backgroundId);
  to->setDefaultLighting(isDefaultLightingOn(), m_defaultLightingType);
  // Has to follow the render mode. During plot output, mode 1 was stored above as 0 if the
  // target's flag was off; this call sets the flag and then brings the mode back to 1.
  to->setPlotWireframe(isPlotWireframe());
  to->setPlotHidden(isPlotHidden());
  to->setPlotTransparency(isPlotTransparency());
  if (isVisible())
    to->show();
  else
    to->hide();
}
