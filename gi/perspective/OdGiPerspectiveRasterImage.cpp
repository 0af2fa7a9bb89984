/*
 * Re-draws a raster image as a perspective projection shows it, on a new rectangular frame. The
 * warp function projects the four corners, picks a frame around them and builds a quad map between
 * the frame's pixels and the unit square of the source. It returns an image that holds only this
 * map and the source; the pixels are made at the first read, when the editor's ensurePixels leads
 * to allocatePixels and render. Rendering reads the source through the pixel accessor and writes
 * with setPixelAt. Clones share a pixel buffer until one of them is written to.
 */
#include "gi/perspective/OdGiPerspectiveRasterImage.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr double kOneDegree = 0.017453292519943295;
// A source image read into memory for re-sampling may take at most this many bytes.
constexpr unsigned long long kMaxSourceBytes = 1ull << 30;

OdGePoint3d projected(const OdGeMatrix3d& m, const OdGePoint3d& p) {
  double out[4];
  // Full homogeneous transform: the fourth row gives w, and dividing by it makes distant parts
  // smaller. With a w of 2, a result of (2, 4, 0) becomes (1, 2, 0). A w of 0 is replaced by 1 to
  // avoid a division by zero.
  for (int r = 0; r < 4; ++r) out[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
  const double w = out[3] != 0.0 ? out[3] : 1.0;
  return OdGePoint3d(out[0] / w, out[1] / w, out[2] / w);
}

OdGeVector3d normalised(const OdGeVector3d& v) {
  const double length = v.length();
  // A vector of practically no length is returned as it is, so two corners that coincide produce
  // no infinities here.
  return length > 1e-300 ? v / length : v;
}

double roundHalfUpExactly(double x) {
  // Adding 0.5 before the floor would round the largest double below 0.5 up to 1, because the sum
  // itself is rounded. Comparing the fraction avoids that: 2.5 gives 3 and 2.4 gives 2.
  const double whole = std::floor(x);
  return x - whole >= 0.5 ? whole + 1.0 : whole;
}

}  // namespace

// ---- pixel accessor --------------------------------------------------------------------------

void OdGiRasterImagePixelsAccessor::attachImage(const OdGiRasterImage* image) {
  if (!image) throw OdError(eNullObjectPointer);
  setWrappedImage(image);
  setGeometry(image->widthInPixels(), image->heightInPixels(), image->bitsPerPixel(),
              image->rowByteSize());
  m_buffer.reset();
  // An image that offers its rows in memory is read in place. The pointer is borrowed, so it is
  // good only as long as that image keeps its rows.
  m_pixels = image->rowData();
  if (m_pixels) return;
  // Multiplied in 64 bits, so that a large picture is measured correctly against the limit before
  // anything is allocated.
  const unsigned long long bytes = static_cast<unsigned long long>(m_scanline) * m_height;
  if (bytes > kMaxSourceBytes) throw OdError(eOutOfMemory);
  allocatePixels();
  if (m_height) image->copyRows(m_buffer->data(), 0, m_height);
}

void OdGiRasterImagePixelsAccessor::allocatePixels() {
  m_buffer = std::make_shared<std::vector<OdUInt8>>(std::size_t(m_scanline) * m_height);
  m_pixels = m_buffer->data();
}

void OdGiRasterImagePixelsAccessor::sharePixelsOf(const OdGiRasterImagePixelsAccessor& other) {
  setGeometry(other.m_width, other.m_height, other.m_depth, other.m_scanline);
  m_buffer = other.m_buffer;
  // Own pixels are shared through the buffer's count. Borrowed ones are asked for again from this
  // object's own wrapped image, so setWrappedImage has to come before this call, as in the clone
  // methods.
  if (hasOwnPixels())
    m_pixels = m_buffer->data();
  else
    m_pixels = wrappedImage() ? wrappedImage()->rowData() : nullptr;
}

OdUInt32 OdGiRasterImagePixelsAccessor::pixelAt(int x, int y) const {
  // Positions outside the picture read as 0. sampleAt relies on this for the neighbours of the
  // last column and row.
  if (x < 0 || y < 0 || OdUInt32(x) >= m_width || OdUInt32(y) >= m_height || !m_pixels) return 0;
  const OdUInt8* r = row(y);
  const std::size_t at = std::size_t(x);
  switch (m_depth) {
    case 1:
      // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by 5.
      return (r[at / 8] >> (7 - at % 8)) & 1u;
    case 4:
      // The even pixel of each pair is the high half of the byte, the odd one the low half.
      return at % 2 ? r[at / 2] & 0xFu : r[at / 2] >> 4;
    case 8:
      return r[at];
    case 16:
      return OdUInt32(r[2 * at]) | OdUInt32(r[2 * at + 1]) << 8;
    case 24:
      // The lowest byte comes first, and the missing fourth is filled with 0xFF. The bytes 0x10,
      // 0x20, 0x30 give 0xFF302010.
      return OdUInt32(r[3 * at]) | OdUInt32(r[3 * at + 1]) << 8 | OdUInt32(r[3 * at + 2]) << 16 |
             0xFF000000u;
    case 32:
      return OdUInt32(r[4 * at]) | OdUInt32(r[4 * at + 1]) << 8 | OdUInt32(r[4 * at + 2]) << 16 |
             OdUInt32(r[4 * at + 3]) << 24;
    default:
      return 0;
  }
}

OdUInt32 OdGiRasterImagePixelsAccessor::sampleAt(double x, double y) const {
  // The limit of 2e9 lies inside the range of a 32-bit int, so the conversions below are defined.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9 || std::fabs(y) > 2e9) return 0;
  const int x0 = int(std::trunc(x)), y0 = int(std::trunc(y));
  // Values of fewer than 24 bits may be palette indices or packed fields, and a mean of two of
  // those could be an unrelated color. They are taken from one pixel, unmixed.
  if (m_depth < 24) return pixelAt(x0, y0);
  if (x0 < 0 || y0 < 0 || OdUInt32(x0) >= m_width || OdUInt32(y0) >= m_height) return 0;
  const OdUInt32 p[4] = {pixelAt(x0, y0), pixelAt(x0 + 1, y0), pixelAt(x0, y0 + 1),
                         pixelAt(x0 + 1, y0 + 1)};
  const double fx = x - x0, fy = y - y0;
  // Bilinear weights in 256ths. With fx = 0.25 and fy = 0.5 they are 96, 32, 96 and 32, together
  // 256.
  const OdUInt32 w[4] = {OdUInt32((1 - fx) * (1 - fy) * 256), OdUInt32(fx * (1 - fy) * 256),
                         OdUInt32((1 - fx) * fy * 256), OdUInt32(fx * fy * 256)};
  OdUInt32 result = 0;
  for (int byte = 0; byte < 4; ++byte) {
    OdUInt32 sum = 0;
    // Each byte is mixed on its own, so no carry runs into the next channel. Weights of 256 in
    // total times 255 make 65280, and the shift by 8 brings that back to 255.
    for (int k = 0; k < 4; ++k) sum += w[k] * ((p[k] >> (8 * byte)) & 0xFFu);
    result |= ((sum >> 8) & 0xFFu) << (8 * byte);
  }
  return result;
}

OdRxObjectPtr OdGiRasterImagePixelsAccessor::clone() const {
  auto* copy = new OdRxObjectImpl<OdGiRasterImagePixelsAccessor>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->setWrappedImage(cloneOfWrapped().get());
  copy->sharePixelsOf(*this);
  return held;
}

void OdGiRasterImagePixelsAccessor::copyFrom(const OdRxObject*) { throw OdError(eNotApplicable); }

// ---- pixel editor ----------------------------------------------------------------------------

void OdGiRasterImagePixelsEditor::ensurePixels() const {
  if (hasOwnPixels()) return;
  // The pixels are made on demand even for a const reader, hence the cast. For a perspective image
  // this call also renders.
  const_cast<OdGiRasterImagePixelsEditor*>(this)->allocatePixels();
}

void OdGiRasterImagePixelsEditor::copyRows(OdUInt8* bytes, OdUInt32 firstRow,
                                           OdUInt32 rowCount) const {
  ensurePixels();
  // Compared by subtraction, since firstRow + rowCount could wrap; the first test keeps the
  // subtraction from going below 0. With 10 rows, 3 rows from row 8 fail because 3 > 2.
  if (firstRow > m_height || rowCount > m_height - firstRow) throw OdError(eInvalidIndex);
  std::memcpy(bytes, row(int(firstRow)), std::size_t(rowCount) * m_scanline);
}

const OdUInt8* OdGiRasterImagePixelsEditor::rowData() const {
  ensurePixels();
  return m_pixels;
}

void OdGiRasterImagePixelsEditor::setPixelAt(int x, int y, OdUInt32 value) {
  if (x < 0 || y < 0 || OdUInt32(x) >= m_width || OdUInt32(y) >= m_height) return;
  ensurePixels();
  if (m_buffer.use_count() > 1) {  // shared with a clone: write into an own copy
    m_buffer = std::make_shared<std::vector<OdUInt8>>(*m_buffer);
    // m_pixels must follow the new buffer, or reads would still go to the one shared with the
    // clone.
    m_pixels = m_buffer->data();
  }
  OdUInt8* r = ownRow(y);
  const std::size_t at = std::size_t(x);
  switch (m_depth) {
    case 1: {
      const OdUInt8 bit = OdUInt8(0x80u >> (at % 8));
      // Only the one bit changes. For x = 10 it is 0x20 in byte 1, the bit that pixelAt reads
      // back.
      r[at / 8] = (value & 1u) ? OdUInt8(r[at / 8] | bit) : OdUInt8(r[at / 8] & ~bit);
      break;
    }
    case 4:
      r[at / 2] = at % 2 ? OdUInt8((r[at / 2] & 0xF0u) | (value & 0xFu))
                         : OdUInt8((r[at / 2] & 0x0Fu) | (value & 0xFu) << 4);
      break;
    case 8:
      r[at] = OdUInt8(value);
      break;
    case 16:
      r[2 * at] = OdUInt8(value);
      r[2 * at + 1] = OdUInt8(value >> 8);
      break;
    case 24:
      // The top byte of the value is dropped: pixelAt supplies it as 0xFF when reading.
      for (int k = 0; k < 3; ++k) r[3 * at + k] = OdUInt8(value >> (8 * k));
      break;
    case 32:
      for (int k = 0; k < 4; ++k) r[4 * at + k] = OdUInt8(value >> (8 * k));
      break;
    default:
      break;
  }
}

OdRxObjectPtr OdGiRasterImagePixelsEditor::clone() const {
  // A clone holds the pixels as they are seen: a perspective image renders first.
  ensurePixels();
  auto* copy = new OdRxObjectImpl<OdGiRasterImagePixelsEditor>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->setWrappedImage(cloneOfWrapped().get());
  copy->sharePixelsOf(*this);
  return held;
}

// ---- quad map --------------------------------------------------------------------------------

OdGiPerspectiveQuadMap::OdGiPerspectiveQuadMap(const OdGePoint2d& q0, const OdGePoint2d& q1,
                                               const OdGePoint2d& q2, const OdGePoint2d& q3)
    : m_q0(q0) {
  // The edges from q0 to q1 and from q0 to q3 become the axes of a slanted frame, in which q1 is
  // (1, 0) and q3 is (0, 1).
  m_m[0][0] = q1.x - q0.x;
  m_m[1][0] = q1.y - q0.y;
  m_m[0][1] = q3.x - q0.x;
  m_m[1][1] = q3.y - q0.y;
  const double det = m_m[0][0] * m_m[1][1] - m_m[0][1] * m_m[1][0];
  if (det != 0.0 && std::isfinite(1.0 / det)) {
    m_inv[0][0] = m_m[1][1] / det;
    m_inv[0][1] = -m_m[0][1] / det;
    m_inv[1][0] = -m_m[1][0] / det;
    m_inv[1][1] = m_m[0][0] / det;
  }
  const double rx = q2.x - q0.x, ry = q2.y - q0.y;
  // (e, d) is the corner q2 in that frame. It is (1, 1) for a parallelogram, where g and h become
  // 0 and the map is plainly affine.
  const double e = m_inv[0][0] * rx + m_inv[0][1] * ry;
  const double d = m_inv[1][0] * rx + m_inv[1][1] * ry;
  // These terms make toSquare send q2 to (1, 1) while q1 and q3 stay put. For corners (0,0),
  // (4,0), (2,2), (0,2), e is 0.5 and d is 1, so g = 0 and h = -0.5. At q2 the divisor is 0.5, and
  // both results come to 1.
  m_g = (d - 1) / e;
  m_h = (e - 1) / d;
  m_a = m_g + 1;
  m_b = m_h + 1;
  // The same map solved the other way for toPixels. In that example f = 2, gamma = 0, delta = 1,
  // alpha = 1 and beta = 2, which takes (1, 1) back to (2, 2).
  const double f = 1 / (e + d - 1);
  m_gamma = f * (1 - d);
  m_delta = f * (1 - e);
  m_alpha = f * e;
  m_beta = f * d;
}

OdGePoint2d OdGiPerspectiveQuadMap::toSquare(const OdGePoint2d& pixel) const {
  const double px = pixel.x - m_q0.x, py = pixel.y - m_q0.y;
  const double a = m_inv[0][0] * px + m_inv[0][1] * py;
  const double b = m_inv[1][0] * px + m_inv[1][1] * py;
  const double w = 1 / (m_g * a + m_h * b + 1);
  return OdGePoint2d(m_a * a * w, m_b * b * w);
}

OdGePoint2d OdGiPerspectiveQuadMap::toPixels(const OdGePoint2d& square) const {
  const double w = 1 / (m_gamma * square.x + m_delta * square.y + 1);
  const double s = m_alpha * square.x * w, t = m_beta * square.y * w;
  return OdGePoint2d(m_q0.x + m_m[0][0] * s + m_m[0][1] * t,
                     m_q0.y + m_m[1][0] * s + m_m[1][1] * t);
}

// ---- the warped image ------------------------------------------------------------------------

void OdGiPerspectiveRasterImage::setUp(const OdGiRasterImage* source, OdUInt32 width,
                                       OdUInt32 height, OdUInt32 scanline,
                                       const OdGiPerspectiveQuadMap& map) {
  setWrappedImage(source);
  setGeometry(width, height, source->bitsPerPixel(), scanline);
  // Nothing is rendered yet. The source is read only when pixels are first wanted, so a warped
  // image that nobody reads costs little.
  m_map = std::make_unique<OdGiPerspectiveQuadMap>(map);
}

void OdGiPerspectiveRasterImage::allocatePixels() {
  // The buffer must exist before render runs. setPixelAt calls ensurePixels, which would otherwise
  // come back here and render again without end.
  OdGiRasterImagePixelsEditor::allocatePixels();
  render();
}

void OdGiPerspectiveRasterImage::render() {
  if (!m_map) return;
  auto* source = new OdRxObjectImpl<OdGiRasterImagePixelsAccessor>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(source), kOdRxObjAttach);
  source->attachImage(&wrapped());
  // Counts whole blocks of 65536 pixels, the least work worth a band: 1024 by 512 pixels give 8,
  // and 300 by 300 give 1. Below 2 the context is not even asked for its threads.
  const unsigned long long n = (static_cast<unsigned long long>(m_width) * m_height) >> 16;
  OdUInt32 threads = 1;
  if (n >= 2)
    if (OdGiPerspectivePreprocessorContext* context = odGiPerspectiveContextOf(&wrapped()))
      threads = std::max<OdUInt32>(context->threadCount(), 1);
  m_bands = OdUInt32(std::min<unsigned long long>(n, threads));
  if (m_bands <= 1) {
    m_bands = 1;
    renderRows(0, m_height, *source);
    return;
  }
  // Bands split the rows the way a pool would take them; with no pool they run here in turn.
  const OdUInt32 perBand = m_height / m_bands;
  OdUInt32 first = 0;
  for (OdUInt32 band = 0; band < m_bands; ++band) {
    // The first band takes the remainder, so the bands cover every row once. Ten rows in 3 bands
    // are split into 4, 3 and 3.
    const OdUInt32 rows = band == 0 ? m_height - (m_bands - 1) * perBand : perBand;
    renderRows(first, first + rows, *source);
    first += rows;
  }
}

void OdGiPerspectiveRasterImage::renderRows(OdUInt32 firstRow, OdUInt32 endRow,
                                            const OdGiRasterImagePixelsAccessor& source) {
  const double srcW = source.widthInPixels(), srcH = source.heightInPixels();
  for (OdUInt32 i = firstRow; i < endRow; ++i)
    for (OdUInt32 j = 0; j < m_width; ++j) {
      // Works backwards from each pixel of the new image to the source, so no target pixel is
      // skipped. The 0.5 takes the pixel's center rather than its corner.
      const OdGePoint2d square = m_map->toSquare(OdGePoint2d(j + 0.5, i + 0.5));
      setPixelAt(int(j), int(i), source.sampleAt(square.x * srcW, square.y * srcH));
    }
}

// ---- the warp --------------------------------------------------------------------------------

double odGiCornerRightAngleDeviation(const OdGePoint3d c[4], const OdGeVector3d& normal) {
  double worst = 0.0;
  for (int k = 0; k < 4; ++k) {
    // The vectors run from corner k to the next and to the previous one; adding 3 modulo 4 steps
    // back without a negative index.
    const OdGeVector3d a = c[(k + 1) % 4] - c[k], b = c[(k + 3) % 4] - c[k];
    // c0 from c1 - c0 to c3 - c0; every other corner between its two edges the same way round.
    const OdGeVector3d from = k == 0 ? a : b, to = k == 0 ? b : a;
    double angle = std::atan2(from.crossProduct(to).dotProduct(normal), from.dotProduct(to));
    // Folds the angle into 0 to 180 degrees, so the turning direction does not matter: -90 becomes
    // 270 and then 90, a deviation of 0.
    if (angle < 0) angle += 2 * OdaPI;
    if (angle > OdaPI) angle = 2 * OdaPI - angle;
    worst = std::max(worst, std::fabs(angle - OdaPI / 2));
  }
  return worst;
}

// Origin, u, v and boundary are read first and overwritten at the end. When only the frame moves,
// result stays null and the boundary is untouched, so the caller goes on with its own image.
void odGiPerspectiveWarpRasterImage(OdGiRasterImagePtr& result, const OdGiRasterImage* image,
                                    OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v,
                                    OdGePoint2dArray& boundary, const OdGeMatrix3d& matrix,
                                    bool force) {
  result.release();
  if (!image) throw OdError(eNullObjectPointer);
  const double W = image->widthInPixels(), H = image->heightInPixels();
  // u and v are the steps for one pixel, so W and H steps reach the far edges. The order of the
  // corners is the one the quad map expects.
  OdGePoint3d c[4] = {origin, origin + u * W, origin + u * W + v * H, origin + v * H};
  for (OdGePoint3d& corner : c) corner = projected(matrix, corner);
  const OdGeVector3d N = normalised((c[1] - c[0]).crossProduct(c[3] - c[0]));
  // Fallback without re-sampling: the frame follows the projected corners 0, 1 and 3, and the
  // fourth corner is not considered.
  const auto moveOnly = [&] {
    origin = c[0];
    u = W > 0 ? (c[1] - c[0]) / W : OdGeVector3d();
    v = H > 0 ? (c[3] - c[0]) / H : OdGeVector3d();
  };
  if (!(W > 0) || !(H > 0)) return moveOnly();
  // Corners this close to right angles still look like a rectangle, so new pixels are not worth
  // making unless the caller forces them.
  if (!force && odGiCornerRightAngleDeviation(c, N) < kOneDegree) return moveOnly();

  OdGeVector3d d, p;
  double extA = 0, extB = 0, kept = -1;
  OdGePoint3d frameOrigin;
  for (int i = 0; i < 4; ++i) {
    // Tries a rectangle along each edge of the projected quad and keeps the one with the largest
    // area.
    const OdGeVector3d di = normalised(c[(i + 1) % 4] - c[i]);
    const OdGeVector3d pi = normalised(N.crossProduct(di));
    // Starting at 0 is right because corner i is itself one of the points and lies at 0 on both
    // axes.
    double minA = 0, maxA = 0, minB = 0, maxB = 0;
    for (const OdGePoint3d& ck : c) {
      const double a = (ck - c[i]).dotProduct(di), b = (ck - c[i]).dotProduct(pi);
      minA = std::min(minA, a), maxA = std::max(maxA, a);
      minB = std::min(minB, b), maxB = std::max(maxB, b);
    }
    const double area = (maxA - minA) * (maxB - minB);
    // The margin lets rounding noise not decide between equal areas: for a true rectangle the
    // first edge stays chosen, and the new frame runs along the old u.
    if (kept < 0 || area > kept + 1e-10) {
      kept = area;
      d = di, p = pi;
      extA = maxA - minA, extB = maxB - minB;
      // Corners may lie behind corner i on either axis, so the origin moves back to the smallest
      // values.
      frameOrigin = c[i] + di * minA + pi * minB;
    }
  }
  // Seen edge on, or a picture beyond the pixel budget: the image keeps its frame.
  const double e = std::min(extA, extB);
  if (!(e > 1e-300) || !std::isfinite(extA) || !std::isfinite(extB)) return moveOnly();
  // The shorter side of the frame gets as many pixels as the shorter side of the source. For a
  // source of 200 by 100 and a frame of 6 by 4 units, s is 25 and the new image is 150 by 100.
  const double s = std::min(W, H) / e;
  const double newW = roundHalfUpExactly(s * extA), newH = roundHalfUpExactly(s * extB);
  // The negated comparisons also catch NaN, and a side that rounds to 0 pixels ends here before it
  // is divided by.
  if (!(newW >= 1) || !(newH >= 1) || newW * newH > kOdGiPerspectiveImagePixelBudget)
    return moveOnly();

  OdGePoint2d q[4];
  // The projected corners in pixels of the new image, measured from the frame's origin.
  for (int k = 0; k < 4; ++k)
    q[k] = OdGePoint2d((c[k] - frameOrigin).dotProduct(d) / extA * newW,
                       (c[k] - frameOrigin).dotProduct(p) / extB * newH);
  const OdGiPerspectiveQuadMap map(q[0], q[1], q[2], q[3]);

  const unsigned long long bits = static_cast<unsigned long long>(newW) * image->bitsPerPixel();
  unsigned long long scanline = (bits + 7) / 8;
  const OdUInt32 align = image->rowAlignment() ? image->rowAlignment() : 1;
  // Rows are padded to the source's alignment: 150 pixels of 24 bits take 450 bytes, which become
  // 452 for an alignment of 4. An alignment of 0 is treated as 1, since the modulo needs a
  // divisor.
  if (scanline % align) scanline += align - scanline % align;
  auto* warped = new OdRxObjectImpl<OdGiPerspectiveRasterImage>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(warped), kOdRxObjAttach);
  warped->setUp(image, OdUInt32(newW), OdUInt32(newH), OdUInt32(scanline), map);

  // No boundary means the whole picture. It now needs an explicit outline, because the new frame
  // is usually larger than the projected quad and its corners show nothing of the source.
  if (boundary.isEmpty()) {
    boundary.append(OdGePoint2d(-0.5, -0.5));
    boundary.append(OdGePoint2d(-0.5, H - 0.5));
    boundary.append(OdGePoint2d(W - 0.5, H - 0.5));
    boundary.append(OdGePoint2d(W - 0.5, -0.5));
  }
  for (OdGePoint2d& b : boundary) {
    // The boundary counts y from the opposite edge to the map, so y is turned over on the way in
    // and back on the way out. With a source of 200 by 100, (50, 25) enters the map as (0.25,
    // 0.75).
    const OdGePoint2d mapped = map.toPixels(OdGePoint2d(b.x / W, 1 - b.y / H));
    b = OdGePoint2d(mapped.x, newH - mapped.y);
  }
  origin = frameOrigin;
  // Dividing by the rounded pixel counts makes the image span the frame exactly: 6 units over 150
  // pixels are 0.04 for each.
  u = d * extA / newW;
  v = p * extB / newH;
  result = OdGiRasterImagePtr(static_cast<OdGiRasterImage*>(warped));
}
