// The current layout of a drawing drawn through the bitmap device of a device module ("WinGDI.txv"
// unless another is named): a picture of its own (24 bits a pixel), not the output picture.
// Previews take it, as the picture device keeps no pixels to take a snapshot of.
#pragma once

#include <functional>
#include "gi/raster/OdGiRasterImage.h"
#include "gs/OdGsDevice.h"

class OdGiContextForDbDatabase;

// Sets up the layout's views on a bitmap device of width × height pixels with the background
// and its standard palette, thin lines, lets `arrange` place the views (a zoom, or another device's
// view parameters), draws them and answers the picture. Null when the module or its bitmap device
// cannot be had; a device that could not draw raises OdError with its reason.
OdGiRasterImagePtr drawLayoutBitmap(OdGiContextForDbDatabase& context, int width, int height,
                                    OdUInt32 background,
                                    const std::function<void(OdGsDevice&)>& arrange,
                                    const OdChar* moduleName = u"WinGDI.txv");
