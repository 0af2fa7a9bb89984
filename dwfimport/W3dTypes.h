// The objects a W3D (3D streaming graphics) stream carries, as the W3D reader hands them to its
// sink: single-precision values of the stream widened to doubles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace TD_DWF_IMPORT {

// Geometry kinds: the bits a segment's colour and visibility masks speak of.
enum W3dGeometryKind : std::uint32_t {
  kW3dInsert = 0,  // inserted references: never coloured or hidden
  kW3dFaces = 1,
  kW3dLines = 4,
  kW3dText = 16,
};

// Text font options (the bits of W3dFont::mask).
enum W3dFontOption : std::uint32_t {
  kW3dFontNames = 0x1,
  kW3dFontSize = 0x2,
  kW3dFontRotation = 0x10,
  kW3dFontWidthScale = 0x40,
  kW3dFontExtraSpace = 0x100,
  kW3dFontFlagA = 0x400,
  kW3dFontFlagB = 0x800,
  kW3dFontFlagC = 0x2000,
};

struct W3dFont {
  std::uint32_t mask = 0;
  std::string names;
  double size = 0.0;
  double rotation = 0.0;  // degrees
  double widthScale = 1.0;
  double extraSpace = 0.0;
};

struct W3dNurbsCurve {
  int degree = 3;
  bool rational = false;
  std::vector<OdGePoint3d> controlPoints;
  std::vector<double> weights;  // one per control point when rational
  std::vector<double> knots;    // degree + count + 1
};

struct W3dShell {
  std::vector<OdGePoint3d> points;
  // Entries: a count n and n point indices; a negative count -m is a hole of the face before
  // it, followed by m indices. Every index is below the number of points.
  std::vector<std::int32_t> faces;
  // One per entry of `faces` (holes too) when the shell carries face attributes: bit 0x1 of
  // `faceFlags` says the face has its colour (red, green, blue from 0 to 1).
  bool hasFaceAttributes = false;
  std::vector<std::uint8_t> faceFlags;
  std::vector<std::array<double, 3>> faceColors;
};

struct W3dCamera {
  OdGePoint3d position;
  OdGePoint3d target;
  OdGeVector3d up;
  double fieldWidth = 0.0;
  double fieldHeight = 0.0;
  bool perspective = false;
  std::string name;  // named views only
};

}  // namespace TD_DWF_IMPORT
