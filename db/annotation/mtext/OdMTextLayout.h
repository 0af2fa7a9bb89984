// Lays multiline text out: measures the fragments of its contents through the drawing context,
// builds lines (words, tabs, wrapping at the reference width, indents, line pitch) and places
// them by paragraph alignment and attachment point. Positions are in the text's own plane: x
// along its direction, y up, the location at the origin.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>
#include "db/annotation/mtext/OdMTextFragments.h"

class OdGiContext;
class OdGiCommonDraw;
class OdGiGeometry;
class OdGiWorldDraw;

struct OdMTextLayoutParams {
  // The formatting the contents start with (font, height, width factor, colour).
  TextProps base;
  // Lines wrap at this width; 0 (or anything not above 0) lays each paragraph out on one line.
  double referenceWidth = 0.0;
  // 1..9.
  int attachment = 1;
  // 1 at least, 2 exactly.
  int lineSpacingStyle = 1;
  // Characters run downward and lines stand left to right; columns do not apply.
  bool vertical = false;
  double lineSpacingFactor = 1.0;
  // The height of the text box; with static or automatic-height columns it is the column height.
  double definedHeight = 0.0;

  // Columns: 0 none, 1 static (always `columnCount` of them), 2 dynamic (as many as the text
  // needs, at `columnHeights` each, or at the defined height with `autoHeight`).
  int columnType = 0;
  int columnCount = 0;
  double columnWidth = 0.0;
  double gutter = 0.0;
  bool autoHeight = false;
  std::vector<double> columnHeights;

  // The placed fragments' characters stay where they stand in the contents (`run`), valid while
  // the contents live, instead of each fragment holding its own copy: for a caller that draws
  // or collects them before the contents change. Keeping the lines copies them whatever this says.
  bool placedInContents = false;

  // Keep each line's own fragments (`OdMTextLayout::lines`), for writing the text back as
  // contents line by line.
  bool keepLines = false;

  // The contents are the shown text of the text's "TEXT" field: each child field's value stands
  // between "%<" and ">%", read as field fragments that get their boxes
  // (`OdMTextLayout::fieldBoxes`).
  bool hasTextField = false;
};

// A bar of a stack, in the text plane.
struct OdMTextBar {
  OdGePoint3d start, end;
  OdCmEntityColor color;
};

// The box behind a field's value, in the text plane: from the bottom to the top of "Ay/" in the
// fragment's formatting and across the value without its trailing blanks, slanted with the
// text. Corners left bottom, left top, right top, right bottom.
struct OdMTextFieldBox {
  // Into `OdMTextLayout::placed`.
  std::size_t fragment = 0;
  OdGePoint3d corners[4];
};

// One laid-out line as its parsed fragments, in source order: text with its characters in
// `text`, tabs with the width they took in `advance`, stacks whole, and the break that ends it.
struct OdMTextLaidLine {
  std::vector<TextProps> fragments;
  // Into `OdMTextLayout::paragraphs`.
  size_t paragraph = 0;
  int column = 0;
  bool firstOfParagraph = false;
  // Where the line's first ink stands right of its paragraph's left edge (indents and leading
  // tabs); 0 for a line without ink.
  double inkStart = 0.0;
  // What ended the line: a line break, a paragraph break or a column break (none: it wrapped,
  // or it is the text's last).
  bool endsWithLineBreak = false, endsParagraph = false, endsColumn = false;
};

struct OdMTextLayout {
  // Fragments with characters, each holding its own copy in `text` (see
  // `OdMTextLayoutParams::placedInContents`) and its baseline start in `position`.
  std::vector<TextProps> placed;
  std::vector<OdMTextBar> bars;
  // Only with `OdMTextLayoutParams::hasTextField`, in the order of their fragments.
  std::vector<OdMTextFieldBox> fieldBoxes;
  double actualWidth = 0.0;
  double actualHeight = 0.0;
  // The box of the laid-out text in the plane (empty text: a box of zero size at the location).
  OdGePoint3d boxMin, boxMax;
  // The box of the lines' ink (their measured widths, not the reference width).
  OdGePoint3d inkMin, inkMax;
  // Index of the last laid-out column (0 without columns) and, for each column, its height and
  // its widest line.
  int lastColumn = 0;
  std::vector<double> columnHeights;
  std::vector<double> columnWidths;
  // Only with `OdMTextLayoutParams::keepLines`: the lines, the paragraph records and the base
  // formatting as the fragments were measured against it (its fonts loaded as theirs are).
  std::vector<OdMTextLaidLine> lines;
  TextProps base;
  std::vector<ParagraphProps> paragraphs;
  // The contents as they were laid out, each "\~" read as the no-break space it stands for:
  // characters left in the contents point into these.
  OdString laidOutContents;
};

// The most columns a text is laid out in, whatever a file claims.
constexpr int kMaxMTextColumns = 100;

// The vertical layout of parsed fragments (odLayOutMText's part for vertical text).
void odLayOutMTextVertical(OdGiContext* context, const TextPropsList& fragments,
                           const OdMTextLayoutParams& params, double baseHeight,
                           OdMTextLayout& layout);

// The advance of `length` characters in `style`, measured through `context`; without a context
// that measures, a plain estimate from the text size.
double odMTextAdvance(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars,
                      int length);

// Loads the fonts of a layout's base formatting as the layout does first, unless they are loaded:
// a caller that loads them beforehand lays out with them as they are.
void odLoadMTextBaseFonts(OdGiContext* context, SharedTextStyle& base);

// Lays out `contents`. A base height that is not a positive finite number lays out nothing.
void odLayOutMText(OdGiContext* context, const OdString& contents,
                   const OdMTextLayoutParams& params, OdMTextLayout& layout);

// Laid-out text as its drawing needs it and no more: a display that draws a text measured
// earlier keeps this rather than the whole layout, a few dozen bytes a fragment where a fragment
// with its formatting is some hundreds.
struct OdMTextDrawRuns {
  struct Run {
    OdGePoint3d position;
    OdCmEntityColor color;
    // Into `styles`, `chars` and `lines` (its decoration lines: [firstLine, endLine)).
    OdUInt32 style = 0;
    OdUInt32 firstChar = 0;
    OdInt32 length = 0;
    OdUInt32 firstLine = 0, endLine = 0;
    // Into `measuredBoxes`; kNoBox when the run was not measured whole.
    OdUInt32 box = kNoBox;
  };
  static constexpr OdUInt32 kNoBox = 0xFFFFFFFF;
  // The distinct formattings the runs are drawn with, their decoration flags kept.
  std::vector<OdGiTextStyle> styles;
  std::vector<OdChar> chars;
  std::vector<Run> runs;
  // Underline, overline and strike-through, as start and end, in each run's order.
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  std::vector<OdMTextBar> bars;
  // The field boxes, each drawn just before its run (`run` indexes `runs`), in run order.
  struct FieldBox {
    OdUInt32 run = 0;
    OdGePoint3d corners[4];
  };
  std::vector<FieldBox> fieldBoxes;
  // The boxes the layout measured the runs with (minimum, maximum, from each run's position),
  // which a pass that only measures, or a display drawing glyphs too small to draw as their
  // boxes, takes instead of measuring again. Only flat boxes are kept (both corners at z +0):
  // a text keeps one a word, and its display keeps them from the zoom on.
  struct MeasuredBox {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  };
  std::vector<MeasuredBox> measuredBoxes;

  std::size_t bytes() const;
};

// The runs of `layout`'s placed fragments and its bars, replacing what `runs` held.
void odCollectMTextRuns(const OdMTextLayout& layout, OdMTextDrawRuns& runs);

// Draws collected runs: each through the text primitive with its decoration lines, then the
// stack bars (see odDrawMTextFragments). With `fieldBoxes` a field's run is drawn on its box,
// filled in grey (192, 192, 192).
void odDrawMTextRuns(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                     const OdMTextDrawRuns& runs, const OdCmEntityColor& baseColor,
                     const OdGePoint3d& location, const OdGeVector3d& xAxis,
                     const OdGeVector3d& normal, bool fieldBoxes = false);

// Draws laid-out text: every placed fragment through the text primitive with its decoration
// lines, then the stack bars. Plane positions map to `location` + x `xAxis` + y (normal × x) +
// z `normal`; fragments of `baseColor` take the entity's own colour.
void odDrawMTextFragments(OdGiWorldDraw* worldDraw, const OdMTextLayout& layout,
                          const OdCmEntityColor& baseColor, const OdGePoint3d& location,
                          const OdGeVector3d& xAxis, const OdGeVector3d& normal);
// The same through any pass and its geometry (a viewport pass draws annotative text).
void odDrawMTextFragments(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                          const OdMTextLayout& layout, const OdCmEntityColor& baseColor,
                          const OdGePoint3d& location, const OdGeVector3d& xAxis,
                          const OdGeVector3d& normal);
