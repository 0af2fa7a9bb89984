// What the W2D reader hands on: every drawable object with the rendition in force, and the
// attribute objects a sink may want to act on (layers, fonts, nodes, units, plot information,
// views, viewports and the drawing's metadata). The defaults ignore everything.
#pragma once

#include <span>
#include <string>
#include "dwfimport/W2dTypes.h"

namespace TD_DWF_IMPORT {

class W2dSink {
 public:
  virtual ~W2dSink() = default;

  virtual void polyline(std::span<const W2dPoint>, const W2dRendition&) {}
  virtual void polymarker(std::span<const W2dPoint>, const W2dRendition&) {}
  virtual void polygon(std::span<const W2dPoint>, const W2dRendition&) {}
  // Contours follow each other in `points`, counts[i] points each.
  virtual void contourSet(std::span<const W2dPoint>, std::span<const std::int32_t>,
                          const W2dRendition&) {}
  virtual void polytriangle(std::span<const W2dPoint>, const W2dRendition&) {}
  virtual void outlineEllipse(const W2dEllipse&, const W2dRendition&) {}
  virtual void filledEllipse(const W2dEllipse&, const W2dRendition&) {}
  // One RGBA word (blue in the low byte) per point.
  virtual void gouraudPolyline(std::span<const W2dPoint>, std::span<const std::uint32_t>,
                               const W2dRendition&) {}
  virtual void gouraudPolytriangle(std::span<const W2dPoint>, std::span<const std::uint32_t>,
                                   const W2dRendition&) {}
  // `bounds` is null for a text without bounds.
  virtual void text(const W2dPoint&, const std::string&, const W2dRendition&,
                    const W2dTextBounds* /*bounds*/) {}
  virtual void image(const W2dImage&, const W2dRendition&) {}

  virtual void layer(std::int32_t, const std::string&, const W2dRendition&) {}
  virtual void font(const W2dRendition&) {}
  virtual void objectNode(std::int32_t, const std::string&) {}
  virtual void units(const W2dMatrix&, const std::string&) {}
  virtual void plotInfo(const W2dPlotInfo&) {}
  // A viewport with its contours, one after the other in `points`, counts[i] points each
  // (none: the viewport ends).
  virtual void viewport(const std::string&, std::span<const W2dPoint>,
                        std::span<const std::int32_t>) {}
  virtual void view(const W2dPoint&, const W2dPoint&) {}
  // A named view: two corners of its box and its name.
  virtual void namedView(const W2dPoint&, const W2dPoint&, const std::string&) {}
  virtual void background(const W2dColor&) {}
  // Author, Creator, Title, ... with the text the stream gives.
  virtual void metadata(const std::string&, const std::string&) {}
  // An opcode this reader does not read, passed over: an extended binary one by the size it
  // carries (or one whose payload has a shape it does not know), an ASCII letter with its
  // operands.
  virtual void opcodeSkipped(int) {}
};

}  // namespace TD_DWF_IMPORT
