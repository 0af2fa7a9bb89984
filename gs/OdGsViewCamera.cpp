// Camera movements of the graphics view and the tests of points and boxes against its volume.
#include <algorithm>
#include <cmath>
#include <limits>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsNumerics.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Moves the camera of a view and decides whether points, boxes and cull shapes fall inside what it
// sees. A movement that changes something ends in viewChanged(), which drops the cached matrices
// and asks for a new culling volume. zoomWindow() turns pixels back into eye or world points and
// shares moveAndRefit() with zoomExtents(). The culling volume is lazy: cullingVolume() rebuilds
// it on demand, from the camera or from another view of the same device, and intersects(),
// classify() and transformBy() all go through it.
void OdGsViewImpl::dolly(double x, double y, double z) {
  const OdGeVector3d delta = m_eyeXAxis * x + m_upVector * y + m_eyeVector * z;
  m_position += delta;
  m_target += delta;
  viewChanged();
}

// Position, target and eye vector stay put. Both screen axes turn by the same angle, so they keep
// their angle to each other.
void OdGsViewImpl::roll(double angle) {
  m_upVector.rotateBy(angle, m_eyeVector);
  m_eyeXAxis.rotateBy(angle, m_eyeVector);
  viewChanged();
}

// Applies the x angle first, then the y angle about the up vector the first turn has already
// tilted, so swapping the two gives another camera. With moveTarget the position is the pivot,
// otherwise the target is. Orbiting by (0, 90 degrees) from position (0,0,10) around the origin
// with up (0,1,0) ends at (10,0,0) with the x axis at (0,0,-1).
void OdGsViewImpl::swingCamera(double xAngle, double yAngle, bool moveTarget) {
  if (xAngle == 0.0 && yAngle == 0.0) return;
  const double angles[2] = {xAngle, yAngle};
  for (int i = 0; i < 2; ++i) {
    if (angles[i] == 0.0) continue;
    OdGeVector3d v = m_position - m_target;
    // With position and target in one point there is no direction to rotate, so the last known eye
    // vector and distance are used in its place.
    if (v.length() <= 1e-10) v = m_eyeVector * m_eyeDistance;
    v.rotateBy(angles[i], i == 0 ? m_eyeXAxis : m_upVector);
    // v keeps its full length for placing the pivot's counterpart below; only the member copy is
    // normalised.
    m_eyeVector = v;
    m_eyeDistance = m_eyeVector.normalizeGetLength(1e-300);
    if (i == 0)
      m_upVector.rotateBy(angles[i], m_eyeXAxis);
    else
      m_eyeXAxis = m_upVector.crossProduct(m_eyeVector);
    if (moveTarget)
      m_target = m_position - v;
    else
      m_position = m_target + v;
  }
  viewChanged();
}

void OdGsViewImpl::orbit(double xAngle, double yAngle) { swingCamera(xAngle, yAngle, false); }

void OdGsViewImpl::turnCamera(double xAngle, double yAngle) { swingCamera(xAngle, yAngle, true); }

void OdGsViewImpl::zoom(double factor) {
  // Written as a negation so that a NaN factor is turned away together with zero and negative
  // ones.
  if (!(factor > 0.0)) return;
  if (!isPerspective()) {
    m_fieldWidth /= factor;
    m_fieldHeight /= factor;
    viewChanged();
    return;
  }
  OdGeVector3d d = m_target - m_position;
  double dist = d.normalizeGetLength(1e-300);
  // Taken before the field changes below. It is the smallest distance from the target that the
  // zoom starts from: a nearer camera is first pulled back to it.
  const double m = focalLength() + m_lensLength;
  if (dist < m) {
    m_position = m_target - d * m;
    d = m_target - m_position;
    d.normalizeGetLength(1e-300);
    dist = m;
  }
  // Near the target for this factor, camera and target travel together and the field stays. With
  // distance 100, lens length 50 and factor 3, 100 < 150, so both move 200 along the view
  // direction. A factor below 1 makes the step negative and moves them back.
  if (dist < m_lensLength * factor) {
    const OdGeVector3d step = d * ((factor - 1.0) * dist);
    m_target += step;
    m_position += step;
  } else {
    m_fieldWidth /= factor;
    m_fieldHeight /= factor;
    m_position = m_target - d * (m / factor);
  }
  viewChanged();
}

// Position and target shift by the same delta, so direction and distance are kept. A move and
// resize within tolerance returns early and leaves the view valid.
void OdGsViewImpl::moveAndRefit(const OdGeVector3d& delta, double newWidth, double newHeight) {
  if (delta.length() <= OdGeDefaultTol && std::fabs(newWidth - m_fieldWidth) <= 1e-10 &&
      std::fabs(newHeight - m_fieldHeight) <= 1e-10)
    return;
  m_position += delta;
  m_target += delta;
  m_fieldWidth = newWidth;
  m_fieldHeight = newHeight;
  viewChanged();
}

void OdGsViewImpl::zoomExtents(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) {
  OdGePoint3d corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = OdGePoint3d((i & 1) ? maxPoint.x : minPoint.x, (i & 2) ? maxPoint.y : minPoint.y,
                             (i & 4) ? maxPoint.z : minPoint.z);
  const OdGeVector3d xu = odGsUnit(m_eyeXAxis);
  const OdGeVector3d yu = odGsUnit(m_upVector);
  // In a parallel view the extents are measured along the screen axes from the target. If x runs
  // from -2 to 6, the target moves 2 along x and the field becomes 8 wide. The depth of the camera
  // is not touched, and the proportions of the field follow the box.
  if (!isPerspective()) {
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const OdGePoint3d& c : corners) {
      const OdGeVector3d r = c - m_target;
      minX = std::min(minX, r.dotProduct(xu));
      maxX = std::max(maxX, r.dotProduct(xu));
      minY = std::min(minY, r.dotProduct(yu));
      maxY = std::max(maxY, r.dotProduct(yu));
    }
    const OdGeVector3d delta = yu * ((minY + maxY) / 2.0) + xu * ((minX + maxX) / 2.0);
    moveAndRefit(delta, maxX - minX, maxY - minY);
    return;
  }
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  const double f = focalLength();
  // Tangents of the half-openings, horizontal and vertical. They stay fixed while the camera is
  // looked for.
  const double tx = u / (2.0 * f);
  const double ty = v / (2.0 * f);
  struct Side {
    double value = std::numeric_limits<double>::infinity();
    double along = 0.0;
    double z = 0.0;
  } left, right, bottom, top;
  // Keeps, for one side plane of the frustum, the corner that limits it most. All corners are seen
  // along planes of the same slope, so the smallest intercept marks the one the plane has to pass
  // through.
  auto consider = [](Side& side, double value, double along, double z) {
    if (value < side.value) side = {value, along, z};
  };
  for (const OdGePoint3d& c : corners) {
    const OdGeVector3d r = c - m_target;
    const double x = r.dotProduct(xu);
    const double y = r.dotProduct(yu);
    const double z = r.dotProduct(m_eyeVector);
    consider(left, x - z * tx, x, z);
    consider(right, -x - z * tx, x, z);
    consider(bottom, y - z * ty, y, z);
    consider(top, -y - z * ty, y, z);
  }
  // Solves for the camera whose left and right planes each touch their limiting corner; zx is the
  // left corner's depth relative to it. For a flat box from x = -2 to 6 at z = 0 with tx = 0.5, zx
  // is -8 and cx is 2: the camera stands 8 in front, over the middle.
  const double zx = -(tx * (right.z - left.z) + (right.along - left.along)) / (2.0 * tx);
  const double cx = left.along - tx * zx;
  const double zy = -(ty * (top.z - bottom.z) + (top.along - bottom.along)) / (2.0 * ty);
  const double cy = bottom.along - ty * zy;
  // The two directions ask for different distances; the greater one fits both.
  const double depth = std::max(left.z - zx, bottom.z - zy);
  OdGePoint3d camera(cx, cy, depth);
  camera.transformBy(eyeToWorldMatrix());
  const double offset = (camera - m_target).dotProduct(m_eyeVector);
  // The new target is the foot of the camera on the plane through the old target, across the eye
  // vector. Scaling the field by distance / f below keeps the opening angles: f = 10, width 4 and
  // distance 25 give a width of 10.
  const OdGePoint3d newTarget = camera - m_eyeVector * offset;
  const double distance = camera.distanceTo(newTarget);
  moveAndRefit(newTarget - m_target, m_fieldWidth / f * distance, m_fieldHeight / f * distance);
}

void OdGsViewImpl::zoomWindow(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) {
  const OdGeMatrix3d toDevice = screenMatrix() * projectionMatrix();
  double depth = 0.0;
  if (isPerspective()) {
    OdGePoint3d targetPlane = OdGePoint3d::kOrigin;
    targetPlane.transformBy(toDevice);
    // A pixel stands for a whole ray in perspective, so the window is taken at the device depth of
    // the eye origin.
    depth = targetPlane.z;
  }
  const OdGeMatrix3d toEye = toDevice.inverse();
  OdGePoint3d a(lowerLeft.x, lowerLeft.y, depth);
  OdGePoint3d b(upperRight.x, upperRight.y, depth);
  a.transformBy(toEye);
  b.transformBy(toEye);
  if (isPerspective()) {
    a.transformBy(eyeToWorldMatrix());
    b.transformBy(eyeToWorldMatrix());
    zoomExtents(a, b);
    return;
  }
  const OdGeVector3d xu = odGsUnit(m_eyeXAxis);
  const OdGeVector3d yu = odGsUnit(m_upVector);
  // Halving sums and taking absolute differences makes the order of the two corners irrelevant.
  const OdGeVector3d delta = yu * ((a.y + b.y) / 2.0) + xu * ((a.x + b.x) / 2.0);
  moveAndRefit(delta, std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// With all set, one point beyond one plane is enough to fail. Without it, the set fails only when
// all its points lie beyond the same plane, so a box passing near an edge of the frustum can be
// accepted though no part of it is visible.
bool OdGsViewImpl::perspectiveFrustumContains(const OdGePoint3d* eyePoints, int count,
                                              bool all) const {
  // The frustum's apex sits at the focal length in front of the target; its half-openings follow
  // the effective field at the target plane.
  const double f = focalLength();
  const double tanY = fieldHeight() / f / 2.0;
  const double tanX = tanY * deviceAspect();
  // Each plane: all points beyond it means the set is outside.
  auto outside = [&](int plane, const OdGePoint3d& p) {
    // With f = 10 and tanY = 0.5, a point at z = 2 has d = 8 and may reach 4 up or down.
    const double d = f - p.z;  // distance in front of the apex
    switch (plane) {
      case 0:
        return d < -OdGeDefaultTol;
      case 1:
        return p.x > d * tanX + OdGeDefaultTol;
      case 2:
        return -p.x > d * tanX + OdGeDefaultTol;
      case 3:
        return p.y > d * tanY + OdGeDefaultTol;
      default:
        return -p.y > d * tanY + OdGeDefaultTol;
    }
  };
  for (int plane = 0; plane < 5; ++plane) {
    int beyond = 0;
    for (int i = 0; i < count; ++i)
      if (outside(plane, eyePoints[i])) ++beyond;
    if (all ? beyond > 0 : beyond == count) return false;
  }
  return true;
}

// Eye z grows towards the camera, so the front clip is an upper bound and the back clip a lower
// one. The tolerance widens the volume: points on its border count as inside.
bool OdGsViewImpl::pointInView(const OdGePoint3d& point) const {
  OdGePoint3d p = point;
  p.transformBy(worldToEyeMatrix());
  if (isFrontClipEnabled() && m_frontClip + OdGeDefaultTol < p.z) return false;
  if (isBackClipEnabled() && m_backClip - OdGeDefaultTol > p.z) return false;
  if (isPerspective()) return perspectiveFrustumContains(&p, 1, true);
  const double w = fieldWidth() / 2.0;
  const double h = fieldHeight() / 2.0;
  return -w - OdGeDefaultTol <= p.x && p.x <= w + OdGeDefaultTol && -h - OdGeDefaultTol <= p.y && p.y <= h + OdGeDefaultTol;
}

// Tests the eye-space bounds of the eight transformed corners. Those bounds can be larger than the
// turned box, so a true result means that it may be visible, while false means it is not.
bool OdGsViewImpl::extentsInView(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) const {
  const OdGeMatrix3d toEye = worldToEyeMatrix();
  OdGePoint3d corners[8];
  OdGePoint3d lo(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::infinity());
  OdGePoint3d hi(-lo.x, -lo.y, -lo.z);
  for (int i = 0; i < 8; ++i) {
    corners[i] = OdGePoint3d((i & 1) ? maxPoint.x : minPoint.x, (i & 2) ? maxPoint.y : minPoint.y,
                             (i & 4) ? maxPoint.z : minPoint.z);
    corners[i].transformBy(toEye);
    lo = OdGePoint3d(std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y),
                     std::min(lo.z, corners[i].z));
    hi = OdGePoint3d(std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y),
                     std::max(hi.z, corners[i].z));
  }
  if (isFrontClipEnabled() && m_frontClip + OdGeDefaultTol < lo.z) return false;
  if (isBackClipEnabled() && m_backClip - OdGeDefaultTol > hi.z) return false;
  if (isPerspective()) return perspectiveFrustumContains(corners, 8, false);
  const double w = fieldWidth() / 2.0 + OdGeDefaultTol;
  const double h = fieldHeight() / 2.0 + OdGeDefaultTol;
  return hi.x >= -w && lo.x <= w && hi.y >= -h && lo.y <= h;
}

namespace {
bool wantsCullingVolume(const OdGsBaseVectorizeDevice* device) {
  return device && (device->deviceFlags() & OdGsBaseVectorizeDevice::kCullingVolumes) != 0;
}
}  // namespace

namespace {
// The frame whose unit square is the view's field, seen from its position.
OdGeMatrix3d fieldFrame(const OdGsViewImpl& view) {
  OdGeMatrix3d frame;
  frame.setCoordSystem(view.position(), view.eyeXAxis() * view.fieldWidth(),
                       view.upVector() * view.fieldHeight(), view.eyeVector());
  return frame;
}
// From the unit square of the field to the view's pixels. The corners carry the axes'
// inversion, so both views of a derivation map alike.
OdGeMatrix3d fieldToScreen(const OdGePoint2d& first, const OdGePoint2d& second) {
  OdGeMatrix3d scale;
  scale.setToScaling(OdGeScale3d(second.x - first.x, second.y - first.y, 1.0));
  const OdGeVector3d centre((first.x + second.x) / 2.0, (first.y + second.y) / 2.0, 0.0);
  return OdGeMatrix3d::translation(centre) * scale;
}
// The corners may come in either order on each axis, as inverted axes swap them.
bool screenInside(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& outerA,
                  const OdGePoint2d& outerB) {
  const auto inside = [](double lo, double hi, double outerLo, double outerHi) {
    return std::min(lo, hi) >= std::min(outerLo, outerHi) &&
           std::max(lo, hi) <= std::max(outerLo, outerHi);
  };
  return inside(a.x, b.x, outerA.x, outerB.x) && inside(a.y, b.y, outerA.y, outerB.y);
}
}  // namespace

// Returns true when the caller has nothing left to build, false when the volume has to come from
// this view's own camera.
bool OdGsViewImpl::deriveCullingVolume() const {
  const OdUInt32 client = m_clientInfo.viewportFlags;
  if (!(client & OdGsClientViewInfo::kDependentViewport) ||
      (client & OdGsClientViewInfo::kDependentGeometry) || isPerspective())
    return false;
  const OdGsViewImpl* reference = m_device ? m_device->firstViewWithClientFlag2() : nullptr;
  // The reference view fails this same test for itself and builds from its camera, which ends the
  // recursion through its cullingVolume().
  if (!reference || reference == this) return false;
  const OdGsCullingVolume* source = reference->cullingVolume();
  if (!source) return false;
  OdGePoint2d a, b, refA, refB;
  viewScreenCorners(a, b);
  // A view without area keeps what it had.
  if (a.x == b.x || a.y == b.y) return true;
  reference->viewScreenCorners(refA, refB);
  OdGsCullingVolumePtr volume;
  if (source->volumeType() == OdGsCullingVolume::kFrustumVolume)
    volume = OdRxObjectImpl<OdGsFrustumCullingVolumeImpl, OdGsFrustumCullingVolume>::createObject();
  else
    volume = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl, OdGsOrthoCullingVolume>::createObject();
  volume->copyFrom(source);
  // The reference's world to its pixels, then from the same pixels into this view's world.
  const OdGeMatrix3d toPixels = fieldToScreen(refA, refB) * fieldFrame(*reference).inverse();
  volume->transformBy(fieldFrame(*this) * fieldToScreen(a, b).inverse() * toPixels);
  m_cullingVolume = volume;
  // Parts beyond the reference's pixels are not covered: rebuilt at every use then.
  if (!screenInside(a, b, refA, refB)) m_flags |= kCullingVolumeCurrent;
  return true;
}

void OdGsViewImpl::updateCullingVolume() const {
  // A set bit asks for a rebuild, whatever its name suggests. It is cleared before
  // deriveCullingVolume(), which may set it again on purpose.
  m_flags &= ~kCullingVolumeCurrent;
  if (!wantsCullingVolume(baseDevice())) {
    m_cullingVolume.release();
    return;
  }
  if (deriveCullingVolume()) return;
  const double w = fieldWidth(), h = fieldHeight();
  if (isPerspective()) {
    auto frustum =
        OdRxObjectImpl<OdGsFrustumCullingVolumeImpl, OdGsFrustumCullingVolume>::createObject();
    const double f = focalLength();
    // Four planes: the sides only; depth is left to the clipping.
    frustum->setFrustum(target() + eyeVector() * f, -eyeVector(), upVector(),
                        2 * std::atan(h / (2 * f)), h > 0 ? w / h : 1.0, 4, f, 1e20);
    m_cullingVolume = frustum;
  } else {
    auto ortho = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl, OdGsOrthoCullingVolume>::createObject();
    ortho->setOrtho(target(), eyeVector(), upVector(), w, h);
    m_cullingVolume = ortho;
  }
}

// The reference is to a volume the view owns and may replace at the next call, so it should not be
// kept. Null means that the device does not use culling volumes.
const OdGsCullingVolume* OdGsViewImpl::cullingVolume() const {
  // Rebuilt after a camera change, and whenever the device's option no longer matches.
  if ((m_flags & kCullingVolumeCurrent) ||
      wantsCullingVolume(baseDevice()) == m_cullingVolume.isNull())
    updateCullingVolume();
  return m_cullingVolume.get();
}

// Without a volume nothing is culled: this answers true, and classify() answers kCullInside.
bool OdGsViewImpl::intersects(const OdGsCullShape& shape) const {
  const OdGsCullingVolume* volume = cullingVolume();
  return !volume || volume->intersects(shape);
}

OdGsCullingVolume::Classification OdGsViewImpl::classify(const OdGsCullShape& shape) const {
  const OdGsCullingVolume* volume = cullingVolume();
  return volume ? volume->classify(shape) : OdGsCullingVolume::kCullInside;
}

// Changes only the volume, not the camera, so the effect lasts until the next rebuild. The call to
// cullingVolume() comes first because a pending rebuild would otherwise wipe out the
// transformation.
void OdGsViewImpl::transformBy(const OdGeMatrix3d& xfm) {
  if (cullingVolume()) m_cullingVolume->transformBy(xfm);
}
