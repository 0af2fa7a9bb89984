/*
 * Works out the background colour of a layout, fits a 256-entry palette to it and passes both to
 * the device and the drawing context. The two standard palettes are built once, on first use, and
 * shared by later callers. A separate function scales a fixed row of pixel widths into the
 * lineweight table.
 */
#include "db/graphics/OdDbLayoutPalette.h"

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "gi/traits/OdAciPalette.h"
#include "gs/OdGsDevice.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
constexpr OdUInt32 kPaperSurround = 0xADAEAD;

OdUInt32 deviceColorOf(int index) {
  const auto& rgb = odAciPaletteRgb()[size_t(index)];
  return OdUInt32(rgb[0]) | (OdUInt32(rgb[1]) << 8) | (OdUInt32(rgb[2]) << 16);
}

std::array<OdUInt32, 256> makePalette(bool light) {
  std::array<OdUInt32, 256> palette{};
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = deviceColorOf(i);
  // Entry 0 is the background and entry 7 the colour that stands out on it.
  palette[0] = light ? 0xFFFFFF : 0x000000;
  palette[7] = light ? 0x000000 : 0xFFFFFF;
  return palette;
}
}  // namespace

const std::array<OdUInt32, 256>& odStandardPaletteFor(OdUInt32 background) {
  static const std::array<OdUInt32, 256> light = makePalette(true);
  static const std::array<OdUInt32, 256> dark = makePalette(false);
  // One bright byte is enough: 0x800000 picks the light palette, while 0x7F7F7F stays with the
  // dark one.
  const bool isLight = (background & 0xFF) >= 0x80 || ((background >> 8) & 0xFF) >= 0x80 || ((background >> 16) & 0xFF) >= 0x80;
  return isLight ? light : dark;
}

bool odSetupDevicePaletteForLayout(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId, OdUInt32 color) {
  auto* dbContext = dynamic_cast<OdGiContextForDbDatabase*>(context);
  if (!dbContext) odThrowNotThatKindOfClass(context ? context->isA() : nullptr, OdGiContextForDbDatabase::desc());
  bool paper = false;
  if (layoutId) {
    OdDbObjectPtr object = OdDbObjectId(layoutId).openReferencedOrThrow(OdDb::kForRead);
    auto* layout = dynamic_cast<OdDbLayout*>(object.get());
    if (!layout) odThrowNotThatKindOfClass(object->isA(), OdDbLayout::desc());
    paper = !layout->isModelLayout();
  } else {
    OdDbDatabase* db = dbContext->getDatabase();
    if (!db) odThrowNotThatKindOfClass(nullptr, OdDbDatabase::desc());
    paper = !db->getTILEMODE();
  }
  // A colour of 0xFF203040 gives the background 0x203040; 0x00203040 has a zero top byte, so it is
  // ignored and the layout kind decides.
  const OdUInt32 background = (color & 0xFF000000) ? (color & 0x00FFFFFF) : (paper ? 0xFFFFFF : 0x000000);
  // This is a copy, because entry 0 is replaced next and the standard palette is shared.
  std::array<OdUInt32, 256> palette = odStandardPaletteFor(background);
  palette[0] = background;
  device->setLogicalPalette(palette.data(), 256);
  dbContext->setPaletteBackground(background);
  return device->setBackgroundColor(paper ? kPaperSurround : background);
}

void odBuildLineweightTable(std::vector<OdUInt8>& table, double scale) {
  static constexpr int kPixels[24] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 8, 10, 10, 12, 14, 16, 18, 20, 20, 24, 26, 28, 30, 30};
  table.clear();
  table.reserve(24);
  // With a scale of 1.5 the entry 6 becomes 9.5 and is stored as 9. Results above 255 wrap: 30 at
  // a scale of 10 gives 300, stored as 44.
  for (int k : kPixels) table.push_back(OdUInt8(OdInt64(k * scale + 0.5) & 0xFF));
}
