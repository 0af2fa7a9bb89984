// The vertical measures of one line of multiline text that the line layout places lines by:
// the height its fragments are aligned within, and the space it claims below its baseline
// under at-least spacing. Stacked fractions taller than the text push the next line down.
#pragma once

#include "platform/kernel/OdTypes.h"

struct OdMTextLayoutLine {
  double ascent = 0.0;             // largest of the items' heights and measured tops
  double topItemHeight = 0.0;      // text height of the item that last raised the ascent
  double largestTextHeight = 0.0;  // largest text height of the items
  double stackHeight = 0.0;        // largest stacked item; 0 without stacks
  double spacedTextHeight = 0.0;   // largest text height when the spacing was last computed
  OdUInt16 spacingStyle = 1;       // 1 at least, 2 exact

  // Style 1: the largest of ascent, stack and spaced text height; else the largest text height.
  double alignmentHeight(OdUInt16 style) const;
  // The space below the baseline for the line spacing factor.
  double spaceBelow(double factor) const;
};
