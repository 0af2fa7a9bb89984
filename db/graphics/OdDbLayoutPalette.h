// The device palette and background for showing a layout, and the lineweight table in pixels
// that model views receive when lineweights are shown at a display scale.
#pragma once

#include <array>
#include <vector>

#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGiContext;
class OdGsDevice;

// The 256-colour palette (device colours, red in the low byte) for a background given as
// 0x00RRGGBB: the light-background palette (entry 0 white, entry 7 black) when any colour byte
// is 0x80 or more, else the dark-background one (entry 0 black, entry 7 white).
const std::array<OdUInt32, 256>& odStandardPaletteFor(OdUInt32 background);

// Chooses the background of a paper or model layout (the layout id decides; without one,
// TILEMODE of the context's database), hands the device the palette made for it and its
// background colour (0xADAEAD around a paper sheet), and tells the context (a database drawing
// context, else NotThatKindOfClass) the background. A colour argument with a non-zero top
// byte gives the background in its low 24 bits; otherwise paper is white and the model black.
// Answers the device's answer to the background colour.
bool odSetupDevicePaletteForLayout(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId, OdUInt32 color);

// 24 lineweights in pixels, each the integer part of k * scale + 0.5 (low 8 bits kept).
void odBuildLineweightTable(std::vector<OdUInt8>& table, double scale);
