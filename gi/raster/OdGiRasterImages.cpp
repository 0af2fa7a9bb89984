/*
 * Gives the raster interface its shared operations and the light pictures built on other data: a
 * description without pixels, a view of BGRA pixels, and wrappers that crop, recolour or tag
 * another picture. A wrapper reaches its inner picture through wrapped(), which throws when there
 * is none, and the setters here pass on through wrappedParam(), which does nothing in that case.
 * Cloning a wrapper clones the inner picture first and wraps the copy, so later settings on one do
 * not reach the other's. The odGi functions near the end build these objects and return them
 * already held by a smart pointer.
 */
#include "gi/raster/OdGiRasterImages.h"
#include <algorithm>
#include <cstring>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRasterImage, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRasterImageParam, OdGiRasterImage)

namespace {
template <class T, class... Args>
OdGiRasterImagePtr make(Args&&... args) {
  // The new object goes straight into a smart pointer that takes over its reference, so no caller
  // handles a bare pointer.
  return OdGiRasterImagePtr(
      static_cast<OdGiRasterImage*>(new OdRxObjectImpl<T>(std::forward<Args>(args)...)),
      kOdRxObjAttach);
}
template <class T, class... Args>
OdRxObjectPtr makeObject(Args&&... args) {
  return OdRxObjectPtr(static_cast<OdRxObject*>(new OdRxObjectImpl<T>(std::forward<Args>(args)...)),
                       kOdRxObjAttach);
}
// The low `bits` bits of `value`, computed on eight bits.
OdUInt8 component(OdUInt32 word, OdUInt8 shift, OdUInt8 bits) {
  if (bits == 0) return 0;
  // Wider fields are cut to their low eight bits, and narrower ones are not scaled up: word 0x7C00
  // with shift 10 and 5 bits gives 31, not 255.
  const OdUInt32 mask = bits >= 8 ? 0xFFu : ((1u << bits) - 1u);
  // Shifting a 32-bit value by 32 or more is undefined in C++, so such a shift gives 0.
  return OdUInt8((shift >= 32 ? 0 : word >> shift) & mask);
}
OdUInt32 brightnessOf(OdUInt32 word) {
  // Red is the low byte. The weights add up to 100, so white gives 25500; the result serves only
  // to compare two colours.
  return 30 * (word & 0xFF) + 59 * ((word >> 8) & 0xFF) + 11 * ((word >> 16) & 0xFF);
}
}  // namespace

// Works in 64 bits and returns 0 when the row does not fit 32, so callers must treat 0 as a
// failure, as OdExGiRasterImage::create does. Ten pixels of 1 bit at alignment 4 need 10 bits,
// hence 2 bytes, rounded up to 4. An alignment of 0 counts as 1.
OdUInt32 odGiRowBytes(OdUInt32 width, OdUInt32 bitsPerPixel, OdUInt32 alignment) {
  const unsigned long long bits = static_cast<unsigned long long>(width) * bitsPerPixel;
  unsigned long long bytes = bits / 8 + (bits % 8 ? 1 : 0);
  if (alignment == 0) alignment = 1;
  if (bytes % alignment) bytes += alignment - bytes % alignment;
  return bytes > 0xFFFFFFFFull ? 0 : static_cast<OdUInt32>(bytes);
}

OdUInt32 odScanLineBytes(OdUInt32 width, OdUInt32 bitsPerPixel) {
  return odGiRowBytes(width, bitsPerPixel, 4);
}

// The values follow the field order of OdGiPixelLayout: shift and bits of red, green, blue and
// alpha, then the pixel size. Red at shift 16 and blue at 0 mean that blue is the first byte in
// memory.
OdGiPixelLayout odGiBgrLayout() { return {16, 8, 8, 8, 0, 8, 0, 0, 24}; }
OdGiPixelLayout odGiBgraLayout() { return {16, 8, 8, 8, 0, 8, 24, 8, 32}; }

// ---- the interface's own operations -------------------------------------------------------------

OdGiRasterImagePtr OdGiRasterImage::cropped(OdUInt32 x, OdUInt32 y, OdUInt32 width,
                                            OdUInt32 height) const {
  return odGiCropRasterImage(this, x, y, width, height);
}

// Tags the picture in place when it can take the tag, and wraps it otherwise. In the first case
// the change is seen by everyone who holds this picture, although the method is const.
OdGiRasterImagePtr OdGiRasterImage::withSource(int kind, const OdString* path) const {
  // Without a path only the kind is compared, and a path already set is left as it is.
  if (sourceKind() == kind && (!path || sourcePath() == *path)) return OdGiRasterImagePtr(this);
  OdGiRasterImageParamPtr param = OdGiRasterImageParam::cast(this);
  if (param.get()) {
    const OdUInt32 bits = param->settableParams();
    // Both settings must be possible before either is made, so a picture that takes a kind but no
    // path is wrapped rather than half tagged.
    if ((bits & OdGiRasterImageParam::kSourceKind) &&
        (!path || (bits & OdGiRasterImageParam::kSourcePath))) {
      param->setSourceKind(kind);
      if (path) param->setSourcePath(*path);
      return OdGiRasterImagePtr(this);
    }
  }
  return path ? odGiSourceWithPathWrapperFor(this, kind, *path) : odGiSourceWrapperFor(this, kind);
}

// ---- description --------------------------------------------------------------------------------

void OdGiRasterImageDesc::copyFieldsFrom(const OdGiRasterImageDesc& other) {
  m_width = other.m_width, m_height = other.m_height, m_depth = other.m_depth;
  m_paletteSize = other.m_paletteSize, m_alignment = other.m_alignment, m_layout = other.m_layout;
  m_unit = other.m_unit, m_xPerUnit = other.m_xPerUnit, m_yPerUnit = other.m_yPerUnit;
  // Only the pointer is copied, so the borrowed bytes must outlive both descriptions.
  m_borrowedPalette = other.m_borrowedPalette;
  m_ownedPalette = other.m_ownedPalette;  // an owned palette is copied again, a borrowed one shared
  m_sourceKind = other.m_sourceKind, m_alphaMode = other.m_alphaMode,
  m_sourcePath = other.m_sourcePath;
}

int OdGiRasterImageDesc::nativeResolution(double& xPerUnit, double& yPerUnit) const {
  xPerUnit = m_xPerUnit;
  yPerUnit = m_yPerUnit;
  return m_unit;
}

OdUInt32 OdGiRasterImageDesc::paletteByteSize() const {
  // The low two bits of the stored size carry a mark: a remainder of 1 means that the palette is
  // owned and the real size is one less. So 1025 stands for 1024 owned bytes, and 1024 for as many
  // borrowed ones.
  return (m_paletteSize & 3u) == 1u ? m_paletteSize - 1 : m_paletteSize;
}

OdUInt32 OdGiRasterImageDesc::paletteColorCount() const {
  // Entries are as wide as the layout says: 1024 bytes at 32 bits or 768 at 24 bits both make 256
  // colours. An unset layout gives 0 instead of a division by zero.
  return m_layout.bitsPerPixel == 0 ? 0 : paletteByteSize() * 8 / m_layout.bitsPerPixel;
}

void OdGiRasterImageDesc::copyPalette(OdUInt8* bytes) const {
  if (bytes && palette() && paletteByteSize()) std::memcpy(bytes, palette(), paletteByteSize());
}

// An index past the palette reads as 0 rather than past its bytes.
OdUInt32 OdGiRasterImageDesc::paletteColor(OdUInt32 index) const {
  const unsigned long long offset =
      static_cast<unsigned long long>(index) * m_layout.bitsPerPixel / 8;
  const OdUInt8* bytes = palette();
  if (!bytes || offset >= paletteByteSize()) return 0;
  OdUInt8 raw[4] = {};
  // The last entry may have fewer than four bytes left. In a 24-bit palette of 768 bytes, index
  // 255 starts at 765; three bytes are copied and the fourth stays 0.
  std::memcpy(raw, bytes + offset, std::min<unsigned long long>(4, paletteByteSize() - offset));
  const OdUInt32 word =
      raw[0] | OdUInt32(raw[1]) << 8 | OdUInt32(raw[2]) << 16 | OdUInt32(raw[3]) << 24;
  const OdGiPixelLayout& l = m_layout;
  // The components are moved from wherever the layout has them to the fixed order of
  // paletteColor(), with red lowest.
  return OdUInt32(component(word, l.alphaShift, l.alphaBits)) << 24 |
         OdUInt32(component(word, l.blueShift, l.blueBits)) << 16 |
         OdUInt32(component(word, l.greenShift, l.greenBits)) << 8 |
         component(word, l.redShift, l.redBits);
}

void OdGiRasterImageDesc::copyRows(OdUInt8*, OdUInt32, OdUInt32) const {
  // A description has no pixels to copy.
  throw OdError(eNotApplicable);
}

OdRxObjectPtr OdGiRasterImageDesc::clone() const {
  auto* copy = new OdRxObjectImpl<OdGiRasterImageDesc>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->copyFieldsFrom(*this);
  return held;
}

void OdGiRasterImageDesc::setRowAlignment(OdUInt32 alignment) {
  if (alignment == 0) throw OdError(eInvalidInput);
  m_alignment = alignment;
}

void OdGiRasterImageDesc::setResolution(int unit, double xPerUnit, double yPerUnit) {
  m_unit = unit;
  m_xPerUnit = xPerUnit;
  m_yPerUnit = yPerUnit;
}

// Takes a size carrying the ownership mark that paletteByteSize() removes. A marked size copies
// the bytes; any other keeps just the pointer, and the caller must then keep the bytes alive as
// long as the description uses them.
void OdGiRasterImageDesc::assignPalette(OdUInt32 sizeWithMark, const OdUInt8* bytes) {
  m_ownedPalette.clear();
  m_borrowedPalette = nullptr;
  m_paletteSize = sizeWithMark;
  if ((sizeWithMark & 3u) == 1u) {
    // An owned palette without bytes is made all the same, filled with zeros, so its size and its
    // contents agree.
    if (bytes)
      m_ownedPalette.assign(bytes, bytes + (sizeWithMark - 1));
    else
      m_ownedPalette.assign(sizeWithMark - 1, 0);
  } else {
    m_borrowedPalette = bytes;
  }
}

void OdGiRasterImageDesc::copyDescriptionFrom(const OdGiRasterImage& image) {
  m_width = image.widthInPixels();
  m_height = image.heightInPixels();
  m_depth = image.bitsPerPixel();
  // An alignment of 0 is stored as 1, in keeping with setRowAlignment(), which refuses 0.
  m_alignment = image.rowAlignment() ? image.rowAlignment() : 1;
  m_layout = image.pixelLayout();
  m_unit = image.nativeResolution(m_xPerUnit, m_yPerUnit);
  m_sourceKind = image.sourceKind();
  m_sourcePath = image.sourcePath();
  m_alphaMode = image.alphaMode();
  const OdUInt32 size = image.paletteByteSize();
  if (size) {
    // Sizes whose mark would read as borrowed are owned all the same: the source may go away.
    std::vector<OdUInt8> copy(size);
    image.copyPalette(copy.data());
    m_borrowedPalette = nullptr;
    m_ownedPalette = std::move(copy);
    m_paletteSize = size + 1;
  }
}

// ---- BGRA pixels --------------------------------------------------------------------------------

void OdGiRasterImageBGRA32::copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount) const {
  if (rowCount == 0) return;
  // The row count is compared with the rows left after firstRow, since adding the two could wrap
  // round in 32 bits.
  if (!m_data || !m_data->pixels || firstRow >= heightInPixels() ||
      rowCount > heightInPixels() - firstRow)
    throw OdError(eInvalidIndex);
  const size_t row = rowByteSize();
  // The pixels are read as one unbroken block of rows, each rowByteSize() long.
  std::memcpy(bytes, reinterpret_cast<const OdUInt8*>(m_data->pixels) + row * firstRow,
              row * rowCount);
}

const OdUInt8* OdGiRasterImageBGRA32::rowData() const {
  return m_data ? reinterpret_cast<const OdUInt8*>(m_data->pixels) : nullptr;
}

OdRxObjectPtr OdGiRasterImageBGRA32::clone() const {
  // No pixels are duplicated here: the new picture is built on the same data pointer.
  return makeObject<OdGiRasterImageBGRA32>(m_data, m_alphaMode);
}

// ---- forwarding wrapper -------------------------------------------------------------------------

const OdGiRasterImage& OdGiRasterImageWrapper::wrapped() const {
  if (m_wrapped.isNull()) throw OdError(eNullObjectPointer);
  return *m_wrapped;
}

OdGiRasterImageParam* OdGiRasterImageWrapper::wrappedParam() const {
  if (m_wrapped.isNull()) return nullptr;
  // queryX hands back a counted reference, which is given up below. The pointer returned is
  // therefore only borrowed and must not be kept longer than the wrapped picture.
  OdRxObject* found = m_wrapped->queryX(OdGiRasterImageParam::desc());
  if (!found) return nullptr;
  found->release();  // the wrapper's own reference keeps it alive
  return static_cast<OdGiRasterImageParam*>(found);
}

OdUInt32 OdGiRasterImageWrapper::settableParams() const {
  OdGiRasterImageParam* param = wrappedParam();
  // Without a settable picture inside nothing is offered, which matches the setters below: they
  // then ignore the value without an error.
  return param ? param->settableParams() : 0;
}
void OdGiRasterImageWrapper::setSourceKind(int kind) {
  if (OdGiRasterImageParam* param = wrappedParam()) param->setSourceKind(kind);
}
void OdGiRasterImageWrapper::setSourcePath(const OdString& path) {
  if (OdGiRasterImageParam* param = wrappedParam()) param->setSourcePath(path);
}
void OdGiRasterImageWrapper::setAlphaMode(int mode) {
  if (OdGiRasterImageParam* param = wrappedParam()) param->setAlphaMode(mode);
}

OdGiRasterImagePtr OdGiRasterImageWrapper::cloneOfWrapped() const {
  OdRxObjectPtr copy = wrapped().clone();
  OdGiRasterImagePtr image = OdGiRasterImage::cast(copy.get());
  // clone() returns a general object, so its class is checked before it is used as a picture.
  if (image.isNull()) throw OdError_NotThatKindOfClass();
  return image;
}

OdRxObjectPtr OdGiRasterImageWrapper::clone() const {
  return makeObject<OdGiRasterImageWrapper>(cloneOfWrapped().get());
}

// ---- bitonal recolouring
// -------------------------------------------------------------------------

void OdGiBitonalRasterTransformer::setBitonalSource(const OdGiRasterImage* image,
                                                    OdUInt32 foreground, OdUInt32 background,
                                                    bool backgroundTransparent) {
  if (image != wrappedImage()) setWrappedImage(image);
  if (!image || image->paletteColorCount() != 2) throw OdError(eNotApplicable);
  // The brighter of the two entries counts as background; on a tie it is entry 1. With black at 0
  // and white at 1, the background colour goes to entry 1 and the foreground to entry 0.
  const int brighter =
      brightnessOf(image->paletteColor(0)) > brightnessOf(image->paletteColor(1)) ? 0 : 1;
  auto store = [](OdUInt8* entry, OdUInt32 word) {
    // The colour comes with red in the low byte and is stored blue first: 0x000000FF, pure red,
    // becomes 0, 0, 255, 0.
    entry[0] = OdUInt8(word >> 16), entry[1] = OdUInt8(word >> 8), entry[2] = OdUInt8(word),
    entry[3] = 0;
  };
  store(m_entries[brighter], background);
  store(m_entries[1 - brighter], foreground);
  if (backgroundTransparent) m_transparentIndex = brighter;
}

void OdGiBitonalRasterTransformer::copyPalette(OdUInt8* bytes) const {
  // Two entries of four bytes are written in every case, so the buffer must have room for 8.
  std::memcpy(bytes, m_entries, 8);
}

OdUInt32 OdGiBitonalRasterTransformer::paletteColor(OdUInt32 index) const {
  if (index > 1) return 0;
  const OdUInt8* e = m_entries[index];
  return OdUInt32(e[2]) | OdUInt32(e[1]) << 8 | OdUInt32(e[0]) << 16;
}

OdRxObjectPtr OdGiBitonalRasterTransformer::clone() const {
  auto* copy = new OdRxObjectImpl<OdGiBitonalRasterTransformer>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->setWrappedImage(cloneOfWrapped().get());
  // The entries are copied as they stand, already assigned to dark and bright, so the colours need
  // not be compared again.
  std::memcpy(copy->m_entries, m_entries, sizeof m_entries);
  copy->m_transparentIndex = m_transparentIndex;
  return held;
}

// ---- crop ---------------------------------------------------------------------------------------

OdGiRasterImageCropWrapper::OdGiRasterImageCropWrapper(const OdGiRasterImage* image, OdUInt32 x,
                                                       OdUInt32 y, OdUInt32 width, OdUInt32 height)
    : OdGiRasterImageWrapper(image) {
  // The picture is read at once, so it must not be null; odGiCropRasterImage checks that first.
  const OdUInt32 w = image->widthInPixels(), h = image->heightInPixels();
  // An origin past the edge moves to the edge and leaves an empty crop: x 120 in a picture 100
  // wide gives m_x 100 and m_width 0. From x 90 a width of 20 is cut to 10.
  m_x = std::min(x, w);
  m_y = std::min(y, h);
  // Compared in 64 bits: x + width must not wrap round to a small number.
  m_width = static_cast<unsigned long long>(m_x) + width >= w ? w - m_x : width;
  m_height = static_cast<unsigned long long>(m_y) + height >= h ? h - m_y : height;
}

void OdGiRasterImageCropWrapper::copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count) const {
  // An empty crop returns before the range check, so asking it for rows is no error.
  if (m_width == 0 || m_height == 0 || count == 0) return;
  if (first >= m_height || count > m_height - first) throw OdError(eInvalidIndex);
  const OdGiRasterImage& source = wrapped();
  const size_t R = rowByteSize(), S = source.rowByteSize();
  // The left edge is a bit offset, split into whole bytes k and remaining bits s. At 1 bit per
  // pixel, x 11 gives k 1 and s 3; at 8 bits or more s is 0.
  const unsigned long long b = static_cast<unsigned long long>(m_x) * source.bitsPerPixel();
  const size_t k = size_t(b / 8);
  const unsigned s = unsigned(b % 8);
  // L is how many of the R bytes of a row can be filled without leaving the source row. With S 8,
  // k 6 and R 4 the span would end 2 bytes too far, so L is 2. The bytes of the row after L are
  // not written and keep what the caller had there.
  const size_t L = k + R > S ? (R > k + R - S ? R - (k + R - S) : 0) : R;
  std::vector<OdUInt8> work(S + 1, 0);
  for (OdUInt32 i = 0; i < count; ++i) {
    // Row 0 of the crop is row m_y of the source. A whole source row is fetched each time, because
    // copyRows has no column offset.
    source.copyRows(work.data(), m_y + first + i, 1);
    OdUInt8* dst = bytes + R * i;
    if (s == 0) {
      if (L) std::memcpy(dst, work.data() + k, L);
      continue;
    }
    // Each byte moves left by s bits and the top s bits of the next one fill the gap. With s 3,
    // the bytes 10110011 and 01000000 make 10011000 | 010 = 10011010.
    for (size_t j = 0; j < L; ++j) {
      dst[j] = OdUInt8(work[k + j] << s);
      if (j >= 1) dst[j - 1] |= OdUInt8(work[k + j] >> (8 - s));
    }
    // The last byte's low bits come from the source byte after the copied span, when the row
    // has one; without this a crop at an odd bit loses the right end of every row.
    if (L && k + L < S) dst[L - 1] |= OdUInt8(work[k + L] >> (8 - s));
  }
}

const OdUInt8* OdGiRasterImageCropWrapper::rowData() const {
  const OdGiRasterImage& source = wrapped();
  // A crop as large as the source must start at 0, 0, so the block can be used directly. Otherwise
  // the source rows do not have the crop's layout, and the caller has to use copyRows().
  return m_width == source.widthInPixels() && m_height == source.heightInPixels() ? source.rowData()
                                                                                  : nullptr;
}

OdRxObjectPtr OdGiRasterImageCropWrapper::clone() const {
  // The limits were already cut to the picture, so cutting them again against its clone changes
  // nothing.
  return makeObject<OdGiRasterImageCropWrapper>(cloneOfWrapped().get(), m_x, m_y, m_width,
                                                m_height);
}

// ---- source tags --------------------------------------------------------------------------------

OdUInt32 OdGiRasterImageSourceWrapper::settableParams() const {
  // The kind can be set whatever the inner picture allows, so withSource() without a path changes
  // this wrapper instead of adding another around it.
  return OdGiRasterImageWrapper::settableParams() | kSourceKind;
}
OdRxObjectPtr OdGiRasterImageSourceWrapper::clone() const {
  return makeObject<OdGiRasterImageSourceWrapper>(cloneOfWrapped().get(), m_kind);
}

OdUInt32 OdGiRasterImageSourceWithFileNameWrapper::settableParams() const {
  // With the path settable too, withSource() can change both in place.
  return OdGiRasterImageSourceWrapper::settableParams() | kSourcePath;
}
OdRxObjectPtr OdGiRasterImageSourceWithFileNameWrapper::clone() const {
  return makeObject<OdGiRasterImageSourceWithFileNameWrapper>(cloneOfWrapped().get(), sourceKind(),
                                                              m_path);
}

// ---- makers -------------------------------------------------------------------------------------

OdGiRasterImagePtr odGiMakeRasterImage(OdUInt32 width, OdUInt32 height, int unit, double xPerUnit,
                                       double yPerUnit) {
  auto* desc = new OdRxObjectImpl<OdGiRasterImageDesc>();
  // Held at once, so the description is released if a later step throws.
  OdGiRasterImagePtr held(static_cast<OdGiRasterImage*>(desc), kOdRxObjAttach);
  desc->setSize(width, height);
  desc->setResolution(unit, xPerUnit, yPerUnit);
  return held;
}

// The result carries the size, layout, tags and an own copy of any palette, but no pixels: its
// copyRows() throws.
OdGiRasterImagePtr odGiRasterImageDescFrom(const OdGiRasterImage& image) {
  auto* desc = new OdRxObjectImpl<OdGiRasterImageDesc>();
  OdGiRasterImagePtr held(static_cast<OdGiRasterImage*>(desc), kOdRxObjAttach);
  desc->copyDescriptionFrom(image);
  return held;
}

OdGiRasterImagePtr odGiMakeBgra32Image(const OdGiBgraImageData* data, int alphaMode) {
  return make<OdGiRasterImageBGRA32>(data, alphaMode);
}

OdGiRasterImagePtr odGiCropRasterImage(const OdGiRasterImage* image, OdUInt32 x, OdUInt32 y,
                                       OdUInt32 width, OdUInt32 height) {
  if (!image) throw OdError(eNullObjectPointer);
  return make<OdGiRasterImageCropWrapper>(image, x, y, width, height);
}

OdGiRasterImagePtr odGiSourceWrapperFor(const OdGiRasterImage* image, int kind) {
  if (!image) throw OdError(eNullObjectPointer);
  return make<OdGiRasterImageSourceWrapper>(image, kind);
}

OdGiRasterImagePtr odGiSourceWithPathWrapperFor(const OdGiRasterImage* image, int kind,
                                                const OdString& path) {
  if (!image) throw OdError(eNullObjectPointer);
  return make<OdGiRasterImageSourceWithFileNameWrapper>(image, kind, path);
}

// Gives the outline of a picture in space from its boundary in pixels. The origin is the lower
// left corner, u and v are the steps of one pixel to the right and up, and boundary y counts down
// from the top. With height 10, pixel (0, 0) lies at origin + 0.5 u + 9.5 v.
void odGiRasterBoundaryPoints(const OdGePoint3d& origin, const OdGeVector3d& u,
                              const OdGeVector3d& v, const OdGiRasterImage& image,
                              const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                              OdGePoint3dArray& points) {
  const double w = image.widthInPixels(), h = image.heightInPixels();
  // Pixel (x, y) is centred half a pixel in from the top left corner.
  auto toWorld = [&](double x, double y) { return origin + v * h + u * (x + 0.5) - v * (y + 0.5); };
  points.clear();
  if (!uvBoundary || numBoundPts == 0 || numBoundPts == 2) {
    // Half a pixel beyond the outer centres is the true edge: (-0.5, -0.5) gives origin + v * h,
    // the top left corner.
    double x0 = -0.5, y0 = -0.5, x1 = w - 0.5, y1 = h - 0.5;
    // Two points are opposite corners of a rectangle, not a line.
    if (uvBoundary && numBoundPts == 2) {
      x0 = uvBoundary[0].x;
      y0 = uvBoundary[0].y;
      x1 = uvBoundary[1].x;
      y1 = uvBoundary[1].y;
    }
    // The corners run down the left side, along the bottom and up the right; the first is not
    // repeated at the end.
    points.append(toWorld(x0, y0));
    points.append(toWorld(x0, y1));
    points.append(toWorld(x1, y1));
    points.append(toWorld(x1, y0));
    return;
  }
  // A polygon is given back in reverse order, its last point first. The test comes before the
  // decrement, so the unsigned index reaches 0 without wrapping round.
  for (OdUInt32 i = numBoundPts; i-- > 0;) points.append(toWorld(uvBoundary[i].x, uvBoundary[i].y));
}
