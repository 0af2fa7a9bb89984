#include "fonts/OdBuiltinFonts.h"
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

struct Definition {
  OdUInt16 code;
  std::vector<OdUInt8> bytes;
};

// Byte by byte: GCC's -O3 reports false bounds errors for vector inserts of short lists.
void append(std::vector<OdUInt8>& out, std::initializer_list<OdUInt8> bytes) {
  for (OdUInt8 b : bytes) out.push_back(b);
}

void putDisplacement(std::vector<OdUInt8>& out, int dx, int dy) {
  if (dx < -127 || dx > 127 || dy < -127 || dy > 127) throw OdError(eInvalidInput);
  out.push_back(OdUInt8(OdInt8(dx)));
  out.push_back(OdUInt8(OdInt8(dy)));
}

// One "x,y" of a stroke text: each number after any spaces, the comma right after the first;
// the position past the second, null when the text is not such a pair. The fonts are compiled at
// the first text of every process: this is read without the locale's scanner.
const char* readStrokePoint(const char* p, const char* end, int& x, int& y) {
  for (int* value : {&x, &y}) {
    while (p < end && *p == ' ') ++p;
    const auto [past, error] = std::from_chars(p, end, *value);
    if (error != std::errc()) return nullptr;
    p = past;
    if (value == &x) {
      if (p == end || *p != ',') return nullptr;
      ++p;
    }
  }
  return p;
}

// Name, then: pen up and, in vertical text, move to the top centre; the strokes; the advance;
// in vertical text the move down to the next cell; end.
Definition compile(const BuiltinGlyph& glyph) {
  Definition d{glyph.code, {0}};
  std::vector<OdUInt8>& out = d.bytes;
  const int half = glyph.advance / 2;
  append(out, {2, 14, 8});
  putDisplacement(out, -half, -21);
  int x = 0, y = 0;
  bool drawing = false;
  const char* const end = glyph.strokes + std::strlen(glyph.strokes);
  for (const char* p = glyph.strokes; *p;) {
    const char op = *p++;
    int nx = 0, ny = 0;
    p = readStrokePoint(p, end, nx, ny);
    if (!p) throw OdError(eInvalidInput);
    while (*p == ' ') ++p;
    if (op == 'M') {
      if (drawing) append(out, {0, 0});  // ends the displacement run
      append(out, {2, 8});
      putDisplacement(out, nx - x, ny - y);
      drawing = false;
    } else {
      if (!drawing) append(out, {1, 9});
      drawing = true;
      if (nx == x && ny == y) continue;
      putDisplacement(out, nx - x, ny - y);
    }
    x = nx;
    y = ny;
  }
  if (drawing) append(out, {0, 0});
  append(out, {2, 8});
  putDisplacement(out, glyph.advance - x, -y);
  append(out, {14, 8});
  putDisplacement(out, -(glyph.advance - half), -13);
  out.push_back(0);
  return d;
}

Definition information(const char* name, OdUInt8 above, OdUInt8 below, OdUInt8 modes) {
  Definition d{0, {}};
  for (const char* p = name; *p; ++p) d.bytes.push_back(OdUInt8(*p));
  append(d.bytes, {0, above, below, modes, 0});
  return d;
}

// A line feed: pen up, one line down, and in vertical text one column on.
Definition lineFeed() { return Definition{10, {0, 2, 8, 0, OdUInt8(-34), 14, 8, 30, 34, 0}}; }

OdShxFontPtr assemble(std::vector<Definition> definitions, OdUInt32 flags) {
  std::vector<OdUInt8> stream;
  OdUInt32 offset = 0;
  for (const Definition& d : definitions) {
    stream.push_back(OdUInt8(d.code));
    stream.push_back(OdUInt8(d.code >> 8));
    for (int shift = 0; shift < 32; shift += 8) stream.push_back(OdUInt8(offset >> shift));
    offset += OdUInt32(d.bytes.size());
  }
  for (const Definition& d : definitions)
    stream.insert(stream.end(), d.bytes.begin(), d.bytes.end());
  OdStaticRxObject<OdFlatMemStream> in;
  in.init(static_cast<const void*>(stream.data()), stream.size());
  OdShxFontPtr font = OdRxObjectImpl<OdShxFont>::createObject();
  font->loadFromIndexedStream(in, OdUInt32(definitions.size()), offset, 21, 6, 2, flags);
  return font;
}

std::vector<Definition> withLetters(Definition info, std::span<const BuiltinGlyph> signs) {
  std::vector<Definition> all{std::move(info), lineFeed()};
  for (const BuiltinGlyph& g : builtinTextGlyphs()) all.push_back(compile(g));
  for (const BuiltinGlyph& g : signs) all.push_back(compile(g));
  return all;
}

}  // namespace

OdShxFontPtr odBuildDefaultTextFont() {
  return assemble(withLetters(information("romansmr font", 21, 6, 2), builtinTextSigns()),
                  kOdFontUnifont);
}

OdShxFontPtr odBuildDefaultSymbolFont() {
  return assemble(withLetters(information("tolerance font", 21, 6, 2), builtinSymbolSigns()),
                  kOdFontUnifont | kOdFontSymbol);
}

OdShxFontPtr odBuildDefaultShapeFont() {
  // One shape, the space: pen up, down one line; in vertical text over to the next column.
  return assemble({Definition{32, {0, 2, 8, 0, OdUInt8(-34), 14, 8, 30, 34, 0}}},
                  kOdFontShapes11Signature);
}
