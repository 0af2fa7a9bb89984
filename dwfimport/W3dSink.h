// What the W3D reader hands on, one call per opcode that the import acts on; the opcodes it only
// reads past reach no call. The defaults ignore everything.
#pragma once

#include <array>
#include <span>
#include <string>
#include "dwfimport/W3dTypes.h"

namespace TD_DWF_IMPORT {

class W3dSink {
 public:
  virtual ~W3dSink() = default;

  virtual void openSegment(const std::string&) {}
  virtual void closeSegment() {}
  virtual void referencedSegment(const std::string&) {}
  // Components from 0 to 1; the geometry kinds that take the colour.
  virtual void colorRgb(std::uint32_t, const std::array<double, 3>&) {}
  virtual void visibility(std::uint32_t, std::uint32_t) {}
  // Sixteen values, the translation in 12, 13 and 14.
  virtual void modellingMatrix(const std::array<double, 16>&) {}
  virtual void textFont(const W3dFont&) {}

  virtual void line(const OdGePoint3d&, const OdGePoint3d&) {}
  // Opcode 'L' (polyline) or 'G' (polygon).
  virtual void polypoint(char, std::span<const OdGePoint3d>) {}
  // Opcodes 'C' (circle), 'c' (arc), '\\' and 'w' (wedge and chord, drawn only when the points
  // are collinear): start, middle and end point.
  virtual void circle(char, const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) {}
  // Opcodes 'E' (ellipse) and 'e' (elliptical arc): centre, major and minor axis, start and end
  // as fractions of a turn.
  virtual void ellipse(char, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double,
                       double) {}
  virtual void nurbsCurve(const W3dNurbsCurve&) {}
  virtual void text(const OdGePoint3d&, const std::u16string&) {}
  virtual void shell(const W3dShell&) {}
  // Opcode '>' (a named view) or '}' (the view of the active viewport).
  virtual void camera(char, const W3dCamera&) {}
};

}  // namespace TD_DWF_IMPORT
