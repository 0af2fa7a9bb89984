// The single-byte binary opcodes of a W2D stream and the extended binary opcodes of its images.
// "16" forms carry 16-bit relative coordinates, "32" forms 32-bit ones; relative coordinates
// are counted from the last point read. README.md lists them with their payloads.
#pragma once

#include <cstdint>

namespace TD_DWF_IMPORT {

enum W2dOpcode : std::uint8_t {
  kW2dSetColorRgba = 0x03,
  kW2dSetColorIndex = 'c',
  kW2dSetLineWeight = 0x17,
  kW2dSetLayer = 0xAC,
  kW2dFillOn = 'F',
  kW2dFillOff = 'f',
  kW2dVisibleOn = 'V',
  kW2dVisibleOff = 'v',
  kW2dLine16 = 0x0C,
  kW2dLine32 = 'l',
  kW2dPolyline16 = 0x10,
  kW2dPolyline32 = 'p',
  kW2dPolygon16 = 0x90,
  kW2dPolygon32 = 0xF0,
  kW2dPolytriangle16 = 0x14,
  kW2dPolytriangle32 = 't',
  kW2dPolymarker16 = 0x8D,
  kW2dPolymarker32 = 'm',
  kW2dContourSet16 = 0x0B,
  kW2dContourSet32 = 'k',
  kW2dCircle16 = 0x12,
  kW2dCircle32 = 'r',
  kW2dEllipse32 = 'e',
  kW2dGouraudPolyline16 = 0x07,
  kW2dGouraudPolyline32 = 'g',
  kW2dGouraudPolytriangle16 = 0x9A,
  kW2dGouraudPolytriangle32 = 0xFA,
  kW2dText = 'x',
  // The line pattern's number (1 "Solid" ... 31) as a count: one byte, 0 meaning a 16-bit
  // count + 256.
  kW2dSetLinePattern = 0xCC,
  // The origin relative points are counted from: an absolute 32-bit point.
  kW2dSetOrigin32 = 'O',
  // Object nodes: the next number ('n'), a 16-bit step from the last number (0x0E) or a 32-bit
  // number ('N').
  kW2dObjectNodeAuto = 'n',
  kW2dObjectNode16 = 0x0E,
  kW2dObjectNode32 = 'N',
};

// Extended binary image opcodes.
enum W2dImageOpcode : int {
  kW2dImageBitonalMapped = 0x0002,
  kW2dImageGroup3X = 0x0003,
  kW2dImageIndexed = 0x0004,
  kW2dImageMapped = 0x0005,
  kW2dImageRgb = 0x0006,
  kW2dImageRgba = 0x0007,
  kW2dImageJpeg = 0x0008,
  kW2dImageGroup4 = 0x0009,
  kW2dImagePng = 0x000C,
  kW2dImageGroup4XMapped = 0x000D,
};

// The predefined line patterns are numbered 1 to this.
constexpr int kW2dLinePatternCount = 31;

// The extended binary user dash pattern: 32-bit number (-1 for none), 16-bit count, that many
// 16-bit lengths alternating dash and gap.
constexpr int kW2dSetDashPattern = 0x0111;

inline bool w2dIsImageOpcode(int opcode) {
  return (opcode >= kW2dImageBitonalMapped && opcode <= kW2dImageGroup4) ||
         opcode == kW2dImagePng || opcode == kW2dImageGroup4XMapped;
}

inline bool w2dImageHasColorMap(int opcode) {
  return opcode == kW2dImageBitonalMapped || opcode == kW2dImageIndexed ||
         opcode == kW2dImageMapped || opcode == kW2dImageGroup4XMapped;
}

// The colour of an index of the default colour map (RGBA word, blue in the low byte).
std::uint32_t w2dDefaultColor(int index);

}  // namespace TD_DWF_IMPORT
