// One plot style as a view applies it to the traits of an entity, and the colour arithmetic that
// turns the style and the entity's colour into the pen colour of the picture: fixed or device
// palette, screening towards the background, grey scale. Colours outside the entity colour word
// travel as Windows colour values (red in the low byte), as the device keeps its palette and
// background.
#pragma once

#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/plot/OdPsPlotStyles.h"

struct PlotStyleData {
  enum Flags : OdUInt16 {
    kDither = 0x1,  // a plain style: colours come from the device palette
    kGrayscale = 0x2,
    kColorNotWhite = 0x4,  // the style names a colour of its own
  };
  OdCmEntityColor color{255, 255, 255};
  OdUInt16 flags = 0;
  OdInt16 screening = 100;
  OdInt16 firstPen = -1;
  OdInt16 secondPen = -1;
  OdInt16 linetype = 31;   // 31: the object's own
  OdInt16 fillStyle = 73;  // 73: the object's own
  OdInt16 endStyle = 4;    // 4: the object's own
  OdInt16 joinStyle = 5;   // 5: the object's own
  double scale = 0.0;
  double lineweight = -1.0;  // millimetres; negative: the object's own

  // Keeps kColorNotWhite in step with the colour; grey scale never names a colour.
  void setColor(const OdCmEntityColor& value);
  bool hasDefaultColor() const { return color.color() == 0xC2FFFFFF; }
  // The record of a style as the drawing context hands it out.
  static PlotStyleData fromStyle(const OdPsPlotStyleData& style);
  friend bool operator==(const PlotStyleData&, const PlotStyleData&) = default;
};

// The pen colour table of pen-numbered colours (red, green, blue as 0x00RRGGBB): entry 2 white,
// entries 10-225 a 6x6x6 cube, 226-245 greys, every other entry black.
OdUInt32 odgsPenColorRgb(int index);

// What the effective plot style needs of the device.
struct OdGsPlotColorEnvironment {
  OdUInt32 background = 0;        // Windows colour value
  std::vector<OdUInt32> palette;  // Windows colour values
};

// The style after the entity's colour, screening, grey scale, lineweight and fill are applied.
// An ACI index above 255 raises OdError 145 "Out of range"; an index beyond the device palette
// OdError_InvalidIndex.
PlotStyleData odgsEffectivePlotStyle(const PlotStyleData& style, const OdCmEntityColor& entityColor,
                                     OdInt32 entityLineweight, bool entityFillAlways,
                                     const OdGsPlotColorEnvironment& device);
