// One fragment of laid-out text: a run of characters sharing one formatting (or a marker for a
// break, a tab or a stack) with the style it is drawn with, its place, what it measured, its
// stack data and its decoration lines. Multiline text parses its contents into such fragments
// and lays them out; feature control frames break their text the same way. The helpers here size
// lines and columns from fragments, move them, place strike-through lines and rebuild the
// stacking code of a stacked fraction.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/traits/SharedTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

struct TextProps {
  // Shared with the fragments cut from the same formatting; `textStyle.edit()` to change it.
  SharedTextStyle textStyle;
  OdGePoint3d position;
  // The fragment's own characters when they are not one unbroken stretch of the contents.
  OdString text;
  OdCmEntityColor color{OdCmEntityColor::kByColor};
  // 0 bottom, 1 centre, 2 top of the line.
  OdInt32 alignment = 0;

  bool endsLine = false, isTab = false, endsParagraph = false, endsColumn = false, isField = false;
  bool isStacked = false, formatChanged = false, cjkRun = false, endOfText = false;
  // The separator of a stack ('^', '/' or '#') and its two halves as offsets into `text`; the
  // character the two halves are lined up on ("~" in the code), 0 for none.
  OdUInt16 stackKind = 0;
  OdUInt16 stackAlignChar = 0;
  OdInt32 stackTopStart = 0, stackTopLength = 0, stackBottomStart = 0, stackBottomLength = 0;

  // The characters of the fragment: `run` points into the contents unless `runInText`, in which
  // case they are `text` (an offset keeps copies safe).
  const OdChar* run = nullptr;
  bool runInText = false;
  OdInt32 runLength = 0;
  // The contents characters that belong to the fragment, codes included.
  const OdChar* source = nullptr;
  OdInt32 sourceLength = 0;

  // What measuring found: the ink extents from the fragment's origin, where the advance ends
  // along the baseline, the measured height and, for a stack, its height.
  OdGePoint3d extMin, extMax;
  // Whether `extMin` and `extMax` are also the box of the whole run, trailing blanks included,
  // as the drawing context measures it with `textStyle`: a caller drawing the run may hand the
  // box on instead of measuring it again.
  bool runBoxMeasured = false;
  double advance = 0.0;
  double height = 0.0;
  double stackHeight = 0.0;
  // The x range of the underline and strike-through, from the fragment's origin.
  double underlineFromX = 0.0, underlineToX = 0.0;

  // Lines placed under, over and through the fragment, in the same coordinates as `position`;
  // each pair counts only while its flag is set.
  bool hasUnderline = false, hasOverline = false, hasStrike = false;
  OdGePoint3d underlineStart, underlineEnd, overlineStart, overlineEnd, strikeStart, strikeEnd;

  const OdChar* runChars() const { return runInText ? text.c_str() : run; }
  bool hasRun() const { return run != nullptr || runInText; }
  OdString runText() const;
  OdString stackTop() const;
  OdString stackBottom() const;
  bool sameFormatting(const TextProps& other, bool compareStyleLines) const;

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
OdString odDegreeSignString();
OdString odPlusMinusSignString();
