/*
 * Works out the colour, lineweight and fill style with which an entity is plotted, from a plot
 * style, the entity's own values and the device's palette and paper colour. `fromStyle` copies a
 * stored style into the working record. `odgsEffectivePlotStyle` then refines a copy of such a
 * record in a fixed order: choose the colour, screen it towards the paper, turn it grey, settle
 * lineweight and fill. `odgsPenColorRgb` stands apart and needs only an index.
 */
#include "gs/OdGsPlotStyleData.h"
#include <cmath>
#include "gi/traits/OdAciPalette.h"
#include "platform/kernel/OdError.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255. `odgsPenColorRgb` packs the
// other way round, with red on top.
Rgb fromWindows(OdUInt32 value) {
  return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

Rgb resolve(const OdCmEntityColor& color, bool fixedPalette,
            const OdGsPlotColorEnvironment& device) {
  const auto method = color.colorMethod();
  if (method == OdCmEntityColor::kByACI || method == OdCmEntityColor::kLayerFrozen) {
    const int index = int(color.color() & 0xFFFF);
    if (index > 255) throw OdError(eOutOfRange);
    if (method == OdCmEntityColor::kByACI && fixedPalette) {
      const auto& entry = odAciPaletteRgb()[std::size_t(index)];
      Rgb rgb{entry[0], entry[1], entry[2]};
      // Index 7 takes the complement of its table entry, so white would become black.
      if (index == 7) rgb = {255 - rgb.r, 255 - rgb.g, 255 - rgb.b};
      return rgb;
    }
    if (std::size_t(index) >= device.palette.size()) throw OdError(eInvalidIndex);
    return fromWindows(device.palette[std::size_t(index)]);
  }
  // Other colour methods are not looked up; their stored components are taken as they are.
  return {color.red(), color.green(), color.blue()};
}

int screenChannel(int channel, int background, int screening) {
  // Black on white paper at 50 gives 255 - 127.5 = 127.5, rounded to 128.
  const double value = background + double(channel - background) * screening / 100.0;
  return int(std::floor(value + 0.5));
}

}  // namespace

void PlotStyleData::setColor(const OdCmEntityColor& value) {
  color = value;
  if (value.color() == 0xC2FFFFFF)
    flags &= ~kColorNotWhite;
  else
    flags |= kColorNotWhite;
  // Grayscale wins over the bit just set, so `flags` must already hold it when the colour is
  // assigned.
  if ((flags & kGrayscale) && (flags & kColorNotWhite)) flags &= ~kColorNotWhite;
}

PlotStyleData PlotStyleData::fromStyle(const OdPsPlotStyleData& style) {
  PlotStyleData data;
  // Assigned directly, not through `setColor`, because the next line replaces all flags with the
  // style's policy.
  data.color.assignRawColor(style.color);
  data.flags = OdUInt16(style.colorPolicy);
  data.screening = style.screening;
  data.firstPen = style.physicalPenNumber;
  data.secondPen = style.virtualPenNumber;
  data.linetype = style.linetype;
  data.fillStyle = style.fillStyle;
  data.endStyle = style.endStyle;
  data.joinStyle = style.joinStyle;
  data.scale = style.linePatternSize;
  data.lineweight = style.lineweight;
  return data;
}

OdUInt32 odgsPenColorRgb(int index) {
  auto pack = [](int r, int g, int b) { return OdUInt32((r << 16) | (g << 8) | b); };
  if (index == 2) return pack(255, 255, 255);
  if (index >= 10 && index <= 225) {
    const int k = index - 10;
    // Index 100 gives k = 90 and steps 2, 3 and 0, hence (102, 153, 0).
    return pack(k / 36 * 51, k / 6 % 6 * 51, k % 6 * 51);
  }
  if (index >= 226 && index <= 245) {
    // Twenty greys from 0 at 226 to 255 at 245; 236 gives 134.
    const int g = (index - 226) * 255 / 19;
    return pack(g, g, g);
  }
  return 0;
}

PlotStyleData odgsEffectivePlotStyle(const PlotStyleData& style, const OdCmEntityColor& entityColor,
                                     OdInt32 entityLineweight, bool entityFillAlways,
                                     const OdGsPlotColorEnvironment& device) {
  PlotStyleData result = style;
  const Rgb background = fromWindows(device.background);
  // The device's own palette is used only for dithered colours that are neither screened between 1
  // and 99 nor turned grey.
  const bool fixedPalette = (style.screening >= 1 && style.screening <= 99) ||
                            (style.flags & PlotStyleData::kGrayscale) ||
                            !(style.flags & PlotStyleData::kDither);
  Rgb rgb;
  if (style.hasDefaultColor()) {
    rgb = resolve(entityColor, fixedPalette, device);
  } else {
    rgb = resolve(style.color, fixedPalette, device);
    // A style colour equal to the paper would vanish: it takes the contrasting extreme.
    if (rgb == background) {
      if (background == Rgb{0, 0, 0})
        rgb = {255, 255, 255};
      else if (background == Rgb{255, 255, 255})
        rgb = {0, 0, 0};
    }
  }
  // At 0 only the paper colour is left; 100 and values out of range leave the colour alone.
  if (style.screening >= 1 && style.screening <= 99) {
    rgb = {screenChannel(rgb.r, background.r, style.screening),
           screenChannel(rgb.g, background.g, style.screening),
           screenChannel(rgb.b, background.b, style.screening)};
  } else if (style.screening == 0) {
    rgb = background;
  }
  if (style.flags & PlotStyleData::kGrayscale) {
    // Weighs the colour as already screened; pure red gives 7650 / 100 = 76.
    const int grey = (rgb.g * 59 + rgb.r * 30 + rgb.b * 11) / 100;
    rgb = {grey, grey, grey};
  }
  result.setColor(OdCmEntityColor(OdUInt8(rgb.r), OdUInt8(rgb.g), OdUInt8(rgb.b)));
  // The cast drops the fraction, so only a style weight of -1 or lower gives way to the entity's,
  // where 25 becomes 0.25.
  if (OdInt64(style.lineweight) < 0) result.lineweight = entityLineweight / 100.0;
  if (!entityFillAlways)
    result.fillStyle = 73;
  else if (result.fillStyle == 73)
    result.fillStyle = 64;
  return result;
}
