/*
 * Gives callers a picture's size or its pixels in the layout the raster services read. The public
 * functions pass paths, descriptors and bytes on to the helper functions, while the two functions
 * ending in `Here` decode with FreeImage directly. Both of those learn the declared size and check
 * it before loading pixels, then meet in `pictureOfLoaded`, which checks the loaded size again and
 * copies the result out of the library's bitmap. A picture from a file is reduced when over
 * budget, one from memory refused.
 */
#include "platform/gfx/DecodedPicture.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureHelper.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PictureReduction.h"
#include "platform/gfx/PictureSignature.h"

namespace kx::gfx {

void readPictureSize(const std::string& utf8Path, long long& width, long long& height) {
  // Declared outside the call so that it lives until the helper has returned.
  detail::PictureFile file;
  detail::pictureSizeByHelper(detail::pictureFileForHelper(utf8Path, file), utf8Path, width,
                              height);
}

void readPictureSize(int descriptor, const std::string& utf8Path, long long& width,
                     long long& height) {
  detail::pictureSizeByHelper(descriptor, utf8Path, width, height);
}

namespace {

// Closing a stream opened over memory releases only the stream; the bytes beneath stay with their
// owner.
struct MemoryStreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// Whether a picture of more pixels than the budget is decoded reduced to fit it (a picture to
// be drawn) or refused (one whose pixels are converted, as a thumbnail is, which must not lose
// any).
enum class BeyondTheBudget { kReduced, kRefused };

// The picture limits are checked before the two sides are multiplied. A picture of exactly
// `maxPixels` passes; 1000 x 1001 against a budget of 1000000 is refused.
void checkDecodeBudget(const std::string& path, long long width, long long height,
                       unsigned long long maxPixels) {
  checkPictureSize(width, height, 96.0);
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
      maxPixels) {
    throw GfxError(detail::pictureFailure(
        path, "its " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels are more than the picture being made can show (" +
                  std::to_string(maxPixels) + ")"));
  }
}

// The pixels of a loaded picture in a depth the raster services read, reduced to fit
// `maxPixels` when they are more, or refused (`beyond`). `file` is the picture's size in its file
// when its decoder already scaled it down (reducingLoadFlags), nothing when it is the size
// loaded.
DecodedPicture pictureOfLoaded(detail::Dib loaded, const std::string& utf8Path,
                               unsigned long long maxPixels, BeyondTheBudget beyond,
                               PictureSize file = {}) {
  const detail::FreeImageApi& fi = detail::freeImage();
  // A failed load arrives here as a null bitmap, so that callers need no check of their own and
  // the library's message reaches the error text.
  if (!loaded) {
    throw GfxError(detail::pictureFailure(
        utf8Path, detail::damagedPicture(detail::takeFreeImageMessage())));
  }
  // The size is taken from the loaded bitmap, since that is what gets copied and it may differ
  // from the header's, as when the decoder has scaled it.
  const long long loadedWidth = fi.GetWidth(loaded.get());
  const long long loadedHeight = fi.GetHeight(loaded.get());
  if (beyond == BeyondTheBudget::kRefused)
    checkDecodeBudget(utf8Path, loadedWidth, loadedHeight, maxPixels);
  else
    checkPictureSize(loadedWidth, loadedHeight, 96.0);
  const long long fileWidth = file.width > 0 ? file.width : loadedWidth;
  const long long fileHeight = file.height > 0 ? file.height : loadedHeight;
  const PictureSize reduced = reducedPictureSize(loadedWidth, loadedHeight, maxPixels);
  const bool reducing = reduced.width < loadedWidth || reduced.height < loadedHeight;
  // One-bit pictures are kept at one bit when reduced, so they skip the averaging here and are
  // handled at the end, once their rows have been copied.
  const bool twoColour =
      fi.GetImageType(loaded.get()) == FIT_BITMAP && fi.GetBPP(loaded.get()) == 1;
  if (reducing && !twoColour) {
    // Averaged in colour whatever the depth: a palette's colours mix into colours it lacks.
    const std::vector<std::uint32_t> averaged =
        detail::averagedPixelsOf(loaded.get(), reduced.width, reduced.height);
    // An empty result means the bitmap could not be brought to 32-bit colour.
    if (averaged.empty()) {
      throw GfxError(
          detail::pictureFailure(utf8Path, "its pixel type cannot be converted to 32 bits"));
    }
    DecodedPicture picture = detail::decodedOfArgb(averaged, reduced);
    // Dividing by the file's size covers the decoder's scaling and this reduction together. A file
    // 4000 pixels wide at 4000 to the metre, loaded at 2000 and reduced to 1000, ends at 1000 to
    // the metre and is still one metre wide.
    const double dotsPerMetreX = fi.GetDotsPerMeterX(loaded.get());
    const double dotsPerMetreY = fi.GetDotsPerMeterY(loaded.get());
    // The same picture over fewer pixels: as many of them to the metre fewer.
    picture.dotsPerMetreX = dotsPerMetreX * reduced.width / static_cast<double>(fileWidth);
    picture.dotsPerMetreY = dotsPerMetreY * reduced.height / static_cast<double>(fileHeight);
    picture.fileWidth = static_cast<int>(fileWidth);
    picture.fileHeight = static_cast<int>(fileHeight);
    return picture;
  }
  // Deep colours, greys of 16 bits and the like become 32-bit colour.
  const unsigned depth = fi.GetBPP(loaded.get());
  // The depth alone does not settle it: FreeImage also has 16-bit greys and 32-bit floats, whose
  // image type is not FIT_BITMAP.
  const bool plain = fi.GetImageType(loaded.get()) == FIT_BITMAP &&
                     (depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 ||
                      depth == 32);
  if (!plain) {
    detail::Dib converted = detail::convertTo32Bits(loaded.get());
    if (!converted) {
      throw GfxError(detail::pictureFailure(
          utf8Path, "its pixel type cannot be converted to 32 bits"));
    }
    // The assignment frees the earlier bitmap, so the raw pointer below may be taken only after
    // it.
    loaded = std::move(converted);
  }
  FIBITMAP* dib = loaded.get();
  DecodedPicture picture;
  picture.width = static_cast<int>(fi.GetWidth(dib));
  picture.height = static_cast<int>(fi.GetHeight(dib));
  picture.bitsPerPixel = static_cast<int>(fi.GetBPP(dib));
  picture.pitch = fi.GetPitch(dib);
  // The bytes a row's pixels fill, rounded up: 10 pixels of one bit need 2 bytes, and stored rows
  // are then padded to a multiple of four.
  const std::size_t needed =
      (static_cast<std::size_t>(picture.width) * picture.bitsPerPixel + 7) / 8;
  // Checked before anything is allocated or copied, because the row buffer's size and each copy
  // below rest on these values.
  if (picture.width <= 0 || picture.height <= 0 || picture.pitch < needed ||
      picture.pitch % 4 != 0) {
    throw GfxError(detail::pictureFailure(utf8Path, detail::damagedPicture("")));
  }
  // Rows are copied whole, padding included. FreeImage numbers its scan lines from the bottom, so
  // row 0 is already the bottom row and no flip is needed.
  picture.rows.resize(picture.pitch * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.rows.data() + picture.pitch * static_cast<std::size_t>(y),
                fi.GetScanLine(dib, y), picture.pitch);
  }
  if (picture.bitsPerPixel <= 8) {
    const unsigned colours = fi.GetColorsUsed(dib);
    const RGBQUAD* palette = fi.GetPalette(dib);
    // A missing palette or an impossible count leaves `palette` empty rather than failing the
    // picture.
    if (palette && colours > 0 && colours <= 256) {
      picture.palette.resize(std::size_t(colours) * 4);
      for (unsigned i = 0; i < colours; ++i) {
        picture.palette[4 * i] = palette[i].rgbBlue;
        picture.palette[4 * i + 1] = palette[i].rgbGreen;
        picture.palette[4 * i + 2] = palette[i].rgbRed;
        // The fourth byte is reserved and set to zero, so whatever the library kept there is not
        // passed on as alpha.
        picture.palette[4 * i + 3] = 0;
      }
    }
    // Without transparency the index keeps its default of -1.
    if (fi.IsTransparent(dib)) picture.transparentIndex = fi.GetTransparentIndex(dib);
  }
  // Sixteen-bit pixels come with five or six bits of green, and only the mask tells which.
  picture.green6 = picture.bitsPerPixel == 16 && fi.GetGreenMask(dib) == FI16_565_GREEN_MASK;
  picture.dotsPerMetreX = fi.GetDotsPerMeterX(dib);
  picture.dotsPerMetreY = fi.GetDotsPerMeterY(dib);
  picture.fileWidth = static_cast<int>(fileWidth);
  picture.fileHeight = static_cast<int>(fileHeight);
  // Pixels its decoder scaled down are as many to the metre fewer than its file's.
  picture.dotsPerMetreX *= picture.width / static_cast<double>(fileWidth);
  // When the decoder did no scaling, both factors are 1 and the resolution stays as read.
  picture.dotsPerMetreY *= picture.height / static_cast<double>(fileHeight);
  // Past this line only two-colour pictures remain, as the other reduced ones returned above.
  if (!reducing) return picture;
  DecodedPicture two = detail::reducedTwoColour(picture, reduced);
  // `picture` already carries the decoder's scaling, so only the step from its width to the
  // reduced one is applied here; dividing by the file's width would count that scaling twice.
  two.dotsPerMetreX = picture.dotsPerMetreX * reduced.width / static_cast<double>(picture.width);
  two.dotsPerMetreY = picture.dotsPerMetreY * reduced.height / static_cast<double>(picture.height);
  // The file's size is carried over unchanged, so a caller can still tell how far the pixels were
  // reduced.
  two.fileWidth = picture.fileWidth;
  two.fileHeight = picture.fileHeight;
  return two;
}

}  // namespace

DecodedPicture decodePicture(const std::string& utf8Path, unsigned long long maxPixels) {
  detail::PictureFile file;
  return detail::decodedPictureByHelper(detail::pictureFileForHelper(utf8Path, file), utf8Path,
                                        maxPixels);
}

// The descriptor goes straight to the helper; the path serves only to name the picture in errors.
DecodedPicture decodePicture(int descriptor, const std::string& utf8Path,
                             unsigned long long maxPixels) {
  return detail::decodedPictureByHelper(descriptor, utf8Path, maxPixels);
}

DecodedPicture decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& label,
                                  unsigned long long maxPixels) {
  // Refused here so that the helper is not started for nothing.
  if (bytes.empty()) throw GfxError(detail::pictureFailure(label, "it holds no bytes"));
  return detail::decodedPictureBytesByHelper(bytes, label, maxPixels);
}

namespace detail {

// Finds the format and declared size, checks the limits, and only then loads. Unlike the version
// for bytes, it does not hold the declared size against `maxPixels`, since a larger picture is
// reduced instead.
DecodedPicture decodedPictureHere(std::FILE* file, const std::string& utf8Path,
                                  unsigned long long maxPixels) {
  long long declaredWidth = 0, declaredHeight = 0;
  const FREE_IMAGE_FORMAT format = declaredPicture(utf8Path, file, declaredWidth, declaredHeight);
  checkPictureSize(declaredWidth, declaredHeight, 96.0);
  const int orientation = taggedOrientation(format, file);
  // Flags other than zero ask the decoder itself to scale down, which spares holding the full-size
  // pixels.
  const int flags = reducingLoadFlags(format, declaredWidth, declaredHeight, maxPixels);
  // The declared size is passed along only when the decoder was asked to scale, because the loaded
  // bitmap then no longer shows the file's size. Otherwise an empty size makes the loaded one
  // count as the file's.
  return pictureOfLoaded(
      orientedAsTagged(orientation, Dib(loadPictureFile(format, file, flags))), utf8Path, maxPixels,
      BeyondTheBudget::kReduced,
      flags != 0 ? PictureSize{int(declaredWidth), int(declaredHeight)} : PictureSize{});
}

namespace {

// A picture held in memory, opened as a read-only stream for the library's handle input, with
// its format and the size its header declares, no pixel decoded.
struct HeldPicture {
  // Reads the caller's bytes in place, so those must outlive this object.
  std::unique_ptr<std::FILE, MemoryStreamCloser> stream;
  FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
  long long width = 0, height = 0;
};

HeldPicture heldPicture(std::span<const std::uint8_t> bytes, const std::string& label) {
  const FreeImageApi& fi = freeImage();
  if (bytes.empty()) throw GfxError(pictureFailure(label, "it holds no bytes"));
  HeldPicture held;
  // The cast is needed because `fmemopen` takes a writable pointer; the read-only mode keeps the
  // bytes from being written.
  held.stream.reset(::fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
  if (!held.stream) throw GfxError(pictureFailure(label, "it cannot be opened in memory"));
  FreeImageIO io = streamIo();
  // The tail is cut to what there is, since asking a span for more than its length is undefined. A
  // picture shorter than the tail is handed over whole.
  held.format = pictureFormatOfSignature(
      bytes, bytes.last(std::min(bytes.size(), kPictureSignatureTailBytes)), bytes.size());
  // An unknown format skips the refusal question and falls to the general message below.
  if (const std::string refusal =
          held.format == FIF_UNKNOWN ? "" : pictureRefusal(held.format, held.stream.get());
      !refusal.empty())
    throw GfxError(pictureFailure(label, refusal));
  // Loading without pixels must be supported, or the size could not be checked before decoding.
  if (held.format == FIF_UNKNOWN || !fi.FIFSupportsReading(held.format) ||
      !fi.FIFSupportsNoPixels(held.format))
    throw GfxError(pictureFailure(label, "it is no picture of a format read from memory"));
  // The refusal check was given the same stream and may have moved it, while the library reads
  // from the current position.
  std::rewind(held.stream.get());
  // This bitmap serves only to read the size and is released on return.
  Dib header(fi.LoadFromHandle(held.format, &io, handleOf(held.stream.get()), FIF_LOAD_NOPIXELS));
  if (!header) throw GfxError(pictureFailure(label, damagedPicture(takeFreeImageMessage())));
  held.width = fi.GetWidth(header.get());
  held.height = fi.GetHeight(header.get());
  return held;
}

}  // namespace

DecodedPicture decodedPictureBytesHere(std::span<const std::uint8_t> bytes,
                                       const std::string& label, unsigned long long maxPixels) {
  const HeldPicture held = heldPicture(bytes, label);
  // Checked against the declared size before pixels are decoded, so an oversized picture costs no
  // more than its header.
  checkDecodeBudget(label, held.width, held.height, maxPixels);
  const int orientation = taggedOrientation(held.format, held.stream.get());
  // Back to the start again, as reading the orientation used the stream.
  std::rewind(held.stream.get());
  FreeImageIO io = streamIo();
  // No load flags are given, so the picture comes at full size and no separate file size is
  // passed. The budget is then checked once more against the size actually loaded.
  return pictureOfLoaded(
      orientedAsTagged(orientation, Dib(freeImage().LoadFromHandle(
                                        held.format, &io, handleOf(held.stream.get()), 0))),
      label, maxPixels, BeyondTheBudget::kRefused);
}

}  // namespace detail

}  // namespace kx::gfx
