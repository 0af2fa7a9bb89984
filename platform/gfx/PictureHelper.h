#pragma once

// Internal to the graphics layer: pictures decoded in a helper process (OdHelperProcess.h). The
// picture library is not built to read a stranger's bytes (its readers have written beyond their
// buffers and freed what they never allocated on damaged files), and no check of ours can find
// every such file first: its readers run in a helper, where a fault, a hang or an allocation
// beyond the helper's limits costs that picture alone, refused with the reason. A helper serves
// picture after picture, of any thread, one at a time (its start and its opening of the library
// cost some 15 ms, more than a picture's decoding); the process keeps those no picture holds,
// and starts another when none is free or one ended on a picture.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/Image.h"

namespace kx::gfx::detail {

// The wall-clock and processor seconds a picture's decoding may take.
inline constexpr int kPictureDecodeSeconds = 10;

// The work of the helper, each over a picture file the caller opened (`descriptor`, read from
// its start) or held in memory; `label` names it in failure texts. Each throws GfxError for a
// picture refused, with the reason the decoding gave or the helper's end (a fault, its time, its
// memory).
void pictureSizeByHelper(int descriptor, const std::string& label, long long& width,
                         long long& height);
DecodedPicture decodedPictureByHelper(int descriptor, const std::string& label,
                                      unsigned long long maxPixels);
DecodedPicture decodedPictureBytesByHelper(std::span<const std::uint8_t> bytes,
                                           const std::string& label, unsigned long long maxPixels);
Image imageByHelper(int descriptor, const std::string& label, unsigned long long maxPixels);
// A metafile drawn (MetafilePicture.cpp: `request` is its kind, its size and its bytes).
Image metafilePictureByHelper(std::span<const std::uint8_t> request, const std::string& label,
                              unsigned long long maxPixels);
// The picture file at `utf8Path` opened for the helper (`file`), its descriptor; throws GfxError
// when it cannot be opened, as the decoding does for what is no picture.
int pictureFileForHelper(const std::string& utf8Path, PictureFile& file);

// The decoding itself, in the helper (Image.cpp, DecodedPicture.cpp, MetafilePicture.cpp).
void pictureSizeHere(std::FILE* file, const std::string& label, long long& width,
                     long long& height);
DecodedPicture decodedPictureHere(std::FILE* file, const std::string& label,
                                  unsigned long long maxPixels);
DecodedPicture decodedPictureBytesHere(std::span<const std::uint8_t> bytes,
                                       const std::string& label, unsigned long long maxPixels);
Image imageHere(std::FILE* file, const std::string& label, unsigned long long maxPixels);
Image metafilePictureHere(std::span<const std::uint8_t> request, const std::string& label,
                          unsigned long long maxPixels);

}  // namespace kx::gfx::detail
