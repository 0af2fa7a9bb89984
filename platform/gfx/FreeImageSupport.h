#pragma once

// Internal to the graphics layer: FreeImage set-up, its error text and an owning handle.

#include <FreeImage.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kx::gfx::detail {

// FreeImage's functions. The library is opened on first use, not when the program starts: a
// program that writes only PNG never loads it, nor the twenty-odd libraries it brings along
// (OpenEXR, JPEG XR, camera raw, WebP, ...), which were a good part of every start.
struct FreeImageApi {
  decltype(&::FreeImage_Initialise) Initialise;
  decltype(&::FreeImage_SetOutputMessage) SetOutputMessage;
  decltype(&::FreeImage_Unload) Unload;
  decltype(&::FreeImage_Allocate) Allocate;
  decltype(&::FreeImage_SetDotsPerMeterX) SetDotsPerMeterX;
  decltype(&::FreeImage_SetDotsPerMeterY) SetDotsPerMeterY;
  decltype(&::FreeImage_GetDotsPerMeterX) GetDotsPerMeterX;
  decltype(&::FreeImage_GetScanLine) GetScanLine;
  decltype(&::FreeImage_GetPalette) GetPalette;
  decltype(&::FreeImage_GetWidth) GetWidth;
  decltype(&::FreeImage_GetHeight) GetHeight;
  decltype(&::FreeImage_ColorQuantize) ColorQuantize;
  decltype(&::FreeImage_ConvertTo32Bits) ConvertTo32Bits;
  decltype(&::FreeImage_SaveToHandle) SaveToHandle;
  decltype(&::FreeImage_LoadFromHandle) LoadFromHandle;
  decltype(&::FreeImage_FIFSupportsReading) FIFSupportsReading;
  decltype(&::FreeImage_FIFSupportsNoPixels) FIFSupportsNoPixels;
  decltype(&::FreeImage_GetFormatFromFIF) GetFormatFromFIF;
  decltype(&::FreeImage_GetImageType) GetImageType;
  decltype(&::FreeImage_GetBPP) GetBPP;
  decltype(&::FreeImage_GetPitch) GetPitch;
  decltype(&::FreeImage_GetColorsUsed) GetColorsUsed;
  decltype(&::FreeImage_GetDotsPerMeterY) GetDotsPerMeterY;
  decltype(&::FreeImage_GetGreenMask) GetGreenMask;
  decltype(&::FreeImage_IsTransparent) IsTransparent;
  decltype(&::FreeImage_GetTransparentIndex) GetTransparentIndex;
  decltype(&::FreeImage_GetFIFFromFilename) GetFIFFromFilename;
  decltype(&::FreeImage_FIFSupportsExportBPP) FIFSupportsExportBPP;
  decltype(&::FreeImage_ConvertTo24Bits) ConvertTo24Bits;
  decltype(&::FreeImage_ConvertTo8Bits) ConvertTo8Bits;
  decltype(&::FreeImage_Rotate) Rotate;
  decltype(&::FreeImage_FlipHorizontal) FlipHorizontal;
  decltype(&::FreeImage_FlipVertical) FlipVertical;
};

// Opens FreeImage once per process, initialises it and routes its messages to
// takeFreeImageMessage(); throws GfxError when the library cannot be loaded.
const FreeImageApi& freeImage();
// The same, for callers that only need it initialised.
inline void ensureFreeImage() { (void)freeImage(); }

// The last message FreeImage reported on this thread ("" when none), and clears it.
std::string takeFreeImageMessage();

struct FreeImageUnloader {
  void operator()(FIBITMAP* dib) const { freeImage().Unload(dib); }
};
using Dib = std::unique_ptr<FIBITMAP, FreeImageUnloader>;

// A decoded picture as 32-bit colour with alpha; null when its pixel type has no such form.
// FreeImage's own conversion refuses greys of 16 bits a sample (scans, aerial and elevation
// pictures): they go through 8-bit grey, their high bytes, first.
Dib convertTo32Bits(FIBITMAP* dib);

// A decoded picture's pixels averaged into `to` pixels (averagedPixels, PictureReduction.h):
// straight ARGB, top row first. Pixels of 24 or 32 bits are read as they are, others through
// 32-bit colour; empty when their pixel type has no such form.
std::vector<std::uint32_t> averagedPixelsOf(FIBITMAP* dib, int toWidth, int toHeight);

// The Orientation tag of a TIFF file (1 to 8: how its picture's rows and columns lie), read
// from its first directory; 0 for any other format, or a TIFF without the tag. The file is
// left at its start.
int taggedOrientation(FREE_IMAGE_FORMAT format, std::FILE* file);

// A picture turned and mirrored as a TIFF's Orientation tag (taggedOrientation) says its rows
// and columns lie, so that it stands as it was taken. A turn the library cannot make for the
// picture's pixel type leaves it as loaded.
Dib orientedAsTagged(int orientation, Dib dib);

struct PictureFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using PictureFile = std::unique_ptr<std::FILE, PictureFileCloser>;

// A picture file opened for reading, once for every step of its reading (its signature, its
// header, its pixels); null when it cannot be opened.
PictureFile openPictureFile(const std::string& utf8Path);
// The same over a file the caller opened and checked (a copy of `descriptor`, from the file's
// start; the caller's descriptor stays open), so that what is read is the file checked.
PictureFile openPictureDescriptor(int descriptor);

// The format of an opened picture file and the size its header declares, read without
// decoding a pixel; the file is left at its start. Throws GfxError for a file that is no
// picture of a readable format, is damaged, or is of a format whose size cannot be read first.
FREE_IMAGE_FORMAT declaredPicture(const std::string& utf8Path, std::FILE* file, long long& width,
                                  long long& height);
// Decodes the opened file's pixels in its format, from its start; null when it fails.
FIBITMAP* loadPictureFile(FREE_IMAGE_FORMAT format, std::FILE* file, int flags = 0);
// The load flags for a picture of the declared size that is to be reduced to fit `maxPixels`:
// a JPEG is decoded at a half, a quarter or an eighth of its size where that still covers the
// reduced size (its decoder's own scaling, far cheaper than the whole picture), its longest side
// asked in the flags' upper 16 bits; 0 for any other.
int reducingLoadFlags(FREE_IMAGE_FORMAT format, long long width, long long height,
                      unsigned long long maxPixels);
// The failure texts of picture reading: "cannot read picture "<path>": <reason>", and the
// reason for a damaged file with FreeImage's own message.
std::string pictureFailure(const std::string& path, const std::string& reason);
std::string damagedPicture(const std::string& detail);

// FreeImage's input/output over a C stream, for saving into an already opened file.
FreeImageIO streamIo();
inline fi_handle handleOf(std::FILE* file) { return static_cast<fi_handle>(file); }

}  // namespace kx::gfx::detail
