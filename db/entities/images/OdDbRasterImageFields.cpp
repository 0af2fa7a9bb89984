// The placement, boundary and file forms that image entities and wipeouts share. An image size
// below half a pixel read from a file is taken as one pixel.
#include "db/entities/images/OdDbRasterImageFields.h"
#include <algorithm>
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {

constexpr int kImageRealPrecision = 16;
// The DXF writer tests for at least this version and the DWG methods for more than 27, which is
// the same limit.
constexpr int kClipInvertedVersion = 28;

void clampRasterImageSize(OdDbRasterImageImpl& impl) {
  if (!(impl.m_imageSize.x >= 0.5)) impl.m_imageSize.x = 1.0;
  if (!(impl.m_imageSize.y >= 0.5)) impl.m_imageSize.y = 1.0;
}

}  // namespace

// Maps pixel coordinates, with whole numbers at pixel centres and rows counted downwards, into the
// model. m_origin is the lower left corner, hence the negated m_v. In an image 100 pixels high,
// pixel (0, 0) lies at origin + 0.5 u + 99.5 v, and (-0.5, 99.5) comes out at the origin itself.
OdGeMatrix3d OdDbRasterImageImpl::pixelToModel() const {
  const OdGePoint3d origin = m_origin + m_v * (m_imageSize.y - 0.5) + m_u * 0.5;
  OdGeMatrix3d m;
  m.setCoordSystem(origin, m_u, -m_v, m_u.crossProduct(m_v));
  return m;
}

// Two points are opposite corners of a rectangle (1), more are a polygon (2), and fewer make no
// boundary (0). The file forms store this number.
int OdDbRasterImageImpl::boundaryKind() const {
  return m_clipBoundary.size() == 2 ? 1 : m_clipBoundary.size() > 2 ? 2 : 0;
}

std::vector<OdGePoint3d> OdDbRasterImageImpl::outline() const {
  std::vector<OdGePoint2d> pixels = m_clipBoundary;
  if (boundaryKind() == 1) {
    const OdGePoint2d a = pixels[0], b = pixels[1];
    // Two corners (0, 0) and (4, 2) become (0, 0), (4, 0), (4, 2), (0, 2).
    pixels = {a, OdGePoint2d(b.x, a.y), b, OdGePoint2d(a.x, b.y)};
  }
  std::vector<OdGePoint3d> points;
  if (pixels.size() < 2) return points;
  const OdGeMatrix3d toModel = pixelToModel();
  for (const OdGePoint2d& p : pixels) points.push_back(toModel * OdGePoint3d(p.x, p.y, 0.0));
  // A polygon may be held open or closed, so the first point is repeated only where it is not
  // already the last.
  if (!points.front().isEqualTo(points.back())) points.push_back(points.front());
  return points;
}

// Covers the whole image. The corners lie half a pixel outside the outer pixel centres, so a width
// of 100 runs from -0.5 to 99.5. The image size has to be set before this call.
void OdDbRasterImageImpl::setDefaultClipBoundary() {
  m_clipBoundary = {OdGePoint2d(-0.5, -0.5),
                    OdGePoint2d(m_imageSize.x - 0.5, m_imageSize.y - 0.5)};
}

OdResult OdDbRasterImageImpl::readImageDwg(OdDbDwgFiler* filer) {
  // A reference filer takes part only in the two ids below; the writer makes the same test, so
  // both sides stay in step.
  if (!odDbIsReferenceFiler(filer)) {
    m_classVersion = filer->rdInt32();
    m_origin = filer->rdPoint3d();
    m_u = filer->rdVector3d();
    m_v = filer->rdVector3d();
    m_imageSize = filer->rdVector2d();
    m_displayOptions = filer->rdInt16();
    m_clippingEnabled = filer->rdBool();
    m_brightness = filer->rdUInt8();
    m_contrast = filer->rdUInt8();
    m_fade = filer->rdUInt8();
    // Older versions have no such field, and the member then keeps its value.
    if (filer->dwgVersion() > 27) m_clipInverted = filer->rdBool();
    m_clipBoundary.clear();
    // A kind other than 1 or 2 leaves the boundary empty.
    const OdInt16 kind = filer->rdInt16();
    if (kind == 1) {
      m_clipBoundary.push_back(filer->rdPoint2d());
      m_clipBoundary.push_back(filer->rdPoint2d());
    } else if (kind == 2) {
      const OdInt32 stored = filer->rdInt32();
      // A negative count is taken as 0 before it becomes unsigned, where it would otherwise turn
      // into a huge number.
      const unsigned count = odDbCheckedDwgCount(filer, std::max<OdInt32>(stored, 0), 4);
      for (unsigned i = 0; i < count; ++i) m_clipBoundary.push_back(filer->rdPoint2d());
      // The stored points leave out the closing one: four points read give a boundary of five.
      if (!m_clipBoundary.empty()) m_clipBoundary.push_back(m_clipBoundary.front());
    }
  }
  m_definitionId = filer->rdSoftPointerId();
  m_reactorId = filer->rdHardOwnershipId();
  clampRasterImageSize(*this);
  return eOk;
}

void OdDbRasterImageImpl::writeImageDwg(OdDbDwgFiler* filer) const {
  if (!odDbIsReferenceFiler(filer)) {
    filer->wrInt32(m_classVersion);
    filer->wrPoint3d(m_origin);
    filer->wrVector3d(m_u);
    filer->wrVector3d(m_v);
    filer->wrVector2d(m_imageSize);
    filer->wrInt16(m_displayOptions);
    filer->wrBool(m_clippingEnabled);
    filer->wrUInt8(m_brightness);
    filer->wrUInt8(m_contrast);
    filer->wrUInt8(m_fade);
    if (filer->dwgVersion() > 27) filer->wrBool(m_clipInverted);
    const int kind = boundaryKind();
    filer->wrInt16(OdInt16(kind));
    if (kind == 1) {
      filer->wrPoint2d(m_clipBoundary[0]);
      filer->wrPoint2d(m_clipBoundary[1]);
    } else if (kind == 2) {
      // The closing point is implied: the reader repeats the first point. A boundary held open
      // gives all its points, so none is lost.
      const auto& b = m_clipBoundary;
      // Kind 2 means more than two points, so the first and last exist. Five points that end where
      // they began are written as four.
      const size_t count = b.front().isEqualTo(b.back()) ? b.size() - 1 : b.size();
      filer->wrInt32(OdInt32(count));
      for (size_t i = 0; i < count; ++i) filer->wrPoint2d(m_clipBoundary[i]);
    }
  }
  filer->wrSoftPointerId(m_definitionId);
  filer->wrHardOwnershipId(m_reactorId);
}

void OdDbRasterImageImpl::readImageDxf(OdDbDxfFiler* filer) {
  // Group 14 appends its points, so the old boundary must go first or the new points would be
  // added to it.
  m_clipBoundary.clear();
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 90:
        m_classVersion = filer->rdInt32();
        break;
      case 10:
        m_origin = filer->rdPoint3d();
        break;
      case 11:
        m_u = filer->rdVector3d();
        break;
      case 12:
        m_v = filer->rdVector3d();
        break;
      case 13: {
        const OdGePoint2d size = filer->rdPoint2d();
        m_imageSize = OdGeVector2d(size.x, size.y);
        break;
      }
      case 340:
        m_definitionId = filer->rdObjectId();
        break;
      case 70:
        m_displayOptions = filer->rdInt16();
        break;
      case 280:
        m_clippingEnabled = filer->rdInt8() != 0;
        break;
      case 281:
        m_brightness = OdUInt8(filer->rdInt8());
        break;
      case 282:
        m_contrast = OdUInt8(filer->rdInt8());
        break;
      case 283:
        m_fade = OdUInt8(filer->rdInt8());
        break;
      case 360:
        m_reactorId = filer->rdObjectId();
        break;
      // The boundary is built from these points alone; the kind (71) and the count (91) that the
      // writer gives fall to the default case.
      case 14:
        m_clipBoundary.push_back(filer->rdPoint2d());
        break;
      case 290:
        m_clipInverted = filer->rdBool();
        break;
      default:
        break;
    }
  }
  // This comes after the loop because the size can arrive in any group position; a size that was
  // not given is checked as well.
  clampRasterImageSize(*this);
}

void OdDbRasterImageImpl::writeImageDxf(OdDbDxfFiler* filer, const OdChar* subclass) const {
  filer->wrSubclassMarker(subclass);
  filer->wrInt32(90, m_classVersion);
  filer->wrPoint3d(10, m_origin);
  // An error in a pixel vector grows with the number of pixels: 0.000001 over 4000 pixels is
  // 0.004. Hence the explicit precision for both vectors.
  filer->wrVector3d(11, m_u, kImageRealPrecision);
  filer->wrVector3d(12, m_v, kImageRealPrecision);
  filer->wrPoint2d(13, OdGePoint2d(m_imageSize.x, m_imageSize.y));
  filer->wrObjectId(340, m_definitionId);
  filer->wrInt16(70, m_displayOptions);
  filer->wrInt8(280, m_clippingEnabled ? 1 : 0);
  filer->wrInt8(281, OdInt8(m_brightness));
  filer->wrInt8(282, OdInt8(m_contrast));
  filer->wrInt8(283, OdInt8(m_fade));
  filer->wrObjectId(360, m_reactorId);
  filer->wrInt16(71, OdInt16(boundaryKind()));
  filer->wrInt32(91, OdInt32(m_clipBoundary.size()));
  // Unlike the DWG form, a closing point is written out, and the DXF reader adds none.
  for (const OdGePoint2d& p : m_clipBoundary) filer->wrPoint2d(14, p);
  if (filer->dwgVersion() >= kClipInvertedVersion) filer->wrBool(290, m_clipInverted);
}
