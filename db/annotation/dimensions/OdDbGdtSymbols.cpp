/*
 * Turns characters of the "gdt" symbol font into polylines and recognises that font by its name.
 * The table in odGdtSymbolFor picks the strokes for a character and builds them from small helpers
 * for lines, arcs, circles, circled letters and arrowheads. The coordinates are fixed fractions of
 * the text height, so the caller has to scale and place them. Nothing is kept between calls: the
 * result goes into the caller's OdGdtSymbol, and the return value tells whether there is anything
 * to draw.
 */
#include "db/annotation/dimensions/OdDbGdtSymbols.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGe.h"

namespace {
using GdtStroke = std::vector<OdGePoint2d>;

GdtStroke gdtLine(double x0, double y0, double x1, double y1) {
  return {OdGePoint2d(x0, y0), OdGePoint2d(x1, y1)};
}

// An arc about (cx, cy) from angle `from` to `to` (radians, counter-clockwise).
GdtStroke gdtArc(double cx, double cy, double r, double from, double to) {
  // Both ends are included, so 32 steps give 33 points. For a full circle the last point falls on
  // the first, up to rounding, which closes the outline without an extra point.
  constexpr int kSteps = 32;
  GdtStroke stroke;
  for (int i = 0; i <= kSteps; ++i) {
    // The product is formed in double before the division, so no step is lost to integer
    // arithmetic: on a full circle, i = 8 gives a quarter turn.
    const double a = from + (to - from) * i / kSteps;
    stroke.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return stroke;
}

GdtStroke gdtCircle(double cx, double cy, double r) { return gdtArc(cx, cy, r, 0.0, Oda2PI); }

// A letter in a circle: the circled modifiers (M, L, P, S, F, T, U).
void gdtCircledLetter(OdChar letter, OdGdtSymbol& symbol) {
  // The circle spans x 0.05 to 0.95 and y -0.45 to 0.45, which keeps it inside the symbol box. The
  // letters below stay within 0.22 of the middle line so that they fit inside it.
  symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.45));
  switch (letter) {
    case u'M':
      symbol.strokes.push_back({OdGePoint2d(0.3, -0.22), OdGePoint2d(0.3, 0.22), OdGePoint2d(0.5, -0.05),
                                OdGePoint2d(0.7, 0.22), OdGePoint2d(0.7, -0.22)});
      break;
    case u'L':
      symbol.strokes.push_back({OdGePoint2d(0.38, 0.22), OdGePoint2d(0.38, -0.22), OdGePoint2d(0.66, -0.22)});
      break;
    case u'P':
      symbol.strokes.push_back({OdGePoint2d(0.38, -0.22), OdGePoint2d(0.38, 0.22), OdGePoint2d(0.58, 0.22),
                                OdGePoint2d(0.66, 0.12), OdGePoint2d(0.58, 0.02), OdGePoint2d(0.38, 0.02)});
      break;
    case u'S':
      symbol.strokes.push_back({OdGePoint2d(0.66, 0.18), OdGePoint2d(0.58, 0.22), OdGePoint2d(0.42, 0.22),
                                OdGePoint2d(0.34, 0.14), OdGePoint2d(0.36, 0.04), OdGePoint2d(0.64, -0.04),
                                OdGePoint2d(0.66, -0.14), OdGePoint2d(0.58, -0.22), OdGePoint2d(0.42, -0.22),
                                OdGePoint2d(0.34, -0.18)});
      break;
    case u'F':
      symbol.strokes.push_back({OdGePoint2d(0.4, -0.22), OdGePoint2d(0.4, 0.22), OdGePoint2d(0.64, 0.22)});
      symbol.strokes.push_back(gdtLine(0.4, 0.0, 0.6, 0.0));
      break;
    case u'T':
      symbol.strokes.push_back(gdtLine(0.3, 0.22, 0.7, 0.22));
      symbol.strokes.push_back(gdtLine(0.5, 0.22, 0.5, -0.22));
      break;
    case u'U':
      symbol.strokes.push_back({OdGePoint2d(0.34, 0.22), OdGePoint2d(0.34, -0.12), OdGePoint2d(0.42, -0.22),
                                OdGePoint2d(0.58, -0.22), OdGePoint2d(0.66, -0.12), OdGePoint2d(0.66, 0.22)});
      break;
    // A letter without an outline leaves the bare circle, which has been added already.
    default:
      break;
  }
}

// An arrowhead of two strokes at `tip`, pointing along (dx, dy) (a unit vector).
void gdtArrowTip(double tx, double ty, double dx, double dy, OdGdtSymbol& symbol) {
  // The barbs start 0.18 behind the tip and 0.07 to either side, along the perpendicular (-dy,
  // dx). For tip (0.8, 0.4) and direction (0.63, 0.78) the base is about (0.687, 0.260), and the
  // barbs start near (0.632, 0.304) and (0.741, 0.215). A direction that is not of unit length
  // would scale the whole head.
  const double len = 0.18, half = 0.07;
  const double bx = tx - dx * len, by = ty - dy * len;
  symbol.strokes.push_back({OdGePoint2d(bx - dy * half, by + dx * half), OdGePoint2d(tx, ty),
                            OdGePoint2d(bx + dy * half, by - dx * half)});
}
}  // namespace

bool odGdtSymbolFor(OdChar character, OdGdtSymbol& symbol) {
  // Strokes are only appended below, so the symbol is emptied first; a reused one would otherwise
  // keep its old outline. After a false return it is therefore empty, with the default advance.
  symbol = OdGdtSymbol();
  // Sine and cosine of 45 degrees, about 0.707, for the slanted stroke of the diameter sign.
  const double r45 = std::sqrt(0.5);
  switch (character) {
    case u'a':  // angularity
      symbol.strokes.push_back({OdGePoint2d(0.85, 0.4), OdGePoint2d(0.1, -0.4), OdGePoint2d(0.9, -0.4)});
      return true;
    case u'b':  // perpendicularity
      symbol.strokes.push_back(gdtLine(0.1, -0.4, 0.9, -0.4));
      symbol.strokes.push_back(gdtLine(0.5, -0.4, 0.5, 0.45));
      return true;
    case u'c':  // flatness
      // The first corner is repeated at the end because a stroke is an open polyline and does not
      // close itself.
      symbol.strokes.push_back({OdGePoint2d(0.05, -0.25), OdGePoint2d(0.7, -0.25), OdGePoint2d(0.95, 0.25),
                                OdGePoint2d(0.3, 0.25), OdGePoint2d(0.05, -0.25)});
      return true;
    case u'd': {  // profile of a surface
      // The upper half circle runs from (0.92, -0.3) over (0.5, 0.12) to (0.08, -0.3). Repeating
      // its first point adds the straight base, the only difference from the open arc of 'k'.
      GdtStroke arc = gdtArc(0.5, -0.3, 0.42, 0.0, OdaPI);
      arc.push_back(arc.front());
      symbol.strokes.push_back(arc);
      return true;
    }
    case u'e':  // circularity
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.4));
      return true;
    case u'f':  // parallelism
      symbol.strokes.push_back(gdtLine(0.15, -0.4, 0.5, 0.4));
      symbol.strokes.push_back(gdtLine(0.5, -0.4, 0.85, 0.4));
      return true;
    case u'g':  // cylindricity
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.3));
      symbol.strokes.push_back(gdtLine(0.05, -0.45, 0.4, 0.45));
      symbol.strokes.push_back(gdtLine(0.6, -0.45, 0.95, 0.45));
      return true;
    case u'h':  // circular runout
      symbol.strokes.push_back(gdtLine(0.15, -0.4, 0.8, 0.4));
      // The direction is that of the line just drawn: (0.65, 0.8) divided by its length of about
      // 1.03. If the line's ends change, this pair must change with them.
      gdtArrowTip(0.8, 0.4, 0.63, 0.78, symbol);
      return true;
    case u'i':  // symmetry
      symbol.strokes.push_back(gdtLine(0.25, 0.3, 0.75, 0.3));
      symbol.strokes.push_back(gdtLine(0.05, 0.0, 0.95, 0.0));
      symbol.strokes.push_back(gdtLine(0.25, -0.3, 0.75, -0.3));
      return true;
    case u'j':  // position
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.3));
      symbol.strokes.push_back(gdtLine(0.05, 0.0, 0.95, 0.0));
      symbol.strokes.push_back(gdtLine(0.5, -0.45, 0.5, 0.45));
      return true;
    case u'k':  // profile of a line
      symbol.strokes.push_back(gdtArc(0.5, -0.3, 0.42, 0.0, OdaPI));
      return true;
    case u'l':
      gdtCircledLetter(u'L', symbol);
      return true;
    case u'm':
      gdtCircledLetter(u'M', symbol);
      return true;
    case u'n':  // diameter
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.3));
      // The stroke passes through the centre and reaches 0.45 each way, 0.15 beyond the circle:
      // from about (0.18, -0.32) to (0.82, 0.32).
      symbol.strokes.push_back(gdtLine(0.5 - 0.45 * r45, -0.45 * r45, 0.5 + 0.45 * r45, 0.45 * r45));
      return true;
    case u'p':
      gdtCircledLetter(u'P', symbol);
      return true;
    case u'r':  // concentricity
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.4));
      symbol.strokes.push_back(gdtCircle(0.5, 0.0, 0.2));
      return true;
    case u's':
      gdtCircledLetter(u'S', symbol);
      return true;
    case u't':  // total runout
      symbol.strokes.push_back(gdtLine(0.05, -0.4, 0.95, -0.4));
      symbol.strokes.push_back(gdtLine(0.1, -0.4, 0.45, 0.4));
      symbol.strokes.push_back(gdtLine(0.5, -0.4, 0.85, 0.4));
      // Both slanted lines run by (0.35, 0.8), which as a unit vector is about (0.4, 0.92), so the
      // two heads share one direction.
      gdtArrowTip(0.45, 0.4, 0.4, 0.92, symbol);
      gdtArrowTip(0.85, 0.4, 0.4, 0.92, symbol);
      return true;
    case u'u':  // straightness
      symbol.strokes.push_back(gdtLine(0.05, 0.0, 0.95, 0.0));
      return true;
    // Matching is by exact lower-case letter: 'J' or a digit ends here, although 'j' is a symbol.
    default:
      return false;
  }
}

// Reduces the name to its bare file name in lower case and compares that: "Fonts/GDT.SHX|x"
// becomes "gdt.shx" and matches. Of the extensions only ".shx" is accepted, and an empty name
// gives false.
bool odIsGdtFontName(const OdString& name) {
  OdString base = name;
  // The suffix goes first, so that a slash inside it cannot be taken for the end of a folder:
  // "gdt|a/b" leaves "gdt".
  const int bar = base.find(u'|');
  if (bar >= 0) base = base.left(bar);
  // Either kind of slash may occur, even mixed, so the later of the two ends the folder part. A
  // negative result means there is no folder.
  const int slash = std::max(base.reverseFind(u'/'), base.reverseFind(u'\\'));
  if (slash >= 0) base = base.mid(slash + 1);
  base.makeLower();
  return base == u"gdt" || base == u"gdt.shx";
}
