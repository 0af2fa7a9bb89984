// The values a W2D stream carries: logical points, colours, fonts and the rendition (the drawing
// attributes in force), as the W2D reader hands them to its sink. Logical coordinates are 32-bit
// integers; angles are 16-bit units of 2*pi/65536 and factors 16-bit values with 1024 = 1.0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TD_DWF_IMPORT {

struct W2dPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const W2dPoint&, const W2dPoint&) = default;
};

// A colour as the stream gives it: an RGBA word whose bytes, from the low byte up, are blue,
// green, red and alpha; the colour-map index it came from (-1 for a direct colour); whether the
// stream set it at all.
struct W2dColor {
  std::uint32_t bgra = 0xFFFFFFFFu;
  int mapIndex = -1;
  bool setByStream = false;
  std::uint8_t red() const { return static_cast<std::uint8_t>(bgra >> 16); }
  std::uint8_t green() const { return static_cast<std::uint8_t>(bgra >> 8); }
  std::uint8_t blue() const { return static_cast<std::uint8_t>(bgra); }
};

struct W2dFont {
  std::string name;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::int32_t height = 0;
  std::uint16_t rotation = 0;
  std::uint16_t widthScale = 1024;
  std::uint16_t oblique = 0;
  std::uint16_t spacing = 1024;
  std::uint32_t flags = 0;
  std::uint8_t charset = 1;  // the default character set
  std::uint8_t pitch = 0;
  std::uint8_t family = 0;
};

// The four logical corners a text may carry: along its baseline from the first to the second,
// up its side from the first to the fourth.
using W2dTextBounds = std::array<W2dPoint, 4>;

// The logical viewport clip box; all four zero means no clip.
struct W2dClipBox {
  std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool isSet() const { return minX != 0 || minY != 0 || maxX != 0 || maxY != 0; }
};

// The 4x4 transform of a units object, as the stream writes it (row by row).
using W2dMatrix = std::array<double, 16>;

// A link the following objects carry: where it leads and the text shown for it.
struct W2dUrl {
  std::string address;
  std::string friendlyName;
  friend bool operator==(const W2dUrl&, const W2dUrl&) = default;
};

struct W2dRendition {
  W2dColor color;
  std::int32_t layerNumber = 0;
  bool layerAnnounced = false;
  std::int32_t lineWeight = 0;
  bool fill = false;
  bool visible = true;
  W2dFont font;
  int fillPattern = 0;  // 0 none, 1 "Solid" ... 10 "User Defined"
  // The line pattern (1 "Solid", 2 "Dashed" ... 31), a user dash pattern (its number, 36 and
  // up, and its lengths; -1 for none, which leaves the line pattern in force) and the line
  // style's pattern scale (0 until the stream gives one: patterns stay continuous).
  int linePattern = 1;
  std::int32_t dashPattern = -1;
  std::vector<std::uint16_t> dashLengths;
  double patternScale = 0.0;
  std::vector<W2dUrl> urls;
  // The colour's alpha is the object's opacity (DWFx pages); W2D streams leave it aside.
  bool colorAlphaIsOpacity = false;
};

// Plot information: the paper of the sheet.
struct W2dPlotInfo {
  double width = 0.0;
  double height = 0.0;
  bool millimetres = false;
};

// An image embedded in the stream: its kind (the extended opcode), pixel size, logical corners,
// the colour map of the mapped kinds (RGBA words, blue in the low byte) and the encoded data (a
// PNG or JPEG file, or raw pixels for the other kinds, rows from the top).
struct W2dImage {
  int kind = 0;
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  W2dPoint minCorner;
  W2dPoint maxCorner;
  std::int32_t identifier = 0;
  std::vector<std::uint32_t> colorMap;
  std::vector<std::uint8_t> data;
};

struct W2dEllipse {
  W2dPoint centre;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint16_t start = 0;
  std::uint16_t end = 0;
  std::uint16_t tilt = 0;
};

}  // namespace TD_DWF_IMPORT
