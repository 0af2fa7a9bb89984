// Stacked text ("\S" in multiline text): a stack measured as one fragment of a line, then split
// into its upper and lower halves placed about the stack's middle, with the bar a fraction draws.
// "/" stacks centre the halves over a horizontal bar, "#" stacks set them side by side along a
// slanted bar, "^" stacks (tolerances) set them one above the other, left-aligned, without a bar.
#pragma once

#include <optional>
#include "gi/traits/TextProps.h"

class OdGiContext;

// What measuring a stacked fragment finds: each half's sizes, the whole stack's, and where the
// stack's own box starts and ends. Widths are along the line; h below is the fragment's height.
struct OdMTextStackMetrics {
  double stackTopInkWidth = 0.0, stackBottomInkWidth = 0.0;
  double stackTopWidth = 0.0, stackBottomWidth = 0.0;
  double stackTopHeight = 0.0, stackBottomHeight = 0.0;
  double stackTopMinX = 0.0, stackBottomMinX = 0.0, stackTopMaxX = 0.0;
  double stackInkWidth = 0.0;
  double stackHeight = 0.0;
  // Shift of one half that lines both up on the stack's alignment character (positive: the lower
  // half moves right).
  double stackAlignShift = 0.0;
  // The stack as a fragment of its line: the room it takes, its ink and its extents in x.
  double width = 0.0, inkWidth = 0.0;
  double minX = 0.0, maxX = 0.0;
};

// Measures the halves of `stack` (a fragment with `isStacked`) in its formatting through
// `context`; without a context that measures, the halves are estimated from their lengths.
OdMTextStackMetrics odMeasureMTextStack(OdGiContext* context, const TextProps& stack);

// The halves of a measured stack whose `position` is set: copies of its formatting with their
// own characters at their places. `bar` receives the stack's bar ("/" and "#" stacks only).
struct OdMTextStackBar {
  OdGePoint3d start, end;
};
void odSplitMTextStack(const TextProps& stack, const OdMTextStackMetrics& metrics, TextProps& upper,
                       TextProps& lower, std::optional<OdMTextStackBar>& bar);
