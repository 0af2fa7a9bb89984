// One fragment of laid-out text: the style it is drawn with, its text and place, what it
// measured, its stack data and its decoration lines. Multiline text and feature control frames
// break their text into such fragments; the helpers here size lines and columns from them,
// place strike-through lines and rebuild the stacking code of a stacked fraction.
#pragma once

#include "gi/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

// The fragment helpers keep their own namespace: the multiline text layout above gi has a
// fragment record of the same name, and two class definitions of one name in one program
// would share (and mix up) their inline members.
namespace kx::gi {

struct TextProps : OdGiTextStyle {
  // A decoration line (underline, overline, strike-through) and whether the fragment has it.
  struct Line {
    bool present = false;
    OdGePoint3d start;
    OdGePoint3d end;
  };

  OdString text;
  OdGePoint3d position;
  Line underline;
  Line overline;
  Line strikeThrough;
  double measuredHeight = 0.0;
  OdGePoint3d inkMin;
  OdGePoint3d inkMax;
  // Where the text's advance ends along the baseline.
  double advanceEnd = 0.0;
  bool stacked = false;
  int textLength = 0;
  int stackTopLength = 0;
  int stackBottomLength = 0;
  double stackHeight = 0.0;
  double strikeThroughStart = 0.0;
  double strikeThroughEnd = 0.0;

  // The left edge of the ink; a negative overhang counts as 0 except for SHX text, whose
  // glyphs may legitimately start left of the insertion point.
  static double fetchClampedMeasure(const TextProps& fragment);
  // The room between the ink's right edge and the advance end; none for vertical text.
  static double trailingGap(const TextProps& fragment);
  static bool hasText(const TextProps& fragment);
  static double lineHeightFor(const TextProps& fragment, bool measuredOnly);
  static double heightFor(const TextProps& fragment, bool measuredOnly);
  // Moves the position and every decoration line the fragment has.
  static void transformBy(TextProps& fragment, const OdGeMatrix3d& xform);
  // Takes the source's strike-through as a drawn line at half its text height and stops the
  // style from drawing it again.
  static void takeStrikeThroughLine(TextProps& fragment, const TextProps& source);
};

// A stacked fraction: the texts above and below the stack line and the separator that names
// the kind of stack ("/", "#" or "^").
struct TextStack {
  OdString top;
  OdString bottom;
  OdChar separator = u'/';

  // The stacking format code of multiline text: "\S" top separator bottom ";".
  static OdString stackCode(const TextStack& stack);
};

// The texts of the control codes "%%d" and "%%p".
}  // namespace kx::gi

OdString odDegreeSignString();
OdString odPlusMinusSignString();
