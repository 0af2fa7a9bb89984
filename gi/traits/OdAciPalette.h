// The 256-entry palette of drawing colour indices, the conversion of an index to RGB and the search
// for the palette index nearest to an RGB colour.
#pragma once

#include <array>

#include "platform/kernel/OdTypes.h"

// The palette as (red, green, blue) entries. Entries repeat colours: 1 and 10 are both pure
// red, 7 and 255 both white.
const std::array<std::array<OdUInt8, 3>, 256>& odAciPaletteRgb() noexcept;
// The same colours as (red, green, blue, 0) entries, the form the nearest search works on.
const std::array<std::array<OdUInt8, 4>, 256>& odAciPaletteRgbQuad() noexcept;

// 0x00RRGGBB of a palette entry. Only the low 8 bits of the index are used, so 256 (by layer)
// gives the colour of entry 0, black.
OdUInt32 odAciToRgb(int index) noexcept;

// The palette index (1-255, never 0) nearest to the colour.
int odNearestAciForRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) noexcept;

// The same search on a colour packed as 0x00BBGGRR (the byte order of a device colour value).
int odAciPaletteNearestIndex(OdUInt32 bgrColor) noexcept;
