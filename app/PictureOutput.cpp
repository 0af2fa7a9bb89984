// The output surface made before a drawing is opened and the saving of the picture after it
// is drawn.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "app/SurfaceWorker.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/OneBitImage.h"
#include "platform/gfx/PictureLimits.h"

using kx::gfx::GfxError;

namespace {

// MIME type of the encoder of each raster output type (0 BMP to 4 TIFF).
constexpr const char* kMimeTypes[] = {"image/bmp", "image/jpeg", "image/gif", "image/png",
                                      "image/tiff"};

bool isRasterType(int outputType) { return outputType >= 0 && outputType <= 4; }
bool isMetafileType(int outputType) { return outputType == 5 || outputType == 6; }

}  // namespace

OutputSurface::OutputSurface(CIMGOpenDwg& converter, std::unique_ptr<kx::gfx::RasterSurface> bitmap,
                             kx::gfx::Argb background)
    : OutputSurface(converter, std::move(bitmap)) {
  clearTo_ = background;
}

OutputSurface::OutputSurface(CIMGOpenDwg& converter, std::unique_ptr<kx::gfx::RasterSurface> bitmap)
    : converter_(&converter), bitmap_(std::move(bitmap)) {
  if (bitmap_) {
    // A thread of its own only when the conversion has cores to spare once the painting pays
    // for it: alone, or in a batch whose other workers have run out of drawings (a batch
    // converting several drawings at once keeps its cores busy already). The drawing that
    // ends a batch is its largest, started first and still drawing when the rest are done.
    const SurfaceThreadUse use = converter.surfaceThreadUse;
    std::function<bool()> coresToSpare;
    if (use == SurfaceThreadUse::WhenAlone)
      coresToSpare = [&converter] { return converter.hasCoresToSpare(); };
    worker_ = std::make_unique<SurfaceWorker>(
        *bitmap_, converter.savedClip, use != SurfaceThreadUse::Never,
        use == SurfaceThreadUse::Always ? 0 : SurfaceWorker::kStartAfterPoints,
        std::move(coresToSpare));
  }
  converter.canvas.sharedGraphics = bitmap_.get();
  converter.canvas.surfaceWorker = worker_.get();
}

OutputSurface::OutputSurface(OutputSurface&& other) noexcept
    : converter_(std::exchange(other.converter_, nullptr)),
      bitmap_(std::move(other.bitmap_)),
      clearTo_(std::exchange(other.clearTo_, std::nullopt)),
      worker_(std::move(other.worker_)) {}

kx::gfx::RasterSurface* OutputSurface::raster() {
  readyToDraw();
  if (worker_) worker_->drain();
  return bitmap_.get();
}

void OutputSurface::readyToDraw() {
  if (clearTo_ && bitmap_) bitmap_->clear(*std::exchange(clearTo_, std::nullopt));
}

OutputSurface::~OutputSurface() {
  if (converter_ == nullptr) return;
  ConversionCanvas& canvas = converter_->canvas;
  if (canvas.surfaceWorker == worker_.get()) canvas.surfaceWorker = nullptr;
  // The worker applies what it was handed and ends before the surface and the clips go.
  worker_.reset();
  if (canvas.sharedGraphics == bitmap_.get()) canvas.sharedGraphics = nullptr;
  converter_->metafileDc.reset();
  converter_->savedClip.clear();
}

void CIMGOpenDwg::createBatchMetafile() {
  // The graphics device's own drawing goes here and nowhere else: the context records nothing,
  // so only the drawing routines reach a picture.
  deleteBatchMetafile();
  canvas.batchMetafileDc = kx::gdi::CreateDiscardingMetaFileDC();
}

void CIMGOpenDwg::deleteBatchMetafile() {
  if (canvas.batchMetafileDc) kx::gdi::DeleteDC(canvas.batchMetafileDc);
  canvas.batchMetafileDc = 0;
}

OutputSurface CIMGOpenDwg::makeOutputSurface(bool clearLater) {
  if (!isRasterType(OutputType) && !isMetafileType(OutputType)) {
    throw GfxError("unknown output type " + std::to_string(OutputType));
  }
  if (DPI <= 0) throw GfxError("invalid resolution " + std::to_string(DPI) + " DPI");
  savedClip.clear();
  if (isMetafileType(OutputType)) {
    // A metafile needs no bitmap: its records are the picture.
    metafileDc = std::make_unique<kx::gfx::Metafile>(
        OutputType == 5 ? kx::gfx::MetafileFormat::Wmf : kx::gfx::MetafileFormat::Emf, OutPixWidth,
        OutPixHeight, DPI);
    fillMetafileBackground();
    return OutputSurface(*this, nullptr);
  }
  metafileDc.reset();
  if (clearLater) {
    return OutputSurface(
        *this,
        std::make_unique<kx::gfx::RasterSurface>(OutPixWidth, OutPixHeight, DPI,
                                                 kx::gfx::RasterSurface::LeftUncleared{}),
        backgroundColor);
  }
  return OutputSurface(*this, std::make_unique<kx::gfx::RasterSurface>(OutPixWidth, OutPixHeight,
                                                                       DPI, backgroundColor));
}

void CIMGOpenDwg::fillMetafileBackground() {
  // A metafile has no page of its own: a player shows it on white, where what the device draws
  // in white (colour 7 on the default black background) would vanish. So it begins with the
  // background a raster picture is cleared to, under everything else.
  const kx::gfx::PointI page[] = {
      {0, 0}, {OutPixWidth, 0}, {OutPixWidth, OutPixHeight}, {0, OutPixHeight}};
  const kx::gfx::GdiObject brush =
      metafileDc->createSolidBrush(colorTable[static_cast<std::size_t>(BackColor)]);
  metafileDc->fillPolygonRegion(page, brush);
  metafileDc->deleteObject(brush);
}

std::string CIMGOpenDwg::pictureExtension() const {
  if (isMetafileType(OutputType)) return OutputType == 5 ? ".wmf" : ".emf";
  if (!isRasterType(OutputType)) return "";
  const auto format = kx::gfx::encoderForMimeType(kMimeTypes[OutputType]);
  return format ? std::string(kx::gfx::extensionOf(*format)) : std::string();
}

void CIMGOpenDwg::savePicture(OutputSurface& surface, std::string& outputName) {
  if (isMetafileType(OutputType)) {
    if (!metafileDc) throw GfxError("no metafile to save");
    outputName += OutputType == 5 ? ".wmf" : ".emf";
    metafileDc->save(outputName);
    return;
  }
  kx::gfx::RasterSurface* bitmap = surface.raster();
  if (!isRasterType(OutputType) || bitmap == nullptr) throw GfxError("no picture to save");
  const auto format = kx::gfx::encoderForMimeType(kMimeTypes[OutputType]);
  if (!format) throw GfxError(std::string("no encoder for ") + kMimeTypes[OutputType]);
  outputName += kx::gfx::extensionOf(*format);
  // The writers take the rows nothing was drawn on as one blank row, never cleared or read.
  const kx::gfx::PixelView pixels = bitmap->pixelsWithBlankRows();

  if (*format == kx::gfx::ImageFormat::Tiff && OutOptions <= 1) {
    saveTiffLzw(pixels, outputName);
  } else if (*format == kx::gfx::ImageFormat::Bmp && BackMode != 0) {
    // Grey and black-and-white BMP pictures are written at one bit per pixel.
    kx::gfx::saveOneBitImage(kx::gfx::convertWB(pixels), *format, outputName);
  } else {
    // TIFF options 2 to 5 take the encoder's default compression.
    kx::gfx::saveImage(pixels, *format, outputName);
  }
}

void CIMGOpenDwg::saveTiffLzw(const kx::gfx::PixelView& pixels, const std::string& outputName) {
  if (OutOptions == 1) return saveTiffCcitt4(pixels, outputName);
  kx::gfx::saveImage(pixels, kx::gfx::ImageFormat::Tiff, outputName, kx::gfx::TiffCompression::Lzw);
}

void CIMGOpenDwg::saveTiffCcitt4(const kx::gfx::PixelView& pixels, const std::string& outputName) {
  // CCITT Group 4 is a fax code: one bit per pixel, written in one go.
  kx::gfx::saveOneBitImage(kx::gfx::convertWB(pixels), kx::gfx::ImageFormat::Tiff, outputName,
                           kx::gfx::TiffCompression::CcittGroup4);
}
