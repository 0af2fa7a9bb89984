// The small preview picture a layout keeps of its sheet. Files up to AC1024 store it as a
// device-independent bitmap (the bitmap information header, the palette and the pixel rows,
// without a file header), later files as PNG; the record holds both forms, and the layout
// turns one into the other when a file of the other kind is read or written.
#pragma once

#include <vector>
#include "platform/kernel/OdTypes.h"

struct OdThumbnailRecord {
  std::vector<OdUInt8> dataA;  // kept with the thumbnail, not interpreted
  std::vector<OdUInt8> dib;    // the bitmap form
  std::vector<OdUInt8> dataB;  // kept with the thumbnail, not interpreted
  std::vector<OdUInt8> png;    // the PNG form

  bool empty() const { return dataA.empty() && dib.empty() && dataB.empty() && png.empty(); }

  // Both go through the raster services ("RxRasterServices"). On success the target form holds
  // the picture and the source form is empty. False when the source is empty, the services are
  // missing or do not read the source, or the source is no picture of its kind; the target is
  // then empty and the source kept.
  bool convertPngToDib();
  bool convertDibToPng();
};

// The most pixels a thumbnail may declare: a stranger's file cannot make its preview a large
// allocation.
constexpr unsigned long long kThumbnailMaxPixels = 16ull << 20;
