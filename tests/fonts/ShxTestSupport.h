// Small shape fonts built byte by byte, and a sink that records what a glyph draws.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "fonts/OdShxFont.h"
#include "gi/OdGiEmptyGeometry.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace fonttest {

using Bytes = std::vector<OdUInt8>;

inline void putWord(Bytes& out, OdUInt16 w) {
  out.push_back(OdUInt8(w));
  out.push_back(OdUInt8(w >> 8));
}

inline Bytes signature(const char* text) {
  Bytes out(text, text + std::strlen(text));
  return out;
}

// A shape font file: signature, two header words, the index, then the definitions. Each shape
// is (code, program); a program gets an empty name in front and its end byte after it (code 0,
// the font information, is taken as it stands after the name).
inline Bytes shapeFontFile(const std::vector<std::pair<OdUInt16, Bytes>>& shapes,
                           const char* sig = "AutoCAD-86 shapes 1.0\r\n\x1a") {
  Bytes out = signature(sig);
  putWord(out, 0);
  putWord(out, 0);
  putWord(out, OdUInt16(shapes.size()));
  for (const auto& [code, program] : shapes) {
    putWord(out, code);
    putWord(out, OdUInt16(program.size() + (code == 0 ? 1 : 2)));
  }
  for (const auto& [code, program] : shapes) {
    out.push_back(0);
    out.insert(out.end(), program.begin(), program.end());
    if (code != 0) out.push_back(0);
  }
  return out;
}

// The font information after its (empty) name: above, below, modes.
inline Bytes fontInformation(OdUInt8 above, OdUInt8 below, OdUInt8 modes = 0) {
  return Bytes{above, below, modes};
}

// A big font: signature, header, one escape range (0x81-0x84), the index, then the data area
// with its font information (height, below, modes, width) and the definitions.
inline Bytes bigFontFile(OdUInt8 height, const std::vector<std::pair<OdUInt16, Bytes>>& shapes,
                         OdUInt16 indexCount = 0xFFFF) {
  Bytes out = signature("AutoCAD-86 bigfont 1.0\r\n\x1a");
  putWord(out, 0);
  putWord(out, indexCount == 0xFFFF ? OdUInt16(shapes.size()) : indexCount);
  putWord(out, 1);
  putWord(out, 0x81);
  putWord(out, 0x84);
  const OdUInt32 dataStart = OdUInt32(out.size() + 8 * shapes.size());
  Bytes data = {0, height, 0, 0, 8, 0};
  std::vector<OdUInt32> offsets;
  for (const auto& [code, program] : shapes) {
    offsets.push_back(dataStart + OdUInt32(data.size()));
    data.push_back(0);
    for (OdUInt8 b : program) data.push_back(b);
    data.push_back(0);
  }
  for (size_t i = 0; i < shapes.size(); ++i) {
    putWord(out, shapes[i].first);
    putWord(out, OdUInt16(shapes[i].second.size() + 2));
    putWord(out, OdUInt16(offsets[i]));
    putWord(out, OdUInt16(offsets[i] >> 16));
  }
  for (OdUInt8 b : data) out.push_back(b);
  return out;
}

inline OdSmartPtr<OdFlatMemStream> streamOver(const Bytes& bytes) {
  return OdFlatMemStream::createNew(bytes.data(), bytes.size());
}

inline OdShxFontPtr loadedShapeFont(const Bytes& file, OdResult* result = nullptr) {
  OdShxFontPtr font = OdRxObjectImpl<OdShxFont>::createObject();
  auto stream = streamOver(file);
  const OdResult r = font->load(*stream);
  if (result) *result = r;
  return font;
}

struct RecordingSink : OdGiEmptyGeometry {
  std::vector<std::vector<OdGePoint3d>> polylines;
  std::vector<std::vector<OdGePoint3d>> arcs;
  std::vector<std::pair<OdGePoint3d, double>> circles;

  void drawPolyline(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    polylines.emplace_back(p, p + n);
  }
  void drawCircularArc3pt(const OdGePoint3d& s, const OdGePoint3d& m, const OdGePoint3d& e,
                          OdGiArcType, const OdGeVector3d*) override {
    arcs.push_back({s, m, e});
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d&,
                  const OdGeVector3d*) override {
    circles.emplace_back(c, r);
  }
};

}  // namespace fonttest
