// The ASCII side of the W2D reader: the tokens of ASCII opcodes (numbers, "x,y" points, quoted
// or bare strings) and the skipping of an opcode it does not read, parentheses balanced and
// quoted strings respected.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include "dwfimport/W2dReader.h"

namespace TD_DWF_IMPORT {

class W2dAsciiOpcodes {
 public:
  // The single-letter ASCII opcodes: C colour, L line, P polyline, R circle, E ellipse,
  // T polytriangle, M polymarker.
  static bool isSingleLetter(char letter);

  static void skipBlanks(W2dReader& r);
  static bool peekIs(W2dReader& r, char c);
  static std::int64_t integer(W2dReader& r);
  static double real(W2dReader& r);
  static W2dPoint point(W2dReader& r);
  static std::string word(W2dReader& r);  // a quoted string or a bare word
  // "r,g,b,a" (the alpha may be left out: opaque) or a colour-map index.
  static W2dColor color(W2dReader& r);
  // "n 'name')": a number, an optional name and the closing parenthesis.
  static std::pair<std::int32_t, std::string> numberAndName(W2dReader& r, int depth);
  // Skips to the ")" that closes an opcode opened `depth` levels deep, inclusive.
  static void skipToClose(W2dReader& r, int depth);
  static void expectClose(W2dReader& r, int depth);
};

}  // namespace TD_DWF_IMPORT
