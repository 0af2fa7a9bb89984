// XamlPageReader: reads one DWFx page (an XPS fixed page) and its W2X extension stream and hands
// the page's content to the same sink as a W2D stream. Page coordinates (1/96 inch, Y down) are
// turned into logical points (1/100 millimetre, Y up) and the page announces them with a units
// transform in millimetres and its paper as plot information, so the sink maps them as it maps
// a W2D page. What the page holds:
//   Canvas: a group, with its RenderTransform ("m11,m12,m21,m22,dx,dy", or a MatrixTransform)
//   Path: its Data (path markup, or a PathGeometry with Figures) stroked with Stroke and
//     StrokeThickness and filled with Fill; curves are flattened, arcs become chords
//   Glyphs: UnicodeString at OriginX, OriginY, FontRenderingEmSize high, in Fill's colour, the
//     font named by the file of its FontUri
// Colours are "#RRGGBB" or "#AARRGGBB" (alpha 0 draws nothing). The W2X stream holds the W2D
// attributes that a page cannot express, each naming (refName) the page element whose Name it
// precedes: Layer (Number, Name) and Visibility (Value "false" or "0" hides); they stay in force
// for what follows, as W2D attributes do.
// A page is a stranger's: groups nest at most W2dReader::kMaxNesting deep and a fault ends the
// page with a W2dFormatError.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "dwfimport/W2dSink.h"

namespace TD_DWF_IMPORT {

class XamlPageReader {
 public:
  // Logical units per page unit: 1/96 inch in 1/100 millimetre.
  static constexpr double kLogicalPerPageUnit = 2540.0 / 96.0;

  XamlPageReader(const std::vector<std::uint8_t>& page, const std::vector<std::uint8_t>& extension,
                 W2dSink& sink);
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
  std::map<std::string, std::vector<Attribute>> m_attributes;  // by refName
};

}  // namespace TD_DWF_IMPORT
