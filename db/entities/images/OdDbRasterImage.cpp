// The image entity's own operations, its boundary geometry and its file forms.
#include "db/entities/images/OdDbRasterImage.h"
#include <algorithm>
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/images/OdDbRasterImageDef.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbImage, OdDbEntity, OdDbImageImpl, u"AcDbImage")
ODDB_DEFINE_DRAWING_CLASS(OdDbRasterImage, OdDbImage, OdDbRasterImageEntityImpl,
                          u"AcDbRasterImage")

namespace {
// Used both to recognise the subclass section on reading and to mark it on writing, so the two
// stay in step.
const OdChar* const kRasterImageSubclass = u"AcDbRasterImage";

// Projects p on the line through a and b and clamps the foot to the segment. With a (0, 0), b (10,
// 0) and p (14, 3), t is 1.4, clamped to 1, so the distance is taken to b: 5. A segment of no
// length is measured as the point a.
double pointToSegmentDistance(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const OdGeVector2d ab = b - a;
  const double length2 = ab.x * ab.x + ab.y * ab.y;
  double t = length2 > 0.0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const OdGePoint2d q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}
}  // namespace

// Not const: before building the points it may take over the definition's size and reset the clip
// boundary. The result is closed, its first point repeated at the end.
std::vector<OdGePoint3d> OdDbRasterImageEntityImpl::clipBoundaryInModel(bool mayLoad) {
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(m_definitionId.openObject(OdDb::kForRead));
  if (!def.isNull() && def->isImageLoaded()) {
    OdGiRasterImagePtr picture = def->imageObject(mayLoad);
    const OdGeVector2d size = def->imageSizeValue();
    // The old boundary is in pixels of the old size, so a changed size replaces it with the
    // default one. Without a picture, or with a size below one pixel, the held size and boundary
    // stay.
    if (!picture.isNull() && !size.isEqualTo(m_imageSize) && size.x >= 1.0 && size.y >= 1.0) {
      m_imageSize = size;
      setDefaultClipBoundary();
    }
  }
  std::vector<OdGePoint3d> points;
  const OdGeMatrix3d toModel = pixelToModel();
  const auto add = [&](double x, double y) { points.push_back(toModel * OdGePoint3d(x, y, 0.0)); };
  const int kind = boundaryKind();
  // Clipping has to be enabled, a boundary present and the kClip option set; failing one of these,
  // the whole frame is returned.
  if (m_clippingEnabled && kind != 0 && (m_displayOptions & kClip)) {
    if (kind == 2) {
      for (const OdGePoint2d& p : m_clipBoundary) add(p.x, p.y);
      // Closes the polygon only when its points do not already end where they began.
      if (!points.front().isEqualTo(points.back())) points.push_back(points.front());
    } else {
      // Two opposite corners become a closed rectangle: (10, 20) and (30, 40) give (10, 20), (10,
      // 40), (30, 40), (30, 20), (10, 20).
      const OdGePoint2d a = m_clipBoundary[0], b = m_clipBoundary[1];
      add(a.x, a.y), add(a.x, b.y), add(b.x, b.y), add(b.x, a.y), add(a.x, a.y);
    }
    return points;
  }
  // Pixel centres lie on whole numbers, so the frame reaches half a pixel beyond them: a 640 by
  // 480 picture spans -0.5 to 639.5 and -0.5 to 479.5.
  const double w = m_imageSize.x, h = m_imageSize.y;
  add(-0.5, h - 0.5), add(w - 0.5, h - 0.5), add(w - 0.5, -0.5), add(-0.5, -0.5),
      add(-0.5, h - 0.5);
  return points;
}

// Makes a frame with a hole out of one outline by cutting a seam between the clip polygon and the
// frame, walked once each way. For a 100 by 100 picture clipped to (10, 20) and (60, 70), the
// nearest point is (10, 20) on the left edge, the foot is (-0.5, 20), and the outline has 12
// points. With fewer than two boundary points the result stays empty.
void OdDbRasterImageEntityImpl::buildInvertedClipPolygon() {
  m_invertedClip.clear();
  if (m_clipBoundary.size() < 2) return;
  std::vector<OdGePoint2d> polygon = m_clipBoundary;
  if (polygon.size() == 2) {
    const OdGePoint2d a = polygon[0], b = polygon[1];
    polygon = {a, OdGePoint2d(a.x, b.y), b, OdGePoint2d(b.x, a.y), a};
  }
  const double w = m_imageSize.x, h = m_imageSize.y;
  const OdGePoint2d corners[4] = {OdGePoint2d(-0.5, -0.5), OdGePoint2d(-0.5, h - 0.5),
                                  OdGePoint2d(w - 0.5, h - 0.5), OdGePoint2d(w - 0.5, -0.5)};
  // The polygon is joined to the frame at its point nearest to a frame edge.
  std::size_t nearestPoint = 0;
  int nearestEdge = 0;
  double best = 0.0;
  bool found = false;
  // On equal distances the first pair found wins, as only a smaller distance replaces it.
  for (std::size_t i = 0; i < polygon.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const double d = pointToSegmentDistance(polygon[i], corners[k], corners[(k + 1) % 4]);
      if (!found || d < best) best = d, nearestPoint = i, nearestEdge = k, found = true;
    }
  const OdGePoint2d a = corners[nearestEdge], b = corners[(nearestEdge + 1) % 4];
  const OdGeVector2d edge = b - a;
  const double length2 = edge.x * edge.x + edge.y * edge.y;
  const OdGePoint2d& p = polygon[nearestPoint];
  const double t = length2 > 0.0 ? ((p - a).x * edge.x + (p - a).y * edge.y) / length2 : 0.0;
  const OdGePoint2d foot = a + edge * t;
  // The outline runs along the polygon to the nearest point and then out to the foot of the seam.
  for (std::size_t i = 0; i <= nearestPoint; ++i) m_invertedClip.push_back(polygon[i]);
  m_invertedClip.push_back(foot);
  // Goes round the frame against the order of the corners, from the edge's start to its end, so
  // that it returns to the foot along the same edge. For edge 1 the corners are 1, 0, 3, 2; adding
  // 4 keeps the index from going negative.
  for (int j = 0; j < 4; ++j) m_invertedClip.push_back(corners[((nearestEdge - j) % 4 + 4) % 4]);
  m_invertedClip.push_back(foot);
  // Starts again at the nearest point, which therefore appears twice and closes the seam.
  for (std::size_t i = nearestPoint; i < polygon.size(); ++i) m_invertedClip.push_back(polygon[i]);
}

void OdDbRasterImage::setImageDefId(const OdDbObjectId& id) {
  assertWriteEnabled();
  imageImpl()->m_definitionId = id;
  // Called for its effect: it copies the new definition's size into m_imageSize. A null id keeps
  // the size held before.
  if (!id.isNull()) imageSizeInPixels(false);
}

OdDbObjectId OdDbRasterImage::imageDefId() const {
  assertReadEnabled();
  return imageImpl()->m_definitionId;
}

void OdDbRasterImage::setReactorId(const OdDbObjectId& id) {
  assertWriteEnabled();
  imageImpl()->m_reactorId = id;
}

OdDbObjectId OdDbRasterImage::reactorId() const {
  assertReadEnabled();
  return imageImpl()->m_reactorId;
}

// Two points are opposite corners of a rectangle, more are a polygon. The count is checked first,
// so a refused call changes nothing.
void OdDbRasterImage::setClipBoundary(const std::vector<OdGePoint2d>& points) {
  if (points.size() < 2) throw OdError(eInvalidInput);
  assertWriteEnabled();
  imageImpl()->m_clipBoundary = points;
  imageImpl()->m_clippingEnabled = true;
  // This polygon was derived from the previous boundary and no longer fits.
  imageImpl()->m_invertedClip.clear();
}

std::vector<OdGePoint2d> OdDbRasterImage::clipBoundary() const {
  assertReadEnabled();
  return imageImpl()->m_clipBoundary;
}

std::vector<OdGePoint3d> OdDbRasterImage::clipBoundaryInModel() const {
  assertReadEnabled();
  return imageImpl()->clipBoundaryInModel(true);
}

void OdDbRasterImage::resetClipBoundary() {
  assertWriteEnabled();
  imageImpl()->setDefaultClipBoundary();
  imageImpl()->m_invertedClip.clear();
}

OdGeMatrix3d OdDbRasterImage::pixelToModelTransform() const {
  assertReadEnabled();
  return imageImpl()->pixelToModel();
}

OdResult OdDbRasterImage::setBrightness(OdInt8 value) {
  // The unsigned cast lets one comparison refuse negative values too: -1 becomes 255. Contrast and
  // fade are checked the same way.
  if (OdUInt8(value) > 100) return eInvalidInput;
  assertWriteEnabled();
  imageImpl()->m_brightness = OdUInt8(value);
  return eOk;
}

OdResult OdDbRasterImage::setContrast(OdInt8 value) {
  if (OdUInt8(value) > 100) return eInvalidInput;
  assertWriteEnabled();
  imageImpl()->m_contrast = OdUInt8(value);
  return eOk;
}

OdResult OdDbRasterImage::setFade(OdInt8 value) {
  if (OdUInt8(value) > 100) return eInvalidInput;
  assertWriteEnabled();
  imageImpl()->m_fade = OdUInt8(value);
  return eOk;
}

OdInt8 OdDbRasterImage::brightness() const {
  assertReadEnabled();
  return OdInt8(imageImpl()->m_brightness);
}

OdInt8 OdDbRasterImage::contrast() const {
  assertReadEnabled();
  return OdInt8(imageImpl()->m_contrast);
}

OdInt8 OdDbRasterImage::fade() const {
  assertReadEnabled();
  return OdInt8(imageImpl()->m_fade);
}

// The options are a bit mask, and bits outside it are kept: switching 4 off in 7 leaves 3.
void OdDbRasterImage::setDisplayOption(OdInt16 options, bool on) {
  assertWriteEnabled();
  OdInt16& held = imageImpl()->m_displayOptions;
  held = on ? OdInt16(held | options) : OdInt16(held & ~options);
}

// True when at least one of the given bits is set, not necessarily all of them.
bool OdDbRasterImage::isDisplayOptionSet(OdInt16 options) const {
  assertReadEnabled();
  return (imageImpl()->m_displayOptions & options) != 0;
}

// Although const, it updates the size held in the impl unless cachedOnly is set. When no
// definition can be opened, the held size is answered. The clip boundary is left as it is.
OdGeVector2d OdDbRasterImage::imageSizeInPixels(bool cachedOnly) const {
  assertReadEnabled();
  OdDbRasterImageEntityImpl* impl = imageImpl();
  if (!cachedOnly) {
    OdDbRasterImageDefPtr def =
        OdDbRasterImageDef::cast(impl->m_definitionId.openObject(OdDb::kForRead));
    if (!def.isNull()) impl->m_imageSize = def->imageSizeValue();
  }
  return impl->m_imageSize;
}

bool OdDbRasterImage::setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u,
                                     const OdGeVector3d& v) {
  const OdGeVector2d size = imageImpl()->m_clippingEnabled ? imageSizeInPixels(false)
                                                           : imageSizeInPixels(true);
  // The size is the divisor below, so a size under one pixel is turned away before anything is
  // written.
  if (size.x < 1.0 || size.y < 1.0) return false;
  assertWriteEnabled();
  imageImpl()->m_origin = origin;
  // Stored per pixel: a whole-picture u of length 200 over 400 pixels is kept as 0.5.
  imageImpl()->m_u = u / size.x;
  imageImpl()->m_v = v / size.y;
  return true;
}

// Multiplies the per-pixel vectors by the held size, undoing the division in setOrientation; a
// later change of that size changes the vectors answered here.
void OdDbRasterImage::orientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const {
  assertReadEnabled();
  const OdDbRasterImageEntityImpl* impl = imageImpl();
  origin = impl->m_origin;
  u = impl->m_u * impl->m_imageSize.x;
  v = impl->m_v * impl->m_imageSize.y;
}

void OdDbRasterImage::setClipInverted(bool inverted) {
  assertWriteEnabled();
  imageImpl()->m_clipInverted = inverted;
  imageImpl()->m_invertedClip.clear();
}

bool OdDbRasterImage::isClipInverted() const {
  assertReadEnabled();
  return imageImpl()->m_clipInverted;
}

bool OdDbRasterImage::isClippingEnabled() const {
  assertReadEnabled();
  return imageImpl()->m_clippingEnabled;
}

OdResult OdDbRasterImage::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  // Cleared before the fields are read, since a later clear would also drop a polygon handed to
  // keepInvertedClipPolygon during reading.
  imageImpl()->m_invertedClip.clear();
  return imageImpl()->readImageDwg(filer);
}

void OdDbRasterImage::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // The entity's own fields come first, the order in which readDwgFields takes them back.
  OdDbEntity::writeDwgFields(filer);
  imageImpl()->writeImageDwg(filer);
}

OdResult OdDbRasterImage::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass section the image keeps the values it has, and the read still counts as
  // successful.
  if (!filer->atSubclassData(kRasterImageSubclass)) return eOk;
  imageImpl()->m_invertedClip.clear();
  imageImpl()->readImageDxf(filer);
  return eOk;
}

void OdDbRasterImage::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  imageImpl()->writeImageDxf(filer, kRasterImageSubclass);
}
