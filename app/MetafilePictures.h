// Pictures on WMF and EMF output. A metafile has no raster surface to draw a picture on in
// place, so each picture is first drawn on a small transparent raster of the part of the page
// it covers (rotated, scaled and clipped exactly as on a raster picture) and that raster is
// then copied into the metafile as bitmap records.
#pragma once

#include "devices/ExConverterRoutines.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Metafile.h"

namespace MetafilePictures {

// A picture the device hands over with its pixels; pictureHeight turns device y (up) into
// metafile y (down). Returns false when nothing of it lies on the page.
bool drawInPlace(kx::gfx::Metafile& metafile, int pictureHeight, const DeviceRasterImage& image);

// A picture read from its file, scaled into the rectangle (metafile pixels, y down).
bool drawScaled(kx::gfx::Metafile& metafile, const kx::gfx::Image& image,
                const kx::gfx::RectF& destination);

}  // namespace MetafilePictures
