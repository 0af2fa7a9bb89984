// What a view keeps per overlay (its world-to-device matrix and the extents it drew there), and
// the invalidation of device areas by world extents.
#include <algorithm>
#include <climits>
#include <cmath>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDCGeometry.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

// Only one thread draws unless the kernel counts more; a lock is then not worth taking.
OdMutex* lockIfThreaded(OdMutex& mutex) {
  return odThreadsCounter().count() >= 2 ? &mutex : nullptr;
}

void corners(const OdGeExtents3d& box, OdGePoint3d out[8]) {
  const OdGePoint3d& a = box.minPoint();
  const OdGePoint3d& b = box.maxPoint();
  for (int i = 0; i < 8; ++i)
    out[i] = OdGePoint3d((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
}

// The bounding rectangle of a box's corners under a matrix (with the projective divide).
void mappedBounds(const OdGeExtents3d& box, const OdGeMatrix3d& m, double& x0, double& y0,
                  double& x1, double& y1) {
  OdGePoint3d p[8];
  corners(box, p);
  x0 = y0 = HUGE_VAL;
  x1 = y1 = -HUGE_VAL;
  for (OdGePoint3d& c : p) {
    c.transformBy(m);
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
}

// Device areas stay far inside the 32-bit range whatever the extents, so that widening by the
// lineweight cannot overflow. NaN (a degenerate projection) lands on the far edge.
double clampDeviceCoordinate(double v) {
  constexpr double kLimit = 65533.0;
  if (!(v >= -kLimit)) return -kLimit;
  return std::min(v, kLimit);
}

}  // namespace

void OdGsViewImpl::dropOverlayMatrices() {
  m_overlays.forEach(OdGsOverlay::kAllOverlays, [](int, GsViewOverlayData& data) {
    data.flags &= ~GsViewOverlayData::kMatrixValid;
  });
}

void OdGsViewImpl::setOverlayExtents(OdUInt32 overlayOrMask, const OdGeExtents3d& extents,
                                     bool add) {
  OdMutexAutoLock lock(m_overlayLock);
  const auto update = [&](int, GsViewOverlayData& data) {
    if (add)
      data.extents.addExt(extents);
    else
      data.extents = extents;
    // Extents arrived for an overlay whose depth range was guessed: the range, and with it the
    // matrix, must be worked out again.
    if ((data.flags & GsViewOverlayData::kDepthNotFromExtents) && data.extents.isValidExtents())
      data.flags &= ~(GsViewOverlayData::kMatrixValid | GsViewOverlayData::kDepthNotFromExtents);
  };
  const OdUInt32 mask = overlayOrMask < static_cast<OdUInt32>(OdGsOverlay::kCount)
                            ? OdGsOverlay::bit(static_cast<int>(overlayOrMask))
                            : overlayOrMask;
  m_overlays.forEach(mask, update);
}

void OdGsViewImpl::overlayExtents(int overlay, OdGeExtents3d& extents) const {
  OdMutexAutoLock lock(lockIfThreaded(m_overlayLock));
  if (const GsViewOverlayData* data = m_overlays.data(overlay))
    extents = data->extents;
  else
    extents = OdGeExtents3d();
}

void OdGsViewImpl::setOverlayDepthMark(int overlay, bool on) {
  GsViewOverlayData* data = m_overlays.data(overlay);
  if (!data) return;
  if (on)
    data->flags |= GsViewOverlayData::kDepthNotFromExtents;
  else
    data->flags &= ~GsViewOverlayData::kDepthNotFromExtents;
}

OdGeMatrix3d OdGsViewImpl::fullProjectionToDevice(int /*overlay*/) const {
  // Depth ranges come from the scene only where a view reports one; none does here, so every
  // overlay shares the projection.
  return screenMatrix() * projectionMatrixFor(kAllProjectionOptions);
}

OdGeMatrix3d OdGsViewImpl::worldToDeviceForOverlay(int overlay) const {
  GsViewOverlayData* data = m_overlays.data(overlay);
  if (!data) return fullProjectionToDevice(overlay) * worldToEyeMatrix();
  if ((data->flags & GsViewOverlayData::kMatrixValid) == 0) {
    data->worldToDevice = fullProjectionToDevice(overlay) * worldToEyeMatrix();
    data->flags |= GsViewOverlayData::kMatrixValid;
  }
  return data->worldToDevice;
}

void OdGsViewImpl::invalidateExtents(const OdGeExtents3d& extents, const OdGsModel* model,
                                     int lineweight) {
  if (m_flags & kInvalid) return;
  if (!m_device) {
    invalidate();
    return;
  }
  if (!extents.isValidExtents()) return;
  const int overlay = m_device->overlayForModel(model);
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  if (isPerspective()) {
    OdGeExtents3d eye = extents;
    eye.transformBy(worldToEyeMatrix());
    const double limit = focalLength() - 1e-10;  // the eye plane
    if (eye.minPoint().z > limit) return;        // wholly at or behind the eye: nothing shown
    if (eye.maxPoint().z > limit) {
      OdGePoint3d top = eye.maxPoint();
      top.z = limit;
      eye.set(eye.minPoint(), top);
      mappedBounds(eye, fullProjectionToDevice(overlay), x0, y0, x1, y1);
    } else {
      mappedBounds(extents, worldToDeviceForOverlay(overlay), x0, y0, x1, y1);
    }
  } else {
    mappedBounds(extents, worldToDeviceForOverlay(overlay), x0, y0, x1, y1);
  }
  x0 = clampDeviceCoordinate(x0);
  y0 = clampDeviceCoordinate(y0);
  x1 = clampDeviceCoordinate(x1);
  y1 = clampDeviceCoordinate(y1);
  // A lineweight the view cannot convert (none, by layer, beyond its table) widens nothing.
  int lineweightPixels = 0;
  if (lineweight > 0) {
    try {
      lineweightPixels = lineweightToPixels(lineweight);
    } catch (const OdError&) {
      lineweightPixels = 0;
    }
  }
  const double width = std::max(static_cast<double>(lineweightPixels), 2.0 * extraWidth());
  const double half = width / 2.0;
  OdGsDCRect rect;
  rect.left = static_cast<long>(std::floor(x0 - half)) - 1;
  rect.bottom = static_cast<long>(std::floor(y0 - half)) - 1;
  rect.right = static_cast<long>(std::ceil(x1 + half)) + 1;
  rect.top = static_cast<long>(std::ceil(y1 + half)) + 1;
  m_device->invalidateOverlayRect(OdGsOverlay::bit(overlay), rect);
}

std::vector<OdGsDCRect> OdGsViewImpl::invalidRectsInView(int overlay) const {
  std::vector<OdGsDCRect> out;
  if (!m_device) return out;
  const std::vector<OdGsDCRect>* rects = m_device->deviceInvalidRects(overlay);
  if (!rects) return out;
  const OdGsDCRect view = viewPixelRect();
  for (OdGsDCRect r : *rects) {
    r = odgsNormalised(r);
    r.left = std::max(r.left, view.left);
    r.bottom = std::max(r.bottom, view.bottom);
    r.right = std::min(r.right, view.right);
    r.top = std::min(r.top, view.top);
    if (r.left <= r.right && r.bottom <= r.top) out.push_back(r);
  }
  return out;
}
