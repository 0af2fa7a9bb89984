// XamlPageReader: reads one DWFx page (an XPS fixed page) and its W2X extension stream and hands
// the page's content to the same sink as a W2D stream. Page coordinates (1/96 inch, Y down) are
// turned into logical points (1/100 millimetre, Y up) and the page announces them with a units
// transform in millimetres and its paper as plot information, so the sink maps them as it maps
// a W2D page. What the page holds:
//   Canvas: a group, with its RenderTransform ("m11,m12,m21,m22,dx,dy", or a MatrixTransform)
//   Path: its Data (path markup, or a PathGeometry with Figures or PathFigure elements of
//     line, Bezier and arc segments) stroked with Stroke and StrokeThickness and filled with
//     Fill, dashed by StrokeDashArray; curves are flattened; a stroked circular arc (or whole
//     ellipse) is handed on as an arc where the transform keeps shapes (else, and parts of
//     ellipses, flattened); a fill may be a solid colour, a LinearGradientBrush (convex figures
//     become triangles with a colour at each corner, as W2D gradients are handed on; other figures,
//     and RadialGradientBrush, take the mean of the stops) or an ImageBrush (its picture handed on
//     as a W2D image over its viewport)
//   Opacity (of a Canvas, Path or Glyphs, and of brushes) scales the colours' alpha: nothing is
//     drawn at 0; Clip: an element lying wholly outside its clip's bounds is not drawn (the
//     sink cannot clip, so what crosses the bounds is drawn whole)
//   Glyphs: UnicodeString at OriginX, OriginY, FontRenderingEmSize high, in Fill's colour, the
//     font named by the file of its FontUri
// A Data, Clip, Fill, Stroke or RenderTransform of "{StaticResource key}" is the entry of that
// key in the nearest ResourceDictionary of the element's or an enclosing element's Resources.
// Colours are "#RRGGBB" or "#AARRGGBB" (alpha 0 draws nothing). The W2X stream holds the W2D
// attributes that a page cannot express, each naming (refName) the page element whose Name it
// precedes: Layer (Number, Name) and Visibility (Value "false" or "0" hides); they stay in force
// for what follows, as W2D attributes do.
// A page is a stranger's: groups nest at most W2dReader::kMaxNesting deep and a fault ends the
// page with a W2dFormatError.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "dwfimport/W2dSink.h"

namespace TD_DWF_IMPORT {

class XamlPageReader {
 public:
  // Logical units per page unit: 1/96 inch in 1/100 millimetre.
  static constexpr double kLogicalPerPageUnit = 2540.0 / 96.0;

  // The bytes of a part the page refers to (an ImageBrush's ImageSource as written); empty when
  // there is no such part.
  using ResourceLoader = std::function<std::vector<std::uint8_t>(const std::string&)>;

  XamlPageReader(const std::vector<std::uint8_t>& page, const std::vector<std::uint8_t>& extension,
                 W2dSink& sink, ResourceLoader resources = {});
  void read();

 private:
  struct Attribute {
    std::string kind;  // "Layer", "Visibility"
    std::int32_t number = 0;
    std::string text;
  };

  const std::vector<std::uint8_t>& m_page;
  const std::vector<std::uint8_t>& m_extension;
  W2dSink& m_sink;
  ResourceLoader m_resources;
  std::map<std::string, std::vector<Attribute>> m_attributes;  // by refName
};

}  // namespace TD_DWF_IMPORT
